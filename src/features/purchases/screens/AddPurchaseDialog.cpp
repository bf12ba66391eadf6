/*
 * A dialog for entering a new supplier purchase: the supplier, the invoice number, the purchase
 * date, the payment status and method, the lines and the notes. The supplier dropdown follows
 * supplierListProvider through its change signal. The product list is loaded for the dialog that
 * adds a line. Entered lines live in m_lines, and _showLines redraws their cards and the total
 * after each change. Saving checks the input, builds the body with requestBody, awaits the
 * caller's SaveCallback with an idempotency key from m_createKey, and closes the dialog only on
 * success.
 */
#include "features/purchases/screens/AddPurchaseDialog.h"

#include "core/services/DatePicker.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Formatters.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/purchases/screens/PurchaseScreenParts.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/suppliers/providers/SupplierProviders.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace purchase_screens;

namespace {

// The second value of each pair is what goes out as "payment_status"; the first is what the
// dropdown shows.
constexpr Choice paymentStatuses[] = {{"Pending", "pending"}, {"Partial", "partial"}, {"Paid", "paid"}};
// A new purchase is not paid by card.
constexpr std::span<const Choice> newPurchaseMethods = std::span(paymentMethods).first(3);
// Together with selectableDaysAhead this bounds the date picker. The last selectable day is worked
// out from today each time the picker opens.
const QDate firstSelectableDay(2020, 1, 1);
constexpr int selectableDaysAhead = 30;

QLabel *text(const QString &value, const TextStyle &style, const QColor &color, QWidget *parent)
{
    return WidgetKit::textLabel(value, style.font(), color, parent);
}

QString fieldStyle()
{
    // The button is styled like an input field, with its text aligned left, because it stands in
    // for a date field.
    return QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 12px;"
                          " padding: 0 12px; text-align: left; }")
        .arg(AppTheme::cssColor(AppColors::textPrimary), AppTheme::cssColor(AppColors::border));
}

// One entered line: name, "quantity x unit price", the total and a delete button.
QWidget *lineCard(const PurchaseItemEntry &line, std::function<void()> onDelete, QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("purchaseLine"));
    // A plain QWidget paints its stylesheet background and border only with this attribute set.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#purchaseLine { background: white; border: 1px solid %1; border-radius: 10px; }")
                            .arg(AppTheme::cssColor(AppColors::systemGray5)));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 4, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(text(line.productName, AppTypography::bodyMedium().withWeight(600), AppColors::textPrimary, card));
    // For example, a line of 3 at 1500 shows "3 x " followed by the currency text of 1500.
    texts->addWidget(text(QString::number(line.quantity) + QStringLiteral(" x ") + Formatters::currency(line.unitPrice),
                          AppTypography::bodySmall(), AppColors::grey600, card));
    row->addLayout(texts, 1);
    QLabel *total = text(Formatters::currency(line.total()), AppTypography::bodyMedium().withWeight(700),
                         AppColors::textPrimary, card);
    total->setObjectName(QStringLiteral("lineTotal"));
    row->addWidget(total);
    auto *remove = new QToolButton(card);
    remove->setObjectName(QStringLiteral("deleteLine"));
    remove->setIcon(AppIcons::icon(QStringLiteral("delete"), AppColors::error));
    remove->setIconSize(QSize(20, 20));
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setToolTip(QStringLiteral("Remove"));
    // The card is the connection's context, so the callback can no longer run once the card has
    // been deleted.
    QObject::connect(remove, &QToolButton::clicked, card, [onDelete = std::move(onDelete)] { onDelete(); });
    row->addWidget(remove);
    return card;
}

} // namespace

