/*
 * Shows the list of sale returns held by the returns provider, and lets the user open one or start
 * a new return. The screen watches a SaleReturnNotifier and redraws on each change. A stacked body
 * switches between a spinner, an error text, an empty text and a lazily built list of ReturnCard
 * rows. Rows are rebound by index to the notifier's current value rather than to a copy. Refresh
 * watches the notifier returned by refreshSaleReturns in the same way. The cards and the floating
 * button navigate through the router.
 */
#include "features/returns/screens/SaleReturnsScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/TappableFrame.h"
#include "core/widgets/WidgetKit.h"
#include "features/returns/providers/SaleReturnProviders.h"
#include "features/returns/screens/ReturnScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace returns_detail;

namespace {

constexpr QColor returnRed = AppColors::systemRed;

// One return: a red undo badge, its number, the sale it came from and its
// date, and its total in red. A click opens its detail.
class ReturnCard : public TappableFrame
{
public:
    ReturnCard(const std::function<void(const QString &)> &onTap, QWidget *parent)
        : TappableFrame([this, onTap] { onTap(m_id); }, parent)
    {
        setObjectName(QStringLiteral("returnCard"));
        setStyleSheet(QStringLiteral("#returnCard { background: white; border: 1px solid %1; border-radius: 12px; }"
                                     "#returnCard:hover { border-color: %2; }")
                          .arg(AppTheme::cssColor(AppColors::grey200), AppTheme::cssColor(AppColors::grey400)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(14);
        auto *badge = WidgetKit::iconLabel(QStringLiteral("undo"), returnRed, 22, IconStyle::filled, this);
        badge->setFixedSize(44, 44);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 22px;").arg(tintCss(returnRed, 0.1)));
        row->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_number = label("returnNumber", AppTypography::bodyLarge().withWeight(600).font(), AppColors::grey900);
        texts->addWidget(m_number);
        m_sale = label("returnSale", AppTypography::bodySmall().font(), AppColors::grey600);
        texts->addWidget(m_sale);
        m_date = label("returnDate", AppTypography::bodySmall().font(), AppColors::grey600);
        texts->addWidget(m_date);
        row->addLayout(texts, 1);
        m_total = label("returnTotal", AppTypography::titleMedium().withWeight(700).font(), returnRed);
        row->addWidget(m_total, 0, Qt::AlignVCenter);
    }

    void setReturn(const SaleReturnModel &record)
    {
        m_id = record.id;
        m_number->setText(record.returnNumber);
        // Shows the invoice when the record has one, else the raw sale id.
        m_sale->setText(QStringLiteral("Sale: ") + record.saleInvoice.value_or(record.saleId));
        m_date->setText(dayLabel(record.returnDate));
        m_total->setText(Formatters::currency(record.total));
    }

private:
    QLabel *label(const char *objectName, const QFont &font, const QColor &color)
    {
        QLabel *text = WidgetKit::textLabel(QString(), font, color, this);
        text->setObjectName(QString::fromLatin1(objectName));
        return text;
    }

    QString m_id;
    QLabel *m_number = nullptr;
    QLabel *m_sale = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_total = nullptr;
};

} // namespace

SaleReturnsScreen::SaleReturnsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("saleReturnsScreen"));
    m_appBar = AppBar::forPage(this, tr("Sale Returns"));
    m_appBar->addAction(QStringLiteral("refresh"), tr("Refresh"), [this] { refresh(); })
        ->setObjectName(QStringLiteral("refreshButton"));

    m_processButton = new CustomButton({.text = tr("Process Return"),
                                        .onPressed = [this] { _processReturn(); },
                                        .size = ButtonSize::large,
                                        .icon = QStringLiteral("add")});
    m_processButton->setObjectName(QStringLiteral("processReturnButton"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new AdaptiveScaffold({.appBar = m_appBar, .body = _buildBody(), .floatingActionButton = m_processButton}));
    // _watch renders at once, so the body starts on whatever state the notifier already holds.
    _watch(container.read(saleReturnNotifierProvider));
}

QWidget *SaleReturnsScreen::_buildBody()
{
    m_body = new QStackedWidget;
    // Page order matters: _render picks index 0 for loading, 1 for error and 2 for empty, and
    // reaches the list by widget.
    m_body->addWidget(CentredPage::middle(new BusySpinner(36, AppColors::primary), QStringLiteral("loading")));

    m_error = WidgetKit::textLabel(QString(), AppTypography::bodyLarge().font(), AppColors::grey800);
    m_error->setObjectName(QStringLiteral("errorText"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_body->addWidget(CentredPage::middle(m_error, QStringLiteral("error")));

    auto *empty = WidgetKit::textLabel(tr("No returns found"), AppTypography::bodyLarge().font(), AppColors::grey600);
    empty->setObjectName(QStringLiteral("emptyText"));
    m_body->addWidget(CentredPage::middle(empty, QStringLiteral("empty")));

    const auto open = [this](const QString &id) { _showReturnDetails(id); };
    // The bottom margin of 96 leaves extra space below the last card.
    m_list = new LazyListView({.estimatedRowHeight = 88, .spacing = 12, .margins = {16, 16, 16, 96}},
                              {.create = [open](int, QWidget *parent) { return new ReturnCard(open, parent); },
                               .bind = [this](QWidget *row, int index) {
                                   // A row can be bound while the notifier holds no value, so bind
                                   // checks first. The index stays in range because _render sets
                                   // the item count to the value's size.
                                   if (m_returns && m_returns->value().hasValue())
                                       static_cast<ReturnCard *>(row)->setReturn(m_returns->value().value().at(index));
                               }});
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    m_body->addWidget(m_list);
    return m_body;
}

QString SaleReturnsScreen::shownView() const
{
    // Yields "loading", "error", "empty" or "list", the object names given to the stacked pages.
    return m_body->currentWidget()->objectName();
}

QString SaleReturnsScreen::errorText() const
{
    return m_error->text();
}

void SaleReturnsScreen::refresh()
{
    _watch(refreshSaleReturns(m_container));
}

void SaleReturnsScreen::_watch(SaleReturnNotifier &returns)
{
    // Cuts the old notifier off so a replaced one no longer triggers redraws.
    if (m_returns)
        disconnect(m_returns, nullptr, this, nullptr);
    m_returns = &returns;
    connect(m_returns, &ProviderHolder::changed, this, &SaleReturnsScreen::_render);
    _render();
}

void SaleReturnsScreen::_render()
{
    // Each non-content state sets the item count to 0, so no row is left bound to a value that is
    // gone.
    const AsyncValue<SaleReturnNotifier::Returns> &value = m_returns->value();
    if (value.isLoading()) {
        m_body->setCurrentIndex(0);
        m_list->setItemCount(0);
    } else if (value.hasError()) {
        m_error->setText(tr("Error: ") + getErrorMessage(value.error()));
        m_body->setCurrentIndex(1);
        m_list->setItemCount(0);
    } else if (value.value().isEmpty()) {
        m_body->setCurrentIndex(2);
        m_list->setItemCount(0);
    } else {
        m_body->setCurrentWidget(m_list);
        m_list->setItemCount(int(value.value().size()));
    }
}

void SaleReturnsScreen::_showReturnDetails(const QString &id)
{
    // If AppRouter::of finds no router, the tap does nothing.
    if (AppRouter *router = AppRouter::of(this))
        router->pushNamed(QStringLiteral("return-detail"), {{QStringLiteral("id"), id}});
}

void SaleReturnsScreen::_processReturn()
{
    if (AppRouter *router = AppRouter::of(this))
        router->pushNamed(QStringLiteral("add-return"));
}
