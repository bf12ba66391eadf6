/*
 * Shows three money figures, in, out and net, for a list of cashflow rows. The constructor builds
 * one caption-over-amount column per figure, and setRows recomputes all three through totalsOf
 * each time it is called. The amount labels stay empty until the first setRows.
 */
#include "features/cashflow/screens/CashflowSummaryBand.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/WidgetKit.h"
#include "features/cashflow/screens/CashbookScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace cashflow_detail {

// Each row adds its amount to exactly one side, chosen by isIn(). For example, rows of in 50, out
// 20 and out 5 give cashIn 50, cashOut 25 and net 25.
CashflowSummaryBand::Totals CashflowSummaryBand::totalsOf(const QList<CashflowModel> &rows)
{
    Totals totals;
    for (const CashflowModel &row : rows)
        (row.isIn() ? totals.cashIn : totals.cashOut) += row.amount;
    return totals;
}

CashflowSummaryBand::CashflowSummaryBand(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("summaryBand"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#summaryBand { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(AppTheme::cssColor(AppColors::white), AppTheme::cssColor(AppColors::divider)));
    // The layout must be installed before the _addItem calls, because _addItem reaches it through
    // layout() and casts it to QHBoxLayout.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    // The call order sets the left-to-right order of the figures, because each _addItem appends a
    // column with stretch 1.
    m_cashIn = _addItem(tr("Cash In"), QStringLiteral("cashInTotal"));
    m_cashOut = _addItem(tr("Cash Out"), QStringLiteral("cashOutTotal"));
    m_net = _addItem(tr("Net"), QStringLiteral("netTotal"));
    // The in and out colours are set once here; only the net colour depends on the data, so
    // setRows repaints only that one.
    cashbook_detail::setTextColor(m_cashIn, cashbook_detail::moneyColor(true));
    cashbook_detail::setTextColor(m_cashOut, cashbook_detail::moneyColor(false));
}

// One figure: its label over the amount.
QLabel *CashflowSummaryBand::_addItem(const QString &label, const QString &objectName)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *caption = WidgetKit::textLabel(label, AppTypography::bodySmall().font(), AppColors::textSecondary);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    auto *amount = WidgetKit::textLabel({}, AppTypography::titleMedium().withWeight(700).font(), AppColors::textPrimary);
    amount->setObjectName(objectName);
    amount->setAlignment(Qt::AlignCenter);
    column->addWidget(amount);
    static_cast<QHBoxLayout *>(layout())->addLayout(column, 1);
    return amount;
}

void CashflowSummaryBand::setRows(const QList<CashflowModel> &rows)
{
    const Totals totals = totalsOf(rows);
    m_cashIn->setText(Formatters::currency(totals.cashIn));
    m_cashOut->setText(Formatters::currency(totals.cashOut));
    m_net->setText(Formatters::currency(totals.net()));
    // A net of zero takes the same colour as a positive net. For example, in 30 and out 30 gives a
    // net of 0, which is shown in the "in" colour.
    cashbook_detail::setTextColor(m_net, cashbook_detail::moneyColor(totals.net() >= 0));
}

} // namespace cashflow_detail
