#pragma once

#include <QString>

#include <functional>

class AppBar;
class QToolButton;

// Actions of a pushed screen's app bar (AppBar::forPage builds the bar).
namespace PageAppBar {

// A round icon button at the bar's end, after those added before.
QToolButton *addAction(AppBar *appBar, const QString &icon, const QString &toolTip, std::function<void()> onPressed);

} // namespace PageAppBar
