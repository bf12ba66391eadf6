/*
 * Builds the staff-list card for one account. The private constructor hands ListCard a 48-pixel
 * CircleBadge of initials and a RowMenuButton, then fills the text column with a title row, the
 * "@username" line, an optional e-mail line and an Inactive chip, and finally adds the menu
 * entries. Each menu entry and the left click call the caller's Actions with the card's stored
 * user, and an empty Action does nothing. The isActive flag picks the colours for the badge and
 * the name, and the wording of the toggle entry.
 */
#include "features/more/screens/UserCard.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>

using namespace backoffice_detail;

namespace {

// A short text on its colour at 10 %, rounded.
QLabel *chip(const QString &text, const QColor &color, const QString &objectName)
{
    auto *label = WidgetKit::plainLabel(text);
    label->setObjectName(objectName);
    label->setFont(AppTypography::labelSmall().withWeight(600).font());
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 2px 8px; }")
                             .arg(AppTheme::cssColor(color), AppTheme::cssColor(WidgetKit::withAlpha(color, 0.1))));
    // The Maximum horizontal policy keeps the chip as wide as its text instead of stretching it
    // across the column.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

QString displayName(const UserModel &user)
{
    const QString name = user.fullName();
    // Falls back to the username when the full name is empty.
    return name.isEmpty() ? user.username : name;
}

} // namespace

QString UserCard::initials(const UserModel &user)
{
    const QString fullName = user.fullName();
    const QString source = fullName.isEmpty() ? user.username : fullName;
    // Splitting on runs of whitespace with SkipEmptyParts drops stray blanks, so "  Ana  Lima "
    // gives ["Ana", "Lima"] and then "AL".
    const QStringList words = source.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // A one-word full name such as "Ana" falls through to its first two characters, "AN", and so
    // does a username such as "jdoe", giving "JD". If both the name and the username are empty,
    // the result is an empty string.
    if (!fullName.isEmpty() && words.size() > 1)
        return (words.at(0).left(1) + words.at(1).left(1)).toUpper();
    return source.left(2).toUpper();
}

UserCard::RoleBadge UserCard::roleBadge(const QString &role)
{
    const QString key = role.toLower();
    // Only the lower-cased key is compared, so "ADMIN" still gets the orange "Admin" badge. An
    // unknown role such as "Auditor" keeps its own spelling and is shown in grey.
    if (key == QLatin1String("admin"))
        return {tr("Admin"), AppColors::systemOrange};
    if (key == QLatin1String("manager"))
        return {tr("Manager"), AppColors::systemGreen};
    if (key == QLatin1String("cashier"))
        return {tr("Cashier"), AppColors::systemBlue};
    return {role, AppColors::grey500};
}

// Creating the menu button here lets the delegating constructor pass the same pointer both to
// ListCard and to m_menu.
UserCard::UserCard(UserModel user, Actions actions, QWidget *parent)
    : UserCard(std::move(user), std::move(actions), new RowMenuButton, parent)
{
}

UserCard::UserCard(UserModel user, Actions actions, RowMenuButton *menu, QWidget *parent)
    : ListCard(new CircleBadge({.text = initials(user),
                                .foreground = user.isActive ? AppColors::systemOrange : AppColors::grey600,
                                .background = user.isActive ? AppColors::orange50 : AppColors::grey200},
                               48),
               menu, parent),
      m_user(std::move(user)), m_actions(std::move(actions)), m_menu(menu)
{
    setObjectName(QStringLiteral("userCard"));
    setCursor(Qt::PointingHandCursor);
    texts()->addWidget(_buildTitleRow());
    addText(QStringLiteral("@") + m_user.username, AppTypography::bodySmall().font(), AppColors::textSecondary,
            QStringLiteral("username"));
    if (!m_user.email.isEmpty())
        addText(m_user.email, AppTypography::bodySmall().font(), AppColors::textHint, QStringLiteral("email"));
    if (!m_user.isActive)
        texts()->addWidget(chip(tr("Inactive"), AppColors::systemRed, QStringLiteral("inactiveChip")));
    _buildMenu();
}

// The entries carry the values "edit", "toggle", "reset" and "delete".
void UserCard::_buildMenu()
{
    const auto run = [this](const Action &action) {
        // Each callback holds its own copy of the Action and reads m_user only when it fires. An
        // empty Action is skipped, so an unset handler turns its menu entry into a no-op.
        return [this, action] {
            if (action)
                action(m_user);
        };
    };
    m_menu->addEntry(tr("Edit"), QStringLiteral("edit"), AppColors::textPrimary, run(m_actions.onEdit))
        ->setData(QStringLiteral("edit"));
    // The label and icon follow isActive at construction time. Nothing in this card relabels the
    // entry after the account changes state.
    m_menu->addEntry(m_user.isActive ? tr("Deactivate") : tr("Activate"),
                     m_user.isActive ? QStringLiteral("person_off") : QStringLiteral("person"), AppColors::textPrimary,
                     run(m_actions.onToggleActive))
        ->setData(QStringLiteral("toggle"));
    m_menu->addEntry(tr("Reset Password"), QStringLiteral("lock_reset"), AppColors::textPrimary,
                     run(m_actions.onResetPassword))
        ->setData(QStringLiteral("reset"));
    m_menu->menu()->addSeparator();
    m_menu->addEntry(tr("Delete"), QStringLiteral("delete"), AppColors::error, run(m_actions.onDelete))
        ->setData(QStringLiteral("delete"));
}

QWidget *UserCard::_buildTitleRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *name = WidgetKit::textLabel(displayName(m_user), AppTypography::bodyLarge().withWeight(600).font(),
                                      m_user.isActive ? AppColors::textPrimary : AppColors::grey600);
    name->setObjectName(QStringLiteral("displayName"));
    layout->addWidget(name);
    const RoleBadge badge = roleBadge(m_user.role);
    layout->addWidget(chip(badge.label, badge.color, QStringLiteral("roleBadge")));
    layout->addStretch();
    return row;
}

void UserCard::mouseReleaseEvent(QMouseEvent *event)
{
    ListCard::mouseReleaseEvent(event);
    // The base class handles the release first. Only a left-button release that ends inside the
    // card counts as a click, so pressing and then dragging off the card does not start an edit.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_actions.onEdit)
        m_actions.onEdit(m_user);
}
