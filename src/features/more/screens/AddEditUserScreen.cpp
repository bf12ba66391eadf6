/*
 * A form that adds a staff account, or edits one when a user id is given. The constructor puts a
 * ListPage over a two-page stack (spinner at 0, scrolling form at 1), draws the permissions for
 * the starting role and, in edit mode, starts _loadUser, which fills the fields and the role from
 * userDetailProvider. Role cards call selectRole, which stores m_role and redraws the card
 * selection and the permission lines. _submit validates, then creates the account or sends an
 * update through the usersProvider notifier. It leaves through the router on success, and also
 * when the failure is a kept write. m_loading blocks a second submit while the load or a write
 * runs.
 */
#include "features/more/screens/AddEditUserScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/more/providers/UserProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVariantAnimation>
#include <QVBoxLayout>

using namespace backoffice_detail;

namespace {

// role is the value sent to the backend and compared with m_role. title and subtitle go through tr
// when painted.
struct RoleChoice
{
    const char *title;
    const char *subtitle;
    const char *icon;
    QColor color;
    const char *role;
};

// The array order is the order of the cards from left to right.
const RoleChoice roleChoices[] = {
    {"Admin", "Full access", "admin_panel_settings", AppColors::systemOrange, "admin"},
    {"Manager", "Management", "manage_accounts", AppColors::systemGreen, "manager"},
    {"Cashier", "Daily operations", "point_of_sale", AppColors::systemBlue, "cashier"},
};

// One role choice: tinted and framed in its colour while selected, the
// change animated over 200 ms.
class RoleCard : public QWidget
{
public:
    RoleCard(const RoleChoice &choice, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent), m_choice(choice), m_onTap(std::move(onTap))
    {
        // The name "roleCard_" + role is how _showPermissions finds the card to select. The
        // selected state is kept in the "selected" property.
        setObjectName(QStringLiteral("roleCard_") + QLatin1String(choice.role));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(112);
        setProperty("selected", false);
        m_animation = WidgetKit::progressAnimation(this, 200, QEasingCurve::InOutCubic, [this](qreal) { update(); });
    }

