#pragma once

#include "core/services/RetryKey.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <optional>

class BusySpinner;
class CustomButton;
class CustomInput;
class ExpenseCategoriesNotifier;
class ProviderContainer;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class ToggleSwitch;

// The form at "/more/expenses/add": title, amount, category, the day it was
// incurred, payment method and whether (and when) it is paid. Saving sends
// the expense once: a save whose outcome is unknown keeps its
// "Idempotency-Key" for the next press, and one the offline queue kept goes
// back as after a success.
class AddExpenseScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AddExpenseScreen(ProviderContainer &container, QWidget *parent = nullptr);

    CustomInput *titleInput() const { return m_title; }
    CustomInput *amountInput() const { return m_amount; }
    QWidget *categoryField() const { return m_categoryField; }
    QComboBox *categoryDropdown() const { return m_categoryDropdown; }
    QPushButton *incurredOnField() const { return m_incurredOnField; }
    QComboBox *paymentMethodDropdown() const { return m_methodDropdown; }
    ToggleSwitch *paidSwitch() const { return m_paidSwitch; }
    QLabel *paidSubtitle() const { return m_paidSubtitle; }
    QPushButton *paymentDateField() const { return m_paymentDateField; }
    QToolButton *tickButton() const { return m_tick; }
    CustomButton *saveButton() const { return m_saveButton; }
    bool isSaving() const { return m_saving; }
    // Whether the categories are offered ("loading", "none" or "dropdown").
    QString categoryState() const;

private:
    enum class DateKind { incurredOn, paymentDate };

    QWidget *_buildAppBar();
    QWidget *_buildForm();
    QPushButton *_dateField(const QString &objectName, DateKind kind);
    QCoro::Task<> _saveExpense();
    QCoro::Task<> _selectDate(DateKind kind);
    void _setPaid(bool paid);
    void _setSaving(bool saving);
    void _showCategories();
    void _showDates();
    void _goBack();

    ProviderContainer &m_container;
    ExpenseCategoriesNotifier &m_categories;
    RetryKey m_createKey;

    QString m_paymentMethod = QStringLiteral("Cash");
    std::optional<QString> m_categoryId;
    QDateTime m_incurredOn;
    bool m_isPaid = false;
    std::optional<QDateTime> m_paymentDate;
    bool m_saving = false;

    QToolButton *m_tick = nullptr;
    BusySpinner *m_tickSpinner = nullptr;
    CustomInput *m_title = nullptr;
    CustomInput *m_amount = nullptr;
    QStackedWidget *m_categoryField = nullptr;
    QComboBox *m_categoryDropdown = nullptr;
    QPushButton *m_incurredOnField = nullptr;
    QComboBox *m_methodDropdown = nullptr;
    ToggleSwitch *m_paidSwitch = nullptr;
    QLabel *m_paidSubtitle = nullptr;
    QWidget *m_paymentDateBox = nullptr;
    QPushButton *m_paymentDateField = nullptr;
    CustomButton *m_saveButton = nullptr;
};
