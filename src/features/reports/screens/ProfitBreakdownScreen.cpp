/*
 * Shows the profit breakdown for a period: a calculation card where sales minus cost of goods
 * gives gross profit, then one card per sale with its revenue, cost, profit and margin. _render
 * reads the report for the filters m_range builds and follows that holder so later changes render
 * again. _invalidate uses the same filters, so refresh, retry and pull-to-refresh reload what is
 * shown. With sales, the content is a lazy list whose first row is the header and whose other rows
 * are sale cards; without sales, a scroll area holds the header over an empty view.
 */
#include "features/reports/screens/ProfitBreakdownScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/providers/ReportProviders.h"
#include "features/reports/screens/ReportValueBody.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace reports;
using namespace report_parts;

namespace {

// Row kinds for the lazy list: only index 0 is the header, and every other index is a sale card.
constexpr int headerKind = 0;
constexpr int saleKind = 1;
constexpr QColor gain = AppColors::systemGreen;
constexpr QColor loss = AppColors::systemRed;

// Zero counts as a gain, so a break-even sale or total shows green.
QColor signColor(double amount)
{
    return amount >= 0 ? gain : loss;
}

// Sets the object name and hands back the same label, so creation and naming fit in one
// expression.
QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The selector names the frame's own object name, so the white fill and border apply to this frame
// and not to the labels inside it.
QFrame *card(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                             .arg(QString::fromLatin1(name), AppTheme::cssColor(AppColors::border)));
    return frame;
}

// Icon, stretching label, then the given amount, which the label's stretch pushes to the right
// edge.
QHBoxLayout *calculationRow(const QString &icon, const QString &label, QLabel *amount, const QColor &color, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(WidgetKit::iconLabel(icon, color, 20, IconStyle::filled, parent));
    row->addWidget(WidgetKit::textLabel(label, AppTypography::bodyMedium().font(), AppColors::textPrimary, parent), 1);
    row->addWidget(amount);
    return row;
}

// The calculation card and the heading of the sales under it.
QWidget *profitHeader(const ProfitBreakdownModel &report, const QString &periodLabel, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("profitHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QFrame *calculation = card("profitCalculation", header);
    auto *inner = new QVBoxLayout(calculation);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->setSpacing(10);
    auto *title = new QHBoxLayout;
    title->addWidget(WidgetKit::textLabel(QObject::tr("Profit Calculation"), AppTypography::titleMedium().withWeight(600).font(),
                                          AppColors::textPrimary, calculation), 1);
    title->addWidget(named(badge(periodLabel, AppColors::systemOrange10, AppColors::primary, calculation), "periodBadge"));
    inner->addLayout(title);
    auto *sales = named(WidgetKit::textLabel(Formatters::currency(report.totalSales), AppTypography::bodyMedium().withWeight(600).font(),
                                             gain, calculation), "totalSales");
    inner->addLayout(calculationRow(QStringLiteral("add_circle"), QObject::tr("Total Sales"), sales, gain, calculation));
    // The cost gets a "- " prefix as text rather than being negated, so Formatters::currency
    // receives the positive total.
    auto *cogs = named(WidgetKit::textLabel(QStringLiteral("- ") + Formatters::currency(report.totalCogs),
                                            AppTypography::bodyMedium().withWeight(600).font(), loss, calculation), "totalCogs");
    inner->addLayout(calculationRow(QStringLiteral("remove_circle"), QObject::tr("Cost of Goods Sold"), cogs, loss, calculation));
    auto *thick = new QWidget(calculation);
    thick->setFixedHeight(2);
    thick->setAttribute(Qt::WA_StyledBackground);
    thick->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::grey300)));
    inner->addWidget(thick);
    // Gross profit and its icon take green or red from its sign, unlike the fixed colors of the
    // two lines above.
    const QColor profitColor = signColor(report.totalProfit);
    auto *profit = named(WidgetKit::textLabel(Formatters::currency(report.totalProfit), AppTypography::titleMedium().withWeight(700).font(),
                                              profitColor, calculation), "grossProfit");
    inner->addLayout(calculationRow(QStringLiteral("account_balance_wallet"), QObject::tr("Gross Profit"), profit, profitColor, calculation));
    // One decimal here, while the sale cards round the margin to a whole percent.
    auto *margin = named(WidgetKit::textLabel(QString::number(report.profitMargin, 'f', 1) + QObject::tr("% margin"),
                                              AppTypography::bodySmall().font(), AppColors::textSecondary, calculation), "profitMargin");
    margin->setAlignment(Qt::AlignRight);
    inner->addWidget(margin);
    column->addWidget(calculation);
    column->addWidget(WidgetKit::textLabel(QObject::tr("Sales Breakdown"), AppTypography::titleMedium().withWeight(600).font(),
                                           AppColors::textPrimary, header));
    // Uses the same period label as the badge, reading "12 transactions in " followed by that
    // label for 12 sales.
    column->addWidget(named(WidgetKit::textLabel(QString::number(report.salesCount) + QObject::tr(" transactions in ") + periodLabel,
                                                 AppTypography::bodySmall().font(), AppColors::textSecondary, header),
                            "countLine"));
    return header;
}

