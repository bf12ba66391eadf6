#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class OrderListTab;
class ProviderContainer;
class QStackedWidget;
class QTabBar;

// The stock orders at "/supplier/orders", in seven tabs by status ("All"
// first). A tab's list is fetched when the tab is first shown and then
// served from the cache until invalidated.
class OrderHistoryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OrderHistoryScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The tabs: label and status key ("" for every order).
    static const QList<QPair<QString, QString>> &tabs();

    QTabBar *tabBar() const { return m_tabBar; }
    // The page of a tab; nullptr until the tab was first shown.
    OrderListTab *tab(int index) const;

private:
    void _showTab(int index);

    ProviderContainer &m_container;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<OrderListTab *> m_tabs;
};
