/*
 * Builds the purchases screen: an app bar with a new-purchase button, a status filter menu and a
 * refresh action, over a search field and a paged list of purchase cards. The list is driven by
 * the purchase list notifier. Every change it emits rebuilds the view through _buildPurchaseList,
 * and bindCard reads each row by index from that same state. Cards report clicks and menu picks as
 * an action name plus the purchase, and _handleMenuAction routes these to the detail, payment,
 * receive or void dialog. Search, filter and refresh only call the notifier, and their results
 * come back through its changed signal.
 */
#include "features/purchases/screens/PurchasesScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/PagedListView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "features/purchases/screens/AddPurchaseDialog.h"
#include "features/purchases/screens/PurchaseDetailDialog.h"
#include "features/purchases/screens/PurchaseScreenParts.h"
#include "features/purchases/screens/ReceivePurchaseDialog.h"
#include "features/purchases/screens/RecordPaymentDialog.h"
#include "features/purchases/screens/VoidPurchaseDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace purchase_screens;
using backoffice_detail::CircleBadge;
using backoffice_detail::RowMenuButton;

namespace {

// Shorthand so callers pass a TextStyle instead of its font.
QLabel *text(const QString &value, const TextStyle &style, const QColor &color, QWidget *parent)
{
    return WidgetKit::textLabel(value, style.font(), color, parent);
}

// A labelled value on a card: a small grey label over the value.
class DetailColumn : public QWidget
{
public:
    // The label doubles as the object name, so each column on a card can be found by it (for
    // example "Paid"); its value label is named "value".
    DetailColumn(const QString &label, QWidget *parent) : QWidget(parent)
    {
        setObjectName(label);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(text(label, AppTypography::labelSmall(), AppColors::grey600, this));
        m_value = text({}, AppTypography::bodyMedium().withWeight(600), AppColors::textPrimary, this);
        m_value->setObjectName(QStringLiteral("value"));
        column->addWidget(m_value);
    }

    // Sets text and colour together on each call, so a colour from an earlier setPurchase is never
    // left on a later one.
    void setValue(const QString &value, const QColor &color)
    {
        m_value->setText(value);
        WidgetKit::setTextColor(m_value, color);
    }

private:
    QLabel *m_value = nullptr;
};

// A tile of an icon and a text on a pale fill of their colour.
QWidget *stateTile(const QString &objectName, const QString &icon, const QString &label, const QColor &color,
                   bool bold, QWidget *parent)
{
    // The stylesheet is scoped to #objectName, so only the tile gets the pale fill (colour at 10 %
    // alpha) and rounded corners, not the labels inside it. A plain QWidget needs
    // WA_StyledBackground to paint a stylesheet background at all.
    auto *tile = new QWidget(parent);
    tile->setObjectName(objectName);
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 8px; }")
                            .arg(objectName, AppTheme::cssColor(WidgetKit::withAlpha(color, 0.1))));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    row->addWidget(WidgetKit::iconLabel(icon, color, 16, IconStyle::filled, tile));
    row->addWidget(text(label, bold ? AppTypography::labelMedium().withWeight(700) : AppTypography::labelMedium(),
                        color, tile));
    row->addStretch();
    return tile;
}

// A purchase as a card; a click opens its detail, its menu the actions.
class PurchaseCard : public QWidget
{
public:
    using Action = std::function<void(const QString &, const PurchaseModel &)>;

