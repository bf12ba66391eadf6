/*
 * Builds a rounded card with a diagonal gradient in the given colour. It holds a title, a range
 * chip beside it, a large amount and a footnote. The chip and the footnote are hidden when their
 * text is empty. The getters read the texts back from the labels.
 */
#include "features/reports/screens/RangeTotalCard.h"

#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace WidgetKit;

RangeTotalCard::RangeTotalCard(Options options, QWidget *parent) : QFrame(parent), m_color(options.color)
{
    setObjectName(QStringLiteral("rangeTotalCard"));
    setAttribute(Qt::WA_StyledBackground);
    // The gradient runs from the top-left in the given colour to the bottom-right in the same
    // colour made 25% darker (darker(125)).
    setStyleSheet(QStringLiteral("#rangeTotalCard { border-radius: 16px; background: qlineargradient(x1:0, y1:0, "
                                 "x2:1, y2:1, stop:0 %1, stop:1 %2); }")
                      .arg(AppTheme::cssColor(m_color), AppTheme::cssColor(m_color.darker(125))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_title = textLabel(options.title, AppTypography::bodyMedium().withWeight(500).font(), withAlpha(Qt::white, 0.9),
                        this);
    m_title->setObjectName(QStringLiteral("rangeTotalTitle"));
    top->addWidget(m_title, 1);
    m_range = textLabel(options.rangeLabel, AppTypography::labelSmall().withWeight(600).font(), Qt::white, this);
    m_range->setObjectName(QStringLiteral("rangeChip"));
    m_range->setAttribute(Qt::WA_StyledBackground);
    m_range->setStyleSheet(QStringLiteral("#rangeChip { background: %1; border-radius: 10px; padding: 3px 10px; }")
                               .arg(AppTheme::cssColor(withAlpha(Qt::white, 0.2))));
    // An empty range label hides the chip, and the title then takes the whole row.
    m_range->setVisible(!options.rangeLabel.isEmpty());
    top->addWidget(m_range);
    column->addLayout(top);

    m_amount = textLabel(options.amount, AppTypography::headlineMedium().withWeight(700).font(), Qt::white, this);
    m_amount->setObjectName(QStringLiteral("rangeTotalAmount"));
    column->addWidget(m_amount);
    m_footnote = textLabel(options.footnote, AppTypography::bodySmall().font(), withAlpha(Qt::white, 0.85), this);
    m_footnote->setObjectName(QStringLiteral("rangeTotalFootnote"));
    // With no footnote, the amount is the last line of the card.
    m_footnote->setVisible(!options.footnote.isEmpty());
    column->addWidget(m_footnote);
}

QString RangeTotalCard::title() const
{
    return m_title->text();
}

QString RangeTotalCard::rangeLabel() const
{
    return m_range->text();
}

QString RangeTotalCard::amount() const
{
    return m_amount->text();
}

QString RangeTotalCard::footnote() const
{
    // A hidden footnote reads as empty, which matches the Options rule that empty means none.
    return m_footnote->isHidden() ? QString() : m_footnote->text();
}
