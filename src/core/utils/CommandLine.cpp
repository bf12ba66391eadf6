/*
 * Scans the arguments in order for an option's value in either of its two forms.
 */
#include "core/utils/CommandLine.h"

namespace CommandLine {

std::optional<QString> optionValue(const QStringList &arguments, const QString &option)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument.startsWith(option + QLatin1Char('=')))
            return argument.mid(option.size() + 1);
        if (argument == option && i + 1 < arguments.size())
            return arguments.at(i + 1);
    }
    return std::nullopt;
}

} // namespace CommandLine
