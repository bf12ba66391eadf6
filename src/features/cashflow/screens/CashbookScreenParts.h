#pragma once

// Pieces the cash-book screens share.

#include <QColor>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class ErrorView;
class QLabel;
class QTabBar;
class QWidget;

namespace cashbook_detail {

// Money in is green, money out red; a total or net green from 0 up.
QColor moneyColor(bool positive);
// Draws a label's text in a colour, also when the label is polished again
// (a palette set before a window's style sheet reaches the label is lost).
void setTextColor(QLabel *label, const QColor &color);
// The arrow of a direction: down for money in, up for money out.
QString directionIcon(bool in);
// The arrow in a tinted square (entries) or circle (categories).
enum class BadgeShape { square, circle };
QWidget *directionBadge(bool in, BadgeShape shape, int size = 44);

// The tabs under a cash-book app bar: the labels, the chosen one underlined
// in the primary colour.
QTabBar *cashbookTabs(const QString &objectName, const QStringList &labels);

// The error state of a cash-book holder: the red icon, "Error: " and the
// failure's text form, and "Retry".
ErrorView *stateErrorView(std::function<void()> onRetry);
QString stateErrorText(std::exception_ptr error);

// The centred spinner of a loading holder.
QWidget *centredSpinner();

// A drop-down that takes the wheel only while focused.
QComboBox *dropdown(const QString &objectName);
// A title with a line under it, and a switch at the end.
QWidget *switchRow(const QString &title, const QString &subtitle, QAbstractButton *toggle);

// Snack bars: a success in green, anything else the user did wrong or that
// failed in red, a notice in the default colours.
void showSuccess(QWidget *screen, const QString &text);
void showFailure(QWidget *screen, const QString &text);
void showNotice(QWidget *screen, const QString &text);

} // namespace cashbook_detail
