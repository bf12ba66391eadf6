/*
 * Maps each item index in view to its cell widget and keeps hidden widgets, stacked by kind, for
 * reuse. The release methods hide cells and push them onto their kind's stack. acquire returns the
 * index's cell, or pops a pooled widget, or asks the delegate to create one, and binds it when it
 * is new or asked to.
 */
#include "core/widgets/LazyCellPool.h"

#include <QWidget>

LazyCellPool::LazyCellPool(LazyCellDelegate delegate, QWidget *parent)
    : m_delegate(std::move(delegate)), m_parent(parent)
{
}

void LazyCellPool::releaseOutside(int first, int end)
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        const int index = it->first;
        // A cell is also released when kindOf now gives its index another kind, so the next
        // acquire finds it a widget of the right kind.
        if (index < first || index >= end || _kindOf(index) != it->second.kind) {
            it->second.widget->hide();
            m_pool[it->second.kind].push_back(it->second.widget);
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
}

void LazyCellPool::releaseFrom(int first)
{
    // lower_bound starts at the first cell with index >= first, and erase hands back the next
    // iterator.
    for (auto it = m_cells.lower_bound(first); it != m_cells.end(); it = m_cells.erase(it)) {
        it->second.widget->hide();
        m_pool[it->second.kind].push_back(it->second.widget);
    }
}

QWidget *LazyCellPool::acquire(int index, bool rebind, bool *fresh)
{
    auto it = m_cells.find(index);
    const bool isNew = it == m_cells.end();
    if (isNew) {
        const int kind = _kindOf(index);
        auto &pool = m_pool[kind];
        QWidget *widget = nullptr;
        if (pool.empty()) {
            widget = m_delegate.create(kind, m_parent);
        } else {
            widget = pool.back();
            pool.pop_back();
        }
        it = m_cells.emplace(index, Cell{kind, widget}).first;
    }
    if (isNew || rebind)
        m_delegate.bind(it->second.widget, index);
    if (fresh)
        *fresh = isNew;
    return it->second.widget;
}

QWidget *LazyCellPool::cellAt(int index) const
{
    const auto it = m_cells.find(index);
    return it == m_cells.end() ? nullptr : it->second.widget;
}

QList<QWidget *> LazyCellPool::cells() const
{
    QList<QWidget *> widgets;
    for (const auto &[index, cell] : m_cells)
        widgets.append(cell.widget);
    return widgets;
}
