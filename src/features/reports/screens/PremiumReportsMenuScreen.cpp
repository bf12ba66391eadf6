/*
 * Builds the reports menu: a gradient banner with three live figures above three sections of four
 * report cards, all built from the static sections table. Each card gets its route string from the
 * table. The banner figures are computed in _updateBanner, which runs once at construction and
 * again whenever the sale list or product list holder emits changed. bannerValues and cards expose
 * the built state in construction order.
 */
#include "features/reports/screens/PremiumReportsMenuScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/screens/ReportScreenParts.h"
#include "features/reports/screens/ReportsMenuParts.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace reports_menu_detail;

namespace {

// Accent colours shared by the section headings and the report cards in the table below.
constexpr QColor blue = AppColors::blue500;
constexpr QColor green = AppColors::systemGreen;
constexpr QColor violet = AppColors::violet500;
constexpr QColor amber = AppColors::amber500;
constexpr QColor cyan = AppColors::systemCyan;
constexpr QColor pink = AppColors::systemPink;
constexpr QColor red = AppColors::systemRed;
constexpr QColor slate = AppColors::slate500;
constexpr QColor emerald = AppColors::emerald500;

// Every section has exactly four cards. The text fields are plain C strings, passed through
// QObject::tr when the widgets are built.
struct Section
{
    const char *title;
    const char *caption;
    QColor color;
    const char *icon;
    ReportItemData cards[4];
};

// The table sets the order of the sections and of the cards within each, and cards() returns them
// in that same order.
const Section sections[] = {
    {"Sales Reports", "Track revenue and transaction insights", blue, "trending_up",
     {{"receipt_long", "Sales Report", "Daily, weekly, monthly sales analysis", blue, "/more/reports/sales"},
      {"today", "Daily Summary", "Today's complete overview", green, "/more/reports/daily-summary"},
      {"bar_chart", "Product Performance", "Best and worst sellers", violet, "/more/reports/product-performance"},
      {"pie_chart", "Sales Breakdown", "Category and payment analysis", amber, "/more/reports/sales-breakdown"}}},
    {"Financial Reports", "Monitor profits, expenses, and cash flow", green, "account_balance_wallet",
     {{"account_balance_wallet", "Profit & Loss", "Revenue, costs, and net profit", green, "/more/reports/financial"},
      {"waterfall_chart", "Cash Flow", "Money in and out tracking", cyan, "/more/reports/cashflow"},
      {"analytics", "Financial Overview", "Comprehensive financial analysis", violet, "/more/reports/financial"},
      {"pie_chart_outline", "Profit Breakdown", "Margins by category and product", pink, "/more/reports/profit-breakdown"}}},
    {"Inventory Reports", "Stock levels, movements, and valuations", amber, "inventory_2",
     {{"inventory_2", "Inventory Report", "Current stock levels and values", amber, "/more/reports/inventory"},
      {"warning", "Low Stock Alert", "Items below reorder threshold", red, "/inventory"},
      {"history", "Stock Movement", "History of stock changes", slate, "/more/stock-movements"},
      {"shopping_bag", "Purchase Report", "Inventory purchase history", emerald, "/more/reports/purchases"}}},
};

// The heading sits 8 px below the previous grid on top of the column spacing, with a 36 px tinted
// icon beside a bold title and a grey caption.
QWidget *sectionHeading(const Section &section, QWidget *parent)
{
    auto *heading = new QWidget(parent);
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    row->addWidget(new report_parts::TintedIcon(QString::fromUtf8(section.icon), section.color, 36, false, heading));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = WidgetKit::textLabel(QObject::tr(section.title), AppTypography::titleMedium().withWeight(700).font(),
                                       AppColors::textPrimary, heading);
    title->setObjectName(QStringLiteral("sectionTitle"));
    texts->addWidget(title);
    texts->addWidget(WidgetKit::textLabel(QObject::tr(section.caption), AppTypography::bodySmall().font(),
                                          AppColors::textSecondary, heading));
    row->addLayout(texts, 1);
    return heading;
}

} // namespace

