/*
 * Runs EditProductScreen through the router of a ProductScreenFixture that init rebuilds for every
 * case and cleanup destroys. A QTemporaryDir holds the image files the fake file picker hands out.
 * openForm navigates to "/inventory/edit/<id>" and waits until the screen has filled itself and
 * both choice blocks have left their loading mode. Submitting may open reason dialogs, which
 * giveReason finds by title and answers. The recorded PUT body is then compared member by member
 * as dumped JSON text.
 */
#include "ProductScreenFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/inventory/screens/AddProductParts.h"
#include "features/inventory/screens/EditProductParts.h"
#include "features/inventory/screens/ProductFormParts.h"
#include "support/CatalogueRoutes.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

using add_product_detail::ChoiceBlock;
using edit_product_detail::ImageBox;

namespace {

// Exact dialog titles, used by dialog() and giveReason to find the open reason dialog.
const QString stockTitle = QStringLiteral("Reason for stock adjustment");
const QString priceTitle = QStringLiteral("Reason for selling-price change");

// Comparing dumped text makes a string "2" differ from the number 2 and 1500 differ from 1500.0,
// and it gives QCOMPARE printable values.
QString js(const Json &value)
{
    return json::toQString(value.dump());
}

} // namespace

// The edit form against the backend double: filled once from the product,
// the reasons asked for a stock or selling-price change, the body of the
// update with cleared fields, the checks of the classification, and the
// image picked, dropped and uploaded after the update.
class EditProductScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProductScreenFixture> m_fixture;
    // Lives as long as the test object, so the files written into it are still on disk when a case
    // reads a picked file back.
    QTemporaryDir m_files;

    EditProductScreen *openForm(const QString &id)
    {
        auto *screen = m_fixture->open<EditProductScreen>(QStringLiteral("/inventory/edit/") + id);
        // ready is false when open returned null or when qWaitFor timed out, and each case then
        // fails on QVERIFY(screen).
        const bool ready = screen && QTest::qWaitFor([screen] {
            return screen->isInitialized() && screen->categoryBlock()->mode() != ChoiceBlock::Mode::loading
                && screen->unitBlock()->mode() != ChoiceBlock::Mode::loading;
        });
        return ready ? screen : nullptr;
    }

    // The product whose edits the tests make: every optional field filled.
    QString fullProduct()
    {
        // Returns the new product's id. Category "2" and unit "4" show as "Snacks" and "Pack
        // (pk)", the prices sent as "4000.00" show as "4000.0", and the expiry date shows day
        // first.
        return m_fixture->addProduct({{"product_code", "FLR-002"},
                                      {"name", "Maize Flour 2kg"},
                                      {"description", "Fine white maize flour"},
                                      {"barcode", "6001234599999"},
                                      {"category_id", "2"},
                                      {"unit_id", "4"},
                                      {"cost_price", "4000.00"},
                                      {"selling_price", "1500.00"},
                                      {"quantity", 10},
                                      {"low_stock_alert", 3},
                                      {"notes", "Store off the floor"},
                                      {"expiry_date", "2027-03-07"}});
    }

    // The click goes through QTest onto the submit button, as a user's click would.
    void submit(EditProductScreen *screen) { QTest::mouseClick(screen->submitButton(), Qt::LeftButton); }

    // Answers the open reason dialog.
    void giveReason(const QString &title, const QString &reason, const QString &action)
    {
        // QVERIFY2 prints the missing title, and on failure it returns from this helper only, not
        // from the calling case.
        AppDialog *dialog = m_fixture->dialog(title);
        QVERIFY2(dialog, qPrintable(title));
        // The reason goes into the input named "reasonInput", and press then clicks the dialog
        // button whose text is action.
        dialog->findChild<CustomInput *>("reasonInput")->setText(reason);
        ProductScreenFixture::press(dialog, action);
    }

    // Both helpers look up the PUT by the "/products/:id/" pattern rather than by a concrete id.
    Json updateBody() { return m_fixture->backend().lastRequest("PUT", "/products/:id/")->json(); }
    int updateCount() { return m_fixture->backend().requestCount("PUT", "/products/:id/"); }

    QString imageFile(const QString &name)
    {
        // A solid 64×48 image, saved in the format its file name's extension names.
        // aPickedImageIsUploadedAfterTheUpdate compares the uploaded bytes with this file.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(0xFF, 0x95, 0x00));
        const QString path = m_files.filePath(name);
        image.save(path);
        return path;
    }

