/*
 * Builds the desktop inventory page: a header with the icon, title, product count, low-stock badge
 * and actions, a search and filter row, and a stacked body that switches between a lazy product
 * grid, an error view and an empty view. A product list notifier drives the body, choosing its
 * page and the grid's item count, and a dashboard stats notifier drives the count and the badge.
 * Scrolling near the bottom asks for the next page, pull-to-refresh reloads the list and the
 * figures together, and showing the screen again asks both again with the current filter and
 * search. Import Excel picks a spreadsheet, opens a progress dialog that shares an ImportProgress
 * with the upload, and reloads on success.
 */
#include "features/inventory/screens/PremiumDesktopInventoryScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/FilePicker.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/FilterChip.h"
#include "core/widgets/LazyGridView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "core/widgets/SearchField.h"
#include "core/widgets/ShownAgain.h"
#include "features/inventory/screens/InventoryScreenParts.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/DashboardStatsNote.h"
#include "features/sale/screens/FailedLoadParts.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace inventory_detail;

namespace {

constexpr QColor headerTitle = AppColors::coolGray900;
constexpr QColor headerMuted = AppColors::coolGray500;
constexpr QColor importGreen = AppColors::systemGreen;
constexpr QColor chipRed = AppColors::systemRed;
constexpr QColor divider = AppColors::coolGray200;
// Skeleton counts: 12 cards fill the grid on a first load, and 4 more are appended after the
// products while a further page loads.
constexpr int loadingCards = 12;
constexpr int pageLoadingCards = 4;
// 30 seconds after an import ends the screen gives up its share of the ImportProgress.
constexpr int releaseImportAfterMs = 30000;

// Grid cell kinds; any index past the shown products is a skeleton.
enum CellKind { productCell = 0, skeletonCell = 1 };

// The header's product icon tile.
QLabel *iconTile(QWidget *parent)
{
    auto *tile = new QLabel(parent);
    tile->setFixedSize(52, 52);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(AppIcons::pixmap(QStringLiteral("inventory_2"), Qt::white, 28, IconStyle::filled,
                                     parent->devicePixelRatioF()));
    // A diagonal gradient from the primary colour at the top-left to the orange accent at the
    // bottom-right.
    tile->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2);"
                                       " border-radius: 14px;")
                            .arg(AppTheme::cssColor(AppTheme::primaryColor), AppTheme::cssColor(AppColors::orangeAccent)));
    return tile;
}

} // namespace

PremiumDesktopInventoryScreen::PremiumDesktopInventoryScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent),
      m_list(container.read(productListProvider)),
      m_stats(container.read(dashboardStatsProvider)),
      m_products(container.read(productServiceProvider))
{
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildHeader());
    column->addWidget(_buildBody(), 1);

    // Connected and then called once, so the header and body show the current state before any
    // load finishes.
    connect(&m_list, &ProviderHolder::changed, this, &PremiumDesktopInventoryScreen::_onListChanged);
    connect(&m_stats, &ProviderHolder::changed, this, &PremiumDesktopInventoryScreen::_onStatsChanged);
    _onListChanged();
    _onStatsChanged();
    WidgetKit::fadeIn(this, 300, QEasingCurve::OutCubic);

    // Deferred to the event loop, so the first load and stats request start only after the
    // constructor has returned.
    QTimer::singleShot(0, this, [this] {
        m_list.loadProducts();
        m_stats.fetchStats();
    });
    // Each time the screen is shown again, both notifiers are asked again.
    ShownAgain::watch(this, [this] { _onShownAgain(); });
}

PremiumDesktopInventoryScreen::~PremiumDesktopInventoryScreen() = default;

