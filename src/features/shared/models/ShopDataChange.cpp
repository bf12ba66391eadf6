#include "features/shared/models/ShopDataChange.h"

#include "core/services/WriteFeed.h"

#include <QStringList>
#include <QUrl>

namespace {

using Kind = ShopDataChange::Kind;

ShopDataChange changeOf(ShopDataChange::Kinds kinds)
{
    ShopDataChange change;
    change.kinds = kinds;
    return change;
}

ShopDataChange creditOf(const QString &customerId)
{
    ShopDataChange change = changeOf(Kind::Credit);
    if (!customerId.isEmpty())
        change.customerIds.insert(customerId);
    return change;
}

// A sale lowers stock and adds to the day; one to a customer adds to what
// that customer owes and to the customer's sales.
ShopDataChange saleChange(const std::optional<Json> &body)
{
    ShopDataChange change = changeOf(Kind::Stock | Kind::DayFigures | Kind::Sales | Kind::Cashbook);
    const Json customerId = body ? json::member(*body, "customer_id") : Json();
    if (!customerId.is_null())
        change.merge(creditOf(json::displayText(customerId)));
    return change;
}

// A return puts stock back, takes from the day, and may lower what its
// sale's customer owes, who is not named in it.
ShopDataChange returnChange()
{
    ShopDataChange change = changeOf(Kind::Stock | Kind::DayFigures | Kind::Sales | Kind::Cashbook | Kind::Credit);
    change.anyCustomer = true;
    return change;
}

ShopDataChange purchaseChange(const QString &action)
{
    ShopDataChange change = changeOf(Kind::Purchases | Kind::Suppliers);
    // Receiving adds stock; voiding a received purchase takes it back.
    if (action == QLatin1String("receive") || action == QLatin1String("void"))
        change.kinds |= Kind::Stock | Kind::DayFigures;
    return change;
}

// Creating, changing or deleting one record ("POST /products/", "PUT /products/5/"),
// not an action on it or on the collection ("POST /products/import-excel/").
bool isRecordWrite(const QString &method, const QStringList &segments)
{
    if (segments.size() == 1)
        return method == QLatin1String("POST");
    return segments.size() == 2 && method != QLatin1String("POST");
}

} // namespace

bool ShopDataChange::changesCustomer(const QString &id) const
{
    return has(Credit) && !removes(id) && (anyCustomer || customerIds.contains(id));
}

void ShopDataChange::merge(const ShopDataChange &other)
{
    kinds |= other.kinds;
    customerIds.unite(other.customerIds);
    anyCustomer = anyCustomer || other.anyCustomer;
    removedIds.unite(other.removedIds);
    replayed = replayed || other.replayed;
    listedByWriter = listedByWriter && other.listedByWriter;
}

ShopDataChange ShopDataChange::of(const AcceptedWrite &write)
{
    // "/purchases/7/receive/" -> purchases, 7, receive
    const QStringList segments = write.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString resource = segments.value(0);
    const QString id = QUrl::fromPercentEncoding(segments.value(1).toUtf8());
    const QString action = segments.value(2);
    ShopDataChange change;
    if (resource == QLatin1String("sales"))
        change = saleChange(write.body);
    else if (resource == QLatin1String("returns"))
        change = returnChange();
    else if (resource == QLatin1String("customers"))
        change = creditOf(id);
    else if (resource == QLatin1String("products") || resource == QLatin1String("stock-transfers"))
        change = changeOf(Kind::Stock | Kind::DayFigures);
    else if (resource == QLatin1String("purchases"))
        change = purchaseChange(action);
    else if (resource == QLatin1String("suppliers"))
        change = changeOf(Kind::Suppliers);
    else if (resource == QLatin1String("cashflow"))
        change = changeOf(Kind::Cashbook);
    else if (resource == QLatin1String("expenses"))
        change = changeOf(Kind::Expenses | Kind::Cashbook);
    if (write.method == QLatin1String("DELETE") && isRecordWrite(write.method, segments))
        change.removedIds.insert(id);
    change.replayed = write.isReplay;
    change.listedByWriter = !write.isReplay && isRecordWrite(write.method, segments)
                            && (resource == QLatin1String("customers") || resource == QLatin1String("products"));
    return change;
}
