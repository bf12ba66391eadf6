/*
 * Shows one customer read from customerProvider for the id and rebuilds the whole page each time
 * that value changes. _render picks a spinner, an error view whose button leaves, or the full
 * page. _buildCustomerDetail assembles the full page inside a scroll area from the section,
 * info-row, credit and discount helpers. The header is a separate child of the screen that floats
 * over the scroll area. _placeHeader sizes it from the scroll position on each scroll and resize,
 * and the page keeps headerHeight of top margin free beneath it. Deleting goes through a
 * confirmation dialog and then the service. The customer leaves the shared list on success, or
 * when the offline queue kept the write.
 */
#include "features/customers/screens/CustomerDetailScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/DecimalText.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/ShownAgain.h"
#include "core/widgets/SnackBar.h"
#include "features/customers/screens/CustomerScreenParts.h"
#include "features/sale/screens/FailedLoadParts.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using customer_screens::text;

namespace {

// Pixel heights: the full header, the smallest height the header shrinks to, and the least header
// height at which the avatar still shows.
constexpr int headerHeight = 200;
constexpr int toolbarHeight = 56;
constexpr int avatarRoom = 150;

const QColor red = AppColors::red500;
const QColor green = AppColors::green500;
const QColor amber = AppColors::amber500;
const QColor grey = AppColors::grey600;

QString css(const QColor &color)
{
    return AppTheme::cssColor(color);
}

// A limit of zero or less never counts as exceeded. For example, limit 1000 with credit 1200 is
// over, and limit 0 with any credit is not.
bool isOverLimit(const CustomerModel &customer)
{
    return customer.creditLimit > 0 && customer.currentCredit > customer.creditLimit;
}

// Percent of the limit used. For example, 750 of 1000 gives 75 and 1200 of 1000 gives 120. Without
// a positive limit it gives 0, so nothing is divided by zero.
double usageOf(const CustomerModel &customer)
{
    return customer.creditLimit > 0 ? customer.currentCredit / customer.creditLimit * 100 : 0;
}

// Day/month/year without leading zeros, from the time as received: a time
// with a zone is read in UTC, one without as written.
QString dayText(const QDateTime &time)
{
    const QDate date = time.timeSpec() == Qt::LocalTime ? time.date() : time.toUTC().date();
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

// A flat, borderless button with a white icon for the header's action row; name becomes its object
// name.
QToolButton *headerAction(const QString &icon, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, AppColors::white));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; padding: 6px; }"));
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// m_id is declared before m_customer, so it is already set when readAfresh uses it here;
// reordering those members would read it before it is constructed.
CustomerDetailScreen::CustomerDetailScreen(QString id, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_container(container),
      m_customer(container.readAfresh(customerProvider, m_id))
{
    setObjectName(QStringLiteral("customerDetailScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#customerDetailScreen { background: %1; }").arg(css(AppTheme::pageBackground)));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Every change of the customer's value rebuilds the page through _render.
    connect(&m_customer, &ProviderHolder::changed, this, &CustomerDetailScreen::_render);
    ShownAgain::watch(this, [this] { failed_load::askAgain(m_customer); });
    _render();
}

QScrollArea *CustomerDetailScreen::scrollArea() const
{
    return m_scroll;
}

// For the name "Ann & Co" the query part is "?name=Ann%20%26%20Co"; the four extra characters
// passed to toPercentEncoding are what keep !*'() unencoded.
QString CustomerDetailScreen::paymentsLocation(const QString &id, const QString &name)
{
    // URI component encoding: letters, digits and - _ . ! ~ * ' ( ) stay.
    return Location::withIds(QStringLiteral("/customers/detail/:id/payments"), {id}) + QStringLiteral("?name=") +
           QString::fromLatin1(QUrl::toPercentEncoding(name, QByteArrayLiteral("!*'()")));
}

void CustomerDetailScreen::_render()
{
    const AsyncValue<CustomerModel> &value = m_customer.value();
    if (value.isRefreshing() && m_body)
        return; // the page stays as shown until the customer is read again
    // Both are QPointers, so deleting them on the first render deletes nothing. Deleting m_body
    // also takes m_scroll with it, and deleting m_header takes m_avatar. On the spinner and error
    // paths m_header stays null, so no header is placed.
    delete m_body;
    delete m_header;
    // The spinner shows only when no value exists yet. After that, an error shows the error view
    // even if an earlier customer value is still held.
    if (value.isLoading() && !value.hasValue()) {
        m_body = ProgressIndicator::centred(this);
    } else if (value.hasError()) {
        auto *view = new ErrorView({.title = QStringLiteral("Failed to load customer"),
                                    .message = errorText(value.error()),
                                    .onRetry = [this] { customer_screens::leave(this); },
                                    .retryLabel = QStringLiteral("Go Back"),
                                    .retryVariant = ButtonVariant::secondary,
                                    .retryIcon = {}},
                                   this);
        view->setObjectName(QStringLiteral("loadFailedView"));
        m_body = view;
    } else {
        // Besides returning the page, this sets m_scroll and m_header.
        m_body = _buildCustomerDetail(value.value());
    }
    m_layout->addWidget(m_body);
    // raise keeps the header above the scroll area it overlaps. _placeHeader sizes it now, because
    // no scroll or resize event has come yet.
    if (m_header) {
        m_header->show();
        m_header->raise();
        _placeHeader();
    }
}

void CustomerDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header's width follows the screen's, so it is placed again on every resize.
    _placeHeader();
}

