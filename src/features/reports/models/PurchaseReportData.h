#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The purchases of a period as the purchase report keeps them: the reply's
// objects as sent, and the sum of their totals.
struct PurchaseReportData
{
    std::vector<Json> results;
    double total = 0.0;

    // "results" of an object (which must be a list), else a bare list, else
    // nothing; an element that is not an object throws FormatException.
    static PurchaseReportData fromReply(const Json &body);
};

// What a purchase card reads of one purchase object. Text members sent as
// numbers show as their text; other values that are not text read as absent.
namespace purchase_report {

QString numberOf(const Json &purchase);       // "invoice_number", else "purchase_number", else "N/A"
QString supplierOf(const Json &purchase);     // else "Unknown Supplier"
QString statusOf(const Json &purchase);       // else "pending"
double totalOf(const Json &purchase);         // lenient; else 0
std::optional<QDateTime> dateOf(const Json &purchase); // "purchase_date" when it parses
// The item lines: the elements of "items" when it is a list, else none.
std::vector<Json> itemsOf(const Json &purchase);
QString itemNameOf(const Json &item);         // else "Unknown Product"
double quantityOf(const Json &item);          // lenient; else 0
double unitPriceOf(const Json &item);         // lenient; else 0

} // namespace purchase_report
