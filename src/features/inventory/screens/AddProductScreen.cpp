/*
 * Builds the screen for creating a product: an app bar with back and help buttons over a scrolling
 * form of inputs, category and unit choice blocks, pricing, stock, expiry and flag sections, and a
 * submit button. The category and unit blocks are redrawn from their providers whenever those
 * providers change, and the quick-create dialogs post a new entry, invalidate its list and
 * preselect the new id. The scan button creates a scanner controller and a sheet; a detection
 * stops the scanner and asks for confirmation, which either restarts scanning or writes the value
 * and closes the sheet. Submission validates every input and both blocks, builds a JSON body from
 * the fields, posts it, records the product in the catalogue holders and leaves the screen. Each
 * coroutine holds a QPointer to the screen and checks it after every await, because the screen can
 * be destroyed while a dialog or request is pending.
 */
#include "features/inventory/screens/AddProductScreen.h"

#include "core/routing/AppRouter.h"
#include "core/scanner/BarcodeScannerController.h"
#include "core/scanner/BarcodeScannerView.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/DecimalText.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Validators.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/ToggleSwitch.h"
#include "core/widgets/WidgetKit.h"
#include "features/inventory/screens/AddProductParts.h"
#include "features/inventory/screens/ProductFormParts.h"
#include "features/inventory/screens/ProductScreenParts.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <random>

using namespace add_product_detail;
using namespace product_form;

namespace {

// Colours and sizes shared by the builders below; formMaxWidth caps the form column and
// barcodeSnackMs is how long the "Barcode set" message stays, in milliseconds.
constexpr QColor titleColor = AppColors::coolGray800;
constexpr QColor paleOrange = AppColors::orange50;
constexpr QColor fieldBorder = AppColors::grey300;
constexpr QColor helpBlue = AppColors::blue500;
constexpr int formMaxWidth = 880;
constexpr int barcodeSnackMs = 2000;

// A 52-pixel square button with a rounded pale orange background that turns a deeper orange on
// hover; used beside the product code and barcode fields.
QToolButton *iconButton(const QString &icon, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(AppIcons::icon(icon, AppTheme::primaryColor));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(52, 52);
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 12px; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(AppTheme::cssColor(paleOrange), AppTheme::cssColor(AppColors::orange100)));
    return button;
}

// A field with a square icon button at its right, aligned with the field box.
QWidget *withButton(CustomInput *input, QToolButton *button, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(input, 1);
    auto *buttonColumn = new QVBoxLayout;
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    // The stretch above the button pushes it to the bottom of the column, so it sits level with
    // the bottom of the input however tall the input's upper part is.
    buttonColumn->addStretch();
    buttonColumn->addWidget(button);
    layout->addLayout(buttonColumn);
    return row;
}

// Returned so a caller can reach both the dialog and its first input; the callers here use only
// the dialog.
struct QuickCreateDialog
{
    AppDialog *dialog;
    CustomInput *first; // focused when it opens
};

// "CREATE" closes with 1 only when both texts are filled (the second may be
// optional); the trimmed texts are written to first and second.
QuickCreateDialog quickCreateDialog(QWidget *context, AppDialogOptions options, CustomInputOptions firstField,
                                    CustomInputOptions secondField, bool secondRequired, QString missingMessage,
                                    QString &first, QString &second)
{
    auto *dialog = new AppDialog(context, std::move(options));
    auto *firstInput = new CustomInput(std::move(firstField), dialog->panel());
    auto *secondInput = new CustomInput(std::move(secondField), dialog->panel());
    dialog->body()->addWidget(firstInput);
    dialog->body()->addWidget(secondInput);
    dialog->addAction(QStringLiteral("CANCEL"), 0);
    // When a required text trims to empty, CREATE keeps the dialog open and shows missingMessage;
    // for example, a unit named "Kilogram" with symbol "  " is refused. The lambda writes through
    // references to the caller's strings, so those strings must live until the dialog answers; the
    // coroutines below keep them in their frames across the co_await.
    dialog->addAction(
        QStringLiteral("CREATE"),
        [&first, &second, dialog, firstInput, secondInput, secondRequired, missingMessage] {
            const QString firstText = firstInput->text().trimmed();
            const QString secondText = secondInput->text().trimmed();
            if (firstText.isEmpty() || (secondRequired && secondText.isEmpty())) {
                SnackBar::error(dialog, missingMessage);
                return;
            }
            // The strings are written only on success, so after CANCEL the caller's strings keep
            // whatever they held before.
            first = firstText;
            second = secondText;
            dialog->done(1);
        },
        ButtonVariant::primary);
    dialog->open();
    // Focus is set after open(), so it lands in the first field of the shown dialog.
    firstInput->editor()->setFocus(Qt::OtherFocusReason);
    return {dialog, firstInput};
}

