/*
 * Exercises the process-return screen with a ReturnsFixture that seeds sales into a fake backend,
 * opens screens by route and reports the last snack bar. Tests either find a sale by typing and
 * polling for result rows, or pick one directly. They then tick line tiles, set quantities and
 * dropdowns, and press the process button. Each POST to /returns/ is read back from the backend's
 * request log and checked for its shape, its Idempotency-Key header and how many returns the
 * backend keeps. Held, delayed and refused replies cover slow, lost and missing answers, and the
 * last test replays an offline queue.
 */
#include "ReturnsFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/theme/AppTheme.h"
#include "core/utils/Clock.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/QuantityEditor.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using returns_detail::ReturnItemTile;

namespace {

// Expected snack texts: the first when a return is queued offline, the second for a failed create,
// whether from a server error or a lost reply.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");
const QString notCreatedText = QStringLiteral("Error: Bad state: The return could not be created. Please try again.");

// Renders each GET /sales/ query, in request order, as key=value pairs joined by &, so a test
// compares both the parameters and their order.
QStringList searches(const ReturnsFixture &f)
{
    QStringList sent;
    for (const auto &request : f.fx.backend.requests("GET", "/sales/")) {
        QStringList items;
        for (const auto &[key, value] : request.query)
            items << key + QLatin1Char('=') + value;
        sent << items.join(QLatin1Char('&'));
    }
    return sent;
}

// Invoice labels of the current result rows, in resultRows order.
QStringList resultInvoices(ProcessReturnScreen *screen)
{
    QStringList invoices;
    for (QWidget *row : screen->resultRows())
        invoices << row->findChild<QLabel *>(QStringLiteral("saleInvoice"))->text();
    return invoices;
}

// Clicks 8 pixels from the left edge at mid-height, where the check indicator sits, rather than at
// the box's centre.
void tick(ReturnItemTile *tile)
{
    QTest::mouseClick(tile->checkBox(), Qt::LeftButton, {}, QPoint(8, tile->checkBox()->height() / 2));
}

// Calls the editor's own steps in the order a user's edit takes: open the text field, replace its
// text, then submit on leaving.
void type(QuantityEditor *editor, const QString &text)
{
    editor->_startEditing();
    editor->editor()->setText(text);
    editor->_submitQuantity();
}

// Returns the body of the latest POST to /returns/, or a null Json when none was sent, so
// comparisons fail instead of crashing.
Json lastPost(const ReturnsFixture &f)
{
    const auto post = f.fx.backend.lastRequest("POST", "/returns/");
    return post ? post->json() : Json();
}

} // namespace

// The process-return screen: the sale search answers what is typed, the
// line tiles keep their quantities within what was sold, the request goes
// out in a fixed shape, and a return is refunded once whatever the network.
class ProcessReturnScreenTest : public QObject
{
    Q_OBJECT

    ProcessReturnScreen *openWithSale(ReturnsFixture &f, const Json &sale)
    {
        // The sale is picked through _selectSale, skipping the search, so no GET /sales/ is sent.
        f.open(QStringLiteral("/more/returns/add"));
        auto *screen = f.current<ProcessReturnScreen>();
        if (screen)
            screen->_selectSale(sale);
        return screen;
    }

private Q_SLOTS:
    // Two characters send nothing, while three and four characters each send one search with
    // page_size 10. Going back below three characters clears the results without a request.
    void theSearchStartsAtTheThirdCharacter()
    {
        ReturnsFixture f;
        f.seedSale({{"Rice", 1, 500}});
        f.open(QStringLiteral("/more/returns/add"));
        auto *screen = f.current<ProcessReturnScreen>();
        QVERIFY(screen);
        screen->searchInput()->setText(QStringLiteral("IN"));
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/"), 0);
        screen->searchInput()->setText(QStringLiteral("INV"));
        QTRY_COMPARE(resultInvoices(screen), QStringList{QStringLiteral("INV-0001")});
        screen->searchInput()->setText(QStringLiteral("INV-"));
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/sales/"), 2);
        QCOMPARE(searches(f), (QStringList{QStringLiteral("search=INV&page_size=10"),
                                          QStringLiteral("search=INV-&page_size=10")}));
        QTRY_VERIFY(!screen->isSearching());
        screen->searchInput()->setText(QStringLiteral("IN"));
        QVERIFY(screen->resultRows().isEmpty());
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/"), 2);
    }

