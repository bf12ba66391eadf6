/*
 * Builds the suppliers page: an app bar with add, a balance badge, an active-only filter and
 * refresh, then a search field above a paged list of supplier cards. Two provider holders drive
 * it. A change in m_suppliers redraws the list, and a change in m_withBalance redraws the badge.
 * Cards bind by index into the list holder's current value and report clicks as action strings to
 * _handleMenuAction. That method opens the detail, form or delete dialogs, or runs toggle, call or
 * chat. Search, filter and refresh each call loadSuppliers with their own arguments. The writing
 * coroutines check with a QPointer that their widget survived the await before showing any
 * message.
 */
#include "features/suppliers/screens/SuppliersScreen.h"

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Formatters.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CountBadgeButton.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ElidedLabel.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/PagedListView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/ShownAgain.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/TappableFrame.h"
#include "core/widgets/WidgetKit.h"
#include "features/sale/screens/FailedLoadParts.h"
#include "features/suppliers/providers/SupplierProviders.h"
#include "features/suppliers/screens/SupplierDetailDialog.h"
#include "features/suppliers/screens/SupplierFormDialog.h"
#include "features/suppliers/screens/SupplierScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace supplier_screens;
using backoffice_detail::CircleBadge;
using backoffice_detail::RowMenuButton;

namespace {

// Turns a TextStyle into its font for a plain coloured label.
QLabel *text(const QString &value, const TextStyle &style, const QColor &color, QWidget *parent)
{
    return WidgetKit::textLabel(value, style.font(), color, parent);
}

// The 36 px round button with a 20 px tinted icon that each card uses for call and chat.
QToolButton *roundIconButton(const QString &objectName, const QString &icon, const QColor &color,
                             const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(AppIcons::icon(icon, color));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(36, 36);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(toolTip);
    return button;
}

// A line of an icon and a text cut to one line.
class IconLine : public QWidget
{
public:
    // The text takes an Ignored horizontal policy and stretch 1, so it shrinks to the room left
    // and the elided label cuts it, instead of the text widening the card.
    IconLine(const QString &icon, const QString &objectName, QWidget *parent) : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(WidgetKit::iconLabel(icon, AppColors::grey600, 16, IconStyle::outlined, this));
        m_text = new ElidedLabel(this);
        m_text->setObjectName(objectName);
        m_text->setFont(AppTypography::bodySmall().font());
        WidgetKit::setTextColor(m_text, AppColors::grey600);
        m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(m_text, 1);
    }
    QLabel *label() const { return m_text; }

private:
    ElidedLabel *m_text = nullptr;
};

// A supplier as a card; a click opens its detail, its buttons call or chat,
// its menu edits, changes the status or deletes.
class SupplierCard : public QWidget
{
public:
    using Action = std::function<void(const QString &, const SupplierModel &)>;

    // The card is built empty, and setSupplier fills it. All parts exist from the start, and
    // setSupplier only shows, hides or retexts them. The style sheet is scoped by object name, so
    // it reaches only the card, its divider and the Inactive tag.
    SupplierCard(Action onAction, QWidget *parent) : QWidget(parent), m_onAction(std::move(onAction))
    {
        setObjectName(QStringLiteral("supplierCard"));
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("#supplierCard { background: white; border: 1px solid %1; border-radius: 12px; }"
                                     "#cardDivider { background: %1; }"
                                     "#inactiveTag { background: %2; color: %3; border-radius: 6px; padding: 2px 8px; }")
                          .arg(AppTheme::cssColor(AppColors::systemGray5), AppTheme::cssColor(AppColors::grey200),
                               AppTheme::cssColor(AppColors::grey600)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 8, 14);
        column->setSpacing(8);
        column->addLayout(_buildHeader());

        m_contact = new QWidget(this);
        auto *contactRow = new QHBoxLayout(m_contact);
        contactRow->setContentsMargins(0, 0, 8, 0);
        contactRow->setSpacing(12);
        m_phone = new IconLine(QStringLiteral("phone"), QStringLiteral("supplierPhone"), m_contact);
        m_phone->label()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // whole; the e-mail is cut
        m_email = new IconLine(QStringLiteral("email"), QStringLiteral("supplierEmail"), m_contact);
        contactRow->addWidget(m_phone, 0);
        contactRow->addWidget(m_email, 1);
        column->addWidget(m_contact);

        // A divider over the balance line. setSupplier hides the whole box when the balance is
        // zero.
        m_balanceBox = new QWidget(this);
        auto *balanceColumn = new QVBoxLayout(m_balanceBox);
        balanceColumn->setContentsMargins(0, 0, 8, 0);
        balanceColumn->setSpacing(8);
        auto *divider = new QWidget(m_balanceBox);
        divider->setObjectName(QStringLiteral("cardDivider"));
        divider->setAttribute(Qt::WA_StyledBackground);
        divider->setFixedHeight(1);
        balanceColumn->addWidget(divider);
        auto *balanceRow = new QHBoxLayout;
        balanceRow->setSpacing(6);
        balanceRow->addWidget(WidgetKit::iconLabel(QStringLiteral("account_balance_wallet"), AppColors::grey600, 16,
                                                   IconStyle::outlined, m_balanceBox));
        // The error colour is only a starting value, and setSupplier recolours the label by the
        // balance's sign.
        m_balance = text({}, AppTypography::bodyMedium().withWeight(600), AppColors::error, m_balanceBox);
        m_balance->setObjectName(QStringLiteral("supplierBalance"));
        balanceRow->addWidget(m_balance, 1);
        balanceColumn->addLayout(balanceRow);
        column->addWidget(m_balanceBox);

        // The address line sits below the balance and, unlike the e-mail, does not depend on the
        // phone.
        m_address = new IconLine(QStringLiteral("location_on"), QStringLiteral("supplierAddress"), this);
        column->addWidget(m_address);
    }

