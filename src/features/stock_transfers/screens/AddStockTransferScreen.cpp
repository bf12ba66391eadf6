/*
 * Builds the form for creating a stock transfer and sends it. Products come from the shared
 * product list provider, whose changes refill the product dropdown. Choosing a product, or
 * choosing the shop-to-shop type, triggers a destination fetch that fills a second dropdown.
 * Saving validates the inputs, assembles a StockTransfer and sends it with a key from m_saveKey,
 * then invalidates the transfer list and pops the route. A load counter and a QPointer keep late
 * replies from touching stale or destroyed state.
 */
#include "features/stock_transfers/screens/AddStockTransferScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/DropdownField.h"
#include "core/widgets/WidgetKit.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/stock_transfers/providers/StockTransferProviders.h"
#include "features/stock_transfers/screens/StockTransferScreenParts.h"
#include "features/stock_transfers/services/StockTransferException.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace transfer_detail;

namespace {

// Upper bound, in pixels, for the form column's width.
constexpr int formWidth = 640;

// Builds a validator that rejects only empty text, using the given message; whitespace-only text
// passes.
FieldValidator required(const QString &message)
{
    return [message](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return message;
        return std::nullopt;
    };
}

// Strict whole-number parse: "12" gives 12, "2.5" gives nullopt, and "-2" parses to -2, which
// checkQuantity then rejects.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Empty text and a non-positive or non-integer quantity get different messages; "0" and "2.5" both
// get the invalid-quantity one.
std::optional<QString> checkQuantity(const QString &text)
{
    if (text.isEmpty())
        return QObject::tr("Please enter quantity");
    const std::optional<qint64> quantity = wholeNumber(text);
    if (!quantity || *quantity < 1)
        return QObject::tr("Please enter a valid quantity");
    return std::nullopt;
}

// A page holding a centred spinner, used as the loading page of both stacks.
QWidget *centredSpinner()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(new BusySpinner(28, AppColors::primary, 3), 0, Qt::AlignCenter);
    return page;
}

// For example, 12 gives " (12 in stock)", which is appended to product and destination labels.
QString stockText(qint64 quantity)
{
    return QStringLiteral(" (") + QString::number(quantity) + QObject::tr(" in stock)");
}

} // namespace

AddStockTransferScreen::AddStockTransferScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_products(container.read(productListProvider))
{
    setObjectName(QStringLiteral("addStockTransferScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(_buildAppBar(), _buildForm()));
    connect(&m_products, &ProviderHolder::changed, this, &AddStockTransferScreen::_showProducts);
    // Called once here so the stack shows the current list, or the spinner, before any change
    // signal arrives.
    _showProducts();
    _showDestination();
    // The first page again, without the search or category another screen left.
    QTimer::singleShot(0, this, [this] { m_products.loadProducts(); });
}

QWidget *AddStockTransferScreen::_buildAppBar()
{
    AppBar *bar = AppBar::forPage(this, tr("New Stock Transfer"));
    auto *action = new QWidget(bar);
    auto *row = new QHBoxLayout(action);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(6);
    // The spinner and the Save button share one action widget added to the bar. _setSaving toggles
    // the spinner and disables the button.
    m_saveSpinner = new BusySpinner(16, AppColors::primary, 2, action);
    m_saveSpinner->setVisible(false);
    row->addWidget(m_saveSpinner);
    m_save = new QToolButton(action);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setText(tr("Save"));
    m_save->setIcon(AppIcons::icon(QStringLiteral("check"), AppColors::primary));
    m_save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFont(AppTypography::labelLarge().withWeight(600).font());
    m_save->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; padding: 6px 10px; border-radius: 8px; }"
                                         "QToolButton:hover { background: %2; }"
                                         "QToolButton:disabled { color: %3; }")
                              .arg(AppTheme::cssColor(AppColors::primary), AppTheme::cssColor(AppColors::systemOrange10),
                                   AppTheme::cssColor(AppColors::disabledContent)));
    connect(m_save, &QToolButton::clicked, this, [this] { _saveTransfer(); });
    row->addWidget(m_save);
    // The cast requires the app bar's layout to be a horizontal box.
    static_cast<QHBoxLayout *>(bar->layout())->addWidget(action);
    return bar;
}

