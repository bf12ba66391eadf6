/*
 * Renders one cart line: name, unit price times quantity, minus/quantity/plus controls, line total
 * and a delete button. All of them forward to the Actions callbacks given at construction. A
 * left-button drag to the left narrows the content by its right margin and paints the uncovered
 * strip red. Releasing past a third of the width calls remove. setItem refreshes the price line,
 * total and quantity without rebuilding the row.
 */
#include "features/orders/screens/OrderCartItem.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/QuantityEditor.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *iconButton(const QString &icon, const QString &toolTip, const QColor &colour)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(toolTip);
    button->setIcon(AppIcons::icon(icon, colour));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(32, 32);
    return button;
}

QString priceLine(const orders::CartItem &item)
{
    return Formatters::currency(item.unitPrice) + QStringLiteral(" x ") + QString::number(item.quantity);
}

} // namespace

OrderCartItem::OrderCartItem(const orders::CartItem &item, int index, Actions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    // The name carries the line's index at construction; setItem does not change it.
    setObjectName(QStringLiteral("cart_item_%1").arg(index));
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("lineContent"));
    // The opaque white background covers the row, so the red swipe strip shows only where the
    // content has moved aside.
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setStyleSheet(QStringLiteral("QWidget#lineContent { background: white; }"));
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = WidgetKit::textLabel(item.productName, AppTypography::bodyMedium().withWeight(600).font(),
                                        AppColors::textPrimary);
    name->setObjectName(QStringLiteral("productName"));
    texts->addWidget(name);
    m_subtitle = WidgetKit::textLabel({}, AppTypography::bodySmall().font(), AppColors::grey600);
    m_subtitle->setObjectName(QStringLiteral("priceLine"));
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_minus = iconButton(QStringLiteral("remove"), tr("Decrease"), AppColors::grey700);
    connect(m_minus, &QToolButton::clicked, this, [this] { m_actions.decrease(); });
    row->addWidget(m_minus);
    // A quantity typed into the editor goes straight to the set action, with no clamping here.
    m_quantity = new QuantityEditor(QuantityEditor::TypedZero::committed, [this](qint64 typed) { m_actions.set(typed); });
    row->addWidget(m_quantity);
    m_plus = iconButton(QStringLiteral("add"), tr("Increase"), AppColors::grey700);
    connect(m_plus, &QToolButton::clicked, this, [this] { m_actions.increase(); });
    row->addWidget(m_plus);
    m_total = WidgetKit::textLabel({}, AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary);
    m_total->setObjectName(QStringLiteral("lineTotal"));
    m_total->setMinimumWidth(110);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_total);
    m_delete = iconButton(QStringLiteral("delete_outline"), tr("Remove"), AppColors::systemRed);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    connect(m_delete, &QToolButton::clicked, this, [this] { m_actions.remove(); });
    row->addWidget(m_delete);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    // Fills the price line, total and quantity, which were created empty above.
    setItem(item);
}

void OrderCartItem::setItem(const orders::CartItem &item)
{
    // Example: a unit price of 2.50 and a quantity of 3 read as the formatted 2.50 followed by " x
    // 3".
    m_subtitle->setText(priceLine(item));
    m_total->setText(Formatters::currency(item.totalPrice));
    m_quantity->setQuantity(item.quantity);
}

void OrderCartItem::mousePressEvent(QMouseEvent *event)
{
    // Only a left press starts a drag. Any other button leaves m_pressX empty, so moves are
    // ignored.
    if (event->button() == Qt::LeftButton)
        m_pressX = qRound(event->position().x());
    QWidget::mousePressEvent(event);
}

void OrderCartItem::mouseMoveEvent(QMouseEvent *event)
{
    // The offset is how far the pointer has moved left of the press point. Moving right gives 0.
    if (m_pressX)
        _setDragOffset(qMax(0, *m_pressX - qRound(event->position().x())));
    QWidget::mouseMoveEvent(event);
}

void OrderCartItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Example: on a 600-pixel row, a drag of more than 200 pixels counts as a swipe.
    const bool swiped = m_pressX && m_dragOffset > width() / 3;
    m_pressX.reset();
    // The row snaps back before remove runs, whether or not the drag counted as a swipe.
    _setDragOffset(0);
    if (swiped)
        m_actions.remove();
    else
        QWidget::mouseReleaseEvent(event);
}

void OrderCartItem::paintEvent(QPaintEvent *)
{
    // Nothing is drawn while at rest, so only the child widgets paint.
    if (m_dragOffset == 0)
        return;
    // The uncovered end: red with a white delete icon.
    QPainter painter(this);
    const QRect uncovered(width() - m_dragOffset, 0, m_dragOffset, height());
    painter.fillRect(uncovered, AppColors::systemRed);
    // Example: with an offset of 100 on a 600-wide row, the strip spans x 500 to 599 and the icon
    // starts at x 559. Strips of 48 pixels or less get no icon.
    const QRect icon(uncovered.right() - 40, height() / 2 - 12, 24, 24);
    if (uncovered.width() > 48)
        painter.drawPixmap(icon, AppIcons::icon(QStringLiteral("delete"), AppColors::white).pixmap(24, 24));
}

void OrderCartItem::_setDragOffset(int offset)
{
    m_dragOffset = offset;
    // The right margin of the row's outer layout narrows the content, which opens the strip that
    // paintEvent fills.
    layout()->setContentsMargins(0, 0, offset, 0);
    update();
}
