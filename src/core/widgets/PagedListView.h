#pragma once

#include "core/state/PagedList.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/LazyListView.h"

#include <QCoroTask>
#include <QStackedWidget>

#include <any>
#include <functional>
#include <optional>

class PullToRefresh;

struct PagedListViewOptions
{
    LazyListView::Geometry geometry{};
    ErrorViewOptions error{};       // the list failed before it held a row; onRetry loads again
    EmptyViewOptions noRows{};      // nothing to list at all
    EmptyViewOptions noMatches{};   // nothing matches the search
    std::function<QWidget *(QWidget *parent)> createCard{};
    std::function<void(QWidget *card, int index)> bindCard{}; // index into the rows last shown
    std::function<void()> onEndReached{};                     // scrolled near the end while more may come
    std::function<QCoro::Task<>()> onRefresh{};               // pulled down; empty: no pull to refresh
};

// What a list holder's state says about its rows, besides the rows themselves.
struct PagedListStatus
{
    bool isLoading = false;
    std::optional<QString> error = std::nullopt;
    bool hasMore = false;    // another page may follow: a progress row ends the list
    bool searching = false;  // an empty answer means no match rather than no rows
};

// A screen's paged list of cards: a spinner while the first page loads, the
// error or an empty view when there is nothing to list, else the cards in a
// LazyListView with a progress row while more may come. A page appended to
// the rows shown adds cards for the new rows only; the cards already shown
// stay as they are. An error once rows are shown leaves the rows.
class PagedListView : public QStackedWidget
{
    Q_OBJECT
public:
    explicit PagedListView(PagedListViewOptions options, QWidget *parent = nullptr);

    // Shows rows of a holder's state; when they extend the rows shown before,
    // only the ones past those are shown anew.
    template<class T>
    void showRows(const PagedList<T> &rows, const PagedListStatus &status)
    {
        const auto *shown = std::any_cast<PagedList<T>>(&m_shownRows);
        const int unchanged = shown ? int(rows.sharedRowsWith(*shown)) : 0;
        m_shownRows = rows;
        _show(int(rows.size()), unchanged, status);
    }
    // Shows `count` rows, all anew (a list that is replaced whole on each load).
    void showRows(int count, const PagedListStatus &status);

    LazyListView *list() const { return m_list; }
    QWidget *loadingView() const { return m_loadingView; }
    ErrorView *errorView() const { return m_errorView; }
    EmptyView *noRowsView() const { return m_noRowsView; }
    EmptyView *noMatchesView() const { return m_noMatchesView; }
    PullToRefresh *pullToRefresh() const { return m_pullToRefresh; }
    int shownRowCount() const { return m_shownCount; }

private:
    void _show(int count, int unchanged, const PagedListStatus &status);
    void _onScroll(int position);

    std::function<void()> m_onEndReached;
    std::any m_shownRows;  // the PagedList last shown, to tell an append from a new list
    int m_shownCount = 0;  // cards; a progress row may follow them
    bool m_hasMore = false;
    bool m_loading = false;

    QWidget *m_loadingView = nullptr;
    ErrorView *m_errorView = nullptr;
    EmptyView *m_noRowsView = nullptr;
    EmptyView *m_noMatchesView = nullptr;
    LazyListView *m_list = nullptr;
    PullToRefresh *m_pullToRefresh = nullptr;
};
