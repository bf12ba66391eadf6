#pragma once

#include "core/state/PagedList.h"
#include "features/shared/models/ProductModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class DashboardStatsNote;
class DashboardStatsNotifier;
class EmptyView;
class ErrorView;
class FilterChip;
class LazyGridView;
class ProductListNotifier;
class ProductService;
class ProviderContainer;
class PullToRefresh;
class SearchField;
class QLabel;
class QStackedWidget;
struct ProductModel;

namespace inventory_detail {
class ImportProgress;
class LowStockBadge;
class PremiumActionButton;
} // namespace inventory_detail

// The inventory's landing screen: the catalogue as a grid of product cards
// fed by the shared product list, under a header with the catalogue counts
// of the day's figures, a search field, the All / Low Stock filter and the
// spreadsheet import and add-product actions. It keeps only view state; the
// list and the figures belong to the shared state holders.
class PremiumDesktopInventoryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PremiumDesktopInventoryScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~PremiumDesktopInventoryScreen() override;

    // View state and parts, for tests.
    QString selectedFilter() const { return m_selectedFilter; }
    QString productCountText() const;
    inventory_detail::LowStockBadge *lowStockBadge() const { return m_lowStockBadge; }
    SearchField *searchField() const { return m_searchField; }
    FilterChip *allChip() const { return m_allChip; }
    FilterChip *lowStockChip() const { return m_lowStockChip; }
    inventory_detail::PremiumActionButton *importButton() const { return m_importButton; }
    inventory_detail::PremiumActionButton *addButton() const { return m_addButton; }
    LazyGridView *grid() const { return m_grid; }
    PullToRefresh *pullToRefresh() const { return m_pullToRefresh; }
    ErrorView *errorView() const { return m_errorView; }
    EmptyView *emptyView() const { return m_emptyView; }
    QWidget *currentContent() const;

    // Reloads page 1 of the list and the header's figures (the grid's
    // pull-to-refresh, F5 and "Retry").
    QCoro::Task<> _handleRefresh();

private:
    enum class Content { loading, error, empty, products };

    QWidget *_buildHeader();
    QWidget *_buildFilterRow();
    QWidget *_buildBody();
    void _onListChanged();
    void _onStatsChanged();
    // Asks again for the list or the figures when their last load failed.
    void _onShownAgain();
    void _onScroll(int position);
    void _handleSearch(const QString &text);
    void _applyFilter(const QString &key);
    void _openProduct(const ProductModel &product);
    void _pushAddProduct();
    QCoro::Task<> _showImportExcelDialog();

    ProductListNotifier &m_list;
    DashboardStatsNotifier &m_stats;
    ProductService &m_products;

    QString m_selectedFilter = QStringLiteral("all");
    Content m_content = Content::loading;
    PagedList<ProductModel> m_shownProducts; // the rows the grid shows as cards
    std::shared_ptr<inventory_detail::ImportProgress> m_importProgress;

    QLabel *m_countLabel = nullptr;
    DashboardStatsNote *m_statsNote = nullptr;
    inventory_detail::LowStockBadge *m_lowStockBadge = nullptr;
    inventory_detail::PremiumActionButton *m_importButton = nullptr;
    inventory_detail::PremiumActionButton *m_addButton = nullptr;
    SearchField *m_searchField = nullptr;
    FilterChip *m_allChip = nullptr;
    FilterChip *m_lowStockChip = nullptr;
    QStackedWidget *m_body = nullptr;
    LazyGridView *m_grid = nullptr;
    PullToRefresh *m_pullToRefresh = nullptr;
    ErrorView *m_errorView = nullptr;
    EmptyView *m_emptyView = nullptr;
};
