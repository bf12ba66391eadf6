/*
 * Drives the shared product list: the stored search, category and low-stock flag make every
 * ProductQuery, and loads run one at a time. A filter change during a load only stores the filters
 * and sets m_reloadPending. The running request sees the flag when its await returns, discards its
 * answer and fetches page 1 again, while the caller waits in _settled until isLoading drops.
 */
#include "features/shared/providers/ProductListNotifier.h"

#include "core/utils/ErrorMessages.h"
#include "core/utils/NextEmission.h"

#include <QPointer>

ProductListNotifier::ProductListNotifier(ProductService &service, QObject *parent)
    : StateNotifier(ProductListState{}, parent), m_service(service)
{
}

ProductQuery ProductListNotifier::queryFor(int page) const
{
    // lowStockOnly is sent only as true; with the flag off the query leaves it unset.
    return ProductQuery{page, m_search, m_categoryId, m_lowStockOnly ? std::optional<bool>(true) : std::nullopt};
}

QCoro::Task<> ProductListNotifier::loadProducts(LoadOptions options)
{
    // search and category are replaced even when not given, so loadProducts() clears them; the
    // low-stock flag changes only when given.
    m_search = std::move(options.search);
    m_categoryId = options.categoryId;
    if (options.lowStockOnly)
        m_lowStockOnly = *options.lowStockOnly;
    if (state().isLoading) {
        m_reloadPending = true; // the running request hands over when it ends
        // The caller's task ends only when the list settles, after the handed-over reload.
        co_await _settled();
        co_return;
    }
    co_await _loadFirstPage();
}

QCoro::Task<> ProductListNotifier::loadProducts()
{
    return loadProducts(LoadOptions{});
}

QCoro::Task<> ProductListNotifier::_loadFirstPage()
{
    QPointer<ProductListNotifier> self(this);
    do {
        // Cleared before each request, so a flag set during this await marks its answer stale.
        m_reloadPending = false;
        setState(state().copyWith({.isLoading = true, .lowStockOnly = m_lowStockOnly}));
        QList<ProductModel> page;
        std::exception_ptr failure;
        try {
            page = co_await m_service.getProducts(queryFor(1));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        // continue jumps to the while test, which is then true, so page 1 is fetched again with
        // the newest filters.
        if (m_reloadPending)
            continue; // filters changed meanwhile: this answer is stale
        if (failure) {
            setState(state().copyWith({.isLoading = false, .error = getErrorMessage(failure)}));
        } else {
            const bool hasMore = page.size() >= ProductService::pageSize;
            setState(ProductListState{std::move(page), false, std::nullopt, hasMore, 1, m_lowStockOnly});
        }
    } while (m_reloadPending);
}

QCoro::Task<> ProductListNotifier::loadMore()
{
    if (state().isLoading || !state().hasMore)
        co_return;
    QPointer<ProductListNotifier> self(this);
    setState(state().copyWith({.isLoading = true}));
    QList<ProductModel> page;
    std::exception_ptr failure;
    try {
        // copyWith keeps hasMore and currentPage, so the next page number is read from the state.
        page = co_await m_service.getProducts(queryFor(state().currentPage + 1));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A reload asked for during this append wins: the page is dropped and page 1 is loaded with
    // the new filters.
    if (m_reloadPending) {
        co_await _loadFirstPage();
        co_return;
    }
    if (failure) {
        setState(state().copyWith({.isLoading = false, .error = getErrorMessage(failure)}));
        co_return;
    }
    const bool hasMore = page.size() >= ProductService::pageSize;
    // currentPage still holds the value from before the request, so +1 names the page just
    // appended, e.g. 2 becomes 3.
    setState(ProductListState{state().products.appended(page), false, std::nullopt, hasMore, state().currentPage + 1,
                              m_lowStockOnly});
}

QCoro::Task<> ProductListNotifier::_settled()
{
    QPointer<ProductListNotifier> self(this);
    // Waits on each changed signal until isLoading is false or the notifier is gone; returns at
    // once when nothing is loading.
    while (self && state().isLoading)
        co_await NextEmission(static_cast<ProviderHolder *>(this), &ProviderHolder::changed);
}

QCoro::Task<> ProductListNotifier::search(QString text)
{
    // The stored category is kept, and the low-stock flag, not given, stays; only the text
    // changes.
    return loadProducts({.categoryId = m_categoryId, .search = std::move(text)});
}

QCoro::Task<> ProductListNotifier::filterByCategory(qint64 categoryId)
{
    return loadProducts({.categoryId = categoryId, .search = m_search});
}

QCoro::Task<> ProductListNotifier::filterByLowStock()
{
    // This can only turn the flag on; clearFilters turns it off.
    return loadProducts({.categoryId = m_categoryId, .lowStockOnly = true, .search = m_search});
}

QCoro::Task<> ProductListNotifier::clearFilters()
{
    m_search.reset();
    m_categoryId.reset();
    m_lowStockOnly = false;
    return loadProducts();
}

QCoro::Task<> ProductListNotifier::reload()
{
    return loadProducts({.categoryId = m_categoryId, .search = m_search});
}

void ProductListNotifier::addProduct(const ProductModel &product)
{
    QList<ProductModel> products;
    products.reserve(state().products.size() + 1);
    products.append(product);
    products.append(state().products.toList());
    setState(state().copyWith({.products = std::move(products)}));
}

void ProductListNotifier::updateProduct(const ProductModel &product)
{
    QList<ProductModel> products = state().products.toList();
    for (ProductModel &entry : products) {
        if (entry.id == product.id)
            entry = product;
    }
    setState(state().copyWith({.products = std::move(products)}));
}

void ProductListNotifier::removeProduct(const QString &id)
{
    QList<ProductModel> products = state().products.toList();
    products.removeIf([&id](const ProductModel &entry) { return entry.id == id; });
    setState(state().copyWith({.products = std::move(products)}));
}