QWidget *AddStockTransferScreen::_buildForm()
{
    auto *form = new QWidget;
    form->setMaximumWidth(formWidth);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);

    // Page 0 is the spinner and page 1 the dropdown; productState reports from the current page.
    m_productStack = new QStackedWidget;
    m_productStack->addWidget(centredSpinner());
    m_productField = new DropdownField({.label = tr("Product *"), .icon = QStringLiteral("inventory_2")});
    m_productField->setObjectName(QStringLiteral("productField"));
    // The chosen entry's data is the product id set in _showProducts.
    connect(m_productField, &DropdownField::chosen, this,
            [this](const QVariant &value) { _chooseProduct(value.toString()); });
    m_productStack->addWidget(m_productField);
    column->addWidget(m_productStack);

    // Any text is kept as typed: "2.5" or "-2" must reach the check.
    m_quantityInput = new CustomInput({.label = tr("Quantity"),
                                  .icon = QStringLiteral("numbers"),
                                  .validator = checkQuantity,
                                  .required = true,
                                  .keyboardType = Qt::ImhDigitsOnly,
                                  .inputFormatters = QList<InputFormatter>{}});
    m_quantityInput->setObjectName(QStringLiteral("quantityInput"));
    m_quantityInput->setText(QStringLiteral("1"));
    connect(m_quantityInput, &CustomInput::textChanged, this,
            [this](const QString &text) { m_quantity = wholeNumber(text).value_or(1); });
    column->addWidget(m_quantityInput);

    m_typeField = new DropdownField({.label = tr("Transfer Type *"), .icon = QStringLiteral("swap_horiz")});
    m_typeField->setObjectName(QStringLiteral("typeField"));
    QList<QPair<QString, QVariant>> types;
    for (TransferType type : TransferTypes::all())
        types.append({TransferTypes::label(type), TransferTypes::value(type)});
    m_typeField->setEntries(types);
    // The dropdown is set to the current type's wire value, so it agrees with m_transferType from
    // the start.
    m_typeField->setValue(TransferTypes::value(m_transferType));
    connect(m_typeField, &DropdownField::chosen, this,
            [this](const QVariant &value) { _chooseType(TransferTypes::fromValue(value.toString())); });
    column->addWidget(m_typeField);

    m_destinationBlock = new QWidget;
    auto *destination = new QVBoxLayout(m_destinationBlock);
    destination->setContentsMargins(0, 0, 0, 0);
    destination->setSpacing(4);
    // Three pages in fixed order: hint, spinner, dropdown. destinationState maps the index to
    // those names, and _showDestination picks the page.
    m_destinationStack = new QStackedWidget;
    QLabel *hint = WidgetKit::textLabel(tr("Select the source product first to load eligible destination branches."),
                                        AppTypography::bodyMedium().font(), AppColors::textSecondary);
    hint->setObjectName(QStringLiteral("destinationHint"));
    hint->setWordWrap(true);
    m_destinationStack->addWidget(hint);
    m_destinationStack->addWidget(centredSpinner());
    m_destinationField = new DropdownField({.label = tr("Destination branch product *"),
                                            .icon = QStringLiteral("storefront")});
    m_destinationField->setObjectName(QStringLiteral("destinationField"));
    connect(m_destinationField, &DropdownField::chosen, this,
            [this](const QVariant &value) { _chooseDestination(value.toString()); });
    m_destinationStack->addWidget(m_destinationField);
    destination->addWidget(m_destinationStack);
    // Shown only by _validate when a shop-to-shop transfer lacks a destination; choosing a type or
    // a destination hides it.
    m_destinationError = WidgetKit::textLabel({}, AppTypography::caption().font(), AppTheme::errorColor);
    m_destinationError->setObjectName(QStringLiteral("destinationError"));
    m_destinationError->setVisible(false);
    destination->addWidget(m_destinationError);
    column->addWidget(m_destinationBlock);

    m_from = new CustomInput({.label = tr("From Location"),
                              .icon = QStringLiteral("location_on"),
                              .validator = required(tr("Please enter from location")),
                              .required = true});
    m_from->setObjectName(QStringLiteral("fromInput"));
    column->addWidget(m_from);
    m_to = new CustomInput({.label = tr("To Location"),
                            .icon = QStringLiteral("place"),
                            .validator = required(tr("Please enter to location")),
                            .required = true});
    m_to->setObjectName(QStringLiteral("toInput"));
    column->addWidget(m_to);
    m_reason = new CustomInput({.label = tr("Reason"),
                                .inputType = InputType::multiline,
                                .icon = QStringLiteral("info"),
                                .validator = required(tr("Please enter reason")),
                                .required = true,
                                .maxLines = 2});
    m_reason->setObjectName(QStringLiteral("reasonInput"));
    column->addWidget(m_reason);
    m_notes = new CustomInput({.label = tr("Notes"),
                               .inputType = InputType::multiline,
                               .icon = QStringLiteral("note"),
                               .maxLines = 3});
    m_notes->setObjectName(QStringLiteral("notesInput"));
    column->addWidget(m_notes);
    column->addStretch();

    return CentredPage::scrolling(form);
}

