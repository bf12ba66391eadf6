/*
 * Builds the staff list page: a search row, a role filter menu, and a stacked body that switches
 * among loading, error, empty and card-list pages as the users notifier changes. Every change of
 * the notifier runs _redraw, which reads the notifier's value and rebuilds all cards. Loads are
 * started by the constructor, the search field, the clear action and the role menu. The card
 * actions (edit, toggle active, reset password, delete) run as coroutines that confirm in a
 * dialog, call the notifier and report in a snack bar, checking after each await that the screen
 * still exists.
 */
#include "features/more/screens/UserListScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SearchLine.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/more/providers/UserProviders.h"
#include "features/more/screens/UserCard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace backoffice_detail;

namespace {

// The role filter's entries, in menu order; no role is "All Roles".
struct RoleEntry
{
    // Passed through tr() only when the menu is built, so it holds the untranslated text.
    const char *label;
    std::optional<QString> role;
};

// Four entries, shown in this order; the nullopt role of the first is what selectRole receives for
// "All Roles".
const RoleEntry roleEntries[] = {{"All Roles", std::nullopt},
                                 {"Admins", QStringLiteral("admin")},
                                 {"Managers", QStringLiteral("manager")},
                                 {"Cashiers", QStringLiteral("cashier")}};

} // namespace

