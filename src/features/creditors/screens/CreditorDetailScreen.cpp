/*
 * Builds one creditor's page from two notifiers read afresh for the same id: the customer and the
 * credit sales. The widget tree is built once in the constructor. After that, _render reacts to
 * customer changes by switching the stacked page between loading, error and the scroll content,
 * and by rebuilding the summary card. _renderSales reacts to sales changes by replacing the single
 * widget in the sales section. _buildContent must run before either render, since both use
 * m_scroll, m_column and m_salesHolder. Pull-to-refresh invalidates both notifiers and waits for
 * both, while both record buttons route through openRecordPayment.
 */
#include "features/creditors/screens/CreditorDetailScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/UrlOpener.h"
#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ElidedLabel.h"
#include "core/widgets/InitialAvatar.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/ShownAgain.h"
#include "core/widgets/WidgetKit.h"
#include "features/creditors/providers/CreditorProviders.h"
#include "features/creditors/screens/CreditorScreenParts.h"
#include "features/creditors/screens/RecordPaymentSheet.h"
#include "features/customers/screens/CustomerScreenParts.h"
#include "features/sale/screens/FailedLoadParts.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using customer_screens::text;

namespace {

// Caps how many item lines a sale card lists before it collapses the rest into a "+N more items"
// label.
constexpr int shownLinesPerSale = 3;

// The failure's own message, as the service worded it.
QString messageOf(std::exception_ptr error)
{
    // A null exception_ptr skips the rethrow and falls through to "Unknown error". So does an
    // exception that is not derived from std::exception.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

bool hasPhone(const CustomerModel &customer)
{
    // This needs both a present optional and a non-empty string. An empty phone counts as no
    // phone.
    return customer.phone && !customer.phone->isEmpty();
}

// A card that runs an action when clicked.
class TappableCard : public QWidget
{
public:
    TappableCard(const QString &name, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(name);
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                          .arg(name, AppTheme::cssColor(AppColors::systemGray5)));
    }

protected:
    // The tap fires only on a left-button release that lands inside the card. Pressing and then
    // dragging off before releasing does nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

QLabel *elided(const QString &value, const TextStyle &style, const QColor &color, QWidget *parent)
{
    // Returns an ElidedLabel rather than a plain label, so long text such as receipt numbers or
    // product names is cut to fit.
    auto *label = new ElidedLabel(value, parent);
    label->setFont(style.font());
    WidgetKit::setTextColor(label, color);
    return label;
}

QWidget *badge(const QString &value, QWidget *parent)
{
    // The badge takes the error text colour on a light red background, which matches the red of
    // the sale total.
    QLabel *label = text(value, AppTypography::labelSmall().withWeight(700), AppColors::error, parent);
    label->setObjectName(QStringLiteral("creditBadge"));
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px; padding: 2px 8px;")
                             .arg(AppTheme::cssColor(AppColors::red50)));
    return label;
}

} // namespace