PremiumReportsMenuScreen::PremiumReportsMenuScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("reportsMenuScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_appBar = new AppBar({.title = tr("Reports & Analytics")});

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("reportsMenuView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);

    // The banner is a gradient card in the primary colour, so every text and icon on it is white.
    auto *banner = new report_parts::CardFrame({.fill = AppColors::primary, .radius = 20, .gradient = true}, page);
    banner->setObjectName(QStringLiteral("reportsBanner"));
    auto *bannerColumn = new QVBoxLayout(banner);
    bannerColumn->setContentsMargins(24, 20, 24, 20);
    bannerColumn->setSpacing(16);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(14);
    titleRow->addWidget(WidgetKit::iconLabel(QStringLiteral("insights"), Qt::white, 36, IconStyle::filled, banner));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(WidgetKit::textLabel(tr("Reports & Analytics"), AppTypography::titleLarge().withWeight(700).font(),
                                           Qt::white, banner));
    auto *subtitle = WidgetKit::textLabel(tr("Gain insights into your business performance"), AppTypography::bodyMedium().font(),
                                          Qt::white, banner);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    titleRow->addLayout(titles, 1);
    bannerColumn->addLayout(titleRow);
    m_tiles = new StatTileFlow(banner);
    // Three tiles in this order; _updateBanner writes m_stats[0] to [2] by position, so the order
    // here fixes what each slot means.
    for (const auto &[icon, label] : {std::pair{"trending_up", "This Month"}, std::pair{"shopping_cart", "Transactions"},
                                      std::pair{"inventory_2", "Stock Value"}}) {
        auto *stat = new OverviewStat(QString::fromLatin1(icon), tr(label));
        m_stats.append(stat);
        m_tiles->addTile(stat);
    }
    bannerColumn->addWidget(m_tiles);
    column->addWidget(banner);

    // Each section gets its own grid; m_grids keeps them in order for cards().
    for (const Section &section : sections) {
        column->addWidget(sectionHeading(section, page));
        auto *grid = new ReportCardGrid(page);
        for (const ReportItemData &item : section.cards)
            grid->addCard(new PremiumReportCard(item));
        m_grids.append(grid);
        column->addWidget(grid);
    }
    column->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(new AdaptiveScaffold({.appBar = m_appBar, .body = scroll}));

    // The body fades in once, on creation.
    m_fade = WidgetKit::fadeIn(scroll, int(AppDurations::current().reportsMenuFade.count()), QEasingCurve::OutCubic);

    // Either list changing recomputes the whole banner, since each figure depends on only one list
    // but the update writes all three.
    connect(&m_container.read(saleListProvider), &ProviderHolder::changed, this, &PremiumReportsMenuScreen::_updateBanner);
    connect(&m_container.read(productListProvider), &ProviderHolder::changed, this, &PremiumReportsMenuScreen::_updateBanner);
    // The initial call fills the banner from the current state, before any changed signal has
    // fired.
    _updateBanner();
}

// Counts and sums sales whose creation date falls in the same year and month as Clock's today;
// sales without a creation time are skipped. For a today of 15 March, a sale on 2 March of the
// same year counts, and one on 2 March a year earlier does not.
void PremiumReportsMenuScreen::_updateBanner()
{
    const QDate today = Clock::now().date();
    double monthTotal = 0.0;
    qint64 monthCount = 0;
    for (const SaleModel &sale : m_container.read(saleListProvider).state().sales) {
        // The time as it was read: a UTC time is compared by its UTC month.
        if (!sale.createdAt)
            continue;
        const QDate created = sale.createdAt->date();
        if (created.year() == today.year() && created.month() == today.month()) {
            monthTotal += sale.total;
            ++monthCount;
        }
    }
    double stockValue = 0.0;
    // The stock value is the sum of cost price times quantity over every product; for example cost
    // 2.5 with quantity 4 adds 10.
    for (const ProductModel &product : m_container.read(productListProvider).state().products)
        stockValue += product.costPrice * double(product.quantity);
    // The slots match the tile order: month total, month transaction count, stock value.
    m_stats[0]->setValue(Formatters::currency(monthTotal));
    m_stats[1]->setValue(QString::number(monthCount));
    m_stats[2]->setValue(Formatters::currency(stockValue));
}

// Returns the three banner texts in tile order.
QStringList PremiumReportsMenuScreen::bannerValues() const
{
    QStringList values;
    for (const OverviewStat *stat : m_stats)
        values << stat->value();
    return values;
}

// Joins the cards of each grid in section order: three sections of four, so twelve cards.
QList<PremiumReportCard *> PremiumReportsMenuScreen::cards() const
{
    QList<PremiumReportCard *> all;
    for (const ReportCardGrid *grid : m_grids)
        all << grid->cards();
    return all;
}