// The header lies over the top of the page; the page holds its room at the
// top, so scrolling shrinks the header to the toolbar and leaves it pinned.
void CustomerDetailScreen::_placeHeader()
{
    if (!m_header)
        return;
    // Examples: scrolled 0 gives 200 with the avatar shown; scrolled 80 gives 120, below
    // avatarRoom, so the avatar hides; scrolled 300 stops at 56. Without a scroll area the page
    // counts as unscrolled.
    const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    const int height = std::max(toolbarHeight, headerHeight - scrolled);
    m_header->setGeometry(0, 0, width(), height);
    // The avatar goes once the header has no room left for it below the actions.
    if (m_avatar)
        m_avatar->setVisible(height >= avatarRoom);
}

QWidget *CustomerDetailScreen::_buildCustomerDetail(const CustomerModel &customer)
{
    // Parented to the screen; _render then adds it to m_layout as m_body.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("customerPage"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pageContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("#pageContent { background: %1; }").arg(css(AppTheme::pageBackground)));
    auto *column = new QVBoxLayout(content);
    // The extra top margin of headerHeight plus 20 keeps the first content clear of the floating
    // header at full height.
    column->setContentsMargins(24, headerHeight + 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(_buildTitle(customer, content));

    // The Contact section is added even when phone, email and address are all missing, and then
    // shows only its title.
    QList<QWidget *> contact;
    if (customer.phone)
        contact << _buildInfoRow(QStringLiteral("phone"), QStringLiteral("Phone"), *customer.phone, content);
    if (customer.email)
        contact << _buildInfoRow(QStringLiteral("email"), QStringLiteral("Email"), *customer.email, content);
    if (customer.address)
        contact << _buildInfoRow(QStringLiteral("location_on"), QStringLiteral("Address"), *customer.address, content);
    column->addWidget(_buildSection(QStringLiteral("Contact Information"), contact, content));

    // The company section appears only when at least one of its two fields is present.
    if (customer.companyName || customer.taxNumber) {
        QList<QWidget *> company;
        if (customer.companyName)
            company << _buildInfoRow(QStringLiteral("business"), QStringLiteral("Company"), *customer.companyName, content);
        if (customer.taxNumber)
            company << _buildInfoRow(QStringLiteral("receipt"), QStringLiteral("Tax Number"), *customer.taxNumber, content);
        column->addWidget(_buildSection(QStringLiteral("Company Information"), company, content));
    }
    column->addWidget(_buildCreditSection(customer, content));
    if (customer.discountPercentage > 0)
        column->addWidget(_buildDiscountSection(customer, content));
    // Notes that are present but empty are treated as absent.
    if (customer.notes && !customer.notes->isEmpty()) {
        QLabel *notes = text(*customer.notes, AppTypography::bodyMedium(), AppColors::nearBlack, content);
        notes->setObjectName(QStringLiteral("notes"));
        notes->setWordWrap(true);
        column->addWidget(_buildSection(QStringLiteral("Notes"), {notes}, content));
    }
    column->addWidget(_buildSection(
        QStringLiteral("Details"),
        {_buildInfoRow(QStringLiteral("calendar_today"), QStringLiteral("Created"), dayText(customer.createdAt), content),
         _buildInfoRow(QStringLiteral("update"), QStringLiteral("Last Updated"), dayText(customer.updatedAt), content)},
        content));
    column->addStretch();
    m_scroll->setWidget(content);
    // Each scroll step moves and resizes the header.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &CustomerDetailScreen::_placeHeader);
    new PullToRefresh(m_scroll, [this] { return _handleRefresh(); }); // F5 and pulling down
    // Built after the content so that m_avatar belongs to the new header. It is a child of the
    // screen, not of the scroll area, so it does not scroll away.
    m_header = _buildHeader(customer);
    return m_scroll;
}

QCoro::Task<> CustomerDetailScreen::_handleRefresh()
{
    // invalidate starts a fresh read of the customer, and awaiting its future keeps this task
    // running until that read finishes. Its outcome reaches the page through the changed signal,
    // not through this task.
    AsyncNotifier<CustomerModel> &customer = m_customer;
    customer.invalidate();
    try {
        co_await customer.future();
    } catch (...) {
        // The failure shows as the page's error.
    }
}

QWidget *CustomerDetailScreen::_buildHeader(const CustomerModel &customer)
{
    // Orange for an active customer and grey for an inactive one. The stronger shade also colours
    // the avatar letter.
    const QColor strong = customer.isActive ? AppColors::orange500 : AppColors::grey500;
    const QColor light = customer.isActive ? AppColors::orange300 : AppColors::grey300;
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("customerHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(
        QStringLiteral("#customerHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }")
            .arg(css(strong), css(light)));
    header->setMinimumHeight(toolbarHeight);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(8, 4, 8, 8);
    auto *bar = new QHBoxLayout;
    auto *back = headerAction(QStringLiteral("arrow_back"), QStringLiteral("Back"), QStringLiteral("headerBack"), header);
    connect(back, &QToolButton::clicked, this, [this] { customer_screens::leave(this); });
    bar->addWidget(back);
    bar->addStretch();
    auto *edit = headerAction(QStringLiteral("edit"), QStringLiteral("Edit Customer"), QStringLiteral("editAction"), header);
    connect(edit, &QToolButton::clicked, this, [this] {
        if (AppRouter *router = AppRouter::of(this))
            router->push(Location::withIds(QStringLiteral("/customers/edit/:id"), {m_id}));
    });
    bar->addWidget(edit);
    auto *remove =
        headerAction(QStringLiteral("delete"), QStringLiteral("Delete Customer"), QStringLiteral("deleteAction"), header);
    // The lambda holds a copy of the customer as built, so the dialog names the customer shown on
    // this page.
    connect(remove, &QToolButton::clicked, this, [this, customer] { _showDeleteConfirmation(customer); });
    bar->addWidget(remove);
    column->addLayout(bar);

    // "?" stands for a customer without a name.
    const QString initial = customer.name.isEmpty() ? QStringLiteral("?") : customer.name.left(1).toUpper();
    QLabel *avatar = text(initial, AppTypography::headlineLarge().withWeight(700), strong, header);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(88, 88);
    avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 44px;").arg(css(AppColors::white)));
    avatar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    // Remembered so that _placeHeader can hide the avatar as the header shrinks.
    m_avatar = avatar;
    column->addStretch();
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    column->addStretch();
    return header;
}

QWidget *CustomerDetailScreen::_buildTitle(const CustomerModel &customer, QWidget *parent)
{
    auto *title = new QWidget(parent);
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    auto *names = new QVBoxLayout;
    names->setSpacing(4);
    QLabel *name = text(customer.name, AppTypography::headlineSmall().withWeight(700), AppColors::nearBlack, title);
    name->setObjectName(QStringLiteral("customerName"));
    name->setWordWrap(true);
    names->addWidget(name);
    if (customer.companyName) {
        QLabel *company = text(*customer.companyName, AppTypography::bodyMedium(), grey, title);
        company->setObjectName(QStringLiteral("companyName"));
        names->addWidget(company);
    }
    row->addLayout(names, 1);
    QLabel *status = text(customer.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"),
                          AppTypography::labelSmall().withWeight(600), AppColors::white, title);
    status->setObjectName(QStringLiteral("statusChip"));
    status->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px; padding: 4px 12px;")
                              .arg(css(customer.isActive ? green : AppColors::grey400)));
    row->addWidget(status, 0, Qt::AlignTop);
    return title;
}

