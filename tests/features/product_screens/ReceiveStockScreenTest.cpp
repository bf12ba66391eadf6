/*
 * Drives the receive-stock screen through the fixture's router against the backend double and
 * checks the two requests it sends: a POST that creates a one-line purchase, then a POST that
 * receives that line. The checks cover request bodies, Idempotency-Key headers, the stock that
 * results, and the messages shown. init gives every test function, and every data row, a fresh
 * ScopedStore and fixture, and cleanup drops them in reverse order. The helpers open the form and
 * wait for its suppliers, fill the fields, press the button, and count recorded requests.
 * Data-driven cases cover field validation and malformed purchase replies.
 */
#include "ProductScreenFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "features/inventory/screens/AddProductParts.h"
#include "support/ScopedStore.h"
#include "support/SupplierRoutes.h"
#include "support/TestRunner.h"

#include <QComboBox>

using add_product_detail::ChoiceBlock;

namespace {

QString js(const Json &value)
{
    // Payloads are compared as dumped JSON text, so a failing QCOMPARE prints both bodies in full.
    return json::toQString(value.dump());
}

// The tail of the message shown when the purchase exists but its receipt failed; the tests match
// it with endsWith.
const QString recordedSuffix = QStringLiteral(" The purchase was recorded; press the button again to receive it.");

} // namespace

