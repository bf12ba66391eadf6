/*
 * Lays out the desktop sale page: a header over a product grid, beside a cart panel. The header
 * holds a title, history buttons, a search field and a scrolling row of category chips. Three
 * provider holders drive the page. The product list feeds the grid or the empty view, the
 * categories rebuild the chips, and the cart refreshes the panel and the quantities on visible
 * product cards. Tapping a card adds its product to the cart and replays a short pulse animation
 * that the cart panel shares. Search and chip taps go back to the list holder, whose change signal
 * then updates the grid.
 */
#include "features/sale/screens/PremiumDesktopSaleScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/HapticsUtil.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/LazyGridView.h"
#include "core/widgets/SearchField.h"
#include "core/widgets/ShownAgain.h"
#include "core/widgets/SkeletonPulse.h"
#include "core/widgets/WidgetKit.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/CartPanelParts.h"
#include "features/sale/screens/FailedLoadParts.h"
#include "features/sale/screens/SaleScreenParts.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace sale_detail;

namespace {

constexpr QColor headerTitle = AppColors::slate800;
constexpr QColor headerMuted = AppColors::slate500;
constexpr QColor divider = AppColors::slate200;
// Number of skeleton cells the grid shows while the list is loading and holds no products yet.
constexpr int loadingTiles = 12;
constexpr int animationMs = 300;

// The two cell kinds that kindOf reports and create builds: real product cards and loading
// placeholders.
enum CellKind { productCell = 0, skeletonCell = 1 };

// The header's point-of-sale icon tile.
QLabel *iconTile(QWidget *parent)
{
    auto *tile = new QLabel(parent);
    tile->setFixedSize(48, 48);
    tile->setAlignment(Qt::AlignCenter);
    // Reads the parent's device pixel ratio, so parent must not be null.
    tile->setPixmap(AppIcons::pixmap(QStringLiteral("point_of_sale"), Qt::white, 26, IconStyle::filled,
                                     parent->devicePixelRatioF()));
    tile->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2);"
                                       " border-radius: 14px;")
                            .arg(AppTheme::cssColor(AppTheme::primaryColor), AppTheme::cssColor(AppColors::orangeAccent)));
    return tile;
}

// Category ids arrive as text while the list filters by an integer.
std::optional<qint64> categoryNumber(const QString &id)
{
    bool ok = false;
    // Example: "12" gives 12, while "abc" or an empty id gives none, which filters the same way as
    // "All Products".
    const qint64 number = id.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

PremiumDesktopSaleScreen::PremiumDesktopSaleScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent),
      m_container(container),
      m_list(container.read(productListProvider)),
      m_categories(container.read(categoriesProvider)),
      m_cart(container.read(pos::cartProvider))
{
    // The page colour is set through the palette because autoFillBackground paints with
    // QPalette::Window.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    // One animation, owned here and handed to the cart panel. Its value runs from 0 to 1 and back
    // to 0 over animationMs.
    m_cartPulseController = new QVariantAnimation(this);
    m_cartPulseController->setDuration(animationMs);
    m_cartPulseController->setStartValue(0.0);
    m_cartPulseController->setKeyValueAt(0.5, 1.0); // grows to 102 %, then settles back
    m_cartPulseController->setEndValue(0.0);
    m_cartPulseController->setEasingCurve(QEasingCurve::InOutQuad);

    // The grid and the cart panel are built before the handlers below run, since each handler
    // writes into those widgets.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(_buildHeaderSection());
    left->addWidget(_buildProductGrid(), 1);
    row->addLayout(left, 1);
    m_cartPanel = new PremiumCartPanel(m_cart, container.read(currentSaleProvider), m_cartPulseController,
                                       [this] { _showCustomerSelector(); }, this);
    row->addWidget(m_cartPanel);

    connect(&m_list, &ProviderHolder::changed, this, &PremiumDesktopSaleScreen::_onListChanged);
    connect(&m_categories, &ProviderHolder::changed, this, &PremiumDesktopSaleScreen::_onCategoriesChanged);
    connect(&m_cart, &ProviderHolder::changed, this, &PremiumDesktopSaleScreen::_onCartChanged);
    // The handlers run once by hand so the page matches the holders' current state before any
    // change signal arrives.
    _onCartChanged();
    _onListChanged();
    _onCategoriesChanged();
    _startFade();

    // Once per screen: the whole catalogue, as the "All Products" chip asks.
    QTimer::singleShot(0, this, [this] { m_list.loadProducts(); });
    ShownAgain::watch(this, [this] { _onShownAgain(); });
}

