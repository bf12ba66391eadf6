#pragma once

#include <QString>

#include <functional>

class AppBar;
class QToolButton;
class QWidget;

// The app bar of a pushed screen: its title, and a back arrow shown while
// the router holding the page can go back.
namespace PageAppBar {

AppBar *create(QWidget *page, const QString &title);
// A round icon button at the bar's end, after those added before.
QToolButton *addAction(AppBar *appBar, const QString &icon, const QString &toolTip, std::function<void()> onPressed);

} // namespace PageAppBar
