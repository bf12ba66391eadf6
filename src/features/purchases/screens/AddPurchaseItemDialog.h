#pragma once

#include "core/widgets/AppDialog.h"
#include "features/shared/models/ProductModel.h"

#include <QList>

#include <functional>
#include <optional>

class CustomInput;
class QCompleter;
class QStringListModel;

// One line of a new purchase being entered.
struct PurchaseItemEntry
{
    QString productId;
    QString productName;
    qint64 quantity = 0;
    double unitPrice = 0.0;

    double total() const { return double(quantity) * unitPrice; }
};

// Picks a product among those the shared product list holds, with a
// quantity and a unit price (the product's cost, rounded, at first).
class AddPurchaseItemDialog : public AppDialog
{
    Q_OBJECT
public:
    static constexpr int offeredWhenEmpty = 20;

    // Offered for the typed text: the first 20 when it is empty, else every
    // product whose name holds it, in any case, in list order.
    static QList<ProductModel> offeredProducts(const QList<ProductModel> &products, const QString &text);

    AddPurchaseItemDialog(QWidget *context, QList<ProductModel> products,
                          std::function<void(const PurchaseItemEntry &)> onAdd);

    CustomInput *productInput() const { return m_product; }
    CustomInput *quantityInput() const { return m_quantity; }
    CustomInput *unitPriceInput() const { return m_unitPrice; }
    // The names offered now, in order.
    QStringList offeredNames() const;
    // Chooses the offered product at that row, as a click in the list does.
    void chooseOffered(int row);
    const std::optional<ProductModel> &chosenProduct() const { return m_chosen; }

private:
    void _offerFor(const QString &text);
    void _add();

    QList<ProductModel> m_products;
    QList<ProductModel> m_offered;
    std::optional<ProductModel> m_chosen;
    std::function<void(const PurchaseItemEntry &)> m_onAdd;
    CustomInput *m_product = nullptr;
    CustomInput *m_quantity = nullptr;
    CustomInput *m_unitPrice = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_offeredModel = nullptr;
};
