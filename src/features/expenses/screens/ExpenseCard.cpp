/*
 * Draws one expense as a rounded white card and routes its clicks to the callbacks in Actions. The
 * constructor builds the labels empty once. setExpense stores the expense and fills every label,
 * colour and style from it, so calling it again reuses the card for another expense. The status
 * button calls onMarkPaid or onMarkUnpaid according to the stored isPaid, and a left click
 * released on the card calls onOpen. Any unset callback is skipped.
 */
#include "features/expenses/screens/ExpenseCard.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/WidgetKit.h"
#include "features/expenses/screens/ExpenseScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using expenses::Expense;
using WidgetKit::iconLabel;
using WidgetKit::textLabel;

namespace expense_detail {

namespace {

// Badge colours for the paid and unpaid states; detailColor is shared by the day and
// payment-method row and the category line.
constexpr QColor paidColor = AppColors::systemGreen;
constexpr QColor unpaidColor = AppColors::systemYellow;
constexpr QColor detailColor = AppColors::grey600;
// Corner radius of the painted card outline, in pixels.
constexpr int radius = 12;

// A 44 by 44 tinted square with the receipt icon at 24 px, centred.
QWidget *iconTile()
{
    auto *tile = iconLabel(QStringLiteral("receipt"), AppColors::primary, 24, IconStyle::filled);
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(AppTheme::cssColor(AppColors::orange50)));
    return tile;
}

} // namespace

ExpenseCard::ExpenseCard(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("expenseCard"));
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 10);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(iconTile());
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    m_title = textLabel({}, AppTypography::bodyLarge().withWeight(700).font(), AppColors::textPrimary);
    m_title->setObjectName(QStringLiteral("expenseTitle"));
    m_category = textLabel({}, AppTypography::bodySmall().font(), detailColor);
    m_category->setObjectName(QStringLiteral("expenseCategory"));
    names->addWidget(m_title);
    names->addWidget(m_category);
    top->addLayout(names, 1);
    m_amount = textLabel({}, AppTypography::bodyLarge().withWeight(700).font(), AppColors::error);
    m_amount->setObjectName(QStringLiteral("expenseAmount"));
    top->addWidget(m_amount, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *details = new QHBoxLayout;
    details->setSpacing(6);
    details->addWidget(iconLabel(QStringLiteral("calendar_today"), detailColor, 14, IconStyle::filled));
    m_day = textLabel({}, AppTypography::bodySmall().font(), detailColor);
    m_day->setObjectName(QStringLiteral("expenseDay"));
    details->addWidget(m_day);
    details->addSpacing(16);
    details->addWidget(iconLabel(QStringLiteral("payment"), detailColor, 14, IconStyle::filled));
    m_method = textLabel({}, AppTypography::bodySmall().font(), detailColor);
    m_method->setObjectName(QStringLiteral("expenseMethod"));
    details->addWidget(m_method);
    details->addStretch();
    column->addLayout(details);

    auto *status = new QHBoxLayout;
    m_badge = new QWidget;
    m_badge->setObjectName(QStringLiteral("expenseBadge"));
    auto *badgeRow = new QHBoxLayout(m_badge);
    badgeRow->setContentsMargins(8, 3, 10, 3);
    badgeRow->setSpacing(4);
    m_statusIcon = new QLabel;
    // The status label starts in the paid colour; setExpense recolours it for the actual state.
    m_status = textLabel({}, AppTypography::labelSmall().withWeight(600).font(), paidColor);
    m_status->setObjectName(QStringLiteral("expenseStatus"));
    badgeRow->addWidget(m_statusIcon);
    badgeRow->addWidget(m_status);
    status->addWidget(m_badge);
    status->addStretch();
    m_statusButton = new QPushButton;
    m_statusButton->setObjectName(QStringLiteral("expenseStatusButton"));
    m_statusButton->setCursor(Qt::PointingHandCursor);
    m_statusButton->setFont(AppTypography::labelMedium().withWeight(600).font());
    m_statusButton->setIconSize(QSize(16, 16));
    // The action is chosen from m_expense at click time, so after setExpense flips isPaid the same
    // button does the other thing. A missing callback makes the click do nothing.
    connect(m_statusButton, &QPushButton::clicked, this, [this] {
        const auto &action = m_expense.isPaid ? m_actions.onMarkUnpaid : m_actions.onMarkPaid;
        if (action)
            action(m_expense);
    });
    status->addWidget(m_statusButton);
    column->addLayout(status);
}

