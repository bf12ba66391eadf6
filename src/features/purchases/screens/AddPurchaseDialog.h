#pragma once

#include "core/services/RetryKey.h"
#include "core/utils/Json.h"
#include "core/widgets/AppDialog.h"
#include "features/purchases/screens/AddPurchaseItemDialog.h"
#include "features/purchases/services/PurchaseService.h"
#include "features/suppliers/models/SupplierModel.h"

#include <QCoroTask>
#include <QDate>
#include <QList>

#include <functional>
#include <optional>

class CustomButton;
class CustomInput;
class ProductListNotifier;
class ProviderContainer;
class QComboBox;
class QLabel;
class QVBoxLayout;
class SupplierListNotifier;

// Puts a new purchase together (supplier, invoice, date, payment status and
// method, lines, notes) and hands its request body to the save callback,
// which creates it and reports the outcome. The dialog closes when the
// callback succeeds and stays, with its input, when it fails; a press after
// a failure whose outcome is unknown sends the same purchase under its key.
class AddPurchaseDialog : public AppDialog
{
    Q_OBJECT
public:
    // Completes when the purchase is created (or kept for later), fails when not.
    using SaveCallback = std::function<QCoro::Task<>(Json body, PurchaseRequestOptions options)>;

    AddPurchaseDialog(QWidget *context, ProviderContainer &container, SaveCallback onSave);

    // The request body for these choices, keys in the backend's order.
    struct Draft
    {
        QString supplierId;
        QString invoiceNumber;
        QDate purchaseDate;
        QString paymentStatus;
        QString paymentMethod;
        QString notes;
        QList<PurchaseItemEntry> lines;
    };
    static Json requestBody(const Draft &draft);

    QComboBox *supplierDropdown() const { return m_supplier; }
    CustomInput *invoiceInput() const { return m_invoice; }
    CustomInput *notesInput() const { return m_notes; }
    QComboBox *statusDropdown() const { return m_status; }
    QComboBox *methodDropdown() const { return m_method; }
    QAbstractButton *dateButton() const { return m_dateButton; }
    CustomButton *addItemButton() const { return m_addItem; }
    CustomButton *saveButton() const { return m_save; }
    QDate purchaseDate() const { return m_purchaseDate; }
    const QList<PurchaseItemEntry> &lines() const { return m_lines; }
    bool isSaving() const { return m_saving; }
    // The add-item dialog over the products the shared list holds now.
    AddPurchaseItemDialog *_showAddItemDialog();

private:
    QWidget *_buildForm();
    void _showSuppliers();
    void _showLines();
    QCoro::Task<> _pickDate();
    QCoro::Task<> _savePurchase();
    double _subtotal() const;

    SupplierListNotifier &m_suppliers;
    ProductListNotifier &m_products;
    SaveCallback m_onSave;
    RetryKey m_createKey;
    std::optional<SupplierModel> m_chosenSupplier;
    QDate m_purchaseDate;
    QList<PurchaseItemEntry> m_lines;
    bool m_saving = false;

    QComboBox *m_supplier = nullptr;
    CustomInput *m_invoice = nullptr;
    QAbstractButton *m_dateButton = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_method = nullptr;
    CustomButton *m_addItem = nullptr;
    QVBoxLayout *m_lineColumn = nullptr;
    QWidget *m_totalBox = nullptr;
    QLabel *m_totalText = nullptr;
    CustomInput *m_notes = nullptr;
    CustomButton *m_save = nullptr;
};
