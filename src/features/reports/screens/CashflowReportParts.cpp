/*
 * Builds the cash-flow screen's tappable white cards. SummaryCard and FlowSection both style
 * themselves through styleCard and lay out their labels once, in the constructor, from the values
 * passed in; nothing here updates them later. A tap is a left-button release inside the card,
 * checked by releasedInside, and it runs the callback given at construction if one was set.
 */
#include "features/reports/screens/CashflowReportParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace cashflow_detail {

namespace {

// The stylesheet selects by object name, so only the card itself gets the white background and
// border, not its child labels.
void styleCard(QFrame *card, const QString &objectName)
{
    card->setObjectName(objectName);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                            .arg(objectName, AppTheme::cssColor(AppColors::border)));
    card->setCursor(Qt::PointingHandCursor);
}

bool releasedInside(QWidget *widget, QMouseEvent *event)
{
    // A press dragged off the card before release does not count, and neither does any button but
    // the left.
    return event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
}

} // namespace

SummaryCard::SummaryCard(Options options, QWidget *parent) : QFrame(parent), m_options(std::move(options))
{
    styleCard(this, QStringLiteral("cashflowSummaryCard"));
    setAccessibleName(m_options.label);
    const bool large = m_options.large;
    auto *column = new QVBoxLayout(this);
    // The net card is large: margin 20, icon 32, label 14 and amount 24, against 16, 24, 12 and 18
    // for the other cards.
    const int margin = large ? 20 : 16;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(8);
    column->addWidget(iconLabel(m_options.icon, m_options.color, large ? 32 : 24, IconStyle::outlined, this));
    column->addWidget(textLabel(m_options.label, poppins(large ? 14 : 12, 400), AppColors::textSecondary, this));
    // Kept so amountText can return the formatted amount exactly as displayed.
    m_amount = textLabel(Formatters::currency(m_options.amount), poppins(large ? 24 : 18, 700), m_options.color, this);
    m_amount->setObjectName(QStringLiteral("cashflowSummaryAmount"));
    column->addWidget(m_amount);
}

QString SummaryCard::amountText() const
{
    return m_amount->text();
}

void SummaryCard::mouseReleaseEvent(QMouseEvent *event)
{
    // onTap may be left empty in Options, and the release then does nothing.
    if (releasedInside(this, event) && m_options.onTap)
        m_options.onTap();
}

FlowSection::FlowSection(const QString &title, const QString &icon, const QColor &color, const QList<Line> &lines,
                         std::function<void()> onTap, QWidget *parent)
    : QFrame(parent), m_title(title), m_lines(lines), m_onTap(std::move(onTap))
{
    styleCard(this, QStringLiteral("cashflowSection"));
    setAccessibleName(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(iconLabel(icon, color, 22, IconStyle::outlined, this));
    // Stretch 1 pushes the chevron to the right edge.
    heading->addWidget(textLabel(title, AppTypography::titleMedium().withWeight(700).font(), AppColors::textPrimary, this),
                       1);
    heading->addWidget(iconLabel(QStringLiteral("chevron_right"), AppColors::textSecondary, 20, IconStyle::filled, this));
    column->addLayout(heading);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::cssColor(AppColors::divider)));
    column->addWidget(divider);
    // One row per line, in the given order: label and count on the left, and the total pushed
    // right by the text column's stretch.
    for (const Line &line : lines) {
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(textLabel(line.label, AppTypography::bodyMedium().withWeight(500).font(), AppColors::textPrimary,
                                   this));
        // The count is joined to a translated suffix, so 3 gives "3 transactions".
        texts->addWidget(textLabel(QString::number(line.count) + tr(" transactions"), AppTypography::bodySmall().font(),
                                   AppColors::textSecondary, this));
        row->addLayout(texts, 1);
        row->addWidget(textLabel(Formatters::currency(line.total), AppTypography::bodyMedium().withWeight(700).font(),
                                 AppColors::textPrimary, this));
        column->addLayout(row);
    }
}

QStringList FlowSection::lineTexts() const
{
    QStringList texts;
    // Built from the stored lines, not the labels: a Sales line with count 3 gives "Sales: " plus
    // Formatters::currency of its total plus " (3)".
    for (const Line &line : m_lines)
        texts << line.label + QStringLiteral(": ") + Formatters::currency(line.total) + QStringLiteral(" (")
                     + QString::number(line.count) + QStringLiteral(")");
    return texts;
}

void FlowSection::mouseReleaseEvent(QMouseEvent *event)
{
    // As in SummaryCard, only a left release inside the frame with a callback set runs it.
    if (releasedInside(this, event) && m_onTap)
        m_onTap();
}

} // namespace cashflow_detail