AddPurchaseDialog::AddPurchaseDialog(QWidget *context, ProviderContainer &container, SaveCallback onSave)
    : AppDialog(context, {.title = QStringLiteral("New Purchase"), .icon = QStringLiteral("add_shopping_cart"),
                          .width = 648}),
      m_suppliers(container.read(supplierListProvider)), m_products(container.read(productListProvider)),
      m_onSave(std::move(onSave)), m_purchaseDate(Clock::now().date())
{
    auto *scroll = new QScrollArea(panel());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The form is built before the actions are added and before _showSuppliers and _showLines run,
    // since those methods fill widgets that the form creates.
    QWidget *form = _buildForm();
    scroll->setWidget(form);
    form->setAutoFillBackground(false);
    // The fixed 600 by 500 scroll area fits inside the dialog's width of 648, and the form scrolls
    // within it.
    scroll->setFixedSize(600, 500);
    body()->addWidget(scroll);
    // Cancel closes the dialog with result 0, while a successful save closes it with 1.
    addAction(QStringLiteral("Cancel"), 0);
    m_save = addAction(QStringLiteral("Create Purchase"), [this] { _savePurchase(); }, ButtonVariant::primary);
    m_save->setObjectName(QStringLiteral("createPurchaseButton"));

    connect(&m_suppliers, &ProviderHolder::changed, this, &AddPurchaseDialog::_showSuppliers);
    // The first call shows whatever supplier state already exists; later calls come from the
    // connection above.
    _showSuppliers();
    _showLines();
    // The loads start after the constructor returns, so the change signals they cause reach a
    // dialog that is fully built.
    QTimer::singleShot(0, this, [this] {
        m_suppliers.loadSuppliers();
        m_products.loadProducts();
    });
}

QWidget *AddPurchaseDialog::_buildForm()
{
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(14);

    m_supplier = dropdown(QStringLiteral("supplierDropdown"), {}, form);
    // activated fires only on a choice the user makes, not on setCurrentIndex. The index is
    // checked against the current list because the dropdown rows follow that list's order.
    connect(m_supplier, &QComboBox::activated, this, [this](int index) {
        const SupplierListValue &suppliers = m_suppliers.state();
        if (suppliers.hasValue() && index >= 0 && index < suppliers.value().size())
            m_chosenSupplier = suppliers.value().at(index);
    });
    column->addWidget(labelled(QStringLiteral("Supplier *"), QStringLiteral("business"), m_supplier, form));

    m_invoice = new CustomInput({.label = QStringLiteral("Invoice Number (optional)"),
                                 .hint = QStringLiteral("Auto-generated if empty"), .icon = QStringLiteral("receipt")},
                                form);
    m_invoice->setObjectName(QStringLiteral("invoiceNumber"));
    column->addWidget(m_invoice);

    auto *date = new QPushButton(form);
    date->setObjectName(QStringLiteral("purchaseDateButton"));
    date->setMinimumHeight(44);
    date->setCursor(Qt::PointingHandCursor);
    date->setFont(AppTypography::bodyMedium().font());
    date->setStyleSheet(fieldStyle());
    connect(date, &QPushButton::clicked, this, [this] { _pickDate(); });
    m_dateButton = date;
    // The date is given a midnight time so that the shared dateText, which takes a date and time,
    // can format it.
    date->setText(dateText(QDateTime(m_purchaseDate, QTime(0, 0))));
    column->addWidget(labelled(QStringLiteral("Purchase Date"), QStringLiteral("calendar_today"), date, form));

    auto *choices = new QHBoxLayout;
    choices->setSpacing(12);
    m_status = dropdown(QStringLiteral("paymentStatus"), paymentStatuses, form);
    m_method = dropdown(QStringLiteral("paymentMethod"), newPurchaseMethods, form);
    choices->addWidget(labelled(QStringLiteral("Payment Status"), QStringLiteral("info"), m_status, form), 1);
    choices->addWidget(
        labelled(QStringLiteral("Payment Method"), QStringLiteral("account_balance_wallet"), m_method, form), 1);
    column->addLayout(choices);

    auto *itemsHeader = new QHBoxLayout;
    itemsHeader->addWidget(text(QStringLiteral("Items"), AppTypography::titleSmall().withWeight(600),
                                AppColors::textPrimary, form),
                           1);
    m_addItem = new CustomButton({.text = QStringLiteral("Add Item"), .onPressed = [this] { _showAddItemDialog(); },
                                  .variant = ButtonVariant::text, .size = ButtonSize::small,
                                  .icon = QStringLiteral("add")},
                                 form);
    m_addItem->setObjectName(QStringLiteral("addItemButton"));
    itemsHeader->addWidget(m_addItem);
    column->addLayout(itemsHeader);
    auto *divider = new QWidget(form);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    column->addWidget(divider);

    m_lineColumn = new QVBoxLayout;
    m_lineColumn->setSpacing(8);
    column->addLayout(m_lineColumn);

    m_totalBox = new QWidget(form);
    m_totalBox->setObjectName(QStringLiteral("totalBox"));
    m_totalBox->setAttribute(Qt::WA_StyledBackground);
    m_totalBox->setStyleSheet(QStringLiteral("#totalBox { background: %1; border-radius: 10px; }")
                                  .arg(AppTheme::cssColor(AppColors::orange50)));
    auto *totalRow = new QHBoxLayout(m_totalBox);
    totalRow->setContentsMargins(16, 12, 16, 12);
    totalRow->addWidget(text(QStringLiteral("Total:"), AppTypography::titleSmall().withWeight(600),
                             AppColors::textPrimary, m_totalBox),
                        1);
    // The total text starts empty and is filled by _showLines.
    m_totalText = text({}, AppTypography::titleMedium().withWeight(700), AppColors::primary, m_totalBox);
    m_totalText->setObjectName(QStringLiteral("totalText"));
    totalRow->addWidget(m_totalText);
    column->addWidget(m_totalBox);

    m_notes = new CustomInput({.label = QStringLiteral("Notes (optional)"), .inputType = InputType::multiline,
                               .icon = QStringLiteral("notes"), .maxLines = 2},
                              form);
    m_notes->setObjectName(QStringLiteral("purchaseNotes"));
    column->addWidget(m_notes);
    column->addStretch();
    return form;
}