    void setSelected(bool selected)
    {
        // Setting the same state again does nothing. When animateTowards returns false, the card
        // repaints at once instead.
        if (property("selected").toBool() == selected)
            return;
        setProperty("selected", selected);
        if (!WidgetKit::animateTowards(m_animation, selected))
            update();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A tap counts only for a left button released inside the card, so pressing and then
        // dragging off the card does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

    void paintEvent(QPaintEvent *) override
    {
        // t runs from 0 (plain) to 1 (selected) and drives every colour blend below.
        const qreal t = WidgetKit::valueOf(m_animation);
        const QColor color = m_choice.color;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The border grows from 1 to 2 px and the frame is inset by half of it so the stroke stays
        // inside the widget; at t = 0.5 the width is 1.5 and the inset is 0.75.
        const qreal border = 1 + t;
        const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        painter.setPen(QPen(WidgetKit::blend(AppColors::grey300, color, t), border));
        // Fills with white, moving toward white mixed 10% with the role colour as t rises.
        painter.setBrush(WidgetKit::blend(Qt::white, WidgetKit::blend(Qt::white, color, 0.1), t));
        painter.drawRoundedRect(frame, 12, 12);
        const QColor iconColor = WidgetKit::blend(AppColors::grey600, color, t);
        const QPixmap icon = AppIcons::pixmap(QLatin1String(m_choice.icon), iconColor, 32, IconStyle::filled,
                                              devicePixelRatioF());
        // Inside the fixed 112 px height: a 32 px icon centred at y 16, the title in rows 54–78
        // and the subtitle in rows 78–98.
        painter.drawPixmap(QPointF((width() - 32) / 2.0, 16), icon);
        painter.setPen(WidgetKit::blend(AppColors::textPrimary, color, t));
        painter.setFont(AppTypography::titleSmall().withWeight(600).font());
        painter.drawText(QRect(0, 54, width(), 24), Qt::AlignCenter, tr(m_choice.title));
        painter.setPen(AppColors::textSecondary);
        painter.setFont(AppTypography::bodySmall().font());
        painter.drawText(QRect(0, 78, width(), 20), Qt::AlignCenter, tr(m_choice.subtitle));
    }

private:
    // Refers into the static roleChoices array, which outlives every card.
    const RoleChoice &m_choice;
    std::function<void()> m_onTap;
    QVariantAnimation *m_animation = nullptr;
};

QLabel *sectionLabel(const QString &text)
{
    return WidgetKit::textLabel(text, AppTypography::titleSmall().withWeight(600).font(), AppColors::textPrimary);
}

// A JSON text, or null for an empty field.
Json textOrNull(const QString &text)
{
    // Lets an emptied field be sent as JSON null rather than as empty text.
    return text.isEmpty() ? Json() : Json(json::toStd(text));
}

} // namespace

AddEditUserScreen::AddEditUserScreen(std::optional<QString> userId, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_userId(std::move(userId))
{
    setObjectName(QStringLiteral("addEditUserScreen"));
    auto *page = new ListPage(isEditMode() ? tr("Edit Staff") : tr("Add Staff"));
    m_stack = new QStackedWidget;
    auto *progress = new QWidget;
    auto *progressColumn = new QVBoxLayout(progress);
    progressColumn->addStretch();
    progressColumn->addWidget(new BusySpinner(36, AppColors::primary), 0, Qt::AlignHCenter);
    progressColumn->addStretch();
    m_stack->addWidget(progress);
    // The form is built before _showPermissions runs, because that call needs m_roleCards and
    // m_permissionLines.
    m_stack->addWidget(_buildForm());
    m_stack->setCurrentIndex(1);
    page->setBody(m_stack);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    _showPermissions();
    // In add mode no fetch runs and the form shows at once.
    if (isEditMode())
        _loadUser();
}

QWidget *AddEditUserScreen::_buildForm()
{
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 20, 24, 32);
    column->setSpacing(16);
    column->addWidget(sectionLabel(tr("Role")));
    column->addWidget(_buildRoleCards());

    m_firstName = new CustomInput({.label = tr("First Name"), .textCapitalization = TextCapitalization::words});
    m_firstName->setObjectName(QStringLiteral("firstNameInput"));
    m_lastName = new CustomInput({.label = tr("Last Name"), .textCapitalization = TextCapitalization::words});
    m_lastName->setObjectName(QStringLiteral("lastNameInput"));
    auto *names = new QHBoxLayout;
    names->setSpacing(16);
    names->addWidget(m_firstName, 1);
    names->addWidget(m_lastName, 1);
    column->addLayout(names);

    // In edit mode the username cannot be changed and is not sent; it is only filled from the
    // loaded account.
    m_username = new CustomInput({.label = tr("Username"),
                                  .validator = [](const QString &text) { return usernameError(text); },
                                  .enabled = !isEditMode(),
                                  .required = true});
    m_username->setObjectName(QStringLiteral("usernameInput"));
    column->addWidget(_noted(m_username, tr("Used for login")));
    m_email = new CustomInput({.label = tr("Email"),
                               .inputType = InputType::email,
                               .validator = [](const QString &text) { return emailError(text); }});
    m_email->setObjectName(QStringLiteral("emailInput"));
    column->addWidget(_noted(m_email, tr("For password reset")));
    // Any characters: a stored "+256 700-111222" must survive an edit of one digit.
    m_phone = new CustomInput(
        {.label = tr("Phone"), .inputType = InputType::phone, .inputFormatters = QList<InputFormatter>{}});
    m_phone->setObjectName(QStringLiteral("phoneInput"));
    column->addWidget(m_phone);

    // The password fields exist only in add mode, and _submit validates them only then.
    if (!isEditMode()) {
        column->addWidget(sectionLabel(tr("Password")));
        m_password = new CustomInput({.label = tr("Password"),
                                      .validator = [](const QString &text) { return passwordError(text); },
                                      .required = true,
                                      .obscureText = true});
        m_password->setObjectName(QStringLiteral("passwordInput"));
        column->addWidget(m_password);
        m_confirmPassword = new CustomInput({.label = tr("Confirm Password"),
                                             .validator = [this](const QString &text) -> std::optional<QString> {
                                                 // Compares with the password field's text at the
                                                 // time of validation, so a later change to the
                                                 // password is seen by the next check.
                                                 if (text != m_password->text())
                                                     return tr("Passwords do not match");
                                                 return std::nullopt;
                                             },
                                             .required = true,
                                             .obscureText = true});
        m_confirmPassword->setObjectName(QStringLiteral("confirmPasswordInput"));
        column->addWidget(m_confirmPassword);
    }
    column->addWidget(_buildPermissions());
    m_submit = new CustomButton({.text = isEditMode() ? tr("Update Staff") : tr("Add Staff"),
                                 .onPressed = [this] { _submit(); },
                                 .size = ButtonSize::large,
                                 .isFullWidth = true});
    m_submit->setObjectName(QStringLiteral("submitButton"));
    column->addWidget(m_submit);
    column->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);
    form->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QWidget *AddEditUserScreen::_buildRoleCards()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const RoleChoice &choice : roleChoices) {
        const QString role = QLatin1String(choice.role);
        // Each card captures its own copy of the role text.
        auto *card = new RoleCard(choice, [this, role] { selectRole(role); });
        m_roleCards.append(card);
        layout->addWidget(card, 1);
    }
    return row;
}

