#pragma once

#include "core/models/UserModel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppDialog;
class ErrorView;
class ProviderContainer;
class PullToRefresh;
class QAction;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class UserCard;
class UsersNotifier;

namespace backoffice_detail {
class CardList;
}

// "Staff Management": the shop's staff accounts from usersProvider, searched
// on Enter or narrowed to one role (never both), with each account's
// actions on its card and "Add Staff". Every load it starts is unfiltered
// except the search and the role choice themselves.
class UserListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit UserListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // What the body shows: "loading", "error", "empty" or "list".
    QString bodyView() const;
    QList<UserCard *> cards() const;
    QLineEdit *searchField() const { return m_search; }
    QAction *clearSearchAction() const { return m_clearSearch; }
    QToolButton *roleFilterButton() const { return m_roleFilter; }
    // The badge dot of the role filter.
    bool roleBadgeShown() const;
    ErrorView *errorView() const { return m_errorView; }
    PullToRefresh *pullToRefresh() const { return m_pull; }

    // What choosing a role filter entry does; nullopt is "All Roles".
    void selectRole(std::optional<QString> role);

private:
    QWidget *_buildSearchRow();
    QWidget *_buildBody();
    void _redraw();
    void _edit(const UserModel &user);
    QCoro::Task<> _toggleActive(UserModel user);
    QCoro::Task<> _resetPassword(UserModel user);
    QCoro::Task<> _deleteUser(UserModel user);
    // Opens a confirmation and answers true only for its confirming button.
    QCoro::Task<bool> _confirm(QString title, QString text, QString confirmLabel, int confirmVariant);
    void _showFailure(std::exception_ptr error);

    ProviderContainer &m_container;
    UsersNotifier &m_users;
    std::optional<QString> m_role;
    QLineEdit *m_search = nullptr;
    QAction *m_clearSearch = nullptr;
    QToolButton *m_roleFilter = nullptr;
    QWidget *m_roleDot = nullptr;
    QStackedWidget *m_body = nullptr;
    ErrorView *m_errorView = nullptr;
    backoffice_detail::CardList *m_list = nullptr;
    PullToRefresh *m_pull = nullptr;
};
