/*
 * Drives AddStockTransferScreen through a TransferFixture that shows the screen against a scripted
 * backend. It checks the product and destination choices, field validation, the exact JSON body
 * posted to /stock-transfers/, and how a save behaves when the reply is late, refused, or the
 * network is down. The helpers pick dropdown entries by data value, read the entry texts, wait for
 * products and fill the form. Each test scripts the backend with scriptOnce before the click that
 * the script affects. One test goes through TransferShell and the router to check navigation back
 * to the list, and the offline test sets up the store, the queue and the sync service before
 * replaying.
 */
#include "TransferFixture.h"
#include "TransferShell.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/DropdownField.h"
#include "features/stock_transfers/screens/AddStockTransferScreen.h"
#include "features/stock_transfers/screens/StockTransferListScreen.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QComboBox>
#include <QTest>
#include <QToolButton>

namespace {

// Snack text expected when a save is kept for later because the backend cannot be reached. It is
// compared exactly, so any change in the screen's wording must be copied here.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");

void chooseValue(DropdownField *field, const QString &value)
{
    // Looks an entry up by its data value rather than its visible text, so tests can name products
    // and destinations by id. A missing value fails the test and uses the value itself as the
    // message.
    const int index = field->comboBox()->findData(value);
    QVERIFY2(index >= 0, qPrintable(value));
    field->choose(index);
}

QStringList entryTexts(DropdownField *field)
{
    // Collects each entry's display text in order, so a test can compare the whole offered list in
    // one QCOMPARE.
    QStringList texts;
    for (int i = 0; i < field->count(); ++i)
        texts << field->entryText(i);
    return texts;
}

// The form once the shared list's first page is offered.
void waitForProducts(AddStockTransferScreen *screen)
{
    // Polls until the state is the dropdown and at least one product entry exists, because
    // products arrive asynchronously after the screen is shown.
    QTRY_VERIFY(screen->productState() == QLatin1String("dropdown") && screen->productField()->count() > 0);
}

// Product 41, the given type, and the three required texts.
void fill(AddStockTransferScreen *screen, const QString &type)
{
    waitForProducts(screen);
    chooseValue(screen->typeField(), type);
    chooseValue(screen->productField(), QStringLiteral("41"));
    screen->quantityInput()->setText(QStringLiteral("3"));
    screen->fromInput()->setText(QStringLiteral("Main Warehouse"));
    screen->toInput()->setText(QStringLiteral("Shop Floor"));
    screen->reasonInput()->setText(QStringLiteral("Restock"));
}

Json lastPost(TransferFixture &f)
{
    // Gives an empty Json when nothing was posted, so a caller checking members sees them as
    // absent.
    const auto post = f.fx.backend.lastRequest("POST", "/stock-transfers/");
    return post ? post->json() : Json();
}

} // namespace

