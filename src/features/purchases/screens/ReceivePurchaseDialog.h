#pragma once

#include "core/services/RetryKey.h"
#include "core/utils/Json.h"
#include "core/widgets/AppDialog.h"
#include "features/purchases/models/PurchaseModel.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

class CustomInput;
class PurchaseListNotifier;

// Receives what physically arrived of a purchase's outstanding lines, each
// at its own unit cost (every receipt is a cost layer of its own). A failed
// receipt keeps the dialog; a press after a failure whose outcome is unknown
// repeats the same receipt under its key.
class ReceivePurchaseDialog : public AppDialog
{
    Q_OBJECT
public:
    // The lines that can still be received: with an id and not all in.
    static QList<PurchaseItemModel> outstandingLines(const PurchaseModel &purchase);
    // The receipt's entries from the typed quantities and costs, lines at 0
    // left out; nothing when a quantity or a cost is out of range.
    static std::optional<Json> receiptEntries(const QList<PurchaseItemModel> &lines, const QStringList &quantities,
                                              const QStringList &costs);

    // Opens the dialog, or says there is nothing outstanding to receive.
    static ReceivePurchaseDialog *openFor(QWidget *context, PurchaseListNotifier &purchases,
                                          const PurchaseModel &purchase);

    QList<CustomInput *> quantityInputs() const { return m_quantities; }
    QList<CustomInput *> costInputs() const { return m_costs; }
    CustomInput *noteInput() const { return m_note; }

private:
    ReceivePurchaseDialog(QWidget *context, PurchaseListNotifier &purchases, const PurchaseModel &purchase,
                          QList<PurchaseItemModel> lines);
    QWidget *_lineRow(const PurchaseItemModel &line, QWidget *parent);
    QCoro::Task<> _submit();

    PurchaseListNotifier &m_purchases;
    QString m_purchaseId;
    QList<PurchaseItemModel> m_lines;
    RetryKey m_receiptKey;
    QList<CustomInput *> m_quantities;
    QList<CustomInput *> m_costs;
    CustomInput *m_note = nullptr;
};