QWidget *PremiumDesktopInventoryScreen::_buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("inventoryHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#inventoryHeader { background: white; border-bottom: 1px solid %1; }")
                              .arg(AppTheme::cssColor(divider)));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(iconTile(header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = WidgetKit::plainLabel(QStringLiteral("Inventory"), header);
    title->setFont(AppTypography::headlineSmall().withWeight(700).font());
    title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(headerTitle)));
    m_countLabel = WidgetKit::plainLabel({}, header);
    m_countLabel->setFont(AppTypography::bodyMedium().font());
    m_countLabel->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(headerMuted)));
    titles->addWidget(title);
    titles->addWidget(m_countLabel);
    m_statsNote = new DashboardStatsNote(header);
    titles->addWidget(m_statsNote);
    top->addLayout(titles);
    top->addSpacing(8);
    m_lowStockBadge = new LowStockBadge(header);
    top->addWidget(m_lowStockBadge, 0, Qt::AlignVCenter);
    top->addStretch();
    // Import is a secondary button, white with green content; Add is primary, filled with the
    // theme colour.
    m_importButton = new PremiumActionButton(QStringLiteral("upload_file"), QStringLiteral("Import Excel"), importGreen,
                                             [this] { _showImportExcelDialog(); }, false, header);
    m_addButton = new PremiumActionButton(QStringLiteral("add"), QStringLiteral("Add Product"), AppTheme::primaryColor,
                                          [this] { _pushAddProduct(); }, true, header);
    top->addWidget(m_importButton);
    top->addWidget(m_addButton);
    column->addLayout(top);
    column->addWidget(_buildFilterRow());
    return header;
}

QWidget *PremiumDesktopInventoryScreen::_buildFilterRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_searchField = new SearchField(QStringLiteral("Search by name, SKU, or barcode..."), row);
    connect(m_searchField, &SearchField::edited, this, &PremiumDesktopInventoryScreen::_handleSearch);
    // Clearing the field counts as an empty search, which reloads the unfiltered list.
    connect(m_searchField, &SearchField::cleared, this, [this] { _handleSearch(QString()); });
    layout->addWidget(m_searchField, 1);
    // All starts selected; _applyFilter keeps the two chips mutually exclusive.
    m_allChip = new FilterChip({.label = QStringLiteral("All"), .icon = QStringLiteral("grid_view"), .isSelected = true,
                                .onTap = [this] { _applyFilter(QStringLiteral("all")); }},
                               row);
    m_lowStockChip = new FilterChip({.label = QStringLiteral("Low Stock"), .icon = QStringLiteral("warning_amber"),
                                     .onTap = [this] { _applyFilter(QStringLiteral("low_stock")); }, .color = chipRed},
                                    row);
    layout->addWidget(m_allChip);
    layout->addWidget(m_lowStockChip);
    return row;
}

QWidget *PremiumDesktopInventoryScreen::_buildBody()
{
    m_body = new QStackedWidget(this);
    LazyGridView::Delegate delegate{
        .kindOf = [this](int index) { return index < m_shownProducts.size() ? productCell : skeletonCell; },
        .create = [this](int kind, QWidget *parent) -> QWidget * {
            if (kind == skeletonCell)
                return new ProductSkeleton(parent);
            return new PremiumProductCard([this](const ProductModel &product) { _openProduct(product); }, parent);
        },
        .bind = [this](QWidget *cell, int index) {
            // Skeleton cells fail the cast and need no binding.
            if (auto *card = qobject_cast<PremiumProductCard *>(cell))
                card->setProduct(m_list.state().products.at(index));
        },
    };
    // bleed passes cardBleed so the grid leaves room for the cards' shadow and hover growth.
    m_grid = new LazyGridView({.maxCellWidth = 200, .spacing = 12, .margin = 16, .aspectRatio = 0.72,
                               .bleed = cardBleed},
                              std::move(delegate), m_body);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &PremiumDesktopInventoryScreen::_onScroll);
    // PullToRefresh awaits the task _handleRefresh returns.
    m_pullToRefresh = new PullToRefresh(m_grid, [this] { return _handleRefresh(); });
    m_errorView = new ErrorView({.title = QStringLiteral("Failed to load products"),
                                 .onRetry = [this] { _handleRefresh(); }},
                                m_body);
    m_emptyView = new EmptyView({.icon = QStringLiteral("inventory_2"), .title = QStringLiteral("No products yet"),
                                 .message = QStringLiteral("Add your first product to get started"),
                                 .actionLabel = QStringLiteral("Add Product"), .actionIcon = QStringLiteral("add"),
                                 .onAction = [this] { _pushAddProduct(); }},
                                m_body);
    // Pages are chosen later by widget, not by index.
    m_body->addWidget(m_grid);
    m_body->addWidget(m_errorView);
    m_body->addWidget(m_emptyView);
    return m_body;
}

