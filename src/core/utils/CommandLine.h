#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace CommandLine {

// The value of `option` ("--api-url") given as "--api-url VALUE" or
// "--api-url=VALUE"; the first occurrence wins. Nullopt when it is absent or
// last without a value.
std::optional<QString> optionValue(const QStringList &arguments, const QString &option);

} // namespace CommandLine
