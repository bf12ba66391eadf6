#pragma once

// Pieces the expense screens share.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class AppBar;
class QToolButton;
class QWidget;

namespace expense_detail {

// The app bar of an expense screen: the title, and a back arrow while the
// router can go back.
AppBar *expenseAppBar(QWidget *screen, const QString &title);
// An icon button at the end of the app bar.
QToolButton *addAppBarAction(AppBar *appBar, const QString &icon, const QString &toolTip,
                             std::function<void()> onPressed);
// "Mar 5, 2026": the day as written (a time with a zone is not converted).
QString dayLabel(const QDate &day);
QString dayLabel(const QDateTime &time);
// A snack bar in the default colours for 4 seconds.
void showMessage(QWidget *screen, const QString &text);

} // namespace expense_detail
