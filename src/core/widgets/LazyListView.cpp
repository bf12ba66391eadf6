/*
 * Shows rows of varying height, with widgets only for those in view. m_heights holds each row's
 * measured height or -1, and m_extents is a Fenwick tree over height plus spacing, so a row's top
 * and the row at an offset cost logarithmic time. _layoutRows runs on resize, scroll, margin and
 * count changes. It calls _placeRows, then moves the scroll bar to keep an already measured row
 * still, and repeats until the position holds.
 */
#include "core/widgets/LazyListView.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Caps the settle loop of _layoutRows, so heights that keep changing cannot loop forever.
constexpr int maxLayoutPasses = 8;

} // namespace

LazyListView::LazyListView(Geometry geometry, Delegate delegate, QWidget *parent)
    : QAbstractScrollArea(parent), m_geometry(geometry), m_rows(std::move(delegate), viewport())
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(48);
}

void LazyListView::setItemCount(int count)
{
    m_heights.resize(size_t(qMax(0, count)), -1);
    _rebuildExtents();
    _updateScrollRange();
    _layoutRows(true);
    Q_EMIT itemsChanged(0, itemCount());
}

void LazyListView::setItemCount(int count, int unchanged)
{
    count = qMax(0, count);
    unchanged = qBound(0, unchanged, qMin(count, itemCount()));
    if (unchanged == 0) {
        setItemCount(count);
        return;
    }
    // The items from `unchanged` on (a progress row among them) start again from the estimate.
    m_heights.resize(size_t(unchanged));
    // Nodes 1 to unchanged of the tree cover only items before unchanged, so cutting the tree
    // there leaves it valid; _appendExtent then adds the rest at the estimate.
    m_extents.resize(size_t(unchanged) + 1);
    while (itemCount() < count)
        _appendExtent();
    m_rows.releaseFrom(unchanged);
    _updateScrollRange();
    _layoutRows(false);
    Q_EMIT itemsChanged(unchanged, itemCount());
}

void LazyListView::setMargins(const QMargins &margins)
{
    if (margins == m_geometry.margins)
        return;
    m_geometry.margins = margins;
    _layoutRows(false);
}

QRect LazyListView::rowRect(int index) const
{
    return {m_geometry.margins.left(), int(m_geometry.margins.top() + _extentBefore(index)), _rowWidth(),
            _heightOf(index)};
}

int LazyListView::contentHeight() const
{
    const int n = itemCount();
    // The gap after the last row is not content: heights 50 and 70 with spacing 12 sum to 144,
    // minus 12 gives 132, then the margins are added.
    const qint64 rows = n == 0 ? 0 : _extentBefore(n) - m_geometry.spacing;
    return int(m_geometry.margins.top() + rows + m_geometry.margins.bottom());
}

bool LazyListView::isMeasured(int index) const
{
    return index >= 0 && index < itemCount() && m_heights[size_t(index)] >= 0;
}

QWidget *LazyListView::rowAt(int index) const
{
    return m_rows.cellAt(index);
}

QList<QWidget *> LazyListView::visibleRows() const
{
    return m_rows.cells();
}

void LazyListView::scrollToRow(int index)
{
    if (index >= 0 && index < itemCount())
        verticalScrollBar()->setValue(rowRect(index).top());
}

void LazyListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    _updateScrollRange();
    _layoutRows(false);
}

void LazyListView::scrollContentsBy(int, int)
{
    _layoutRows(false);
}

bool LazyListView::viewportEvent(QEvent *event)
{
    // The rows are plain children of the viewport; nothing to paint below them.
    if (event->type() == QEvent::Paint)
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

int LazyListView::_rowWidth() const
{
    return qMax(1, viewport()->width() - m_geometry.margins.left() - m_geometry.margins.right());
}

int LazyListView::_heightOf(int index) const
{
    const int measured = m_heights[size_t(index)];
    return measured >= 0 ? measured : m_geometry.estimatedRowHeight;
}

qint64 LazyListView::_extentBefore(int index) const
{
    qint64 sum = 0;
    // Walks down by clearing the lowest set bit: index 6 adds node 6 (items 4 and 5) and node 4
    // (items 0 to 3).
    for (int i = index; i > 0; i -= i & -i)
        sum += m_extents[size_t(i)];
    return sum;
}

int LazyListView::_rowAt(qint64 y) const
{
    const int n = itemCount();
    if (n == 0)
        return 0;
    qint64 remaining = y - m_geometry.margins.top();
    if (remaining <= 0)
        return 0;
    // The number of rows that end (gap included) at or above y.
    int position = 0;
    int step = 1;
    // A binary descent over the tree: step starts at the largest power of two not above n, and
    // each node whose sum fits in what remains is taken. Offsets past the last row clamp to n - 1.
    while (step * 2 <= n)
        step *= 2;
    for (; step > 0; step /= 2) {
        if (position + step <= n && m_extents[size_t(position + step)] <= remaining) {
            position += step;
            remaining -= m_extents[size_t(position)];
        }
    }
    return qMin(position, n - 1);
}

void LazyListView::_setHeight(int index, int height)
{
    const int change = height - _heightOf(index);
    m_heights[size_t(index)] = height;
    if (change == 0)
        return;
    // Climbs by adding the lowest set bit (~i + 1 equals -i): a change to item 2 updates nodes 3,
    // 4, 8 and so on.
    for (size_t i = size_t(index) + 1; i < m_extents.size(); i += i & (~i + 1))
        m_extents[i] += change;
}

void LazyListView::_rebuildExtents()
{
    const size_t n = m_heights.size();
    m_extents.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        m_extents[i] += _heightOf(int(i - 1)) + m_geometry.spacing;
        // Builds in linear time: each node passes its finished sum to its parent i + lowbit(i),
        // which comes later in the pass.
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            m_extents[parent] += m_extents[i];
    }
}