QVBoxLayout *figure(const QString &label, QLabel *value, QWidget *parent)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(WidgetKit::textLabel(label, AppTypography::caption().font(), AppColors::textSecondary, parent));
    column->addWidget(value);
    return column;
}

// One sale's revenue, cost and profit; not tappable.
class SaleProfitCard : public QFrame
{
public:
    // Builds empty labels once; set() fills them, so one card can be filled again with another
    // sale.
    explicit SaleProfitCard(QWidget *parent) : QFrame(parent)
    {
        setObjectName(QStringLiteral("saleProfitCard"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#saleProfitCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                          .arg(AppTheme::cssColor(AppColors::border)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(8);
        auto *top = new QHBoxLayout;
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        m_invoice = named(new ElidedLabel(AppTypography::bodyMedium().withWeight(700).font(), AppColors::textPrimary, this), "invoice");
        names->addWidget(m_invoice);
        m_customer = named(new ElidedLabel(AppTypography::bodySmall().font(), AppColors::textSecondary, this), "customer");
        names->addWidget(m_customer);
        top->addLayout(names, 1);
        m_time = named(WidgetKit::textLabel({}, AppTypography::bodySmall().font(), AppColors::textSecondary, this), "saleTime");
        top->addWidget(m_time, 0, Qt::AlignTop);
        column->addLayout(top);
        auto *line = new QWidget(this);
        line->setFixedHeight(1);
        line->setAttribute(Qt::WA_StyledBackground);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
        column->addWidget(line);
        auto *figures = new QHBoxLayout;
        const QFont figureFont = AppTypography::bodyMedium().withWeight(600).font();
        // Revenue, cost and profit are FittedLabels sharing one font, each column stretching
        // equally across the card.
        m_revenue = new FittedLabel({}, figureFont, gain, this);
        m_revenue->setObjectName(QStringLiteral("revenue"));
        figures->addLayout(figure(QObject::tr("Revenue"), m_revenue, this), 1);
        m_cogs = new FittedLabel({}, figureFont, AppColors::grey600, this);
        m_cogs->setObjectName(QStringLiteral("cogs"));
        figures->addLayout(figure(QObject::tr("COGS"), m_cogs, this), 1);
        m_profit = new FittedLabel({}, figureFont, gain, this);
        m_profit->setObjectName(QStringLiteral("profit"));
        QVBoxLayout *profitColumn = figure(QObject::tr("Profit"), m_profit, this);
        m_margin = named(WidgetKit::textLabel({}, AppTypography::caption().font(), AppColors::textSecondary, this), "margin");
        profitColumn->addWidget(m_margin);
        figures->addLayout(profitColumn, 1);
        column->addLayout(figures);
    }

    // Overwrites every field, including the profit color and the time's visibility, so nothing
    // from a sale filled earlier remains.
    void set(const SaleProfitItem &sale)
    {
        m_invoice->setText(sale.invoiceNumber);
        m_customer->setText(sale.customerName);
        // The time label is hidden when saleTime returns no value, rather than shown empty.
        const auto time = BreakdownPeriod::saleTime(sale.createdAt, sale.saleDate);
        m_time->setVisible(time.has_value());
        m_time->setText(time ? formatDateTime(*time, QStringLiteral("MMM d, h:mm AP")) : QString());
        m_revenue->setText(Formatters::currency(sale.total));
        m_cogs->setText(Formatters::currency(sale.cogs));
        m_profit->setText(Formatters::currency(sale.profit));
        WidgetKit::setTextColor(m_profit, signColor(sale.profit));
        // Whole percent: 33.6 shows as "34%".
        m_margin->setText(QString::number(sale.profitMargin, 'f', 0) + QLatin1Char('%'));
    }

private:
    QLabel *m_invoice;
    QLabel *m_customer;
    QLabel *m_time;
    QLabel *m_revenue;
    QLabel *m_cogs;
    QLabel *m_profit;
    QLabel *m_margin;
};

} // namespace

// The period and the optional start and end go to m_range, which supplies both the provider
// filters and the period label.
ProfitBreakdownScreen::ProfitBreakdownScreen(QString period, std::optional<QString> startDate,
                                             std::optional<QString> endDate, ProviderContainer &container,
                                             QWidget *parent)
    : QWidget(parent), m_container(container), m_range(std::move(period), std::move(startDate), std::move(endDate))
{
    setObjectName(QStringLiteral("profitBreakdownScreen"));
    // No parent is given here; orangePage receives the body as the page under the app bar.
    m_body = new ReportValueBody({.errorTitle = tr("Error loading data"), .onRetry = [this] { _invalidate(); }});
    m_appBar = orangePage(this, tr("Profit Breakdown"), m_body);
    // Renders once at construction; later renders come from the m_watch callback.
    _render();
}

void ProfitBreakdownScreen::_invalidate()
{
    // Uses the same filters _render reads, so the entry invalidated is the one being followed.
    m_container.invalidate(profitBreakdownReportProvider, m_range._buildFilters());
}

void ProfitBreakdownScreen::_render()
{
    auto &holder = m_container.read(profitBreakdownReportProvider, m_range._buildFilters());
    // Re-registered on every render so a change to this holder calls _render again.
    m_watch.follow(holder, this, [this] { _render(); });
    if (const ProfitBreakdownModel *report = m_body->show(holder.value(), &holder))
        m_body->setContent(_buildContent(*report));
}

QWidget *ProfitBreakdownScreen::_buildContent(const ProfitBreakdownModel &report)
{
    // Computed once per build and passed to the header builder, so the badge and the count line
    // share one label.
    const QString label = m_range._getPeriodLabel();
    // Without sales, the header still shows above noSalesView, in a plain scroll area instead of
    // the lazy list.
    if (report.sales.isEmpty()) {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *page = new QWidget(scroll);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(profitHeader(report, label, page));
        column->addWidget(noSalesView(page), 1);
        scroll->setWidget(page);
        m_view = scroll;
    } else {
        // A shared copy keeps the data alive for the list's create and bind callbacks after this
        // call returns, since report is only a reference.
        const auto shown = std::make_shared<const ProfitBreakdownModel>(report);
        auto *list = new LazyListView({.estimatedRowHeight = 130, .spacing = 12},
                                      {.kindOf = [](int index) { return index == 0 ? headerKind : saleKind; },
                                       .create = [shown, label](int kind, QWidget *parent) -> QWidget * {
                                           if (kind == headerKind)
                                               return profitHeader(*shown, label, parent);
                                           return new SaleProfitCard(parent);
                                       },
                                       .bind =
                                           [shown](QWidget *row, int index) {
                                               // Index 0 is the header, already built from the
                                               // report in create, so binding it does nothing; a
                                               // sale row at index i shows sales[i - 1].
                                               if (index > 0)
                                                   static_cast<SaleProfitCard *>(row)->set(shown->sales.at(index - 1));
                                           }});
        // One row more than there are sales for the header: 3 sales give 4 rows, the last showing
        // sales[2].
        list->setItemCount(int(report.sales.size()) + 1);
        m_view = list;
    }
    // Both branches set m_view, so the name, frame and pull-to-refresh apply to whichever view was
    // built.
    m_view->setObjectName(QStringLiteral("profitBreakdownView"));
    m_view->setFrameShape(QFrame::NoFrame);
    // The pull gesture invalidates the current filters, like retry; the PullToRefresh is kept in
    // m_pull.
    m_pull = new PullToRefresh(m_view, refreshAtOnce([this] { _invalidate(); }));
    return m_view;
}