// readAfresh runs in the initializer list using m_id. This works because m_id is declared before
// m_customer and m_sales, so it is already initialized.
CreditorDetailScreen::CreditorDetailScreen(QString id, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_container(container),
      m_customer(container.readAfresh(customerProvider, m_id)), m_sales(container.readAfresh(creditorSalesProvider, m_id))
{
    setObjectName(QStringLiteral("creditorDetailScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    const customer_screens::AppBarParts bar = customer_screens::appBar(QStringLiteral("Creditor Details"), this);
    // The title label is looked up by object name and may be missing. That is why _setTitle and
    // title() both check it for null.
    m_title = bar.bar->findChild<QLabel *>(QStringLiteral("appBarTitle"));
    m_call = new QToolButton(bar.bar);
    m_call->setObjectName(QStringLiteral("callButton"));
    m_call->setIcon(AppIcons::icon(QStringLiteral("phone"), AppColors::nearBlack));
    m_call->setIconSize(QSize(24, 24));
    m_call->setFixedSize(44, 44);
    m_call->setAutoRaise(true);
    m_call->setToolTip(QStringLiteral("Call"));
    m_call->setCursor(Qt::PointingHandCursor);
    // The call button's visibility follows whether customer data has loaded. Whether it is enabled
    // follows whether that customer has a phone.
    connect(m_call, &QToolButton::clicked, this, &CreditorDetailScreen::_call);
    bar.actions->addWidget(m_call);

    m_fab = new CustomButton({.text = QStringLiteral("Record Payment"), .onPressed = [this] { openRecordPayment(); },
                              .variant = ButtonVariant::success, .icon = QStringLiteral("payment")});
    m_fab->setObjectName(QStringLiteral("recordPaymentFab"));

    // The loading view is stack page 0 and the scroll content is page 1. Error views are added as
    // extra pages when a customer load fails.
    m_page = new QStackedWidget;
    m_loadingView = ProgressIndicator::centred(m_page);
    m_page->addWidget(m_loadingView);
    m_page->addWidget(_buildContent());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AdaptiveScaffold(bar.bar, m_page, m_fab));

    connect(&m_customer, &ProviderHolder::changed, this, &CreditorDetailScreen::_render);
    connect(&m_sales, &ProviderHolder::changed, this, &CreditorDetailScreen::_renderSales);
    // Each time the screen is shown again, both notifiers are passed to failed_load::askAgain.
    ShownAgain::watch(this, [this] {
        failed_load::askAgain(m_customer);
        failed_load::askAgain(m_sales);
    });
    // The connections above only react to later changes, so the values the notifiers already hold
    // are rendered once here.
    _render();
    _renderSales();
}

QWidget *CreditorDetailScreen::_buildContent()
{
    m_scroll = new QScrollArea(m_page);
    m_scroll->setObjectName(QStringLiteral("creditorPage"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pageContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(
        QStringLiteral("#pageContent { background: %1; }").arg(AppTheme::cssColor(AppTheme::pageBackground)));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(24, 20, 24, 96);
    m_column->setSpacing(16);
    // Quick actions come first at this point. When the customer loads, _render inserts the summary
    // card at index 0, above them.
    m_column->addWidget(_buildQuickActions(content));

    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(WidgetKit::iconLabel(QStringLiteral("receipt"), AppColors::grey700, 22, IconStyle::filled, content));
    heading->addWidget(text(QStringLiteral("Credit Sales"), AppTypography::titleMedium().withWeight(700),
                            AppColors::nearBlack, content));
    heading->addStretch();
    m_column->addLayout(heading);
    // This holder keeps exactly one sales widget at a time. _renderSales deletes the previous one
    // before adding its replacement.
    m_salesHolder = new QVBoxLayout;
    m_salesHolder->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_salesHolder);
    m_column->addStretch();
    m_scroll->setWidget(content);
    // Pulling down runs _handleRefresh. The returned task lets PullToRefresh wait until both
    // reloads settle.
    m_pullToRefresh = new PullToRefresh(m_scroll, [this] { return _handleRefresh(); });
    return m_scroll;
}

void CreditorDetailScreen::_render()
{
    const AsyncValue<CustomerModel> &value = m_customer.value();
    // Data counts only when a value is held and no error is present. A held value that comes with
    // an error is shown as an error.
    const bool data = !value.hasError() && value.hasValue();
    m_call->setVisible(data);
    m_fab->setVisible(data);
    // An error takes precedence over any held value. The previous error view is deleted, which
    // nulls the QPointer, so each failure leaves one fresh error page in the stack.
    if (value.hasError()) {
        _setTitle(QStringLiteral("Creditor Details"));
        delete m_errorView;
        m_errorView = creditor_screens::statusView({.icon = QStringLiteral("error_outline"),
                                                    .iconColor = AppColors::error,
                                                    .title = QStringLiteral("Failed to load creditor: ")
                                                             + messageOf(value.error()),
                                                    .titleColor = AppColors::nearBlack,
                                                    .onRetry = [this] { m_container.invalidate(customerProvider, m_id); }},
                                                   m_page);
        m_errorView->setObjectName(QStringLiteral("creditorError"));
        m_page->addWidget(m_errorView);
        m_page->setCurrentWidget(m_errorView);
        return;
    }
    // With neither an error nor a value, the loading page is shown and the title falls back to the
    // generic text.
    if (!data) {
        _setTitle(QStringLiteral("Creditor Details"));
        m_page->setCurrentWidget(m_loadingView);
        return;
    }
    const CustomerModel &customer = value.value();
    _setTitle(customer.name);
    m_call->setEnabled(hasPhone(customer));
    // The summary card is rebuilt on every customer change, so the name, phone and amount owed
    // always reflect the latest value.
    delete m_summary;
    m_summary = _buildCreditSummaryCard(customer);
    m_column->insertWidget(0, m_summary);
    m_summary->show();
    m_page->setCurrentWidget(m_scroll);
}

void CreditorDetailScreen::_setTitle(const QString &title)
{
    if (m_title)
        m_title->setText(title);
}

QWidget *CreditorDetailScreen::_buildCreditSummaryCard(const CustomerModel &customer)
{
    // Cards are parented to the scroll area's content widget, the same widget that owns m_column.
    QWidget *parent = m_scroll->widget();
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("creditSummaryCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#creditSummaryCard { background: %1; border-radius: 16px; }")
                            .arg(AppTheme::cssColor(AppColors::systemRed)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    auto *identity = new QHBoxLayout;
    identity->setSpacing(14);
    auto *avatar = new InitialAvatar(56, card);
    avatar->setName(customer.name, AppColors::systemRed, AppColors::white);
    identity->addWidget(avatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *name = text(customer.name, AppTypography::titleLarge().withWeight(700), AppColors::white, card);
    name->setObjectName(QStringLiteral("summaryName"));
    names->addWidget(name);
    // The phone line depends only on the optional being present. An empty string still produces an
    // empty label, whereas hasPhone would reject it.
    if (customer.phone) {
        QLabel *phone = text(*customer.phone, AppTypography::bodyMedium(), AppColors::white, card);
        phone->setObjectName(QStringLiteral("summaryPhone"));
        names->addWidget(phone);
    }
    identity->addLayout(names, 1);
    column->addLayout(identity);
    auto *divider = new QWidget(card);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(WidgetKit::withAlpha(AppColors::white, 0.3))));
    column->addWidget(divider);
    column->addWidget(text(QStringLiteral("Total Amount Owed"), AppTypography::bodyMedium(), AppColors::white, card));
    QLabel *owed = text(Formatters::currency(customer.currentCredit), AppTypography::headlineMedium().withWeight(700),
                        AppColors::white, card);
    owed->setObjectName(QStringLiteral("summaryOwed"));
    column->addWidget(owed);
    return card;
}

QWidget *CreditorDetailScreen::_buildQuickActions(QWidget *parent)
{
    auto *actions = new QWidget(parent);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Both this button and the floating one call openRecordPayment, which refuses to open while
    // the customer is loading or has failed.
    auto *record = new CustomButton({.text = QStringLiteral("Record Payment"), .onPressed = [this] { openRecordPayment(); },
                                     .variant = ButtonVariant::secondary, .icon = QStringLiteral("payment"),
                                     .isFullWidth = true},
                                    actions);
    record->setObjectName(QStringLiteral("recordPaymentButton"));
    auto *edit = new CustomButton({.text = QStringLiteral("Edit Info"), .onPressed = [this] { _editInfo(); },
                                   .variant = ButtonVariant::secondary, .icon = QStringLiteral("edit"),
                                   .isFullWidth = true},
                                  actions);
    edit->setObjectName(QStringLiteral("editInfoButton"));
    row->addWidget(record, 1);
    row->addWidget(edit, 1);
    return actions;
}

void CreditorDetailScreen::_renderSales()
{
    QWidget *parent = m_scroll->widget();
    const AsyncValue<QList<SaleModel>> &value = m_sales.value();
    // Deleting the previous content nulls m_salesContent. On the first call it is already null, so
    // the delete does nothing.
    delete m_salesContent;
    if (value.hasError()) {
        QLabel *failure = text(QStringLiteral("Failed to load sales: ") + messageOf(value.error()),
                               AppTypography::bodyMedium(), AppColors::error, parent);
        failure->setWordWrap(true);
        failure->setObjectName(QStringLiteral("salesError"));
        m_salesContent = failure;
    } else if (!value.hasValue()) {
        // The sales section shows a smaller spinner than the full-page loading view.
        m_salesContent = ProgressIndicator::centred(parent, 28);
        m_salesContent->setObjectName(QStringLiteral("salesLoading"));
    } else {
        m_salesContent = _buildSalesList(value.value(), parent);
    }
    m_salesHolder->addWidget(m_salesContent);
    // This show() call is needed because a widget added to an already visible parent stays hidden
    // until shown.
    m_salesContent->show();
}

QWidget *CreditorDetailScreen::_buildSalesList(const QList<SaleModel> &sales, QWidget *parent)
{
    if (sales.isEmpty()) {
        // An empty list gets a status view with no retry action, since nothing failed.
        QWidget *empty = creditor_screens::statusView({.icon = QStringLiteral("receipt"),
                                                       .iconColor = AppColors::grey400,
                                                       .title = QStringLiteral("No credit sales found"),
                                                       .titleColor = AppColors::grey600},
                                                      parent);
        empty->setObjectName(QStringLiteral("noSales"));
        return empty;
    }
    auto *list = new QWidget(parent);
    list->setObjectName(QStringLiteral("salesList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const SaleModel &sale : sales)
        column->addWidget(_buildSaleCard(sale, list));
    return list;
}

QWidget *CreditorDetailScreen::_buildSaleCard(const SaleModel &sale, QWidget *parent)
{
    // The id is copied so the tap lambda does not hold a reference to the sale, which does not
    // outlive this call.
    const QString saleId = sale.id;
    auto *card = new TappableCard(QStringLiteral("saleCard"), [this, saleId] { _openReceipt(saleId); }, parent);
    card->setProperty("saleId", sale.id);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->addWidget(badge(QStringLiteral("CREDIT"), card));
    top->addStretch();
    QLabel *date = text(sale.createdAt ? Formatters::date(*sale.createdAt) : QStringLiteral("-"),
                        AppTypography::bodySmall(), AppColors::grey600, card);
    date->setObjectName(QStringLiteral("saleDate"));
    top->addWidget(date);
    column->addLayout(top);

    auto *second = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel *receipt = elided(sale.receiptNumber, AppTypography::bodyLarge().withWeight(600), AppColors::nearBlack, card);
    receipt->setObjectName(QStringLiteral("saleReceiptNumber"));
    names->addWidget(receipt);
    const qsizetype lines = sale.items.size();
    // The count is pluralised by exact match: 1 gives "1 item", while 0 or 2 give "0 items" and "2
    // items".
    QLabel *count = text(QString::number(lines) + QStringLiteral(" item") + (lines == 1 ? QString() : QStringLiteral("s")),
                         AppTypography::bodySmall(), AppColors::grey600, card);
    count->setObjectName(QStringLiteral("saleItemCount"));
    names->addWidget(count);
    second->addLayout(names, 1);
    QLabel *total = text(Formatters::currency(sale.total), AppTypography::titleMedium().withWeight(700), AppColors::error, card);
    total->setObjectName(QStringLiteral("saleTotal"));
    second->addWidget(total, 0, Qt::AlignTop);
    column->addLayout(second);

    if (!sale.items.isEmpty()) {
        auto *divider = new QWidget(card);
        divider->setFixedHeight(1);
        divider->setAttribute(Qt::WA_StyledBackground);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
        column->addWidget(divider);
        // At most shownLinesPerSale lines are listed. For example, five items give three lines
        // followed by "+2 more items".
        for (qsizetype i = 0; i < qMin<qsizetype>(lines, shownLinesPerSale); ++i) {
            const SaleItemModel &item = sale.items.at(i);
            auto *row = new QHBoxLayout;
            QLabel *name = elided(QString::number(item.quantity) + QStringLiteral("x ") + item.productName,
                                  AppTypography::bodySmall(), AppColors::nearBlack, card);
            name->setObjectName(QStringLiteral("saleLine"));
            row->addWidget(name, 1);
            row->addWidget(text(Formatters::currency(item.subtotal), AppTypography::bodySmall(), AppColors::grey600, card));
            column->addLayout(row);
        }
        if (lines > shownLinesPerSale) {
            QLabel *more = text(QStringLiteral("+") + QString::number(lines - shownLinesPerSale) + QStringLiteral(" more items"),
                                AppTypography::bodySmall(), AppColors::systemOrange, card);
            QFont italic = more->font();
            italic.setItalic(true);
            more->setFont(italic);
            more->setObjectName(QStringLiteral("moreItems"));
            column->addWidget(more);
        }
    }
    return card;
}

ModalOverlay *CreditorDetailScreen::openRecordPayment()
{
    // This returns nullptr without opening anything unless customer data is present and
    // error-free. The same rule as _render keeps the buttons consistent.
    const AsyncValue<CustomerModel> &value = m_customer.value();
    if (value.hasError() || !value.hasValue())
        return nullptr;
    return RecordPaymentSheet::open(this, m_id, m_container);
}

QCoro::Task<> CreditorDetailScreen::_handleRefresh()
{
    // These locals are references to the notifiers. After each suspension the coroutine reaches
    // them through the locals, not through this.
    AsyncNotifier<CustomerModel> &customer = m_customer;
    AsyncNotifier<QList<SaleModel>> &sales = m_sales;
    // Both are invalidated before either is awaited, so the two reloads run together rather than
    // one after the other.
    customer.invalidate();
    sales.invalidate();
    // Failures are swallowed so the refresh always completes. Any error reaches the screen through
    // the changed signals and the render methods.
    try {
        co_await customer.future();
    } catch (...) {
    }
    try {
        co_await sales.future();
    } catch (...) {
    }
}

void CreditorDetailScreen::_call()
{
    // The phone is checked again at click time, because the customer value may have changed since
    // the button was enabled.
    const AsyncValue<CustomerModel> &value = m_customer.value();
    if (value.hasValue() && hasPhone(value.value()))
        UrlOpener::instance().openIfPossible(UrlOpener::telephoneLink(*value.value().phone));
}

void CreditorDetailScreen::_editInfo()
{
    // Without a router above this widget, the tap does nothing.
    if (AppRouter *router = AppRouter::of(this))
        router->push(Location::withIds(QStringLiteral("/customers/edit/:id"), {m_id}));
}

void CreditorDetailScreen::_openReceipt(const QString &saleId)
{
    if (AppRouter *router = AppRouter::of(this))
        router->push(Location::withIds(QStringLiteral("/receipt/:id"), {saleId}));
}

QString CreditorDetailScreen::title() const
{
    return m_title ? m_title->text() : QString();
}

QString CreditorDetailScreen::pageState() const
{
    if (m_page->currentWidget() == m_loadingView)
        return QStringLiteral("loading");
    // Any page that is neither loading nor the scroll content is reported as "error", which covers
    // every error view added by _render.
    return m_page->currentWidget() == m_scroll ? QStringLiteral("data") : QStringLiteral("error");
}