// The category name is required and the description is optional, hence secondRequired is false.
QuickCreateDialog categoryDialog(QWidget *context, QString &name, QString &description)
{
    return quickCreateDialog(context, {.title = QStringLiteral("Add New Category"), .icon = QStringLiteral("category")},
                             {.label = QStringLiteral("Category Name"), .hint = QStringLiteral("e.g., Electronics"),
                              .required = true, .textCapitalization = TextCapitalization::words},
                             {.label = QStringLiteral("Description (Optional)"),
                              .hint = QStringLiteral("Brief description"), .maxLines = 2},
                             false, QStringLiteral("Please enter a category name"), name, description);
}

// Both the unit name and the symbol are required, so secondRequired is true and either one being
// blank blocks CREATE.
QuickCreateDialog unitDialog(QWidget *context, QString &name, QString &symbol)
{
    return quickCreateDialog(context, {.title = QStringLiteral("Add New Unit"), .icon = QStringLiteral("straighten")},
                             {.label = QStringLiteral("Unit Name"), .hint = QStringLiteral("e.g., Kilogram"),
                              .required = true, .textCapitalization = TextCapitalization::words},
                             {.label = QStringLiteral("Symbol"), .hint = QStringLiteral("e.g., kg"), .required = true},
                             true, QStringLiteral("Please enter name and symbol"), name, symbol);
}

// An empty description is sent as JSON null rather than as an empty string; a new category is
// always sent as active.
Json categoryBody(const QString &name, const QString &description)
{
    return Json{{"name", json::toStd(name)},
                {"description", description.isEmpty() ? Json(nullptr) : Json(json::toStd(description))},
                {"is_active", true}};
}

// A new unit is always sent as active; both texts arrive here already trimmed and non-empty.
Json unitBody(const QString &name, const QString &symbol)
{
    return Json{{"name", json::toStd(name)}, {"symbol", json::toStd(symbol)}, {"is_active", true}};
}

// Shows the scanned value in a bold, fixed-width, mouse-selectable label and asks for
// confirmation; SCAN AGAIN answers 0 and CONFIRM answers 1, which is the value _onScannerCapture
// tests.
AppDialog *barcodeDialog(QWidget *context, const QString &value)
{
    auto *dialog = new AppDialog(context, {.title = QStringLiteral("Barcode Scanned"), .icon = QStringLiteral("qr_code"),
                                           .barrierDismissible = false});
    auto *code = WidgetKit::plainLabel(value, dialog->panel());
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The pixel size is taken from the titleMedium text style, so the code matches the dialog's
    // title scale while using the system's fixed-width family.
    mono.setPixelSize(int(AppTypography::titleMedium().size));
    mono.setBold(true);
    code->setFont(mono);
    // The object name lets the label be found with findChild.
    code->setObjectName(QStringLiteral("scannedValue"));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 12px;")
                            .arg(AppTheme::cssColor(AppColors::grey100), AppTheme::cssColor(AppColors::grey900)));
    dialog->body()->addWidget(code);
    dialog->body()->addWidget(product_screens::text(QStringLiteral("Use this barcode for the product?"), AppTypography::bodyMedium(),
                                        AppColors::grey800, dialog->panel()));
    dialog->addAction(QStringLiteral("SCAN AGAIN"), 0);
    dialog->addAction(QStringLiteral("CONFIRM"), 1, ButtonVariant::primary);
    dialog->open();
    return dialog;
}

} // namespace

