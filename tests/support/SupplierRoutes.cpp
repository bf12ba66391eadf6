/*
 * Installs the supplier collection on the backend double and adds routes on top of it. Create, PUT
 * and PATCH drop any "balance" in the request body. PUT then writes back the stored balance and,
 * when the body has no "is_active", the stored flag. toggle_status flips the flag, and
 * with_balance lists the suppliers whose balance is above zero. fillDefaults is given to the store
 * with setOnSave, and addSupplier installs everything on first use, so a test may call it before
 * or without installSupplierRoutes.
 */
#include "SupplierRoutes.h"

#include "BackendDouble.h"

namespace {

const QString path = QStringLiteral("/suppliers/");

// Numbers pass through and numeric text is parsed. Anything else gives 0.0, including null,
// missing or unparsable text, so "1500.00" and 1500 both give 1500.
double amountOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    // A string that does not parse leaves ok false, and the parsed value is thrown away.
    const double number = value.is_string() ? json::toQString(value.get<std::string>()).toDouble(&ok) : 0.0;
    return ok ? number : 0.0;
}

void fillDefaults(Json &item)
{
    // A key that is absent becomes null, but one already present stays as it is, even when it is
    // null.
    for (const char *key : {"company", "email", "address", "notes", "description", "shop_id"}) {
        if (!item.contains(key))
            item[key] = nullptr;
    }
    // Unlike the keys above, a null phone or is_active is replaced too.
    if (json::isNullOrMissing(item, "phone"))
        item["phone"] = "";
    if (json::isNullOrMissing(item, "is_active"))
        item["is_active"] = true;
    // The balance always ends as two-decimal text: 1500 becomes "1500.00", "12.5" becomes "12.50",
    // and a missing or unparsable balance becomes "0.00".
    item["balance"] = QString::number(amountOf(json::member(item, "balance")), 'f', 2).toStdString();
}

// The balance is the server's own figure: a write never sets it.
Json withoutBalance(Json body)
{
    if (body.is_object())
        body.erase("balance");
    return body;
}

BackendReply replace(CollectionStore &store, const RouteContext &context)
{
    // An unknown id answers 404 before the body is looked at.
    const auto previous = store.get(context.param("id"));
    if (!previous)
        return BackendReply::notFound();
    Json body = withoutBalance(context.body());
    if (body.is_object()) {
        // The stored balance goes back into the body, so a PUT keeps the server's figure instead
        // of carrying none.
        body["balance"] = json::member(*previous, "balance");
        if (!body.contains("is_active"))
            body["is_active"] = json::member(*previous, "is_active");
    }
    // The store is called with false here, unlike PATCH's true.
    return store.update(context.param("id"), body, false);
}

BackendReply toggleStatus(CollectionStore &store, const QString &id)
{
    const auto supplier = store.get(id);
    if (!supplier)
        return BackendReply::notFound();
    // Anything other than an explicit false counts as active, so a null or missing flag toggles to
    // false.
    const bool active = json::member(*supplier, "is_active") != Json(false);
    return store.update(id, Json{{"is_active", !active}}, true);
}

BackendReply withBalance(const CollectionStore &store)
{
    Json owed = Json::array();
    for (const Json &supplier : store.items()) {
        // The test is strictly above 0: suppliers with "0.00", a negative balance or unparsable
        // text are left out.
        if (amountOf(json::member(supplier, "balance")) > 0)
            owed.push_back(supplier);
    }
    return BackendReply::json(200, owed);
}

} // namespace

CollectionStore &installSupplierRoutes(BackendDouble &backend)
{
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    store.setRequiredFields({QStringLiteral("name")});
    store.setSearchFields({QStringLiteral("name"), QStringLiteral("company"), QStringLiteral("phone"),
                           QStringLiteral("email")});
    store.setOnSave(fillDefaults);
    // The lambdas capture a pointer to the store that addCollection returned.
    CollectionStore *suppliers = &store;
    backend.route(QStringLiteral("POST"), path, [suppliers](const RouteContext &context) {
        // A new supplier never takes a balance from the client; fillDefaults then sets it to
        // "0.00".
        return suppliers->create(withoutBalance(context.body()));
    });
    backend.route(QStringLiteral("PUT"), path + QStringLiteral(":id/"),
                  [suppliers](const RouteContext &context) { return replace(*suppliers, context); });
    backend.route(QStringLiteral("PATCH"), path + QStringLiteral(":id/"), [suppliers](const RouteContext &context) {
        return suppliers->update(context.param("id"), withoutBalance(context.body()), true);
    });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/toggle_status/"),
                  [suppliers](const RouteContext &context) { return toggleStatus(*suppliers, context.param("id")); });
    backend.route(QStringLiteral("GET"), path + QStringLiteral("with_balance/"),
                  [suppliers](const RouteContext &) { return withBalance(*suppliers); });
    return store;
}

Json addSupplier(BackendDouble &backend, const Json &members)
{
    // Routes are installed only when the backend has no collection at this path yet.
    CollectionStore &store = backend.hasCollection(path) ? backend.collection(path) : installSupplierRoutes(backend);
    return store.add(members);
}
