/*
 * Formats days as fixed US-English "MMM d, yyyy" labels and shows short snack-bar messages for the
 * expense screens.
 */
#include "features/expenses/screens/ExpenseScreenParts.h"

#include "core/widgets/SnackBar.h"

#include <QLocale>

namespace expense_detail {

QString dayLabel(const QDate &day)
{
    // A fixed locale keeps English month names whatever the system locale is.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("MMM d, yyyy"));
}

QString dayLabel(const QDateTime &time)
{
    return dayLabel(time.date());
}

void showMessage(QWidget *screen, const QString &text)
{
    SnackBar::showMessage(screen, text, std::nullopt, SnackBar::defaultDurationMs);
}

} // namespace expense_detail
