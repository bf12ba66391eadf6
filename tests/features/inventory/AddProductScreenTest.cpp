/*
 * Tests the add-product screen, shown through InventoryFixture over a backend double. Each test
 * fills the form through the screen's accessors and presses submit or a dialog action. It then
 * reads snack texts, field errors, the backend's request counts and bodies, and the scripted
 * scanner's state. Helpers find the topmost dialog among open overlays, read the current snack
 * bar, choose a drop-down entry by its text, and measure a drop-down's drawn text colour. Tests
 * that install a ManualClock rely on cleanup to clear it afterwards.
 */
#include "InventoryFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/ApiClientProvider.h"
#include "core/scanner/BarcodeScannerView.h"
#include "core/services/OfflineQueueService.h"
#include "core/utils/Clock.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/inventory/screens/AddProductParts.h"
#include "features/inventory/screens/AddProductScreen.h"
#include "support/FakeConnectivity.h"
#include "support/FakeDatePicker.h"
#include "support/ScopedStore.h"
#include "support/ScriptedScanner.h"
#include "support/TestRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace add_product_detail;

// Registers BackendReply with Qt's meta-type system so a QVariant can hold it.
Q_DECLARE_METATYPE(BackendReply)

namespace {

// Returns the last of the screen's open overlays as an AppDialog, or null when none is open or
// when qobject_cast finds that the last overlay is not an AppDialog.
AppDialog *topDialog(QWidget *screen)
{
    const auto overlays = ModalOverlay::openOverlays(screen);
    return overlays.isEmpty() ? nullptr : qobject_cast<AppDialog *>(overlays.last());
}

// Gives an empty text when no snack bar is showing, so comparing it with an expected message fails
// instead of dereferencing null.
QString snackText(QWidget *screen)
{
    SnackBar *bar = SnackBar::current(screen);
    return bar ? bar->text() : QString();
}

void type(CustomInput *input, const QString &text)
{
    input->setText(text);
}

// Fills every required field with acceptable values.
void fillRequired(AddProductScreen *screen)
{
    // Sets the name, two prices and quantity to values that pass the checks; the category and unit
    // are left for each test to choose.
    type(screen->nameInput(), QStringLiteral("Sugar 1kg"));
    type(screen->costPriceInput(), QStringLiteral("1500"));
    type(screen->sellingPriceInput(), QStringLiteral("2000"));
    type(screen->quantityInput(), QStringLiteral("10"));
}

void choose(ChoiceBlock *block, const QString &text)
{
    QComboBox *dropdown = block->dropdown();
    // findText returns -1 for a missing entry, and index -1 clears the selection, so a text that
    // does not match leaves nothing chosen.
    dropdown->setCurrentIndex(dropdown->findText(text));
}

// The darkest lightness drawn across a drop-down's text area (between its
// frame and its arrow): the shown text's colour.
int darkestText(QComboBox *dropdown)
{
    // Scans rows from a quarter to three quarters of the height and columns from x = 8 to 40 px
    // short of the right edge, keeping the lowest HSL lightness found. For a 200×32 grab that
    // covers rows 8 to 23 and columns 8 to 159. Since 255 is white, darker text gives a smaller
    // result.
    const QImage image = dropdown->grab().toImage();
    int darkest = 255;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
        for (int x = 8; x < image.width() - 40; ++x)
            darkest = qMin(darkest, image.pixelColor(x, y).lightness());
    }
    return darkest;
}

} // namespace

