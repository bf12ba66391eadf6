/*
 * Shows a tab bar over a stack of pages, one page per entry of tabs(). Each page starts as an
 * empty placeholder. _showTab swaps in an OrderListTab for that status the first time its tab is
 * shown, and m_tabs keeps the built pages by tab index.
 */
#include "features/orders/screens/OrderHistoryScreen.h"

#include "core/theme/AppTypography.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "features/orders/screens/OrderListTab.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

OrderHistoryScreen::OrderHistoryScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("orderHistoryScreen"));
    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(QStringLiteral("orderTabs"));
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setDrawBase(false);
    m_tabBar->setFont(AppTypography::labelLarge().withWeight(600).font());
    m_pages = new QStackedWidget;
    // The tab, the placeholder page and the nullptr slot in m_tabs all share one index.
    for (const auto &[label, status] : tabs()) {
        m_tabBar->addTab(label);
        m_pages->addWidget(new QWidget); // built when first shown
        m_tabs.append(nullptr);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(
        {.appBar = AppBar::forPage(this, tr("Order History")), .tabBar = m_tabBar, .body = m_pages}));
    connect(m_tabBar, &QTabBar::currentChanged, this, &OrderHistoryScreen::_showTab);
    // The first tab became current while the tabs were added, before the connection existed, so
    // its page is built here.
    _showTab(0);
}

const QList<QPair<QString, QString>> &OrderHistoryScreen::tabs()
{
    static const QList<QPair<QString, QString>> list{
        {tr("All"), QString()},
        {tr("Pending"), QStringLiteral("pending")},
        {tr("Confirmed"), QStringLiteral("confirmed")},
        {tr("Paid"), QStringLiteral("paid")},
        {tr("Dispatched"), QStringLiteral("dispatched")},
        {tr("Delivered"), QStringLiteral("delivered")},
        {tr("Cancelled"), QStringLiteral("cancelled")},
    };
    return list;
}

OrderListTab *OrderHistoryScreen::tab(int index) const
{
    return m_tabs.value(index);
}

void OrderHistoryScreen::_showTab(int index)
{
    // currentChanged can pass -1 when the bar has no current tab.
    if (index < 0 || index >= m_tabs.size())
        return;
    if (!m_tabs[index]) {
        auto *page = new OrderListTab(tabs()[index].second, m_container);
        // Named "tab:" plus the translated label, e.g. "tab:Pending" in English.
        page->setObjectName(QStringLiteral("tab:") + tabs()[index].first);
        QWidget *placeholder = m_pages->widget(index);
        // Inserting at index pushes the placeholder to index + 1, so removing it afterwards leaves
        // every page at its tab's index. deleteLater disposes of the placeholder once control
        // returns to the event loop.
        m_pages->insertWidget(index, page);
        m_pages->removeWidget(placeholder);
        placeholder->deleteLater();
        m_tabs[index] = page;
    }
    m_pages->setCurrentIndex(index);
}
