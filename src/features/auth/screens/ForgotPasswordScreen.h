#pragma once

#include <QCoroTask>
#include <QWidget>

class ApiClient;
class AppBar;
class DesktopPrimaryButton;
class DesktopTextField;
class HoverTextButton;
class ProviderContainer;

// Asks the backend to e-mail a reset for a username or an e-mail address
// (both sent as "username"). A success shows "Check your email" and then
// goes to the sign-in screen; a failure shows a red snack bar.
class ForgotPasswordScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ForgotPasswordScreen(ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> _handleSubmit();
    QCoro::Task<> _showSentDialog();
    void _setSubmitting(bool submitting);
    void _goToLogin();

    ApiClient &m_client;
    AppBar *m_appBar = nullptr;
    DesktopTextField *m_username = nullptr;
    DesktopPrimaryButton *m_sendButton = nullptr;
    HoverTextButton *m_backToLogin = nullptr;
    bool m_submitting = false;
};