    // Every part gets both its visibility and its text on each call, so binding the card to
    // another supplier leaves nothing of the previous one.
    void setSupplier(const SupplierModel &supplier)
    {
        // Button and menu callbacks read this copy when clicked, so they act on the supplier last
        // set.
        m_supplier = supplier;
        setProperty("supplierId", supplier.id);
        m_avatar->setContent(avatarContent(supplier.name, supplier.isActive));
        m_name->setText(supplier.name);
        m_company->setVisible(supplier.company.has_value());
        m_company->setText(supplier.company.value_or(QString()));
        m_inactive->setVisible(!supplier.isActive);
        // Without a phone there is no call, no chat and no contact line (not even the e-mail).
        const bool hasPhone = !supplier.phone.isEmpty();
        m_call->setVisible(hasPhone);
        m_chat->setVisible(hasPhone);
        m_contact->setVisible(hasPhone);
        m_phone->label()->setText(supplier.phone);
        m_email->setVisible(supplier.email.has_value());
        m_email->label()->setText(supplier.email.value_or(QString()));
        // The box hides only for exactly 0. A balance of -20 is shown in green, and 35 is shown in
        // red.
        m_balanceBox->setVisible(supplier.balance != 0);
        m_balance->setText(QStringLiteral("Balance: ") + Formatters::currency(supplier.balance));
        WidgetKit::setTextColor(m_balance, balanceColor(supplier.balance));
        m_address->setVisible(supplier.address.has_value());
        m_address->label()->setText(supplier.address.value_or(QString()));
        // The entries are built by _addMenuEntries, which reads m_supplier, so the Activate or
        // Deactivate label follows the supplier last set.
        m_menu->setEntries([this] { _addMenuEntries(); });
    }

protected:
    // Opens the detail only when the left button is released inside the card. A press dragged out
    // of the card before release does nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onAction(QStringLiteral("view"), m_supplier);
    }

