/*
 * Adds back-office list routes that answer bare JSON arrays instead of paged lists. The
 * stock-movements collection is created here, while "/units/" must already exist.
 */
#include "BackOfficeRoutes.h"

#include "BackendDouble.h"

namespace {

BackendReply bareArray(const std::vector<Json> &items)
{
    Json array = Json::array();
    for (const Json &item : items)
        array.push_back(item);
    return BackendReply::json(200, array);
}

} // namespace

void installBackOfficeRoutes(BackendDouble &backend)
{
    const QString movementsPath = QStringLiteral("/stock-movements/");
    CollectionStore &movements = backend.addCollection(movementsPath);
    backend.route(QStringLiteral("GET"), movementsPath,
                  [&movements](const RouteContext &context) { return bareArray(movements.select(context.request)); });

    CollectionStore &units = backend.collection(QStringLiteral("/units/"));
    backend.route(QStringLiteral("GET"), QStringLiteral("/units/"), [&units](const RouteContext &context) {
        // A GET without a query returns every unit unpaged; any query keeps the collection's paged
        // list.
        return context.request.query.isEmpty() ? bareArray(units.select(context.request))
                                               : units.list(context.request);
    });
}
