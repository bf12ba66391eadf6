#pragma once

#include "core/services/PrintDocument.h"

#include <QPageSize>
#include <QString>

struct ReceiptModel;

// The two forms a receipt leaves the till in: a PDF page of the 80 mm roll,
// as tall as its content, and a plain text framed by 40-sign rules.
namespace ReceiptDocument {

// One 80 mm page with 5 mm margins, job name "Receipt_" and the number. A
// text too long for its line wraps onto further lines, and the page is as
// tall as the laid-out content.
PrintDocument roll(const ReceiptModel &receipt);

// The text receipt; every line ends with a line feed.
QString text(const ReceiptModel &receipt);

// The paper of a print job: the 57 mm roll for the preference "58mm", else
// the 80 mm roll, as tall as the document scaled to the paper's width.
QPageSize paperFor(const QString &paperPreference, const PrintDocument &document);

// "Receipt_" and the number with every character outside A-Z, a-z, 0-9, ".",
// "-" and "_" made "_", then ".pdf".
QString pdfFileName(const QString &receiptNumber);

} // namespace ReceiptDocument