AddProductScreen::AddProductScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    // The page colour is painted through the palette because auto-fill is on; the scroll viewport
    // and the form below turn auto-fill off so that this colour shows through behind the form.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildAppBar());
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(_buildForm());
    scroll->widget()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // Each change of either provider redraws its block; the direct calls below draw the current
    // state at once rather than waiting for the first change.
    auto &categories = container.read(categoriesProvider);
    auto &units = container.read(unitsProvider);
    connect(&categories, &ProviderHolder::changed, this, &AddProductScreen::_buildCategoryDropdown);
    connect(&units, &ProviderHolder::changed, this, &AddProductScreen::_buildUnitDropdown);
    _buildCategoryDropdown();
    _buildUnitDropdown();
    // A code is filled in at once; the refresh button beside the field draws a new one.
    _generateProductCode();
}

AddProductScreen::~AddProductScreen()
{
    // A sheet that is still open is closed with noAnswer, and the controller is released
    // afterwards whether or not the sheet's finished handler has already done so.
    if (m_scannerSheet)
        m_scannerSheet->done(ModalOverlay::noAnswer);
    m_scannerController.reset();
}

QWidget *AddProductScreen::_buildAppBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("addProductAppBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#addProductAppBar { background: white; border-bottom: 1px solid %1; }")
                           .arg(AppTheme::cssColor(fieldBorder)));
    bar->setFixedHeight(64);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    auto *back = new QToolButton(bar);
    back->setIcon(AppIcons::icon(QStringLiteral("arrow_back"), titleColor));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setToolTip(tr("Back"));
    // Back pops only when a router is found and has a page to pop; otherwise the click does
    // nothing.
    connect(back, &QToolButton::clicked, this, [this] {
        if (AppRouter *router = AppRouter::of(this); router && router->canPop())
            router->pop();
    });
    row->addWidget(back);
    row->addWidget(product_screens::text(QStringLiteral("Add New Product"), AppTypography::appBarTitle().withWeight(600), titleColor, bar),
                   1);
    m_help = new QToolButton(bar);
    m_help->setIcon(AppIcons::icon(QStringLiteral("help_outline"), titleColor));
    m_help->setIconSize(QSize(24, 24));
    m_help->setAutoRaise(true);
    m_help->setCursor(Qt::PointingHandCursor);
    m_help->setToolTip(tr("Help"));
    connect(m_help, &QToolButton::clicked, this, &AddProductScreen::_showHelp);
    row->addWidget(m_help);
    return bar;
}

