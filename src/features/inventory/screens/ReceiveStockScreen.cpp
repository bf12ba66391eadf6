/*
 * Receives a delivery of one product. The screen shows a spinner or an error until the product
 * loads, then builds a form with a supplier drop-down, quantity, price, invoice and notes. _render
 * follows product changes and _showSuppliers follows supplier-list changes; both write into
 * widgets that exist only after _buildForm has run. The button starts the _receive coroutine,
 * which first creates a one-line purchase and then receives it. m_pendingReceipt and the two
 * RetryKeys carry an unfinished purchase over to the next press, and m_isSaving blocks overlapping
 * presses.
 */
#include "features/inventory/screens/ReceiveStockScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/DecimalText.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/utils/InputValidator.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/SnackBar.h"
#include "features/inventory/screens/AddProductParts.h"
#include "features/inventory/screens/ProductScreenParts.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/suppliers/providers/SupplierProviders.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using add_product_detail::ChoiceBlock;

namespace {

constexpr int formMaxWidth = 640;

// An empty or unreadable quantity counts as 0.
qint64 quantityOf(const QString &text)
{
    // toLongLong fails on empty or non-integer text, so "", "abc" and "2.5" all become 0.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// At least one, and within the product checks' limit.
std::optional<QString> quantityCheck(const QString &text)
{
    const qint64 quantity = quantityOf(text);
    // "0", "-3", "" and "abc" all end here with the same above-zero message.
    if (quantity < 1)
        return QStringLiteral("Enter a quantity above zero");
    // The limit is checked on the reformatted number, so "007" is checked as "7".
    const QString limit = InputValidator::getQuantityError(QString::number(quantity));
    return limit.isEmpty() ? std::nullopt : std::optional<QString>(limit);
}

std::optional<QString> priceCheck(const QString &text)
{
    const std::optional<double> price = readDecimalText(text);
    // A price of 0 passes; only unreadable or negative text is rejected.
    if (!price || *price < 0)
        return QStringLiteral("Enter a valid buying price");
    return std::nullopt;
}

Json textOrNull(const QString &text)
{
    // Empty text becomes JSON null rather than an empty string. Callers pass trimmed text, so text
    // of only spaces also becomes null.
    return text.isEmpty() ? Json(nullptr) : Json(json::toStd(text));
}

} // namespace

ReceiveStockScreen::ReceiveStockScreen(QString productId, ProviderContainer &container, QWidget *parent)
    : QWidget(parent),
      m_productId(std::move(productId)),
      m_container(container),
      m_product(container.read(productProvider, m_productId))
{
    setObjectName(QStringLiteral("receiveStockScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(product_screens::appBar(QStringLiteral("Receive Stock"), this));
    m_pages = new QStackedLayout;
    column->addLayout(m_pages, 1);

    // The screen is connected before the first render, so a change that arrives afterwards
    // re-renders it; the direct call draws the current state straight away.
    connect(&m_product, &ProviderHolder::changed, this, &ReceiveStockScreen::_render);
    _render();

    SupplierListNotifier &suppliers = container.read(supplierListProvider);
    connect(&suppliers, &ProviderHolder::changed, this, &ReceiveStockScreen::_showSuppliers);
    // The supplier load waits for the event loop. The lambda reads the notifier again, and using
    // `this` as its context cancels it if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { m_container.read(supplierListProvider).loadSuppliers(); });
}

ReceiveStockScreen::~ReceiveStockScreen() = default;

std::optional<QString> ReceiveStockScreen::pendingPurchaseId() const
{
    return m_pendingReceipt ? std::optional<QString>(m_pendingReceipt->purchaseId) : std::nullopt;
}

void ReceiveStockScreen::_render()
{
    const AsyncValue<ProductModel> &value = m_product.value();
    // The first good value builds the form once and deletes the spinner or error page. The
    // QPointer then reads null.
    if (value.hasValue() && !value.hasError()) {
        if (!m_formPage) {
            delete m_statePage;
            m_formPage = _buildForm();
            m_pages->addWidget(m_formPage);
            // The supplier list may have arrived before the form existed, so the drop-down is
            // filled now.
            _showSuppliers();
        }
        m_pages->setCurrentWidget(m_formPage);
        // The name and stock line are refreshed on every product change, for example after a
        // refetch.
        _showProduct(value.value());
        return;
    }
    // While a refetch is loading the form stays on screen. An error still replaces it with the
    // error page.
    if (m_formPage && value.isLoading())
        return; // fetched again: the form stays
    // Deleting a null QPointer does nothing; a page that is still live is removed from the stack
    // by its deletion.
    delete m_statePage;
    if (value.hasError()) {
        QLabel *message = product_screens::text(getErrorMessage(value.error()), AppTypography::bodyLarge(),
                                                product_screens::nearBlack, this);
        message->setObjectName(QStringLiteral("loadFailure"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        m_statePage = message;
    } else {
        m_statePage = ProgressIndicator::centred(this);
    }
    m_pages->addWidget(m_statePage);
    m_pages->setCurrentWidget(m_statePage);
}

QWidget *ReceiveStockScreen::_buildForm()
{
    // The form sits in a scroll area with no horizontal scrolling, centred inside 24 px margins
    // and at most 640 px wide.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *outer = new QWidget;
    auto *centre = new QHBoxLayout(outer);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *form = new QWidget(outer);
    form->setMaximumWidth(formMaxWidth);
    centre->addWidget(form);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_productName = product_screens::text({}, AppTypography::headlineSmall().withWeight(700),
                                          product_screens::nearBlack, form);
    m_productName->setObjectName(QStringLiteral("productName"));
    m_productName->setWordWrap(true);
    column->addWidget(m_productName);
    m_currentStock = product_screens::text({}, AppTypography::bodyLarge(), product_screens::grey, form);
    m_currentStock->setObjectName(QStringLiteral("currentStock"));
    column->addWidget(m_currentStock);
    column->addSpacing(8);

    // The supplier list's loading and failure show as an empty drop-down.
    m_supplierBlock = new ChoiceBlock({.failedPrefix = {},
                                       .emptyTitle = {},
                                       .emptyMessage = {},
                                       .emptyIcon = QStringLiteral("local_shipping"),
                                       .label = QStringLiteral("Supplier"),
                                       .hint = {},
                                       .missingMessage = {},
                                       .addLabel = {}},
                                      {},
                                      [this](const QString &id) {
                                          // The chosen id is looked up in the supplier list as it
                                          // stands now. If the list is not loaded, or the id is
                                          // not in it, the selection stays empty.
                                          const SupplierListValue &suppliers =
                                              m_container.read(supplierListProvider).state();
                                          m_selectedSupplier.reset();
                                          for (const SupplierModel &supplier : suppliers.valueOrNull().value_or(QList<SupplierModel>()))
                                              if (supplier.id == id)
                                                  m_selectedSupplier = supplier;
                                      },
                                      form);
    column->addWidget(m_supplierBlock);

    m_quantity = new CustomInput({.label = QStringLiteral("Quantity received"),
                                  .inputType = InputType::number,
                                  .validator = quantityCheck,
                                  .required = true,
                                  .inputFormatters = QList<InputFormatter>{}},
                                 form);
    // Starting at 1 means the default value already passes quantityCheck.
    m_quantity->setText(QStringLiteral("1"));
    column->addWidget(m_quantity);
    m_price = new CustomInput({.label = QStringLiteral("Buying price per unit"),
                               .inputType = InputType::decimal,
                               .validator = priceCheck,
                               .required = true,
                               .inputFormatters = QList<InputFormatter>{}},
                              form);
    column->addWidget(m_price);
    // The invoice and notes fields have no validator and are optional.
    m_invoice = new CustomInput({.label = QStringLiteral("Supplier invoice / reference")}, form);
    column->addWidget(m_invoice);
    m_notes = new CustomInput({.label = QStringLiteral("Notes"), .maxLines = 2}, form);
    column->addWidget(m_notes);

    column->addSpacing(8);
    m_receive = new CustomButton({.text = QStringLiteral("Receive Stock"),
                                  .onPressed = [this] { _receive(); },
                                  .variant = ButtonVariant::primary,
                                  .size = ButtonSize::large,
                                  .icon = QStringLiteral("add_box"),
                                  .isFullWidth = true},
                                 form);
    m_receive->setObjectName(QStringLiteral("receiveStockButton"));
    column->addWidget(m_receive);
    column->addStretch();
    scroll->setWidget(outer);
    return scroll;
}

void ReceiveStockScreen::_showProduct(const ProductModel &product)
{
    m_productName->setText(product.name);
    m_currentStock->setText(QStringLiteral("Current stock: ") + QString::number(product.quantity) + QLatin1Char(' ')
                            + product.unitSymbol.value_or(QStringLiteral("units")));
}

void ReceiveStockScreen::_showSuppliers()
{
    if (!m_supplierBlock)
        return;
    QList<ChoiceBlock::Entry> entries;
    const SupplierListValue &suppliers = m_container.read(supplierListProvider).state();
    // Only a loaded list that is neither reloading nor failed fills the entries; inactive
    // suppliers are left out.
    if (suppliers.hasValue() && !suppliers.isLoading() && !suppliers.hasError()) {
        for (const SupplierModel &supplier : suppliers.value()) {
            if (supplier.isActive)
                entries.append({supplier.id, supplier.name});
        }
    }
    // The current selection is passed back so a list refresh keeps it when that supplier is still
    // offered.
    std::optional<QString> selected = m_selectedSupplier ? std::optional<QString>(m_selectedSupplier->id) : std::nullopt;
    m_supplierBlock->showEntries(entries, selected);
}

void ReceiveStockScreen::_setSaving(bool saving)
{
    m_isSaving = saving;
    m_receive->setLoading(saving);
}

QCoro::Task<> ReceiveStockScreen::_receive()
{
    // A press while a save is running is ignored.
    if (m_isSaving)
        co_return;
    // All four inputs are validated before returning, so every field error and the
    // missing-supplier message show together.
    const bool valid = CustomInput::validateAll({m_quantity, m_price, m_invoice, m_notes});
    if (!m_selectedSupplier)
        SnackBar::error(this, QStringLiteral("Select a supplier before receiving stock"));
    if (!valid || !m_selectedSupplier)
        co_return;

    _setSaving(true);
    // Validation has already passed, so the fallbacks to 0 in quantityOf and value_or are not
    // reached here.
    const qint64 quantity = quantityOf(m_quantity->text());
    const double price = readDecimalText(m_price->text()).value_or(0.0);
    const QString invoice = m_invoice->text().trimmed();
    const QString notes = m_notes->text().trimmed();
    // The id, container and service are copied to locals because the screen may be destroyed
    // during a co_await. The self pointer detects that afterwards.
    const QString productId = m_productId;
    ProviderContainer &container = m_container;
    PurchaseService &purchases = container.read(purchaseServiceProvider);
    QPointer<ReceiveStockScreen> self(this);

    // A stored pending receipt skips the create step, so only the receipt is sent.
    std::optional<PendingReceipt> receipt = m_pendingReceipt;
    try {
        if (!receipt) {
            // The purchase is dated today by Clock, in ISO form, with nothing paid and cash as the
            // method.
            const Json body{{"supplier_id", json::toStd(m_selectedSupplier->id)},
                            {"invoice_number", textOrNull(invoice)},
                            {"purchase_date", json::toStd(Clock::now().date().toString(Qt::ISODate))},
                            {"paid_amount", 0},
                            {"payment_method", "cash"},
                            {"notes", textOrNull(notes)},
                            {"items", Json::array({Json{{"product_id", json::toStd(productId)},
                                                        {"quantity", quantity},
                                                        {"unit_price", price}}})}};
            PurchaseRequestOptions createOptions;
            createOptions.skipOfflineQueue = true;
            // The key is taken before the call, and the outcome is reported back through failed()
            // or succeeded().
            createOptions.idempotencyKey = m_createKey.key();
            std::optional<PurchaseModel> purchase;
            try {
                purchase = co_await purchases.createPurchase(body, createOptions);
            } catch (const std::exception &error) {
                if (self)
                    m_createKey.failed(error);
                // The error is rethrown to the outer handler, which shows it and ends the saving
                // state.
                throw;
            }
            if (!self)
                co_return; // the purchase stays unreceived
            m_createKey.succeeded();
            // Exactly one line with an id is required. Otherwise the outer handler reports an
            // error and nothing is kept as pending.
            if (purchase->items.size() != 1 || !purchase->items.first().id)
                throw AppException(QStringLiteral("The purchase order was created without a receivable line."));
            receipt = PendingReceipt{purchase->id, *purchase->items.first().id};
        }
        // The quantity and cost sent are the ones from this press, even when the purchase came
        // from an earlier press.
        const Json lines = Json::array({Json{{"purchase_item_id", json::toStd(receipt->purchaseItemId)},
                                             {"quantity", quantity},
                                             {"unit_cost", price}}});
        // Options built in place inside a co_await lose their text's reference
        // under GCC 12; a named one is copied properly.
        PurchaseRequestOptions receiptOptions;
        receiptOptions.skipOfflineQueue = true;
        receiptOptions.idempotencyKey = m_receiptKey.key();
        try {
            co_await purchases.receivePurchase(receipt->purchaseId, lines, notes, receiptOptions);
        } catch (const std::exception &error) {
            if (self) {
                m_receiptKey.failed(error);
                // Storing the receipt makes the next press skip creating a purchase.
                m_pendingReceipt = receipt;
                SnackBar::error(this, QStringLiteral("Could not receive stock: ") + getErrorMessage(error)
                                          + QStringLiteral(" The purchase was recorded; press the button again to receive it."));
                _setSaving(false);
            }
            // This path returns before the common ending below, so the saving state was already
            // reset inside the check.
            co_return;
        }
        if (!self)
            co_return;
        m_receiptKey.succeeded();
        m_pendingReceipt.reset();
        // The product is invalidated and the shared list reloaded so other screens see the new
        // stock.
        container.invalidate(productProvider, productId);
        container.read(productListProvider).loadProducts();
        // The window is taken before leave(), because popping the route may destroy this screen;
        // the success message is shown on the window.
        QWidget *window = this->window();
        product_screens::leave(this);
        SnackBar::success(window, QStringLiteral("Stock received and added as a FIFO cost layer"));
        // After leave() the screen may already be deleted, so the common ending must not touch it.
        if (!self)
            co_return;
    } catch (const std::exception &error) {
        if (self)
            SnackBar::error(this, QStringLiteral("Could not receive stock: ") + getErrorMessage(error));
    }
    // Reached after an error caught by the outer handler.
    if (self)
        _setSaving(false);
}
