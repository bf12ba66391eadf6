#include "CustomerRoutes.h"

#include "BackendDouble.h"

#include <QRegularExpression>

namespace {

const QString path = QStringLiteral("/customers/");

std::optional<double> amountOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double number = value.is_string() ? json::toQString(value.get<std::string>()).toDouble(&ok) : 0.0;
    return ok ? std::optional<double>(number) : std::nullopt;
}

std::string decimalText(double value)
{
    return QString::number(value, 'f', 2).toStdString();
}

void fillDefaults(Json &item)
{
    for (const char *key : {"email", "phone", "address", "company_name", "tax_number"}) {
        if (!item.contains(key))
            item[key] = nullptr;
    }
    for (const char *key : {"credit_limit", "current_credit", "discount_percentage"})
        item[key] = decimalText(amountOf(json::member(item, key)).value_or(0.0));
    if (json::isNullOrMissing(item, "is_active"))
        item["is_active"] = true;
    for (const char *key : {"notes", "shop_id", "created_by_id"}) {
        if (!item.contains(key))
            item[key] = nullptr;
    }
}

bool validPhone(const Json &phone)
{
    static const QRegularExpression allowed(QStringLiteral("^[0-9+()\\- ]*$"));
    return !phone.is_string() || allowed.match(json::toQString(phone.get<std::string>())).hasMatch();
}

BackendReply create(CollectionStore &store, const Json &body)
{
    if (!validPhone(json::member(body, "phone")))
        return BackendReply::json(400, {{"phone", {"Enter a valid phone number."}}});
    return store.create(body);
}

BackendReply updateCredit(CollectionStore &store, const RouteContext &context)
{
    auto customer = store.get(context.param("id"));
    if (!customer)
        return BackendReply::notFound();
    const auto amount = amountOf(json::member(context.body(), "amount"));
    if (!amount)
        return BackendReply::json(400, {{"amount", {"A valid number is required."}}});
    const double owed = amountOf(json::member(*customer, "current_credit")).value_or(0.0) + *amount;
    return store.update(context.param("id"), Json{{"current_credit", decimalText(owed)}}, true);
}

} // namespace

CollectionStore &installCustomerRoutes(BackendDouble &backend)
{
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    store.setRequiredFields({QStringLiteral("name")});
    store.setSearchFields({QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("email"),
                           QStringLiteral("company_name")});
    store.setQueryFilter(QStringLiteral("current_credit__gt"), [](const Json &item, const QString &value) {
        return amountOf(json::member(item, "current_credit")).value_or(0.0) > value.toDouble();
    });
    store.setOnSave(fillDefaults);
    CollectionStore *customers = &store;
    backend.route(QStringLiteral("POST"), path,
                  [customers](const RouteContext &context) { return create(*customers, context.body()); });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/update_credit/"),
                  [customers](const RouteContext &context) { return updateCredit(*customers, context); });
    return store;
}

Json addCustomer(BackendDouble &backend, const Json &members)
{
    CollectionStore &store =
        backend.hasCollection(path) ? backend.collection(path) : installCustomerRoutes(backend);
    return store.add(members);
}