QWidget *AddProductScreen::_buildForm()
{
    auto *outer = new QWidget(this);
    auto *centre = new QHBoxLayout(outer);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *form = new QWidget(outer);
    // The form is capped at formMaxWidth inside 24-pixel margins, so on wide windows the fields do
    // not stretch past it.
    form->setMaximumWidth(formMaxWidth);
    centre->addWidget(form);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    // The hint shows the format _generateProductCode produces; the field must not be blank.
    m_code = new CustomInput({.label = QStringLiteral("Product Code"), .hint = QStringLiteral("PRD-20231117-0001"),
                              .icon = QStringLiteral("code"), .validator = fieldCheck(Validators::required),
                              .required = true},
                             form);
    m_generateCode = iconButton(QStringLiteral("refresh"), QStringLiteral("Generate New Code"), form);
    connect(m_generateCode, &QToolButton::clicked, this, &AddProductScreen::_generateProductCode);
    column->addWidget(withButton(m_code, m_generateCode, form));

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

    // The barcode is optional and can be typed or filled in by the scanner sheet.
    m_barcode = new CustomInput({.label = QStringLiteral("Barcode"), .hint = QStringLiteral("Enter or scan barcode"),
                                 .inputType = InputType::number},
                                form);
    m_scan = iconButton(QStringLiteral("qr_code_scanner"), QStringLiteral("Scan Barcode"), form);
    connect(m_scan, &QToolButton::clicked, this, &AddProductScreen::_showBarcodeScanner);
    column->addWidget(withButton(m_barcode, m_scan, form));

    column->addWidget(sectionHeading(QStringLiteral("Classification"), form));
    // onCreate opens the quick-create dialog and onSelect stores the chosen id in
    // m_selectedCategoryId, which both the redraw and the submission read.
    m_categoryBlock = new ChoiceBlock({.failedPrefix = QStringLiteral("Failed to load categories: "),
                                       .emptyTitle = QStringLiteral("No categories yet"),
                                       .emptyMessage = QStringLiteral("Tap to create your first category"),
                                       .emptyIcon = QStringLiteral("category"),
                                       .label = QStringLiteral("Category"),
                                       .hint = QStringLiteral("Select a category"),
                                       .missingMessage = QStringLiteral("Please select a category"),
                                       .addLabel = QStringLiteral("Add New Category")},
                                      [this] { _showAddCategoryDialog(); },
                                      [this](const QString &id) { m_selectedCategoryId = id; }, form);
    column->addWidget(m_categoryBlock);
    // The same arrangement as the category block, storing the choice in m_selectedUnitId.
    m_unitBlock = new ChoiceBlock({.failedPrefix = QStringLiteral("Failed to load units: "),
                                   .emptyTitle = QStringLiteral("No units yet"),
                                   .emptyMessage = QStringLiteral("Tap to create your first unit (e.g., Piece, Kg)"),
                                   .emptyIcon = QStringLiteral("straighten"),
                                   .label = QStringLiteral("Unit of Measure"),
                                   .hint = QStringLiteral("Select a unit"),
                                   .missingMessage = QStringLiteral("Please select a unit of measure"),
                                   .addLabel = QStringLiteral("Add New Unit")},
                                  [this] { _showAddUnitDialog(); },
                                  [this](const QString &id) { m_selectedUnitId = id; }, form);
    column->addWidget(m_unitBlock);

    // The pricing section is added by a product_form helper; only its cost and selling inputs are
    // kept, for validation and for the request body.
    const PriceInputs prices = addPricingSection(column, form);
    m_costPrice = prices.cost;
    m_sellingPrice = prices.selling;

    column->addWidget(sectionHeading(QStringLiteral("Stock Management"), form));
    m_quantity = new CustomInput({.label = QStringLiteral("Initial Quantity"), .hint = QStringLiteral("0"),
                                  .inputType = InputType::number, .validator = quantityCheck(), .required = true},
                                 form);
    // The quantity starts at "0", so the required check passes unless the user clears it.
    m_quantity->setText(QStringLiteral("0"));
    column->addWidget(m_quantity);
    m_lowStockAlert = new CustomInput({.label = QStringLiteral("Low Stock Alert (Optional)"),
                                       .hint = QStringLiteral("e.g., 10 - Alert when stock falls below this"),
                                       .inputType = InputType::number, .validator = alertLevelCheck()},
                                      form);
    column->addWidget(m_lowStockAlert);

    column->addWidget(sectionHeading(QStringLiteral("Additional Information"), form));
    m_expiryBox = new ExpiryDateBox(form);
    column->addWidget(m_expiryBox);
    m_notes = new CustomInput({.label = QStringLiteral("Notes"), .hint = QStringLiteral("Additional notes (optional)"),
                               .maxLines = 3, .textCapitalization = TextCapitalization::sentences},
                              form);
    column->addWidget(m_notes);
    m_flags = new ProductFlagsPanel(form);
    column->addWidget(m_flags);

    column->addSpacing(8);
    m_submit = new CustomButton({.text = QStringLiteral("Create Product"), .onPressed = [this] { _submitForm(); },
                                 .variant = ButtonVariant::primary, .size = ButtonSize::large,
                                 .icon = QStringLiteral("add"), .isFullWidth = true},
                                form);
    column->addWidget(m_submit);
    column->addStretch();
    return outer;
}

void AddProductScreen::_buildCategoryDropdown()
{
    // Runs on every change of categoriesProvider; it passes the provider's current value along
    // with the stored selection, so a redraw can keep the user's choice.
    showIn(m_categoryBlock, m_container.read(categoriesProvider).value(), m_selectedCategoryId, categoryEntries);
}

void AddProductScreen::_buildUnitDropdown()
{
    // Runs on every change of unitsProvider in the same way, using the stored unit selection.
    showIn(m_unitBlock, m_container.read(unitsProvider).value(), m_selectedUnitId, unitEntries);
}