private Q_SLOTS:
    // A fresh fixture for each case, so backend scripts, open dialogs and the router's location do
    // not carry over between cases.
    void init() { m_fixture = std::make_unique<ProductScreenFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void formIsFilledOnceFromTheProduct()
    {
        EditProductScreen *screen = openForm(fullProduct());
        QVERIFY(screen);
        QCOMPARE(screen->codeInput()->text(), QStringLiteral("FLR-002"));
        // The code is shown but cannot be edited; it is still sent in the update, as
        // clearedFieldsAreSavedCleared checks.
        QVERIFY(!screen->codeInput()->isEnabled());
        QCOMPARE(screen->nameInput()->text(), QStringLiteral("Maize Flour 2kg"));
        QCOMPARE(screen->descriptionInput()->text(), QStringLiteral("Fine white maize flour"));
        QCOMPARE(screen->barcodeInput()->text(), QStringLiteral("6001234599999"));
        QCOMPARE(screen->costPriceInput()->text(), QStringLiteral("4000.0"));
        QCOMPARE(screen->sellingPriceInput()->text(), QStringLiteral("1500.0"));
        QCOMPARE(screen->quantityInput()->text(), QStringLiteral("10"));
        QCOMPARE(screen->lowStockAlertInput()->text(), QStringLiteral("3"));
        QCOMPARE(screen->notesInput()->text(), QStringLiteral("Store off the floor"));
        // 2027-03-07 shows day first, without leading zeros.
        QCOMPARE(screen->expiryBox()->text(), QStringLiteral("7/3/2027"));
        QCOMPARE(screen->categoryBlock()->currentText(), QStringLiteral("Snacks"));
        QCOMPARE(screen->unitBlock()->currentText(), QStringLiteral("Pack (pk)"));
        QVERIFY(screen->activeSwitch()->isChecked());
        QVERIFY(!screen->featuredSwitch()->isChecked());
        // The added product has no image, so the image box starts empty.
        QCOMPARE(screen->imageBox()->content(), ImageBox::Content::empty);

        // A later fetch of the product leaves the user's edits alone.
        screen->nameInput()->setText(QStringLiteral("Maize Flour 2 kg"));
        // The backend copy is renamed after the user has typed a new name.
        m_fixture->products().update(screen->id(), Json{{"name", "Renamed elsewhere"}}, true);
        // GETs are counted before the invalidation, so exactly one more proves that the refetch
        // happened before the name is checked.
        const int gets = m_fixture->backend().requestCount("GET", "/products/:id/");
        m_fixture->container().invalidate(productProvider, screen->id());
        QTRY_COMPARE(m_fixture->backend().requestCount("GET", "/products/:id/"), gets + 1);
        QTRY_VERIFY(!m_fixture->container().read(productProvider, screen->id()).value().isLoading());
        QCOMPARE(screen->nameInput()->text(), QStringLiteral("Maize Flour 2 kg"));
    }

    void reasonsAreAskedOnlyForChangedValues_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<bool>("stockAsked");
        QTest::addColumn<bool>("priceAsked");
        // Changes are judged by value. "1500" over a loaded 1500.0 is no change, and a quantity
        // set to 12 and then back to 10 is no change. 1500.5 asks only for the price reason. When
        // both values change, the stock dialog comes first.
        QTest::newRow("1500 over a loaded 1500.0") << "10" << "1500" << false << false;
        QTest::newRow("quantity changed and changed back") << "10" << "1500.0" << false << false;
        QTest::newRow("selling price 1500.5") << "10" << "1500.5" << false << true;
        QTest::newRow("quantity 12") << "12" << "1500.0" << true << false;
        QTest::newRow("both: stock first") << "8" << "1600" << true << true;
    }

    void reasonsAreAskedOnlyForChangedValues()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, selling);
        QFETCH(bool, stockAsked);
        QFETCH(bool, priceAsked);
        EditProductScreen *screen = openForm(fullProduct());
        QVERIFY(screen);
        // Every row first sets 12, so only the final value against the loaded one matters, not
        // whether the field was touched.
        screen->quantityInput()->setText(QStringLiteral("12"));
        screen->quantityInput()->setText(quantity);
        screen->sellingPriceInput()->setText(selling);
        submit(screen);
        if (stockAsked) {
            // While the stock dialog is open, the price dialog must not be.
            QVERIFY(!m_fixture->dialog(priceTitle));
            // The padded reason is sent trimmed, as checked against the body below.
            giveReason(stockTitle, QStringLiteral("  Physical stock count correction  "), QStringLiteral("Continue"));
        }
        if (priceAsked) {
            // The price dialog opens only after the stock dialog has been answered, so it is
            // polled for.
            QTRY_VERIFY(m_fixture->dialog(priceTitle));
            giveReason(priceTitle, QStringLiteral("Supplier price increase"), QStringLiteral("Record change"));
        }
        QTRY_COMPARE(updateCount(), 1);
        // No dialog or other overlay is left open once the update has been sent.
        QCOMPARE(m_fixture->openOverlayCount(), 0);
        const Json body = updateBody();
        QCOMPARE(body.contains("stock_adjustment_reason"), stockAsked);
        QCOMPARE(body.contains("price_change_reason"), priceAsked);
        if (stockAsked)
            QCOMPARE(js(body["stock_adjustment_reason"]), js(Json("Physical stock count correction")));
        if (priceAsked)
            QCOMPARE(js(body["price_change_reason"]), js(Json("Supplier price increase")));
        // The quantity is sent as an integer taken from the field's final text.
        QCOMPARE(js(body["quantity"]), js(Json(quantity.toLongLong())));
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        // The snack names the product by its name, which none of these rows changes.
        QCOMPARE(m_fixture->snackText(), QStringLiteral("Maize Flour 2kg updated successfully"));
    }

    void shortReasonsAreRefusedAndCancellingSendsNothing_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        // A stock reason needs 10 characters and a price reason needs 5. Blanks do not count: ten
        // spaces fail just like the 9 letters of "Recounted".
        QTest::newRow("stock: nine characters") << "11" << "1500.0" << stockTitle << "Continue" << "Recounted"
                                                << "Enter at least 10 characters";
        QTest::newRow("stock: ten blanks") << "11" << "1500.0" << stockTitle << "Continue" << "          "
                                           << "Enter at least 10 characters";
        QTest::newRow("price: four characters") << "10" << "1400" << priceTitle << "Record change" << "Sale"
                                                << "Enter at least 5 characters";
    }

    void shortReasonsAreRefusedAndCancellingSendsNothing()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, selling);
        QFETCH(QString, title);
        QFETCH(QString, action);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        EditProductScreen *screen = openForm(fullProduct());
        QVERIFY(screen);
        screen->quantityInput()->setText(quantity);
        screen->sellingPriceInput()->setText(selling);
        submit(screen);
        giveReason(title, reason, action);
        // A refused reason keeps the same dialog open, with the message on its input.
        AppDialog *dialog = m_fixture->dialog(title);
        QVERIFY(dialog); // still open
        QCOMPARE(dialog->findChild<CustomInput *>("reasonInput")->errorText(), std::optional<QString>(message));
        // Cancel closes the dialog, leaves no overlay, and takes the screen out of submitting
        // without sending anything.
        ProductScreenFixture::press(dialog, "Cancel");
        QCOMPARE(m_fixture->openOverlayCount(), 0);
        QVERIFY(!screen->isSubmitting());
        // Another update goes through only with a reason; the cancelled one sent nothing.
        submit(screen);
        // The second submit opens the same dialog, because the changed value still differs from
        // the loaded one.
        giveReason(title, QStringLiteral("A long enough reason"), action);
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        // One PUT across both attempts: the cancelled attempt sent none.
        QCOMPARE(updateCount(), 1);
        const Json body = updateBody();
        QCOMPARE(js(body[title == stockTitle ? "stock_adjustment_reason" : "price_change_reason"]),
                 js(Json("A long enough reason")));
    }

    void clearedFieldsAreSavedCleared()
    {
        const QString id = fullProduct();
        // The product list is loaded before editing so that it can be checked afterwards for the
        // saved entry.
        ProductListNotifier &list = m_fixture->container().read(productListProvider);
        testing::await(list.loadProducts());
        EditProductScreen *screen = openForm(id);
        QVERIFY(screen);
        screen->descriptionInput()->setText({});
        screen->notesInput()->setText({});
        screen->barcodeInput()->setText({});
        screen->lowStockAlertInput()->setText({});
        // The clear button on the expiry box empties the date, and the box then shows "Not set".
        QTest::mouseClick(screen->expiryBox()->clearButton(), Qt::LeftButton);
        QCOMPARE(screen->expiryBox()->text(), QStringLiteral("Not set"));
        screen->nameInput()->setText(QStringLiteral("  Maize Flour 2kg Bag "));
        screen->featuredSwitch()->click();
        submit(screen);
        QTRY_COMPARE(updateCount(), 1);
        const Json body = updateBody();
        // Cleared members are sent in two ways. Description and notes go as empty strings, while
        // barcode, low stock alert and expiry go as null.
        QCOMPARE(js(body["description"]), js(Json("")));
        QCOMPARE(js(body["notes"]), js(Json("")));
        QCOMPARE(js(body["barcode"]), js(Json(nullptr)));
        QCOMPARE(js(body["low_stock_alert"]), js(Json(nullptr)));
        QCOMPARE(js(body["expiry_date"]), js(Json(nullptr)));
        // The name is sent trimmed.
        QCOMPARE(js(body["name"]), js(Json("Maize Flour 2kg Bag")));
        // Untouched members are sent too: the code, the ids as strings, and the prices dumped as
        // floats such as "4000.0".
        QCOMPARE(js(body["product_code"]), js(Json("FLR-002")));
        QCOMPARE(js(body["category_id"]), js(Json("2")));
        QCOMPARE(js(body["unit_id"]), js(Json("4")));
        QCOMPARE(body["cost_price"].dump(), std::string("4000.0"));
        QCOMPARE(body["selling_price"].dump(), std::string("1500.0"));
        QCOMPARE(js(body["is_active"]), js(Json(true)));
        // The featured switch was off, and one click turns it on.
        QCOMPARE(js(body["is_featured"]), js(Json(true)));
        // Quantity and selling price are unchanged, so no reason members are added.
        QVERIFY(!body.contains("stock_adjustment_reason"));
        QVERIFY(!body.contains("price_change_reason"));

        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        QCOMPARE(m_fixture->snackText(), QStringLiteral("Maize Flour 2kg Bag updated successfully"));
        // Some list entry with this id must carry the new name, so the loaded list received the
        // saved product.
        bool replaced = false;
        for (const ProductModel &product : list.state().products)
            replaced = replaced || (product.id == id && product.name == QLatin1String("Maize Flour 2kg Bag"));
        QVERIFY(replaced);
        // The sheet below is fed the product fetched again.
        QTRY_VERIFY(!m_fixture->container().read(productProvider, id).value().isLoading());
        QCOMPARE(m_fixture->container().read(productProvider, id).value().value().name,
                 QStringLiteral("Maize Flour 2kg Bag"));
    }

    void aDateChosenInThePickerIsSent()
    {
        // A product with no expiry date, so the box starts at "Not set".
        const QString id = m_fixture->addProduct({{"expiry_date", nullptr}});
        EditProductScreen *screen = openForm(id);
        QVERIFY(screen);
        QCOMPARE(screen->expiryBox()->text(), QStringLiteral("Not set"));
        // The fake picker answers with the queued date, and the click at (40, 20) lands inside the
        // box to open it.
        m_fixture->datePicker.answers = {QDate(2026, 12, 1)};
        QTest::mouseClick(screen->expiryBox(), Qt::LeftButton, {}, QPoint(40, 20));
        QTRY_COMPARE(screen->expiryBox()->text(), QStringLiteral("1/12/2026"));
        const QDate today = QDate::currentDate();
        // The picker opens 365 days ahead and is limited to the range from today to 3650 days
        // ahead.
        QCOMPARE(m_fixture->datePicker.asked.first().initialDate, today.addDays(365));
        QCOMPARE(m_fixture->datePicker.asked.first().firstDate, today);
        QCOMPARE(m_fixture->datePicker.asked.first().lastDate, today.addDays(3650));
        submit(screen);
        QTRY_COMPARE(updateCount(), 1);
        // The chosen date is sent as ISO text, year first.
        QCOMPARE(js(updateBody()["expiry_date"]), js(Json("2026-12-01")));
    }

    void aCategoryOrUnitOutsideTheListMustBeChosen_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("message");
        QTest::newRow("category") << "category_id" << "category" << "Please select a category";
        QTest::newRow("unit") << "unit_id" << "unit" << "Please select a unit of measure";
    }

    void aCategoryOrUnitOutsideTheListMustBeChosen()
    {
        QFETCH(QString, member);
        QFETCH(QString, block);
        QFETCH(QString, message);
        // An id of "99", which the loaded category or unit list does not hold.
        EditProductScreen *screen = openForm(m_fixture->addProduct({{json::toStd(member), "99"}}));
        QVERIFY(screen);
        ChoiceBlock *choice = block == QLatin1String("category") ? screen->categoryBlock() : screen->unitBlock();
        // With no matching entry, the dropdown has no current index, so its hint shows.
        QCOMPARE(choice->dropdown()->currentIndex(), -1); // the hint shows
        submit(screen);
        // Validation stops the submit before any dialog or request, with a form-wide snack and the
        // block's own error.
        QCOMPARE(m_fixture->snackText(), QStringLiteral("Please fix the errors in the form"));
        QCOMPARE(choice->errorText(), std::optional<QString>(message));
        QCOMPARE(m_fixture->openOverlayCount(), 0);

        // Choosing index 2 sends the id "3", as the body check below expects.
        choice->dropdown()->setCurrentIndex(2);
        submit(screen);
        QTRY_COMPARE(updateCount(), 1);
        QCOMPARE(js(updateBody()[json::toStd(member)]), js(Json("3")));
    }

    void aListThatFailedToLoadKeepsTheLoadedChoice_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("failure");
        QTest::newRow("categories") << "/categories/" << "category_id" << "Failed to load categories: ";
        QTest::newRow("units") << "/units/" << "unit_id" << "Failed to load units: ";
    }

    void aListThatFailedToLoadKeepsTheLoadedChoice()
    {
        QFETCH(QString, path);
        QFETCH(QString, member);
        QFETCH(QString, failure);
        // Every GET to the list path fails with a 500, so that block ends in failed mode with its
        // failure text.
        m_fixture->backend().scriptAlways("GET", path, BackendReply::detail(500, "Server error"));
        EditProductScreen *screen = openForm(fullProduct());
        QVERIFY(screen);
        ChoiceBlock *choice = member == QLatin1String("category_id") ? screen->categoryBlock() : screen->unitBlock();
        QCOMPARE(choice->mode(), ChoiceBlock::Mode::failed);
        QVERIFY(choice->failureText().startsWith(failure));
        submit(screen);
        // Submitting still works, and the member keeps the product's loaded id, "2" or "4".
        QTRY_COMPARE(updateCount(), 1);
        QCOMPARE(js(updateBody()[json::toStd(member)]), js(Json(member == QLatin1String("category_id") ? "2" : "4")));
    }

    void aPickedImageIsUploadedAfterTheUpdate()
    {
        const QString id = fullProduct();
        EditProductScreen *screen = openForm(id);
        QVERIFY(screen);
        // Picked, then dropped with its close button: nothing to upload.
        m_fixture->filePicker.answers = {imageFile("first.png"), imageFile("shelf photo.png")};
        QTest::mouseClick(screen->imageBox(), Qt::LeftButton);
        QTRY_COMPARE(screen->imageBox()->content(), ImageBox::Content::picked);
        QCOMPARE(screen->imageBox()->caption(), QStringLiteral("Tap to change • Will be saved as WebP"));
        // The clear button drops the picked image, and the box returns to empty.
        QTest::mouseClick(screen->imageBox()->clearButton(), Qt::LeftButton);
        QCOMPARE(screen->imageBox()->content(), ImageBox::Content::empty);
        QVERIFY(!screen->hasPickedImage());

        QTest::mouseClick(screen->imageBox(), Qt::LeftButton);
        QTRY_VERIFY(screen->hasPickedImage());
        // The picker was asked twice, and its extension list includes png.
        QCOMPARE(m_fixture->filePicker.asked.size(), 2);
        QVERIFY(m_fixture->filePicker.asked.first().extensions.contains(QStringLiteral("png")));
        QCOMPARE(m_fixture->backend().requestCount("POST", "/products/:id/upload-image/"), 0); // not before the update
        submit(screen);
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        QCOMPARE(m_fixture->backend().requestCount("POST", "/products/:id/upload-image/"), 1);
        const RecordedRequest upload = *m_fixture->backend().lastRequest("POST", "/products/:id/upload-image/");
        // The upload's request index is later than the PUT's, so it was sent after the update.
        QVERIFY(upload.index > m_fixture->backend().lastRequest("PUT", "/products/:id/")->index);
        // The recorded upload path carries the real product id.
        QCOMPARE(upload.path, QStringLiteral("/products/%1/upload-image/").arg(id));
        // A multipart body with one part named "image". The file name keeps its space, and the
        // data equals the picked file's bytes.
        const QList<FormPart> parts = parseFormData(upload.header("Content-Type"), upload.body);
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QStringLiteral("image"));
        QCOMPARE(parts.first().fileName, QStringLiteral("shelf photo.png"));
        QFile picked(m_files.filePath("shelf photo.png"));
        QVERIFY(picked.open(QIODevice::ReadOnly));
        QCOMPARE(parts.first().data, picked.readAll());
        QCOMPARE(m_fixture->snackText(), QStringLiteral("Maize Flour 2kg updated successfully"));
    }

    void aFailedUploadStillClosesTheForm()
    {
        // Only the upload is scripted to fail, with a 413; the PUT reaches the stock route.
        m_fixture->backend().scriptOnce("POST", "/products/:id/upload-image/",
                                        BackendReply::detail(413, "File too large"));
        EditProductScreen *screen = openForm(fullProduct());
        QVERIFY(screen);
        m_fixture->filePicker.answers = {imageFile("large.png")};
        QTest::mouseClick(screen->imageBox(), Qt::LeftButton);
        QTRY_VERIFY(screen->hasPickedImage());
        submit(screen);
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        QCOMPARE(updateCount(), 1);
        // The form closes anyway, and the upload failure is shown first, on a red snack.
        QVERIFY2(m_fixture->snackText().startsWith(QStringLiteral("Image upload failed: Exception: ")),
                 qPrintable(m_fixture->snackText()));
        QCOMPARE(m_fixture->snackBar()->background(), QColor(0xFF, 0x3B, 0x30));
        // The success follows once the failure has been read.
        QTest::mouseClick(m_fixture->snackBar(), Qt::LeftButton);
        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Maize Flour 2kg updated successfully"));
    }

    void aRefusedUpdateKeepsTheForm()
    {
        // A 400 reply with a field error on name.
        m_fixture->backend().scriptOnce("PUT", "/products/:id/",
                                        BackendReply::json(400, {{"name", {"A product with this name exists."}}}));
        EditProductScreen *screen = openForm(fullProduct());
        QVERIFY(screen);
        m_fixture->filePicker.answers = {imageFile("kept.png")};
        QTest::mouseClick(screen->imageBox(), Qt::LeftButton);
        QTRY_VERIFY(screen->hasPickedImage());
        submit(screen);
        // The snack gives the status code, not the field message from the body.
        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Failed to update product: Request failed with status: 400"));
        // The screen stays current, leaves submitting, gets its button text back, keeps the picked
        // image and uploads nothing.
        QCOMPARE(m_fixture->router->currentPage(), screen);
        QVERIFY(!screen->isSubmitting());
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("Update Product"));
        QVERIFY(screen->hasPickedImage());
        QCOMPARE(m_fixture->backend().requestCount("POST", "/products/:id/upload-image/"), 0);
    }

    void aQuantityBeyondTheLimitIsRefusedBeforeAnyRequest()
    {
        EditProductScreen *screen = openForm(fullProduct());
        QVERIFY(screen);
        // Twenty nines exceed the largest qint64 (about 9.2 × 10^18, 19 digits), so the field is
        // refused before any dialog or request.
        screen->quantityInput()->setText(QStringLiteral("99999999999999999999"));
        submit(screen);
        QCOMPARE(screen->quantityInput()->errorText().value_or(QString()), QStringLiteral("Please enter a valid number"));
        QCOMPARE(m_fixture->snackText(), QStringLiteral("Please fix the errors in the form"));
        QVERIFY(!m_fixture->dialog(stockTitle));
        QCOMPARE(updateCount(), 0);
    }

    void theFormStartsFromTheStockOnTheBackend()
    {
        const QString id = fullProduct();
        // Opening the detail screen first loads the product, with quantity 10, into the product
        // provider.
        QVERIFY(m_fixture->open<ProductDetailScreen>(QStringLiteral("/inventory/detail/") + id));
        QTRY_VERIFY(m_fixture->container().read(productProvider, id).value().hasValue());
        // Another till sells 6 while this one still holds the product with 10.
        m_fixture->products().update(id, Json{{"quantity", 4}}, true);

        // The edit form is pushed over the detail screen after the backend copy has dropped to 4.
        m_fixture->router->push(QStringLiteral("/inventory/edit/") + id);
        auto *screen = qobject_cast<EditProductScreen *>(m_fixture->router->currentPage());
        QVERIFY(screen);
        QTRY_VERIFY(screen->isInitialized());
        // The form starts from the backend's 4, not from the 10 loaded by the detail screen.
        QCOMPARE(screen->quantityInput()->text(), QStringLiteral("4"));
        screen->nameInput()->setText(QStringLiteral("Maize Flour 2 kg"));
        submit(screen);
        QTRY_COMPARE(updateCount(), 1);
        // 4 is the value the form loaded, so sending it asks no stock reason.
        QVERIFY(!m_fixture->dialog(stockTitle));
        QCOMPARE(updateBody()["quantity"].get<qint64>(), qint64(4));
        QVERIFY(!updateBody().contains("stock_adjustment_reason"));
    }

    void aKeptUpdateClosesTheFormAsSaved()
    {
        // A scoped store, connectivity reported as "none", and an initialised shop database and
        // offline queue let a failed update be kept for later.
        ScopedStore store;
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(m_fixture->signedIn.shopId());
        OfflineQueueService::instance().initialize();
        EditProductScreen *screen = openForm(fullProduct());
        QVERIFY(screen);
        screen->nameInput()->setText(QStringLiteral("Maize Flour 2 kg"));
        // With the backend refusing, the update is queued. The form still closes, with an orange
        // notice and one pending request.
        m_fixture->backend().refuse();
        submit(screen);
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        QCOMPARE(m_fixture->snackText(),
                 QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns."));
        QCOMPARE(m_fixture->snackBar()->background(), QColor(0xFF, 0x95, 0x00));
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
        // The backend takes requests again before the fixture is torn down.
        m_fixture->backend().resume();
    }

    void aProductThatCannotBeLoadedOffersTheWayBack()
    {
        // A single 404 for product 5.
        m_fixture->backend().scriptOnce("GET", "/products/5/", BackendReply::notFound());
        auto *screen = m_fixture->open<EditProductScreen>(QStringLiteral("/inventory/edit/5"));
        QVERIFY(screen);
        // The load failure shows the ErrorView named "loadFailedView", and the form is never
        // initialised.
        QTRY_VERIFY(screen->findChild<ErrorView *>("loadFailedView"));
        QVERIFY(!screen->isInitialized());
        // This view's retry button leads back to "/inventory" rather than fetching again.
        QTest::mouseClick(screen->findChild<ErrorView *>("loadFailedView")->retryButton(), Qt::LeftButton);
        QCOMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
    }
};

TESOKA_TEST(EditProductScreenTest);
#include "EditProductScreenTest.moc"