    // The card is built empty. setPurchase fills every label and decides whether the received and
    // voided tiles show.
    PurchaseCard(Action onAction, QWidget *parent) : QWidget(parent), m_onAction(std::move(onAction))
    {
        setObjectName(QStringLiteral("purchaseCard"));
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        // One stylesheet on the card styles both the card and its #cardDivider child with the same
        // systemGray5.
        setStyleSheet(QStringLiteral("#purchaseCard { background: white; border: 1px solid %1; border-radius: 12px; }"
                                     "#cardDivider { background: %1; }")
                          .arg(AppTheme::cssColor(AppColors::systemGray5)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        column->addLayout(_buildHeader());
        auto *divider = new QWidget(this);
        divider->setObjectName(QStringLiteral("cardDivider"));
        divider->setAttribute(Qt::WA_StyledBackground);
        divider->setFixedHeight(1);
        column->addWidget(divider);
        auto *figures = new QHBoxLayout;
        m_date = new DetailColumn(QStringLiteral("Date"), this);
        m_total = new DetailColumn(QStringLiteral("Total"), this);
        m_paid = new DetailColumn(QStringLiteral("Paid"), this);
        m_balance = new DetailColumn(QStringLiteral("Balance"), this);
        // Stretch 1 on each of the four columns gives them equal widths.
        for (DetailColumn *figure : {m_date, m_total, m_paid, m_balance})
            figures->addWidget(figure, 1);
        column->addLayout(figures);
        m_received = stateTile(QStringLiteral("receivedTile"), QStringLiteral("check_circle"),
                               QStringLiteral("Received"), AppColors::success, false, this);
        m_voided = stateTile(QStringLiteral("voidedTile"), QStringLiteral("cancel"), QStringLiteral("VOIDED"),
                             AppColors::error, true, this);
        column->addWidget(m_received);
        column->addWidget(m_voided);
    }

    // Keeps a copy of the purchase, so a later click or menu pick reports the purchase bound here.
    // For example, a "partial" purchase gets a yellow avatar and badge and keeps Record Payment in
    // its menu.
    void setPurchase(const PurchaseModel &purchase)
    {
        m_purchase = purchase;
        // Exposes the bound purchase's id as a dynamic property, so the card can be matched to its
        // purchase from outside.
        setProperty("purchaseId", purchase.id);
        const QColor color = statusColor(purchase.paymentStatus);
        m_avatar->setContent({.icon = QStringLiteral("receipt"), .foreground = color,
                              .background = WidgetKit::withAlpha(color, 0.1)});
        m_title->setText(purchaseTitle(purchase));
        m_supplier->setVisible(purchase.supplierName.has_value());
        m_supplier->setText(purchase.supplierName.value_or(QString()));
        setStatusBadge(m_badge, purchase.paymentStatus);
        m_date->setValue(dateText(purchase.purchaseDate), AppColors::textPrimary);
        m_total->setValue(Formatters::currency(purchase.total), AppColors::textPrimary);
        m_paid->setValue(Formatters::currency(purchase.paidAmount), paidColor(purchase.paidAmount));
        m_balance->setValue(Formatters::currency(purchase.balance), balanceColor(purchase.balance));
        m_received->setVisible(purchase.isReceived);
        m_voided->setVisible(purchase.isVoid);
        // The menu is rebuilt on every bind because its entries depend on this purchase's status,
        // received flag and void flag.
        _buildMenu();
    }

    RowMenuButton *menu() const { return m_menu; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A click counts only when the left button is released inside the card, so pressing and
        // dragging off it opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onAction(QStringLiteral("view"), m_purchase);
    }

private:
    // Returns a layout that is not yet installed; the constructor adds it to the card's column.
    QHBoxLayout *_buildHeader()
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        m_avatar = new CircleBadge({}, 44, this);
        m_avatar->setObjectName(QStringLiteral("statusAvatar"));
        row->addWidget(m_avatar);
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        m_title = text({}, AppTypography::titleMedium().withWeight(600), AppColors::nearBlack, this);
        m_title->setObjectName(QStringLiteral("purchaseTitle"));
        names->addWidget(m_title);
        m_supplier = text({}, AppTypography::bodySmall(), AppColors::grey600, this);
        m_supplier->setObjectName(QStringLiteral("supplierName"));
        names->addWidget(m_supplier);
        row->addLayout(names, 1);
        // Starts with an empty status, which statusText reads as Pending, until setPurchase sets
        // the real one.
        m_badge = statusBadge(QString(), this);
        row->addWidget(m_badge, 0, Qt::AlignVCenter);
        m_menu = new RowMenuButton(this);
        row->addWidget(m_menu, 0, Qt::AlignVCenter);
        return row;
    }

    void _buildMenu()
    {
        // The menu gets a callback that adds the entries. The callback reads m_purchase, so it
        // reflects whichever purchase is bound.
        m_menu->setEntries([this] { _addMenuEntries(); });
    }

    // Entries by what the purchase allows: a void purchase still offers a
    // payment and a receipt (the backend refuses and says why).
    void _addMenuEntries()
    {
        // View Details always appears. For example, a paid, received, unvoided purchase shows View
        // Details and Void, while a pending, unreceived one shows all four entries.
        entry(QStringLiteral("View Details"), QStringLiteral("visibility"), AppColors::textPrimary,
              QStringLiteral("view"));
        if (m_purchase.paymentStatus != QLatin1String("paid"))
            entry(QStringLiteral("Record Payment"), QStringLiteral("payment"), AppColors::success,
                  QStringLiteral("pay"));
        if (!m_purchase.isReceived)
            entry(QStringLiteral("Mark Received"), QStringLiteral("check_circle"), AppColors::systemBlue,
                  QStringLiteral("receive"));
        if (!m_purchase.isVoid)
            entry(QStringLiteral("Void"), QStringLiteral("cancel"), AppColors::error, QStringLiteral("void"));
    }

    void entry(const QString &label, const QString &icon, const QColor &color, const QString &action)
    {
        // The action is captured by value, and m_purchase is read when the entry fires, not when
        // the entry is added.
        m_menu->addEntry(label, icon, color, [this, action] { m_onAction(action, m_purchase); });
    }

    // Receives every click and menu pick as (action, purchase); the screen passes its own
    // _handleMenuAction.
    Action m_onAction;
    PurchaseModel m_purchase;
    CircleBadge *m_avatar = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_supplier = nullptr;
    QLabel *m_badge = nullptr;
    RowMenuButton *m_menu = nullptr;
    DetailColumn *m_date = nullptr;
    DetailColumn *m_total = nullptr;
    DetailColumn *m_paid = nullptr;
    DetailColumn *m_balance = nullptr;
    QWidget *m_received = nullptr;
    QWidget *m_voided = nullptr;
};

} // namespace

