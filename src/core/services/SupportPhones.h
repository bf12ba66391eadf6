#pragma once

#include <QString>
#include <QStringList>

// The supplying service's support number, in local form
// (`supportPhoneLocal`, for calls) and as international digits without a
// plus sign (`supportPhoneInternational`, for chat links). Each is read like
// the chat link base: the "--support-phone-local" /
// "--support-phone-international" option, else the
// TESOKA_SUPPORT_PHONE_LOCAL / TESOKA_SUPPORT_PHONE_INTERNATIONAL variable,
// else the "support_phone_local" / "support_phone_international"
// preference. There is no built-in number: while one is unset (empty), the
// links made from it are links that cannot be opened.
class SupportPhones
{
public:
    static QString supportPhoneLocal();
    static QString supportPhoneInternational();
    static void setSupportPhoneLocal(const QString &phone);
    static void setSupportPhoneInternational(const QString &phone);

    // Reads both settings from their sources in order.
    static void configure(const QStringList &arguments);
};