// The add-product form against the backend double: the generated code, the
// checks and the missing selections, the request body, the quick-create
// dialogs and the barcode scanner with its confirmation.
class AddProductScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clears any ManualClock a test installed, so the next test starts on the default clock.
    void cleanup() { Clock::setInstance(nullptr); }

    // With the clock on 7 November 2023, every code must be PRD-20231107 followed by four digits.
    // Twenty presses of the generate button must all match that pattern, and they must not all be
    // equal.
    void proposesADatedCodeAndDrawsANewOneOnRequest()
    {
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2023, 11, 7), QTime(9, 30))));
        InventoryFixture f;
        auto *screen = f.show<AddProductScreen>();
        const QRegularExpression pattern(QStringLiteral("^PRD-20231107-\\d{4}$"));
        QVERIFY2(pattern.match(screen->codeInput()->text()).hasMatch(), qPrintable(screen->codeInput()->text()));

        // Each press of the generate button replaces this hand-typed code.
        type(screen->codeInput(), QStringLiteral("MY-OWN-CODE"));
        QSet<QString> codes;
        for (int i = 0; i < 20; ++i) {
            screen->generateCodeButton()->click();
            QVERIFY2(pattern.match(screen->codeInput()->text()).hasMatch(), qPrintable(screen->codeInput()->text()));
            codes << screen->codeInput()->text();
        }
        QVERIFY(codes.size() > 1); // drawn, not fixed
    }

    // In the empty row the backend's categories are cleared. In the failed row the first category
    // load returns a 500. In the unchosen row the list loads but nothing is picked. Only the last
    // row puts an error on the drop-down; the first two report through the snack alone.
    void submitStopsWithoutACategory_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("dropdownMessage"); // empty: no drop-down message
        QTest::newRow("no categories at all") << "empty" << "Please select a category" << "";
        QTest::newRow("categories failed to load") << "failed" << "Please select a category" << "";
        QTest::newRow("none chosen from the list") << "unchosen" << "Please fix the errors in the form"
                                                   << "Please select a category";
    }

    void submitStopsWithoutACategory()
    {
        QFETCH(QString, situation);
        QFETCH(QString, snack);
        QFETCH(QString, dropdownMessage);
        InventoryFixture f;
        if (situation == QLatin1String("empty"))
            f.fx.backend.collection("/categories/").clear();
        if (situation == QLatin1String("failed"))
            f.fx.backend.scriptOnce("GET", "/categories/", BackendReply::detail(500, "Server is down"));
        auto *screen = f.show<AddProductScreen>();
        // Waits until the categories have left loading and the units have loaded, so the submit
        // runs against a settled form.
        QTRY_VERIFY(screen->categoryBlock()->mode() != ChoiceBlock::Mode::loading);
        QTRY_VERIFY(screen->unitBlock()->mode() == ChoiceBlock::Mode::choices);
        if (situation == QLatin1String("empty")) {
            QCOMPARE(screen->categoryBlock()->mode(), ChoiceBlock::Mode::empty);
            QVERIFY(screen->categoryBlock()->emptyBox()->isVisible());
        }
        if (situation == QLatin1String("failed")) {
            QCOMPARE(screen->categoryBlock()->mode(), ChoiceBlock::Mode::failed);
            QVERIFY(screen->categoryBlock()->failureText().startsWith("Failed to load categories: "));
        }
        fillRequired(screen);
        choose(screen->unitBlock(), QStringLiteral("Piece (pcs)"));

        screen->submitButton()->click();
        QCOMPARE(snackText(screen), snack);
        // errorText is optional; value_or turns "none" into an empty string to match the data
        // column's empty value.
        QCOMPARE(screen->categoryBlock()->errorText().value_or(QString()), dropdownMessage);
        // No row sends a product request.
        QCOMPARE(f.fx.backend.requestCount("POST", "/products/"), 0);
    }

    void aDropdownShowsItsHintInGreyAndAChoiceInTheValuesColour()
    {
        InventoryFixture f;
        auto *screen = f.show<AddProductScreen>();
        QTRY_VERIFY(screen->categoryBlock()->mode() == ChoiceBlock::Mode::choices);
        QComboBox *dropdown = screen->categoryBlock()->dropdown();
        QCOMPARE(dropdown->placeholderText(), QStringLiteral("Select a category"));
        // Both thresholds are on the 0 to 255 lightness scale: a hint whose darkest pixel stays
        // above 150 is grey, and a chosen value that goes below 60 is dark.
        QVERIFY2(darkestText(dropdown) > 150, "the hint is drawn dark");
        choose(screen->categoryBlock(), QStringLiteral("Snacks"));
        QVERIFY2(darkestText(dropdown) < 60, "the chosen value is drawn light");
    }

    void amountChecksNameTheirFault_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("message");
        // A blank of spaces counts as empty, so it gives the same message as an empty field.
        QTest::newRow("negative") << "-1" << "Value must be at least 0.0";
        QTest::newRow("not a number") << "abc" << "Please enter a valid number";
        QTest::newRow("empty") << "" << "Field is required";
        QTest::newRow("blank") << "   " << "Field is required";
    }

    void amountChecksNameTheirFault()
    {
        QFETCH(QString, cost);
        QFETCH(QString, message);
        InventoryFixture f;
        auto *screen = f.show<AddProductScreen>();
        QTRY_VERIFY(screen->categoryBlock()->mode() == ChoiceBlock::Mode::choices);
        fillRequired(screen);
        type(screen->costPriceInput(), cost);
        choose(screen->categoryBlock(), QStringLiteral("Snacks"));
        choose(screen->unitBlock(), QStringLiteral("Pack (pk)"));
        screen->submitButton()->click();
        QCOMPARE(screen->costPriceInput()->errorText(), message);
        // The message grows the cost field downwards; Selling Price stays level with it.
        QTRY_VERIFY(screen->costPriceInput()->height() > screen->sellingPriceInput()->height());
        // Equal y values show that the row keeps both price fields top-aligned while the cost
        // field grows.
        QCOMPARE(screen->sellingPriceInput()->y(), screen->costPriceInput()->y());
        QCOMPARE(snackText(screen), QStringLiteral("Please fix the errors in the form"));
        QCOMPARE(f.fx.backend.requestCount("POST", "/products/"), 0);
    }

    void quantitiesBeyondTheProductLimitsAreRefusedBeforeAnyRequest_data()
    {
        QTest::addColumn<bool>("alertField");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("Please enter a valid number");
        // Twenty digits do not fit in 64 bits and are rejected as not a number. 1000001 parses but
        // exceeds the limit. 2.5 is not a whole number. The low-stock alert field is checked the
        // same way for the first two cases.
        QTest::newRow("beyond 64 bits") << false << "99999999999999999999" << invalid;
        QTest::newRow("over the limit") << false << "1000001" << "Quantity is too large";
        QTest::newRow("fraction") << false << "2.5" << invalid;
        QTest::newRow("alert beyond 64 bits") << true << "99999999999999999999" << invalid;
        QTest::newRow("alert over the limit") << true << "1000001" << "Quantity is too large";
    }

    void quantitiesBeyondTheProductLimitsAreRefusedBeforeAnyRequest()
    {
        QFETCH(bool, alertField);
        QFETCH(QString, text);
        QFETCH(QString, message);
        InventoryFixture f;
        auto *screen = f.show<AddProductScreen>();
        QTRY_VERIFY(screen->unitBlock()->mode() == ChoiceBlock::Mode::choices);
        fillRequired(screen);
        choose(screen->categoryBlock(), QStringLiteral("Snacks"));
        choose(screen->unitBlock(), QStringLiteral("Pack (pk)"));
        CustomInput *field = alertField ? screen->lowStockAlertInput() : screen->quantityInput();
        type(field, text);
        screen->submitButton()->click();
        QCOMPARE(field->errorText().value_or(QString()), message);
        QCOMPARE(snackText(screen), QStringLiteral("Please fix the errors in the form"));
        QCOMPARE(f.fx.backend.requestCount("POST", "/products/"), 0);
    }

    void theWheelOverAnUnfocusedDropDownScrollsTheForm()
    {
        InventoryFixture f;
        auto *screen = f.show<AddProductScreen>();
        QTRY_VERIFY(screen->categoryBlock()->mode() == ChoiceBlock::Mode::choices);
        choose(screen->categoryBlock(), QStringLiteral("Beverages"));
        QComboBox *dropdown = screen->categoryBlock()->dropdown();
        QScrollBar *page = screen->findChild<QScrollArea *>()->verticalScrollBar();
        QVERIFY(page->maximum() > 0);
        QVERIFY(!dropdown->hasFocus());

        const QPointF centre = QRectF(dropdown->rect()).center();
        // A delta of -120 is one standard wheel notch downward, since Qt measures the angle in
        // eighths of a degree.
        QWheelEvent notch(centre, dropdown->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(dropdown, &notch);
        QCOMPARE(dropdown->currentText(), QStringLiteral("Beverages"));
        // The wheel changed neither the shown choice nor the chosen id; it only moved the form's
        // scroll bar off 0.
        QCOMPARE(screen->selectedCategoryId(), QStringLiteral("1"));
        QVERIFY(page->value() > 0);
    }

    void createsTheProductFromTheForm()
    {
        InventoryFixture f;
        FakeDatePicker dates;
        // The fake picker answers 7 March 2026 to the first request and records the bounds of each
        // request.
        dates.answers = {QDate(2026, 3, 7)};
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2025, 6, 1), QTime(12, 0))));
        auto *screen = f.show<AddProductScreen>();
        QTRY_VERIFY(screen->categoryBlock()->mode() == ChoiceBlock::Mode::choices);
        QTRY_VERIFY(screen->unitBlock()->mode() == ChoiceBlock::Mode::choices);
        // The spaces around this code are trimmed before it goes into the body.
        type(screen->codeInput(), QStringLiteral("  PRD-20250601-0042 "));
        fillRequired(screen);
        type(screen->descriptionInput(), QStringLiteral("   ")); // blank: sent as an empty text
        type(screen->lowStockAlertInput(), QStringLiteral("0"));
        choose(screen->categoryBlock(), QStringLiteral("Household"));
        choose(screen->unitBlock(), QStringLiteral("Kilogram (kg)"));
        // One click turns the featured switch on, which is sent as is_featured true.
        screen->featuredSwitch()->click();

        QTest::mouseClick(screen->expiryBox(), Qt::LeftButton, {}, QPoint(40, 20));
        // The expiry is shown as day/month/year without zero padding: 7/3/2026.
        QTRY_COMPARE(screen->expiryText(), QStringLiteral("7/3/2026"));
        QCOMPARE(dates.asked.size(), 1);
        // The picker opens one year after the clock's 1 June 2025 and allows dates from that day
        // up to 3650 days later.
        QCOMPARE(dates.asked.first().initialDate, QDate(2026, 6, 1));
        QCOMPARE(dates.asked.first().firstDate, QDate(2025, 6, 1));
        QCOMPARE(dates.asked.first().lastDate, QDate(2025, 6, 1).addDays(3650));

        // Holding the create reply keeps the screen submitting, so the busy label and the ignored
        // second press can be checked.
        f.fx.backend.scriptOnce("POST", "/products/", BackendReply::route().held());
        screen->submitButton()->click();
        QVERIFY(screen->isSubmitting());
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("Creating Product..."));
        QVERIFY(screen->submitButton()->isLoading());
        screen->submitButton()->click(); // takes no presses meanwhile
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        const auto request = f.fx.backend.lastRequest("POST", "/products/");
        // The comparison is by exact string, so field order and number forms matter. Prices are
        // 1500.0 and 2000.0, quantity is the integer 10, Household is category 3, Kilogram is unit
        // 2, and expiry is an ISO date.
        QCOMPARE(QString::fromUtf8(request->body),
                 QStringLiteral(R"({"product_code":"PRD-20250601-0042","name":"Sugar 1kg","category_id":"3",)"
                                R"("unit_id":"2","cost_price":1500.0,"selling_price":2000.0,"quantity":10,)"
                                R"("is_active":true,"is_featured":true,"low_stock_alert":0,"description":"",)"
                                R"("expiry_date":"2026-03-07"})"));

        f.fx.backend.releaseHeldRequests();
        QTRY_COMPARE(snackText(screen), QStringLiteral("Sugar 1kg created successfully"));
        // Still one POST after the release, so the press made during submitting sent nothing.
        QCOMPARE(f.fx.backend.requestCount("POST", "/products/"), 1);
        QCOMPARE(f.list().state().products.first().name, QStringLiteral("Sugar 1kg"));
        QVERIFY(!screen->isSubmitting());
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("Create Product"));
    }

    void aKeptCreateIsReportedAsSavedNotAsAFailure()
    {
        ScopedStore store;
        // The connectivity fake reports no connection, and the shop database and offline queue are
        // initialised, so a refused create can be queued.
        ScopedFakeConnectivity connectivity{{"none"}};
        InventoryFixture f;
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        auto *screen = f.show<AddProductScreen>();
        QTRY_VERIFY(screen->unitBlock()->mode() == ChoiceBlock::Mode::choices);
        fillRequired(screen);
        choose(screen->categoryBlock(), QStringLiteral("Snacks"));
        choose(screen->unitBlock(), QStringLiteral("Pack (pk)"));
        f.fx.backend.refuse();
        screen->submitButton()->click();
        QTRY_COMPARE(snackText(screen),
                     QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns."));
        QCOMPARE(SnackBar::current(screen)->background(), QColor(0xFF, 0x95, 0x00));
        // Exactly one request is waiting in the offline queue, which shows the create was kept
        // rather than dropped.
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
        // Lets the backend answer again after the refusal.
        f.fx.backend.resume();
    }

    void aRefusedCreateKeepsTheForm()
    {
        InventoryFixture f;
        auto *screen = f.show<AddProductScreen>();
        QTRY_VERIFY(screen->unitBlock()->mode() == ChoiceBlock::Mode::choices);
        fillRequired(screen);
        choose(screen->categoryBlock(), QStringLiteral("Snacks"));
        choose(screen->unitBlock(), QStringLiteral("Pack (pk)"));
        // The create fails with a 400 that carries a field error on product_code.
        f.fx.backend.scriptOnce("POST", "/products/",
                                BackendReply::json(400, {{"product_code", {"Product with this code already exists."}}}));
        screen->submitButton()->click();
        QTRY_VERIFY(snackText(screen).startsWith("Failed to create product: "));
        QVERIFY(!screen->isSubmitting());
        QCOMPARE(screen->nameInput()->text(), QStringLiteral("Sugar 1kg"));
        // The form keeps its values after the failure, and Snacks stays chosen as id 2.
        QCOMPARE(screen->selectedCategoryId(), QStringLiteral("2"));
    }

    void aQuickCreatedCategoryBecomesTheSelection()
    {
        InventoryFixture f;
        auto *screen = f.show<AddProductScreen>();
        QTRY_VERIFY(screen->categoryBlock()->mode() == ChoiceBlock::Mode::choices);
        screen->categoryBlock()->addButton()->click();
        AppDialog *dialog = topDialog(screen);
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Add New Category"));

        // With no name, CREATE shows a snack and leaves the same dialog on top.
        dialog->action("CREATE")->click(); // no name yet: the dialog stays
        QCOMPARE(snackText(screen), QStringLiteral("Please enter a category name"));
        QCOMPARE(topDialog(screen), dialog);

        const auto inputs = dialog->panel()->findChildren<CustomInput *>();
        QCOMPARE(inputs.size(), 2);
        inputs[0]->setText(QStringLiteral("  Stationery "));
        dialog->action("CREATE")->click();
        QTRY_COMPARE(snackText(screen), QStringLiteral("Category \"Stationery\" created"));
        const auto request = f.fx.backend.lastRequest("POST", "/categories/");
        // The padded name is trimmed, and the description goes out as null.
        QCOMPARE(QString::fromUtf8(request->body), QStringLiteral(R"({"name":"Stationery","description":null,"is_active":true})"));
        // The created category's id, 5, becomes the selection straight from the reply.
        QCOMPARE(screen->selectedCategoryId(), QStringLiteral("5"));
        QTRY_COMPARE(screen->categoryBlock()->currentText(), QStringLiteral("Stationery"));
        // Two category loads: one when the form opened and one after the create.
        QCOMPARE(f.fx.backend.requestCount("GET", "/categories/"), 2);
    }

    // The quick-create dialogs belong to the window, so they can outlive the form.
    void aQuickCreateAnsweredAfterTheFormClosedSendsNothing_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("path");
        QTest::newRow("category") << "category" << "/categories/";
        QTest::newRow("unit") << "unit" << "/units/";
    }
    // Each input of the dialog gets "Crate" and the screen is deleted. The QPointer then shows
    // that the dialog survived the screen and that CREATE closed it.
    void aQuickCreateAnsweredAfterTheFormClosedSendsNothing()
    {
        QFETCH(QString, block);
        QFETCH(QString, path);
        InventoryFixture f;
        auto *screen = f.show<AddProductScreen>();
        ChoiceBlock *choices = block == "category" ? screen->categoryBlock() : screen->unitBlock();
        QTRY_VERIFY(choices->mode() == ChoiceBlock::Mode::choices);
        choices->addButton()->click();
        QPointer<AppDialog> dialog = topDialog(screen);
        QVERIFY(dialog);
        for (CustomInput *input : dialog->panel()->findChildren<CustomInput *>())
            input->setText(QStringLiteral("Crate"));

        delete screen;
        QVERIFY(dialog);
        dialog->action("CREATE")->click();
        QTRY_VERIFY(!dialog);
        // A round trip begun after the answer: a create sent on it would have arrived by its end.
        testing::await(f.fx.container.read(apiClientProvider).get(path));
        // No create was posted to this path.
        QCOMPARE(f.fx.backend.requestCount("POST", path), 0);
    }

    void aConfirmedScanSetsTheBarcode()
    {
        InventoryFixture f;
        ScriptedScanner scanner;
        auto *screen = f.show<AddProductScreen>();
        screen->scanButton()->click();
        QVERIFY(screen->scannerSheet());
        QVERIFY(scanner.latest);
        QCOMPARE(scanner.latest->starts, 1);

        // Neither an empty capture nor a code without text opens a dialog, and the scanner keeps
        // running.
        scanner.latest->capture({});                                                  // no code
        scanner.latest->capture({{Barcode{std::nullopt, QStringLiteral("QRCode")}}}); // a code without text
        QCOMPARE(topDialog(screen), nullptr);
        QVERIFY(scanner.latest->isRunning());

        // Only a code with text stops the scanner and asks for confirmation.
        scanner.latest->captureText(QStringLiteral("6009876543210"));
        QVERIFY(!scanner.latest->isRunning());
        AppDialog *dialog = topDialog(screen);
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Barcode Scanned"));
        QCOMPARE(dialog->panel()->findChild<QLabel *>("scannedValue")->text(), QStringLiteral("6009876543210"));

        // Confirming sets the barcode field, releases the scanner, drops the screen's controller,
        // closes the sheet and reports the code in a snack.
        dialog->action("CONFIRM")->click();
        QTRY_COMPARE(screen->barcodeInput()->text(), QStringLiteral("6009876543210"));
        QVERIFY(!scanner.latest); // released
        QVERIFY(!screen->scannerController());
        QTRY_VERIFY(!screen->scannerSheet());
        QCOMPARE(snackText(screen), QStringLiteral("Barcode set: 6009876543210"));
    }

    void scanAgainChangesNothing()
    {
        InventoryFixture f;
        ScriptedScanner scanner;
        auto *screen = f.show<AddProductScreen>();
        type(screen->barcodeInput(), QStringLiteral("111"));
        screen->scanButton()->click();
        scanner.latest->captureText(QStringLiteral("6009876543210"));
        // SCAN AGAIN closes the dialog without touching the typed 111 and starts the same scanner
        // again: starts reaches 2 while created stays 1.
        topDialog(screen)->action("SCAN AGAIN")->click();
        QTRY_COMPARE(topDialog(screen), nullptr);
        QCOMPARE(screen->barcodeInput()->text(), QStringLiteral("111"));
        QTRY_COMPARE(scanner.latest->starts, 2);
        QCOMPARE(scanner.created, 1); // the same scanner scans on
        QVERIFY(scanner.latest->isRunning());
        QVERIFY(screen->scannerSheet() && !screen->scannerSheet()->isFinished());

        // Closing the sheet with its button also releases the scanner and leaves 111 in place.
        screen->scannerSheet()->closeButton()->click();
        QVERIFY(!scanner.latest);
        QTRY_VERIFY(!screen->scannerSheet());
        QCOMPARE(screen->barcodeInput()->text(), QStringLiteral("111"));
    }

    void withoutACameraTheSheetSaysSoAndTypingStillWorks()
    {
        InventoryFixture f;
        ScriptedScanner scanner;
        // With no camera, the sheet's problem text names the missing camera and suggests typing
        // the barcode instead.
        scanner.cameraAvailable = false;
        auto *screen = f.show<AddProductScreen>();
        screen->scanButton()->click();
        const QString words = screen->scannerSheet()->view()->problemText();
        QVERIFY2(words.contains("No camera"), qPrintable(words));
        QVERIFY(words.contains("type the barcode"));
        screen->scannerSheet()->closeButton()->click();
        QTRY_VERIFY(!screen->scannerSheet());
        QLineEdit *barcode = screen->barcodeInput()->lineEdit();
        barcode->setFocus();
        // keyClicks types into the line edit one key at a time, and the field keeps only the
        // digits, so the x is dropped.
        QTest::keyClicks(barcode, "60098x76");
        QCOMPARE(screen->barcodeInput()->text(), QStringLiteral("6009876")); // digits only
    }
};

TESOKA_TEST(AddProductScreenTest);
#include "AddProductScreenTest.moc"