PremiumDesktopSaleScreen::~PremiumDesktopSaleScreen() = default;

QWidget *PremiumDesktopSaleScreen::_buildHeaderSection()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("saleHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#saleHeader { background: white; border-bottom: 1px solid %1; }")
                              .arg(AppTheme::cssColor(divider)));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(24, 20, 24, 14);
    column->setSpacing(14);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(iconTile(header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(WidgetKit::textLabel(QStringLiteral("Point of Sale"),
                                           AppTypography::headlineSmall().withWeight(700).font(), headerTitle, header));
    titles->addWidget(WidgetKit::textLabel(QStringLiteral("Create new sale"), AppTypography::bodyMedium().font(),
                                           headerMuted, header));
    top->addLayout(titles);
    top->addStretch();
    // Both quick buttons open the same history route.
    m_historyButton = new QuickActionButton(QStringLiteral("history"), QStringLiteral("History"),
                                            [this] { _openHistory(); }, header);
    m_receiptsButton = new QuickActionButton(QStringLiteral("receipt"), QStringLiteral("Receipts"),
                                             [this] { _openHistory(); }, header);
    top->addWidget(m_historyButton);
    top->addWidget(m_receiptsButton);
    column->addLayout(top);

    m_searchField = new SearchField(QStringLiteral("Search products by name or barcode..."), header);
    connect(m_searchField, &SearchField::edited, this, &PremiumDesktopSaleScreen::_handleSearch);
    // Clearing the field also feeds _handleSearch, with an empty string.
    connect(m_searchField, &SearchField::cleared, this, [this] { _handleSearch(QString()); });
    column->addWidget(m_searchField);

    m_chipRow = new QScrollArea(header);
    m_chipRow->setFrameShape(QFrame::NoFrame);
    m_chipRow->setWidgetResizable(true);
    m_chipRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chipRow->setFixedHeight(50); // the chips and, when they overflow, a thin bar under them
    m_chipRow->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                            "QScrollBar:horizontal { height: 6px; background: transparent; }"
                                            "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; }"
                                            "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }")
                                 .arg(AppTheme::cssColor(divider)));
    auto *chips = new QWidget(m_chipRow);
    m_chipLayout = new QHBoxLayout(chips);
    // The bottom margin keeps the chips clear of the thin horizontal scroll bar.
    m_chipLayout->setContentsMargins(0, 0, 0, 6);
    m_chipLayout->setSpacing(8);
    // This stretch stays last, so chips inserted before it pack to the left.
    m_chipLayout->addStretch();
    m_chipRow->setWidget(chips);
    // Hidden until the categories hold a value; _onCategoriesChanged decides when it shows.
    m_chipRow->hide();
    column->addWidget(m_chipRow);
    return header;
}

QWidget *PremiumDesktopSaleScreen::_buildProductGrid()
{
    m_body = new QStackedWidget(this);
    m_skeletonPulse = new SkeletonPulse(this);
    // Any index at or past m_shownProducts' size becomes a skeleton. That is how loadingTiles
    // cells with no products show only placeholders.
    LazyGridView::Delegate delegate{
        .kindOf = [this](int index) { return index < m_shownProducts.size() ? productCell : skeletonCell; },
        .create = [this](int kind, QWidget *parent) -> QWidget * {
            if (kind == skeletonCell)
                return new ProductSkeleton(*m_skeletonPulse, parent);
            return new PremiumProductCard([this](const ProductModel &product) { _addToCart(product); },
                                          [this](const QString &id) { _incrementQuantity(id); }, parent);
        },
        .bind = [this](QWidget *cell, int index) {
            // Only product cards are bound. Each takes its quantity from the cached cart map, so
            // it shows how many of its product the cart holds.
            if (auto *card = qobject_cast<PremiumProductCard *>(cell)) {
                const ProductModel &product = m_list.state().products.at(index);
                card->setProduct(product, _getCartQuantity(product.id));
            }
        },
    };
    m_grid = new LazyGridView({.maxCellWidth = 180, .spacing = 16, .margin = 20, .aspectRatio = 0.75, .bleed = cardBleed},
                              std::move(delegate), m_body);
    m_emptyView = new EmptyView({.icon = QStringLiteral("inventory_2"), .title = QStringLiteral("No products found"),
                                 .message = QStringLiteral("Try adjusting your search or category filter")},
                                m_body);
    m_body->addWidget(m_grid);
    m_body->addWidget(m_emptyView);
    return m_body;
}