QString PremiumDesktopInventoryScreen::productCountText() const
{
    return m_countLabel->text();
}

QWidget *PremiumDesktopInventoryScreen::currentContent() const
{
    return m_body->currentWidget();
}

void PremiumDesktopInventoryScreen::_onStatsChanged()
{
    const DashboardStats &stats = m_stats.state();
    // The count comes from the dashboard figures, not from the loaded list, so paging and
    // filtering do not change it.
    const QString count = DashboardStatsNote::figure(stats, QString::number(stats.totalProducts));
    m_countLabel->setText(stats.isLoading ? QStringLiteral("... products") : count + QStringLiteral(" products"));
    m_lowStockBadge->setCount(stats.lowStockCount);
    // The badge is hidden while loading, when the figures are unknown, or when nothing is low.
    m_lowStockBadge->setVisible(!stats.isLoading && stats.figuresKnown() && stats.lowStockCount > 0);
    m_statsNote->follow(stats);
}

void PremiumDesktopInventoryScreen::_onListChanged()
{
    const ProductListState &state = m_list.state();
    const bool empty = state.products.isEmpty();
    // Loading and error take over only when no products are held; with products present, a reload
    // or a failed page keeps the grid.
    if (state.isLoading && empty) {
        m_content = Content::loading;
        m_shownProducts = {};
        // m_shownProducts is empty, so all 12 items are skeletons.
        m_grid->setItemCount(loadingCards);
        m_body->setCurrentWidget(m_grid);
    } else if (state.error && empty) {
        m_content = Content::error;
        m_shownProducts = {};
        m_grid->setItemCount(0);
        m_errorView->setMessage(*state.error);
        m_body->setCurrentWidget(m_errorView);
    } else if (empty) {
        m_content = Content::empty;
        m_shownProducts = {};
        m_grid->setItemCount(0);
        m_body->setCurrentWidget(m_emptyView);
    } else {
        m_content = Content::products;
        // Cards of rows shown before stay bound: an appended page binds only its own.
        const int unchanged = int(state.products.sharedRowsWith(m_shownProducts));
        m_shownProducts = state.products;
        // While a page loads the grid holds 4 skeletons after the products, e.g. 40 products give
        // 44 cells.
        m_grid->setItemCount(int(m_shownProducts.size()) + (state.isLoading ? pageLoadingCards : 0), unchanged);
        m_body->setCurrentWidget(m_grid);
    }
}

void PremiumDesktopInventoryScreen::_onScroll(int position)
{
    const int maximum = m_grid->verticalScrollBar()->maximum();
    const ProductListState &state = m_list.state();
    // The next page is asked for at 90% of the scroll range, e.g. at 1800 of 2000; the guards stop
    // a second request while one runs and after the last page.
    if (m_content == Content::products && position >= 0.9 * maximum && state.hasMore && !state.isLoading)
        m_list.loadMore();
}

void PremiumDesktopInventoryScreen::_handleSearch(const QString &text)
{
    // An empty text reloads the full list instead of searching for nothing.
    if (text.isEmpty())
        m_list.loadProducts();
    else
        m_list.search(text);
}

void PremiumDesktopInventoryScreen::_applyFilter(const QString &key)
{
    // Desktop platforms give no selection click.
    m_selectedFilter = key;
    // Both chips are set on every call so exactly one of them shows as selected.
    m_allChip->setSelected(key == QLatin1String("all"));
    m_lowStockChip->setSelected(key == QLatin1String("low_stock"));
    // Any key other than "all" filters by low stock.
    if (key == QLatin1String("all"))
        m_list.clearFilters();
    else
        m_list.filterByLowStock();
}

