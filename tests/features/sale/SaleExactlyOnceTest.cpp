/*
 * Pays for baskets in cash through the sale fixture while the backend double holds, closes or
 * answers sale posts. It then counts the server's sales, the request ids sent, the local queue and
 * the database rows. payCash sets the method and an exact amount before each processSale, and
 * replay() drains the offline queue. Each test therefore alternates sale attempts, backend scripts
 * and replays in a fixed order.
 */
#include "SaleFixture.h"
#include "support/TestRunner.h"

#include <QTest>

// Against the backend double, a sale is recorded exactly once whatever
// becomes of its request or its answer.
namespace {

using Lines = QList<SaleItemModel>;

// The first line sells riceBags units of p1, so changing the count gives a different basket.
Lines basket(qint64 riceBags = 1)
{
    return {SaleFixture::line("p1", 0, riceBags), SaleFixture::line("p2")};
}

std::optional<SaleModel> payCash(SaleFixture &fx, const Lines &lines)
{
    CurrentSaleNotifier &checkout = fx.checkout();
    checkout.setPaymentMethod(PaymentMethod::cash);
    // Paying exactly the total leaves no change, so only the backend's handling decides the
    // outcome.
    checkout.setAmountPaid(SaleFixture::totalOf(lines));
    return testing::await(checkout.processSale(lines, 0, SaleFixture::totalOf(lines)));
}

const QString timeoutText = QStringLiteral("Network error: Connection timeout. Please check your internet connection.");

} // namespace

class SaleExactlyOnceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aRetryAfterALostAnswerIsTheSameSale()
    {
        SaleFixture fx;
        // A 300 ms receive timeout makes the held answer fail quickly.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(300);
        // held() lets the backend record the sale without answering it.
        fx.net.backend.scriptOnce("POST", "/sales/", BackendReply::route().held());
        QVERIFY(!payCash(fx, basket()));
        QCOMPARE(fx.checkout().state().errorMessage, std::optional(timeoutText));
        QCOMPARE(fx.sales->size(), 1); // recorded, but the answer never came

        fx.checkout().reset(); // the checkout is opened again on the untouched basket
        const auto sale = payCash(fx, basket());
        QVERIFY(sale);
        QCOMPARE(sale->receiptNumber, QString("INV-0001"));
        QCOMPARE(fx.sales->size(), 1);
        // Both posts carry the same request id, so the backend returns the recorded sale instead
        // of making a second one.
        QCOMPARE(fx.requestIds().size(), 2);
        QCOMPARE(fx.requestIds()[1], fx.requestIds()[0]);

        // The next sale is a new one, and so is a basket changed after a lost answer.
        fx.net.backend.scriptOnce("POST", "/sales/", BackendReply::route().held());
        // basket(2) differs from the lost basket(1), so it gets a new id; it is held and recorded
        // too, and basket(3) after it gets yet another id, giving 3 server sales.
        QVERIFY(!payCash(fx, basket(2)));
        QVERIFY(payCash(fx, basket(3)));
        const QStringList ids = fx.requestIds();
        QCOMPARE(ids.size(), 4);
        QVERIFY(ids[2] != ids[0]);
        QVERIFY(ids[3] != ids[2]);
        QCOMPARE(fx.sales->size(), 3);
        // Held requests are released so none outlives the test.
        fx.net.backend.releaseHeldRequests();
    }

    void aConnectionClosedAfterRecordingIsReplayedOntoTheSameSale()
    {
        SaleFixture fx;
        // closed() records the sale and then drops the connection, which the checkout treats as
        // offline: it returns a local sale and queues the post.
        fx.net.backend.scriptAlways("POST", "/sales/", BackendReply::route().closed());
        const auto local = payCash(fx, basket());
        QVERIFY2(local, qPrintable(fx.checkout().state().errorMessage.value_or("")));
        QVERIFY(fx.checkout().state().wasOffline);
        QCOMPARE(fx.sales->size(), 1);
        QCOMPARE(fx.queued().size(), size_t(1));

        fx.net.backend.clearScripts();
        // With the scripts cleared the replay gets an answer, and the server still has one sale
        // because the replay reuses the request id.
        fx.replay();
        QCOMPARE(fx.sales->size(), 1);
        QVERIFY(fx.queued().empty());
        const QString serverId = json::displayText(fx.sales->items().front()["id"]);
        // The local row is replaced by one under the server id, marked synced with both items, and
        // the local id is gone.
        const auto row = DatabaseHelper::instance().getSale(serverId);
        QVERIFY(row);
        QCOMPARE(row->value("synced").toInt(), 1);
        QCOMPARE(DatabaseHelper::instance().getSaleItems(serverId).size(), size_t(2));
        QVERIFY(!DatabaseHelper::instance().getSale(local->id));
        const QStringList ids = fx.requestIds();
        QVERIFY(ids.size() >= 2); // the first post and the replay
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 1);
    }

    void aRepricedBasketIsANewRequest()
    {
        SaleFixture fx;
        fx.setPrice("p1", "220.00");
        QVERIFY(!payCash(fx, basket()));
        QCOMPARE(fx.checkout().state().priceChanges.size(), 1);

        Lines repriced = basket();
        // Matching the backend's 220 on unit price, subtotal and total makes this a different
        // basket, so it gets a new id.
        repriced[0].unitPrice = repriced[0].subtotal = repriced[0].total = 220.0;
        fx.checkout().clearPriceChanges();
        QVERIFY(payCash(fx, repriced));
        const QStringList ids = fx.requestIds();
        QCOMPARE(ids.size(), 2);
        QVERIFY(ids[1] != ids[0]);
        QCOMPARE(fx.sales->size(), 1);
    }

    void anOfflineSaleIsRecordedOnceEvenWhenItsReplayAnswerIsLost()
    {
        SaleFixture fx;
        fx.connectivity.fake.setKinds({"none"});
        const auto first = payCash(fx, basket());
        const auto second = payCash(fx, basket(2));
        QVERIFY(first && second);
        // Offline sales make no request until they are replayed.
        QCOMPARE(fx.net.backend.requests().size(), 0);
        fx.connectivity.fake.setKinds({"wifi"});

        // The first replay is applied but its answer is lost; the next pass
        // sends the same request again.
        fx.net.backend.scriptAlways("POST", "/sales/", BackendReply::route().closed());
        fx.replay();
        QCOMPARE(fx.sales->size(), 2);
        // Both sales are recorded, but both stay queued because their answers were lost.
        QCOMPARE(fx.queued().size(), size_t(2));
        fx.net.backend.clearScripts();
        fx.replay();
        QVERIFY(fx.queued().empty());
        QCOMPARE(fx.sales->size(), 2);

        QHash<QString, QSet<QByteArray>> keysById;
        for (const RecordedRequest &post : fx.salePosts())
            keysById[json::stringOr(post.json(), "client_request_id")].insert(post.header("Idempotency-Key"));
        QCOMPARE(keysById.size(), 2);
        for (const auto &keys : keysById)
            QCOMPARE(keys.size(), 1);
        for (const Json &sale : fx.sales->items()) {
            const auto row = DatabaseHelper::instance().getSale(json::displayText(sale["id"]));
            QVERIFY(row);
            QCOMPARE(row->value("synced").toInt(), 1);
        }
        // The local rows of both offline sales were replaced by server rows.
        QVERIFY(!DatabaseHelper::instance().getSale(first->id) && !DatabaseHelper::instance().getSale(second->id));
    }

    void aReplayRefusedForChangedPricesStaysUnderTheQueuesRules()
    {
        SaleFixture fx;
        fx.connectivity.fake.setKinds({"none"});
        const auto local = payCash(fx, basket());
        QVERIFY(local);
        fx.connectivity.fake.setKinds({"wifi"});
        // The backend now prices p2 at 55, so every replay is refused.
        fx.setPrice("p2", "55.00");

        for (int pass = 1; pass <= 10; ++pass) {
            fx.replay();
            const auto queued = fx.queued();
            QCOMPARE(queued.size(), size_t(1));
            // Each refused pass raises retryCount by one and keeps the item queued.
            QCOMPARE(queued[0].retryCount, pass);
        }
        // The eleventh pass moves the item to the failed requests archive instead of retrying it.
        fx.replay();
        QVERIFY(fx.queued().empty());
        const auto archived = DatabaseHelper::instance().getFailedRequests();
        QCOMPARE(archived.size(), size_t(1));
        QCOMPARE(archived[0].value("url").toString(), QString("/sales/"));
        QCOMPARE(fx.sales->size(), 0);
        // The local sale stays unsynced because it never reached the server.
        QCOMPARE(DatabaseHelper::instance().getSale(local->id)->value("synced").toInt(), 0);
    }
};

TESOKA_TEST(SaleExactlyOnceTest);
#include "SaleExactlyOnceTest.moc"