QWidget *CustomerDetailScreen::_buildSection(const QString &title, const QList<QWidget *> &rows, QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("section"));
    section->setProperty("title", title);
    section->setAttribute(Qt::WA_StyledBackground);
    section->setStyleSheet(QStringLiteral("#section { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(css(AppColors::grey50), css(AppColors::grey200)));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    QLabel *heading = text(title, AppTypography::titleMedium().withWeight(700), AppColors::grey700, section);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    column->addWidget(heading);
    for (QWidget *row : rows) {
        // Rows arrive built on the page content; moving them into the section puts them under the
        // section's frame and layout.
        row->setParent(section);
        column->addWidget(row);
    }
    return section;
}

QWidget *CustomerDetailScreen::_buildInfoRow(const QString &icon, const QString &label, const QString &value,
                                             QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("infoRow"));
    row->setProperty("label", label);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *glyph = new QLabel(row);
    glyph->setPixmap(AppIcons::icon(icon, grey).pixmap(20, 20));
    line->addWidget(glyph, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(text(label, AppTypography::bodySmall(), grey, row));
    QLabel *shown = text(value, AppTypography::bodyMedium().withWeight(500), AppColors::nearBlack, row);
    shown->setObjectName(QStringLiteral("infoValue"));
    shown->setWordWrap(true);
    texts->addWidget(shown);
    line->addLayout(texts, 1);
    return row;
}

QWidget *CustomerDetailScreen::_buildCreditStat(const QString &label, const QString &value, const QColor &color,
                                                QWidget *parent)
{
    auto *stat = new QWidget(parent);
    stat->setObjectName(QStringLiteral("creditStat"));
    stat->setProperty("label", label);
    auto *column = new QVBoxLayout(stat);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(text(label, AppTypography::bodySmall(), grey, stat));
    QLabel *shown = text(value, AppTypography::titleMedium().withWeight(700), color, stat);
    shown->setObjectName(QStringLiteral("statValue"));
    shown->setProperty("color", color);
    column->addWidget(shown);
    return stat;
}

QWidget *CustomerDetailScreen::_buildCreditSection(const CustomerModel &customer, QWidget *parent)
{
    const bool over = isOverLimit(customer);
    // Red when over the limit and green otherwise. The tint is the same colour at 10% opacity,
    // faded to white across the box.
    const QColor tone = over ? red : green;
    QColor tint = tone;
    tint.setAlphaF(0.1);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("creditSection"));
    box->setProperty("tone", tone);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#creditSection { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                      "stop:0 %1, stop:1 %2); border: 1px solid %3; border-radius: 12px; }")
                           .arg(css(tint), css(AppColors::white), css(tone)));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto *title = new QHBoxLayout;
    auto *icon = new QLabel(box);
    icon->setPixmap(AppIcons::icon(QStringLiteral("credit_card"), tone).pixmap(22, 22));
    title->addWidget(icon);
    title->addWidget(text(QStringLiteral("Credit Information"), AppTypography::titleMedium().withWeight(700),
                          AppColors::grey700, box));
    title->addStretch();
    column->addLayout(title);

    auto *stats = new QHBoxLayout;
    stats->addWidget(_buildCreditStat(QStringLiteral("Credit Limit"), Formatters::currency(customer.creditLimit), grey, box), 1);
    stats->addWidget(_buildCreditStat(QStringLiteral("Used"), Formatters::currency(customer.currentCredit),
                                      over ? red : amber, box), 1);
    // With no limit the amount available is shown as infinite. Otherwise it is the limit minus the
    // credit used, e.g. 1000 − 1200 = −200. The colour comes from hasCreditAvailable, not from
    // this number.
    const double available = customer.creditLimit != 0 ? customer.creditLimit - customer.currentCredit
                                                       : std::numeric_limits<double>::infinity();
    stats->addWidget(_buildCreditStat(QStringLiteral("Available"), Formatters::currency(available),
                                      customer.hasCreditAvailable() ? green : red, box), 1);
    column->addLayout(stats);

    // Usage text and bar appear only for a positive limit, matching usageOf.
    if (customer.creditLimit > 0) {
        const double usage = usageOf(customer);
        auto *usageRow = new QHBoxLayout;
        usageRow->addWidget(text(QStringLiteral("Credit Usage"), AppTypography::bodySmall(), grey, box));
        usageRow->addStretch();
        QLabel *percent = text(QString::number(usage, 'f', 1) + QLatin1Char('%'),
                               AppTypography::bodyMedium().withWeight(700), over ? red : grey, box);
        percent->setObjectName(QStringLiteral("usageText"));
        percent->setProperty("color", over ? red : grey);
        usageRow->addWidget(percent);
        column->addLayout(usageRow);
        // Over the limit gives red, above 75% amber, otherwise green. Exactly 100% is not over,
        // because isOverLimit needs the credit to exceed the limit, so 100% shows amber.
        const QColor barColor = over ? red : usage > 75 ? amber : green;
        auto *bar = new QProgressBar(box);
        bar->setObjectName(QStringLiteral("usageBar"));
        bar->setProperty("color", barColor);
        // The range is in tenths of a percent, so 62.5% sets 625. Clamping makes 130% fill the bar
        // at 1000 and a negative usage show it empty.
        bar->setRange(0, 1000);
        bar->setValue(int(std::clamp(usage, 0.0, 100.0) * 10));
        bar->setTextVisible(false);
        bar->setFixedHeight(8);
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 4px; }"
                                          "QProgressBar::chunk { background: %2; border-radius: 4px; }")
                               .arg(css(AppColors::grey200), css(barColor)));
        column->addWidget(bar);
    }

    // The customer is captured so the payments location carries the name as shown.
    auto *history = new CustomButton({.text = QStringLiteral("Payment History"),
                                      .onPressed =
                                          [this, customer] {
                                              if (AppRouter *router = AppRouter::of(this))
                                                  router->push(paymentsLocation(m_id, customer.name));
                                          },
                                      .variant = ButtonVariant::secondary,
                                      .size = ButtonSize::small,
                                      .icon = QStringLiteral("receipt")},
                                     box);
    history->setObjectName(QStringLiteral("paymentHistoryButton"));
    column->addWidget(history, 0, Qt::AlignRight);
    return box;
}

