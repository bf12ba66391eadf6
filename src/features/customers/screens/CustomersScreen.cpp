/*
 * Lists customers as cards in a PagedListView fed by the customer list notifier. A badge button
 * for customers with credit opens a dialog listing them. The constructor connects both holders'
 * changed signals to rebuild the list and the badge, builds once from whatever state already
 * exists, then defers the first load. Search text, the active filter, refresh, paging at the
 * list's end and reappearing on screen each become calls on m_customers or m_withCredit; rendering
 * only reads their state. Cards and credit rows send clicks to _openCustomer, which pushes the
 * detail route.
 */
#include "features/customers/screens/CustomersScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTypography.h"
#include "core/utils/DecimalText.h"
#include "core/utils/Formatters.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CountBadgeButton.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ElidedLabel.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/InitialAvatar.h"
#include "core/widgets/PagedListView.h"
#include "core/widgets/ShownAgain.h"
#include "core/widgets/TappableFrame.h"
#include "core/widgets/WidgetKit.h"
#include "features/customers/screens/CustomerScreenParts.h"
#include "features/sale/screens/FailedLoadParts.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace customer_screens;

namespace {

// The current credit as a share of the limit, without decimals ("0%" without a limit).
QString usageText(const CustomerModel &customer)
{
    // A limit of zero or less gives "0%", which also avoids dividing by zero. Example: 750 of 1000
    // gives "75%", and 1005 of 1000 gives 100.5, which std::round takes to "101%".
    if (customer.creditLimit <= 0)
        return QStringLiteral("0%");
    const double usage = customer.currentCredit / customer.creditLimit * 100;
    return QString::number(qint64(std::round(usage))) + QLatin1Char('%');
}

bool isOverLimit(const CustomerModel &customer)
{
    // Credit equal to the limit is not over it, and a customer without a positive limit is never
    // over.
    return customer.creditLimit > 0 && customer.currentCredit > customer.creditLimit;
}

using Avatar = InitialAvatar;

// A small rounded label on a pale fill, with an optional icon.
QWidget *chip(const QString &objectName, const QString &icon, const QColor &color, const QColor &fill,
              QLabel **textOut, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector uses the caller's object name, so the rounding and fill stay on the box and do
    // not reach the inner label.
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }")
                           .arg(objectName, AppTheme::cssColor(fill)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(4);
    if (!icon.isEmpty())
        row->addWidget(WidgetKit::iconLabel(icon, color, 14, IconStyle::filled, box));
    // The label starts empty and is handed back through textOut, which is written unconditionally
    // and so must not be null.
    QLabel *label = text({}, AppTypography::labelSmall().withWeight(600), color, box);
    label->setObjectName(objectName + QStringLiteral("Text"));
    row->addWidget(label);
    *textOut = label;
    return box;
}

// One credit figure: a small grey label over a bold value in a colour.
class CreditInfo : public QWidget
{
public:
    CreditInfo(const QString &label, const QString &name, QWidget *parent) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(text(label, AppTypography::labelSmall(), AppColors::grey600, this));
        // The value starts empty in systemGray; setValue replaces both its text and its colour.
        m_value = text({}, AppTypography::bodyMedium().withWeight(700), AppColors::systemGray, this);
        m_value->setObjectName(name);
        column->addWidget(m_value);
    }

    void setValue(const QString &value, const QColor &color)
    {
        m_value->setText(value);
        WidgetKit::setTextColor(m_value, color);
    }

private:
    QLabel *m_value = nullptr;
};

