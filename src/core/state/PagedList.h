#pragma once

#include "core/utils/OffThread.h"

#include <QList>

#include <deque>
#include <memory>

// The rows of a paged list as a state record holds them: an immutable view of
// the first size() rows of a store that only grows at its end. Copying one is
// O(1), and appending a page to the newest view adds to the shared store, so
// the next state record costs what the page costs, not what is already held;
// the earlier record keeps seeing its own rows. Appending to a view that is
// not the newest copies its rows into a store of its own first. A long store
// is freed on a worker when its last view goes on the UI thread.
template<class T>
class PagedList
{
    using Store = std::deque<T>; // grows at its end without moving what it holds

public:
    using value_type = T;
    using const_iterator = typename Store::const_iterator;
    using iterator = const_iterator;

    PagedList() = default;
    // A new store holding these rows (a first page, a search result, an edited list).
    PagedList(const QList<T> &rows) // NOLINT(google-explicit-constructor): a list of rows is one
        : m_store(newStore(rows.begin(), rows.end())), m_size(rows.size())
    {
    }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const T &at(qsizetype index) const { return (*m_store)[std::size_t(index)]; }
    const T &operator[](qsizetype index) const { return at(index); }
    const T &first() const { return at(0); }
    const T &last() const { return at(m_size - 1); }
    const_iterator begin() const { return m_store ? m_store->cbegin() : const_iterator{}; }
    const_iterator end() const { return m_store ? m_store->cbegin() + m_size : const_iterator{}; }

    // These rows followed by the page.
    PagedList appended(const QList<T> &page) const
    {
        PagedList next = isNewest() ? *this : detached();
        if (!next.m_store)
            next.m_store = newStore();
        next.m_store->insert(next.m_store->end(), page.begin(), page.end());
        next.m_size += page.size();
        return next;
    }

    // Whether this holds the other's rows in the same store, followed by any
    // appended since: a view showing the other needs only the rows past it.
    bool extends(const PagedList &earlier) const
    {
        return m_store && m_store == earlier.m_store && m_size >= earlier.m_size;
    }

    // How many leading rows this shares, unchanged, with a view shown earlier:
    // all of the earlier's when this extends it, else none.
    qsizetype sharedRowsWith(const PagedList &earlier) const { return extends(earlier) ? earlier.m_size : 0; }

    QList<T> toList() const { return QList<T>(begin(), end()); }

private:
    template<class... Rows>
    static std::shared_ptr<Store> newStore(Rows... rows)
    {
        return std::shared_ptr<Store>(new Store(rows...),
                                      [](Store *store) { OffThread::deleteLong(store, qsizetype(store->size())); });
    }

    bool isNewest() const { return !m_store || qsizetype(m_store->size()) == m_size; }

    PagedList detached() const
    {
        PagedList copy;
        copy.m_store = newStore(begin(), end());
        copy.m_size = m_size;
        return copy;
    }

    std::shared_ptr<Store> m_store;
    qsizetype m_size = 0;
};