private:
    // Three entries in a fixed order. Each lambda reads m_supplier at click time, and the second
    // one's label and icon depend on the current status.
    void _addMenuEntries()
    {
        const bool active = m_supplier.isActive;
        m_menu->addEntry(QStringLiteral("Edit"), QStringLiteral("edit"), AppColors::textPrimary,
                         [this] { m_onAction(QStringLiteral("edit"), m_supplier); });
        m_menu->addEntry(active ? QStringLiteral("Deactivate") : QStringLiteral("Activate"),
                         active ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                         AppColors::textPrimary, [this] { m_onAction(QStringLiteral("toggle"), m_supplier); });
        m_menu->addEntry(QStringLiteral("Delete"), QStringLiteral("delete"), AppColors::error,
                         [this] { m_onAction(QStringLiteral("delete"), m_supplier); });
    }

    // The avatar, then the name with its Inactive tag above the company, then call, chat and menu
    // aligned to the top. The constructor adds this row to the card first.
    QHBoxLayout *_buildHeader()
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        m_avatar = new CircleBadge({}, 44, this);
        m_avatar->setObjectName(QStringLiteral("supplierAvatar"));
        row->addWidget(m_avatar);
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        auto *nameRow = new QHBoxLayout;
        nameRow->setSpacing(8);
        m_name = text({}, AppTypography::titleMedium().withWeight(600), AppColors::nearBlack, this);
        m_name->setObjectName(QStringLiteral("supplierName"));
        nameRow->addWidget(m_name);
        m_inactive = WidgetKit::plainLabel(QStringLiteral("Inactive"), this);
        m_inactive->setObjectName(QStringLiteral("inactiveTag"));
        m_inactive->setFont(AppTypography::labelSmall().withWeight(600).font());
        // A fixed size keeps the tag tight around its text. The stretch after it keeps the tag
        // beside the name.
        m_inactive->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        nameRow->addWidget(m_inactive, 0, Qt::AlignVCenter);
        nameRow->addStretch();
        names->addLayout(nameRow);
        m_company = text({}, AppTypography::bodySmall(), AppColors::grey600, this);
        m_company->setObjectName(QStringLiteral("supplierCompany"));
        names->addWidget(m_company);
        row->addLayout(names, 1);
        m_call = roundIconButton(QStringLiteral("callButton"), QStringLiteral("call"), AppColors::success,
                                 QStringLiteral("Call"), this);
        // Each button sends its own action string with the card's current supplier.
        connect(m_call, &QToolButton::clicked, this, [this] { m_onAction(QStringLiteral("call"), m_supplier); });
        m_chat = roundIconButton(QStringLiteral("chatButton"), QStringLiteral("chat"), AppColors::success,
                                 QStringLiteral("WhatsApp"), this);
        connect(m_chat, &QToolButton::clicked, this, [this] { m_onAction(QStringLiteral("chat"), m_supplier); });
        row->addWidget(m_call, 0, Qt::AlignTop);
        row->addWidget(m_chat, 0, Qt::AlignTop);
        m_menu = new RowMenuButton(this);
        row->addWidget(m_menu, 0, Qt::AlignTop);
        return row;
    }

    Action m_onAction;
    SupplierModel m_supplier;
    CircleBadge *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_company = nullptr;
    QLabel *m_inactive = nullptr;
    QToolButton *m_call = nullptr;
    QToolButton *m_chat = nullptr;
    RowMenuButton *m_menu = nullptr;
    QWidget *m_contact = nullptr;
    IconLine *m_phone = nullptr;
    IconLine *m_email = nullptr;
    QWidget *m_balanceBox = nullptr;
    QLabel *m_balance = nullptr;
    IconLine *m_address = nullptr;
};

// One supplier in the with-balance dialog; a click opens its detail.
class BalanceRow : public TappableFrame
{
public:
    // Built once per supplier, with fixed content. The avatar always uses the active colours
    // through the default argument, and the amount is coloured by its sign.
    BalanceRow(const SupplierModel &supplier, std::function<void()> onTap, QWidget *parent)
        : TappableFrame(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("balanceRow"));
        setProperty("supplierId", supplier.id);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 8, 4, 8);
        row->setSpacing(12);
        row->addWidget(new CircleBadge(avatarContent(supplier.name), 40, this));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(text(supplier.name, AppTypography::bodyMedium().withWeight(600), AppColors::nearBlack, this));
        if (supplier.company)
            texts->addWidget(text(*supplier.company, AppTypography::bodySmall(), AppColors::grey600, this));
        row->addLayout(texts, 1);
        QLabel *balance = text(Formatters::currency(supplier.balance), AppTypography::bodyMedium().withWeight(700),
                               balanceColor(supplier.balance), this);
        balance->setObjectName(QStringLiteral("rowBalance"));
        row->addWidget(balance);
    }
};

} // namespace

// The app bar is built before the body. The bar creates the balance and filter buttons, and the
// body creates the search field and the list. All four must exist before the connects and the
// first draws below, which use them.
SuppliersScreen::SuppliersScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_suppliers(container.read(supplierListProvider)),
      m_withBalance(container.read(suppliersWithBalanceProvider))
{
    setObjectName(QStringLiteral("suppliersScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    auto *fab = new CustomButton({.text = QStringLiteral("Add Supplier"), .onPressed = [this] { _showAddDialog(); },
                                  .variant = ButtonVariant::primary, .icon = QStringLiteral("add")});
    fab->setObjectName(QStringLiteral("addSupplierFab"));
    QWidget *bar = _buildAppBar();
    QWidget *body = _buildBody();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AdaptiveScaffold(bar, body, fab));

    // The list holder's changes redraw the list, and the balance holder's changes redraw the
    // badge.
    connect(&m_suppliers, &ProviderHolder::changed, this, &SuppliersScreen::_buildSupplierList);
    connect(&m_withBalance, &ProviderHolder::changed, this, &SuppliersScreen::_showBalanceBadge);
    // Draws whatever the holders already hold, without waiting for a change signal.
    _buildSupplierList();
    _showBalanceBadge();
    // All suppliers, even when the shared list already holds some.
    QTimer::singleShot(0, this, [this] { m_suppliers.loadSuppliers(); });
    // Hooks _askAgainWhatFailed to ShownAgain for this screen.
    ShownAgain::watch(this, [this] { _askAgainWhatFailed(); });
}

