/*
 * Maps cash-book entries between backend JSON and CashflowModel and supplies their labels.
 * fromJson reads required fields through RecordReader, takes the amount as a number or as decimal
 * text, and parses the optional reconciled date. toJson writes only the kept fields, with both
 * dates cut to their calendar day. The payment-method codes and labels serve paymentMethodDisplay
 * and the entry form alike.
 */
#include "features/shared/models/CashflowModel.h"

#include "core/utils/DecimalText.h"
#include "core/utils/IsoDateTime.h"
#include "features/shared/models/RecordReader.h"

#include <QStringList>

using namespace RecordReader;

namespace {

// The value's text form read as a decimal: 1500.5, "1500.50"; anything else 0.
double lenientAmount(const Json &value)
{
    // A JSON number is taken as it is; a string goes through readDecimalText, and text it cannot
    // read falls to 0 through value_or.
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return readDecimalText(json::toQString(value.get<std::string>())).value_or(0.0);
    // Any other kind, such as null, a boolean, an array or an object, reads 0.
    return 0.0;
}

std::optional<QDateTime> optionalDate(const Json &object, const char *key)
{
    const std::optional<QString> text = optionalString(object, key);
    // Absent text gives nullopt rather than an invalid QDateTime; present text is handed to
    // IsoDateTime::parse.
    return text ? std::optional<QDateTime>(IsoDateTime::parse(*text)) : std::nullopt;
}

Json textOrNull(const std::optional<QString> &text)
{
    // Absent text becomes JSON null, so every optional key is always written.
    return text ? Json(json::toStd(*text)) : Json();
}

// The calendar day of the time as it is held ("yyyy-MM-dd").
std::string datePart(const QDateTime &time)
{
    // The time of day and the zone are dropped without any conversion first, so the day written is
    // the one the value already carries.
    return json::toStd(time.date().toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace

CashflowModel CashflowModel::fromJson(const Json &json)
{
    const Json &object = requireObject(json);
    CashflowModel model;
    model.id = requireString(object, "id");
    model.transactionDate = requireDate(object, "transaction_date");
    model.type = requireString(object, "type");
    model.categoryId = optionalString(object, "category_id");
    model.categoryName = optionalString(object, "category_name");
    // Read leniently, unlike the required fields, so a malformed amount yields 0 instead of
    // failing the whole record.
    model.amount = lenientAmount(json::member(object, "amount"));
    model.paymentMethod = requireString(object, "payment_method");
    model.referenceNumber = optionalString(object, "reference_number");
    model.description = optionalString(object, "description");
    model.notes = optionalString(object, "notes");
    model.isReconciled = boolOr(object, "is_reconciled", false);
    model.reconciledDate = optionalDate(object, "reconciled_date");
    // Checked, not kept.
    optionalString(object, "created_by_id");
    optionalString(object, "shop_id");
    requireDate(object, "created_at");
    requireDate(object, "updated_at");
    return model;
}

Json CashflowModel::toJson() const
{
    Json json = Json::object();
    json["id"] = json::toStd(id);
    // Only the calendar day is sent; the time of day held in transactionDate is not written.
    json["transaction_date"] = datePart(transactionDate);
    json["type"] = json::toStd(type);
    json["category_id"] = textOrNull(categoryId);
    json["amount"] = amount;
    json["payment_method"] = json::toStd(paymentMethod);
    json["reference_number"] = textOrNull(referenceNumber);
    json["description"] = textOrNull(description);
    json["notes"] = textOrNull(notes);
    json["is_reconciled"] = isReconciled;
    json["reconciled_date"] = reconciledDate ? Json(datePart(*reconciledDate)) : Json();
    return json;
}

QString CashflowModel::typeDisplay() const
{
    return isIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out");
}

QString CashflowModel::paymentMethodDisplay() const
{
    return paymentMethodLabel(paymentMethod);
}

QStringList CashflowModel::paymentMethodCodes()
{
    // Each code here has a label in paymentMethodLabel; a code added without a label there would
    // be shown raw.
    return {QStringLiteral("cash"), QStringLiteral("bank"), QStringLiteral("mobile"), QStringLiteral("cheque"),
            QStringLiteral("other")};
}

QString CashflowModel::paymentMethodLabel(const QString &code)
{
    if (code == QLatin1String("cash"))
        return QStringLiteral("Cash");
    if (code == QLatin1String("bank"))
        return QStringLiteral("Bank Transfer");
    if (code == QLatin1String("mobile"))
        return QStringLiteral("Mobile Money");
    if (code == QLatin1String("cheque"))
        return QStringLiteral("Cheque");
    if (code == QLatin1String("other"))
        return QStringLiteral("Other");
    // An unknown code, including one differing only in case such as "Cash", is returned unchanged
    // as its own label.
    return code;
}
