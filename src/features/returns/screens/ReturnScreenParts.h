#pragma once

// Pieces the return screens share.

#include "core/utils/Json.h"

#include <QColor>
#include <QDateTime>
#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace returns_detail {

// Dates as parsed: a time with a zone shows its UTC clock time.
// "Mar 05, 2026".
QString dayLabel(const QDateTime &time);
// "March 05, 2026 • 02:07 PM".
QString dateTimeLabel(const QDateTime &time);

// A white card with a light border and rounded corners.
QFrame *card(const QString &objectName, QWidget *parent = nullptr);
// The column of a card, with the card's padding.
QVBoxLayout *cardColumn(QFrame *card, int padding = 16);
// A page showing the content at the top, at most maxWidth wide, centred
// across.
QWidget *centredColumn(QWidget *content, int maxWidth);
// A bold card title.
QLabel *cardTitle(const QString &text, QWidget *parent = nullptr);
// The colour at the given opacity, as a style-sheet value.
QString tintCss(QColor color, qreal alpha);

// A lenient amount: a number, or text holding a decimal number; else 0.
double amountOf(const Json &value);

} // namespace returns_detail
