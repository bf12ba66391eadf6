/*
 * Gives the backend double an expense store at "/expenses/" and an expense-category store at
 * "/expense-categories/", along with their routes. installExpenseRoutes sets up categories first
 * and then expenses, returning the existing stores on later calls, so addExpense and
 * addExpenseCategory can call it freely. A POST create validates the body, fills it over defaults,
 * names its category and stamps its shop and creator. Settle and void change one stored expense,
 * and the GET list hides voided expenses and those of other shops. Amounts are kept as two-decimal
 * text.
 */
#include "ExpenseRoutes.h"

#include "BackendDouble.h"

#include "core/utils/Clock.h"

#include <QDate>

namespace {

const QString path = QStringLiteral("/expenses/");
const QString categoriesPath = QStringLiteral("/expense-categories/");

std::string today()
{
    // Local date by Clock, the default for incurred_on and for a settle without payment_date.
    return json::toStd(Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")));
}

// Lists are answered as a plain JSON array, with no paging wrapper.
BackendReply bareArray(const std::vector<Json> &items)
{
    Json array = Json::array();
    for (const Json &item : items)
        array.push_back(item);
    return BackendReply::json(200, array);
}

// Unlike a zero fallback, text that does not parse and non-numbers give no value, so create can
// refuse them. For example, "abc" yields nothing while "12.5" yields 12.5.
std::optional<double> numberOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double number = value.is_string() ? json::toQString(value.get<std::string>()).toDouble(&ok) : 0.0;
    return ok ? std::optional<double>(number) : std::nullopt;
}

// An unpaid cash expense of today without category, every member of the
// backend's record.
Json defaults()
{
    return Json{{"title", ""},
                {"description", nullptr},
                {"amount", "0.00"},
                {"incurred_on", today()},
                {"payment_method", "Cash"},
                {"receipt_number", nullptr},
                {"is_paid", false},
                {"payment_date", nullptr},
                {"notes", nullptr},
                {"category_id", nullptr},
                {"created_by_id", nullptr},
                {"category_name", nullptr},
                {"created_by_name", nullptr},
                {"shop_id", nullptr},
                {"is_void", false},
                {"void_reason", nullptr}};
}

// Copies each top-level member onto base, replacing the existing one. Nested objects are replaced
// whole, not merged.
Json over(Json base, const Json &members)
{
    for (const auto &[key, value] : members.items())
        base[key] = value;
    return base;
}

// Null when no category id is set or no category store exists. An id that is not stored also gives
// null.
Json categoryName(BackendDouble &backend, const Json &categoryId)
{
    if (categoryId.is_null() || !backend.hasCollection(categoriesPath))
        return nullptr;
    const auto category = backend.collection(categoriesPath).get(json::displayText(categoryId));
    return category ? json::member(*category, "name") : Json();
}

// "yyyy-MM-dd" texts compare as dates.
CollectionStore::QueryFilter dateBound(bool lower)
{
    return [lower](const Json &item, const QString &value) {
        // Only the first ten characters are compared, so a stamp with a time part still compares
        // by its day.
        const QString day = json::stringOr(item, "incurred_on").left(10);
        return lower ? day >= value : day <= value;
    };
}

// An expense stored without a shop shows to every shop.
bool ofShop(const Json &expense, const QString &shop)
{
    const Json &owner = json::member(expense, "shop_id");
    // A request without X-Shop-ID compares against empty text, so it matches expenses without a
    // shop.
    return owner.is_null() || json::displayText(owner) == shop;
}

// Refuses, each with a 400 detail, a non-object body, a blank title, and an amount that is
// missing, not numeric, zero or negative.
BackendReply create(BackendDouble &backend, CollectionStore &store, const RouteContext &context)
{
    const Json body = context.body();
    if (!body.is_object())
        return BackendReply::detail(400, QStringLiteral("Invalid data."));
    if (json::stringOr(body, "title").trimmed().isEmpty())
        return BackendReply::detail(400, QStringLiteral("Title is required."));
    const auto amount = numberOf(json::member(body, "amount"));
    if (!amount || *amount <= 0)
        return BackendReply::detail(400, QStringLiteral("Amount must be greater than 0."));
    Json expense = defaults();
    // Only these members are taken from the body, and null ones keep their defaults. The client
    // cannot set shop, creator, category name or void state.
    for (const char *key : {"title", "description", "incurred_on", "payment_method", "receipt_number", "is_paid",
                            "payment_date", "notes", "category_id"}) {
        if (!json::isNullOrMissing(body, key))
            expense[key] = body[key];
    }
    // The amount is stored as two-decimal text; for example, 1500 or "1500" becomes "1500.00".
    expense["amount"] = json::toStd(QString::number(*amount, 'f', 2));
    expense["category_name"] = categoryName(backend, expense["category_id"]);
    // The shop comes from the X-Shop-ID header, not the body; without the header the expense has
    // no shop and shows to every shop.
    const QByteArray shop = context.request.header("X-Shop-ID");
    if (!shop.isEmpty())
        expense["shop_id"] = shop.toStdString();
    if (context.user) {
        expense["created_by_id"] = json::toStd(json::displayText(json::member(*context.user, "id")));
        expense["created_by_name"] = json::member(*context.user, "username");
    }
    return BackendReply::json(201, store.add(expense));
}

BackendReply settle(CollectionStore &store, const RouteContext &context)
{
    // Unknown or voided expenses answer 404 and paid ones 400. The payment date is taken from the
    // body, or is today when the body gives none, and the update is partial.
    const auto expense = store.get(context.param("id"));
    if (!expense || (*expense)["is_void"] == Json(true))
        return BackendReply::notFound();
    if ((*expense)["is_paid"] == Json(true))
        return BackendReply::detail(400, QStringLiteral("Expense is already paid."));
    const Json date = json::member(context.body(), "payment_date");
    return store.update(context.param("id"), Json{{"is_paid", true}, {"payment_date", date.is_null() ? Json(today()) : date}},
                        true);
}

BackendReply voidExpense(CollectionStore &store, const RouteContext &context)
{
    // Requires a reason that is non-empty after trimming. Once voided, an expense answers 404 to
    // settle and void and drops out of the list.
    const auto expense = store.get(context.param("id"));
    if (!expense || (*expense)["is_void"] == Json(true))
        return BackendReply::notFound();
    const QString reason = json::stringOr(context.body(), "reason").trimmed();
    if (reason.isEmpty())
        return BackendReply::detail(400, QStringLiteral("A reason is required to void an expense."));
    return store.update(context.param("id"), Json{{"is_void", true}, {"void_reason", json::toStd(reason)}}, true);
}

// 400 {"name": [...]} for a name sent blank.
std::optional<BackendReply> blankName(const Json &body)
{
    // Only a name that is present, is text and is blank after trimming is refused; a missing or
    // non-text name passes this check.
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string()
        || !QString::fromStdString(body["name"].get<std::string>()).trimmed().isEmpty())
        return std::nullopt;
    return BackendReply::json(400, Json{{"name", Json::array({"This field may not be blank."})}});
}