QCoro::Task<> PremiumDesktopInventoryScreen::_handleRefresh()
{
    // The header's count and low-stock badge are the day's figures, not the
    // list: both are asked, side by side.
    QCoro::Task<> stats = m_stats.fetchStats();
    // Awaiting the figures afterwards keeps pull-to-refresh busy until both requests have
    // finished.
    co_await m_list.loadProducts();
    co_await stats;
}

void PremiumDesktopInventoryScreen::_onShownAgain()
{
    // The current filter and search text are passed so a repeated request matches what the screen
    // shows.
    failed_load::askAgain(m_list, {.lowStockOnly = m_selectedFilter == QLatin1String("low_stock"),
                                   .search = m_searchField->lineEdit()->text()});
    failed_load::askAgain(m_stats);
}

void PremiumDesktopInventoryScreen::_openProduct(const ProductModel &product)
{
    // Without a router nothing happens.
    if (AppRouter *router = AppRouter::of(this))
        router->push(Location::withIds(QStringLiteral("/inventory/detail/:id"), {product.id}));
}

void PremiumDesktopInventoryScreen::_pushAddProduct()
{
    if (AppRouter *router = AppRouter::of(this))
        router->push(QStringLiteral("/inventory/add"));
}

QCoro::Task<> PremiumDesktopInventoryScreen::_showImportExcelDialog()
{
    // Checked after the await, since the screen may be destroyed while the picker is open.
    QPointer<PremiumDesktopInventoryScreen> self(this);
    FilePicker::Options options;
    options.title = tr("Import products");
    options.filterName = tr("Spreadsheets");
    options.extensions = QStringList{QStringLiteral("xlsx"), QStringLiteral("xls")};
    const std::optional<QString> path = co_await FilePicker::instance().pickFile(this, std::move(options));
    // An empty path is treated the same as a cancelled picker.
    if (!self || !path || path->isEmpty())
        co_return; // cancelled, or the screen went away meanwhile

    auto progress = std::make_shared<ImportProgress>();
    // The screen keeps one share and the dialog another.
    m_importProgress = progress;
    (new ImportExcelDialog(this, progress))->open();

    // The list and the figures outlive the screen, but a sign-out during the
    // upload drops them.
    QPointer<ProductListNotifier> list(&m_list);
    QPointer<DashboardStatsNotifier> stats(&m_stats);
    ProductService &products = m_products;
    // Named before the await: GCC 12 destroys a temporary built inside it twice.
    QString file = *path;
    // The callback holds its own share of the progress, so it stays valid even if the screen goes
    // away during the upload.
    ProductService::ImportProgress onProgress = [progress](double value) { progress->setProgress(value); };
    try {
        const Json result = co_await products.importProductsFromExcel(std::move(file), std::move(onProgress));
        // Only a boolean true counts as success; anything else becomes the service's message, or
        // "Import failed" when there is none.
        if (json::member(result, "success") == Json(true)) {
            if (list)
                list->loadProducts();
            // The header counts the products from the figures, not the list.
            if (stats)
                stats->fetchStats();
            // The result is set after the reload and figures are requested, so Done appears once
            // both have been started.
            progress->setResult(result);
        } else {
            const std::optional<QString> message = json::optString(result, "message");
            progress->setResult(message ? *message : QStringLiteral("Import failed"));
        }
    } catch (const std::exception &e) {
        // Any exception becomes a failure text, and the dialog shows the failed phase.
        progress->setResult(errorText(e));
    }
    // The timer is created only while the screen exists, since it is parented to it and its slot
    // uses it.
    if (self) {
        // The open dialog shares the holder and keeps its final state. The
        // timer belongs to the screen and holds no share of its own.
        auto *release = new QTimer(this);
        release->setSingleShot(true);
        // A weak pointer keeps the timer from holding the progress alive, and the comparison stops
        // an older timer from releasing a newer import's progress started within the 30 seconds.
        connect(release, &QTimer::timeout, this, [this, release, done = std::weak_ptr(progress)] {
            if (m_importProgress == done.lock())
                m_importProgress.reset();
            // The one-shot timer deletes itself once it has fired.
            release->deleteLater();
        });
        release->start(releaseImportAfterMs);
    }
}
