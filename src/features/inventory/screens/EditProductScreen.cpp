/*
 * Edits one catalogue product. The form is built once, after a fresh fetch of the product
 * succeeds, and later fetches never overwrite it. The category and unit dropdowns are rebuilt
 * whenever their providers change. Pressing submit validates the fields, asks for a written reason
 * when the quantity or selling price differs from the loaded values, and sends the whole product.
 * It then uploads any picked image, updates the shared catalogue and leaves. Each await is
 * followed by a QPointer check, because the screen may be destroyed while a dialog, file picker or
 * request is pending.
 */
#include "features/inventory/screens/EditProductScreen.h"

#include "core/services/FilePicker.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/DecimalText.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Validators.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/inventory/screens/AddProductParts.h"
#include "features/inventory/screens/EditProductParts.h"
#include "features/inventory/screens/ProductFormParts.h"
#include "features/inventory/screens/ProductScreenParts.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace add_product_detail;
using namespace edit_product_detail;
using namespace product_form;

namespace {

// Caps how wide the form may grow inside the scroll area's 24-pixel margins.
constexpr int formMaxWidth = 880;

// One reason dialog's wording and its minimum trimmed length: 10 for a stock adjustment, 5 for a
// price change.
struct ReasonDialogTexts
{
    QString title;
    QString hint;
    int minimumLength;
    QString confirm;
};

// A written reason, at least minimumLength characters once trimmed; nothing
// when the dialog is cancelled or dismissed.
QCoro::Task<std::optional<QString>> askForReason(QWidget *context, ReasonDialogTexts texts)
{
    auto *dialog = new AppDialog(context, {.title = texts.title, .icon = QStringLiteral("edit_note"), .width = 460});
    const QString tooShort = QStringLiteral("Enter at least %1 characters").arg(texts.minimumLength);
    const int minimum = texts.minimumLength;
    // The length check counts trimmed characters, so "  abc  " against a minimum of 5 fails,
    // because its trimmed size is 3.
    auto *input = new CustomInput({.label = {},
                                   .hint = texts.hint,
                                   .validator = [minimum, tooShort](const QString &text) -> std::optional<QString> {
                                       if (text.trimmed().size() < minimum)
                                           return tooShort;
                                       return std::nullopt;
                                   },
                                   .maxLines = 3,
                                   .textCapitalization = TextCapitalization::sentences},
                                  dialog->panel());
    input->setObjectName(QStringLiteral("reasonInput"));
    // This input was given an empty label, so its first QLabel child is hidden when it shows no
    // text, leaving no blank caption row.
    if (auto *caption = input->findChild<QLabel *>(); caption && caption->text().isEmpty())
        caption->hide();
    dialog->body()->addWidget(input);
    // The confirm lambda writes this by reference. That holds because the coroutine frame stays
    // alive, suspended on dialog->answer(), until the dialog ends.
    QString reason;
    // Cancel is given the answer 0, which, like any answer other than 1, yields nothing.
    dialog->addAction(QStringLiteral("Cancel"), 0);
    dialog->addAction(
        texts.confirm,
        [dialog, input, &reason] {
            // An invalid reason keeps the dialog open with its error shown. Only a valid reason
            // stores the trimmed text and ends the dialog with 1.
            if (!input->validate())
                return;
            reason = input->text().trimmed();
            dialog->done(1);
        },
        ButtonVariant::primary);
    dialog->open();
    input->editor()->setFocus(Qt::OtherFocusReason);
    const int answer = co_await dialog->answer();
    // Cancel's 0 and any other way of closing the dialog count as no reason, and the caller then
    // aborts.
    if (answer != 1)
        co_return std::nullopt;
    co_return reason;
}

// Empty text becomes JSON null and any other text a string. The barcode uses this, so a cleared
// barcode is saved as null, while description and notes go out as "".
Json textOrNull(const QString &text)
{
    return text.isEmpty() ? Json(nullptr) : Json(json::toStd(text));
}

} // namespace

