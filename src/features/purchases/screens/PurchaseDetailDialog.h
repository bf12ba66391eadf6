#pragma once

#include "core/widgets/AppDialog.h"
#include "features/purchases/models/PurchaseModel.h"

// A purchase in full: its figures, delivery, notes and lines. While the
// purchase is unpaid and not void it offers "Record Payment", which closes
// this dialog and asks the screen for the payment dialog.
class PurchaseDetailDialog : public AppDialog
{
    Q_OBJECT
public:
    PurchaseDetailDialog(QWidget *context, const PurchaseModel &purchase);

Q_SIGNALS:
    void recordPaymentRequested();

private:
    QWidget *_buildHeader(const PurchaseModel &purchase);
    QWidget *_buildContent(const PurchaseModel &purchase);
};
