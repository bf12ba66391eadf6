#pragma once

#include "core/services/RetryKey.h"
#include "core/widgets/AppDialog.h"
#include "features/purchases/models/PurchaseModel.h"

#include <QCoroTask>

class CustomInput;
class PurchaseListNotifier;
class QComboBox;

// A payment against a purchase: the amount (the balance at first) and the
// method. A failed payment keeps the dialog and its input; a press after a
// failure whose outcome is unknown repeats the same payment under its key.
class RecordPaymentDialog : public AppDialog
{
    Q_OBJECT
public:
    RecordPaymentDialog(QWidget *context, PurchaseListNotifier &purchases, const PurchaseModel &purchase);

    CustomInput *amountInput() const { return m_amount; }
    QComboBox *methodDropdown() const { return m_method; }

private:
    QCoro::Task<> _submit();

    PurchaseListNotifier &m_purchases;
    PurchaseModel m_purchase;
    RetryKey m_paymentKey;
    CustomInput *m_amount = nullptr;
    QComboBox *m_method = nullptr;
};
