/*
 * Builds the reset-password page, with an app bar over a centred column of icon, title,
 * explanation, text field and two buttons, and runs the request as a coroutine. Pressing Enter in
 * the field and clicking the send button both call _handleSubmit. It validates the field, marks
 * the screen busy and posts the trimmed text to /auth/reset-password/. It then awaits the sent
 * dialog, or shows the error in a snack bar. Each step after an await first checks a QPointer,
 * because the widget can be destroyed while the request or the dialog is still pending.
 */
#include "features/auth/screens/ForgotPasswordScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/DesktopPrimaryButton.h"
#include "core/widgets/DesktopTextField.h"
#include "core/widgets/HoverTextButton.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {

// The page colour feeds both the window palette and the scroll area's style sheet, so the whole
// screen under the app bar shows one colour.
constexpr QColor page = AppColors::slate50;
constexpr QColor textDark = AppColors::slate900;
constexpr QColor textGrey = AppColors::slate500;

} // namespace

ForgotPasswordScreen::ForgotPasswordScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_client(container.read(apiClientProvider))
{
    setObjectName(QStringLiteral("forgotPasswordScreen"));
    AppTypography::loadFonts();
    // Auto-fill with the palette's Window colour paints this widget's own background, which a
    // plain QWidget leaves unpainted otherwise.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, page);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The back callback pops only when the router can pop; showEvent hides the button in the same
    // case, so this check only guards a click that arrives after the router's state has changed.
    m_appBar = new AppBar({.title = tr("Forgot Password"), .onBack = [this] {
                               if (AppRouter *router = AppRouter::of(this); router && router->canPop())
                                   router->pop();
                           }},
                          this);
    layout->addWidget(m_appBar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("forgotPasswordScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The ID selectors colour only the scroll area and the page widget, so the fields and buttons
    // inside keep their own styles.
    scroll->setStyleSheet(QStringLiteral("QScrollArea#forgotPasswordScroll, QWidget#forgotPasswordPage "
                                         "{ background: %1; }")
                              .arg(AppTheme::cssColor(page)));
    auto *pageWidget = new QWidget;
    pageWidget->setObjectName(QStringLiteral("forgotPasswordPage"));
    auto *centring = new QHBoxLayout(pageWidget);
    centring->setContentsMargins(24, 24, 24, 24);
    auto *column = new QWidget(pageWidget);
    column->setMaximumWidth(480);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column's stretch of 100 against 1 on each side lets it take nearly all the width up to
    // its 480 px cap, and the two stretches then share the rest equally. For example, a 1200 px
    // page minus 48 px of margins leaves 1152 px, so the column gets 480 px and each side gets 336
    // px.
    centring->addStretch(1);
    centring->addWidget(column, 100, Qt::AlignTop);
    centring->addStretch(1);
    scroll->setWidget(pageWidget);
    layout->addWidget(scroll, 1);

    auto *content = new QVBoxLayout(column);
    content->setContentsMargins(0, 16, 0, 0);
    content->setSpacing(0);
    content->addWidget(iconLabel(QStringLiteral("lock_reset"), AppTheme::primaryColor, 96, IconStyle::filled, column),
                       0, Qt::AlignHCenter);
    content->addSpacing(16);
    auto *title = textLabel(tr("Reset Password"), poppins(28, 700), textDark, column);
    title->setAlignment(Qt::AlignCenter);
    content->addWidget(title);
    content->addSpacing(8);
    auto *explanation = textLabel(tr("Enter your username or registered email address. We will email a temporary "
                                     "password if the account is eligible."),
                                  poppins(15, 400), textGrey, column);
    explanation->setAlignment(Qt::AlignCenter);
    explanation->setWordWrap(true);
    content->addWidget(explanation);
    content->addSpacing(28);

    m_username = new DesktopTextField(
        {.objectName = QStringLiteral("resetUsername"), .label = tr("Username or email"),
         .icon = QStringLiteral("person"), .inputHints = Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase,
         .onSubmitted = [this] { _handleSubmit(); },
         .validator = [](const QString &text) -> std::optional<QString> {
             // Whitespace-only input counts as empty; returning nullopt means the text is
             // accepted.
             if (text.trimmed().isEmpty())
                 return tr("Username or email is required");
             return std::nullopt;
         }},
        column);
    content->addWidget(m_username);
    content->addSpacing(12);
    m_sendButton = new DesktopPrimaryButton(tr("Send reset email"), [this] { _handleSubmit(); }, column);
    m_sendButton->setObjectName(QStringLiteral("sendResetButton"));
    content->addWidget(m_sendButton);
    content->addSpacing(16);
    m_backToLogin = new HoverTextButton(tr("Back to login"), [this] { _goToLogin(); }, column);
    m_backToLogin->setObjectName(QStringLiteral("backToLoginLink"));
    content->addWidget(m_backToLogin, 0, Qt::AlignHCenter);
}

void ForgotPasswordScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AppRouter *router = AppRouter::of(this);
    m_appBar->setBackVisible(router && router->canPop());
}

QCoro::Task<> ForgotPasswordScreen::_handleSubmit()
{
    // The m_submitting check stops Enter or a second click from starting another request while one
    // is pending. Invalid input returns before any state changes.
    if (m_submitting || !m_username->validate())
        co_return;
    // The coroutine resumes after the request, possibly after the widget is gone, so every use of
    // this after an await is gated on self.
    QPointer<ForgotPasswordScreen> self(this);
    _setSubmitting(true);
    Json body = Json::object();
    // The trimmed text goes under "username" whether the user typed a username or an e-mail
    // address.
    body["username"] = json::toStd(m_username->text().trimmed());
    try {
        // The dialog is awaited inside the try, so the button stays in its loading state until the
        // dialog closes, and anything the dialog throws also reaches the snack bar.
        co_await m_client.post(QStringLiteral("/auth/reset-password/"), std::move(body));
        if (self)
            co_await _showSentDialog();
    } catch (...) {
        if (self)
            SnackBar::error(this, getErrorMessage(std::current_exception()));
    }
    // The busy state is cleared on both the success and the failure path, but only while the
    // widget still exists.
    if (self)
        _setSubmitting(false);
}

// Closing the dialog, by its button or otherwise, leads to the sign-in screen.
QCoro::Task<> ForgotPasswordScreen::_showSentDialog()
{
    // The dialog is awaited, so this guard keeps _goToLogin from running on a destroyed screen.
    QPointer<ForgotPasswordScreen> self(this);
    auto *dialog = new AppDialog(this, {.title = tr("Check your email"), .icon = QStringLiteral("mark_email_read"),
                                        .iconColor = AppTheme::successColor, .width = 440});
    auto *message = textLabel(tr("If the account exists and has a registered email address, password reset "
                                 "instructions have been sent."),
                              AppTypography::bodyMedium().font(), textGrey, dialog->panel());
    message->setObjectName(QStringLiteral("dialogMessage"));
    message->setWordWrap(true);
    dialog->body()->addWidget(message);
    // The action's value 1 is never read; answer() is awaited only for the moment the dialog
    // closes.
    dialog->addAction(tr("Back to login"), 1, ButtonVariant::primary);
    dialog->open();
    co_await dialog->answer();
    if (self)
        _goToLogin();
}

void ForgotPasswordScreen::_setSubmitting(bool submitting)
{
    // While a request is pending, the link to the sign-in screen is disabled alongside the loading
    // button.
    m_submitting = submitting;
    m_sendButton->setLoading(submitting);
    m_backToLogin->setEnabled(!submitting);
}

void ForgotPasswordScreen::_goToLogin()
{
    // Nothing happens when no router is found above this widget.
    if (AppRouter *router = AppRouter::of(this))
        router->go(QStringLiteral("/login"));
}
