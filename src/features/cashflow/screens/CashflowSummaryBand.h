#pragma once

#include "features/shared/models/CashflowModel.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace cashflow_detail {

// The money in, money out and net of the rows shown, side by side.
class CashflowSummaryBand : public QWidget
{
    Q_OBJECT
public:
    struct Totals
    {
        double cashIn = 0.0;  // rows of type exactly "in"
        double cashOut = 0.0; // every other row
        double net() const { return cashIn - cashOut; }
    };
    static Totals totalsOf(const QList<CashflowModel> &rows);

    explicit CashflowSummaryBand(QWidget *parent = nullptr);
    void setRows(const QList<CashflowModel> &rows);

    QLabel *cashInLabel() const { return m_cashIn; }
    QLabel *cashOutLabel() const { return m_cashOut; }
    QLabel *netLabel() const { return m_net; }

private:
    QLabel *_addItem(const QString &label, const QString &objectName);

    QLabel *m_cashIn = nullptr;
    QLabel *m_cashOut = nullptr;
    QLabel *m_net = nullptr;
};

} // namespace cashflow_detail
