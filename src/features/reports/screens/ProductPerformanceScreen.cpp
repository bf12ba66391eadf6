/*
 * Shows a range's product performance report. The range bar and the sort menu set the filters and
 * the order. _render reads the report for key() from the provider container and follows its
 * holder, so later changes render again, and _buildReport turns a loaded report into totals cards
 * and ranked sections. The range starts as the thirty days up to now, and picking another changes
 * key() and so the report read. A new sort only reorders the loaded products through sorted(),
 * while refresh, retry and pull-to-refresh invalidate the current key's entry.
 */
#include "features/reports/screens/ProductPerformanceScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/providers/ReportProviders.h"
#include "features/reports/screens/ReportValueBody.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace WidgetKit;
using reports::ProductPerformanceItem;
using reports::ProductPerformanceModel;

namespace {

// Accent colors: orange for revenue, green for profit and top performers, blue for items sold,
// yellow for the section needing attention.
constexpr QColor orange = AppColors::primary;
constexpr QColor green = AppColors::systemGreen;
constexpr QColor blue = AppColors::systemBlue;
constexpr QColor yellow = AppColors::amber600;
// Subtracted from the current time in the constructor to set the default start.
constexpr qint64 defaultRangeSeconds = 2592000; // 30 days of 24 hours
// Cards per section: at most this many top performers, and the weakest section appears only when
// there are more products than this.
constexpr int sectionSize = 5;

// Ties a sort key to its menu entry and to the word the caption shows, so the menu, setSortKey and
// _render share one table.
struct SortOption
{
    const char *key;
    const char *menuEntry;
    const char *captionWord;
};

// Menu order follows this array; the key strings are what setSortKey receives and what sortValue
// compares against.
const SortOption sortOptions[] = {
    {"revenue", "Sort by Revenue", "Revenue"},
    {"quantity", "Sort by Quantity", "Quantity Sold"},
    {"profit", "Sort by Profit", "Profit"},
};

// Picks the figure products are ranked on; any key other than "quantity" or "profit" ranks by
// revenue, so an unknown key still sorts rather than failing.
double sortValue(const ProductPerformanceItem &item, const QString &key)
{
    if (key == QLatin1String("quantity"))
        return double(item.quantitySold);
    return key == QLatin1String("profit") ? item.profit : item.revenue;
}

// A bordered box that acts when clicked.
class ClickableFrame : public QFrame
{
public:
    ClickableFrame(std::function<void()> onClick, QWidget *parent) : QFrame(parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Fires only for a left-button release still inside the frame, so a press dragged off the
    // frame before release does nothing; an empty callback is ignored.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// One metric: a grey label over its value on one line, cut when too long.
QWidget *metric(const QString &label, const QString &value, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(textLabel(label, AppTypography::bodySmall().font(), AppColors::textSecondary, box));
    auto *text = new report_parts::ElidedLabel(AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, box);
    text->setObjectName(QStringLiteral("metricValue"));
    text->setText(value);
    column->addWidget(text);
    return box;
}

// The rank is stored as a property and the product name as the accessible name because
// sectionCards reads both back to list a section as "#rank name"; the badge puts rankColor at 15%
// alpha behind the rank number.
QWidget *productCard(int rank, const ProductPerformanceItem &item, const QColor &rankColor, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("productCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#productCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                            .arg(AppTheme::cssColor(AppColors::border)));
    card->setProperty("rank", rank);
    card->setAccessibleName(item.name);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(report_parts::badge(QStringLiteral("#") + QString::number(rank), withAlpha(rankColor, 0.15), rankColor, card));
    auto *name = new report_parts::ElidedLabel(AppTypography::bodyLarge().withWeight(700).font(), AppColors::textPrimary, card);
    name->setObjectName(QStringLiteral("productName"));
    name->setText(item.name);
    top->addWidget(name, 1);
    column->addLayout(top);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->addWidget(metric(QObject::tr("Revenue"), Formatters::currency(item.revenue), card), 0, 0);
    grid->addWidget(metric(QObject::tr("Profit"), Formatters::currency(item.profit), card), 0, 1);
    grid->addWidget(metric(QObject::tr("Qty Sold"), QString::number(item.quantitySold), card), 1, 0);
    // One decimal, so a margin of 23.456 shows as "23.5%".
    grid->addWidget(metric(QObject::tr("Margin"), QString::number(item.profitMargin, 'f', 1) + QStringLiteral("%"), card),
                    1, 1);
    column->addLayout(grid);
    auto *sold = textLabel(QObject::tr("Sold in ") + QString::number(item.transactions) + QObject::tr(" transactions"),
                           AppTypography::bodySmall().font(), AppColors::textSecondary, card);
    sold->setObjectName(QStringLiteral("productTransactions"));
    column->addWidget(sold);
    return card;
}

// Shown in place of the whole report when it has no products; the stretches above and below center
// the icon and both lines vertically.
QWidget *noSalesData(QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("noSalesData"));
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(iconLabel(QStringLiteral("inventory_2"), AppColors::grey400, 64, IconStyle::outlined, view), 0,
                      Qt::AlignHCenter);
    column->addWidget(textLabel(QObject::tr("No sales data"), AppTypography::titleMedium().withWeight(600).font(),
                                AppColors::textPrimary, view),
                      0, Qt::AlignHCenter);
    column->addWidget(textLabel(QObject::tr("No products sold in the selected period"), AppTypography::bodyMedium().font(),
                                AppColors::textSecondary, view),
                      0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

} // namespace

// Starts the range at the current time minus defaultRangeSeconds and ends it now; m_sortKey starts
// as "revenue" from its initializer.
ProductPerformanceScreen::ProductPerformanceScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_start(Clock::now().addSecs(-defaultRangeSeconds)), m_end(Clock::now())
{
    setObjectName(QStringLiteral("productPerformanceScreen"));
    AppTypography::loadFonts();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(10);

    // A click anywhere on the bar starts the pickRange coroutine; the task it returns is not kept.
    auto *rangeBar = new ClickableFrame([this] { pickRange(); }, page);
    rangeBar->setObjectName(QStringLiteral("rangeBar"));
    rangeBar->setAttribute(Qt::WA_StyledBackground);
    rangeBar->setStyleSheet(QStringLiteral("#rangeBar { background: white; border: 1px solid %1; border-radius: 12px; }")
                                .arg(AppTheme::cssColor(AppColors::border)));
    auto *rangeRow = new QHBoxLayout(rangeBar);
    rangeRow->setContentsMargins(14, 10, 14, 10);
    rangeRow->setSpacing(10);
    rangeRow->addWidget(iconLabel(QStringLiteral("date_range"), orange, 20, IconStyle::outlined, rangeBar));
    m_rangeText = textLabel({}, AppTypography::bodyMedium().withWeight(500).font(), AppColors::textPrimary, rangeBar);
    m_rangeText->setObjectName(QStringLiteral("rangeText"));
    rangeRow->addWidget(m_rangeText, 1);
    rangeRow->addWidget(iconLabel(QStringLiteral("arrow_drop_down"), AppColors::textSecondary, 24, IconStyle::filled, rangeBar));
    column->addWidget(rangeBar);

    auto *captionRow = new QHBoxLayout;
    captionRow->setSpacing(6);
    captionRow->addWidget(iconLabel(QStringLiteral("info"), AppColors::textSecondary, 16, IconStyle::outlined, page));
    m_caption = textLabel({}, AppTypography::bodySmall().font(), AppColors::textSecondary, page);
    m_caption->setObjectName(QStringLiteral("sortCaption"));
    captionRow->addWidget(m_caption, 1);
    column->addLayout(captionRow);

    // Retry invalidates the provider entry for the current key, the same entry _render reads and
    // follows.
    m_body = new ReportValueBody({.errorTitle = tr("Error loading report"),
                                  // The failure's own text, as it is.
                                  .errorText = [](std::exception_ptr error) { return errorText(error); },
                                  .onRetry = [this] { _invalidate(); },
                                  .progressOnAuthError = false},
                                 page);
    column->addWidget(m_body, 1);

    m_appBar = report_parts::orangePage(this, tr("Product Performance"), page);
    m_sortMenu = new QMenu(this);
    // One action per sort option, each calling setSortKey with that option's key, so choosing an
    // entry changes only the order and the caption.
    for (const SortOption &option : sortOptions) {
        QAction *action = m_sortMenu->addAction(tr(option.menuEntry));
        connect(action, &QAction::triggered, this, [this, key = QString::fromLatin1(option.key)] { setSortKey(key); });
    }
    // The menu pops up at the cursor's global position, not anchored to the app bar action.
    m_appBar->addAction(QStringLiteral("sort"), tr("Sort"), [this] { m_sortMenu->popup(QCursor::pos()); });
    m_appBar->addAction(QStringLiteral("refresh"), tr("Refresh"), [this] { _invalidate(); });
    // Runs last because _render writes to m_rangeText, m_caption and m_body, all created above.
    _render();
}

// The start and end go in as days only, with the third filter left empty, so two ranges on the
// same days give the same key whatever their times of day.
ReportFilters ProductPerformanceScreen::key() const
{
    return {report_parts::isoDay(m_start.date()), report_parts::isoDay(m_end.date()), std::nullopt};
}

// Renders first so the caption shows the new key, then rebuilds the content in the new order from
// the holder _render just read, but only when it holds a value and no error; otherwise the body
// stays as _render left it.
void ProductPerformanceScreen::setSortKey(const QString &key)
{
    m_sortKey = key;
    _render();
    // A new order of the same figures: no request.
    const auto &value = m_container.read(productPerformanceReportProvider, this->key()).value();
    if (!value.hasError() && value.hasValue())
        m_body->setContent(_buildReport(value.value()));
}

QString ProductPerformanceScreen::rangeText() const
{
    return m_rangeText->text();
}

QString ProductPerformanceScreen::caption() const
{
    return m_caption->text();
}

QCoro::Task<> ProductPerformanceScreen::pickRange()
{
    // The screen may be destroyed while the picker is open, so the QPointer is checked after the
    // await before any member is touched.
    QPointer self(this);
    const DatePicker::Range shown{m_start.date(), m_end.date()};
    const auto picked = co_await report_parts::pickReportRange(this, shown);
    // A cancelled picker gives an empty result and leaves the range unchanged.
    if (!self || !picked)
        co_return;
    // Both ends are set to the start of their day; since key() uses the dates, a new range changes
    // the key and _render reads a different report.
    m_start = picked->start.startOfDay();
    m_end = picked->end.startOfDay();
    _render();
}

// Drops the cached report for the current range's key.
void ProductPerformanceScreen::_invalidate()
{
    m_container.invalidate(productPerformanceReportProvider, key());
}

void ProductPerformanceScreen::_render()
{
    m_rangeText->setText(report_parts::formatDate(m_start.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(" - ")
                         + report_parts::formatDate(m_end.date(), QStringLiteral("MMM d, yyyy")));
    // The caption is set only when m_sortKey matches an option; an unknown key leaves the previous
    // caption in place.
    for (const SortOption &option : sortOptions) {
        if (m_sortKey == QLatin1String(option.key))
            m_caption->setText(tr("Sorted by ") + tr(option.captionWord));
    }
    auto &holder = m_container.read(productPerformanceReportProvider, key());
    // Re-registered on each render with the holder for the current key, so a change to it calls
    // _render again.
    m_watch.follow(holder, this, [this] { _render(); });
    // Content is built only when show() returns a report; otherwise the body is left to what
    // show() presents.
    if (const ProductPerformanceModel *report = m_body->show(holder.value(), &holder))
        m_body->setContent(_buildReport(*report));
}

QList<ProductPerformanceItem> ProductPerformanceScreen::sorted(QList<ProductPerformanceItem> products, const QString &key)
{
    // Descending by sortValue; stable_sort keeps equal values in input order, so revenues 10, 30,
    // 10 for A, B, C give B, A, C.
    std::stable_sort(products.begin(), products.end(), [&key](const auto &a, const auto &b) {
        return sortValue(a, key) > sortValue(b, key);
    });
    return products;
}

QWidget *ProductPerformanceScreen::_buildReport(const ProductPerformanceModel &report)
{
    // An empty product list replaces the totals too, not only the sections.
    if (report.products.isEmpty())
        return noSalesData(nullptr);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("productPerformanceView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 24);
    column->setSpacing(12);

    auto *totals = new QHBoxLayout;
    totals->setSpacing(12);
    totals->addWidget(new report_parts::SummaryCard({.icon = QStringLiteral("payments"),
                                                     .color = orange,
                                                     .value = Formatters::currency(report.totalRevenue),
                                                     .label = tr("Total Revenue")},
                                                    page),
                      1);
    totals->addWidget(new report_parts::SummaryCard({.icon = QStringLiteral("trending_up"),
                                                     .color = green,
                                                     .value = Formatters::currency(report.totalProfit),
                                                     .label = tr("Total Profit")},
                                                    page),
                      1);
    column->addLayout(totals);
    column->addWidget(new report_parts::SummaryCard({.icon = QStringLiteral("shopping_cart"),
                                                     .color = blue,
                                                     .value = QString::number(report.totalItemsSold),
                                                     .label = tr("Items Sold")},
                                                    page));

    // Ranks are positions in this sorted list, starting at 1.
    const QList<ProductPerformanceItem> products = sorted(report.products, m_sortKey);
    const int count = int(products.size());
    QList<std::pair<int, ProductPerformanceItem>> top;
    // Top Performers is added whenever there are products, with up to sectionSize of them.
    for (int i = 0; i < std::min(sectionSize, count); ++i)
        top.append({i + 1, products[i]});
    column->addWidget(_buildSection(QStringLiteral("trending_up"), tr("Top Performers"), top, green, page));
    // The weakest section walks back from the last product, listing the worst first with their
    // overall ranks; with 7 products it shows #7, #6, #5, #4, #3 while Top Performers shows #1 to
    // #5.
    if (count > sectionSize) {
        QList<std::pair<int, ProductPerformanceItem>> weakest;
        for (int i = count - 1; i >= count - sectionSize; --i)
            weakest.append({i + 1, products[i]});
        column->addWidget(_buildSection(QStringLiteral("trending_down"), tr("Needs Attention"), weakest, yellow, page));
    }
    column->addStretch(1);
    scroll->setWidget(page);
    // The pull gesture invalidates the current key, like the refresh action.
    new PullToRefresh(scroll, report_parts::refreshAtOnce([this] { _invalidate(); }));
    return scroll;
}

// A header, then one card per ranked pair in the order given; the title doubles as the accessible
// name sectionCards matches on.
QWidget *ProductPerformanceScreen::_buildSection(const QString &icon, const QString &title,
                                                 const QList<std::pair<int, ProductPerformanceItem>> &ranked,
                                                 const QColor &rankColor, QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("productSection"));
    section->setAccessibleName(title);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(report_parts::sectionHeader(icon, title, section));
    for (const auto &[rank, item] : ranked)
        column->addWidget(productCard(rank, item, rankColor, section));
    return section;
}

// Empty before any content is set or when the no-sales view is shown; each matching section's
// cards are read back from the rank property and accessible name that productCard set.
QStringList ProductPerformanceScreen::sectionCards(const QString &section) const
{
    QStringList cards;
    const QWidget *content = m_body->content();
    if (!content)
        return cards;
    // Matching is on the exact translated title, so callers must pass the same text _buildSection
    // received.
    for (const QWidget *box : content->findChildren<QWidget *>(QStringLiteral("productSection"))) {
        if (box->accessibleName() != section)
            continue;
        for (const QWidget *card : box->findChildren<QWidget *>(QStringLiteral("productCard")))
            cards << QStringLiteral("#") + QString::number(card->property("rank").toInt()) + QStringLiteral(" ")
                         + card->accessibleName();
    }
    return cards;
}