void AddProductScreen::_generateProductCode()
{
    // Builds "PRD-" plus year, month and day, then a draw zero-padded to four digits; month 3 and
    // day 5 become 03 and 05, and draw 42 becomes 0042. The draw is 0 to 9998 from a freshly
    // seeded generator, and nothing here checks the code against existing products.
    const QDate today = Clock::now().date();
    std::mt19937 generator(std::random_device{}());
    const int draw = std::uniform_int_distribution<int>(0, 9998)(generator);
    m_code->setText(QStringLiteral("PRD-%1%2%3-%4")
                        .arg(today.year())
                        .arg(today.month(), 2, 10, QLatin1Char('0'))
                        .arg(today.day(), 2, 10, QLatin1Char('0'))
                        .arg(draw, 4, 10, QLatin1Char('0')));
}

BarcodeScannerSheet *AddProductScreen::scannerSheet() const
{
    return m_scannerSheet.data();
}

QWidget *AddProductScreen::expiryBox() const
{
    return m_expiryBox;
}

QString AddProductScreen::expiryText() const
{
    return m_expiryBox->text();
}

QToolButton *AddProductScreen::clearExpiryButton() const
{
    return m_expiryBox->clearButton();
}

// Empty when no expiry date is set, in which case _requestBody leaves out expiry_date.
std::optional<QDate> AddProductScreen::expiryDate() const
{
    return m_expiryBox->date();
}

ToggleSwitch *AddProductScreen::activeSwitch() const
{
    return m_flags->activeSwitch();
}

ToggleSwitch *AddProductScreen::featuredSwitch() const
{
    return m_flags->featuredSwitch();
}

void AddProductScreen::_showHelp()
{
    // A single-button dialog listing the required fields; it is opened without awaiting its
    // answer.
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Form Help"), .icon = QStringLiteral("info"),
                                        .iconColor = helpBlue, .width = 420});
    auto *body = new QLabel(dialog->panel());
    body->setTextFormat(Qt::RichText);
    body->setWordWrap(true);
    body->setFont(AppTypography::bodyMedium().font());
    body->setText(QStringLiteral("<b>Required Fields:</b><br>• Product Code (auto-generated)<br>• Product Name<br>"
                                 "• Category<br>• Unit of Measure<br>• Cost Price<br>• Selling Price<br><br>"
                                 "<b>Tips:</b><br>• Use the generate button for barcodes<br>"
                                 "• Set reorder level for low stock alerts<br>• Add expiry dates for perishable items<br>"
                                 "• Mark as featured to highlight products"));
    dialog->body()->addWidget(body);
    dialog->addAction(QStringLiteral("GOT IT"), 1);
    dialog->open();
}

QCoro::Task<> AddProductScreen::_showAddCategoryDialog()
{
    // The guard is checked after each await, because the screen can close while the dialog or the
    // request is pending.
    QPointer<AddProductScreen> self(this);
    QString nameText;
    QString descriptionText;
    // The two strings live in the coroutine frame, which the dialog's CREATE handler writes into
    // before it answers 1.
    AppDialog *dialog = categoryDialog(this, nameText, descriptionText).dialog;
    const int answer = co_await dialog->answer();
    // Stops when the screen has gone, when the answer is anything but CREATE, or when no name came
    // back.
    if (!self || answer != 1 || nameText.isEmpty())
        co_return;

    // The container and service are held in locals so they stay reachable after the await without
    // going through the screen.
    ProviderContainer &container = m_container;
    CategoryService &service = container.read(categoryServiceProvider);
    try {
        const CategoryModel category = co_await service.createCategory(categoryBody(nameText, descriptionText));
        // The list is invalidated even if the screen has closed, so other readers reload it; the
        // new id is stored before the redraw so that the new entry is the one shown as selected.
        container.invalidate(categoriesProvider);
        if (!self)
            co_return;
        m_selectedCategoryId = category.id;
        _buildCategoryDropdown();
        SnackBar::success(this, QStringLiteral("Category \"") + category.name + QStringLiteral("\" created"));
    } catch (const std::exception &e) {
        // KeptWrite::showIfKept gets the error first; the generic failure message appears only
        // when it returns false.
        if (self && !KeptWrite::showIfKept(this, e))
            SnackBar::error(this, QStringLiteral("Failed to create category: ") + getErrorMessage(e));
    }
}

