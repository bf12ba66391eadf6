/*
 * Builds and paints the list card for one cash-book entry. The constructor lays out an arrow tile,
 * a text column (title, day and payment method with their icons, a one-line description), a right
 * column with the amount and the reconciled badge, and a void button. setEntry fills these from a
 * CashflowModel and keeps a copy, which the void button and a left-button release hand back
 * through the Actions callbacks. The description is cut to the label's width on every setEntry and
 * every resize. The rounded white background and its divider outline are drawn in paintEvent, not
 * by a style sheet.
 */
#include "features/cashflow/screens/CashflowCard.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/WidgetKit.h"
#include "features/cashflow/screens/CashbookScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

using WidgetKit::iconLabel;
using WidgetKit::textLabel;

namespace cashflow_detail {

namespace {

// Shared by the day and payment-method icons and their texts, so the detail line reads as one
// muted colour.
constexpr QColor detailColor = AppColors::grey600;
// Side in pixels of the square arrow tile; setEntry paints a 24 px icon centred inside it.
constexpr int arrowTile = 44;

// A pill of success-coloured text on the same colour at 12% alpha. The object-name selector keeps
// the style sheet on the badge itself.
QWidget *makeReconciledBadge()
{
    auto *badge = textLabel(QObject::tr("Reconciled"), AppTypography::labelSmall().withWeight(600).font(),
                            AppColors::success);
    badge->setObjectName(QStringLiteral("reconciledBadge"));
    badge->setContentsMargins(8, 2, 8, 2);
    badge->setStyleSheet(QStringLiteral("#reconciledBadge { background: %1; border-radius: 8px; }")
                             .arg(AppTheme::cssColor(WidgetKit::withAlpha(AppColors::success, 0.12))));
    return badge;
}

} // namespace

// Either callback may be empty; each one is checked before it is called.
CashflowCard::CashflowCard(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("cashflowCard"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);

    // Empty until setEntry gives it a pixmap and a tinted background.
    m_arrow = new QLabel;
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setFixedSize(arrowTile, arrowTile);
    m_arrow->setAlignment(Qt::AlignCenter);
    row->addWidget(m_arrow, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = textLabel({}, AppTypography::bodyLarge().withWeight(600).font(), AppColors::textPrimary);
    m_title->setObjectName(QStringLiteral("cashflowTitle"));
    texts->addWidget(m_title);
    auto *details = new QHBoxLayout;
    details->setSpacing(4);
    details->addWidget(iconLabel(QStringLiteral("calendar_today"), detailColor, 14, IconStyle::filled));
    m_day = textLabel({}, AppTypography::bodySmall().font(), detailColor);
    m_day->setObjectName(QStringLiteral("cashflowDay"));
    details->addWidget(m_day);
    details->addSpacing(12);
    details->addWidget(iconLabel(QStringLiteral("payment"), detailColor, 14, IconStyle::filled));
    m_method = textLabel({}, AppTypography::bodySmall().font(), detailColor);
    m_method->setObjectName(QStringLiteral("cashflowMethod"));
    details->addWidget(m_method);
    details->addStretch();
    texts->addLayout(details);
    m_description = textLabel({}, AppTypography::bodySmall().font(), AppColors::textSecondary);
    m_description->setObjectName(QStringLiteral("cashflowDescription"));
    // The Ignored horizontal policy lets the layout give the description less than its text's
    // width; _elideDescription then cuts the text to whatever width it gets.
    m_description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_description);
    // Stretch 1 gives the text column all spare width, so the amount column and the void button
    // stay at their size hints.
    row->addLayout(texts, 1);

    auto *figures = new QVBoxLayout;
    figures->setSpacing(4);
    m_amount = textLabel({}, AppTypography::bodyLarge().withWeight(700).font(), AppColors::success);
    m_amount->setObjectName(QStringLiteral("cashflowAmount"));
    m_amount->setAlignment(Qt::AlignRight);
    figures->addWidget(m_amount, 0, Qt::AlignRight);
    // Shown or hidden per entry by setEntry.
    m_reconciled = makeReconciledBadge();
    figures->addWidget(m_reconciled, 0, Qt::AlignRight);
    figures->addStretch();
    row->addLayout(figures);

    m_void = new QToolButton;
    m_void->setObjectName(QStringLiteral("voidButton"));
    m_void->setAutoRaise(true);
    m_void->setCursor(Qt::PointingHandCursor);
    m_void->setToolTip(tr("Void"));
    m_void->setIcon(AppIcons::icon(QStringLiteral("delete_outline"), AppColors::error));
    m_void->setIconSize(QSize(22, 22));
    // The lambda reads m_entry at click time, so it passes the entry last set by setEntry, or a
    // default CashflowModel before any call.
    connect(m_void, &QToolButton::clicked, this, [this] {
        if (m_actions.onVoid)
            m_actions.onVoid(m_entry);
    });
    row->addWidget(m_void, 0, Qt::AlignVCenter);
}

void CashflowCard::setEntry(const CashflowModel &entry)
{
    // Stored first because _elideDescription below reads the description from m_entry, not from
    // the argument.
    m_entry = entry;
    const bool in = entry.isIn();
    const QColor color = cashbook_detail::moneyColor(in);
    m_arrow->setPixmap(AppIcons::pixmap(cashbook_detail::directionIcon(in), color, 24));
    // Records the direction as a dynamic property next to the pixmap, readable from outside the
    // card.
    m_arrow->setProperty("direction", in ? QStringLiteral("in") : QStringLiteral("out"));
    // The tile's background is the same money colour at 12% alpha, with rounded corners.
    m_arrow->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                               .arg(AppTheme::cssColor(WidgetKit::withAlpha(color, 0.12))));
    m_title->setText(entry.categoryName.value_or(tr("Uncategorized")));
    m_day->setText(Formatters::date(entry.transactionDate));
    m_method->setText(entry.paymentMethodDisplay());
    // With no description the label is hidden, but the elide step still runs and clears both its
    // text and its tooltip.
    m_description->setVisible(entry.description.has_value());
    _elideDescription();
    m_amount->setText(Formatters::currency(entry.amount));
    // Set through setTextColor so the colour survives a later re-polish of the label.
    cashbook_detail::setTextColor(m_amount, color);
    m_reconciled->setVisible(entry.isReconciled);
}

