#pragma once

#include "core/services/RetryKey.h"
#include "features/suppliers/models/SupplierModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CustomButton;
class CustomInput;
class ProviderContainer;
class QComboBox;
class QLabel;
class QStackedLayout;
struct ProductModel;
template<class T>
class AsyncNotifier;

namespace add_product_detail {
class ChoiceBlock;
} // namespace add_product_detail

// Books a delivery of one product from a supplier: a purchase with a single
// line (nothing paid, cash) that is received into stock at once, where it
// becomes a cost layer of its own at the buying price. Afterwards the
// product and the shared product list are fetched again.
//
// Both calls stay out of the offline queue: the user sees a failure and may
// press again. Each call keeps its idempotency key while its outcome is
// unknown (RetryKey), so a press after a lost reply repeats the same create
// or receipt. When the purchase was created but its receipt failed, the next
// press receives that same purchase line (with the quantity and cost then in
// the form), so a press never records a second purchase nor receives one
// twice.
class ReceiveStockScreen : public QWidget
{
    Q_OBJECT
public:
    ReceiveStockScreen(QString productId, ProviderContainer &container, QWidget *parent = nullptr);
    ~ReceiveStockScreen() override;

    QString productId() const { return m_productId; }

    // The form's parts, for tests (null until the product has loaded).
    add_product_detail::ChoiceBlock *supplierBlock() const { return m_supplierBlock; }
    CustomInput *quantityInput() const { return m_quantity; }
    CustomInput *priceInput() const { return m_price; }
    CustomInput *invoiceInput() const { return m_invoice; }
    CustomInput *notesInput() const { return m_notes; }
    CustomButton *receiveButton() const { return m_receive; }
    bool isSaving() const { return m_isSaving; }
    // The purchase created by an earlier press whose receipt failed.
    std::optional<QString> pendingPurchaseId() const;

private:
    struct PendingReceipt
    {
        QString purchaseId;
        QString purchaseItemId;
    };

    void _render();
    QWidget *_buildForm();
    void _showProduct(const ProductModel &product);
    void _showSuppliers();
    QCoro::Task<> _receive();
    void _setSaving(bool saving);

    QString m_productId;
    ProviderContainer &m_container;
    AsyncNotifier<ProductModel> &m_product;
    QStackedLayout *m_pages = nullptr;
    QPointer<QWidget> m_statePage;
    QWidget *m_formPage = nullptr;

    QLabel *m_productName = nullptr;
    QLabel *m_currentStock = nullptr;
    add_product_detail::ChoiceBlock *m_supplierBlock = nullptr;
    CustomInput *m_quantity = nullptr;
    CustomInput *m_price = nullptr;
    CustomInput *m_invoice = nullptr;
    CustomInput *m_notes = nullptr;
    CustomButton *m_receive = nullptr;

    std::optional<SupplierModel> m_selectedSupplier;
    bool m_isSaving = false;
    std::optional<PendingReceipt> m_pendingReceipt;
    RetryKey m_createKey;
    RetryKey m_receiptKey;
};