// The new-transfer form: the products offered, the destination field's
// forms, the checks, the body sent, and a transfer saved once when the
// reply is lost or the network is down.
class AddStockTransferScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // On opening, both products are offered with their stock, including one at zero stock. The
    // type defaults to Internal Transfer, the quantity starts at 1, and no destination field is
    // shown.
    void offersTheActiveProductsWithTheirStock()
    {
        TransferFixture f;
        auto *screen = f.show<AddStockTransferScreen>();
        waitForProducts(screen);
        QCOMPARE(entryTexts(screen->productField()), QStringList({"Rice 1kg (80 in stock)", "Bar Soap (0 in stock)"}));
        QCOMPARE(screen->typeField()->comboBox()->currentText(), QStringLiteral("Internal Transfer"));
        QCOMPARE(screen->quantityInput()->text(), QStringLiteral("1"));
        QCOMPARE(screen->destinationState(), QStringLiteral("none"));
    }

    // Choosing shop_to_shop with product 41 loads that product's branch copies. Picking the
    // Entebbe entry copies the branch name, the part before the dash, into the to-location input
    // and overwrites the Shop Floor that fill typed.
    void theWorkedExamplePostsItsBody()
    {
        TransferFixture f;
        auto *screen = f.show<AddStockTransferScreen>();
        fill(screen, QStringLiteral("shop_to_shop"));
        QTRY_COMPARE(screen->destinationState(), QStringLiteral("dropdown"));
        QCOMPARE(entryTexts(screen->destinationField()),
                 QStringList({QString::fromUtf8("Entebbe Branch \u2014 Rice 1kg (24 in stock)"),
                              QString::fromUtf8("Jinja Branch \u2014 Rice 1kg (7 in stock)")}));
        chooseValue(screen->destinationField(), QStringLiteral("entebbe-41"));
        QCOMPARE(screen->toInput()->text(), QStringLiteral("Entebbe Branch"));
        screen->saveButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/stock-transfers/"), 1);
        // The exact dump pins the member order, quantity as the number 3, the destination product
        // id, and notes as null when left empty.
        QCOMPARE(QString::fromStdString(lastPost(f).dump()),
                 QStringLiteral(R"({"product":"41","destination_product":"entebbe-41","quantity":3,)"
                                R"("transfer_type":"shop_to_shop","from_location":"Main Warehouse",)"
                                R"("to_location":"Entebbe Branch","reason":"Restock","notes":null})"));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Stock transfer created successfully"));
        // One POST and one stored transfer show that the save happened exactly once.
        QCOMPARE(f.transfers->size(), 1);
    }

    // Leaving shop_to_shop after a destination was picked hides the destination field and drops
    // destination_product from the body. The copied to-location text stays in place.
    void anotherTypeSendsNoDestination()
    {
        TransferFixture f;
        auto *screen = f.show<AddStockTransferScreen>();
        fill(screen, QStringLiteral("shop_to_shop"));
        QTRY_COMPARE(screen->destinationState(), QStringLiteral("dropdown"));
        chooseValue(screen->destinationField(), QStringLiteral("jinja-41"));
        chooseValue(screen->typeField(), QStringLiteral("warehouse_to_shop"));
        QCOMPARE(screen->destinationState(), QStringLiteral("none"));
        QCOMPARE(screen->toInput()->text(), QStringLiteral("Jinja Branch")); // kept
        // A single space in notes is sent as it is, not trimmed to null as an empty field would
        // be.
        screen->notesInput()->setText(QStringLiteral(" "));
        screen->saveButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/stock-transfers/"), 1);
        const Json body = lastPost(f);
        QVERIFY(!body.contains("destination_product"));
        QCOMPARE(body["transfer_type"], Json("warehouse_to_shop"));
        QCOMPARE(body["notes"], Json(" "));
    }

    void checksTheFieldsOnSaving_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        // Zero, negative, fraction and word inputs all share one message. Only the empty input
        // gets its own message.
        QTest::newRow("zero") << "0" << "Please enter a valid quantity";
        QTest::newRow("negative") << "-2" << "Please enter a valid quantity";
        QTest::newRow("fraction") << "2.5" << "Please enter a valid quantity";
        QTest::newRow("word") << "abc" << "Please enter a valid quantity";
        QTest::newRow("empty") << "" << "Please enter quantity";
    }
    // With only the quantity and a blank from-location set, one click flags every other required
    // field at once and posts nothing.
    void checksTheFieldsOnSaving()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        TransferFixture f;
        auto *screen = f.show<AddStockTransferScreen>();
        waitForProducts(screen);
        screen->quantityInput()->setText(quantity);
        screen->fromInput()->setText(QStringLiteral(" ")); // a blank passes
        screen->saveButton()->click();
        QCOMPARE(screen->quantityInput()->errorText().value_or(QString()), message);
        QCOMPARE(screen->productField()->errorText().value_or(QString()), QStringLiteral("Please select a product"));
        // The from-location has no error, so a space counts as filled for that check.
        QCOMPARE(screen->fromInput()->errorText(), std::nullopt);
        QCOMPARE(screen->toInput()->errorText().value_or(QString()), QStringLiteral("Please enter to location"));
        QCOMPARE(screen->reasonInput()->errorText().value_or(QString()), QStringLiteral("Please enter reason"));
        QCOMPARE(f.fx.backend.requestCount("POST", "/stock-transfers/"), 0);
    }

    // Before a product is chosen, the destination field shows a hint and asks nothing of the
    // server. While the destination request is held, saving reports the missing destination.
    // Nothing is posted, even after the held reply arrives and the dropdown fills.
    void shopToShopNeverSavesWithoutItsDestination()
    {
        TransferFixture f;
        auto *screen = f.show<AddStockTransferScreen>();
        waitForProducts(screen);
        chooseValue(screen->typeField(), QStringLiteral("shop_to_shop"));
        QCOMPARE(screen->destinationState(), QStringLiteral("hint"));
        QCOMPARE(f.fx.backend.requestCount("GET", "/stock-transfers/destination-products/"), 0);
        // Holds the next destination request unanswered until releaseHeldRequests. That hold keeps
        // the field in its loading state for the save attempt below.
        f.fx.backend.scriptOnce("GET", "/stock-transfers/destination-products/", BackendReply::route().held());
        fill(screen, QStringLiteral("shop_to_shop"));
        QTRY_COMPARE(screen->destinationState(), QStringLiteral("loading"));
        screen->saveButton()->click();
        // The error appears at once on click, while the destination is still loading.
        QCOMPARE(screen->destinationError(), QStringLiteral("Please select a destination branch product"));
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        f.fx.backend.releaseHeldRequests();
        QTRY_COMPARE(screen->destinationState(), QStringLiteral("dropdown"));
        QCOMPARE(f.fx.backend.requestCount("POST", "/stock-transfers/"), 0);
    }

    // After a destination list for 41 has loaded, a failed load for 42 must not leave 41's
    // branches selectable.
    void aFailedLoadLeavesNoChoicesOfAnotherProduct()
    {
        TransferFixture f;
        auto *screen = f.show<AddStockTransferScreen>();
        fill(screen, QStringLiteral("shop_to_shop"));
        QTRY_COMPARE(screen->destinationState(), QStringLiteral("dropdown"));
        QCOMPARE(screen->destinationField()->count(), 2);
        // scriptOnce affects only the next matching request, which here is the load started by
        // choosing product 42.
        f.fx.backend.scriptOnce("GET", "/stock-transfers/destination-products/",
                                BackendReply::html(500, "<html>down</html>"));
        chooseValue(screen->productField(), QStringLiteral("42"));
        // The snack carries the status code of the HTML error reply, not its body.
        QTRY_COMPARE(f.snackText(), QStringLiteral("Could not load destination branches: Server error: 500"));
        QTRY_COMPARE(screen->destinationState(), QStringLiteral("dropdown"));
        // The dropdown state is restored but with zero entries, so the old product's choices are
        // cleared rather than kept.
        QCOMPARE(screen->destinationField()->count(), 0);
    }

    // Here the product changes while the first destination request is held. The request for 41
    // waits, and the one for 42 answers at once. When 41's reply is released afterwards, it must
    // not replace 42's Bar Soap entries with Rice ones.
    void onlyTheChosenProductsDestinationsAreOffered()
    {
        TransferFixture f;
        auto *screen = f.show<AddStockTransferScreen>();
        waitForProducts(screen);
        chooseValue(screen->typeField(), QStringLiteral("shop_to_shop"));
        f.fx.backend.scriptOnce("GET", "/stock-transfers/destination-products/", BackendReply::route().held());
        chooseValue(screen->productField(), QStringLiteral("41"));
        chooseValue(screen->productField(), QStringLiteral("42"));
        // The dropdown is filled from 42's reply while 41's request is still held.
        QTRY_COMPARE(screen->destinationState(), QStringLiteral("dropdown"));
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        f.fx.backend.releaseHeldRequests(); // the reply for 41 comes last
        // Awaiting another request on the same service gives the released reply a chance to arrive
        // and be handled before the entries are compared.
        testing::await(f.service().getTransfers());
        QCOMPARE(entryTexts(screen->destinationField()),
                 QStringList({QString::fromUtf8("Entebbe Branch \u2014 Bar Soap (24 in stock)"),
                              QString::fromUtf8("Jinja Branch \u2014 Bar Soap (7 in stock)")}));
    }

    // The test uses the real route and first filters the list by completed status. After a save,
    // the router returns to the list path and the success snack shows there. The list then reloads
    // without the filter.
    void aSuccessGoesBackAndReloadsTheListUnfiltered()
    {
        TransferShell shell;
        AppRouter &router = shell.open(QStringLiteral("/more/stock-transfers"));
        QTRY_VERIFY(!shell.list().state().isLoading());
        shell.list().filterByStatus(TransferStatus::completed);
        QTRY_VERIFY(!shell.list().state().isLoading());
        router.pushNamed(QStringLiteral("add-transfer"));
        auto *form = router.rootWidget()->findChild<AddStockTransferScreen *>();
        QVERIFY(form);
        fill(form, QStringLiteral("internal"));
        form->saveButton()->click();
        // Reaching the list path is the sign that the form closed itself after the save succeeded.
        QTRY_COMPARE(router.location(), QStringLiteral("/more/stock-transfers"));
        QCOMPARE(shell.snackText(), QStringLiteral("Stock transfer created successfully"));
        QTRY_VERIFY(!shell.list().state().isLoading());
        // An empty query means the completed filter was dropped, so the new transfer, which is not
        // completed, is the one row.
        QCOMPARE(shell.backend.lastRequest("GET", "/stock-transfers/")->query.size(), 0);
        QCOMPARE(shell.list().state().value().size(), 1);
    }

    void aLostReplyIsSavedAgainUnderTheSameKey()
    {
        TransferFixture f;
        // The 150 ms receive timeout is shorter than the 400 ms delay scripted below. The client
        // gives up with a network error while the server still stores the transfer.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(150);
        auto *screen = f.show<AddStockTransferScreen>();
        fill(screen, QStringLiteral("internal"));
        f.fx.backend.scriptOnce("POST", "/stock-transfers/", BackendReply::route().after(400));
        screen->saveButton()->click();
        // The button is disabled right after the click, before any reply arrives.
        QVERIFY(!screen->saveButton()->isEnabled());
        QTRY_VERIFY(f.snackText().startsWith(QStringLiteral("Error creating transfer: Network error: ")));
        QTRY_VERIFY(!screen->isSaving());
        // The late reply has been applied on the server even though the screen reported an error.
        QTRY_COMPARE(f.transfers->size(), 1); // applied after all
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Stock transfer created successfully"));
        const auto posts = f.fx.backend.requests("POST", "/stock-transfers/");
        QCOMPARE(posts.size(), 2);
        // A retry after a lost reply reuses the first key, and the transfer count stays at 1
        // across both posts.
        QCOMPARE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
        QCOMPARE(f.transfers->size(), 1);
    }

    // A 400 with a detail is a definite refusal. Its detail follows the error prefix in the
    // default snack colour, and the form keeps its values.
    void aRefusalTakesAFreshKey()
    {
        TransferFixture f;
        auto *screen = f.show<AddStockTransferScreen>();
        fill(screen, QStringLiteral("internal"));
        f.fx.backend.scriptOnce("POST", "/stock-transfers/", BackendReply::detail(400, QStringLiteral("Locked")));
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Error creating transfer: Locked"));
        QCOMPARE(f.snackColor(), SnackBar::defaultBackground);
        QTRY_VERIFY(!screen->isSaving());
        QCOMPARE(screen->reasonInput()->text(), QStringLiteral("Restock")); // the form keeps its values
        screen->saveButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/stock-transfers/"), 2);
        const auto posts = f.fx.backend.requests("POST", "/stock-transfers/");
        // Unlike after a lost reply, the retry here sends a new Idempotency-Key.
        QVERIFY(posts[0].header("Idempotency-Key") != posts[1].header("Idempotency-Key"));
    }

    void aKeptSaveIsRecordedOnceWhenTheNetworkReturns()
    {
        TransferFixture f;
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store;
        ScopedFakeConnectivity connectivity{{"none"}};
        // The database is opened for the fixture's shop and the queue initialised before the save,
        // so a request kept while offline has somewhere to be written.
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        auto *screen = f.show<AddStockTransferScreen>();
        fill(screen, QStringLiteral("internal"));
        // The backend refuses connections while connectivity is faked as none, so the save is kept
        // instead of reported as an error.
        f.fx.backend.refuse();
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), keptText);
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        QTRY_VERIFY(!screen->isSaving());

        // resume must succeed before the replay. The sync service is set up with the fixture's
        // client and storage, run to completion, then disposed.
        QVERIFY(f.fx.backend.resume());
        OfflineSyncService &sync = OfflineSyncService::instance();
        sync.initialize(f.fx.client(), f.fx.secureStorage());
        QCoro::waitFor(sync.syncOfflineQueue());
        sync.dispose();
        QCOMPARE(f.transfers->size(), 1);
        // A count of 1 means the refused attempt was not recorded as a request and the replay sent
        // the transfer once.
        QCOMPARE(f.fx.backend.requestCount("POST", "/stock-transfers/"), 1);
    }
};

TESOKA_TEST(AddStockTransferScreenTest);
#include "AddStockTransferScreenTest.moc"