    // The reply to INV is held until INV-0002 has been answered, then released; it would list both
    // sales, but the results stay on INV-0002. The extra GET is awaited so the released reply has
    // arrived before the check.
    void aLateAnswerToAnEarlierTextChangesNothing()
    {
        ReturnsFixture f;
        f.seedSale({{"Rice", 1, 500}});
        f.seedSale({{"Oil", 1, 800}});
        f.open(QStringLiteral("/more/returns/add"));
        auto *screen = f.current<ProcessReturnScreen>();
        f.fx.backend.scriptOnce("GET", "/sales/", BackendReply::route().held());
        screen->searchInput()->setText(QStringLiteral("INV"));
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        screen->searchInput()->setText(QStringLiteral("INV-0002"));
        QTRY_COMPARE(resultInvoices(screen), QStringList{QStringLiteral("INV-0002")});
        f.fx.backend.releaseHeldRequests(); // "INV" answers both sales, too late
        testing::await(f.fx.client().get(QStringLiteral("/sales/")));
        QCOMPARE(resultInvoices(screen), QStringList{QStringLiteral("INV-0002")});
    }

    // Editing the inner line edit sends a held search for INV-000. Choosing the result then fills
    // the field with INV-0001, clears the results and sends nothing more, so the two counted
    // requests are for INV-0001 and INV-000. Releasing the held reply afterwards shows no results.
    void aLateAnswerAfterASaleWasChosenChangesNothing()
    {
        ReturnsFixture f;
        f.seedSale({{"Rice", 1, 500}});
        f.open(QStringLiteral("/more/returns/add"));
        auto *screen = f.current<ProcessReturnScreen>();
        screen->searchInput()->setText(QStringLiteral("INV-0001"));
        QTRY_COMPARE(screen->resultRows().size(), 1);
        f.fx.backend.scriptOnce("GET", "/sales/", BackendReply::route().held());
        screen->searchInput()->lineEdit()->setText(QStringLiteral("INV-000"));
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        QTest::mouseClick(screen->resultRows().at(0), Qt::LeftButton);
        QVERIFY(screen->chosenSale());
        QCOMPARE(screen->searchInput()->text(), QStringLiteral("INV-0001"));
        QVERIFY(screen->resultRows().isEmpty());
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/"), 2); // choosing searched nothing
        f.fx.backend.releaseHeldRequests();
        testing::await(f.fx.client().get(QStringLiteral("/sales/")));
        QVERIFY(screen->resultRows().isEmpty());
        QVERIFY(screen->banner()->isVisible());
        QCOMPARE(screen->bannerText(), QStringLiteral("Sale Selected: INV-0001\nTotal: UGX 500"));
    }

    // A 500 on a later search shows an error snack in the default colour and ends searching, while
    // the earlier result stays on screen.
    void aFailedSearchKeepsTheResults()
    {
        ReturnsFixture f;
        f.seedSale({{"Rice", 1, 500}});
        f.open(QStringLiteral("/more/returns/add"));
        auto *screen = f.current<ProcessReturnScreen>();
        screen->searchInput()->setText(QStringLiteral("INV"));
        QTRY_COMPARE(screen->resultRows().size(), 1);
        f.fx.backend.scriptOnce("GET", "/sales/", BackendReply::json(500, Json::object()));
        screen->searchInput()->setText(QStringLiteral("INV-"));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Error searching: Server error. Please try again later."));
        QCOMPARE(f.snackColor(), QColor(SnackBar::defaultBackground));
        QVERIFY(!screen->isSearching());
        QCOMPARE(resultInvoices(screen), QStringList{QStringLiteral("INV-0001")});
    }

    // Clearing the sale drops the sale, its lines, the banner and the process button, and empties
    // the search box, but the reason and notes stay; reason index 3 maps to expired. Emptying the
    // search box sends no request.
    void closingTheBannerForgetsTheSaleButNotTheDetails()
    {
        ReturnsFixture f;
        auto *screen = openWithSale(f, f.seedSale({{"Rice", 2, 1500}}));
        tick(screen->tile(0));
        screen->reasonDropdown()->setCurrentIndex(3);
        screen->notesInput()->setText(QStringLiteral("Seal broken"));
        screen->banner()->findChild<QToolButton *>(QStringLiteral("clearSaleButton"))->click();
        QVERIFY(!screen->chosenSale());
        QVERIFY(screen->lines().isEmpty());
        QVERIFY(!screen->banner()->isVisible());
        QVERIFY(!screen->processButton()->isVisible());
        QCOMPARE(screen->searchInput()->text(), QString());
        QCOMPARE(screen->reasonDropdown()->currentData().toString(), QStringLiteral("expired"));
        QCOMPARE(screen->notesInput()->text(), QStringLiteral("Seal broken"));
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/"), 0);
    }