void AddPurchaseDialog::_showSuppliers()
{
    // While the suppliers load, or when their loading failed, nothing is listed.
    const SupplierListValue &value = m_suppliers.state();
    // The list is copied because the dropdown is cleared and refilled from it.
    const QList<SupplierModel> suppliers = value.hasValue() && !value.hasError() && !value.isLoading()
                                               ? value.value()
                                               : QList<SupplierModel>{};
    m_supplier->clear();
    int chosen = -1;
    for (const SupplierModel &supplier : suppliers) {
        // The choice is found again by id, not by position. If supplier "s2" moves to row 1, row 1
        // is selected.
        if (m_chosenSupplier && supplier.id == m_chosenSupplier->id)
            chosen = m_supplier->count();
        m_supplier->addItem(supplier.name, supplier.id);
    }
    if (chosen < 0)
        m_chosenSupplier.reset(); // a choice no longer listed is no choice
    // An index of -1 leaves the dropdown showing no supplier, which matches a cleared choice.
    m_supplier->setCurrentIndex(chosen);
}

void AddPurchaseDialog::_showLines()
{
    while (QLayoutItem *item = m_lineColumn->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (m_lines.isEmpty()) {
        QLabel *none = text(QStringLiteral("No items added yet"), AppTypography::bodyMedium(), AppColors::grey500,
                            m_totalBox->parentWidget());
        none->setObjectName(QStringLiteral("noItemsText"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(48);
        m_lineColumn->addWidget(none);
    }
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // Each callback captures its index when the cards are built. That index stays valid
        // because every removal rebuilds all the cards: with lines A, B and C, deleting B removes
        // index 1 and C is redrawn as index 1.
        m_lineColumn->addWidget(lineCard(m_lines.at(i), [this, i] {
            m_lines.removeAt(i);
            _showLines();
        }, m_totalBox->parentWidget()));
    }
    // With no lines, the total box is hidden and the "No items added yet" label stands in its
    // place.
    m_totalBox->setVisible(!m_lines.isEmpty());
    m_totalText->setText(Formatters::currency(_subtotal()));
}

double AddPurchaseDialog::_subtotal() const
{
    // This sum is the same one requestBody sends, so the total shown matches the total posted.
    double subtotal = 0;
    for (const PurchaseItemEntry &line : m_lines)
        subtotal += line.total();
    return subtotal;
}

AddPurchaseItemDialog *AddPurchaseDialog::_showAddItemDialog()
{
    // The add-line dialog gets the product list as it stands when the dialog opens. Its callback
    // appends the entered line and redraws the cards.
    auto *dialog = new AddPurchaseItemDialog(this, m_products.state().products.toList(), [this](const PurchaseItemEntry &line) {
        m_lines.append(line);
        _showLines();
    });
    dialog->open();
    return dialog;
}

QCoro::Task<> AddPurchaseDialog::_pickDate()
{
    QPointer self(this);
    const DatePicker::Options options{m_purchaseDate, firstSelectableDay,
                                      Clock::now().date().addDays(selectableDaysAhead)};
    const std::optional<QDate> picked = co_await DatePicker::instance().pickDate(this, options);
    // The dialog may have closed while the picker was open. A picker that returns no date leaves
    // the current date unchanged.
    if (!self || !picked)
        co_return;
    m_purchaseDate = *picked;
    m_dateButton->setText(dateText(QDateTime(m_purchaseDate, QTime(0, 0))));
}

Json AddPurchaseDialog::requestBody(const Draft &draft)
{
    // Subtotal, total and total_amount all receive the same sum of line totals; no tax or discount
    // is applied.
    double subtotal = 0;
    Json items = Json::array();
    for (const PurchaseItemEntry &line : draft.lines) {
        subtotal += line.total();
        items.push_back(Json{{"product_id", json::toStd(line.productId)},
                             {"quantity", line.quantity},
                             {"unit_price", line.unitPrice},
                             {"total_price", line.total()}});
    }
    const bool paid = draft.paymentStatus == QLatin1String("paid");
    // A default-built Json is null, so an empty invoice number or empty notes go out as null
    // instead of "".
    const auto textOrNull = [](const QString &value) { return value.isEmpty() ? Json() : Json(json::toStd(value)); };
    Json body = Json::object();
    body["supplier_id"] = json::toStd(draft.supplierId);
    body["invoice_number"] = textOrNull(draft.invoiceNumber);
    body["purchase_date"] = json::toStd(draft.purchaseDate.toString(QStringLiteral("yyyy-MM-dd")));
    body["subtotal"] = subtotal;
    body["total"] = subtotal;
    body["total_amount"] = subtotal;
    body["payment_status"] = json::toStd(draft.paymentStatus);
    body["payment_method"] = json::toStd(draft.paymentMethod);
    // Only "paid" counts as paid. For line totals 3000 and 500 with status "partial", paid_amount
    // is 0 and balance is 3500; with "paid", paid_amount is 3500 and balance is 0.
    body["paid_amount"] = paid ? Json(subtotal) : Json(0);
    body["balance"] = paid ? Json(0) : Json(subtotal);
    body["notes"] = textOrNull(draft.notes);
    body["items"] = std::move(items);
    return body;
}

QCoro::Task<> AddPurchaseDialog::_savePurchase()
{
    // The flag blocks a second save while the first one is awaiting, for example after a double
    // click.
    if (m_saving)
        co_return;
    // The supplier is checked before the lines, so with neither given only the supplier message
    // appears.
    if (!m_chosenSupplier) {
        SnackBar::error(this, QStringLiteral("Please select a supplier"));
        co_return;
    }
    if (m_lines.isEmpty()) {
        SnackBar::error(this, QStringLiteral("Please add at least one item"));
        co_return;
    }
    m_saving = true;
    m_save->setLoading(true);
    const Json body = requestBody({m_chosenSupplier->id, m_invoice->text(), m_purchaseDate,
                                   m_status->currentData().toString(), m_method->currentData().toString(),
                                   m_notes->text(), m_lines});
    // The key comes from m_createKey. After the attempt, succeeded or failed reports the outcome
    // back to it.
    const PurchaseRequestOptions options{.idempotencyKey = m_createKey.key()};
    QPointer self(this);
    try {
        co_await m_onSave(body, options);
        if (!self)
            co_return;
        m_createKey.succeeded();
        done(1); // the saving flag stays set until then
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // After a failure the dialog may already be gone; in that case nothing of it is touched.
        if (!self)
            co_return;
        // The callback has shown the failure.
        m_createKey.failed(failure);
        // Only a failure clears the flag and the button's loading state, which lets the user save
        // again.
        m_saving = false;
        m_save->setLoading(false);
    }
}