// A customer as a card; a click opens the customer.
class CustomerCard : public QWidget
{
public:
    // bindCard may call setCustomer on the same card more than once, so a click reports the id
    // from the latest call.
    CustomerCard(std::function<void(const QString &)> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("customerCard"));
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        // One style sheet on the card styles both the card frame and the divider child, by object
        // name.
        setStyleSheet(QStringLiteral("#customerCard { background: white; border: 1px solid %1; border-radius: 12px; }"
                                     "#cardDivider { background: %1; }")
                          .arg(AppTheme::cssColor(AppColors::systemGray5)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        column->addLayout(_buildHeader());

        m_contact = new QWidget(this);
        auto *contactRow = new QHBoxLayout(m_contact);
        contactRow->setContentsMargins(0, 0, 0, 0);
        contactRow->setSpacing(8);
        contactRow->addWidget(WidgetKit::iconLabel(QStringLiteral("contact_phone"), AppColors::systemGray, 16,
                                                   IconStyle::outlined, m_contact));
        m_contactText = new ElidedLabel(m_contact);
        m_contactText->setObjectName(QStringLiteral("contactInfo"));
        m_contactText->setFont(AppTypography::bodySmall().font());
        WidgetKit::setTextColor(m_contactText, AppColors::grey600);
        contactRow->addWidget(m_contactText, 1);
        column->addWidget(m_contact);

        m_divider = new QWidget(this);
        m_divider->setObjectName(QStringLiteral("cardDivider"));
        m_divider->setAttribute(Qt::WA_StyledBackground);
        m_divider->setFixedHeight(1);
        column->addWidget(m_divider);
        m_credit = new QWidget(this);
        auto *creditRow = new QHBoxLayout(m_credit);
        creditRow->setContentsMargins(0, 0, 0, 0);
        m_limit = new CreditInfo(QStringLiteral("Credit Limit"), QStringLiteral("creditLimitValue"), m_credit);
        m_used = new CreditInfo(QStringLiteral("Used"), QStringLiteral("usedValue"), m_credit);
        m_available = new CreditInfo(QStringLiteral("Available"), QStringLiteral("availableValue"), m_credit);
        creditRow->addWidget(m_limit, 1);
        creditRow->addWidget(m_used, 1);
        creditRow->addWidget(m_available, 1);
        column->addWidget(m_credit);

        m_discount = new QWidget(this);
        auto *discountRow = new QHBoxLayout(m_discount);
        discountRow->setContentsMargins(0, 0, 0, 0);
        discountRow->addWidget(chip(QStringLiteral("discountChip"), QStringLiteral("discount"),
                                    AppColors::positiveStrong, AppColors::positiveTint, &m_discountText, m_discount));
        discountRow->addStretch();
        column->addWidget(m_discount);
    }

    // Each call sets every part of the card, including the ones it hides, so nothing carries over
    // from a previous customer.
    void setCustomer(const CustomerModel &customer)
    {
        m_id = customer.id;
        setProperty("customerId", customer.id);
        // Active customers get the primary colour on orange; inactive ones get grey on grey.
        m_avatar->setName(customer.name, customer.isActive ? AppTheme::primaryColor : AppColors::grey500,
                          customer.isActive ? AppColors::orange50 : AppColors::grey200);
        m_name->setText(customer.name);
        // The company line is hidden only when the optional is absent; a present empty name still
        // takes up a line.
        m_company->setVisible(customer.companyName.has_value());
        m_company->setText(customer.companyName.value_or(QString()));
        m_inactive->setVisible(!customer.isActive);

        const QString contact = customer.contactInfo();
        m_contact->setVisible(!contact.isEmpty());
        m_contactText->setText(contact);

        // Without a positive limit the divider and the credit row are hidden, though their values
        // are still set.
        const bool hasLimit = customer.creditLimit > 0;
        m_divider->setVisible(hasLimit);
        m_credit->setVisible(hasLimit);
        m_limit->setValue(Formatters::currency(customer.creditLimit), AppColors::systemGray);
        m_used->setValue(Formatters::currency(customer.currentCredit),
                         isOverLimit(customer) ? AppColors::error : AppColors::systemGray);
        // Available is the limit minus the current credit and can be negative. Its colour follows
        // hasCreditAvailable rather than the sign of this difference.
        m_available->setValue(Formatters::currency(customer.creditLimit - customer.currentCredit),
                              customer.hasCreditAvailable() ? AppColors::success : AppColors::error);

        // The chip is hidden at a discount of 0; its text is built from writeDecimalText followed
        // by "% Discount".
        m_discount->setVisible(customer.discountPercentage > 0);
        m_discountText->setText(writeDecimalText(customer.discountPercentage) + QStringLiteral("% Discount"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap fires on release only when the left button is let go inside the card, so
        // dragging off the card cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap(m_id);
    }

private:
    QHBoxLayout *_buildHeader()
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        m_avatar = new Avatar(48, this);
        row->addWidget(m_avatar);
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        m_name = text({}, AppTypography::titleMedium().withWeight(600), AppColors::nearBlack, this);
        m_name->setObjectName(QStringLiteral("customerName"));
        names->addWidget(m_name);
        m_company = text({}, AppTypography::bodySmall(), AppColors::grey600, this);
        m_company->setObjectName(QStringLiteral("companyName"));
        names->addWidget(m_company);
        row->addLayout(names, 1);
        QLabel *inactiveText = nullptr;
        // The inactive chip has no icon. Its text is set once here, while setCustomer only toggles
        // its visibility.
        m_inactive =
            chip(QStringLiteral("inactiveChip"), {}, AppColors::grey500, AppColors::grey200, &inactiveText, this);
        inactiveText->setText(QStringLiteral("Inactive"));
        row->addWidget(m_inactive, 0, Qt::AlignTop);
        return row;
    }

    std::function<void(const QString &)> m_onTap;
    QString m_id;
    Avatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_company = nullptr;
    QWidget *m_inactive = nullptr;
    QWidget *m_contact = nullptr;
    QLabel *m_contactText = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_credit = nullptr;
    CreditInfo *m_limit = nullptr;
    CreditInfo *m_used = nullptr;
    CreditInfo *m_available = nullptr;
    QWidget *m_discount = nullptr;
    QLabel *m_discountText = nullptr;
};

// One customer in the credit dialog; a click opens the customer.
class CreditRow : public TappableFrame
{
public:
    CreditRow(const CustomerModel &customer, std::function<void()> onTap, QWidget *parent)
        : TappableFrame(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("creditRow"));
        setProperty("customerId", customer.id);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 8, 4, 8);
        row->setSpacing(12);
        auto *avatar = new Avatar(40, this);
        avatar->setName(customer.name, AppTheme::primaryColor, AppColors::orange50);
        row->addWidget(avatar);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *name = text(customer.name, AppTypography::bodyMedium().withWeight(600), AppColors::nearBlack, this);
        name->setObjectName(QStringLiteral("creditName"));
        texts->addWidget(name);
        QLabel *credit = text(QStringLiteral("Credit: ") + Formatters::currency(customer.currentCredit)
                                  + QStringLiteral(" / ") + Formatters::currency(customer.creditLimit),
                              AppTypography::bodySmall(), AppColors::grey600, this);
        credit->setObjectName(QStringLiteral("creditLine"));
        texts->addWidget(credit);
        row->addLayout(texts, 1);
        // The usage figure is red when over the limit and amber otherwise.
        QLabel *usage = text(usageText(customer), AppTypography::titleSmall().withWeight(700),
                             isOverLimit(customer) ? AppColors::error : AppColors::amber600, this);
        usage->setObjectName(QStringLiteral("creditUsage"));
        row->addWidget(usage);
    }
};

} // namespace

