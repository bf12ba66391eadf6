/*
 * Serves stock transfers on the backend double from a text-id collection at "/stock-transfers/",
 * reading products from "/products/" when that collection exists. Destinations come from two fixed
 * branches, each offering a copy of the source product under a prefixed id with a fixed stock.
 * Create builds a record from defaults, the body, the product and, for shop-to-shop, the chosen
 * destination. Complete and cancel act only on transfers still open. Installing is idempotent, so
 * addStockTransfer can install on demand and seed records.
 */
#include "StockTransferRoutes.h"

#include "BackendDouble.h"

#include "core/utils/Clock.h"

#include <variant>

namespace {

const QString path = QStringLiteral("/stock-transfers/");
const QString productsPath = QStringLiteral("/products/");

struct Branch
{
    // The prefix is put before the source product's id to form the destination id, and stock is
    // reported as that destination's quantity.
    const char *prefix;
    const char *shopName;
    int stock;
};
const Branch branches[] = {{"entebbe-", "Entebbe Branch", 24}, {"jinja-", "Jinja Branch", 7}};

std::string nowText()
{
    // This reads the shared Clock, so a ManualClock set by a test fixes transfer and completion
    // dates. The text is UTC ISO with milliseconds.
    return json::toStd(Clock::now().toUTC().toString(Qt::ISODateWithMs));
}

std::optional<Json> product(BackendDouble &backend, const QString &id)
{
    // Without a products collection every product is unknown, so create answers 400 and the
    // destination list is empty.
    if (!backend.hasCollection(productsPath))
        return std::nullopt;
    return backend.collection(productsPath).get(id);
}

std::optional<Json> destination(BackendDouble &backend, const QString &sourceId, const QString &destinationId)
{
    // A destination is accepted only if it is one offered for this source: for source "42" that
    // means "entebbe-42" or "jinja-42".
    for (const Json &offered : transferDestinations(backend, sourceId)) {
        if (json::displayText(offered["id"]) == destinationId)
            return offered;
    }
    return std::nullopt;
}

Json defaults()
{
    // transfer_date is taken when defaults is called, so each record gets the clock's time at
    // creation.
    return Json{{"product", nullptr},
                {"product_name", ""},
                {"product_sku", nullptr},
                {"destination_product", nullptr},
                {"destination_product_name", nullptr},
                {"destination_shop_name", nullptr},
                {"quantity", 1},
                {"transfer_type", "internal"},
                {"from_location", ""},
                {"to_location", ""},
                {"reason", ""},
                {"status", "pending"},
                {"transfer_date", nowText()},
                {"completed_date", nullptr},
                {"reference_number", ""},
                {"notes", nullptr},
                {"created_by", nullptr},
                {"completed_by", nullptr}};
}

Json over(Json base, const Json &members)
{
    // Keys are replaced at the top level only; a nested object in members replaces the default
    // outright.
    for (const auto &[key, value] : members.items())
        base[key] = value;
    return base;
}

std::string referenceNumber(const CollectionStore &store)
{
    // The number comes from the store's size, zero-padded to four digits: with two transfers
    // stored, the next is "TRF-0003". Past 9999 it simply grows to five digits.
    return QStringLiteral("TRF-%1").arg(store.size() + 1, 4, 10, QLatin1Char('0')).toStdString();
}

BackendReply create(BackendDouble &backend, CollectionStore &store, const RouteContext &context)
{
    const Json body = context.body();
    if (!body.is_object())
        return BackendReply::detail(400, QStringLiteral("Invalid data."));
    const QString productId = json::textForm(json::member(body, "product"));
    const std::optional<Json> source = product(backend, productId);
    // The product is checked before the quantity, so a body with both wrong gets "Product not
    // found.".
    if (!source)
        return BackendReply::detail(400, QStringLiteral("Product not found."));
    const Json &quantity = json::member(body, "quantity");
    // The quantity must be a JSON integer of at least 1, so 2.0, "3" and 0 are all refused.
    if (!quantity.is_number_integer() || quantity.get<qint64>() < 1)
        return BackendReply::detail(400, QStringLiteral("Quantity must be a whole number above 0."));
    Json transfer = defaults();
    // Only these members are copied from the body, so status and dates stay at their defaults and
    // a created transfer starts "pending".
    for (const char *key : {"quantity", "transfer_type", "from_location", "to_location", "reason", "notes"}) {
        if (body.contains(key))
            transfer[key] = body[key];
    }
    transfer["product"] = json::toStd(productId);
    transfer["product_name"] = json::member(*source, "name");
    transfer["product_sku"] = json::member(*source, "product_code");
    // A destination is looked up only for "shop_to_shop". For any other type, a
    // "destination_product" in the body is ignored and the destination members stay null.
    if (json::stringOr(body, "transfer_type") == QLatin1String("shop_to_shop")) {
        const std::optional<Json> target =
            destination(backend, productId, json::textForm(json::member(body, "destination_product")));
        if (!target)
            return BackendReply::detail(400, QStringLiteral("Choose a destination product of this product."));
        transfer["destination_product"] = (*target)["id"];
        transfer["destination_product_name"] = (*target)["name"];
        transfer["destination_shop_name"] = (*target)["shop_name"];
    }
    transfer["reference_number"] = referenceNumber(store);
    // With no signed-in user, created_by stays null.
    if (context.user)
        transfer["created_by"] = json::member(*context.user, "id");
    return BackendReply::json(201, store.add(transfer));
}

// The transfer of the id while it may still change, or the refusal.
std::variant<Json, BackendReply> openTransfer(CollectionStore &store, const QString &id)
{
    // The variant lets callers either go on with the record or hand back the refusal unchanged.
    const auto transfer = store.get(id);
    if (!transfer)
        return BackendReply::notFound();
    const QString status = json::stringOr(*transfer, "status");
    // Completed and cancelled are final: cancelling a completed transfer answers 400 "This
    // transfer is already completed.".
    if (status == QLatin1String("completed") || status == QLatin1String("cancelled"))
        return BackendReply::detail(400, QStringLiteral("This transfer is already %1.").arg(status));
    return *transfer;
}

BackendReply complete(CollectionStore &store, const RouteContext &context)
{
    auto open = openTransfer(store, context.param("id"));
    if (auto *refusal = std::get_if<BackendReply>(&open))
        return *refusal;
    Json changes{{"status", "completed"}, {"completed_date", nowText()}};
    if (context.user)
        changes["completed_by"] = json::member(*context.user, "id");
    const BackendReply updated = store.update(context.param("id"), changes, true);
    // Completion wraps the updated record under "transfer" with a message, while cancel returns
    // the store's update reply as it is.
    return BackendReply::json(200, Json{{"message", "Transfer completed"}, {"transfer", updated.bodyJson()}});
}

BackendReply cancel(CollectionStore &store, const RouteContext &context)
{
    auto open = openTransfer(store, context.param("id"));
    if (auto *refusal = std::get_if<BackendReply>(&open))
        return *refusal;
    return store.update(context.param("id"), Json{{"status", "cancelled"}}, true);
}

} // namespace