// m_product comes from freshProduct for this id. _render runs now and again on each change, until
// the form has been built.
EditProductScreen::EditProductScreen(QString id, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_container(container), m_product(product_screens::freshProduct(container, m_id))
{
    setObjectName(QStringLiteral("editProductScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(product_screens::appBar(QStringLiteral("Edit Product"), this));
    m_pages = new QStackedLayout;
    column->addLayout(m_pages, 1);

    connect(&m_product, &ProviderHolder::changed, this, &EditProductScreen::_render);
    _render();
}

EditProductScreen::~EditProductScreen() = default;

ToggleSwitch *EditProductScreen::activeSwitch() const
{
    // m_flags exists only once the form is built, so both switches are null before the product
    // loads.
    return m_flags ? m_flags->activeSwitch() : nullptr;
}

ToggleSwitch *EditProductScreen::featuredSwitch() const
{
    return m_flags ? m_flags->featuredSwitch() : nullptr;
}

void EditProductScreen::_render()
{
    if (m_initialized)
        return; // the form keeps the user's edits whatever is fetched later
    // The loading or error page from the previous render is removed before another is made.
    // m_statePage is a QPointer, so this is a no-op when there is none.
    delete m_statePage;
    const AsyncValue<ProductModel> &value = m_product.value();
    // Filled from the fetch made on opening, never from a value cached earlier:
    // the stock check compares with what the backend holds now.
    if (value.hasValue() && !value.hasError() && !value.isLoading()) {
        m_formPage = _buildForm();
        m_pages->addWidget(m_formPage);
        m_pages->setCurrentWidget(m_formPage);
        // The form must exist before it is filled and before the dropdowns are shown, since both
        // write into its widgets.
        _initializeForm(value.value());
        auto &categories = m_container.read(categoriesProvider);
        auto &units = m_container.read(unitsProvider);
        // Each later change of the category or unit list rebuilds that dropdown, keeping the id
        // chosen so far.
        connect(&categories, &ProviderHolder::changed, this, &EditProductScreen::_buildCategoryDropdown);
        connect(&units, &ProviderHolder::changed, this, &EditProductScreen::_buildUnitDropdown);
        _buildCategoryDropdown();
        _buildUnitDropdown();
        return;
    }
    // An error shows the failure view with its message; anything else without a usable value shows
    // a centred spinner.
    m_statePage = value.hasError() ? product_screens::loadFailedView(value.error(), this)
                                   : ProgressIndicator::centred(this);
    m_pages->addWidget(m_statePage);
    m_pages->setCurrentWidget(m_statePage);
}

QWidget *EditProductScreen::_buildForm()
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the viewport's width, and horizontal scrolling is off, so only the
    // form's height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *outer = new QWidget;
    outer->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(outer);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *form = new QWidget(outer);
    form->setMaximumWidth(formMaxWidth);
    centre->addWidget(form);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    // The code is shown disabled and read-only, but _requestBody still sends its trimmed text.
    m_code = new CustomInput({.label = QStringLiteral("Product Code"), .icon = QStringLiteral("code"),
                              .enabled = false, .readOnly = true},
                             form);
    column->addWidget(m_code);
    m_name = new CustomInput({.label = QStringLiteral("Product Name"), .hint = QStringLiteral("Enter product name"),
                              .validator = fieldCheck(Validators::required), .required = true,
                              .textCapitalization = TextCapitalization::words},
                             form);
    column->addWidget(m_name);
    m_description = new CustomInput({.label = QStringLiteral("Description"),
                                     .hint = QStringLiteral("Enter product description (optional)"), .maxLines = 3,
                                     .textCapitalization = TextCapitalization::sentences},
                                    form);
    column->addWidget(m_description);
    m_barcode = new CustomInput({.label = QStringLiteral("Barcode"), .hint = QStringLiteral("Enter barcode"),
                                 .inputType = InputType::number},
                                form);
    column->addWidget(m_barcode);

    column->addWidget(sectionHeading(QStringLiteral("Classification"), form));
    // No quick-create here: neither the empty-list box nor "Add New ...".
    m_categoryBlock = new ChoiceBlock({.failedPrefix = QStringLiteral("Failed to load categories: "),
                                       .emptyTitle = {},
                                       .emptyMessage = {},
                                       .emptyIcon = QStringLiteral("category"),
                                       .label = QStringLiteral("Category"),
                                       .hint = QStringLiteral("Select a category"),
                                       .missingMessage = QStringLiteral("Please select a category"),
                                       .addLabel = {}},
                                      {}, [this](const QString &id) { m_selectedCategoryId = id; }, form);
    column->addWidget(m_categoryBlock);
    m_unitBlock = new ChoiceBlock({.failedPrefix = QStringLiteral("Failed to load units: "),
                                   .emptyTitle = {},
                                   .emptyMessage = {},
                                   .emptyIcon = QStringLiteral("straighten"),
                                   .label = QStringLiteral("Unit of Measure"),
                                   .hint = QStringLiteral("Select a unit"),
                                   .missingMessage = QStringLiteral("Please select a unit of measure"),
                                   .addLabel = {}},
                                  {}, [this](const QString &id) { m_selectedUnitId = id; }, form);
    column->addWidget(m_unitBlock);

    // addPricingSection appends the price fields to this column and hands back the cost and
    // selling inputs.
    const PriceInputs prices = addPricingSection(column, form);
    m_costPrice = prices.cost;
    m_sellingPrice = prices.selling;

    column->addWidget(sectionHeading(QStringLiteral("Stock Management"), form));
    m_quantity = new CustomInput({.label = QStringLiteral("Current Quantity"), .hint = QStringLiteral("0"),
                                  .inputType = InputType::number, .validator = quantityCheck(), .required = true},
                                 form);
    column->addWidget(m_quantity);
    m_lowStockAlert = new CustomInput({.label = QStringLiteral("Low Stock Alert (Optional)"),
                                       .hint = QStringLiteral("e.g., 10 - Alert when stock falls below this"),
                                       .inputType = InputType::number, .validator = alertLevelCheck()},
                                      form);
    column->addWidget(m_lowStockAlert);

    column->addWidget(sectionHeading(QStringLiteral("Product Image"), form));
    column->addWidget(_buildImagePicker());

    column->addWidget(sectionHeading(QStringLiteral("Additional Information"), form));
    m_expiryBox = new ExpiryDateBox(form);
    column->addWidget(m_expiryBox);
    m_notes = new CustomInput({.label = QStringLiteral("Notes"), .hint = QStringLiteral("Additional notes (optional)"),
                               .maxLines = 3, .textCapitalization = TextCapitalization::sentences},
                              form);
    column->addWidget(m_notes);
    // activeSwitch() and featuredSwitch() read from this panel, so it must be built before
    // _initializeForm sets them.
    m_flags = new ProductFlagsPanel(form);
    column->addWidget(m_flags);

    column->addSpacing(8);
    // The Task that _submitForm returns is discarded; a second press while it runs is turned away
    // by m_isSubmitting.
    m_submit = new CustomButton({.text = QStringLiteral("Update Product"), .onPressed = [this] { _submitForm(); },
                                 .variant = ButtonVariant::primary, .size = ButtonSize::large,
                                 .icon = QStringLiteral("save"), .isFullWidth = true},
                                form);
    m_submit->setObjectName(QStringLiteral("updateProductButton"));
    column->addWidget(m_submit);
    column->addStretch();
    scroll->setWidget(outer);
    return scroll;
}

void EditProductScreen::_initializeForm(const ProductModel &product)
{
    // Runs once, so a later product change cannot overwrite what the user typed.
    if (m_initialized)
        return;
    m_code->setText(product.productCode);
    m_name->setText(product.name);
    m_description->setText(product.description.value_or(QString()));
    m_barcode->setText(product.barcode.value_or(QString()));
    // Prices pass through writeDecimalText so that readDecimalText can read them back at submit.
    m_costPrice->setText(writeDecimalText(product.costPrice));
    m_sellingPrice->setText(writeDecimalText(product.sellingPrice));
    m_quantity->setText(QString::number(product.quantity));
    m_lowStockAlert->setText(QString::number(product.lowStockAlert));
    m_notes->setText(product.notes.value_or(QString()));
    // These baselines decide whether a reason is required. For example, loaded 40 against a field
    // of 38 asks for a stock-adjustment reason.
    m_loadedQuantity = product.quantity;
    m_loadedSellingPrice = product.sellingPrice;
    m_selectedCategoryId = product.categoryId;
    m_selectedUnitId = product.unitId;
    // Only the date part of the stored expiry is kept in the box.
    m_expiryBox->setDate(product.expiryDate ? std::optional<QDate>(product.expiryDate->date())
                                            : std::nullopt);
    m_flags->activeSwitch()->setChecked(product.isActive);
    m_flags->featuredSwitch()->setChecked(product.isFeatured);
    m_currentImageUrl = product.imageUrl;
    m_initialized = true;
    // With no pick and no upload yet, this shows the current image if a URL is set, or the empty
    // invitation.
    _showImage();
}

void EditProductScreen::_buildCategoryDropdown()
{
    // showIn fills the block from the provider's current state and marks m_selectedCategoryId as
    // chosen when the list holds it.
    showIn(m_categoryBlock, m_container.read(categoriesProvider).value(), m_selectedCategoryId, categoryEntries);
}

void EditProductScreen::_buildUnitDropdown()
{
    showIn(m_unitBlock, m_container.read(unitsProvider).value(), m_selectedUnitId, unitEntries);
}

QWidget *EditProductScreen::_buildImagePicker()
{
    // Clearing drops only the local pick, so the box falls back to the saved image URL, or to
    // empty if there is none.
    m_imageBox = new ImageBox([this] { _pickImage(); },
                              [this] {
                                  m_pickedImage.reset();
                                  _showImage();
                              },
                              this);
    return m_imageBox;
}

void EditProductScreen::_showImage()
{
    // Precedence is uploading, then a picked image, then a non-empty current URL, then empty. An
    // empty-string URL therefore shows the invitation.
    if (m_isUploading)
        m_imageBox->showUploading();
    else if (m_pickedImage)
        m_imageBox->showPicked(m_pickedImage->bytes);
    else if (m_currentImageUrl && !m_currentImageUrl->isEmpty())
        m_imageBox->showCurrent(*m_currentImageUrl);
    else
        m_imageBox->showEmpty();
}

QCoro::Task<> EditProductScreen::_pickImage()
{
    QPointer<EditProductScreen> self(this);
    FilePicker::Options options;
    options.title = QStringLiteral("Select product image");
    options.filterName = QStringLiteral("Images");
    options.extensions = QStringList{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("bmp")};
    const std::optional<QString> path = co_await FilePicker::instance().pickFile(this, options);
    // The screen may have closed while the file dialog was open. A cancelled pick leaves the
    // previous pick as it was.
    if (!self || !path)
        co_return;
    QFile file(*path);
    // An unreadable or empty file is dropped without a message, keeping any earlier pick.
    if (!file.open(QIODevice::ReadOnly))
        co_return;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        co_return;
    // The file's own name replaces the default, so "/photos/shoe.png" is uploaded as "shoe.png".
    m_pickedImage = PickedImage{bytes, QFileInfo(*path).fileName()};
    _showImage();
}

QCoro::Task<bool> EditProductScreen::_uploadImage(QString productId)
{
    // With nothing picked there is nothing to send, which counts as success.
    if (!m_pickedImage)
        co_return true;
    QPointer<EditProductScreen> self(this);
    m_isUploading = true;
    _showImage();
    // A copy is sent, so the upload keeps its bytes and name even if the pick is cleared or the
    // screen is destroyed during the await.
    const PickedImage picked = *m_pickedImage;
    bool uploaded = false;
    try {
        const QString url =
            co_await m_container.read(productServiceProvider).uploadProductImage(productId, picked.bytes, picked.fileName);
        // On success the uploaded URL becomes the current image and the pick is dropped. uploaded
        // is set even when the screen is gone.
        if (self) {
            m_currentImageUrl = url;
            m_pickedImage.reset();
        }
        uploaded = true;
    } catch (const std::exception &error) {
        // On failure the pick is kept and false is returned, so the caller can keep this error
        // message in front of the success one.
        if (self)
            SnackBar::error(this, QStringLiteral("Image upload failed: ") + errorText(error));
    }
    // Only a live screen resets the flag and redraws the box, out of the uploading state.
    if (self) {
        m_isUploading = false;
        _showImage();
    }
    co_return uploaded;
}

QCoro::Task<std::optional<QString>> EditProductScreen::_requestStockAdjustmentReason()
{
    // Requires at least 10 trimmed characters.
    return askForReason(this, {QStringLiteral("Reason for stock adjustment"),
                               QStringLiteral("For example: physical stock count correction"), 10,
                               QStringLiteral("Continue")});
}

QCoro::Task<std::optional<QString>> EditProductScreen::_requestPriceChangeReason()
{
    // Requires at least 5 trimmed characters.
    return askForReason(this, {QStringLiteral("Reason for selling-price change"),
                               QStringLiteral("For example: supplier price increase effective today"), 5,
                               QStringLiteral("Record change")});
}

std::optional<QString> EditProductScreen::_shownId(ChoiceBlock *block, const std::optional<QString> &id) const
{
    // Outside the choices mode, the stored id is passed unchanged. In that mode, it counts only
    // when the dropdown has a current entry; index -1 reports it missing.
    if (block->mode() != ChoiceBlock::Mode::choices)
        return id;
    return block->dropdown()->currentIndex() >= 0 ? id : std::nullopt;
}

Json EditProductScreen::_requestBody(const std::optional<QString> &stockReason,
                                     const std::optional<QString> &priceReason) const
{
    // By this point submit has refused a missing category or unit, so the empty-string fallbacks
    // are not sent. A price that doesn't parse goes out as 0.0.
    Json body{{"product_code", json::toStd(m_code->text().trimmed())},
              {"name", json::toStd(m_name->text().trimmed())},
              {"category_id", json::toStd(m_selectedCategoryId.value_or(QString()))},
              {"unit_id", json::toStd(m_selectedUnitId.value_or(QString()))},
              {"cost_price", readDecimalText(m_costPrice->text()).value_or(0.0)},
              {"selling_price", readDecimalText(m_sellingPrice->text()).value_or(0.0)},
              {"quantity", quantityOf(m_quantity->text())},
              {"is_active", activeSwitch()->isChecked()},
              {"is_featured", featuredSwitch()->isChecked()}};
    // Every optional field goes out, so that one the user cleared is cleared
    // on the backend too.
    body["description"] = json::toStd(m_description->text().trimmed());
    body["barcode"] = textOrNull(m_barcode->text().trimmed());
    const QString alert = m_lowStockAlert->text();
    // An empty alert is sent as null, so it is cleared on the backend; otherwise the parsed
    // quantity is sent.
    body["low_stock_alert"] = alert.isEmpty() ? Json(nullptr) : Json(quantityOf(alert));
    body["notes"] = json::toStd(m_notes->text().trimmed());
    const std::optional<QDate> expiry = m_expiryBox->date();
    // The date goes out as an ISO yyyy-MM-dd string, or as null when the box holds no date.
    body["expiry_date"] = expiry ? Json(json::toStd(expiry->toString(Qt::ISODate))) : Json(nullptr);
    // A reason key is present only when that reason was asked for.
    if (stockReason)
        body["stock_adjustment_reason"] = json::toStd(*stockReason);
    if (priceReason)
        body["price_change_reason"] = json::toStd(*priceReason);
    return body;
}

void EditProductScreen::_setSubmitting(bool submitting)
{
    // m_isSubmitting is the guard that turns away a second submit while one is running.
    m_isSubmitting = submitting;
    m_submit->setText(submitting ? QStringLiteral("Updating Product...") : QStringLiteral("Update Product"));
    m_submit->setLoading(submitting);
}

QCoro::Task<> EditProductScreen::_submitForm()
{
    if (m_isSubmitting)
        co_return;
    // All inputs validate together, so every error shows at once. In the next two lines validate()
    // comes before && valid, so each block still shows its error after an earlier failure.
    bool valid = CustomInput::validateAll({m_code, m_name, m_description, m_barcode, m_costPrice, m_sellingPrice,
                                           m_quantity, m_lowStockAlert, m_notes});
    valid = m_categoryBlock->validate(_shownId(m_categoryBlock, m_selectedCategoryId)) && valid;
    valid = m_unitBlock->validate(_shownId(m_unitBlock, m_selectedUnitId)) && valid;
    if (!valid) {
        SnackBar::error(this, QStringLiteral("Please fix the errors in the form"));
        co_return;
    }
    // These catch a block that passed outside its choices mode while no id has been chosen.
    if (!m_selectedCategoryId) {
        SnackBar::error(this, QStringLiteral("Please select a category"));
        co_return;
    }
    if (!m_selectedUnitId) {
        SnackBar::error(this, QStringLiteral("Please select a unit of measure"));
        co_return;
    }

    QPointer<EditProductScreen> self(this);
    std::optional<QString> stockReason;
    // A cancelled reason dialog ends the submit with nothing sent; a screen closed during the
    // dialog ends it too.
    if (quantityOf(m_quantity->text()) != m_loadedQuantity) {
        stockReason = co_await _requestStockAdjustmentReason();
        if (!self || !stockReason)
            co_return;
    }
    std::optional<QString> priceReason;
    // The texts are compared as parsed numbers, so typing "12.50" over a loaded 12.5 asks for no
    // reason, provided it parses to 12.5.
    if (readDecimalText(m_sellingPrice->text()).value_or(0.0) != m_loadedSellingPrice) {
        priceReason = co_await _requestPriceChangeReason();
        if (!self || !priceReason)
            co_return;
    }

    _setSubmitting(true);
    // The container, id and catalogue holders are taken into locals before the first network
    // await. The update, catalogue refresh and invalidation then still complete if the screen is
    // destroyed meanwhile.
    ProviderContainer &container = m_container;
    const QString id = m_id;
    const product_screens::CatalogueHolders catalogue(container);
    try {
        const ProductModel product =
            co_await container.read(productServiceProvider).updateProduct(id, _requestBody(stockReason, priceReason));
        bool uploaded = true;
        // The image goes up only after the product update succeeded, and only while the screen is
        // alive to hold the pick.
        if (self && m_pickedImage)
            uploaded = co_await _uploadImage(id);
        catalogue.productUpdated(product);
        // Invalidating the product makes its next read refetch from the backend, not reuse the old
        // value.
        container.invalidate(productProvider, id);
        if (self) {
            const QString message = product.name + QStringLiteral(" updated successfully");
            // The window is captured before leaving, because leaving may destroy this screen; the
            // success message is shown on the window.
            QPointer<QWidget> window = this->window();
            // After a failed upload, the error snack bar now showing is kept. The success message
            // is chained to its dismissal through a single-shot connection.
            SnackBar *failure = uploaded ? nullptr : SnackBar::current(this);
            product_screens::leave(this);
            // A failed upload's message stays first; the success follows it.
            if (failure)
                connect(failure, &SnackBar::dismissed, window, [window, message] { SnackBar::success(window, message); },
                        Qt::SingleShotConnection);
            else
                SnackBar::success(window, message);
            // Leaving may have destroyed the screen, so no member may be touched after this point.
            if (!self)
                co_return;
        }
    } catch (const std::exception &error) {
        // showIfKept decides whether the failed write was kept. Only when it was not kept does the
        // update error appear here.
        if (self && KeptWrite::showIfKept(this, error))
            product_screens::leave(this); // sent later: the form is done
        else if (self)
            SnackBar::error(this, QStringLiteral("Failed to update product: ") + getErrorMessage(error));
    }
    // Whether the submit succeeded, failed or was kept, a live screen's button returns to "Update
    // Product".
    if (self)
        _setSubmitting(false);
}