CollectionStore &categories(BackendDouble &backend)
{
    // Categories are set up once; a later call returns the store without adding its routes again.
    if (backend.hasCollection(categoriesPath))
        return backend.collection(categoriesPath);
    CollectionStore &store = backend.addCollection(categoriesPath, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    store.setRequiredFields({QStringLiteral("name")});
    // A saved category without is_active is made active.
    store.setOnSave([](Json &item) {
        if (!item.contains("is_active"))
            item["is_active"] = true;
    });
    backend.route(QStringLiteral("GET"), categoriesPath,
                  [&store](const RouteContext &context) { return bareArray(store.select(context.request)); });
    backend.route(QStringLiteral("POST"), categoriesPath, [&store](const RouteContext &context) {
        return blankName(context.body()).value_or(store.create(context.body()));
    });
    for (const char *method : {"PUT", "PATCH"}) {
        // PUT sends a full update and PATCH a partial one; both refuse a blank name first.
        const bool partial = QByteArray(method) == "PATCH";
        backend.route(QString::fromLatin1(method), categoriesPath + QStringLiteral(":id/"),
                      [&store, partial](const RouteContext &context) {
                          if (auto refusal = blankName(context.body()))
                              return *refusal;
                          return store.update(context.param("id"), context.body(), partial);
                      });
    }
    return store;
}

} // namespace

CollectionStore &installExpenseRoutes(BackendDouble &backend)
{
    // Categories are installed first so that categoryName can find them when expenses are created.
    categories(backend);
    if (backend.hasCollection(path))
        return backend.collection(path);
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    store.setSearchFields({QStringLiteral("title"), QStringLiteral("description")});
    store.setQueryFilter(QStringLiteral("incurred_on__gte"), dateBound(true));
    store.setQueryFilter(QStringLiteral("incurred_on__lte"), dateBound(false));
    store.setQueryFilter(QStringLiteral("start_date"), dateBound(true));
    store.setQueryFilter(QStringLiteral("end_date"), dateBound(false));
    // The routes hold pointers to the backend and the store, so both must outlive the routes.
    BackendDouble *server = &backend;
    CollectionStore *expenses = &store;
    backend.route(QStringLiteral("GET"), path, [expenses](const RouteContext &context) {
        std::vector<Json> kept = expenses->select(context.request);
        const QString shop = QString::fromUtf8(context.request.header("X-Shop-ID"));
        // Voided and other-shop expenses are removed after the store's own query filtering, so
        // search and date bounds apply first.
        std::erase_if(kept, [&shop](const Json &item) { return item["is_void"] == Json(true) || !ofShop(item, shop); });
        // page_size only truncates the list, and a missing, zero or non-numeric value keeps every
        // item. For example, page_size=5 with 12 kept expenses returns the first 5.
        const int limit = context.request.queryValue(QStringLiteral("page_size")).value_or(QString()).toInt();
        if (limit > 0 && kept.size() > size_t(limit))
            kept.resize(size_t(limit));
        return bareArray(kept);
    });
    backend.route(QStringLiteral("POST"), path, [server, expenses](const RouteContext &context) {
        return create(*server, *expenses, context);
    });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/settle/"),
                  [expenses](const RouteContext &context) { return settle(*expenses, context); });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/void/"),
                  [expenses](const RouteContext &context) { return voidExpense(*expenses, context); });
    return store;
}

Json addExpense(BackendDouble &backend, const Json &members)
{
    CollectionStore &store = installExpenseRoutes(backend);
    // Given members override the defaults, and category_name is looked up only when it is not
    // given. The record is stored as passed, without create's checks or amount formatting.
    Json expense = over(defaults(), members);
    if (expense["category_name"].is_null())
        expense["category_name"] = categoryName(backend, expense["category_id"]);
    return store.add(expense);
}

Json addExpenseCategory(BackendDouble &backend, const QString &name)
{
    installExpenseRoutes(backend);
    // Stored directly as an active category, bypassing the POST route's blank-name check.
    return categories(backend).add(Json{{"name", json::toStd(name)}, {"description", nullptr}, {"is_active", true}});
}
