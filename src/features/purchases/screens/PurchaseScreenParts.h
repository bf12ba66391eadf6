#pragma once

#include "features/purchases/models/PurchaseModel.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <span>

class QComboBox;
class QLabel;
class QWidget;

// The purchase vocabulary the purchases screen and its dialogs share: status
// colours and badge, the purchase's title, dates and amounts.
namespace purchase_screens {

// "paid" green, "partial" yellow, any other status orange.
QColor statusColor(const QString &paymentStatus);
// "Paid", "Partial", or "Pending" for any other status.
QString statusText(const QString &paymentStatus);
// The badge's colour: green, yellow, or red for pending.
QColor badgeColor(const QString &paymentStatus);
// Small semi-bold status text in its colour on a tile of that colour at 10 %.
QLabel *statusBadge(const QString &paymentStatus, QWidget *parent);
void setStatusBadge(QLabel *badge, const QString &paymentStatus);

// The invoice number, or the purchase number without one.
QString purchaseTitle(const PurchaseModel &purchase);
// "MMM dd, yyyy" of the date as received (never moved to local time).
QString dateText(const QDateTime &dateTime);
// "Paid" is green above 0; "Balance" red above 0, else green.
QColor paidColor(double paid);
QColor balanceColor(double balance);
// An amount to the nearest whole number without separators ("15000").
QString wholeNumberText(double amount);

// The payment methods a payment may take, (label, value) in order.
struct Choice
{
    const char *label;
    const char *value;
};
inline constexpr Choice paymentMethods[] = {
    {"Cash", "cash"}, {"Mobile Money", "mobile_money"}, {"Bank Transfer", "bank_transfer"}, {"Card", "card"}};

// A drop-down of (label, value) entries, guarded from the page's wheel.
QComboBox *dropdown(const QString &objectName, std::span<const Choice> choices, QWidget *parent);
// A caption with an icon over a field.
QWidget *labelled(const QString &caption, const QString &icon, QWidget *field, QWidget *parent);

// The text read as a whole number (white space around it allowed), else 0.
qint64 wholeNumberOf(const QString &text);
// The text read as a decimal number, else `otherwise`.
double decimalOf(const QString &text, double otherwise = 0.0);

} // namespace purchase_screens
