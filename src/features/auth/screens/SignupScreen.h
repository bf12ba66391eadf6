#pragma once

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class AuthNotifier;
class DesktopPrimaryButton;
class DesktopTextField;
class LocationPlatform;
class LocationService;
class NoticeBox;
class PasswordToggle;
class ProviderContainer;

namespace signup_detail {
class LocationBox;
struct CapturedPosition;
} // namespace signup_detail

// Registers a new account and its shop: the form's fields, an optional
// position of the shop from the location service, and the session state
// shown as on the sign-in screen (a spinner while loading, a red box with
// the message of an error). It never navigates after registering: the
// route table moves the signed-in user on.
class SignupScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SignupScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~SignupScreen() override;

private:
    QWidget *_buildForm();
    void _onAuthChanged();
    void _onFieldChanged();
    bool _validateForm();
    QCoro::Task<> _handleSignup();
    QCoro::Task<> _captureLocation();
    QCoro::Task<bool> _confirmOpenSettings();
    QCoro::Task<bool> _confirmAllowLocation();
    void _finishCapture(std::optional<QString> statusMessage);
    void _togglePassword();
    void _toggleConfirmation();
    void _goToLogin();

    AuthNotifier &m_auth;
    std::shared_ptr<LocationPlatform> m_platform;
    std::shared_ptr<LocationService> m_locationService;
    // Shared with a running submit, which reads it after the screen may be gone.
    std::shared_ptr<signup_detail::CapturedPosition> m_position;
    bool m_capturing = false;
    std::optional<QString> m_locationStatus;
    bool m_passwordShown = false;
    bool m_confirmationShown = false;
    bool m_validateOnChange = false;

    DesktopTextField *m_shopUsername = nullptr;
    DesktopTextField *m_username = nullptr;
    DesktopTextField *m_email = nullptr;
    DesktopTextField *m_firstName = nullptr;
    DesktopTextField *m_lastName = nullptr;
    DesktopTextField *m_phoneNumber = nullptr;
    DesktopTextField *m_password = nullptr;
    DesktopTextField *m_confirmPassword = nullptr;
    PasswordToggle *m_passwordToggle = nullptr;
    PasswordToggle *m_confirmationToggle = nullptr;
    signup_detail::LocationBox *m_locationBox = nullptr;
    NoticeBox *m_errorBox = nullptr;
    DesktopPrimaryButton *m_button = nullptr;
};
