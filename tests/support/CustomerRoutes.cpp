/*
 * Builds the customer book on the backend double: a text-id CollectionStore at "/customers/" with
 * timestamps, a required name, search fields and a "current_credit__gt" filter. It adds routes for
 * creating with a phone check, updating credit and listing payments. Payments live in a
 * PaymentBook that is a child object of the backend and is found again by its object name, so the
 * routes and addCustomerPayment share it. fillDefaults runs on every save, filling absent members
 * and rewriting the three amounts as two-decimal text. updateCredit adds the signed amount to
 * "current_credit" through a partial update and records negative amounts as payment rows.
 */
#include "CustomerRoutes.h"

#include "BackendDouble.h"

#include <QDateTime>
#include <QRegularExpression>

#include <map>

namespace {

const QString path = QStringLiteral("/customers/");

std::optional<double> amountOf(const Json &value)
{
    // Accepts numbers or numeric text; anything else gives nullopt.
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double number = value.is_string() ? json::toQString(value.get<std::string>()).toDouble(&ok) : 0.0;
    return ok ? std::optional<double>(number) : std::nullopt;
}

// The credit payments of each customer, kept by the backend as its child.
class PaymentBook : public QObject
{
public:
    explicit PaymentBook(BackendDouble &backend) : QObject(&backend)
    {
        setObjectName(QStringLiteral("customerPaymentBook"));
    }
    static PaymentBook &of(BackendDouble &backend)
    {
        // Only direct children are searched, so the book is created once per backend and is
        // destroyed with it. Any child with this name is taken to be a PaymentBook.
        auto *book = backend.findChild<QObject *>(QStringLiteral("customerPaymentBook"), Qt::FindDirectChildrenOnly);
        return book ? *static_cast<PaymentBook *>(book) : *new PaymentBook(backend);
    }

    // Each value is a Json array built by push_back; a customer with no payments has no entry.
    std::map<QString, Json> rows; // customer id -> list of payments
};

Json paymentRow(double amount, const QString &time)
{
    return Json{{"amount", amount},
                {"transaction_type", "payment"},
                {"payment_method", "Cash"},
                {"payment_date", json::toStd(time)},
                {"reference", nullptr}};
}

std::string decimalText(double value)
{
    // Always two decimals: 1234.5 becomes "1234.50".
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
    // A missing or null "is_active" becomes true; false is kept.
    if (json::isNullOrMissing(item, "is_active"))
        item["is_active"] = true;
    for (const char *key : {"notes", "shop_id", "created_by_id"}) {
        if (!item.contains(key))
            item[key] = nullptr;
    }
}

bool validPhone(const Json &phone)
{
    // Allows only digits, '+', parentheses, '-' and spaces; empty text passes, and so does a
    // non-string value such as a missing or null phone.
    static const QRegularExpression allowed(QStringLiteral("^[0-9+()\\- ]*$"));
    return !phone.is_string() || allowed.match(json::toQString(phone.get<std::string>())).hasMatch();
}

BackendReply payments(CollectionStore &store, PaymentBook &book, const RouteContext &context)
{
    const auto customer = store.get(context.param("id"));
    if (!customer)
        return BackendReply::notFound();
    const auto found = book.rows.find(context.param("id"));
    // A customer with no recorded payments answers an empty list and a total of 0.
    const Json rows = found == book.rows.end() ? Json::array() : found->second;
    double paid = 0.0;
    for (const Json &row : rows)
        paid += row["amount"].get<double>();
    return BackendReply::json(200, {{"payments", rows},
                                    {"total_paid", paid},
                                    {"outstanding", amountOf(json::member(*customer, "current_credit")).value_or(0.0)}});
}

BackendReply create(CollectionStore &store, const Json &body)
{
    if (!validPhone(json::member(body, "phone")))
        return BackendReply::json(400, {{"phone", {"Enter a valid phone number."}}});
    return store.create(body);
}

BackendReply updateCredit(CollectionStore &store, PaymentBook &book, const RouteContext &context)
{
    auto customer = store.get(context.param("id"));
    if (!customer)
        return BackendReply::notFound();
    const auto amount = amountOf(json::member(context.body(), "amount"));
    if (!amount)
        return BackendReply::json(400, {{"amount", {"A valid number is required."}}});
    // With "500.00" owed and an amount of -200, the credit becomes "300.00" and a payment row of
    // 200 is recorded.
    const double owed = amountOf(json::member(*customer, "current_credit")).value_or(0.0) + *amount;
    // Positive amounts only raise the credit and record no row.
    if (*amount < 0) {
        Json &rows = book.rows[context.param("id")];
        // The row is stamped with the system's current UTC time, not with Clock.
        rows.push_back(paymentRow(-*amount, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)));
    }
    // The partial update keeps the other members, and fillDefaults reformats the new amount.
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
    // Captured by pointer, so the store and the book must outlive the routes.
    CollectionStore *customers = &store;
    PaymentBook *book = &PaymentBook::of(backend);
    // Create runs the phone check before the store's own validation.
    backend.route(QStringLiteral("POST"), path,
                  [customers](const RouteContext &context) { return create(*customers, context.body()); });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/update_credit/"),
                  [customers, book](const RouteContext &context) { return updateCredit(*customers, *book, context); });
    backend.route(QStringLiteral("GET"), path + QStringLiteral(":id/payments/"),
                  [customers, book](const RouteContext &context) { return payments(*customers, *book, context); });
    return store;
}

Json addCustomer(BackendDouble &backend, const Json &members)
{
    // Installs the routes on first use, so a test can seed customers without setting them up
    // first.
    CollectionStore &store =
        backend.hasCollection(path) ? backend.collection(path) : installCustomerRoutes(backend);
    return store.add(members);
}

void addCustomerPayment(BackendDouble &backend, const QString &id, double amount, const QString &time)
{
    // Leaves "current_credit" unchanged and creates the book if it is missing.
    PaymentBook::of(backend).rows[id].push_back(paymentRow(amount, time));
}
