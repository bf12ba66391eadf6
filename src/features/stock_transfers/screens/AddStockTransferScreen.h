#pragma once

#include "core/services/RetryKey.h"
#include "features/stock_transfers/models/TransferDestination.h"
#include "features/stock_transfers/models/TransferType.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class BusySpinner;
class CustomInput;
class DropdownField;
class ProductListNotifier;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QToolButton;

// The form at "/more/stock-transfers/add": one product of the shared list
// (active ones only), a quantity, the kind of transfer, for a shop-to-shop
// transfer the receiving branch's product, from and to, a reason and notes.
// A shop-to-shop transfer is never saved without its destination. A save
// whose outcome is unknown keeps its "Idempotency-Key" for the next press;
// one the offline queue kept goes back as after a success.
class AddStockTransferScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AddStockTransferScreen(ProviderContainer &container, QWidget *parent = nullptr);

    DropdownField *productField() const { return m_productField; }
    // Whether the product field shows "loading" or the "dropdown".
    QString productState() const;
    CustomInput *quantityInput() const { return m_quantityInput; }
    DropdownField *typeField() const { return m_typeField; }
    // The destination block: "none" (not shop-to-shop), "hint" (no product
    // yet), "loading" or "dropdown".
    QString destinationState() const;
    DropdownField *destinationField() const { return m_destinationField; }
    // The message under the destination block, empty when none.
    QString destinationError() const;
    CustomInput *fromInput() const { return m_from; }
    CustomInput *toInput() const { return m_to; }
    CustomInput *reasonInput() const { return m_reason; }
    CustomInput *notesInput() const { return m_notes; }
    QToolButton *saveButton() const { return m_save; }
    bool isSaving() const { return m_saving; }

private:
    QWidget *_buildAppBar();
    QWidget *_buildForm();
    void _showProducts();
    void _showDestination();
    void _chooseProduct(const QString &id);
    void _chooseType(TransferType type);
    void _chooseDestination(const QString &id);
    bool _validate();
    QCoro::Task<> _loadDestinations();
    QCoro::Task<> _saveTransfer();
    void _setSaving(bool saving);

    ProviderContainer &m_container;
    ProductListNotifier &m_products;
    RetryKey m_saveKey;

    std::optional<QString> m_productId;
    QString m_productName;
    std::optional<QString> m_destinationId;
    QList<TransferDestination> m_destinations;
    bool m_loadingDestinations = false;
    quint64 m_destinationLoad = 0; // only the latest load's reply is applied
    qint64 m_quantity = 1;
    TransferType m_transferType = TransferType::internal;
    bool m_saving = false;

    QToolButton *m_save = nullptr;
    BusySpinner *m_saveSpinner = nullptr;
    QStackedWidget *m_productStack = nullptr;
    DropdownField *m_productField = nullptr;
    CustomInput *m_quantityInput = nullptr;
    DropdownField *m_typeField = nullptr;
    QWidget *m_destinationBlock = nullptr;
    QStackedWidget *m_destinationStack = nullptr;
    DropdownField *m_destinationField = nullptr;
    QLabel *m_destinationError = nullptr;
    CustomInput *m_from = nullptr;
    CustomInput *m_to = nullptr;
    CustomInput *m_reason = nullptr;
    CustomInput *m_notes = nullptr;
};
