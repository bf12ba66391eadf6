/*
 * Builds a centred column of three obscured password fields and a button, validates all three
 * together, then posts the old, new and confirmation passwords to the change-password endpoint.
 * After a successful post, the notifier is given the new password so the offline hash follows it;
 * then a snackbar confirms and the route pops. A failed post shows the error text instead. A busy
 * flag and the button's loading look stop a second submission while a request runs.
 */
#include "features/auth/screens/ChangePasswordScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Validators.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/DesktopPrimaryButton.h"
#include "core/widgets/DesktopTextField.h"
#include "core/widgets/SnackBar.h"
#include "features/auth/providers/AuthProviders.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QColor page = AppColors::slate50;

} // namespace

ChangePasswordScreen::ChangePasswordScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_client(container.read(apiClientProvider)), m_auth(container.read(authProvider))
{
    setObjectName(QStringLiteral("changePasswordScreen"));
    AppTypography::loadFonts();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, page);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Back runs _close. Whether the arrow is visible is settled in showEvent, each time the screen
    // is shown.
    m_appBar = new AppBar({.title = tr("Change Password"), .onBack = [this] { _close(); }}, this);
    layout->addWidget(m_appBar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("changePasswordScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#changePasswordScroll, QWidget#changePasswordPage "
                                         "{ background: %1; }")
                              .arg(AppTheme::cssColor(page)));
    auto *pageWidget = new QWidget;
    pageWidget->setObjectName(QStringLiteral("changePasswordPage"));
    // The stretches of 1 on each side, against the column's factor of 100, keep the column centred
    // once it reaches its 560-pixel maximum.
    auto *centring = new QHBoxLayout(pageWidget);
    centring->setContentsMargins(16, 16, 16, 16);
    auto *column = new QWidget(pageWidget);
    column->setMaximumWidth(560);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centring->addStretch(1);
    centring->addWidget(column, 100, Qt::AlignTop);
    centring->addStretch(1);
    auto *list = new QVBoxLayout(column);
    list->setContentsMargins(0, 8, 0, 0);
    list->setSpacing(8);
    scroll->setWidget(pageWidget);
    layout->addWidget(scroll, 1);

    m_currentPassword = new DesktopTextField(
        {.objectName = QStringLiteral("currentPassword"), .label = tr("Current Password"),
         .icon = QStringLiteral("lock"), .obscure = true,
         .validator = [](const QString &text) -> std::optional<QString> {
             if (text.isEmpty())
                 return tr("Please enter current password");
             return std::nullopt;
         }},
        column);
    m_newPassword = new DesktopTextField({.objectName = QStringLiteral("newPassword"), .label = tr("New Password"),
                                          .icon = QStringLiteral("lock"), .obscure = true,
                                          .validator = [](const QString &text) { return Validators::password(text); }},
                                         column);
    m_confirmPassword = new DesktopTextField(
        {.objectName = QStringLiteral("confirmNewPassword"), .label = tr("Confirm New Password"),
         .icon = QStringLiteral("lock"), .obscure = true,
         .validator = [this](const QString &text) -> std::optional<QString> {
             if (text.isEmpty())
                 return tr("Please confirm password");
             if (text != m_newPassword->text())
                 return tr("Passwords do not match");
             return std::nullopt;
         }},
        column);
    for (DesktopTextField *field : {m_currentPassword, m_newPassword, m_confirmPassword})
        list->addWidget(field);
    list->addSpacing(16);
    m_button = new DesktopPrimaryButton(tr("Change Password"), [this] { _changePassword(); }, column);
    m_button->setObjectName(QStringLiteral("changePasswordButton"));
    list->addWidget(m_button);
    list->addStretch(1);
}

void ChangePasswordScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AppRouter *router = AppRouter::of(this);
    // The arrow shows only when the router has a route below this one to pop back to.
    m_appBar->setBackVisible(router && router->canPop());
}

QCoro::Task<> ChangePasswordScreen::_changePassword()
{
    if (m_busy)
        co_return;
    bool valid = true;
    // validate() sits before the && so every field runs and shows its own message, instead of
    // stopping at the first failure.
    for (DesktopTextField *field : {m_currentPassword, m_newPassword, m_confirmPassword})
        valid = field->validate() && valid;
    if (!valid)
        co_return;
    // The coroutine can outlive the screen across its awaits. The guarded pointer tells whether
    // the screen still exists. The notifier is taken into a local reference so the offline step
    // reads no member of a destroyed screen.
    QPointer<ChangePasswordScreen> self(this);
    AuthNotifier &auth = m_auth;
    // The new password is read before the request, so the value replaced offline is the one that
    // was sent, even if the field changes while waiting.
    const QString newPassword = m_newPassword->text();
    _setBusy(true);
    Json body = Json::object();
    body["old_password"] = json::toStd(m_currentPassword->text());
    body["new_password"] = json::toStd(newPassword);
    body["new_password_confirm"] = json::toStd(m_confirmPassword->text());
    try {
        co_await m_client.post(QStringLiteral("/auth/change-password/"), std::move(body));
        // Any failure here is swallowed. The backend has already accepted the new password, so the
        // screen still reports success.
        try {
            // The old password must not open the till offline any more.
            co_await auth.replaceOfflinePassword(newPassword);
        } catch (...) {
        }
        if (self) {
            SnackBar::showMessage(this, tr("Password changed successfully"), std::nullopt, 4000);
            _close();
        }
    } catch (...) {
        if (self)
            SnackBar::showMessage(this, tr("Error: ") + getErrorMessage(std::current_exception()));
    }
    // Reached after both success and failure. It is skipped when the screen is gone, since its
    // button is gone with it.
    if (self)
        _setBusy(false);
}

void ChangePasswordScreen::_setBusy(bool busy)
{
    m_busy = busy;
    m_button->setLoading(busy);
}

void ChangePasswordScreen::_close()
{
    // Nothing happens without a router or with nothing below to pop to, so the screen then stays
    // where it is.
    if (AppRouter *router = AppRouter::of(this); router && router->canPop())
        router->pop();
}