QWidget *SuppliersScreen::_buildAppBar()
{
    auto *bar = new AppBar({.title = QStringLiteral("Suppliers")});
    m_addButton = new CustomButton({.text = QStringLiteral("Add Supplier"), .onPressed = [this] { _showAddDialog(); },
                                    .variant = ButtonVariant::text, .size = ButtonSize::small,
                                    .icon = QStringLiteral("add")});
    m_addButton->setObjectName(QStringLiteral("addSupplierButton"));
    bar->addWidget(m_addButton);
    // The badge stays hidden until _showBalanceBadge finds at least one supplier with a balance.
    m_balanceButton = new CountBadgeButton(QStringLiteral("account_balance_wallet"), QStringLiteral("Suppliers with Balance"), bar);
    m_balanceButton->setObjectName(QStringLiteral("balanceButton"));
    connect(m_balanceButton, &QToolButton::clicked, this, &SuppliersScreen::_showBalanceDialog);
    bar->addWidget(m_balanceButton);
    // The button's "filled" property holds the filter state, which filterShowsActiveOnly reads
    // back.
    m_filterButton = bar->addAction(QStringLiteral("filter_alt"), QString(), [this] { _toggleActiveFilter(); });
    m_filterButton->setObjectName(QStringLiteral("activeFilterButton"));
    // Draws the button for the current m_activeOnly before the first toggle.
    _showFilterButton();
    QToolButton *refresh = bar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                          [this] { runUnawaited(m_listView->pullToRefresh()->refresh()); });
    refresh->setObjectName(QStringLiteral("refreshButton"));
    return bar;
}

QWidget *SuppliersScreen::_buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_search = new CustomInput({.hint = QStringLiteral("Search suppliers by name, phone, company..."),
                                .icon = QStringLiteral("search"),
                                .suffixIcon = QStringLiteral("close"),
                                .onSuffixPressed = [this] { m_search->setText(QString()); }},
                               body);
    m_search->setObjectName(QStringLiteral("supplierSearch"));
    // Hides the first label inside the input when its text is empty, so a hint-only field takes no
    // caption line.
    if (auto *caption = m_search->findChild<QLabel *>(); caption && caption->text().isEmpty())
        caption->hide();
    // The clear button starts hidden, and _onSearchChanged shows it only while there is text.
    m_search->suffixButton()->hide();
    m_search->setContentsMargins(16, 16, 16, 0);
    connect(m_search, &CustomInput::textChanged, this, &SuppliersScreen::_onSearchChanged);
    column->addWidget(m_search);

    // Cards are made by createCard and filled by bindCard with a row index. Retry reloads without
    // a search or filter.
    m_listView = new PagedListView(
        {.geometry = {.estimatedRowHeight = 130, .spacing = 12, .margins = {16, 16, 16, 88}},
         .error = {.title = QStringLiteral("Error Loading Suppliers"), .onRetry = [this] { m_suppliers.loadSuppliers(); }},
         .noRows = {.icon = QStringLiteral("local_shipping"), .title = QStringLiteral("No Suppliers Found"),
                    .message = QStringLiteral("Add your first supplier to get started")},
         .noMatches = {.icon = QStringLiteral("local_shipping"), .title = QStringLiteral("No Suppliers Found"),
                       .message = QStringLiteral("Try a different search term")},
         .createCard = [this](QWidget *parent) -> QWidget * {
             // Every card reports to _handleMenuAction, so all actions from the list share one
             // dispatch.
             return new SupplierCard(
                 [this](const QString &action, const SupplierModel &supplier) { _handleMenuAction(action, supplier); },
                 parent);
         },
         .bindCard = [this](QWidget *card, int index) {
             // The index is valid only because showRows is given the list's own size, and a size
             // of 0 while loading or on error.
             static_cast<SupplierCard *>(card)->setSupplier(m_suppliers.state().value().at(index));
         },
         .onRefresh = [this] { return _handleRefresh(); }},
        body);
    m_listView->list()->setObjectName(QStringLiteral("supplierList"));
    column->addWidget(m_listView, 1);
    return body;
}