// Because hasHeightForWidth is true, a parent layout asks this; the answer includes the layout's
// margins through totalHeightForWidth.
int CashflowCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void CashflowCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1 px outline on whole pixels inside the widget, so no edge
    // of the stroke is clipped; the corner radius is 12.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, AppColors::white);
    painter.setPen(QPen(AppColors::divider, 1));
    painter.drawPath(path);
}

void CashflowCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap counts only if the release happens inside the card, so dragging off before release
    // cancels it. Presses on the void button are taken by the button and never reach here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_actions.onTap)
        m_actions.onTap(m_entry);
}

void CashflowCard::resizeEvent(QResizeEvent *event)
{
    // Base handling first, then re-cut, because the description's width follows the card's width.
    QWidget::resizeEvent(event);
    _elideDescription();
}

// One line, cut with an ellipsis.
void CashflowCard::_elideDescription()
{
    const QString text = m_entry.description.value_or(QString());
    // Keeps at least 40 px of room. For example, a label that has not been laid out yet and is 0
    // wide is still cut to 40 px.
    const int room = qMax(40, m_description->width());
    m_description->setText(m_description->fontMetrics().elidedText(text, Qt::ElideRight, room));
    // The whole text goes into the tooltip so a cut description can still be read; with no
    // description the tooltip is set from an empty text.
    WidgetKit::setPlainToolTip(m_description, text);
}

} // namespace cashflow_detail
