#pragma once

#include "core/widgets/LazyCellPool.h"

#include <QAbstractScrollArea>
#include <QMargins>

#include <vector>

// A scrolling column of rows of different heights (cards of sales, customers,
// report lines) that holds widgets only for the rows in view and reuses them
// as they scroll by.
//
// A row's height is measured when it is first shown, at the list's width
// (heightForWidth when the row has one, else its size hint); rows never shown
// count with the estimated height. When rows above the view turn out taller or
// shorter than estimated, the view moves with them, so what is on screen stays
// put.
//
//   auto *list = new LazyListView({.estimatedRowHeight = 96},
//                                 {.create = [](int, QWidget *parent) { return new SaleCard(parent); },
//                                  .bind = [this](QWidget *row, int index) {
//                                      static_cast<SaleCard *>(row)->setSale(m_sales.at(index)); }},
//                                 this);
//   list->setItemCount(m_sales.size());
class LazyListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    struct Geometry
    {
        int estimatedRowHeight = 72;
        int spacing = 12;
        QMargins margins{16, 16, 16, 16};
    };
    using Delegate = LazyCellDelegate;

    LazyListView(Geometry geometry, Delegate delegate, QWidget *parent = nullptr);

    int itemCount() const { return int(m_heights.size()); }
    // Sets the count and shows the items again: every row in view is rebound
    // and measured anew; rows out of view keep their last height until shown.
    void setItemCount(int count);
    // Sets the count when the first `unchanged` items are the ones already
    // shown (a page appended): they keep their rows and heights, and only the
    // items after them are bound and measured, so what an append costs
    // follows the page, not the items held.
    void setItemCount(int count, int unchanged);

    QMargins margins() const { return m_geometry.margins; }
    // Changes the room around the rows (the foot grows with buttons floating over it).
    void setMargins(const QMargins &margins);

    // A row's top and height in content coordinates (0 is the top of the list).
    QRect rowRect(int index) const;
    int contentHeight() const;
    // Whether the row's height has been measured (it was shown at this width).
    bool isMeasured(int index) const;
    // The row widgets in view, by item index.
    QWidget *rowAt(int index) const;
    QList<QWidget *> visibleRows() const;
    // Scrolls so that the row's top is at the top of the view (as far as the list allows).
    void scrollToRow(int index);

Q_SIGNALS:
    // The items from `first` to `count` were shown anew (first is 0 after a
    // full setItemCount, the old count's share after an append).
    void itemsChanged(int first, int count);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    int _rowWidth() const;
    int _heightOf(int index) const;
    // Sum of the heights and gaps of the rows before index.
    qint64 _extentBefore(int index) const;
    // The row whose span (with its gap below) holds content offset y.
    int _rowAt(qint64 y) const;
    void _setHeight(int index, int height);
    void _rebuildExtents();
    // Adds an item of estimated height after the last one.
    void _appendExtent();
    int _measure(QWidget *row) const;
    void _updateScrollRange();
    void _layoutRows(bool rebindAll);
    int _placeRows(bool rebindAll);

    Geometry m_geometry;
    LazyCellPool m_rows;
    std::vector<int> m_heights;   // measured height, or -1 while only estimated
    std::vector<qint64> m_extents; // Fenwick tree over height + spacing
    int m_measuredWidth = -1;
    bool m_inLayout = false;
};