QString AddStockTransferScreen::productState() const
{
    return m_productStack->currentWidget() == m_productField ? QStringLiteral("dropdown") : QStringLiteral("loading");
}

QString AddStockTransferScreen::destinationState() const
{
    if (m_transferType != TransferType::shopToShop)
        return QStringLiteral("none");
    static const QStringList states{QStringLiteral("hint"), QStringLiteral("loading"), QStringLiteral("dropdown")};
    // Indexes 0, 1 and 2 map to hint, loading and dropdown; QStringList::value gives an empty
    // string for any other index.
    return states.value(m_destinationStack->currentIndex());
}

QString AddStockTransferScreen::destinationError() const
{
    // Uses isVisibleTo on the block rather than isVisible, so the error reads the same whether or
    // not the screen itself is shown.
    return m_destinationError->isVisibleTo(m_destinationBlock) ? m_destinationError->text() : QString();
}

void AddStockTransferScreen::_showProducts()
{
    const ProductListState &state = m_products.state();
    // The spinner appears only while the list is empty. A reload with products already present
    // keeps the dropdown and its old entries until new ones arrive.
    if (state.isLoading && state.products.isEmpty()) {
        m_productStack->setCurrentIndex(0);
        return;
    }
    QList<QPair<QString, QVariant>> entries;
    for (const ProductModel &product : state.products) {
        // Inactive products are left out, and each entry's data is the product id.
        if (product.isActive)
            entries.append({product.name + stockText(product.quantity), product.id});
    }
    m_productField->setEntries(entries);
    m_productStack->setCurrentWidget(m_productField);
}

void AddStockTransferScreen::_showDestination()
{
    // Visibility follows the type, but the page is chosen anyway so that switching to shop-to-shop
    // shows the right page at once.
    m_destinationBlock->setVisible(m_transferType == TransferType::shopToShop);
    // No product shows the hint, a running load shows the spinner, and otherwise the dropdown is
    // shown.
    if (!m_productId) {
        m_destinationStack->setCurrentIndex(0);
        return;
    }
    if (m_loadingDestinations) {
        m_destinationStack->setCurrentIndex(1);
        return;
    }
    QList<QPair<QString, QVariant>> entries;
    for (const TransferDestination &destination : m_destinations)
        entries.append({destination.shopName + QStringLiteral(" \u2014 ") + destination.name
                            + stockText(destination.quantity),
                        destination.id});
    m_destinationField->setEntries(entries);
    // After the entries are replaced, the kept choice is reapplied, or the selection is cleared
    // when there is none.
    m_destinationField->setValue(m_destinationId ? QVariant(*m_destinationId) : QVariant());
    m_destinationStack->setCurrentWidget(m_destinationField);
}

void AddStockTransferScreen::_chooseProduct(const QString &id)
{
    m_productId = id;
    m_productName.clear();
    // The name comes from the loaded list. There is no break, so with duplicate ids the last match
    // wins, and an id not in the list leaves the name empty.
    for (const ProductModel &product : m_products.state().products) {
        if (product.id == id)
            m_productName = product.name;
    }
    m_productField->setErrorText(std::nullopt);
    // Another product's branches are never offered for this one.
    m_destinationId.reset();
    m_destinations.clear();
    _showDestination();
    // Destinations are fetched only for shop-to-shop; for other types, choosing a product just
    // resets them.
    if (m_transferType == TransferType::shopToShop)
        _loadDestinations();
}

void AddStockTransferScreen::_chooseType(TransferType type)
{
    m_transferType = type;
    // Any type change drops the chosen destination, and switching to shop-to-shop always fetches
    // afresh, even for the same product.
    m_destinationId.reset();
    m_destinationError->setVisible(false);
    _showDestination();
    if (type == TransferType::shopToShop)
        _loadDestinations();
}

void AddStockTransferScreen::_chooseDestination(const QString &id)
{
    m_destinationId = id;
    m_destinationError->setVisible(false);
    for (const TransferDestination &destination : m_destinations) {
        // Fills To Location with the shop name, overwriting what was typed; with duplicate ids the
        // last record wins.
        if (destination.id == id)
            m_to->setText(destination.shopName);
    }
}

