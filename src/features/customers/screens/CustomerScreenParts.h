#pragma once

#include "core/theme/TextStyle.h"

#include <QColor>
#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

// Pieces the customer list and the two customer forms share.
namespace customer_screens {

// A plain-text label in a style and colour (the palette's text colour).
QLabel *text(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent);

// The title bar of a page: a back arrow while the router can go back, the
// title, and room for actions at the end (`actions`, right-aligned).
struct AppBarParts
{
    QWidget *bar = nullptr;
    QHBoxLayout *actions = nullptr;
};
AppBarParts appBar(const QString &title, QWidget *screen);

// Back to the previous route, when the screen is shown by a router.
void leave(QWidget *screen);

} // namespace customer_screens
