#pragma once

#include "core/services/RetryKey.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CustomButton;
class CustomInput;
class ModalOverlay;
class ProviderContainer;
class QLabel;
struct CustomerModel;
template<class T>
class AsyncNotifier;

// The sheet on which a cashier records a payment against what a customer
// owes: the amount (at most what is owed), an optional note, and the save,
// which lowers the customer's credit once however often it is pressed after
// a failure whose outcome is unknown. What is owed is customerProvider(id)'s
// latest: a record asked again while the sheet is open updates it.
class RecordPaymentSheet : public QWidget
{
    Q_OBJECT
public:
    RecordPaymentSheet(QString customerId, ProviderContainer &container, QWidget *parent = nullptr);

    // Opens the sheet along the bottom of context's window.
    static ModalOverlay *open(QWidget *context, const QString &customerId, ProviderContainer &container);

    // The amount check: the message for the text, or nothing when it is accepted.
    static std::optional<QString> validateAmount(const QString &text, double currentCredit);
    // What "Full" writes: what is owed (0 when nothing is), a whole amount without decimals.
    static QString fullAmountText(double currentCredit);

    CustomInput *amountInput() const { return m_amount; }
    CustomInput *notesInput() const { return m_notes; }
    CustomButton *fullButton() const { return m_full; }
    CustomButton *cancelButton() const { return m_cancel; }
    CustomButton *saveButton() const { return m_save; }
    bool isSaving() const { return m_saving; }

private:
    void _showOutstanding();
    QCoro::Task<> _save();
    void _setSaving(bool saving);
    void _close();

    QString m_customerId;
    double m_currentCredit = 0.0;
    ProviderContainer &m_container;
    // Followed while open; gone when a sign-out drops the shop's holders.
    QPointer<AsyncNotifier<CustomerModel>> m_customer;
    RetryKey m_key;
    bool m_saving = false;

    QLabel *m_outstanding = nullptr;
    CustomInput *m_amount = nullptr;
    CustomInput *m_notes = nullptr;
    CustomButton *m_full = nullptr;
    CustomButton *m_cancel = nullptr;
    CustomButton *m_save = nullptr;
};
