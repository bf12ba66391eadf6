#pragma once

#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomInput.h"
#include "features/reports/models/DailySummaryFilters.h"
#include "features/reports/models/DailySummaryModel.h"
#include "features/reports/screens/ReportScreenParts.h"
#include "features/reports/screens/ReportValueBody.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

class AppBar;
class CustomButton;
class ProviderContainer;
class QPushButton;

// The sales summary of one day ("/more/reports/daily-summary") and the cash
// count against the day's expected cash. The reconciliation is worked out on
// screen only: nothing is sent or kept.
class DailySummaryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit DailySummaryScreen(ProviderContainer &container, QWidget *parent = nullptr);

    DailySummaryFilters _buildFilters() const;
    AppBar *appBar() const { return m_appBar; }
    QPushButton *dateBar() const { return m_dateBar; }
    ReportValueBody *body() const { return m_body; }
    // Shown only while the day's figures are held.
    CustomButton *reconcileButton() const { return m_reconcile; }
    // The open reconciliation dialogs, or nullptr.
    AppDialog *reconciliationDialog() const { return m_reconciliation; }
    AppDialog *resultDialog() const { return m_result; }
    CustomInput *countedCashInput() const { return m_countedCash; }

    // The counted cash as typed: a decimal number, 0 when empty or unreadable.
    static double readCountedCash(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _render();
    QWidget *_buildSummary(const reports::DailySummaryModel &summary);
    QCoro::Task<> _selectDate();
    void _invalidate();
    void _openReconciliation();
    void _showResult(double expected, double actual);
    void _placeReconcileButton();

    ProviderContainer &m_container;
    QDateTime m_selectedDate;
    std::optional<reports::DailySummaryModel> m_shown;
    report_parts::ReportWatch m_watch;
    AppBar *m_appBar = nullptr;
    QPushButton *m_dateBar = nullptr;
    ReportValueBody *m_body = nullptr;
    CustomButton *m_reconcile = nullptr;
    QPointer<AppDialog> m_reconciliation;
    QPointer<AppDialog> m_result;
    QPointer<CustomInput> m_countedCash;
};