// The notifier is read from the container once and held by reference for the screen's lifetime.
PurchasesScreen::PurchasesScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_purchases(container.read(purchaseListProvider))
{
    setObjectName(QStringLiteral("purchasesScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    // A second New Purchase button, handed to the scaffold alongside the app bar's one; both open
    // the same dialog.
    auto *fab = new CustomButton({.text = QStringLiteral("New Purchase"), .onPressed = [this] { _showAddPurchaseDialog(); },
                                  .variant = ButtonVariant::primary, .icon = QStringLiteral("add")});
    fab->setObjectName(QStringLiteral("newPurchaseFab"));
    QWidget *bar = _buildAppBar();
    QWidget *body = _buildBody();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AdaptiveScaffold(bar, body, fab));

    // Each changed signal rebuilds the list from the notifier's state. The direct call after it
    // shows whatever state the notifier already holds before the first load answers.
    connect(&m_purchases, &ProviderHolder::changed, this, &PurchasesScreen::_buildPurchaseList);
    _buildPurchaseList();
    // Every visit starts with the unfiltered first page.
    QTimer::singleShot(0, this, [this] { m_purchases.loadPurchases(); });
}

QWidget *PurchasesScreen::_buildAppBar()
{
    auto *bar = new AppBar({.title = QStringLiteral("Purchases")});
    m_newPurchaseButton = new CustomButton({.text = QStringLiteral("New Purchase"),
                                            .onPressed = [this] { _showAddPurchaseDialog(); },
                                            .variant = ButtonVariant::primary, .size = ButtonSize::small,
                                            .icon = QStringLiteral("add")});
    m_newPurchaseButton->setObjectName(QStringLiteral("newPurchaseButton"));
    bar->addWidget(m_newPurchaseButton);

    // The click callback is empty because the button only opens its menu. InstantPopup shows that
    // menu on press, and the hidden menu indicator leaves only the funnel icon.
    m_filterButton = bar->addAction(QStringLiteral("filter_alt"), QStringLiteral("Filter by status"), [] {});
    m_filterButton->setObjectName(QStringLiteral("statusFilterButton"));
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filterButton->setStyleSheet(m_filterButton->styleSheet()
                                  + QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_filterMenu = new QMenu(m_filterButton);
    // Each option's value is stored on its action and captured for _onStatusChosen, where "all"
    // means no filter.
    for (const auto &[label, value] : {std::pair{"All", "all"}, std::pair{"Pending", "pending"},
                                       std::pair{"Partial", "partial"}, std::pair{"Paid", "paid"}}) {
        QAction *action = m_filterMenu->addAction(QString::fromLatin1(label));
        const QString chosen = QString::fromLatin1(value);
        action->setData(chosen);
        connect(action, &QAction::triggered, this, [this, chosen] { _onStatusChosen(chosen); });
    }
    m_filterButton->setMenu(m_filterMenu);
    // Drawn outlined at first, since no status is selected yet.
    _showFilterIcon();

    // Goes through the list's pull-to-refresh instead of calling the notifier directly.
    QToolButton *refresh = bar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"),
                                          [this] { m_listView->pullToRefresh()->refresh(); });
    refresh->setObjectName(QStringLiteral("refreshButton"));
    return bar;
}

QWidget *PurchasesScreen::_buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_search = new CustomInput({.hint = QStringLiteral("Search by invoice number..."),
                                .icon = QStringLiteral("search"),
                                .suffixIcon = QStringLiteral("close"),
                                .onSuffixPressed = [this] { m_search->setText(QString()); }},
                               body);
    m_search->setObjectName(QStringLiteral("purchaseSearch"));
    // The input is built without a label. Its first QLabel child, if present and empty, is hidden
    // so it takes no space above the field.
    if (auto *caption = m_search->findChild<QLabel *>(); caption && caption->text().isEmpty())
        caption->hide();
    // The clear button stays hidden until there is text; _onSearchChanged shows it.
    m_search->suffixButton()->hide();
    m_search->setContentsMargins(16, 16, 16, 0);
    connect(m_search, &CustomInput::textChanged, this, &PurchasesScreen::_onSearchChanged);
    column->addWidget(m_search);

    // The two empty views differ only in message: noRows for an empty search field, noMatches
    // while searching.
    const auto emptyView = [this](const QString &message) {
        return EmptyViewOptions{.icon = QStringLiteral("shopping_cart"), .title = QStringLiteral("No Purchases Found"),
                                .message = message, .actionLabel = QStringLiteral("New Purchase"),
                                .actionIcon = QStringLiteral("add"), .onAction = [this] { _showAddPurchaseDialog(); }};
    };
    // createCard makes blank cards that bindCard fills by index. onEndReached asks for the next
    // page, and onRefresh hands back the refresh task.
    m_listView = new PagedListView(
        {.geometry = {.estimatedRowHeight = 170, .spacing = 12, .margins = {16, 16, 16, 88}},
         .error = {.title = QStringLiteral("Error Loading Purchases"), .onRetry = [this] { m_purchases.refresh(); }},
         .noRows = emptyView(QStringLiteral("Create your first purchase to get started")),
         .noMatches = emptyView(QStringLiteral("Try a different search term")),
         .createCard = [this](QWidget *parent) -> QWidget * {
             return new PurchaseCard(
                 [this](const QString &action, const PurchaseModel &purchase) { _handleMenuAction(action, purchase); },
                 parent);
         },
         .bindCard = [this](QWidget *card, int index) {
             // The cast relies on createCard making only PurchaseCards. The index points into the
             // same state.purchases list that _buildPurchaseList passes to showRows.
             static_cast<PurchaseCard *>(card)->setPurchase(m_purchases.state().purchases.at(index));
         },
         .onEndReached = [this] { m_purchases.loadMore(); },
         .onRefresh = [this] { return _handleRefresh(); }},
        body);
    m_listView->list()->setObjectName(QStringLiteral("purchaseList"));
    column->addWidget(m_listView, 1);
    return body;
}

