/*
 * Shows a grid of equal cells in a scroll area, with widgets only for the rows in view. The
 * viewport width sets the column count and cell size, and the content height sets the scroll
 * range. _layoutCells runs on resize, scroll and count changes: it returns cells outside the
 * visible rows to the pool, then acquires, places and shows the ones inside.
 */
#include "core/widgets/LazyGridView.h"

#include <QEvent>
#include <QScrollBar>

#include <cmath>

LazyGridView::LazyGridView(Geometry geometry, Delegate delegate, QWidget *parent)
    : QAbstractScrollArea(parent), m_geometry(geometry), m_cells(std::move(delegate), viewport())
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(48);
}

void LazyGridView::setItemCount(int count)
{
    m_itemCount = qMax(0, count);
    _updateScrollRange();
    _layoutCells(true);
    Q_EMIT itemsChanged(0, m_itemCount);
}

void LazyGridView::setItemCount(int count, int unchanged)
{
    count = qMax(0, count);
    // unchanged is clamped to the items both the old and the new count hold. Zero keeps nothing,
    // so it falls back to a full reset that rebinds every cell.
    unchanged = qBound(0, unchanged, qMin(count, m_itemCount));
    if (unchanged == 0) {
        setItemCount(count);
        return;
    }
    m_itemCount = count;
    // Cells from unchanged on go back to the pool, so the layout's acquire binds them as new.
    m_cells.releaseFrom(unchanged);
    _updateScrollRange();
    _layoutCells(false);
    Q_EMIT itemsChanged(unchanged, m_itemCount);
}

int LazyGridView::columnCount() const
{
    const qreal usable = viewport()->width() - 2.0 * m_geometry.margin;
    // For example, width 800, margin 16, maxCellWidth 200 and spacing 12 give a usable 768. 768 /
    // 212 is about 3.6, which rounds up to 4 columns, each (768 - 36) / 4 = 183 wide.
    const int columns = int(std::ceil(usable / (m_geometry.maxCellWidth + m_geometry.spacing)));
    return qMax(1, columns);
}

QSizeF LazyGridView::cellSize() const
{
    const int columns = columnCount();
    const qreal usable = viewport()->width() - 2.0 * m_geometry.margin;
    const qreal width = qMax(1.0, (usable - m_geometry.spacing * (columns - 1)) / columns);
    return {width, width / m_geometry.aspectRatio};
}

QRectF LazyGridView::cellRect(int index) const
{
    const int columns = columnCount();
    const QSizeF size = cellSize();
    const int row = index / columns;
    const int column = index % columns;
    return {m_geometry.margin + column * (size.width() + m_geometry.spacing),
            m_geometry.margin + row * (size.height() + m_geometry.spacing), size.width(), size.height()};
}

int LazyGridView::contentHeight() const
{
    if (m_itemCount == 0)
        return 2 * m_geometry.margin;
    // Rounds up: 10 items in 4 columns make 3 rows, with gaps only between rows.
    const int rows = (m_itemCount + columnCount() - 1) / columnCount();
    return int(std::ceil(2 * m_geometry.margin + rows * cellSize().height() + (rows - 1) * m_geometry.spacing));
}

QWidget *LazyGridView::cellAt(int index) const
{
    return m_cells.cellAt(index);
}

QList<QWidget *> LazyGridView::visibleCells() const
{
    return m_cells.cells();
}

void LazyGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    _updateScrollRange();
    _layoutCells(false);
}

void LazyGridView::scrollContentsBy(int, int)
{
    _layoutCells(false);
}

bool LazyGridView::viewportEvent(QEvent *event)
{
    // The cells are plain children of the viewport; nothing to paint below them.
    if (event->type() == QEvent::Paint)
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

void LazyGridView::_updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, qMax(0, contentHeight() - viewport()->height()));
}

void LazyGridView::_layoutCells(bool rebindAll)
{
    const int columns = columnCount();
    const QSizeF size = cellSize();
    const qreal rowHeight = size.height() + m_geometry.spacing;
    const int top = verticalScrollBar()->value();
    // The visible rows are widened by bleed, so cells whose overhang reaches into view are laid
    // out too. For example, top 0, margin 16, row height 195 and viewport 600 give rows 0 to
    // int(584 / 195) = 2.
    const int firstRow = qMax(0, int((top - m_geometry.margin - m_geometry.bleed) / rowHeight));
    const int lastRow = int((top + viewport()->height() - m_geometry.margin + m_geometry.bleed) / rowHeight);
    // Both bounds are clamped to the item count, so a short or empty list gives a shorter or empty
    // range.
    const int first = qMin(m_itemCount, firstRow * columns);
    const int end = qMin(m_itemCount, (lastRow + 1) * columns);

    m_cells.releaseOutside(first, end);
    const int bleed = m_geometry.bleed;
    for (int index = first; index < end; ++index) {
        bool fresh = false;
        QWidget *widget = m_cells.acquire(index, rebindAll, &fresh);
        const QRectF cell = cellRect(index).translated(0, -top);
        // The widget covers its cell plus bleed on every side, shifted up by the scroll position.
        widget->setGeometry(QRectF(cell.adjusted(-bleed, -bleed, bleed, bleed)).toRect());
        // Kept cells are already visible; fresh ones come hidden from the pool or from create, and
        // are shown only after their geometry is set.
        if (fresh)
            widget->show();
    }
}