QCoro::Task<> AddProductScreen::_showAddUnitDialog()
{
    // Follows the category flow, but requires both a name and a symbol before anything is posted.
    QPointer<AddProductScreen> self(this);
    QString nameText;
    QString symbolText;
    AppDialog *dialog = unitDialog(this, nameText, symbolText).dialog;
    const int answer = co_await dialog->answer();
    if (!self || answer != 1 || nameText.isEmpty() || symbolText.isEmpty())
        co_return;

    ProviderContainer &container = m_container;
    UnitService &service = container.read(unitServiceProvider);
    try {
        const UnitModel unit = co_await service.createUnit(unitBody(nameText, symbolText));
        // As with categories, the list is invalidated before the guard check, and the new unit id
        // is stored before the redraw.
        container.invalidate(unitsProvider);
        if (!self)
            co_return;
        m_selectedUnitId = unit.id;
        _buildUnitDropdown();
        SnackBar::success(this, QStringLiteral("Unit \"") + unit.name + QStringLiteral("\" created"));
    } catch (const std::exception &e) {
        if (self && !KeptWrite::showIfKept(this, e))
            SnackBar::error(this, QStringLiteral("Failed to create unit: ") + getErrorMessage(e));
    }
}

void AddProductScreen::_showBarcodeScanner()
{
    // Each press creates a fresh controller and sheet, replacing any controller still held.
    m_scannerController = BarcodeScannerController::create();
    auto *sheet = new BarcodeScannerSheet(this, m_scannerController.get());
    m_scannerSheet = sheet;
    // However the sheet closes, a scanner still held is released.
    connect(sheet, &ModalOverlay::finished, this, [this] { m_scannerController.reset(); });
    connect(sheet->view(), &BarcodeScannerView::detected, this,
            [this](const BarcodeCapture &capture) { _onScannerCapture(capture); });
    // The controller is started before the sheet opens, so its view can report detections as soon
    // as it is shown.
    m_scannerController->start();
    sheet->open();
}

// The capture is taken by value, so it stays valid across the await below.
QCoro::Task<> AddProductScreen::_onScannerCapture(BarcodeCapture capture)
{
    // Detections that arrive after the controller is released or stopped are ignored; stop() runs
    // before the dialog opens, so a burst of detections opens only one confirmation.
    if (!m_scannerController || !m_scannerController->isRunning() || capture.barcodes.isEmpty())
        co_return;
    // Only the first barcode of a capture is used, and one without a raw value is ignored.
    const std::optional<QString> value = capture.barcodes.first().rawValue;
    if (!value)
        co_return;
    m_scannerController->stop();

    QPointer<AddProductScreen> self(this);
    // The sheet is tracked separately, so that closing it while the dialog is open is noticed
    // afterwards.
    QPointer<BarcodeScannerSheet> sheet(m_scannerSheet);
    AppDialog *dialog = barcodeDialog(this, *value);
    const int answer = co_await dialog->answer();
    if (!self)
        co_return;
    // SCAN AGAIN restarts scanning only if a controller is still held; the sheet's finished
    // handler releases it when the sheet closes.
    if (answer != 1) {
        if (m_scannerController)
            m_scannerController->start();
        co_return;
    }
    // If the sheet was closed or finished while the dialog was open, the confirmed value is
    // dropped and the field is left unchanged.
    if (!sheet || sheet->isFinished())
        co_return;
    m_barcode->setText(*value);
    // The controller is released before done(1) closes the sheet, then the value is announced for
    // barcodeSnackMs.
    m_scannerController.reset();
    sheet->done(1);
    SnackBar::success(this, QStringLiteral("Barcode set: ") + *value, barcodeSnackMs);
}