QWidget *CustomerDetailScreen::_buildDiscountSection(const CustomerModel &customer, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("discountSection"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#discountSection { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(css(AppColors::orange50), css(AppColors::orange100)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto *icon = new QLabel(box);
    icon->setPixmap(AppIcons::icon(QStringLiteral("discount"), AppColors::white).pixmap(22, 22));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(40, 40);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(css(AppColors::orange500)));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->addWidget(text(QStringLiteral("Customer Discount"), AppTypography::bodySmall(), grey, box));
    QLabel *amount = text(writeDecimalText(customer.discountPercentage) + QStringLiteral("% off all purchases"),
                          AppTypography::titleMedium().withWeight(700), AppColors::nearBlack, box);
    amount->setObjectName(QStringLiteral("discountText"));
    texts->addWidget(amount);
    row->addLayout(texts, 1);
    return box;
}

QCoro::Task<> CustomerDetailScreen::_showDeleteConfirmation(CustomerModel customer)
{
    // The dialog is awaited, and the screen may be closed before an answer comes.
    QPointer<CustomerDetailScreen> self(this);
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Delete Customer"),
                                        .icon = QStringLiteral("warning"),
                                        .iconColor = red,
                                        .width = 420});
    QLabel *question = text(QStringLiteral("Are you sure you want to delete \"") + customer.name +
                                QStringLiteral("\"? This action cannot be undone."),
                            AppTypography::bodyMedium(), AppColors::nearBlack, dialog->panel());
    question->setObjectName(QStringLiteral("deleteQuestion"));
    question->setWordWrap(true);
    dialog->body()->addWidget(question);
    // Only answer 1 deletes; Cancel, or any other answer the dialog gives, ends here.
    dialog->addAction(QStringLiteral("Cancel"), 0);
    dialog->addAction(QStringLiteral("Delete"), 1, ButtonVariant::danger);
    dialog->open();
    const int answer = co_await dialog->answer();
    if (!self || answer != 1)
        co_return;
    co_await _deleteCustomer(std::move(customer));
}

QCoro::Task<> CustomerDetailScreen::_deleteCustomer(CustomerModel customer)
{
    QPointer<CustomerDetailScreen> self(this);
    ProviderContainer &container = m_container;
    // Copied before the await, so the list update below still works after the screen is gone.
    const QString id = m_id;
    std::exception_ptr failure;
    try {
        co_await container.read(customerServiceProvider).deleteCustomer(id);
    } catch (...) {
        failure = std::current_exception();
    }
    // A write kept by the offline queue counts as done: the customer leaves the shared list on
    // success and when kept, even if the screen has already closed.
    const bool kept = failure && KeptWrite::isKept(failure);
    if (!failure || kept)
        container.read(customerListProvider).removeCustomer(id);
    if (!self)
        co_return;
    if (failure && !kept) {
        SnackBar::error(this, QStringLiteral("Failed to delete customer: ") + errorText(failure));
        co_return;
    }
    // The window is taken before leaving, because leaving can destroy this screen; the message is
    // shown on the window instead.
    QWidget *window = this->window();
    customer_screens::leave(this);
    if (kept)
        KeptWrite::showIfKept(window, failure); // sent later: the customer is gone here
    else
        SnackBar::success(window, customer.name + QStringLiteral(" deleted successfully"));
}
