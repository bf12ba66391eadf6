#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AuthNotifier;
class ProviderContainer;
class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace login_detail {
class BrandPanel;
class LoginFormPanel;
} // namespace login_detail

// The sign-in screen: a brand panel on the left, the form on the right. It
// hands the three values to AuthNotifier::login and otherwise only shows the
// session state: a spinner while loading, a red banner with the message of
// an error. It never navigates after a sign-in; the route table does.
class DesktopLoginScreen : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopLoginScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~DesktopLoginScreen() override;

    // True once the brand panel has slid in and the form has faded in: the
    // next paint shows the screen as it stays.
    bool isSettled() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _onAuthChanged();
    QCoro::Task<> _handleLogin();
    void _togglePasswordVisibility();
    void _clearError();
    void _goToSignUp();
    void _pushForgotPassword();
    void _startFormFade();

    AuthNotifier &m_auth;
    login_detail::BrandPanel *m_brandPanel = nullptr;
    login_detail::LoginFormPanel *m_formPanel = nullptr;
    QGraphicsOpacityEffect *m_formOpacity = nullptr;
    QVariantAnimation *m_panelController = nullptr;
    QVariantAnimation *m_formController = nullptr;
    bool m_passwordShown = false;
    bool m_arrived = false;
};
