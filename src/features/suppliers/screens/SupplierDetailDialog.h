#pragma once

#include "core/widgets/AppDialog.h"
#include "features/suppliers/models/SupplierModel.h"

// One supplier in full: contact rows, the balance (always) and the status,
// the notes, "Call" and "WhatsApp" while the phone is not empty, and "Edit",
// which closes this dialog and asks for the edit form.
class SupplierDetailDialog : public AppDialog
{
    Q_OBJECT
public:
    SupplierDetailDialog(QWidget *context, const SupplierModel &supplier);

Q_SIGNALS:
    void editRequested();

private:
    QWidget *_buildHeader(const SupplierModel &supplier);
};
