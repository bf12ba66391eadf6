/*
 * Builds the inventory report screen: an app bar with a refresh action above a ReportValueBody
 * that shows the value of the cached inventory report provider. _render reads the provider's
 * holder, follows it through m_watch so later changes call _render again, and installs a newly
 * built scrolled page when the body hands back a loaded report. The page holds a SummaryGrid of
 * four figure cards that places its cards itself, then low-stock and recent-movement lists shown
 * only when they have entries. The refresh action, the body's retry and pull-to-refresh all go
 * through _invalidate, which invalidates the provider in the container.
 */
#include "features/reports/screens/InventoryReportScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/DecimalText.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/providers/ReportProviders.h"
#include "features/reports/screens/ReportValueBody.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace WidgetKit;
using reports::InventoryReportModel;
using reports::LowStockItem;
using reports::StockMovementItem;

namespace {

// Short colour names so each card, icon and row below uses the same four accents.
constexpr QColor orange = AppColors::primary;
constexpr QColor yellow = AppColors::amber600;
constexpr QColor red = AppColors::systemRed;
constexpr QColor green = AppColors::systemGreen;
// Pixels between columns and also between rows of the summary grid, so both gaps stay equal.
constexpr int gridSpacing = 12;

// Draws the glyph at half the box size, centred in a square label whose tinted background has a
// radius of half the side, so it shows as a circle; for size 40 that is a 20 px glyph with a 20 px
// radius. The tint is the icon colour at 12% alpha.
QLabel *circleIcon(const QString &icon, const QColor &color, int size, QWidget *parent)
{
    auto *circle = iconLabel(icon, color, size / 2, IconStyle::outlined, parent);
    circle->setFixedSize(size, size);
    circle->setAlignment(Qt::AlignCenter);
    circle->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                              .arg(AppTheme::cssColor(withAlpha(color, 0.12)))
                              .arg(size / 2));
    return circle;
}

// The style sheet is scoped to the card's object name, so the white fill and border apply to the
// card frame itself and not to the labels inside it. The label doubles as the card's accessible
// name.
QWidget *summaryCard(const QString &icon, const QString &value, const QString &label, const QColor &color,
                     QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("inventorySummaryCard"));
    card->setAccessibleName(label);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#inventorySummaryCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                            .arg(AppTheme::cssColor(AppColors::border)));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(circleIcon(icon, color, 40, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // The stretches above and below the two texts keep them vertically centred next to the 40 px
    // icon.
    texts->addStretch(1);
    auto *amount = new report_parts::FittedLabel(value, AppTypography::titleLarge().withWeight(700).font(), color, card);
    amount->setObjectName(QStringLiteral("inventorySummaryValue"));
    texts->addWidget(amount);
    texts->addWidget(textLabel(label, AppTypography::bodySmall().font(), AppColors::textSecondary, card));
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return card;
}

// The four figures in four columns (3 : 1 cards), or two (1.5 : 1) at 600 pixels or less.
class SummaryGrid : public QWidget
{
public:
    // The height-for-width policy makes the parent layout ask heightForWidth, because the card
    // height follows from the width.
    explicit SummaryGrid(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("inventorySummaryGrid"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Only reparents and records the card; its geometry is set on the next resizeEvent.
    void add(QWidget *card)
    {
        card->setParent(this);
        m_cards.append(card);
    }

    int columns() const { return InventoryReportScreen::summaryColumns(width()); }
    bool hasHeightForWidth() const override { return true; }
    // Computes the height without moving any card, so layouts can query any width without side
    // effects.
    int heightForWidth(int width) const override { return _arrange(width, false); }
    QSize sizeHint() const override { return {800, heightForWidth(800)}; }

protected:
    // This is the only place the cards get their geometry, using the grid's current width.
    void resizeEvent(QResizeEvent *) override { _arrange(width(), true); }

private:
    // Width 800 gives 4 columns with ratio 3: card width (800 − 3·12)/4 = 191 and height
    // round(191/3) = 64, one row, so 64 in total. Width 500 gives 2 columns with ratio 1.5: width
    // (500 − 12)/2 = 244, height round(244/1.5) = 163, two rows, so 2·163 + 12 = 338.
    int _arrange(int width, bool place) const
    {
        const int columns = InventoryReportScreen::summaryColumns(width);
        const double ratio = columns == 4 ? 3.0 : 1.5;
        const double cardWidth = (width - (columns - 1) * gridSpacing) / double(columns);
        const int cardHeight = int(std::lround(cardWidth / ratio));
        for (int i = 0; place && i < m_cards.size(); ++i) {
            // Each x is rounded from the unrounded card width, so rounding does not add up across
            // columns; in the 500 px case card 3 lands at x = round(244 + 12) = 256, y = 163 + 12
            // = 175.
            m_cards[i]->setGeometry(int(std::lround((i % columns) * (cardWidth + gridSpacing))),
                                    (i / columns) * (cardHeight + gridSpacing), int(std::lround(cardWidth)), cardHeight);
        }
        // Rounds the row count up, so a partly filled last row still takes a full card height.
        const int rows = (int(m_cards.size()) + columns - 1) / columns;
        return rows * cardHeight + (rows - 1) * gridSpacing;
    }

    QList<QWidget *> m_cards;
};

// A critical item gets a red error circle and badge; any other item gets an amber warning. The
// "critical" property carries that choice on the row widget. The badge shows the item's
// percentageOfAlert as a whole percent.
QWidget *lowStockRow(const LowStockItem &item, QWidget *parent)
{
    const bool critical = item.isCritical();
    const QColor color = critical ? red : yellow;
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("lowStockRow"));
    row->setProperty("critical", critical);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    line->addWidget(circleIcon(critical ? QStringLiteral("error") : QStringLiteral("warning"), color, 36, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = new report_parts::ElidedLabel(AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, row);
    name->setText(item.name);
    texts->addWidget(name);
    auto *levels = textLabel(QObject::tr("Current: ") + writeDecimalText(item.quantity) + QObject::tr(" • Alert: ")
                                 + writeDecimalText(item.lowStockAlert),
                             AppTypography::bodySmall().font(), AppColors::textSecondary, row);
    levels->setObjectName(QStringLiteral("lowStockLevels"));
    texts->addWidget(levels);
    line->addLayout(texts, 1);
    auto *share = report_parts::badge(report_parts::wholePercent(item.percentageOfAlert()),
                                      withAlpha(color, 0.15), color, row);
    share->setObjectName(QStringLiteral("lowStockShare"));
    line->addWidget(share);
    return row;
}

// Inward movements are green with an up arrow and a "+" quantity; others are red with a down arrow
// and "-". The second line joins the type's display text and the formatted date.
QWidget *movementRow(const StockMovementItem &movement, QWidget *parent)
{
    const bool inward = movement.isInward();
    const QColor color = inward ? green : red;
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("movementRow"));
    row->setProperty("inward", inward);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    line->addWidget(circleIcon(inward ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"), color, 36, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = new report_parts::ElidedLabel(AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, row);
    name->setText(movement.productName);
    texts->addWidget(name);
    auto *kind = textLabel(movement.typeDisplay() + QStringLiteral(" • ") + Formatters::date(movement.date),
                           AppTypography::bodySmall().font(), AppColors::textSecondary, row);
    kind->setObjectName(QStringLiteral("movementKind"));
    texts->addWidget(kind);
    line->addLayout(texts, 1);
    auto *quantity = textLabel((inward ? QStringLiteral("+") : QStringLiteral("-")) + writeDecimalText(movement.quantity),
                               AppTypography::bodyMedium().withWeight(700).font(), color, row);
    quantity->setObjectName(QStringLiteral("movementQuantity"));
    line->addWidget(quantity);
    return row;
}

} // namespace

// The fonts are loaded before _render, which is the first step to build labels from AppTypography
// fonts. _render runs last because it needs m_body to exist.
InventoryReportScreen::InventoryReportScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("inventoryReportScreen"));
    AppTypography::loadFonts();
    m_appBar = new AppBar({.title = tr("Inventory Report")});
    // Refresh and the body's retry share one path: invalidating the provider.
    m_appBar->addAction(QStringLiteral("refresh"), tr("Refresh"), [this] { _invalidate(); });
    m_body = new ReportValueBody({.errorTitle = tr("Couldn't load the inventory report"), .onRetry = [this] { _invalidate(); }});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold({.appBar = m_appBar, .body = m_body}));
    _render();
}