CustomersScreen::CustomersScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_customers(container.read(customerListProvider)),
      m_withCredit(container.read(customersWithCreditProvider))
{
    setObjectName(QStringLiteral("customersScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    // The floating button and the title-bar button both lead to _openAddCustomer.
    auto *fab = new CustomButton({.text = QStringLiteral("Add Customer"), .onPressed = [this] { _openAddCustomer(); },
                                  .variant = ButtonVariant::primary, .icon = QStringLiteral("person_add")});
    fab->setObjectName(QStringLiteral("addCustomerFab"));
    QWidget *bar = _buildAppBar();
    QWidget *body = _buildBody();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AdaptiveScaffold(bar, body, fab));

    // Every change of list state rebuilds the view from the whole state, while a change in the
    // credit list only refreshes the badge.
    connect(&m_customers, &ProviderHolder::changed, this, &CustomersScreen::_buildCustomerList);
    connect(&m_withCredit, &ProviderHolder::changed, this, &CustomersScreen::_showCreditButton);
    _buildCustomerList();
    _showCreditButton();
    // Just after the first build: rows the shared list holds show meanwhile.
    QTimer::singleShot(0, this, [this] { m_customers.loadCustomers(); });
    ShownAgain::watch(this, [this] { _onShownAgain(); });
}

QWidget *CustomersScreen::_buildAppBar()
{
    const AppBarParts bar = appBar(QStringLiteral("Customers"), this);
    m_addButton = new CustomButton({.text = QStringLiteral("Add Customer"), .onPressed = [this] { _openAddCustomer(); },
                                    .variant = ButtonVariant::text, .size = ButtonSize::small,
                                    .icon = QStringLiteral("person_add")},
                                   bar.bar);
    m_addButton->setObjectName(QStringLiteral("addCustomerButton"));
    bar.actions->addWidget(m_addButton);

    m_creditButton = new CountBadgeButton(QStringLiteral("credit_card"), QStringLiteral("Customers with Credit"), bar.bar);
    m_creditButton->setObjectName(QStringLiteral("creditButton"));
    connect(m_creditButton, &QToolButton::clicked, this, [this] {
        // Clicks before the credit list has a value do nothing.
        if (m_withCredit.value().hasValue())
            _showCreditCustomersDialog(m_withCredit.value().value());
    });
    bar.actions->addWidget(m_creditButton);

    m_filterButton = new QToolButton(bar.bar);
    m_filterButton->setObjectName(QStringLiteral("activeFilterButton"));
    m_filterButton->setIconSize(QSize(24, 24));
    m_filterButton->setFixedSize(44, 44);
    m_filterButton->setAutoRaise(true);
    m_filterButton->setCursor(Qt::PointingHandCursor);
    connect(m_filterButton, &QToolButton::clicked, this, &CustomersScreen::_toggleActiveFilter);
    bar.actions->addWidget(m_filterButton);
    // Sets the initial icon and tooltip from m_activeOnly.
    _showFilterButton();
    return bar.bar;
}

QWidget *CustomersScreen::_buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_search = new CustomInput({.hint = QStringLiteral("Search customers by name, phone, email..."),
                                .icon = QStringLiteral("search"),
                                .suffixIcon = QStringLiteral("close"),
                                .onSuffixPressed = [this] { m_search->setText(QString()); }},
                               body);
    m_search->setObjectName(QStringLiteral("customerSearch"));
    // The search input has no label, so its empty caption is hidden to avoid leaving a gap.
    // findChild returns the first QLabel child it finds.
    if (auto *caption = m_search->findChild<QLabel *>(); caption && caption->text().isEmpty())
        caption->hide();
    // The clear button starts hidden; _onSearchChanged shows it once there is text.
    m_search->suffixButton()->hide();
    m_search->setContentsMargins(16, 16, 16, 0);
    connect(m_search, &CustomInput::textChanged, this, &CustomersScreen::_onSearchChanged);
    column->addWidget(m_search);

    m_listView = new PagedListView(
        {.geometry = {.estimatedRowHeight = 150, .spacing = 12, .margins = {16, 16, 16, 88}},
         .error = {.title = QStringLiteral("Error Loading Customers"),
                   .onRetry = [this] { m_customers.loadCustomers(true); }},
         .noRows = {.icon = QStringLiteral("people"), .title = QStringLiteral("No Customers Found"),
                    .message = QStringLiteral("Add your first customer to get started")},
         .noMatches = {.icon = QStringLiteral("people"), .title = QStringLiteral("No Customers Found"),
                       .message = QStringLiteral("Try a different search term")},
         .createCard = [this](QWidget *parent) -> QWidget * {
             return new CustomerCard([this](const QString &id) { _openCustomer(id); }, parent);
         },
         .bindCard = [this](QWidget *card, int index) {
             // bindCard indexes the notifier's current list, so it matches the rows passed to
             // showRows in _buildCustomerList.
             static_cast<CustomerCard *>(card)->setCustomer(m_customers.state().customers.at(index));
         },
         .onEndReached = [this] { m_customers.loadMore(); },
         .onRefresh = [this] { return _handleRefresh(); }},
        body);
    m_listView->list()->setObjectName(QStringLiteral("customerList"));
    column->addWidget(m_listView, 1);
    return body;
}

