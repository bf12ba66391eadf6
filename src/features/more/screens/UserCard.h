#pragma once

#include "core/models/UserModel.h"
#include "features/inventory/screens/BackOfficeListParts.h"

#include <QColor>
#include <QString>

#include <functional>

// The card of one staff account on the staff list: initials, names, role
// badge, e-mail, an "Inactive" chip and a menu of the account's actions. A
// click anywhere but the menu edits the account. It keeps no state.
class UserCard : public backoffice_detail::ListCard
{
    Q_OBJECT
public:
    using Action = std::function<void(const UserModel &)>;
    struct Actions
    {
        Action onEdit;
        Action onToggleActive;
        Action onResetPassword;
        Action onDelete;
    };
    struct RoleBadge
    {
        QString label;
        QColor color;
    };

    UserCard(UserModel user, Actions actions, QWidget *parent = nullptr);

    const UserModel &user() const { return m_user; }
    backoffice_detail::RowMenuButton *menuButton() const { return m_menu; }

    // Up to two upper-case letters: the first of the full name's first two
    // words, else its (or the username's) first two characters.
    static QString initials(const UserModel &user);
    // The role's label and colour, compared without regard to case.
    static RoleBadge roleBadge(const QString &role);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    UserCard(UserModel user, Actions actions, backoffice_detail::RowMenuButton *menu, QWidget *parent);
    QWidget *_buildTitleRow();
    void _buildMenu();

    UserModel m_user;
    Actions m_actions;
    backoffice_detail::RowMenuButton *m_menu = nullptr;
};