void LazyListView::_appendExtent()
{
    m_heights.push_back(-1);
    // Fenwick node i sums the items (i - lowbit(i), i]: the new item and the
    // items before it back to that bound, read from the nodes already there.
    const int node = itemCount();
    const int lowest = node & -node;
    // For example, the sixth item makes node 6, with lowbit 2. Its sum is the new estimate plus
    // spacing, plus item 4, read as extent before 5 minus extent before 4.
    m_extents.push_back(m_geometry.estimatedRowHeight + m_geometry.spacing + _extentBefore(node - 1)
                        - _extentBefore(node - lowest));
}

int LazyListView::_measure(QWidget *row) const
{
    const int width = _rowWidth();
    // -1 from heightForWidth falls back to the size hint, and the result is clamped to the row's
    // own minimum and maximum height.
    int height = row->hasHeightForWidth() ? row->heightForWidth(width) : -1;
    if (height < 0)
        height = row->sizeHint().height();
    return qBound(row->minimumHeight(), height, row->maximumHeight());
}

void LazyListView::_updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, qMax(0, contentHeight() - viewport()->height()));
}

void LazyListView::_layoutRows(bool rebindAll)
{
    // Moving the scroll bar from here calls back into scrollContentsBy.
    if (m_inLayout)
        return;
    m_inLayout = true;
    if (_rowWidth() != m_measuredWidth) {
        // Heights measured at another width no longer hold.
        m_measuredWidth = _rowWidth();
        std::fill(m_heights.begin(), m_heights.end(), -1);
        _rebuildExtents();
    }
    bool rebind = rebindAll;
    for (int pass = 0; pass < maxLayoutPasses; ++pass) {
        QScrollBar *bar = verticalScrollBar();
        const int top = bar->value();
        // atEnd requires top > 0, so a view resting at the top is not pushed to the end as rows
        // grow.
        const bool atEnd = top > 0 && top == bar->maximum();
        const int shift = _placeRows(rebind);
        rebind = false;
        _updateScrollRange();
        // For example, a row above the anchor estimated at 72 and measured at 100 moves the anchor
        // down 28, so the view follows by 28.
        if (shift != 0)
            bar->setValue(top + shift);
        else if (atEnd)
            bar->setValue(bar->maximum()); // the end stays in view while its rows get their heights
        // The loop stops once the position holds. A moved bar calls scrollContentsBy, which
        // returns early under m_inLayout, so the next pass lays out the new position.
        if (bar->value() == top)
            break;
    }
    m_inLayout = false;
}

// Binds, measures and places the rows in view. Returns how far the first row
// that was measured before moved because rows above it got their real height:
// the view follows it so that the rows on screen stay where they were.
int LazyListView::_placeRows(bool rebindAll)
{
    const int n = itemCount();
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const int first = _rowAt(top);
    const int estimatedEnd = n == 0 ? 0 : _rowAt(bottom) + 1;

    // The anchor is the first already measured row in view; its top before this pass's measuring
    // is the reference for the shift.
    int anchor = -1;
    qint64 anchorTop = 0;
    for (int index = first; index < estimatedEnd; ++index) {
        if (m_heights[size_t(index)] >= 0) {
            anchor = index;
            anchorTop = rowRect(index).top();
            break;
        }
    }

    m_rows.releaseOutside(first, estimatedEnd);
    int end = first;
    // Rows are measured as they are acquired, so end follows real heights until a row starts at or
    // below the bottom; the second release drops rows pushed out of view.
    for (; end < n && rowRect(end).top() < bottom; ++end) {
        bool fresh = false;
        QWidget *row = m_rows.acquire(end, rebindAll, &fresh);
        if (fresh || rebindAll || m_heights[size_t(end)] < 0)
            _setHeight(end, _measure(row));
    }
    m_rows.releaseOutside(first, end);

    if (anchor >= 0 && anchor < end) {
        const int shift = int(rowRect(anchor).top() - anchorTop);
        // Returning here leaves the widgets unplaced; the caller scrolls by shift, and the next
        // pass places them.
        if (shift != 0)
            return shift;
    }
    for (int index = first; index < end; ++index) {
        QWidget *row = m_rows.cellAt(index);
        row->setGeometry(rowRect(index).translated(0, -top));
        if (row->isHidden())
            row->show();
    }
    return 0;
}