void CustomersScreen::_buildCustomerList()
{
    const CustomerListState &state = m_customers.state();
    // searching selects the "no matches" view over the "no customers" view, by the same rule
    // emptyView uses.
    m_listView->showRows(state.customers, {.isLoading = state.isLoading, .error = state.error,
                                           .hasMore = state.hasMore, .searching = !m_search->text().isEmpty()});
}

void CustomersScreen::_showCreditButton()
{
    const AsyncValue<QList<CustomerModel>> &value = m_withCredit.value();
    // The badge shows only for a loaded, error-free, non-empty list, and its count is the number
    // of customers in it.
    const bool anyone = value.hasValue() && !value.hasError() && !value.value().isEmpty();
    m_creditButton->setVisible(anyone);
    if (anyone)
        m_creditButton->setCount(value.value().size());
}

QString CustomersScreen::creditBadgeText() const
{
    return m_creditButton->countText();
}

EmptyView *CustomersScreen::emptyView() const
{
    return m_search->text().isEmpty() ? m_listView->noRowsView() : m_listView->noMatchesView();
}

QWidget *CustomersScreen::currentContent() const
{
    return m_listView->currentWidget();
}

void CustomersScreen::_onSearchChanged(const QString &text)
{
    // Example: typing "an" sends search("a") and then search("an"). Clearing the field sends
    // loadCustomers(true) instead of search("").
    m_search->suffixButton()->setVisible(!text.isEmpty());
    // Each keystroke asks at once, with the text as typed.
    if (text.isEmpty())
        m_customers.loadCustomers(true);
    else
        m_customers.search(text);
}