Json transferDestinations(BackendDouble &backend, const QString &sourceProductId)
{
    // The result is one entry per branch, Entebbe then Jinja. For a source "p1" named "Sugar" that
    // is "entebbe-p1" with quantity 24 and "jinja-p1" with 7. An unknown source gives an empty
    // array.
    Json results = Json::array();
    const std::optional<Json> source = product(backend, sourceProductId);
    if (!source)
        return results;
    for (const Branch &branch : branches) {
        results.push_back(Json{{"id", branch.prefix + sourceProductId.toStdString()},
                               {"name", json::member(*source, "name")},
                               {"shop_name", branch.shopName},
                               {"quantity", branch.stock}});
    }
    return results;
}

CollectionStore &installStockTransferRoutes(BackendDouble &backend)
{
    // A second call returns the existing store without adding the routes again.
    if (backend.hasCollection(path))
        return backend.collection(path);
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    // The handlers capture raw pointers to the double and the store and rely on both staying valid
    // while routes can run.
    BackendDouble *server = &backend;
    CollectionStore *transfers = &store;
    backend.route(QStringLiteral("GET"), path, [transfers](const RouteContext &context) {
        Json results = Json::array(); // newest first
        const std::vector<Json> found = transfers->select(context.request);
        // select's matches are walked backwards into one "results" array, with no paging.
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            results.push_back(*it);
        return BackendReply::json(200, Json{{"results", results}});
    });
    backend.route(QStringLiteral("POST"), path,
                  [server, transfers](const RouteContext &context) { return create(*server, *transfers, context); });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/complete_transfer/"),
                  [transfers](const RouteContext &context) { return complete(*transfers, context); });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/cancel_transfer/"),
                  [transfers](const RouteContext &context) { return cancel(*transfers, context); });
    backend.route(QStringLiteral("GET"), path + QStringLiteral("destination-products/"),
                  [server](const RouteContext &context) {
                      // A missing "source_product" becomes an empty id, which finds no product and
                      // answers an empty list.
                      const QString source = context.request.queryValue(QStringLiteral("source_product")).value_or(QString());
                      return BackendReply::json(200, Json{{"results", transferDestinations(*server, source)}});
                  });
    return store;
}

Json addStockTransfer(BackendDouble &backend, const Json &members)
{
    CollectionStore &store = installStockTransferRoutes(backend);
    // Members override the defaults with no checks, so a seeded transfer can start completed or
    // carry any product.
    Json transfer = over(defaults(), members);
    // A reference number is generated only when members gave none. A "reference_number" member,
    // even an empty one, is kept as it is.
    if (json::stringOr(transfer, "reference_number").isEmpty() && !members.contains("reference_number"))
        transfer["reference_number"] = referenceNumber(store);
    return store.add(transfer);
}
