#pragma once

// Pieces the stock-transfer screens share.

#include "features/stock_transfers/models/TransferStatus.h"

#include <QDateTime>
#include <QString>

#include <exception>

class QFrame;
class QWidget;

namespace transfer_detail {

// The status's label in its colour on its tinted box.
QFrame *statusBadge(TransferStatus status);
// A white rounded card.
QFrame *card(QWidget *parent = nullptr);
// "Jun 01, 2025": the date as received (a time with a zone shows in UTC).
QString cardDate(const QDateTime &time);
// "Jun 01, 2025 04:30", 24-hour clock, as received.
QString detailDateTime(const QDateTime &time);
// A snack bar in the default look for 4 seconds.
void showMessage(QWidget *screen, const QString &text);
// A failed write: the kept text in the warning colour when the offline queue
// kept it (answers true), else prefix and the failure's message in the
// default look (answers false).
bool showWriteFailure(QWidget *screen, const QString &prefix, std::exception_ptr error);

} // namespace transfer_detail