QCoro::Task<> AddStockTransferScreen::_loadDestinations()
{
    // Without a product there is nothing to ask for, and the hint page stays.
    if (!m_productId)
        co_return;
    // Each call takes a new number, and a reply is applied only if no later call started. If
    // product A and then product B are chosen quickly, A's reply sees the newer number and is
    // dropped.
    const quint64 load = ++m_destinationLoad;
    const QString productId = *m_productId;
    m_loadingDestinations = true;
    _showDestination();
    StockTransferService &service = m_container.read(stockTransferServiceProvider);
    QPointer self(this);
    try {
        QList<TransferDestination> destinations = co_await service.getDestinationProducts(productId);
        if (!self || load != m_destinationLoad)
            co_return; // gone, or another product or type asked since
        m_destinations = std::move(destinations);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || load != m_destinationLoad)
            co_return;
        // On failure the previous destination list stays and a message is shown; the spinner is
        // still cleared below.
        showMessage(this, tr("Could not load destination branches: ") + getErrorMessage(error));
    }
    // Reached only by the current load, whether it succeeded or failed. Stale or orphaned loads
    // returned earlier and leave the loading flag to the newer load.
    m_loadingDestinations = false;
    _showDestination();
}

bool AddStockTransferScreen::_validate()
{
    // valid is computed first and the later checks still run, so the product and destination
    // errors are updated even when an input already failed.
    bool valid = CustomInput::validateAll({m_quantityInput, m_from, m_to, m_reason});
    m_productField->setErrorText(m_productId ? std::nullopt : std::optional(tr("Please select a product")));
    valid = valid && m_productId.has_value();
    // Also while the choices load: a shop-to-shop transfer always names its destination.
    const bool destinationMissing = m_transferType == TransferType::shopToShop && !m_destinationId;
    // The text is set every time, but the label is visible only when the destination is missing.
    m_destinationError->setText(tr("Please select a destination branch product"));
    m_destinationError->setVisible(destinationMissing);
    return valid && !destinationMissing;
}

QCoro::Task<> AddStockTransferScreen::_saveTransfer()
{
    // m_saving blocks a second save while one is in flight, and a failed check sends nothing.
    if (m_saving || !_validate())
        co_return;
    _setSaving(true);
    StockTransfer transfer;
    transfer.productId = *m_productId;
    transfer.productName = m_productName;
    // Only a shop-to-shop transfer carries a destination; toJson omits the member when it is
    // absent.
    transfer.destinationProduct = m_transferType == TransferType::shopToShop ? m_destinationId : std::nullopt;
    transfer.quantity = m_quantity;
    transfer.transferType = m_transferType;
    transfer.fromLocation = m_from->text();
    transfer.toLocation = m_to->text();
    transfer.reason = m_reason->text();
    transfer.status = TransferStatus::pending;
    transfer.transferDate = Clock::now();
    // Empty notes stay nullopt, which toJson writes as null.
    if (!m_notes->text().isEmpty())
        transfer.notes = m_notes->text();

    // The key goes with the request, and m_saveKey is told afterwards whether the save succeeded
    // or failed.
    const QString key = m_saveKey.key();
    // The container and service are held as locals before the suspension, so the invalidation
    // after it does not go through this screen's members.
    ProviderContainer &container = m_container;
    StockTransferService &service = container.read(stockTransferServiceProvider);
    QPointer self(this);
    bool done = false;
    try {
        co_await service.createTransfer(std::move(transfer), key);
        // The list is invalidated before the self check, so it reloads even when the screen was
        // closed in the meantime.
        container.invalidate(transferListProvider);
        if (!self)
            co_return;
        m_saveKey.succeeded();
        showMessage(this, tr("Stock transfer created successfully"));
        done = true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // If the screen is gone, nothing else is touched and the save key is not told of the
        // failure.
        if (!self)
            co_return;
        m_saveKey.failed(StockTransferException::causeOf(error));
        // Kept: back as after a success, without a reload (the server has nothing new yet).
        done = showWriteFailure(this, tr("Error creating transfer: "), error);
    }
    // Saving is cleared before popping, so the button works again if the route cannot pop.
    _setSaving(false);
    if (done) {
        // Pops only when a router exists and has a page to return to; otherwise the screen stays
        // with the form as filled.
        if (AppRouter *router = AppRouter::of(this); router && router->canPop())
            router->pop();
    }
}

void AddStockTransferScreen::_setSaving(bool saving)
{
    m_saving = saving;
    m_saveSpinner->setVisible(saving);
    // The icon is cleared while saving and restored afterwards, with the spinner shown beside the
    // text.
    m_save->setIcon(saving ? QIcon() : AppIcons::icon(QStringLiteral("check"), AppColors::primary));
    m_save->setEnabled(!saving);
}