QWidget *AddEditUserScreen::_buildPermissions()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("rolePermissions"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#rolePermissions { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(AppTheme::cssColor(AppColors::systemBlue10),
                                AppTheme::cssColor(WidgetKit::withAlpha(AppColors::systemBlue, 0.3))));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(WidgetKit::iconLabel(QStringLiteral("info"), AppColors::systemBlue, 20, IconStyle::outlined));
    head->addWidget(WidgetKit::textLabel(tr("Role Permissions"), AppTypography::titleSmall().withWeight(600).font(),
                                         AppColors::systemBlue));
    head->addStretch();
    column->addLayout(head);
    // Left empty here; _showPermissions fills it and refills it on every role change.
    m_permissionLines = new QVBoxLayout;
    m_permissionLines->setSpacing(6);
    column->addLayout(m_permissionLines);
    return box;
}

QWidget *AddEditUserScreen::_noted(CustomInput *input, const QString &note)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(input);
    auto *label = WidgetKit::textLabel(note, AppTypography::caption().font(), AppColors::textHint);
    // The note label's name follows its input's name, such as "usernameInputNote".
    label->setObjectName(input->objectName() + QStringLiteral("Note"));
    column->addWidget(label);
    return box;
}

std::optional<QString> AddEditUserScreen::usernameError(const QString &username)
{
    // "ab" is too short, "ab-c" fails the character check, and "a_b1" passes. The length is
    // counted in UTF-16 units.
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9_]+$"));
    if (username.isEmpty())
        return tr("Username is required");
    if (username.size() < 3)
        return tr("Username must be at least 3 characters");
    if (!allowed.match(username).hasMatch())
        return tr("Only letters, numbers, and underscores");
    return std::nullopt;
}

std::optional<QString> AddEditUserScreen::emailError(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]+@([A-Za-z0-9_-]+\\.)+[A-Za-z0-9_-]{2,4}$"));
    if (!email.isEmpty() && !pattern.match(email).hasMatch())
        return tr("Enter a valid email");
    return std::nullopt;
}

std::optional<QString> AddEditUserScreen::passwordError(const QString &password)
{
    // "abc12" is too short and "abcdef" has no digit, while "abc123" passes.
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    if (password.isEmpty())
        return tr("Password is required");
    if (password.size() < 6)
        return tr("Password must be at least 6 characters");
    if (!digit.match(password).hasMatch())
        return tr("Password must contain at least one number");
    return std::nullopt;
}

QStringList AddEditUserScreen::permissionsOf(const QString &role)
{
    if (role == QLatin1String("admin"))
        return {tr("Full access to all features"), tr("Manage staff accounts"), tr("View all reports"),
                tr("Configure settings"), tr("Up to 100% discount")};
    if (role == QLatin1String("manager"))
        return {tr("Manage stock & products"), tr("View reports & analytics"), tr("Manage expenses & customers"),
                tr("Void sales & approve returns"), tr("Up to 50% discount")};
    // Any role other than "admin" or "manager", including empty or unknown text, gets the cashier
    // lines.
    return {tr("Make sales"), tr("View own sales history"), tr("Manage customers"), tr("Up to 10% discount")};
}

QStringList AddEditUserScreen::permissionLines() const
{
    QStringList lines;
    // Collects every QLabel named "permissionLine" below the screen, which are only the labels
    // _showPermissions creates.
    for (const QLabel *label : findChildren<QLabel *>(QStringLiteral("permissionLine")))
        lines << label->text();
    return lines;
}

void AddEditUserScreen::selectRole(const QString &role)
{
    // Any text is accepted: an unknown role selects no card and shows the cashier lines.
    m_role = role;
    _showPermissions();
}