    // Quantities run from 1 to the quantity sold. Ticking starts at 1 with minus disabled, and two
    // plus clicks reach 3, where plus is disabled too. Typed values of 7, 0 and empty text are
    // refused and the last valid value stays, while 2 is accepted: 2 × 1,500 = UGX 3,000.
    void aLineKeepsItsQuantityWithinWhatWasSold()
    {
        ReturnsFixture f;
        auto *screen = openWithSale(f, f.seedSale({{"Rice", 3, 1500}}));
        ReturnItemTile *tile = screen->tile(0);
        QVERIFY(tile);
        QVERIFY(!tile->quantityRow()->isVisible());
        QCOMPARE(tile->purchasedText(), QStringLiteral("Purchased: 3 × UGX 1,500"));

        tick(tile);
        QCOMPARE(screen->lines().at(0).returnQuantity, 1);
        QVERIFY(tile->quantityRow()->isVisible());
        QVERIFY(!tile->minusButton()->isEnabled());
        QVERIFY(tile->plusButton()->isEnabled());
        tile->plusButton()->click();
        tile->plusButton()->click();
        QCOMPARE(screen->lines().at(0).returnQuantity, 3);
        QVERIFY(!tile->plusButton()->isEnabled());
        QVERIFY(tile->minusButton()->isEnabled());

        type(tile->quantityEditor(), QStringLiteral("7"));
        QCOMPARE(screen->lines().at(0).returnQuantity, 3);
        type(tile->quantityEditor(), QStringLiteral("2"));
        QCOMPARE(screen->lines().at(0).returnQuantity, 2);
        type(tile->quantityEditor(), QStringLiteral("0"));
        QCOMPARE(screen->lines().at(0).returnQuantity, 2);
        type(tile->quantityEditor(), QString()); // cleared, then left
        QCOMPARE(screen->lines().at(0).returnQuantity, 2);
        QCOMPARE(tile->quantityEditor()->display()->text(), QStringLiteral("2"));
        QCOMPARE(tile->refundText(), QStringLiteral("UGX 3,000"));

        // An unticked line keeps its quantity but adds nothing to the total, and processing with
        // nothing ticked only shows a snack. Ticking the line again brings back 2, not 1.
        tick(tile); // unticked at 2
        QCOMPARE(screen->totalRefundText(), QStringLiteral("UGX 0"));
        screen->processButton()->click();
        QCOMPARE(f.snackText(), QStringLiteral("Please select at least one item to return"));
        QCOMPARE(f.fx.backend.requestCount("POST", "/returns/"), 0);
        tick(tile);
        QCOMPARE(screen->lines().at(0).returnQuantity, 2);
        QCOMPARE(screen->totalRefundText(), QStringLiteral("UGX 3,000"));
    }

    // A line sold zero times cannot be ticked, while its neighbour can.
    void aLineSoldLessThanOnceCannotBeTicked()
    {
        ReturnsFixture f;
        auto *screen = openWithSale(f, f.seedSale({{"Rice", 0, 1500}, {"Oil", 1, 800}}));
        QVERIFY(!screen->tile(0)->checkBox()->isEnabled());
        QVERIFY(screen->tile(1)->checkBox()->isEnabled());
    }

