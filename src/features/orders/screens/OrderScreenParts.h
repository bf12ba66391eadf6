#pragma once

// Pieces the stock-order screens share.

#include "features/orders/models/StatusInfo.h"

#include <QDateTime>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace order_detail {

// The status icon and label in its colour on a 10 % tint of it.
QFrame *statusChip(const StatusInfo &info);
// A white rounded card.
QFrame *card(QWidget *parent = nullptr);
// A card's bold heading.
QLabel *heading(const QString &text);
// The time as received (a zoned time in UTC) in an English pattern.
QString orderTime(const QDateTime &time, const QString &pattern);
// "UGX 1,234" in the orange of totals.
QLabel *totalAmount(double amount, qreal size);

} // namespace order_detail