void PurchasesScreen::_buildPurchaseList()
{
    const PurchaseListState &state = m_purchases.state();
    // searching is taken from the search text, which picks noMatches over noRows, the same rule
    // emptyView() uses.
    m_listView->showRows(state.purchases, {.isLoading = state.isLoading, .error = state.error,
                                           .hasMore = state.hasMore, .searching = !m_search->text().isEmpty()});
}

EmptyView *PurchasesScreen::emptyView() const
{
    return m_search->text().isEmpty() ? m_listView->noRowsView() : m_listView->noMatchesView();
}

QWidget *PurchasesScreen::currentContent() const
{
    return m_listView->currentWidget();
}

bool PurchasesScreen::filterShowsSelection() const
{
    // Reads the "filled" property that _showFilterIcon sets.
    return m_filterButton->property("filled").toBool();
}

void PurchasesScreen::_showFilterIcon()
{
    // The funnel is filled only while a status is selected; choosing "All" brings back the
    // outlined one.
    const bool filled = m_selectedStatus.has_value();
    m_filterButton->setProperty("filled", filled);
    m_filterButton->setIcon(AppIcons::icon(QStringLiteral("filter_alt"), AppColors::nearBlack,
                                           filled ? IconStyle::filled : IconStyle::outlined));
}

void PurchasesScreen::_onSearchChanged(const QString &text)
{
    // The clear button is visible only while there is text. An emptied field reloads the
    // unfiltered first page instead of searching for an empty string.
    m_search->suffixButton()->setVisible(!text.isEmpty());
    // Each keystroke asks at once; the selected status stays shown but is not sent.
    if (text.isEmpty())
        m_purchases.loadPurchases();
    else
        m_purchases.search(text);
}

