#pragma once

#include "core/services/RetryKey.h"
#include "core/utils/Json.h"
#include "core/widgets/AppDialog.h"
#include "features/suppliers/models/SupplierModel.h"

#include <QCoroTask>

#include <optional>

class CustomInput;
class SupplierListNotifier;

// The add form ("Add Supplier") or, given a supplier, the edit form ("Edit
// Supplier") with its six fields. Saving checks the name and the phone as
// typed, sends every text as typed (an empty optional field as null) and
// closes on success; a failure keeps the dialog and what was typed.
class SupplierFormDialog : public AppDialog
{
    Q_OBJECT
public:
    SupplierFormDialog(QWidget *context, SupplierListNotifier &suppliers,
                       std::optional<SupplierModel> supplier = std::nullopt);

    // "name", "company", "phone", "email", "address", "notes" in this order;
    // an empty optional text is null, nothing is trimmed.
    static Json requestBody(const QString &name, const QString &company, const QString &phone, const QString &email,
                            const QString &address, const QString &notes);

    CustomInput *nameInput() const { return m_name; }
    CustomInput *companyInput() const { return m_company; }
    CustomInput *phoneInput() const { return m_phone; }
    CustomInput *emailInput() const { return m_email; }
    CustomInput *addressInput() const { return m_address; }
    CustomInput *notesInput() const { return m_notes; }

private:
    QCoro::Task<> _save();

    SupplierListNotifier &m_suppliers;
    std::optional<QString> m_supplierId; // editing this supplier
    RetryKey m_createKey;
    CustomInput *m_name = nullptr;
    CustomInput *m_company = nullptr;
    CustomInput *m_phone = nullptr;
    CustomInput *m_email = nullptr;
    CustomInput *m_address = nullptr;
    CustomInput *m_notes = nullptr;
};
