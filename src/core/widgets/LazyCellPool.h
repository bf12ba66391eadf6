#pragma once

#include <QList>

#include <functional>
#include <map>
#include <vector>

class QWidget;

// How a lazy list or grid makes and fills the widget of one item.
struct LazyCellDelegate
{
    std::function<int(int index)> kindOf{};                   // which kind of widget shows the item; empty: one kind
    std::function<QWidget *(int kind, QWidget *parent)> create{};
    std::function<void(QWidget *cell, int index)> bind{};    // shows the item in a cell of its kind
};

// The cell widgets of a lazy view: the ones in view by item index, and the
// hidden ones of each kind kept for reuse, so scrolling creates a widget only
// when no cell of the item's kind is free.
class LazyCellPool
{
public:
    LazyCellPool(LazyCellDelegate delegate, QWidget *parent);

    // Hides the cells of items outside [first, end), and of items that now need
    // another kind, and keeps them for reuse.
    void releaseOutside(int first, int end);
    // Hides the cells of items from `first` on and keeps them for reuse: their
    // items changed, so the next acquire binds them anew.
    void releaseFrom(int first);
    // The cell of an item, bound to it when it is new to the view or when
    // rebind is set; fresh tells whether it was new (and is still hidden).
    QWidget *acquire(int index, bool rebind, bool *fresh = nullptr);

    QWidget *cellAt(int index) const;
    QList<QWidget *> cells() const; // in item order

private:
    int _kindOf(int index) const { return m_delegate.kindOf ? m_delegate.kindOf(index) : 0; }

    struct Cell
    {
        int kind;
        QWidget *widget;
    };

    LazyCellDelegate m_delegate;
    QWidget *m_parent;
    std::map<int, Cell> m_cells;                  // index -> cell in view
    std::map<int, std::vector<QWidget *>> m_pool; // kind -> hidden cells to reuse
};