void PurchasesScreen::_onStatusChosen(const QString &value)
{
    // "all" becomes nullopt, so no status is sent. For example, "paid" becomes optional("paid")
    // and fills the funnel. The search text is left as it is.
    m_selectedStatus = value == QLatin1String("all") ? std::nullopt : std::optional<QString>(value);
    _showFilterIcon();
    m_purchases.filterByPaymentStatus(m_selectedStatus);
}

QCoro::Task<> PurchasesScreen::_handleRefresh()
{
    // The task completes when the notifier's refresh does, and onRefresh hands that task back to
    // the list.
    co_await m_purchases.refresh();
}

void PurchasesScreen::_handleMenuAction(const QString &action, const PurchaseModel &purchase)
{
    // An action name other than these four is ignored.
    if (action == QLatin1String("view"))
        _showPurchaseDetailDialog(purchase);
    else if (action == QLatin1String("pay"))
        _showRecordPaymentDialog(purchase);
    else if (action == QLatin1String("receive"))
        _confirmMarkReceived(purchase);
    else if (action == QLatin1String("void"))
        _showVoidDialog(purchase);
}

void PurchasesScreen::_showPurchaseDetailDialog(const PurchaseModel &purchase)
{
    // The captured purchase is the copy taken when the detail opened, so a payment started from
    // the detail gets that copy, not a reloaded row.
    auto *dialog = new PurchaseDetailDialog(this, purchase);
    connect(dialog, &PurchaseDetailDialog::recordPaymentRequested, this,
            [this, purchase] { _showRecordPaymentDialog(purchase); });
    dialog->open();
}

void PurchasesScreen::_showRecordPaymentDialog(const PurchaseModel &purchase)
{
    (new RecordPaymentDialog(this, m_purchases, purchase))->open();
}

void PurchasesScreen::_showVoidDialog(const PurchaseModel &purchase)
{
    (new VoidPurchaseDialog(this, m_purchases, purchase))->open();
}

void PurchasesScreen::_confirmMarkReceived(const PurchaseModel &purchase)
{
    // openFor shows a message and opens nothing when no line is outstanding.
    ReceivePurchaseDialog::openFor(this, m_purchases, purchase);
}

void PurchasesScreen::_showAddPurchaseDialog()
{
    // The dialog gets a save callback that returns the task, so it can await the create and learn
    // of a failure through the rethrown exception.
    auto *dialog = new AddPurchaseDialog(this, m_container, [this](Json body, PurchaseRequestOptions options) {
        return _createPurchase(std::move(body), std::move(options));
    });
    dialog->open();
}

QCoro::Task<> PurchasesScreen::_createPurchase(Json body, PurchaseRequestOptions options)
{
    // The screen may be destroyed while the request is pending; after resuming, it is touched only
    // while self is still set.
    QPointer self(this);
    try {
        co_await m_purchases.createPurchase(std::move(body), std::move(options));
        if (self)
            SnackBar::success(this, QStringLiteral("Purchase created successfully"));
    } catch (...) {
        // Captured so the same failure can be checked, shown and rethrown. It is rethrown even if
        // the screen is gone, so the awaiting caller always sees it; only the kept case returns
        // normally.
        const std::exception_ptr failure = std::current_exception();
        // Kept for a later replay: a deferred success, the dialog closes.
        if (self && KeptWrite::showIfKept(this, failure))
            co_return;
        if (self)
            SnackBar::error(this, getErrorMessage(failure));
        std::rethrow_exception(failure);
    }
}
