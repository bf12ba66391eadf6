/*
 * Builds an Expense from a backend JSON object, taking each member through the RecordReader
 * helpers, which throw FormatException on a missing required member or a wrong type. The amount
 * and the nullable payment date get local readers because each accepts more than one JSON shape.
 * The payment method list is one static list shared by every caller.
 */
#include "features/expenses/models/Expense.h"

#include "core/utils/DecimalText.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "features/shared/models/RecordReader.h"

namespace expenses {

namespace {

// Accepts the amount as a JSON number or as decimal text, so 12.5 and "12.5" both give 12.5; text
// that readDecimalText cannot parse throws, and any other type throws with the "missing or not a
// number" message.
double readAmount(const Json &object)
{
    const Json &value = json::member(object, "amount");
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        if (const auto number = readDecimalText(json::toQString(value.get<std::string>())))
            return *number;
        throw FormatException(QStringLiteral("\"amount\" is not a number"));
    }
    throw FormatException(QStringLiteral("\"amount\" is missing or not a number"));
}

// Null and missing both read as no date; any other value must pass requireDate, and otherwise it
// throws as a required date would.
std::optional<QDateTime> optionalDate(const Json &object, const char *key)
{
    if (json::isNullOrMissing(object, key))
        return std::nullopt;
    return RecordReader::requireDate(object, key);
}

} // namespace

Expense Expense::fromJson(const Json &json)
{
    using namespace RecordReader;
    requireObject(json);
    Expense expense;
    expense.id = requireString(json, "id");
    expense.title = requireString(json, "title");
    expense.description = optionalString(json, "description");
    expense.amount = readAmount(json);
    expense.incurredOn = requireDate(json, "incurred_on");
    expense.paymentMethod = requireString(json, "payment_method");
    expense.receiptNumber = optionalString(json, "receipt_number");
    // A missing is_paid reads as unpaid.
    expense.isPaid = boolOr(json, "is_paid", false);
    expense.paymentDate = optionalDate(json, "payment_date");
    expense.notes = optionalString(json, "notes");
    expense.createdAt = requireDate(json, "created_at");
    expense.updatedAt = requireDate(json, "updated_at");
    expense.categoryId = optionalString(json, "category_id");
    expense.createdById = optionalString(json, "created_by_id");
    expense.categoryName = optionalString(json, "category_name");
    expense.createdByName = optionalString(json, "created_by_name");
    return expense;
}

const QStringList &Expense::paymentMethods()
{
    // Built once on the first call, so the returned reference stays valid for the life of the
    // program.
    static const QStringList methods{QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("Mobile Money"),
                                     QStringLiteral("Bank Transfer"), QStringLiteral("Cheque")};
    return methods;
}

} // namespace expenses
