#pragma once

#include <QCoroTask>
#include <QWidget>

class AppBar;
class AuthNotifier;
class ProviderContainer;
class QLabel;

// Who is signed in, with "Change Password" and "Logout". Follows the
// session state; keeps nothing of its own.
class ProfileScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileScreen(ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *_buildIdentityCard();
    QWidget *_buildActionsCard();
    void _onAuthChanged();
    void _pushChangePassword();
    QCoro::Task<> _logout();

    AuthNotifier &m_auth;
    AppBar *m_appBar = nullptr;
    QLabel *m_avatar = nullptr;
    QLabel *m_fullName = nullptr;
    QLabel *m_username = nullptr;
    QLabel *m_email = nullptr;
};
