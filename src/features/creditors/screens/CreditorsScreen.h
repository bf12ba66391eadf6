#pragma once

#include "features/shared/models/CustomerModel.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class CustomInput;
class LazyListView;
class ProviderContainer;
class PullToRefresh;
class QLabel;
class QStackedWidget;
template<class T>
class AsyncNotifier;

// The shop's creditors (customersWithCreditProvider): a banner with what the
// whole list owes, a search by name or phone over the list as it stood at the
// last build (no request), and a card per creditor that opens its page. Its
// refresh asks the list again, and with it every figure shown.
class CreditorsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CreditorsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // Parts and view state, for tests.
    CustomInput *searchInput() const { return m_search; }
    LazyListView *list() const { return m_list; }
    PullToRefresh *pullToRefresh() const { return m_pullToRefresh; }
    // The page's state: "loading", "error" or "data".
    QString pageState() const;
    // The list area's state: "noMatches", "noCredits" or "list".
    QString listState() const;
    QString totalText() const;
    QString countText() const;
    // The names of the shown list, in order.
    QStringList shownNames() const;
    bool isSearching() const { return m_searching; }

private:
    void _build();
    void _filterCreditors(const QString &text);
    void _keepSearchResult();
    void _showList();
    QCoro::Task<> _handleRefresh();
    void _retry();
    void _openCreditor(const QString &id);
    const QList<CustomerModel> &_shown() const;
    QWidget *_buildData();
    QWidget *_buildBanner(QWidget *parent);

    AsyncNotifier<QList<CustomerModel>> &m_creditors;
    QList<CustomerModel> m_built; // the provider's list at the last build
    QList<CustomerModel> m_filtered;
    bool m_searching = false;

    QStackedWidget *m_page = nullptr;
    QWidget *m_loadingView = nullptr;
    QWidget *m_errorView = nullptr;
    QWidget *m_dataView = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_count = nullptr;
    CustomInput *m_search = nullptr;
    QStackedWidget *m_listArea = nullptr;
    QWidget *m_noMatchesView = nullptr;
    QWidget *m_noCreditsView = nullptr;
    LazyListView *m_list = nullptr;
    PullToRefresh *m_pullToRefresh = nullptr;
};
