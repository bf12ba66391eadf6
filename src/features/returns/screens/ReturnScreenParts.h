#pragma once

// Pieces the return screens share.

#include "core/utils/Json.h"

#include <QColor>
#include <QDateTime>
#include <QString>

class AppBar;
class QFrame;
class QLabel;
class QWidget;

namespace returns_detail {

// The app bar of a return screen: the title, and a back arrow while the
// router can go back.
AppBar *returnsAppBar(QWidget *screen, const QString &title);

// Dates as parsed: a time with a zone shows its UTC clock time.
// "Mar 05, 2026".
QString dayLabel(const QDateTime &time);
// "March 05, 2026 • 02:07 PM".
QString dateTimeLabel(const QDateTime &time);

// A white card with a light border and rounded corners.
QFrame *card(const QString &objectName, QWidget *parent = nullptr);
// A bold card title.
QLabel *cardTitle(const QString &text, QWidget *parent = nullptr);
// The colour at the given opacity, as a style-sheet value.
QString tintCss(QColor color, qreal alpha);

// A lenient amount: a number, or text holding a decimal number; else 0.
double amountOf(const Json &value);

} // namespace returns_detail