void ExpenseCard::setExpense(const Expense &expense)
{
    m_expense = expense;
    // The title is elided from m_expense, so this must run after m_expense has been replaced.
    _elideTitle();
    // An expense with no category name shows Uncategorized.
    m_category->setText(expense.categoryName.value_or(tr("Uncategorized")));
    m_amount->setText(Formatters::currency(expense.amount));
    m_day->setText(dayLabel(expense.incurredOn));
    m_method->setText(expense.paymentMethod);

    // color follows the expense's own state and drives the icon, the status text and the badge
    // tint.
    const QColor color = expense.isPaid ? paidColor : unpaidColor;
    m_statusIcon->setPixmap(AppIcons::pixmap(expense.isPaid ? QStringLiteral("check_circle") : QStringLiteral("pending"),
                                             color, 14));
    m_status->setText(expense.isPaid ? tr("Paid") : tr("Unpaid"));
    WidgetKit::setTextColor(m_status, color);
    // The badge is selected by object name so its background does not cascade to the child labels;
    // the tint is the state colour at 15% alpha.
    m_badge->setStyleSheet(QStringLiteral("#expenseBadge { background: %1; border-radius: 10px; }")
                               .arg(AppTheme::cssColor(WidgetKit::withAlpha(color, 0.15))));

    // The button offers the other state, in that state's colour.
    const QColor action = expense.isPaid ? unpaidColor : paidColor;
    m_statusButton->setText(expense.isPaid ? tr("Mark Unpaid") : tr("Mark Paid"));
    m_statusButton->setIcon(AppIcons::icon(expense.isPaid ? QStringLiteral("undo") : QStringLiteral("check"), action));
    m_statusButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; border-radius: 8px;"
                                                 " padding: 4px 8px; background: transparent; }"
                                                 "QPushButton:hover { background: %2; }")
                                      .arg(AppTheme::cssColor(action), AppTheme::cssColor(WidgetKit::withAlpha(action, 0.1))));
}

// Returns the full title, not the possibly elided label text.
QString ExpenseCard::titleText() const
{
    return m_expense.title;
}

QString ExpenseCard::statusText() const
{
    // The label text, so it reads Paid or Unpaid as last set by setExpense.
    return m_status->text();
}

// Asks the card's own layout, so a list can give each card the height its content needs at that
// width.
int ExpenseCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void ExpenseCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The path is inset by half a pixel so the 1 px border lies on whole pixels and is not clipped
    // at the widget edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, AppColors::white);
    painter.setPen(QPen(AppColors::divider, 1));
    painter.drawPath(path);
}

void ExpenseCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Opens only when the release lands inside the card, so pressing and dragging off the card
    // cancels the open. Clicks on the status button are taken by the button and do not reach this
    // handler.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_actions.onOpen)
        m_actions.onOpen(m_expense);
}

void ExpenseCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Re-elides on every resize, since the room for the title changes with the card width.
    _elideTitle();
}

void ExpenseCard::_elideTitle()
{
    // Floors the room at 40 px so a label not yet laid out still shows a few characters; a width
    // of 0 elides to 40. The tooltip always carries the full title.
    const int room = qMax(40, m_title->width());
    m_title->setText(m_title->fontMetrics().elidedText(m_expense.title, Qt::ElideRight, room));
    WidgetKit::setPlainToolTip(m_title, m_expense.title);
}

} // namespace expense_detail