UserListScreen::UserListScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_users(container.read(usersProvider))
{
    setObjectName(QStringLiteral("userListScreen"));
    auto *page = new ListPage(tr("Staff Management"));
    // Refresh goes through the notifier's refresh, not loadUsers, so the screen passes no role or
    // search here.
    page->addAppBarAction(QStringLiteral("refresh"), tr("Refresh"), [this] { m_users.refresh(); })
        ->setObjectName(QStringLiteral("refreshButton"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildSearchRow());
    column->addWidget(_buildBody(), 1);
    page->setBody(content);
    page->setFloatingButton(QStringLiteral("person_add"), tr("Add Staff"), [this] {
        // AppRouter::of may find no router, in which case the button does nothing.
        if (AppRouter *router = AppRouter::of(this))
            router->push(QStringLiteral("/more/users/add"));
    })->setObjectName(QStringLiteral("addStaffButton"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // Connected before the first draw, so no change after this point is missed.
    connect(&m_users, &ProviderHolder::changed, this, &UserListScreen::_redraw);
    // Draws from whatever value the notifier holds now, before any load of this screen has
    // started.
    _redraw();
    // The first load is queued to the event loop, so it starts after construction returns; it
    // passes no role and no search.
    QTimer::singleShot(0, this, [this] { m_users.loadUsers(); });
}

QWidget *UserListScreen::_buildSearchRow()
{
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(24, 16, 24, 8);
    row->setSpacing(12);
    auto *search = new SearchLine(tr("Search staff..."));
    search->setObjectName(QStringLiteral("staffSearch"));
    m_search = search;
    // The clear action belongs to the SearchLine; its visibility is set by _redraw, not by typing.
    m_clearSearch = search->clearAction();
    // Clearing reloads with no arguments; m_role is left as it was.
    connect(m_clearSearch, &QAction::triggered, this, [this] {
        m_search->clear();
        m_users.loadUsers();
    });
    // Enter searches with the field's text and no role, even while a role is chosen.
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { m_users.loadUsers(std::nullopt, m_search->text()); });
    row->addWidget(m_search, 1);

    m_roleFilter = new QToolButton;
    m_roleFilter->setObjectName(QStringLiteral("roleFilter"));
    m_roleFilter->setToolTip(tr("Filter by role"));
    m_roleFilter->setIcon(AppIcons::icon(QStringLiteral("filter_list"), AppColors::grey800));
    m_roleFilter->setIconSize(QSize(24, 24));
    m_roleFilter->setFixedSize(44, 44);
    m_roleFilter->setAutoRaise(true);
    m_roleFilter->setCursor(Qt::PointingHandCursor);
    // InstantPopup opens the menu on any click; the style sheet hides the arrow so only the icon
    // shows.
    m_roleFilter->setPopupMode(QToolButton::InstantPopup);
    m_roleFilter->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(m_roleFilter);
    for (const RoleEntry &entry : roleEntries) {
        QAction *action = menu->addAction(tr(entry.label));
        // The action's data mirrors its role: the role string, or an invalid QVariant for "All
        // Roles".
        action->setData(entry.role ? QVariant(*entry.role) : QVariant());
        // Copied into the lambda so each action keeps its own role.
        const std::optional<QString> role = entry.role;
        connect(action, &QAction::triggered, this, [this, role] { selectRole(role); });
    }
    m_roleFilter->setMenu(menu);
    // A child of the button, so it sits over the top-right of the icon (x 30 in the 44-pixel
    // button) and moves with it; it stays hidden until a role is chosen.
    m_roleDot = new QWidget(m_roleFilter);
    m_roleDot->setObjectName(QStringLiteral("roleBadgeDot"));
    m_roleDot->setAttribute(Qt::WA_StyledBackground);
    m_roleDot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(AppTheme::cssColor(AppColors::primary)));
    m_roleDot->setGeometry(30, 8, 8, 8);
    m_roleDot->hide();
    row->addWidget(m_roleFilter);
    return strip;
}

QWidget *UserListScreen::_buildBody()
{
    // Page order matters: _redraw picks loading, error and empty by index 0, 1 and 2, and the list
    // by widget.
    m_body = new QStackedWidget;
    m_body->addWidget(CentredPage::middle(new BusySpinner(36, AppColors::primary), QStringLiteral("loading")));
    // Retry refreshes the notifier; the message itself is filled in by _redraw.
    m_errorView = new ErrorView({.title = tr("Failed to load staff"), .onRetry = [this] { m_users.refresh(); }});
    m_body->addWidget(CentredPage::middle(m_errorView, QStringLiteral("error")));
    auto *empty = new EmptyView({.icon = QStringLiteral("people"),
                                 .title = tr("No staff members yet"),
                                 .message = tr("Tap + to add your first staff member")});
    m_body->addWidget(CentredPage::middle(empty, QStringLiteral("empty")));
    m_list = new CardList;
    m_list->setObjectName(QStringLiteral("list"));
    // The pull gesture runs the notifier's refresh and is handed its return value.
    m_pull = new PullToRefresh(m_list, [this] { return m_users.refresh(); });
    m_body->addWidget(m_list);
    return m_body;
}

QString UserListScreen::bodyView() const
{
    // The pages' object names are the strings this returns; the list page is named "list" below.
    return m_body->currentWidget()->objectName();
}

QList<UserCard *> UserListScreen::cards() const
{
    QList<UserCard *> found;
    // qobject_cast drops any widget in the list that is not a UserCard.
    for (QWidget *card : m_list->cards()) {
        if (auto *userCard = qobject_cast<UserCard *>(card))
            found.append(userCard);
    }
    return found;
}

bool UserListScreen::roleBadgeShown() const
{
    return !m_roleDot->isHidden();
}

void UserListScreen::selectRole(std::optional<QString> role)
{
    // Stored before the redraw so the badge dot reflects the choice at once.
    m_role = std::move(role);
    _redraw();
    // Sends the role and no search, whatever text the field still shows.
    m_users.loadUsers(m_role, std::nullopt);
}

void UserListScreen::_redraw()
{
    // The clear button follows the text as it was at the last redraw.
    m_clearSearch->setVisible(!m_search->text().isEmpty());
    m_roleDot->setVisible(m_role.has_value());
    // Checked in this order, so a loading value shows the spinner even if it also carries data or
    // an error.
    const auto &value = m_users.value();
    if (value.isLoading()) {
        m_body->setCurrentIndex(0);
    } else if (value.hasError()) {
        m_errorView->setMessage(errorText(value.error()));
        m_body->setCurrentIndex(1);
    } else if (value.value().isEmpty()) {
        m_body->setCurrentIndex(2);
    } else {
        // One set of callbacks is shared by every card; each card passes its own user.
        const UserCard::Actions actions{
            .onEdit = [this](const UserModel &user) { _edit(user); },
            .onToggleActive = [this](const UserModel &user) { _toggleActive(user); },
            .onResetPassword = [this](const UserModel &user) { _resetPassword(user); },
            .onDelete = [this](const UserModel &user) { _deleteUser(user); }};
        QList<QWidget *> cards;
        for (const UserModel &user : value.value())
            cards.append(new UserCard(user, actions));
        m_list->setCards(cards);
        m_body->setCurrentWidget(m_list);
    }
}

void UserListScreen::_edit(const UserModel &user)
{
    if (AppRouter *router = AppRouter::of(this))
        router->push(Location::withIds(QStringLiteral("/more/users/:id/edit"), {user.id}));
}

QCoro::Task<bool> UserListScreen::_confirm(QString title, QString text, QString confirmLabel, int confirmVariant)
{
    // Tracks whether the screen is destroyed while the dialog waits.
    QPointer self(this);
    auto *dialog = new AppDialog(this, {.title = title, .width = 420});
    auto *message = WidgetKit::textLabel(text, AppTypography::bodyMedium().font(), AppColors::textSecondary);
    message->setObjectName(QStringLiteral("confirmText"));
    message->setWordWrap(true);
    dialog->body()->addWidget(message);
    // Cancel answers 0 and the confirming button 1; the variant arrives as an int and is turned
    // back into a ButtonVariant.
    dialog->addAction(tr("Cancel"), 0);
    dialog->addAction(confirmLabel, 1, ButtonVariant(confirmVariant));
    dialog->open();
    const int answer = co_await dialog->answer();
    // True only when the screen still exists and the answer was 1; any other way of closing gives
    // false.
    co_return self && answer == 1;
}

void UserListScreen::_showFailure(std::exception_ptr error)
{
    // showIfKept handles a write the offline queue kept and returns true; any other failure
    // becomes an error snack bar.
    if (!KeptWrite::showIfKept(this, error))
        SnackBar::error(this, tr("Error: ") + getErrorMessage(error));
}

// The user is taken by value, so the coroutine keeps its own copy after _redraw replaces the card
// that called it.
QCoro::Task<> UserListScreen::_toggleActive(UserModel user)
{
    QPointer self(this);
    // Read before the dialog, so the wording and the success text follow the state at the time of
    // the tap.
    const bool active = user.isActive;
    // Named before the await: GCC 12 frees a temporary of a co_await expression twice.
    QString title = active ? tr("Deactivate User?") : tr("Activate User?");
    QString text = user.username
                 + (active ? tr(" will not be able to login until reactivated.") : tr(" will be able to login again."));
    QString confirm = active ? tr("Deactivate") : tr("Activate");
    // Deactivating is styled as danger, activating as success.
    const int variant = int(active ? ButtonVariant::danger : ButtonVariant::success);
    const bool confirmed = co_await _confirm(std::move(title), std::move(text), std::move(confirm), variant);
    // Stops when the screen was destroyed during the dialog or the answer was not the confirming
    // one.
    if (!self || !confirmed)
        co_return;
    UsersNotifier &users = m_users;
    try {
        co_await users.toggleUserActive(user.id);
        // Every use of this after an await is guarded by self.
        if (self)
            SnackBar::success(this, tr("User ") + (active ? tr("deactivated") : tr("activated")) + tr(" successfully"));
    } catch (...) {
        if (self)
            _showFailure(std::current_exception());
    }
}

QCoro::Task<> UserListScreen::_resetPassword(UserModel user)
{
    QPointer self(this);
    QString title = tr("Reset Password?");
    QString text = tr("A new password will be generated and sent to ") + user.email
                 + tr(".\n\nNote: User must have an email address on file.");
    QString confirm = tr("Reset Password");
    const bool confirmed = co_await _confirm(std::move(title), std::move(text), std::move(confirm),
                                             int(ButtonVariant::primary));
    if (!self || !confirmed)
        co_return;
    UsersNotifier &users = m_users;
    try {
        const Json reply = co_await users.resetPassword(user.id);
        // The service only returns an object here; its "message" member, when not null, replaces
        // the default success text.
        const Json &message = json::member(reply, "message");
        if (self)
            SnackBar::success(this, message.is_null() ? tr("Password reset successfully") : json::textForm(message));
    } catch (...) {
        if (self)
            _showFailure(std::current_exception());
    }
}

QCoro::Task<> UserListScreen::_deleteUser(UserModel user)
{
    QPointer self(this);
    QString title = tr("Delete User?");
    QString text = tr("Are you sure you want to delete ") + user.username + tr("?\n\nThis action cannot be undone.");
    QString confirm = tr("Delete");
    const bool confirmed = co_await _confirm(std::move(title), std::move(text), std::move(confirm),
                                             int(ButtonVariant::danger));
    if (!self || !confirmed)
        co_return;
    UsersNotifier &users = m_users;
    try {
        // No reply is read; reaching the next line means the delete succeeded.
        co_await users.deleteUser(user.id);
        if (self)
            SnackBar::success(this, tr("User deleted successfully"));
    } catch (...) {
        if (self)
            _showFailure(std::current_exception());
    }
}