void PremiumDesktopSaleScreen::_startFade()
{
    m_fadeEffect = new QGraphicsOpacityEffect(this);
    m_fadeEffect->setOpacity(0.0);
    setGraphicsEffect(m_fadeEffect);
    // The callback checks for null because the effect pointer is cleared when the fade finishes.
    m_fadeController = WidgetKit::progressAnimation(this, animationMs, QEasingCurve::OutCubic, [this](qreal value) {
        if (m_fadeEffect)
            m_fadeEffect->setOpacity(value);
    });
    connect(m_fadeController, &QVariantAnimation::finished, this, [this] {
        setGraphicsEffect(nullptr); // painting through an effect costs on every frame
        // setGraphicsEffect(nullptr) deletes the effect, so the pointer is cleared and the
        // progress callback cannot touch it.
        m_fadeEffect = nullptr;
    });
    m_fadeController->start();
}

QWidget *PremiumDesktopSaleScreen::chipRow() const
{
    return m_chipRow;
}

QWidget *PremiumDesktopSaleScreen::currentContent() const
{
    return m_body->currentWidget();
}

void PremiumDesktopSaleScreen::_onListChanged()
{
    const ProductListState &state = m_list.state();
    // With no products the grid shows loadingTiles skeletons while loading; otherwise the empty
    // view replaces it. Either way m_shownProducts is cleared, so a later list shares no rows with
    // it.
    if (state.products.isEmpty()) {
        m_shownProducts = {};
        const bool loading = state.isLoading;
        m_grid->setItemCount(loading ? loadingTiles : 0);
        m_body->setCurrentWidget(loading ? static_cast<QWidget *>(m_grid) : m_emptyView);
        return;
    }
    // While a reload runs the previous cards stay.
    // Cards of rows shown before stay bound: an appended page binds only its own.
    const int unchanged = int(state.products.sharedRowsWith(m_shownProducts));
    m_shownProducts = state.products;
    m_grid->setItemCount(int(m_shownProducts.size()), unchanged);
    m_body->setCurrentWidget(m_grid);
}

void PremiumDesktopSaleScreen::_onCategoriesChanged()
{
    const AsyncValue<QList<CategoryModel>> &value = m_categories.value();
    // Absent while the first load runs and after a failure; a refresh keeps the chips.
    const bool shown = value.hasValue() && !value.hasError();
    if (shown)
        _rebuildChips(value.value());
    // While no value is shown the row is hidden, not emptied. The old chips stay until the next
    // good value rebuilds them.
    m_chipRow->setVisible(shown);
}

void PremiumDesktopSaleScreen::_rebuildChips(const QList<CategoryModel> &categories)
{
    for (PremiumCategoryChip *chip : std::as_const(m_chips)) {
        chip->hide();
        chip->deleteLater(); // a chip's own tap may have led here
    }
    // m_chipValues runs parallel to m_chips: one entry per chip, at the same index.
    m_chips.clear();
    m_chipValues.clear();
    QWidget *holder = m_chipRow->widget();
    const auto addChip = [&](const QString &label, std::optional<qint64> value) {
        auto *chip = new PremiumCategoryChip(label, false, [this, value] { _handleCategoryFilter(value); }, holder);
        // Inserting at count() - 1 puts each chip just before the trailing stretch, keeping the
        // chips in order from the left.
        m_chipLayout->insertWidget(m_chipLayout->count() - 1, chip);
        m_chips.append(chip);
        m_chipValues.append(value);
    };
    addChip(QStringLiteral("All Products"), std::nullopt);
    for (const CategoryModel &category : categories)
        addChip(category.name, categoryNumber(category.id));
    // Reapplies the stored selection, so after a rebuild the chosen category stays highlighted if
    // its chip still exists.
    _updateChipSelection();
}

