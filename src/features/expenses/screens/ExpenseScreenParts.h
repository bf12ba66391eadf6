#pragma once

// Pieces the expense screens share.

#include <QDate>
#include <QDateTime>
#include <QString>

class QWidget;

namespace expense_detail {

// "Mar 5, 2026": the day as written (a time with a zone is not converted).
QString dayLabel(const QDate &day);
QString dayLabel(const QDateTime &time);
// A snack bar in the default colours for 4 seconds.
void showMessage(QWidget *screen, const QString &text);

} // namespace expense_detail
