/*
 * Maps an order's status text to its display colour, icon name, translated label and an optional
 * hint line, and gives delivered and cancelled no hint.
 */
#include "features/orders/models/StatusInfo.h"

#include "core/theme/AppColors.h"

#include <QObject>

StatusInfo StatusInfo::forStatus(const QString &status)
{
    // Matching is exact and case-sensitive, so "Pending" falls through to the last case.
    if (status == QLatin1String("pending"))
        return {AppColors::orange400, QStringLiteral("hourglass_empty"), QObject::tr("Pending"),
                QObject::tr("Awaiting confirmation from supplier")};
    if (status == QLatin1String("confirmed"))
        return {AppColors::blue400, QStringLiteral("check_circle"), QObject::tr("Confirmed"),
                QObject::tr("Please make payment")};
    if (status == QLatin1String("paid"))
        return {AppColors::green400, QStringLiteral("payment"), QObject::tr("Paid"),
                QObject::tr("Order being prepared for dispatch")};
    if (status == QLatin1String("dispatched"))
        return {AppColors::deepPurple400, QStringLiteral("local_shipping"), QObject::tr("Dispatched"),
                QObject::tr("Your order is on the way")};
    if (status == QLatin1String("delivered"))
        return {AppColors::teal400, QStringLiteral("done_all"), QObject::tr("Delivered"), std::nullopt};
    if (status == QLatin1String("cancelled"))
        return {AppColors::red400, QStringLiteral("cancel"), QObject::tr("Cancelled"), std::nullopt};
    // An unknown status keeps its raw text as the label, untranslated, with a grey help icon and
    // no hint.
    return {AppColors::grey500, QStringLiteral("help_outline"), status, std::nullopt};
}