void CustomersScreen::_toggleActiveFilter()
{
    // The flag flips before the button is redrawn, so the tooltip names the next action: "Show
    // All" while filtering.
    m_activeOnly = !m_activeOnly;
    _showFilterButton();
    m_customers.filterActive(m_activeOnly);
}

void CustomersScreen::_showFilterButton()
{
    m_filterButton->setIcon(AppIcons::icon(QStringLiteral("filter_alt"), AppColors::nearBlack,
                                           m_activeOnly ? IconStyle::filled : IconStyle::outlined));
    m_filterButton->setToolTip(m_activeOnly ? QStringLiteral("Show All") : QStringLiteral("Show Active Only"));
}

// Every figure the page shows: the rows and who owes (the credit button).
QCoro::Task<> CustomersScreen::_handleRefresh()
{
    // The credit holder is invalidated without waiting, so when the refresh ends depends only on
    // the list load.
    m_withCredit.invalidate();
    co_await m_customers.loadCustomers(true);
}

void CustomersScreen::_onShownAgain()
{
    const CustomerListState &list = m_customers.state();
    // Only a list that failed and is not loading is reloaded, without awaiting. A list shown
    // without error is left as it is.
    if (!list.isLoading && list.error)
        runUnawaited(m_customers.reload());
    failed_load::askAgain(m_withCredit);
}

void CustomersScreen::_showCreditCustomersDialog(const QList<CustomerModel> &customers)
{
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Customers with Credit"),
                                        .icon = QStringLiteral("credit_card"), .width = 520});
    auto *scroll = new QScrollArea(dialog->panel());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const CustomerModel &customer : customers) {
        const QString id = customer.id;
        // The id is copied out of the loop variable for the lambda. Closing the dialog comes
        // before navigating to the customer.
        column->addWidget(new CreditRow(customer, [this, dialog, id] {
            dialog->done(0);
            _openCustomer(id);
        }, rows));
    }
    column->addStretch();
    scroll->setWidget(rows);
    rows->setAutoFillBackground(false); // on the dialog's white, not the page grey
    // The scroll area's minimum height is the rows' natural height capped at 360 pixels; a longer
    // list scrolls.
    scroll->setMinimumHeight(qMin(rows->sizeHint().height(), 360));
    dialog->body()->addWidget(scroll);
    // Close ends the dialog with 0, the same result as tapping a row.
    dialog->addAction(QStringLiteral("Close"), 0);
    dialog->open();
}

void CustomersScreen::_openCustomer(const QString &id)
{
    // The id fills ":id" in the detail route; without a router nothing happens.
    if (AppRouter *router = AppRouter::of(this))
        router->push(Location::withIds(QStringLiteral("/customers/detail/:id"), {id}));
}

void CustomersScreen::_openAddCustomer()
{
    if (AppRouter *router = AppRouter::of(this))
        router->push(QStringLiteral("/customers/add"));
}