void PremiumDesktopSaleScreen::_updateChipSelection()
{
    // A category whose id is not a number filters like "All Products" and is chosen with it.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setSelected(m_chipValues.at(i) == m_selectedCategory);
}

void PremiumDesktopSaleScreen::_onCartChanged()
{
    const pos::CartState &cart = m_cart.state();
    // The map is rebuilt from scratch each time. If a product appears twice in the cart, the first
    // item's quantity is the one kept.
    m_cartQuantities.clear();
    for (const pos::CartItem &item : cart.items) {
        if (!m_cartQuantities.contains(item.product.id))
            m_cartQuantities.insert(item.product.id, item.quantity);
    }
    // Only visible cells are refreshed here; cells bound later read the map through
    // _getCartQuantity. A card is rebound only when its quantity has changed.
    for (QWidget *cell : m_grid->visibleCells()) {
        if (auto *card = qobject_cast<PremiumProductCard *>(cell)) {
            const qint64 quantity = _getCartQuantity(card->product().id);
            if (quantity != card->cartQuantity())
                card->setProduct(card->product(), quantity);
        }
    }
    m_cartPanel->setCart(cart);
}

void PremiumDesktopSaleScreen::_onShownAgain()
{
    // Passes the selected category and the search field's current text along with the list holder.
    failed_load::askAgain(m_list, {.categoryId = m_selectedCategory, .search = m_searchField->lineEdit()->text()});
    failed_load::askAgain(m_categories);
}

void PremiumDesktopSaleScreen::_handleSearch(const QString &text)
{
    m_list.search(text);
}

void PremiumDesktopSaleScreen::_handleCategoryFilter(std::optional<qint64> categoryId)
{
    // The selection is stored and the chips are highlighted at once, before the list responds.
    m_selectedCategory = categoryId;
    _updateChipSelection();
    // None, from "All Products" or a non-numeric id, reloads the whole list instead of filtering.
    if (categoryId)
        m_list.filterByCategory(*categoryId);
    else
        m_list.loadProducts();
}

qint64 PremiumDesktopSaleScreen::_getCartQuantity(const QString &productId) const
{
    // Products not in the cart read as 0.
    return m_cartQuantities.value(productId, 0);
}

void PremiumDesktopSaleScreen::_addToCart(const ProductModel &product)
{
    HapticsUtil::light();
    m_cart.addProduct(product);
    // Stopping first restarts the pulse from its beginning, even when an earlier pulse is still
    // running.
    m_cartPulseController->stop();
    m_cartPulseController->start();
}

void PremiumDesktopSaleScreen::_incrementQuantity(const QString &productId)
{
    HapticsUtil::selectionClick();
    m_cart.incrementQuantity(productId);
}

void PremiumDesktopSaleScreen::_showCustomerSelector()
{
    auto &customers = m_container.read(activeCustomersProvider);
    // The callback may fire after this screen is gone, so it goes through a QPointer and returns
    // when the screen no longer exists.
    QPointer<PremiumDesktopSaleScreen> self(this);
    auto *dialog = new CustomerSelectorDialog(this, customers, [self](std::optional<CustomerModel> customer) {
        if (!self)
            return;
        // A none result clears the chosen customer, and the panel is cleared with it.
        self->m_selectedCustomer = std::move(customer);
        self->m_cartPanel->setCustomer(self->m_selectedCustomer);
    });
    dialog->open();
}

void PremiumDesktopSaleScreen::_openHistory()
{
    // Does nothing when no router is found for this widget.
    if (AppRouter *router = AppRouter::of(this))
        router->push(QStringLiteral("/sale/history"));
}
