#pragma once

#include "features/reports/screens/ReportScreenParts.h"

#include <QWidget>

class AppBar;
class ProviderContainer;
class ReportValueBody;

namespace reports {
struct InventoryReportModel;
} // namespace reports

// The shop's stock at a glance: four figures, the products at or below
// their alert level and the latest stock movements, from the cached
// inventory report.
class InventoryReportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit InventoryReportScreen(ProviderContainer &container, QWidget *parent = nullptr);

    AppBar *appBar() const { return m_appBar; }
    ReportValueBody *body() const { return m_body; }

    // Columns of the summary grid at a width: four above 600 pixels, else two.
    static int summaryColumns(int width);

private:
    void _render();
    void _invalidate();
    QWidget *_buildReport(const reports::InventoryReportModel &report);

    ProviderContainer &m_container;
    AppBar *m_appBar = nullptr;
    ReportValueBody *m_body = nullptr;
    report_parts::ReportWatch m_watch;
};
