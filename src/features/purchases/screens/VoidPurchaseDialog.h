#pragma once

#include "core/services/RetryKey.h"
#include "core/widgets/AppDialog.h"
#include "features/purchases/models/PurchaseModel.h"

#include <QCoroTask>

class CustomInput;
class PurchaseListNotifier;

// Voids a purchase with a written reason of at least 10 characters. A press
// after an unknown outcome sends the same void again (RetryKey), so a void
// that went through reads as done instead of "already voided".
class VoidPurchaseDialog : public AppDialog
{
    Q_OBJECT
public:
    static constexpr int minimumReasonLength = 10;

    VoidPurchaseDialog(QWidget *context, PurchaseListNotifier &purchases, const PurchaseModel &purchase);

    CustomInput *reasonInput() const { return m_reason; }

private:
    QCoro::Task<> _submit();

    PurchaseListNotifier &m_purchases;
    QString m_purchaseId;
    CustomInput *m_reason = nullptr;
    RetryKey m_voidKey;
};
