#pragma once

#include "core/state/ProviderHolder.h"
#include "features/shared/providers/ProductListState.h"
#include "features/shared/services/ProductService.h"

#include <QCoroTask>

#include <optional>

// The one paged product list that the inventory, sale, purchase, transfer and
// report screens share, with its stored search text, category and low-stock
// flag. Loads nothing until a screen asks.
//
// Only one page request runs at a time. A reload asked for while one runs is
// not dropped: its filters are stored at once and, when the running request
// ends, its result is discarded and page 1 is loaded with the latest filters,
// so the list never shows results for filters no longer on screen.
class ProductListNotifier : public StateNotifier<ProductListState>
{
public:
    struct LoadOptions
    {
        std::optional<qint64> categoryId = std::nullopt;
        std::optional<bool> lowStockOnly = std::nullopt; // not given: the stored flag stays
        std::optional<QString> search = std::nullopt;
    };

    explicit ProductListNotifier(ProductService &service, QObject *parent = nullptr);

    // Reloads page 1; the task ends when the list has settled. Without
    // options the stored search and category are cleared.
    QCoro::Task<> loadProducts(LoadOptions options);
    QCoro::Task<> loadProducts();
    // Appends the next page with the stored filters (not while loading, nor
    // when no page is left).
    QCoro::Task<> loadMore();
    QCoro::Task<> search(QString text);
    QCoro::Task<> filterByCategory(qint64 categoryId);
    QCoro::Task<> filterByLowStock();
    QCoro::Task<> clearFilters();
    // Page 1 again with the stored search, category and low-stock flag.
    QCoro::Task<> reload();

    // Local changes, no request.
    void addProduct(const ProductModel &product);
    void updateProduct(const ProductModel &product);
    void removeProduct(const QString &id);

private:
    QCoro::Task<> _loadFirstPage();
    QCoro::Task<> _settled();
    ProductQuery queryFor(int page) const;

    ProductService &m_service;
    std::optional<QString> m_search;
    std::optional<qint64> m_categoryId;
    bool m_lowStockOnly = false;
    bool m_reloadPending = false;
};