// The receive-stock screen against the backend double: the one-line purchase
// and its receipt, the field checks, and a failed receipt pressed again.
// The store's clock stands at 10 March 2024.
class ReceiveStockScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedStore> m_store;
    std::unique_ptr<ProductScreenFixture> m_fixture;

    // The form counts as ready once the supplier dropdown has entries; the result is nullptr when
    // the page is not a ReceiveStockScreen or qWaitFor's default five-second wait runs out.
    ReceiveStockScreen *openForm(const QString &productId)
    {
        auto *screen = m_fixture->open<ReceiveStockScreen>(QStringLiteral("/inventory/receive/") + productId);
        const bool ready = screen && QTest::qWaitFor([screen] {
            return screen->supplierBlock() && screen->supplierBlock()->dropdown()->count() > 0;
        });
        return ready ? screen : nullptr;
    }

    // Fills the form; an empty supplier name chooses none.
    static void fill(ReceiveStockScreen *screen, const QString &supplier, const QString &quantity, const QString &price,
                     const QString &invoice = {}, const QString &notes = {})
    {
        // An empty name leaves the dropdown as it is; an unknown name makes findText return -1,
        // which clears the selection.
        if (!supplier.isEmpty()) {
            QComboBox *dropdown = screen->supplierBlock()->dropdown();
            dropdown->setCurrentIndex(dropdown->findText(supplier));
        }
        // All four fields are written on every call, so the screen's defaults, such as the
        // quantity "1", never leak into a case.
        screen->quantityInput()->setText(quantity);
        screen->priceInput()->setText(price);
        screen->invoiceInput()->setText(invoice);
        screen->notesInput()->setText(notes);
    }

    static void press(ReceiveStockScreen *screen) { QTest::mouseClick(screen->receiveButton(), Qt::LeftButton); }

    // Counts are taken by route pattern: ":id" matches the receipt of any purchase, and the tests
    // compare concrete paths separately.
    int purchaseCount() { return m_fixture->backend().requestCount("POST", "/purchases/"); }
    int receiptCount() { return m_fixture->backend().requestCount("POST", "/purchases/:id/receive/"); }
    // The last stored purchase, which these tests take to be the one the screen just created.
    Json purchaseReply() { return m_fixture->backend().collection("/purchases/").items().back(); }
    // Dereferences without a check, so the product id must exist in the store.
    qint64 stockOf(const QString &id) { return (*m_fixture->products().get(id))["quantity"].get<qint64>(); }

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<ScopedStore>();
        m_fixture = std::make_unique<ProductScreenFixture>();
    }
    void cleanup()
    {
        // The fixture goes first because its backend and screens are built while the store is in
        // place.
        m_fixture.reset();
        m_store.reset();
    }

    // The detail sheet is opened first and the form is pushed over it, so a successful receipt
    // pops back to the sheet instead of the list.
    void aDeliveryIsBookedAsOnePurchaseAndReceivedAtOnce()
    {
        ProductDetailScreen *sheet = m_fixture->open<ProductDetailScreen>("/inventory/detail/1");
        QVERIFY(sheet);
        m_fixture->router->push("/inventory/receive/1");
        auto *screen = qobject_cast<ReceiveStockScreen *>(m_fixture->router->currentPage());
        // The demo data has exactly two active suppliers.
        QTRY_VERIFY(screen->supplierBlock() && screen->supplierBlock()->dropdown()->count() == 2);
        QCOMPARE(screen->findChild<QLabel *>("productName")->text(), QStringLiteral("Mineral Water 500ml"));
        QCOMPARE(screen->findChild<QLabel *>("currentStock")->text(), QStringLiteral("Current stock: 120 pcs"));
        QCOMPARE(screen->quantityInput()->text(), QStringLiteral("1"));
        // Read before the press so the assertion at the end can show the sheet fetched the product
        // again.
        const int productReads = m_fixture->backend().requestCount("GET", "/products/1/");

        // Invoice and notes have surrounding spaces, which the expected bodies below show are
        // trimmed.
        fill(screen, "Jinja Fresh Supplies", "24", "450", "  INV-2291 ", " Delivered by van ");
        press(screen);
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory/detail/1"));
        QCOMPARE(m_fixture->snackText(), QStringLiteral("Stock received and added as a FIFO cost layer"));

        QCOMPARE(purchaseCount(), 1);
        const RecordedRequest purchase = *m_fixture->backend().firstRequest("POST", "/purchases/");
        // The second stored supplier is the one chosen by name, "Jinja Fresh Supplies".
        const Json supplierId = m_fixture->backend().collection("/suppliers/").items().at(1)["id"];
        // The date comes from the store clock (10 March 2024); nothing is paid, the method is
        // cash, and the single line carries the price as the number 450.0.
        QCOMPARE(js(purchase.json()),
                 js(Json{{"supplier_id", supplierId},
                         {"invoice_number", "INV-2291"},
                         {"purchase_date", "2024-03-10"},
                         {"paid_amount", 0},
                         {"payment_method", "cash"},
                         {"notes", "Delivered by van"},
                         {"items", Json::array({Json{{"product_id", "1"}, {"quantity", 24}, {"unit_price", 450.0}}})}}));
        const Json created = purchaseReply();
        QCOMPARE(receiptCount(), 1);
        const RecordedRequest receipt = *m_fixture->backend().firstRequest("POST", "/purchases/:id/receive/");
        // The receipt goes to the purchase returned by the create call and names its first line's
        // id, with unit_cost equal to the price typed.
        QCOMPARE(receipt.path, QStringLiteral("/purchases/%1/receive/").arg(json::toQString(created["id"].get<std::string>())));
        QCOMPARE(js(receipt.json()),
                 js(Json{{"items", Json::array({Json{{"purchase_item_id", created["items"][0]["id"]},
                                                     {"quantity", 24},
                                                     {"unit_cost", 450.0}}})},
                         {"notes", "Delivered by van"}}));
        // 120 in stock plus 24 received gives 144.
        QCOMPARE(stockOf("1"), qint64(144));
        // The sheet below shows the product fetched again, and the shared list reloads.
        QTRY_COMPARE(sheet->findChild<QLabel *>("value:Current Stock")->text(), QStringLiteral("144 pcs"));
        QVERIFY(m_fixture->backend().requestCount("GET", "/products/1/") > productReads);
        QTRY_VERIFY(m_fixture->backend().requestCount("GET", "/products/") >= 1);
    }

    // Whitespace-only invoice and notes are sent as null in the purchase, and the receipt leaves
    // out its notes key; a zero price is accepted and sent as 0.0.
    void blankInvoiceAndNotesGoAsNull()
    {
        ReceiveStockScreen *screen = openForm("2");
        QVERIFY(screen);
        fill(screen, "Kampala Wholesale Ltd", "6", "0", "   ", "  ");
        press(screen);
        QTRY_COMPARE(receiptCount(), 1);
        const Json purchase = m_fixture->backend().firstRequest("POST", "/purchases/")->json();
        QCOMPARE(js(purchase["invoice_number"]), QStringLiteral("null"));
        QCOMPARE(js(purchase["notes"]), QStringLiteral("null"));
        QCOMPARE(js(purchase["items"][0]["unit_price"]), QStringLiteral("0.0"));
        const Json receipt = m_fixture->backend().firstRequest("POST", "/purchases/:id/receive/")->json();
        QVERIFY(!receipt.contains("notes"));
    }

    // An empty message column means that field must show no error, and an empty snack column means
    // no snack bar. Quantities must be whole and between 1 and 1000000. A 20-digit value does not
    // fit in 64 bits and gets the "above zero" message, not "too large". A missing supplier is
    // reported in the snack bar even while a field error shows.
    void fieldsAndSupplierAreCheckedOnPress_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantityMessage");
        QTest::addColumn<QString>("priceMessage");
        QTest::addColumn<QString>("snack");
        const QString tooFew = QStringLiteral("Enter a quantity above zero");
        const QString badPrice = QStringLiteral("Enter a valid buying price");
        const QString noSupplier = QStringLiteral("Select a supplier before receiving stock");
        const QString supplier = QStringLiteral("Kampala Wholesale Ltd");
        QTest::newRow("quantity 0") << supplier << "0" << "100" << tooFew << "" << "";
        QTest::newRow("negative quantity") << supplier << "-3" << "100" << tooFew << "" << "";
        QTest::newRow("decimal quantity") << supplier << "2.5" << "100" << tooFew << "" << "";
        QTest::newRow("empty quantity") << supplier << "" << "100" << tooFew << "" << "";
        QTest::newRow("quantity over the limit") << supplier << "1000001" << "100" << "Quantity is too large" << ""
                                                 << "";
        QTest::newRow("quantity beyond 64 bits") << supplier << "99999999999999999999" << "100" << tooFew << "" << "";
        QTest::newRow("negative price") << supplier << "3" << "-1" << "" << badPrice << "";
        QTest::newRow("empty price") << supplier << "3" << "" << "" << badPrice << "";
        QTest::newRow("letters") << supplier << "3" << "abc" << "" << badPrice << "";
        QTest::newRow("no supplier, empty price") << "" << "3" << "" << "" << badPrice << noSupplier;
        QTest::newRow("no supplier, valid fields") << "" << "3" << "100" << "" << "" << noSupplier;
    }

    // Errors appear only after the press; in every row the screen is left idle and no purchase is
    // posted.
    void fieldsAndSupplierAreCheckedOnPress()
    {
        QFETCH(QString, supplier);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, quantityMessage);
        QFETCH(QString, priceMessage);
        QFETCH(QString, snack);
        ReceiveStockScreen *screen = openForm("3");
        QVERIFY(screen);
        fill(screen, supplier, quantity, price);
        QVERIFY(!screen->quantityInput()->errorText()); // nothing is checked while typing
        press(screen);
        QCOMPARE(screen->quantityInput()->errorText().value_or(QString()), quantityMessage);
        QCOMPARE(screen->priceInput()->errorText().value_or(QString()), priceMessage);
        QCOMPARE(m_fixture->snackText(), snack);
        QVERIFY(!screen->isSaving());
        QCOMPARE(purchaseCount(), 0);
    }

    // The inactive supplier is left out and the new active one follows the two seeded ones;
    // nothing is preselected, so the index stays -1.
    void onlyActiveSuppliersAreOffered()
    {
        addSupplier(m_fixture->backend(), Json{{"name", "Closed Traders"}, {"is_active", false}});
        addSupplier(m_fixture->backend(), Json{{"name", "Entebbe Dairy"}});
        ReceiveStockScreen *screen = openForm("3");
        QVERIFY(screen);
        QTRY_COMPARE(screen->supplierBlock()->dropdown()->count(), 3);
        QStringList names;
        for (int i = 0; i < screen->supplierBlock()->dropdown()->count(); ++i)
            names << screen->supplierBlock()->dropdown()->itemText(i);
        QCOMPARE(names, (QStringList{"Kampala Wholesale Ltd", "Jinja Fresh Supplies", "Entebbe Dairy"}));
        QCOMPARE(screen->supplierBlock()->dropdown()->currentIndex(), -1);
    }

    // The first receipt call fails with 503 after the purchase was created. The screen keeps that
    // purchase's id, so the second press posts only a new receipt to the same path under the same
    // Idempotency-Key, carrying the new quantity and price.
    void aFailedReceiptIsRetriedWithoutASecondPurchase()
    {
        ReceiveStockScreen *screen = openForm("6");
        QVERIFY(screen);
        m_fixture->backend().scriptOnce("POST", "/purchases/:id/receive/",
                                        BackendReply::detail(503, "Stock service unavailable"));
        fill(screen, "Kampala Wholesale Ltd", "10", "3700", "INV-77");
        press(screen);
        QTRY_VERIFY(m_fixture->snackText().startsWith(QStringLiteral("Could not receive stock: ")));
        QVERIFY2(m_fixture->snackText().endsWith(recordedSuffix), qPrintable(m_fixture->snackText()));
        QVERIFY(!screen->isSaving());
        QCOMPARE(purchaseCount(), 1);
        QCOMPARE(receiptCount(), 1);
        const Json created = purchaseReply();
        QCOMPARE(screen->pendingPurchaseId(), std::optional<QString>(json::toQString(created["id"].get<std::string>())));
        // A failed receipt leaves product 6 at its stock of 80.
        QCOMPARE(stockOf("6"), qint64(80));

        // Pressed again with another quantity: one more receipt of the same line, no new purchase.
        screen->quantityInput()->setText(QStringLiteral("9"));
        screen->priceInput()->setText(QStringLiteral("3650.5"));
        press(screen);
        // The form was opened directly, not over the sheet, so success returns to the inventory
        // list.
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        QCOMPARE(m_fixture->snackText(), QStringLiteral("Stock received and added as a FIFO cost layer"));
        QCOMPARE(purchaseCount(), 1);
        QCOMPARE(receiptCount(), 2);
        const QList<RecordedRequest> receipts = m_fixture->backend().requests("POST", "/purchases/:id/receive/");
        QCOMPARE(receipts[1].path, receipts[0].path);
        QVERIFY(!receipts[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(receipts[1].header("Idempotency-Key"), receipts[0].header("Idempotency-Key"));
        QCOMPARE(js(receipts[1].json()["items"]),
                 js(Json::array({Json{{"purchase_item_id", created["items"][0]["id"]},
                                      {"quantity", 9},
                                      {"unit_cost", 3650.5}}})));
        // 80 plus the 9 from the second receipt gives 89; the 10 typed first was never received.
        QCOMPARE(stockOf("6"), qint64(89));
    }

    void aCreateWhoseReplyWasLostIsRepeatedUnderItsKey()
    {
        // ScopedDurations restores the durations afterwards; the fixture is rebuilt so its client
        // picks up the one-second timeout.
        ScopedDurations durations;
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(1000);
        m_fixture.reset();
        m_fixture = std::make_unique<ProductScreenFixture>(); // its client waits a second for an answer
        ReceiveStockScreen *screen = openForm("6");
        QVERIFY(screen);
        const size_t seeded = m_fixture->backend().collection("/purchases/").items().size();
        // The backend creates the purchase, but its answer never arrives.
        m_fixture->backend().scriptOnce("POST", "/purchases/", BackendReply::route().held());
        fill(screen, "Kampala Wholesale Ltd", "10", "3700");
        press(screen);
        QTRY_COMPARE(m_fixture->snackText(),
                     QStringLiteral("Could not receive stock: Connection timed out. Please check your internet."));
        QVERIFY(!screen->isSaving());
        // No receipt is attempted while the create's outcome is unknown.
        QCOMPARE(receiptCount(), 0);

        // The repeated create reuses the first key, and the store gains only one purchase, so the
        // lost create is not doubled; stock goes from 80 to 90.
        press(screen);
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        QCOMPARE(m_fixture->snackText(), QStringLiteral("Stock received and added as a FIFO cost layer"));
        const QList<RecordedRequest> creates = m_fixture->backend().requests("POST", "/purchases/");
        QCOMPARE(creates.size(), 2);
        QVERIFY(!creates[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(creates[1].header("Idempotency-Key"), creates[0].header("Idempotency-Key"));
        QCOMPARE(m_fixture->backend().collection("/purchases/").items().size(), seeded + 1);
        QCOMPARE(receiptCount(), 1);
        QCOMPARE(stockOf("6"), qint64(90));
    }

    // A create the backend refused outright is retried under a new key, unlike the lost reply
    // above.
    void aRefusedCreateTakesAFreshKey()
    {
        ReceiveStockScreen *screen = openForm("6");
        QVERIFY(screen);
        m_fixture->backend().scriptOnce("POST", "/purchases/", BackendReply::detail(400, "Supplier is inactive"));
        fill(screen, "Kampala Wholesale Ltd", "10", "3700");
        press(screen);
        QTRY_VERIFY(m_fixture->snackText().startsWith(QStringLiteral("Could not receive stock: ")));
        press(screen);
        QTRY_COMPARE(m_fixture->router->location(), QStringLiteral("/inventory"));
        const QList<RecordedRequest> creates = m_fixture->backend().requests("POST", "/purchases/");
        QCOMPARE(creates.size(), 2);
        QVERIFY(creates[1].header("Idempotency-Key") != creates[0].header("Idempotency-Key"));
    }

    // Three replies that each fail to give exactly one line with an id: no line, two lines, and
    // one line without an id.
    void aPurchaseWithoutOneReceivableLineIsNotReceived_data()
    {
        QTest::addColumn<Json>("items");
        QTest::newRow("no line") << Json::array();
        QTest::newRow("two lines") << Json::array({Json{{"id", "11"}, {"product_id", "4"}, {"quantity", 2}},
                                                   Json{{"id", "12"}, {"product_id", "4"}, {"quantity", 3}}});
        QTest::newRow("a line without id") << Json::array({Json{{"product_id", "4"}, {"quantity", 2}}});
    }

    void aPurchaseWithoutOneReceivableLineIsNotReceived()
    {
        QFETCH(Json, items);
        // Scripted before the form opens, so the first create the screen sends gets this reply.
        m_fixture->backend().scriptOnce("POST", "/purchases/",
                                        BackendReply::json(201, {{"id", "41"}, {"purchase_number", "PO-00041"},
                                                                 {"items", items}}));
        ReceiveStockScreen *screen = openForm("4");
        QVERIFY(screen);
        fill(screen, "Kampala Wholesale Ltd", "2", "2400");
        press(screen);
        QTRY_COMPARE(m_fixture->snackText(),
                     QStringLiteral("Could not receive stock: The purchase order was created without a receivable line."));
        QCOMPARE(receiptCount(), 0);
        // The screen must neither receive nor keep the purchase as pending for a later press.
        QVERIFY(!screen->pendingPurchaseId());
        QVERIFY(!screen->isSaving());
    }

    void bothCallsStayOutOfTheOfflineQueue()
    {
        // The offline queue is set up for this shop so the test can show that nothing is added to
        // it.
        DatabaseHelper::instance().initializeForShop(m_fixture->signedIn.shopId());
        OfflineQueueService::instance().initialize();
        ReceiveStockScreen *screen = openForm("5");
        QVERIFY(screen);
        fill(screen, "Kampala Wholesale Ltd", "2", "1700");
        // With the backend refusing connections, the create fails as no connection; purchaseCount
        // ends at 1, so the refused attempt is not recorded.
        m_fixture->backend().refuse();
        press(screen);
        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Could not receive stock: No internet connection. Please check your network."));
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());

        // The purchase went through, its receipt did not: that one is not queued either.
        m_fixture->backend().resume();
        // The receipt is held until the backend refuses again, which makes it fail after the
        // purchase was created, as the recorded suffix shows.
        m_fixture->backend().scriptOnce("POST", "/purchases/:id/receive/", BackendReply::hold());
        press(screen);
        QTRY_COMPARE(m_fixture->backend().heldRequestCount(), 1);
        m_fixture->backend().refuse();
        QTRY_VERIFY(m_fixture->snackText().endsWith(recordedSuffix));
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
        QCOMPARE(purchaseCount(), 1);
    }

    // The product fetch fails with 500: the screen shows only the detail text from the reply and
    // has no receive button.
    void aProductThatCannotBeLoadedShowsOnlyTheMessage()
    {
        m_fixture->backend().scriptOnce("GET", "/products/9/", BackendReply::detail(500, "Database unavailable"));
        auto *screen = m_fixture->open<ReceiveStockScreen>("/inventory/receive/9");
        QVERIFY(screen);
        QTRY_VERIFY(screen->findChild<QLabel *>("loadFailure"));
        QCOMPARE(screen->findChild<QLabel *>("loadFailure")->text(), QStringLiteral("Database unavailable"));
        QVERIFY(!screen->receiveButton());
    }
};

TESOKA_TEST(ReceiveStockScreenTest);
#include "ReceiveStockScreenTest.moc"
