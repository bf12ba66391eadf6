#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The state of a stock transfer, with its wire value ("status"), its label
// and the colours of its badge. Only the server changes it.
enum class TransferStatus { pending, inProgress, completed, cancelled };

namespace TransferStatuses {

const QList<TransferStatus> &all();
QString value(TransferStatus status);
QString label(TransferStatus status);
QColor textColor(TransferStatus status);
QColor backgroundColor(TransferStatus status);
// The member whose wire value is exactly text; pending for any other text.
TransferStatus fromValue(const QString &text);
// Pending and in-progress transfers may still be completed or cancelled.
bool isOpen(TransferStatus status);

} // namespace TransferStatuses
