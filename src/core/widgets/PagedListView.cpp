/*
 * Switches a stacked widget between a spinner, an error view, two empty views and a LazyListView
 * of cards, choosing by the row count and status given to showRows. The list's delegate treats
 * indices below the shown count as cards; when more may follow, one extra index becomes a progress
 * row. Scrolling into the last tenth of the range asks for the next page through onEndReached.
 */
#include "core/widgets/PagedListView.h"

#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/PullToRefresh.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// kindOf returns one of these so that create builds either a card or the progress row.
enum RowKind { cardRow, progressRow };

// The row under the cards while another page may follow.
QWidget *progressRowWidget(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("pageProgressRow"));
    row->setFixedHeight(56);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ProgressIndicator::centred(row, 28));
    return row;
}

} // namespace

PagedListView::PagedListView(PagedListViewOptions options, QWidget *parent)
    : QStackedWidget(parent), m_onEndReached(std::move(options.onEndReached))
{
    m_loadingView = ProgressIndicator::centred(this);
    m_errorView = new ErrorView(std::move(options.error), this);
    m_noRowsView = new EmptyView(std::move(options.noRows), this);
    m_noMatchesView = new EmptyView(std::move(options.noMatches), this);
    LazyListView::Delegate delegate{
        .kindOf = [this](int index) { return index < m_shownCount ? cardRow : progressRow; },
        .create = [createCard = std::move(options.createCard)](int kind, QWidget *parent) -> QWidget * {
            return kind == progressRow ? progressRowWidget(parent) : createCard(parent);
        },
        .bind = [this, bindCard = std::move(options.bindCard)](QWidget *row, int index) {
            // The progress row is never passed to bindCard, because it has no data row.
            if (index < m_shownCount)
                bindCard(row, index);
        },
    };
    m_list = new LazyListView(options.geometry, std::move(delegate), this);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedListView::_onScroll);
    if (options.onRefresh)
        m_pullToRefresh = new PullToRefresh(m_list, std::move(options.onRefresh));
    // The loading view is added first, so QStackedWidget shows it until the first showRows call.
    for (QWidget *view : {m_loadingView, static_cast<QWidget *>(m_errorView), static_cast<QWidget *>(m_noRowsView),
                          static_cast<QWidget *>(m_noMatchesView), static_cast<QWidget *>(m_list)})
        addWidget(view);
}

void PagedListView::showRows(int count, const PagedListStatus &status)
{
    // Clearing the stored PagedList makes the next template showRows treat its rows as a new list,
    // with none unchanged.
    m_shownRows.reset();
    _show(count, 0, status);
}

void PagedListView::_show(int count, int unchanged, const PagedListStatus &status)
{
    m_hasMore = status.hasMore;
    m_loading = status.isLoading;
    // With no rows, loading takes precedence over an error, and an error over the empty views;
    // searching chooses no-match over no-rows.
    if (count == 0) {
        m_shownCount = 0;
        m_list->setItemCount(0);
        if (status.isLoading) {
            setCurrentWidget(m_loadingView);
        } else if (status.error) {
            m_errorView->setMessage(*status.error);
            setCurrentWidget(m_errorView);
        } else {
            setCurrentWidget(status.searching ? m_noMatchesView : m_noRowsView);
        }
        return;
    }
    m_shownCount = count;
    m_list->setItemCount(count + (status.hasMore ? 1 : 0), unchanged);
    setCurrentWidget(m_list);
}

void PagedListView::_onScroll(int position)
{
    // For example, with a maximum of 1000 this fires from position 900 on. m_loading stops
    // repeated calls while that page is still loading.
    if (currentWidget() == m_list && position >= 0.9 * m_list->verticalScrollBar()->maximum() && m_hasMore
        && !m_loading && m_onEndReached)
        m_onEndReached();
}