// While loading or on error the row count is 0, so bindCard never reads a value. For example, the
// search "abc" with an empty result gives 0 rows with searching true, and the no-matches view is
// shown.
void SuppliersScreen::_buildSupplierList()
{
    // Every load replaces the whole list, so it is always shown anew.
    const SupplierListValue &state = m_suppliers.state();
    // The list counts only when the load has finished without an error.
    const bool listed = !state.isLoading() && !state.hasError();
    m_listView->showRows(listed ? int(state.value().size()) : 0,
                         {.isLoading = state.isLoading(),
                          .error = state.hasError() ? std::optional(errorText(state.error())) : std::nullopt,
                          .searching = !m_search->text().isEmpty()});
}

// Makes the same choice as the searching flag in _buildSupplierList: no rows with an empty search,
// no matches otherwise.
EmptyView *SuppliersScreen::emptyView() const
{
    return m_search->text().isEmpty() ? m_listView->noRowsView() : m_listView->noMatchesView();
}

QWidget *SuppliersScreen::currentContent() const
{
    return m_listView->currentWidget();
}

// The badge shows only for a value without an error and with at least one supplier. An error or an
// empty list hides it.
void SuppliersScreen::_showBalanceBadge()
{
    const AsyncValue<QList<SupplierModel>> &value = m_withBalance.value();
    // While the balances are asked again the last count stays.
    const bool anyone = !value.hasError() && value.hasValue() && !value.value().isEmpty();
    m_balanceButton->setVisible(anyone);
    if (anyone)
        m_balanceButton->setCount(value.value().size());
}

QString SuppliersScreen::balanceBadgeText() const
{
    return m_balanceButton->countText();
}

// Reads the button's property rather than m_activeOnly, so it reports what the button shows.
bool SuppliersScreen::filterShowsActiveOnly() const
{
    return m_filterButton->property("filled").toBool();
}

// Both the icon style and the tooltip follow m_activeOnly: filled with "Show All", or outlined
// with "Show Active Only".
void SuppliersScreen::_showFilterButton()
{
    m_filterButton->setProperty("filled", m_activeOnly);
    m_filterButton->setIcon(AppIcons::icon(QStringLiteral("filter_alt"), AppColors::nearBlack,
                                           m_activeOnly ? IconStyle::filled : IconStyle::outlined));
    m_filterButton->setToolTip(m_activeOnly ? QStringLiteral("Show All") : QStringLiteral("Show Active Only"));
}

void SuppliersScreen::_onSearchChanged(const QString &text)
{
    // The clear button is shown only while there is text to clear.
    m_search->suffixButton()->setVisible(!text.isEmpty());
    // Each keystroke asks at once, with the text as typed and without the toggle.
    if (text.isEmpty())
        m_suppliers.loadSuppliers();
    else
        m_suppliers.loadSuppliers({.search = text});
}

void SuppliersScreen::_toggleActiveFilter()
{
    // The button is redrawn before the load, so it reflects the new state at once.
    m_activeOnly = !m_activeOnly;
    _showFilterButton();
    // The search text is not sent with the toggle.
    if (m_activeOnly)
        m_suppliers.loadSuppliers({.isActive = true});
    else
        m_suppliers.loadSuppliers();
}

// Invalidating the balance holder makes its count be asked again. The list load is awaited, so the
// returned task ends only when the list has loaded. This reload sends neither the search text nor
// the active filter.
QCoro::Task<> SuppliersScreen::_handleRefresh()
{
    m_withBalance.invalidate();
    co_await m_suppliers.loadSuppliers();
}

// The list reloads only if its last load failed. The balance holder gets its own retry through
// failed_load::askAgain.
void SuppliersScreen::_askAgainWhatFailed()
{
    if (m_suppliers.state().hasError())
        runUnawaited(m_suppliers.reload());
    failed_load::askAgain(m_withBalance);
}

// The strings come from SupplierCard. Any other string is ignored.
void SuppliersScreen::_handleMenuAction(const QString &action, const SupplierModel &supplier)
{
    if (action == QLatin1String("view"))
        _showSupplierDetails(supplier);
    else if (action == QLatin1String("edit"))
        _showEditDialog(supplier);
    else if (action == QLatin1String("toggle"))
        _toggleStatus(supplier);
    else if (action == QLatin1String("delete"))
        _confirmDelete(supplier);
    else if (action == QLatin1String("call"))
        callSupplier(supplier);
    else if (action == QLatin1String("chat"))
        chatWithSupplier(supplier);
}