void AddEditUserScreen::_showPermissions()
{
    for (QWidget *card : m_roleCards)
        static_cast<RoleCard *>(card)->setSelected(card->objectName() == QStringLiteral("roleCard_") + m_role);
    // Takes items from the front until the layout is empty, deleting each widget at once so the
    // old lines disappear before the new ones are added.
    while (QLayoutItem *item = m_permissionLines->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        delete item;
    }
    for (const QString &text : permissionsOf(m_role)) {
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(WidgetKit::iconLabel(QStringLiteral("check_circle"), AppColors::systemGreen, 18, IconStyle::filled));
        auto *label = WidgetKit::textLabel(text, AppTypography::bodyMedium().font(), AppColors::textPrimary);
        label->setObjectName(QStringLiteral("permissionLine"));
        row->addWidget(label, 1);
        m_permissionLines->addWidget(line);
    }
}

void AddEditUserScreen::_setLoading(bool loading)
{
    m_loading = loading;
    // Swaps the whole form for the spinner rather than disabling single inputs.
    m_stack->setCurrentIndex(loading ? 0 : 1);
}

QCoro::Task<> AddEditUserScreen::_loadUser()
{
    QPointer self(this);
    _setLoading(true);
    // Needs m_userId, which holds a value only in edit mode, the only mode that calls this.
    auto &detail = m_container.read(userDetailProvider, *m_userId);
    try {
        const UserModel user = co_await detail.future();
        if (!self)
            co_return;
        m_username->setText(user.username);
        m_email->setText(user.email);
        m_firstName->setText(user.firstName.value_or(QString()));
        m_lastName->setText(user.lastName.value_or(QString()));
        m_phone->setText(user.phone.value_or(QString()));
        // The role is lower-cased so that a stored "Admin" matches the "admin" card.
        selectRole(user.role.toLower());
        _setLoading(false);
    } catch (...) {
        if (!self)
            co_return;
        // On failure the form comes back with whatever it held, an error is shown, and the screen
        // stays in edit mode.
        _setLoading(false);
        SnackBar::error(this, getErrorMessage(std::current_exception()));
    }
}

QCoro::Task<> AddEditUserScreen::_submit()
{
    // Ignores presses while the account is loading or a write is running.
    if (m_loading)
        co_return;
    bool valid = CustomInput::validateAll({m_username, m_email});
    if (!isEditMode())
        valid = CustomInput::validateAll({m_password, m_confirmPassword}) && valid;
    if (!valid)
        co_return;
    QPointer self(this);
    _setLoading(true);
    UsersNotifier &users = m_container.read(usersProvider);
    const bool editing = isEditMode();
    try {
        if (editing) {
            Json fields = Json::object();
            // The edit payload sends email, names and phone as typed (empty becomes null) together
            // with the role. The create path below trims those fields; the password is never
            // trimmed.
            fields["email"] = textOrNull(m_email->text());
            fields["first_name"] = textOrNull(m_firstName->text());
            fields["last_name"] = textOrNull(m_lastName->text());
            fields["phone"] = textOrNull(m_phone->text());
            fields["role"] = json::toStd(m_role);
            const QString id = *m_userId;
            // The notifier drops the kept detail for this id and reloads the list after the
            // update.
            co_await users.updateUser(id, std::move(fields));
        } else {
            NewUser user{.username = m_username->text().trimmed(),
                         .password = m_password->text(),
                         .role = m_role,
                         .email = m_email->text().trimmed(),
                         .firstName = m_firstName->text().trimmed(),
                         .lastName = m_lastName->text().trimmed(),
                         .phone = m_phone->text().trimmed()};
            co_await users.createUser(std::move(user));
        }
        // If the screen is gone after the write, there is neither a message nor navigation.
        if (!self)
            co_return;
        SnackBar::success(this, editing ? tr("Staff updated successfully") : tr("Staff added successfully"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // A kept write keeps the spinner showing and falls through to the navigation below without
        // a success message. Any other failure restores the form and shows the error.
        if (!KeptWrite::showIfKept(this, error)) {
            _setLoading(false);
            SnackBar::error(this, tr("Error: ") + getErrorMessage(error));
            co_return;
        }
    }
    // Goes back when there is a page to return to; otherwise it opens "/more/users".
    if (AppRouter *router = AppRouter::of(this))
        router->canPop() ? router->pop() : router->go(QStringLiteral("/more/users"));
}
