#include "features/reports/models/StockMovementItem.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

StockMovementItem StockMovementItem::fromJson(const Json &json)
{
    using namespace ReportFields;
    StockMovementItem movement;
    movement.productName = requiredText(json, "product");
    movement.type = requiredText(json, "type");
    movement.quantity = lenientNumber(json, "quantity");
    movement.date = requiredDate(json, "date");
    return movement;
}

bool StockMovementItem::isInward() const
{
    // Lowered once, so "IN" and "Purchase" match the same words as "in" and "purchase".
    const QString kind = type.toLower();
    // Inward means in, purchase, return or void. Out, sale, adjustment, transfer and unknown words
    // are not inward.
    return kind == QLatin1String("in") || kind == QLatin1String("purchase") || kind == QLatin1String("return")
        || kind == QLatin1String("void");
}

QString StockMovementItem::typeDisplay() const
{
    const QString kind = type.toLower();
    if (kind == QLatin1String("in") || kind == QLatin1String("purchase"))
        return QStringLiteral("Stock In");
    if (kind == QLatin1String("out") || kind == QLatin1String("sale"))
        return QStringLiteral("Stock Out");
    if (kind == QLatin1String("return"))
        return QStringLiteral("Return");
    if (kind == QLatin1String("adjustment"))
        return QStringLiteral("Adjustment");
    if (kind == QLatin1String("transfer"))
        return QStringLiteral("Transfer");
    if (kind == QLatin1String("void"))
        return QStringLiteral("Void Restore");
    // An unknown type is shown as sent with its case kept, so "Damaged" stays "Damaged".
    return type;
}

} // namespace reports
