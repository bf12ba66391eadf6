#pragma once

#include "core/services/PrintDocument.h"
#include "core/utils/Json.h"

#include <QString>

// The return receipt: A4 pages with 2 cm margins, as many as its lines
// need, job name "Document".
namespace ReturnReceiptDocument {

// returnId stands in for a missing "return_number".
PrintDocument a4(const Json &saleReturn, const QString &returnId);

// The text of one receipt line: the item's name, quantity and refund.
QString lineText(const Json &item);

} // namespace ReturnReceiptDocument
