/*
 * Shows every sale of one period. The filters built by m_range pick the sales-breakdown report,
 * and _render reads that report's holder and follows it through m_watch with itself as the
 * callback. ReportValueBody gets the loaded report. With no sales the content is a plain page: the
 * summary card over the no-sales view. Otherwise it is a LazyListView whose row 0 is the summary
 * card and whose row n is the card for sale n - 1. Retry and pull-to-refresh both invalidate the
 * same provider key. Tapping a sale card pushes the "receipt" route with that sale's id.
 */
#include "features/reports/screens/SalesBreakdownScreen.h"

#include "core/routing/AppRouter.h"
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
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace reports;
using namespace report_parts;

namespace {

// Row kinds for the lazy list: only index 0 gets summaryKind, and every later index gets saleKind.
constexpr int summaryKind = 0;
constexpr int saleKind = 1;
constexpr QColor saleGreen = AppColors::systemGreen;

// Sets the object name and returns the same label, so a label can be built, named and stored in
// one expression.
QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The green card of the period's total over the list.
class BreakdownSummaryCard : public QFrame
{
public:
    explicit BreakdownSummaryCard(QWidget *parent) : QFrame(parent)
    {
        setObjectName(QStringLiteral("breakdownSummary"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#breakdownSummary { background: %1; border-radius: 16px; }")
                          .arg(AppTheme::cssColor(saleGreen)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->addWidget(WidgetKit::textLabel(tr("Total Sales"), AppTypography::bodyMedium().withWeight(500).font(), Qt::white, this));
        top->addStretch(1);
        // The badge and the two labels below start empty; set fills them for each report.
        m_period = named(badge({}, AppColors::black12, Qt::white, this), "periodBadge");
        top->addWidget(m_period);
        column->addLayout(top);
        m_total = named(WidgetKit::textLabel({}, AppTypography::headlineMedium().withWeight(700).font(), Qt::white, this), "summaryTotal");
        column->addWidget(m_total);
        m_count = named(WidgetKit::textLabel({}, AppTypography::bodyMedium().font(), Qt::white, this), "summaryCount");
        column->addWidget(m_count);
    }

    // Fills all three labels from the report. For example, a salesCount of 3 gives "3
    // transactions", and the total goes through Formatters::currency.
    void set(const SalesBreakdownModel &report, const QString &periodLabel)
    {
        m_period->setText(periodLabel);
        m_total->setText(Formatters::currency(report.totalSales));
        m_count->setText(QString::number(report.salesCount) + tr(" transactions"));
    }

private:
    QLabel *m_period;
    QLabel *m_total;
    QLabel *m_count;
};

// One sale: invoice and total, customer and payment status, time and items.
class SaleBreakdownCard : public QFrame
{
public:
    // open receives the sale's id and is called from mouseReleaseEvent; the card keeps its own
    // copy of the callback.
    SaleBreakdownCard(std::function<void(const QString &)> open, QWidget *parent)
        : QFrame(parent), m_open(std::move(open))
    {
        setObjectName(QStringLiteral("saleBreakdownCard"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#saleBreakdownCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                          .arg(AppTheme::cssColor(AppColors::border)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 12, 12);
        row->setSpacing(12);
        row->addWidget(WidgetKit::iconLabel(QStringLiteral("receipt"), saleGreen, 28, IconStyle::outlined, this), 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        auto *first = new QHBoxLayout;
        // Stretch factor 1 lets the elided invoice take whatever width the total leaves.
        m_invoice = named(new ElidedLabel(AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, this), "invoice");
        first->addWidget(m_invoice, 1);
        m_total = named(WidgetKit::textLabel({}, AppTypography::bodyMedium().withWeight(700).font(), saleGreen, this), "saleTotal");
        first->addWidget(m_total);
        column->addLayout(first);
        auto *second = new QHBoxLayout;
        m_customer = named(new ElidedLabel(AppTypography::bodySmall().font(), AppColors::textSecondary, this), "customer");
        second->addWidget(m_customer, 1);
        m_statusHolder = new QHBoxLayout;
        second->addLayout(m_statusHolder);
        column->addLayout(second);
        m_time = named(WidgetKit::textLabel({}, AppTypography::bodySmall().font(), AppColors::textSecondary, this), "saleTime");
        column->addWidget(m_time);
        m_items = named(WidgetKit::textLabel({}, AppTypography::bodySmall().font(), AppColors::textSecondary, this), "itemsCount");
        column->addWidget(m_items);
        row->addLayout(column, 1);
        row->addWidget(WidgetKit::iconLabel(QStringLiteral("chevron_right"), AppColors::grey400, 20, IconStyle::filled, this));
    }

    // May run again on the same card when the list rebinds it. The old status badge is deleted
    // before a new one is added, so badges never pile up in m_statusHolder. On the first call
    // m_status is nullptr, and deleting it does nothing.
    void set(const SaleBreakdownItem &sale)
    {
        m_id = sale.id;
        m_invoice->setText(sale.invoiceNumber);
        m_total->setText(Formatters::currency(sale.total));
        m_customer->setText(sale.customerName);
        delete m_status;
        // Exact, case-sensitive match. "paid" gets the positive colours and "statusPaid"; anything
        // else, such as "partial", gets the warning colours and "statusOther".
        const bool paid = sale.paymentStatus == QLatin1String("paid");
        m_status = named(badge(sale.paymentStatus.toUpper(), paid ? AppColors::positiveTint : AppColors::warningTint,
                               paid ? AppColors::positiveStrong : AppColors::warningStrong, this),
                         paid ? "statusPaid" : "statusOther");
        m_statusHolder->addWidget(m_status);
        // With no usable time the label is hidden and its text cleared, so a rebound card shows no
        // stale time.
        const auto time = BreakdownPeriod::saleTime(sale.createdAt, sale.saleDate);
        m_time->setVisible(time.has_value());
        m_time->setText(time ? formatDateTime(*time, QStringLiteral("MMM d, yyyy • h:mm AP")) : QString());
        // Hidden at 0 items. 1 gives "1 item" and 2 gives "2 items".
        m_items->setVisible(sale.itemsCount > 0);
        m_items->setText(QString::number(sale.itemsCount) + (sale.itemsCount >= 2 ? tr(" items") : tr(" item")));
    }

protected:
    // Opens only for a left-button release inside the card, so dragging off it cancels. It also
    // waits until set has given a non-empty id.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_id.isEmpty())
            m_open(m_id);
    }

private:
    std::function<void(const QString &)> m_open;
    QString m_id;
    QLabel *m_invoice;
    QLabel *m_total;
    QLabel *m_customer;
    QHBoxLayout *m_statusHolder;
    QLabel *m_status = nullptr;
    QLabel *m_time;
    QLabel *m_items;
};

} // namespace

// The constructor ends with the first _render. The period and optional dates live in m_range,
// which builds the filters for every read and invalidate.
SalesBreakdownScreen::SalesBreakdownScreen(QString period, std::optional<QString> startDate,
                                           std::optional<QString> endDate, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_range(std::move(period), std::move(startDate), std::move(endDate))
{
    setObjectName(QStringLiteral("salesBreakdownScreen"));
    m_body = new ReportValueBody({.errorTitle = tr("Error loading sales"), .onRetry = [this] {
                                      m_container.invalidate(salesBreakdownReportProvider, m_range._buildFilters());
                                  }});
    m_appBar = orangePage(this, tr("Sales Breakdown"), m_body);
    _render();
}

// Reads the holder for the current filters and follows it. show returns a report only when the
// holder has one, and only then is the content rebuilt.
void SalesBreakdownScreen::_render()
{
    auto &holder = m_container.read(salesBreakdownReportProvider, m_range._buildFilters());
    m_watch.follow(holder, this, [this] { _render(); });
    if (const SalesBreakdownModel *report = m_body->show(holder.value(), &holder))
        m_body->setContent(_buildContent(*report));
}

QWidget *SalesBreakdownScreen::_buildContent(const SalesBreakdownModel &report)
{
    // A shared, immutable copy is captured by bind, so rows bound later still see this report
    // after the caller's reference is gone.
    const auto shown = std::make_shared<const SalesBreakdownModel>(report);
    const QString label = m_range._getPeriodLabel();
    // This path builds no list and no pull-to-refresh.
    if (report.sales.isEmpty()) {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(16, 16, 16, 16);
        auto *summary = new BreakdownSummaryCard(page);
        summary->set(report, label);
        column->addWidget(summary);
        column->addWidget(noSalesView(page), 1);
        return page;
    }
    const auto open = [this](const QString &id) { _openReceipt(id); };
    // Rows are created per kind and filled by bind. Index 0 gets the summary; any other index
    // reads sales[index - 1].
    m_list = new LazyListView({.estimatedRowHeight = 110, .spacing = 12},
                              {.kindOf = [](int index) { return index == 0 ? summaryKind : saleKind; },
                               .create = [open](int kind, QWidget *parent) -> QWidget * {
                                   if (kind == summaryKind)
                                       return new BreakdownSummaryCard(parent);
                                   return new SaleBreakdownCard(open, parent);
                               },
                               .bind =
                                   [shown, label](QWidget *row, int index) {
                                       if (index == 0)
                                           static_cast<BreakdownSummaryCard *>(row)->set(*shown, label);
                                       else
                                           static_cast<SaleBreakdownCard *>(row)->set(shown->sales.at(index - 1));
                                   }});
    m_list->setObjectName(QStringLiteral("salesBreakdownList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // One row more than the sales, for the summary. With 3 sales there are 4 rows, and row 2 binds
    // sales[1].
    m_list->setItemCount(int(report.sales.size()) + 1);
    // Pulling invalidates the same provider key as the body's retry.
    m_pull = new PullToRefresh(m_list, refreshAtOnce([this] {
        m_container.invalidate(salesBreakdownReportProvider, m_range._buildFilters());
    }));
    return m_list;
}

void SalesBreakdownScreen::_openReceipt(const QString &id)
{
    // Without a router above this widget, tapping does nothing.
    if (AppRouter *router = AppRouter::of(this))
        router->pushNamed(QStringLiteral("receipt"), {{QStringLiteral("id"), id}});
}
