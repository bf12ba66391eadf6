#pragma once

#include <QCoroTask>
#include <QWidget>

class ApiClient;
class AppBar;
class AuthNotifier;
class DesktopPrimaryButton;
class DesktopTextField;
class ProviderContainer;

// Changes the signed-in user's password on the backend. The request carries
// passwords and is never kept for a later replay. After a success the shop's
// offline password becomes the new one and the screen closes.
class ChangePasswordScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ChangePasswordScreen(ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> _changePassword();
    void _setBusy(bool busy);
    void _close();

    ApiClient &m_client;
    AuthNotifier &m_auth;
    AppBar *m_appBar = nullptr;
    DesktopTextField *m_currentPassword = nullptr;
    DesktopTextField *m_newPassword = nullptr;
    DesktopTextField *m_confirmPassword = nullptr;
    DesktopPrimaryButton *m_button = nullptr;
    bool m_busy = false;
};
