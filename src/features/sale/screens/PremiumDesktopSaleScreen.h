#pragma once

#include "core/state/PagedList.h"
#include "features/shared/models/CategoryModel.h"
#include "features/shared/models/CustomerModel.h"
#include "features/shared/models/ProductModel.h"

#include <QHash>
#include <QWidget>

#include <optional>

class EmptyView;
class LazyGridView;
class ProductListNotifier;
class ProviderContainer;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class QVariantAnimation;
class SearchField;
class SkeletonPulse;
struct ProductModel;
template<class T> class AsyncNotifier;

namespace pos {
class CartNotifier;
}

namespace sale_detail {
class PremiumCartPanel;
class PremiumCategoryChip;
class QuickActionButton;
} // namespace sale_detail

// The till: on the left a search box, category chips and a grid of the
// shared product list's cards, a tap on which puts the product into the
// basket; on the right the basket panel. It keeps only view state (the
// chosen category and customer); the list, the categories and the basket
// belong to the shared state holders.
class PremiumDesktopSaleScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PremiumDesktopSaleScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~PremiumDesktopSaleScreen() override;

    // View state and parts, for tests.
    std::optional<qint64> selectedCategory() const { return m_selectedCategory; }
    const std::optional<CustomerModel> &selectedCustomer() const { return m_selectedCustomer; }
    SearchField *searchField() const { return m_searchField; }
    sale_detail::QuickActionButton *historyButton() const { return m_historyButton; }
    sale_detail::QuickActionButton *receiptsButton() const { return m_receiptsButton; }
    QWidget *chipRow() const;
    QList<sale_detail::PremiumCategoryChip *> chips() const { return m_chips; }
    LazyGridView *grid() const { return m_grid; }
    EmptyView *emptyView() const { return m_emptyView; }
    QWidget *currentContent() const;
    sale_detail::PremiumCartPanel *cartPanel() const { return m_cartPanel; }
    QVariantAnimation *cartPulseController() const { return m_cartPulseController; }

    void _handleSearch(const QString &text);
    void _handleCategoryFilter(std::optional<qint64> categoryId);
    qint64 _getCartQuantity(const QString &productId) const;
    void _addToCart(const ProductModel &product);
    void _incrementQuantity(const QString &productId);
    void _showCustomerSelector();

private:
    QWidget *_buildHeaderSection();
    QWidget *_buildProductGrid();
    void _startFade();
    void _onListChanged();
    void _onCategoriesChanged();
    void _onCartChanged();
    // A till whose catalogue or categories failed to load asks again; one
    // that shows them keeps its grid, scroll place and search.
    void _onShownAgain();
    void _rebuildChips(const QList<CategoryModel> &categories);
    void _updateChipSelection();
    void _openHistory();

    ProviderContainer &m_container;
    ProductListNotifier &m_list;
    AsyncNotifier<QList<CategoryModel>> &m_categories;
    pos::CartNotifier &m_cart;

    std::optional<qint64> m_selectedCategory;
    std::optional<CustomerModel> m_selectedCustomer;
    QHash<QString, qint64> m_cartQuantities; // product id -> quantity of its first line
    PagedList<ProductModel> m_shownProducts; // the rows the grid shows as cards

    SearchField *m_searchField = nullptr;
    sale_detail::QuickActionButton *m_historyButton = nullptr;
    sale_detail::QuickActionButton *m_receiptsButton = nullptr;
    QScrollArea *m_chipRow = nullptr;
    QHBoxLayout *m_chipLayout = nullptr;
    QList<sale_detail::PremiumCategoryChip *> m_chips;
    QList<std::optional<qint64>> m_chipValues; // what each chip filters by; none: all products
    QStackedWidget *m_body = nullptr;
    LazyGridView *m_grid = nullptr;
    EmptyView *m_emptyView = nullptr;
    SkeletonPulse *m_skeletonPulse = nullptr;
    sale_detail::PremiumCartPanel *m_cartPanel = nullptr;
    QGraphicsOpacityEffect *m_fadeEffect = nullptr;
    QVariantAnimation *m_fadeController = nullptr;
    QVariantAnimation *m_cartPulseController = nullptr;
};
