#pragma once

#include "core/services/RetryKey.h"
#include "core/state/AsyncNotifier.h"
#include "features/shared/models/CashflowCategoryModel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class CustomButton;
class CustomInput;
class ProviderContainer;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class ToggleSwitch;

// The form at "/more/cashflow/add" that records one cash-book entry: money
// in or out, its day, category, amount, payment method, the optional
// reference, description and notes, and whether it is reconciled. The entry
// is recorded once: a save whose outcome is unknown keeps its
// "Idempotency-Key" for the next press, and one the offline queue kept
// closes the form as after a success.
class AddCashflowScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AddCashflowScreen(ProviderContainer &container, QWidget *parent = nullptr);

    QPushButton *cashInButton() const { return m_cashIn; }
    QPushButton *cashOutButton() const { return m_cashOut; }
    QPushButton *dateField() const { return m_dateField; }
    // What the category block shows: "loading", "error", "none" or "dropdown".
    QString categoryState() const;
    QLabel *categoryError() const { return m_categoryError; }
    QLabel *categoryFailure() const { return m_categoryFailure; }
    QComboBox *categoryDropdown() const { return m_categoryDropdown; }
    CustomButton *addCategoriesButton() const { return m_addCategories; }
    CustomInput *amountInput() const { return m_amount; }
    QComboBox *paymentMethodDropdown() const { return m_method; }
    CustomInput *referenceInput() const { return m_reference; }
    CustomInput *descriptionInput() const { return m_description; }
    CustomInput *notesInput() const { return m_notes; }
    ToggleSwitch *reconciledSwitch() const { return m_reconciled; }
    CustomButton *saveButton() const { return m_saveButton; }
    bool isSaving() const { return m_saving; }

private:
    using CategoryList = AsyncNotifier<QList<CashflowCategoryModel>>;

    QWidget *_buildForm();
    QWidget *_buildTypeSelector();
    QWidget *_buildCategoryBlock();
    void _setType(const QString &type);
    void _watchCategories();
    void _showCategories();
    bool _checkCategory();
    QCoro::Task<> _selectDate();
    QCoro::Task<> _saveCashflow();
    Json _body() const;
    void _setSaving(bool saving);
    void _close();

    ProviderContainer &m_container;
    RetryKey m_createKey;
    QPointer<CategoryList> m_categories;
    QMetaObject::Connection m_watching;

    QString m_type = QStringLiteral("in");
    std::optional<QString> m_categoryId;
    QDateTime m_transactionDate;
    QString m_paymentMethod = QStringLiteral("cash");
    bool m_saving = false;
    bool m_categoryChecked = false;

    QPushButton *m_cashIn = nullptr;
    QPushButton *m_cashOut = nullptr;
    QPushButton *m_dateField = nullptr;
    QStackedWidget *m_categoryBlock = nullptr;
    QLabel *m_categoryFailure = nullptr;
    QWidget *m_noCategories = nullptr;
    CustomButton *m_addCategories = nullptr;
    QWidget *m_dropdownBox = nullptr;
    QComboBox *m_categoryDropdown = nullptr;
    QLabel *m_categoryError = nullptr;
    CustomInput *m_amount = nullptr;
    QComboBox *m_method = nullptr;
    CustomInput *m_reference = nullptr;
    CustomInput *m_description = nullptr;
    CustomInput *m_notes = nullptr;
    ToggleSwitch *m_reconciled = nullptr;
    CustomButton *m_saveButton = nullptr;
};
