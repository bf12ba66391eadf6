#pragma once

#include "core/widgets/LazyCellPool.h"

#include <QAbstractScrollArea>

// A scrolling grid of equal cells that holds widgets only for the cells in
// view and reuses them as they scroll by, so a list of thousands of items
// costs no more to lay out than a screenful.
//
// Columns follow the width: as many as fit cells at most maxCellWidth wide
// with `spacing` between them and `margin` around the grid; a cell's height
// is its width divided by aspectRatio.
class LazyGridView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    struct Geometry
    {
        int maxCellWidth = 200;
        int spacing = 12;
        int margin = 16;
        qreal aspectRatio = 1.0;   // width / height
        int bleed = 0;             // cell widgets reach this far past their cell (shadows, hover growth)
    };
    using Delegate = LazyCellDelegate;

    LazyGridView(Geometry geometry, Delegate delegate, QWidget *parent = nullptr);

    int itemCount() const { return m_itemCount; }
    // Sets the count and shows the items again (every cell in view is rebound).
    void setItemCount(int count);
    // Sets the count when the first `unchanged` items are the ones already
    // shown (a page appended): only cells of the items after them are bound,
    // so what an append costs follows the page, not the items held.
    void setItemCount(int count, int unchanged);

    int columnCount() const;
    QSizeF cellSize() const;
    // The cell of an item in content coordinates (0 is the top of the grid).
    QRectF cellRect(int index) const;
    int contentHeight() const;
    // The cell widgets in view, by item index.
    QWidget *cellAt(int index) const;
    QList<QWidget *> visibleCells() const;

Q_SIGNALS:
    // The items from `first` to `count` were shown anew (first is 0 after a
    // full setItemCount, the old count's share after an append).
    void itemsChanged(int first, int count);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void _updateScrollRange();
    void _layoutCells(bool rebindAll);

    Geometry m_geometry;
    LazyCellPool m_cells;
    int m_itemCount = 0;
};