int InventoryReportScreen::summaryColumns(int width)
{
    // Strictly above 600: width 601 gives four columns, 600 gives two.
    return width > 600 ? 4 : 2;
}

void InventoryReportScreen::_invalidate()
{
    m_container.invalidate(inventoryReportProvider);
}

void InventoryReportScreen::_render()
{
    // The watch is set up again on every render, with _render as its callback, so the screen keeps
    // reacting to the same holder.
    auto &holder = m_container.read(inventoryReportProvider);
    m_watch.follow(holder, this, [this] { _render(); });
    // show returns a report only when the holder's value has one; on a null result no page is
    // built, and the current content stays.
    if (const InventoryReportModel *report = m_body->show(holder.value(), &holder))
        m_body->setContent(_buildReport(*report));
}

// A new scroll area and page are built on every loaded render and handed to the body as its
// content.
QWidget *InventoryReportScreen::_buildReport(const InventoryReportModel &report)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inventoryReportView"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable scroll widget makes the page follow the viewport width, which is what
    // SummaryGrid uses to pick two or four columns.
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);

    auto *grid = new SummaryGrid(page);
    grid->add(summaryCard(QStringLiteral("inventory_2"), QString::number(report.totalProducts), tr("Total Products"),
                          orange, grid));
    grid->add(summaryCard(QStringLiteral("warning"), QString::number(report.lowStock), tr("Low Stock"), yellow, grid));
    grid->add(summaryCard(QStringLiteral("remove_circle"), QString::number(report.outOfStock), tr("Out of Stock"), red,
                          grid));
    grid->add(summaryCard(QStringLiteral("payments"), Formatters::currency(report.totalStockValue), tr("Stock Value"),
                          green, grid));
    column->addWidget(grid);

    if (!report.lowStockItems.isEmpty()) {
        column->addWidget(report_parts::sectionHeader(QStringLiteral("warning"), tr("Low Stock Alerts"), page));
        QList<QWidget *> rows;
        for (const LowStockItem &item : report.lowStockItems)
            rows << lowStockRow(item, page);
        column->addWidget(report_parts::borderedList(rows, page));
    }
    if (!report.movements.isEmpty()) {
        column->addWidget(report_parts::sectionHeader(QStringLiteral("sync_alt"), tr("Recent Movements"), page));
        QList<QWidget *> rows;
        for (const StockMovementItem &movement : report.movements)
            rows << movementRow(movement, page);
        column->addWidget(report_parts::borderedList(rows, page));
    }
    // The final stretch keeps the sections at the top when the page is taller than its content.
    column->addStretch(1);
    scroll->setWidget(page);
    // Pull-to-refresh is attached to this scroll area, so each rebuilt page gets its own, and it
    // invalidates the same provider as the refresh action.
    new PullToRefresh(scroll, report_parts::refreshAtOnce([this] { _invalidate(); }));
    return scroll;
}