Json AddProductScreen::_requestBody() const
{
    // The required keys are always sent: a missing id is sent as an empty string, an unreadable
    // price as 0.0, and the quantity as quantityOf gives it.
    Json body{{"product_code", json::toStd(m_code->text().trimmed())},
              {"name", json::toStd(m_name->text().trimmed())},
              {"category_id", json::toStd(m_selectedCategoryId.value_or(QString()))},
              {"unit_id", json::toStd(m_selectedUnitId.value_or(QString()))},
              {"cost_price", readDecimalText(m_costPrice->text()).value_or(0.0)},
              {"selling_price", readDecimalText(m_sellingPrice->text()).value_or(0.0)},
              {"quantity", quantityOf(m_quantity->text())},
              {"is_active", activeSwitch()->isChecked()},
              {"is_featured", featuredSwitch()->isChecked()}};
    // The optional keys are added only when their field has text; the value sent is the trimmed
    // text.
    if (!m_description->text().isEmpty())
        body["description"] = json::toStd(m_description->text().trimmed());
    if (!m_barcode->text().isEmpty())
        body["barcode"] = json::toStd(m_barcode->text().trimmed());
    if (!m_lowStockAlert->text().isEmpty())
        body["low_stock_alert"] = quantityOf(m_lowStockAlert->text());
    if (!m_notes->text().isEmpty())
        body["notes"] = json::toStd(m_notes->text().trimmed());
    // The expiry date is sent in ISO form, yyyy-MM-dd.
    if (const std::optional<QDate> expiry = expiryDate())
        body["expiry_date"] = json::toStd(expiry->toString(Qt::ISODate));
    return body;
}

void AddProductScreen::_setSubmitting(bool submitting)
{
    // The flag makes _submitForm ignore further presses, and the button shows its loading text and
    // state until the flag is cleared.
    m_isSubmitting = submitting;
    m_submit->setText(submitting ? QStringLiteral("Creating Product...") : QStringLiteral("Create Product"));
    m_submit->setLoading(submitting);
}

QCoro::Task<> AddProductScreen::_submitForm()
{
    if (m_isSubmitting)
        co_return;
    // All inputs are validated in a single call, so each one shows its own message.
    bool valid = CustomInput::validateAll({m_code, m_name, m_description, m_barcode, m_costPrice, m_sellingPrice,
                                           m_quantity, m_lowStockAlert, m_notes});
    // validate() is called before the && so that each block shows its message even when earlier
    // checks have already failed.
    valid = m_categoryBlock->validate(m_selectedCategoryId) && valid;
    valid = m_unitBlock->validate(m_selectedUnitId) && valid;
    if (!valid) {
        SnackBar::error(this, QStringLiteral("Please fix the errors in the form"));
        co_return;
    }
    // These checks catch a missing id on their own, independently of what the blocks' validate
    // calls returned.
    if (!m_selectedCategoryId) {
        SnackBar::error(this, QStringLiteral("Please select a category"));
        co_return;
    }
    if (!m_selectedUnitId) {
        SnackBar::error(this, QStringLiteral("Please select a unit of measure"));
        co_return;
    }

    _setSubmitting(true);
    QPointer<AddProductScreen> self(this);
    ProviderContainer &container = m_container;
    ProductService &service = container.read(productServiceProvider);
    // The catalogue holders are built from the container before the await, so they do not depend
    // on the screen afterwards.
    const product_screens::CatalogueHolders catalogue(container);
    try {
        const ProductModel product = co_await service.createProduct(_requestBody());
        // The new product is recorded in the catalogue and its provider is invalidated even if the
        // screen has closed; the message and the leave happen only while the screen still exists.
        catalogue.productAdded(product);
        container.invalidate(productProvider, product.id);
        if (self) {
            SnackBar::success(this, product.name + QStringLiteral(" created successfully"));
            product_screens::leave(this);
        }
    } catch (const std::exception &e) {
        // A write that KeptWrite reports as kept leaves the screen just as a success does; any
        // other error shows a failure message and keeps the form open.
        if (self && KeptWrite::showIfKept(this, e))
            product_screens::leave(this); // sent later: the form is done
        else if (self)
            SnackBar::error(this, QStringLiteral("Failed to create product: ") + getErrorMessage(e));
    }
    // The button is restored only while the screen exists, after both the success path and the
    // failure path.
    if (self)
        _setSubmitting(false);
}
