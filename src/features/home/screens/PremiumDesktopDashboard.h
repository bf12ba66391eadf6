#pragma once

#include "features/sale/models/SaleModel.h"

#include <QList>
#include <QWidget>

class AuthNotifier;
class DashboardStatsNote;
class DashboardStatsNotifier;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class SaleListNotifier;

namespace home_detail {
class QuickActionButton;
class RefreshButton;
class SaleListItem;
class StatCard;
} // namespace home_detail

// The dashboard: a greeting for the shop, today's figures, four shortcuts
// and the latest sales. Loads the shared sale list and figures once, after
// the page is first shown, and again on refresh or when it is shown again
// after either failed to load.
class PremiumDesktopDashboard : public QWidget
{
    Q_OBJECT
public:
    explicit PremiumDesktopDashboard(ProviderContainer &container, QWidget *parent = nullptr);
    ~PremiumDesktopDashboard() override;

    // What the page shows, for tests.
    QLabel *greetingLabel() const { return m_greeting; }
    QLabel *greetingSymbol() const { return m_symbol; }
    QLabel *shopNameLabel() const { return m_shopName; }
    bool showsGreetingPlaceholder() const;
    QStringList dateBadgeLines() const;
    home_detail::RefreshButton *refreshButton() const { return m_refreshButton; }
    const QList<home_detail::StatCard *> &statCards() const { return m_statCards; }
    DashboardStatsNote *statsNote() const { return m_statsNote; }
    home_detail::QuickActionButton *quickAction(const QString &label) const;
    QList<home_detail::SaleListItem *> recentSaleRows() const;
    // "loading", "sales", "empty" or "unavailable".
    QString recentSalesView() const;
    QWidget *viewAllButton() const { return m_viewAll; }

private:
    QWidget *_buildHeader();
    QWidget *_buildStatsRow();
    QWidget *_buildQuickActionsCard();
    QWidget *_buildRecentSalesCard();
    QWidget *_buildLoadingState();
    QWidget *_buildEmptyState();
    void _refreshDashboard();
    void _onShownAgain();
    void _updateHeader();
    void _updateRefreshButton();
    void _updateStats();
    void _updateRecentSales();
    void _go(const QString &location);
    void _push(const QString &location);

    AuthNotifier &m_auth;
    SaleListNotifier &m_sales;
    DashboardStatsNotifier &m_stats;

    QStackedWidget *m_greetingBlock = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_symbol = nullptr;
    QLabel *m_shopName = nullptr;
    QLabel *m_weekdayLine = nullptr;
    QLabel *m_yearLine = nullptr;
    home_detail::RefreshButton *m_refreshButton = nullptr;
    QList<home_detail::StatCard *> m_statCards;
    DashboardStatsNote *m_statsNote = nullptr;
    QList<home_detail::QuickActionButton *> m_quickActions;
    QStackedWidget *m_recentSales = nullptr;
    QWidget *m_loadingState = nullptr;
    QWidget *m_salesList = nullptr;
    QVBoxLayout *m_salesRows = nullptr;
    QWidget *m_emptyState = nullptr;
    QWidget *m_unavailableState = nullptr;
    QWidget *m_viewAll = nullptr;
    QList<SaleModel> m_shownSales;
};
