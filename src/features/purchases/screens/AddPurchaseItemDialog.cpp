/*
 * Lets the user search the given product list by name, pick one, and enter a quantity and unit
 * price for a new purchase line. Typing refilters the offered products through offeredProducts.
 * _offerFor keeps m_offered and the completer's string model in step, so a row clicked in the
 * popup maps straight back to its product. Choosing a product fills the unit price with its
 * rounded cost. Add checks the input, passes a PurchaseItemEntry to the callback and closes with
 * result 1.
 */
#include "features/purchases/screens/AddPurchaseItemDialog.h"

#include "core/widgets/CustomInput.h"
#include "core/widgets/SnackBar.h"
#include "features/purchases/screens/PurchaseScreenParts.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringListModel>

#include <cmath>

using namespace purchase_screens;

QList<ProductModel> AddPurchaseItemDialog::offeredProducts(const QList<ProductModel> &products, const QString &text)
{
    // With no text, the first offeredWhenEmpty products are offered; mid returns all of them when
    // there are fewer, so 5 products give all 5.
    if (text.isEmpty())
        return products.mid(0, offeredWhenEmpty);
    QList<ProductModel> offered;
    for (const ProductModel &product : products) {
        // The match is a case-insensitive substring test in list order with no cap, so "mil"
        // offers both "Milk" and "Soy milk".
        if (product.name.contains(text, Qt::CaseInsensitive))
            offered.append(product);
    }
    return offered;
}

AddPurchaseItemDialog::AddPurchaseItemDialog(QWidget *context, QList<ProductModel> products,
                                             std::function<void(const PurchaseItemEntry &)> onAdd)
    : AppDialog(context, {.title = QStringLiteral("Add Item"), .width = 448}), m_products(std::move(products)),
      m_onAdd(std::move(onAdd))
{
    m_product = new CustomInput({.label = QStringLiteral("Product *"), .hint = QStringLiteral("Search products..."),
                                 .icon = QStringLiteral("inventory")},
                                panel());
    m_product->setObjectName(QStringLiteral("itemProduct"));
    body()->addWidget(m_product);

    auto *amounts = new QHBoxLayout;
    amounts->setSpacing(12);
    m_quantity = new CustomInput({.label = QStringLiteral("Quantity *"), .icon = QStringLiteral("numbers"),
                                  .keyboardType = Qt::ImhFormattedNumbersOnly},
                                 panel());
    m_quantity->setObjectName(QStringLiteral("itemQuantity"));
    // The quantity starts at 1, so the user normally only has to pick a product and check the
    // price.
    m_quantity->setText(QStringLiteral("1"));
    m_unitPrice = new CustomInput({.label = QStringLiteral("Unit Price *"), .icon = QStringLiteral("payments"),
                                   .keyboardType = Qt::ImhFormattedNumbersOnly},
                                  panel());
    m_unitPrice->setObjectName(QStringLiteral("itemUnitPrice"));
    amounts->addWidget(m_quantity, 1);
    amounts->addWidget(m_unitPrice, 1);
    body()->addLayout(amounts);

    m_offeredModel = new QStringListModel(this);
    m_completer = new QCompleter(m_offeredModel, this);
    // Unfiltered popup mode shows the model as it is, without the completer's own prefix filter,
    // so the substring filtering done in _offerFor decides what is listed.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(8);
    m_product->lineEdit()->setCompleter(m_completer);
    // The activated row indexes the string model, and that model is built in the same order as
    // m_offered, so the row can be passed to chooseOffered unchanged.
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { chooseOffered(index.row()); });
    // textEdited fires only on user edits and not on setText, so the name written by chooseOffered
    // does not refilter the list or reopen the popup.
    connect(m_product->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        _offerFor(text);
        m_completer->complete();
    });
    // Fills the list before any typing, so the popup first shows the leading products.
    _offerFor(QString());

    addAction(QStringLiteral("Cancel"), 0);
    addAction(QStringLiteral("Add"), [this] { _add(); }, ButtonVariant::primary);
}

void AddPurchaseItemDialog::_offerFor(const QString &text)
{
    // m_offered is replaced together with the model's names; if only one were updated, a clicked
    // row would choose the wrong product.
    m_offered = offeredProducts(m_products, text);
    QStringList names;
    for (const ProductModel &product : m_offered)
        names << product.name;
    m_offeredModel->setStringList(names);
}

QStringList AddPurchaseItemDialog::offeredNames() const
{
    return m_offeredModel->stringList();
}

void AddPurchaseItemDialog::chooseOffered(int row)
{
    // Rows outside the offered list, such as -1, leave the current choice unchanged.
    if (row < 0 || row >= m_offered.size())
        return;
    m_chosen = m_offered.at(row);
    m_product->lineEdit()->setText(m_chosen->name);
    // The cost price is rounded half away from zero to a whole number: 12.6 gives "13" and 12.5
    // gives "13".
    m_unitPrice->setText(QString::number(qint64(std::llround(m_chosen->costPrice))));
}

void AddPurchaseItemDialog::_add()
{
    // With no product chosen, an error is shown and the dialog stays open with its input.
    if (!m_chosen) {
        SnackBar::error(this, QStringLiteral("Please select a product"));
        return;
    }
    // The quantity must be a whole number, so "2.5" reads as 0 and is rejected just like an empty
    // or negative value.
    const qint64 quantity = wholeNumberOf(m_quantity->text());
    const double unitPrice = decimalOf(m_unitPrice->text());
    if (quantity <= 0 || unitPrice <= 0) {
        SnackBar::error(this, QStringLiteral("Enter valid quantity and price"));
        return;
    }
    // The callback receives the entry before done(1) closes the dialog.
    m_onAdd(PurchaseItemEntry{m_chosen->id, m_chosen->name, quantity, unitPrice});
    done(1);
}
