/*
 * Keeps the two support numbers in process-wide strings, which are empty until set, and fills them
 * from the first source that gives a value. configure overwrites both; each setter replaces one.
 */
#include "core/services/SupportPhones.h"

#include "core/utils/CommandLine.h"

#include <QSettings>

#include <optional>

namespace {

QString &local()
{
    static QString phone;
    return phone;
}

QString &international()
{
    static QString phone;
    return phone;
}

QString read(const QStringList &arguments, const char *option, const char *variable, const char *preference)
{
    // An option that yields a value wins over the variable and the preference. Every source's
    // value is trimmed, so " 0712 " becomes "0712".
    if (auto chosen = CommandLine::optionValue(arguments, QLatin1String(option)))
        return chosen->trimmed();
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable).trimmed();
    // With no option and no variable, an absent preference gives an empty string.
    return QSettings().value(QLatin1String(preference)).toString().trimmed();
}

} // namespace

QString SupportPhones::supportPhoneLocal()
{
    return local();
}

QString SupportPhones::supportPhoneInternational()
{
    return international();
}

void SupportPhones::setSupportPhoneLocal(const QString &phone)
{
    local() = phone;
}

void SupportPhones::setSupportPhoneInternational(const QString &phone)
{
    international() = phone;
}

void SupportPhones::configure(const QStringList &arguments)
{
    setSupportPhoneLocal(read(arguments, "--support-phone-local", "TESOKA_SUPPORT_PHONE_LOCAL", "support_phone_local"));
    setSupportPhoneInternational(read(arguments, "--support-phone-international",
                                      "TESOKA_SUPPORT_PHONE_INTERNATIONAL", "support_phone_international"));
}