// The edit lambda holds a copy of the supplier as it was when the detail opened.
void SuppliersScreen::_showSupplierDetails(const SupplierModel &supplier)
{
    auto *dialog = new SupplierDetailDialog(this, supplier);
    connect(dialog, &SupplierDetailDialog::editRequested, this, [this, supplier] { _showEditDialog(supplier); });
    dialog->open();
}

// Without a value, for example before the first balance load, the dialog is not opened at all.
void SuppliersScreen::_showBalanceDialog()
{
    const AsyncValue<QList<SupplierModel>> &value = m_withBalance.value();
    if (!value.hasValue())
        return;
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Suppliers with Balance"),
                                        .icon = QStringLiteral("account_balance_wallet"), .width = 480});
    auto *scroll = new QScrollArea(dialog->panel());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // One row per supplier. A tap closes this dialog with 0 and then opens that supplier's detail.
    for (const SupplierModel &supplier : value.value()) {
        column->addWidget(new BalanceRow(supplier, [this, dialog, supplier] {
            dialog->done(0);
            _showSupplierDetails(supplier);
        }, rows));
    }
    column->addStretch();
    scroll->setWidget(rows);
    rows->setAutoFillBackground(false);
    // The list's height is capped at 360, and longer lists scroll.
    scroll->setMinimumHeight(qMin(rows->sizeHint().height(), 360));
    dialog->body()->addWidget(scroll);
    dialog->addAction(QStringLiteral("Close"), 0);
    dialog->open();
}

void SuppliersScreen::_showAddDialog()
{
    (new SupplierFormDialog(this, m_suppliers))->open();
}

void SuppliersScreen::_showEditDialog(const SupplierModel &supplier)
{
    (new SupplierFormDialog(this, m_suppliers, supplier))->open();
}

// The dialog stays open while the delete runs. Only the id is captured, so the request does not
// depend on the card's supplier object.
void SuppliersScreen::_confirmDelete(const SupplierModel &supplier)
{
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Delete Supplier")});
    QLabel *question = text(QStringLiteral("Are you sure you want to delete \"") + supplier.name + QStringLiteral("\"?"),
                            AppTypography::bodyMedium(), AppColors::textPrimary, dialog->panel());
    question->setObjectName(QStringLiteral("deleteQuestion"));
    question->setWordWrap(true);
    dialog->body()->addWidget(question);
    dialog->addAction(QStringLiteral("Cancel"), 0);
    const QString id = supplier.id;
    dialog->addAction(QStringLiteral("Delete"), [this, dialog, id] { _deleteSupplier(dialog, id); },
                      ButtonVariant::danger);
    dialog->open();
}

// The QPointer covers the case where the dialog is closed or destroyed during the await. The
// window is taken beforehand for the success message. On failure, a failure handled by showIfKept
// closes the dialog, while any other error is shown on the dialog, which stays open.
QCoro::Task<> SuppliersScreen::_deleteSupplier(AppDialog *dialog, QString id)
{
    QPointer<AppDialog> shown(dialog);
    QWidget *window = this->window();
    try {
        co_await m_suppliers.deleteSupplier(id);
        if (!shown)
            co_return;
        SnackBar::success(window, QStringLiteral("Supplier deleted"));
        shown->done(1);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!shown)
            co_return;
        if (KeptWrite::showIfKept(window, failure))
            shown->done(1);
        else
            SnackBar::error(shown, getErrorMessage(failure));
    }
}

// The supplier is taken by value, so the coroutine frame keeps its own copy across the await. The
// status is read before the toggle, so an active supplier gives "Supplier deactivated".
QCoro::Task<> SuppliersScreen::_toggleStatus(SupplierModel supplier)
{
    QPointer self(this);
    const bool wasActive = supplier.isActive;
    const QString id = supplier.id;
    try {
        co_await m_suppliers.toggleStatus(id);
        if (self)
            SnackBar::success(this, wasActive ? QStringLiteral("Supplier deactivated")
                                              : QStringLiteral("Supplier activated"));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Nothing is shown if the screen is gone. Otherwise the error appears only when showIfKept
        // did not handle the failure.
        if (self && !KeptWrite::showIfKept(this, failure))
            SnackBar::error(this, getErrorMessage(failure));
    }
}
