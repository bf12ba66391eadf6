#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppBar;
class ProviderContainer;
class QLabel;
class QVariantAnimation;

namespace reports_menu_detail {
class OverviewStat;
class PremiumReportCard;
class ReportCardGrid;
class StatTileFlow;
} // namespace reports_menu_detail

// The entrance to the reports ("/more/reports"): a banner of this month's
// sales and the stock's value, figured from the shared sale and product lists
// as they stand (the page loads nothing), over three sections of report cards,
// each pushing its report's route.
class PremiumReportsMenuScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PremiumReportsMenuScreen(ProviderContainer &container, QWidget *parent = nullptr);

    AppBar *appBar() const { return m_appBar; }
    // The banner's figures: "This Month", "Transactions", "Stock Value".
    QStringList bannerValues() const;
    QList<reports_menu_detail::PremiumReportCard *> cards() const;
    QList<reports_menu_detail::ReportCardGrid *> grids() const { return m_grids; }
    reports_menu_detail::StatTileFlow *tiles() const { return m_tiles; }
    QVariantAnimation *fade() const { return m_fade; }

private:
    void _updateBanner();

    ProviderContainer &m_container;
    AppBar *m_appBar = nullptr;
    reports_menu_detail::StatTileFlow *m_tiles = nullptr;
    QList<reports_menu_detail::OverviewStat *> m_stats;
    QList<reports_menu_detail::ReportCardGrid *> m_grids;
    QVariantAnimation *m_fade = nullptr;
};