    // Empty notes are sent as null; whitespace is sent untrimmed.
    void theRequestCarriesTheTickedLinesInOrder_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<Json>("sentNotes");
        QTest::newRow("empty notes go as null") << QString() << Json();
        QTest::newRow("blanks go as typed") << QStringLiteral("   ") << Json("   ");
    }
    // Lines are ticked last-first, yet the request lists them in sale order. The refund is Rice at
    // 2 × 1,500 plus Oil at 1 × 800 = UGX 3,800. Reason index 2 is not_satisfied, refund index 2
    // is credit_note, every item has condition new, and return_date is today according to Clock.
    void theRequestCarriesTheTickedLinesInOrder()
    {
        QFETCH(QString, notes);
        QFETCH(Json, sentNotes);
        ReturnsFixture f;
        const Json sale = f.seedSale({{"Rice", 2, 1500}, {"Soap", 4, 300}, {"Oil", 1, 800}});
        auto *screen = openWithSale(f, sale);
        QTRY_VERIFY(!f.holder().value().isLoading());
        tick(screen->tile(2));
        tick(screen->tile(0));
        screen->tile(0)->plusButton()->click();
        QCOMPARE(screen->totalRefundText(), QStringLiteral("UGX 3,800"));
        screen->reasonDropdown()->setCurrentIndex(2);
        screen->refundMethodDropdown()->setCurrentIndex(2);
        screen->notesInput()->setText(notes);
        screen->processButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/returns/"), 1);
        const Json &lines = sale["items"];
        const Json expected{
            {"sale_id", sale["id"]},
            {"return_date", json::toStd(Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")))},
            {"reason", "not_satisfied"},
            {"refund_method", "credit_note"},
            {"notes", sentNotes},
            {"items", Json::array({{{"sale_item_id", lines[0]["id"]}, {"product_id", "p1"}, {"quantity", 2}, {"condition", "new"}},
                                   {{"sale_item_id", lines[2]["id"]}, {"product_id", "p3"}, {"quantity", 1}, {"condition", "new"}}})}};
        // The dumped texts are compared so that a mismatch prints both payloads whole.
        QCOMPARE(QString::fromStdString(lastPost(f).dump()), QString::fromStdString(expected.dump()));
    }

    // The screen reports submitting as soon as the button is pressed. On success it moves to the
    // returns list, which holds one return of 1 × 1,500.
    void aProcessedReturnShowsInTheList()
    {
        ReturnsFixture f;
        auto *screen = openWithSale(f, f.seedSale({{"Rice", 2, 1500}}));
        QTRY_VERIFY(!f.holder().value().isLoading());
        tick(screen->tile(0));
        screen->processButton()->click();
        QVERIFY(screen->isSubmitting());
        QTRY_COMPARE(f.snackText(), QStringLiteral("Return processed successfully"));
        QCOMPARE(f.snackColor(), AppTheme::successColor);
        auto *list = f.current<SaleReturnsScreen>();
        QVERIFY(list);
        QCOMPARE(list->shownView(), QStringLiteral("list"));
        QCOMPARE(f.holder().value().value().size(), 1);
        QCOMPARE(f.holder().value().value().at(0).total, 1500.0);
    }

    // After a 500, the screen stays put with its ticked line at 2. The second press succeeds and
    // reuses the first attempt's Idempotency-Key.
    void aServerErrorKeepsTheChoicesAndTheKey()
    {
        ReturnsFixture f;
        auto *screen = openWithSale(f, f.seedSale({{"Rice", 3, 1500}}));
        tick(screen->tile(0));
        screen->tile(0)->plusButton()->click();
        f.fx.backend.scriptOnce("POST", "/returns/", BackendReply::json(500, Json::object()));
        screen->processButton()->click();
        QTRY_COMPARE(f.snackText(), notCreatedText);
        QTRY_VERIFY(!screen->isSubmitting());
        QCOMPARE(f.current<ProcessReturnScreen>(), screen);
        QCOMPARE(screen->lines().at(0).returnQuantity, 2);
        QVERIFY(screen->lines().at(0).selected);
        screen->processButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Return processed successfully"));
        const auto posts = f.fx.backend.requests("POST", "/returns/");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
    }

    // The reply comes 400 ms after the request, beyond the 150 ms receive timeout, so the app
    // reports failure while the backend still stores the return. Pressing again sends the same
    // Idempotency-Key, and the backend still holds only one return.
    void aLostReplyPressedAgainRefundsOnce()
    {
        ReturnsFixture f;
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(150);
        auto *screen = openWithSale(f, f.seedSale({{"Rice", 3, 1500}}));
        QTRY_VERIFY(!f.holder().value().isLoading());
        tick(screen->tile(0));
        f.fx.backend.scriptOnce("POST", "/returns/", BackendReply::route().after(400));
        screen->processButton()->click();
        QTRY_COMPARE(f.snackText(), notCreatedText);
        QTRY_VERIFY(!screen->isSubmitting());
        QTRY_COMPARE(f.returns->size(), 1); // the backend made it after all
        screen->processButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Return processed successfully"));
        const auto posts = f.fx.backend.requests("POST", "/returns/");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
        QCOMPARE(f.returns->size(), 1);
    }

    // With no connectivity and a refused backend, the return is queued: the screen moves to the
    // returns list with a warning snack, and one request is pending. Once the backend resumes, a
    // single sync pass replays it, leaving one POST, one return and an empty queue.
    void aReturnKeptOfflineClosesAndIsRecordedOnceOnReplay()
    {
        ReturnsFixture f;
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store;
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        auto *screen = openWithSale(f, f.seedSale({{"Rice", 3, 1500}}));
        QTRY_VERIFY(!f.holder().value().isLoading());
        tick(screen->tile(0));
        f.fx.backend.refuse();
        screen->processButton()->click();
        QTRY_VERIFY(f.current<SaleReturnsScreen>());
        QCOMPARE(f.snackText(), keptText);
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        // The list is empty because nothing reached the backend.
        QCOMPARE(f.current<SaleReturnsScreen>()->shownView(), QStringLiteral("empty"));
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));

        QVERIFY(f.fx.backend.resume());
        OfflineSyncService &sync = OfflineSyncService::instance();
        sync.initialize(f.fx.client(), f.fx.secureStorage());
        QCoro::waitFor(sync.syncOfflineQueue());
        sync.dispose();
        QCOMPARE(f.returns->size(), 1);
        // Only one POST is counted, so the refused attempt is not among the recorded requests.
        QCOMPARE(f.fx.backend.requestCount("POST", "/returns/"), 1);
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
    }
};

TESOKA_TEST(ProcessReturnScreenTest);
#include "ProcessReturnScreenTest.moc"
