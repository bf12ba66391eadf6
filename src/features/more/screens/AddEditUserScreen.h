#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class CustomButton;
class CustomInput;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// Adds a staff account (no id) or edits one (the route's id): the role
// cards, names, username, e-mail, phone, in add mode the password twice,
// and the chosen role's permissions. Checks run on pressing the button,
// on the values as typed; the username may not change once made.
class AddEditUserScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AddEditUserScreen(std::optional<QString> userId, ProviderContainer &container, QWidget *parent = nullptr);

    bool isEditMode() const { return m_userId.has_value(); }
    bool isLoading() const { return m_loading; }
    const QString &selectedRole() const { return m_role; }
    void selectRole(const QString &role);
    // The lines of the "Role Permissions" box.
    QStringList permissionLines() const;
    CustomButton *submitButton() const { return m_submit; }

    CustomInput *usernameInput() const { return m_username; }
    CustomInput *passwordInput() const { return m_password; }
    CustomInput *confirmPasswordInput() const { return m_confirmPassword; }
    CustomInput *emailInput() const { return m_email; }
    CustomInput *firstNameInput() const { return m_firstName; }
    CustomInput *lastNameInput() const { return m_lastName; }
    CustomInput *phoneInput() const { return m_phone; }

    // The field checks: the message shown under the field, or nothing.
    static std::optional<QString> usernameError(const QString &username);
    static std::optional<QString> emailError(const QString &email);
    static std::optional<QString> passwordError(const QString &password);
    // The summary lines of a role; any other role reads as a cashier's.
    static QStringList permissionsOf(const QString &role);

private:
    QWidget *_buildForm();
    QWidget *_buildRoleCards();
    QWidget *_buildPermissions();
    QWidget *_noted(CustomInput *input, const QString &note);
    void _showPermissions();
    void _setLoading(bool loading);
    QCoro::Task<> _loadUser();
    QCoro::Task<> _submit();

    ProviderContainer &m_container;
    std::optional<QString> m_userId;
    QString m_role = QStringLiteral("cashier");
    bool m_loading = false;
    QStackedWidget *m_stack = nullptr;
    QList<QWidget *> m_roleCards;
    CustomInput *m_username = nullptr;
    CustomInput *m_password = nullptr;
    CustomInput *m_confirmPassword = nullptr;
    CustomInput *m_email = nullptr;
    CustomInput *m_firstName = nullptr;
    CustomInput *m_lastName = nullptr;
    CustomInput *m_phone = nullptr;
    QVBoxLayout *m_permissionLines = nullptr;
    CustomButton *m_submit = nullptr;
};
