/*
 * Drives SaleReturnNotifier against the fixture's scripted backend for "/returns/". The holder
 * starts its first GET as soon as the fixture creates it, so each test waits with QTRY for loading
 * to end before scripting or awaiting anything more; scriptOnce replaces only the next matching
 * request. Checks read the holder's value (loading, error or list), the outcome of createReturn
 * and the backend's request log.
 */
#include "ReturnsFixture.h"

#include "core/utils/ErrorMessages.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// Gives empty text when there is no error, so a test can compare or check a prefix whatever state
// the holder is in.
QString errorOf(const SaleReturnNotifier &holder)
{
    return holder.value().hasError() ? getErrorMessage(holder.value().error()) : QString();
}

// Builds a creation body from the sale's first line, in the member order the sent POST body is
// compared against; quantity defaults to 1.
Json requestFor(const Json &sale, qint64 quantity = 1)
{
    const Json &line = sale["items"][0];
    return Json{{"sale_id", sale["id"]},
                {"return_date", "2026-03-15"},
                {"reason", "defective"},
                {"refund_method", "cash"},
                {"notes", nullptr},
                {"items", Json::array({{{"sale_item_id", line["id"]}, {"product_id", line["product_id"]},
                                        {"quantity", quantity}, {"condition", "new"}}})}};
}

} // namespace

// The returns holder over "/returns/": it loads when created, accepts only a
// bare array, and a creation reloads the list only when the backend made
// the return.
class SaleReturnNotifierTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsTheListWhenCreated()
    {
        ReturnsFixture f;
        const Json sale = f.seedSale({{"Rice", 2, 1500}});
        // Seeded a day earlier, so the second seeded return is the newest and is listed first.
        f.seedReturn(sale, QDateTime::currentDateTime().addDays(-1));
        f.seedReturn(sale);
        SaleReturnNotifier &holder = f.holder();
        // Loading is already true right after creation, before the event loop has run.
        QVERIFY(holder.value().isLoading());
        QTRY_VERIFY(!holder.value().isLoading());
        QCOMPARE(holder.value().value().size(), 2);
        QCOMPARE(holder.value().value().at(0).returnNumber, QStringLiteral("RET-0002")); // newest first
        QCOMPARE(holder.value().value().at(0).saleInvoice, std::optional<QString>("INV-0001"));
        // The list is requested with no query parameters.
        QCOMPARE(f.fx.backend.lastRequest("GET", "/returns/")->query.size(), 0);
    }

    void anEmptyArrayIsAnEmptyList()
    {
        ReturnsFixture f;
        SaleReturnNotifier &holder = f.holder();
        QTRY_VERIFY(!holder.value().isLoading());
        QVERIFY(!holder.value().hasError());
        QVERIFY(holder.value().value().isEmpty());
    }

    void aReplyThatCannotBeReadIsAnError_data()
    {
        QTest::addColumn<QByteArray>("body");
        // A paged object is refused: only a bare array is read.
        QTest::newRow("paged object") << QByteArray(R"({"count": 0, "results": []})");
        // One unreadable element fails the whole reply rather than being skipped.
        QTest::newRow("quantity as text") << QByteArray(R"([{"id": 1, "items": [{"quantity": "2"}]}])");
        QTest::newRow("element not an object") << QByteArray(R"([1])");
    }
    void aReplyThatCannotBeReadIsAnError()
    {
        QFETCH(QByteArray, body);
        ReturnsFixture f;
        f.fx.backend.scriptOnce("GET", "/returns/", BackendReply::raw(200, body));
        SaleReturnNotifier &holder = f.holder();
        QTRY_VERIFY(!holder.value().isLoading());
        QVERIFY(holder.value().hasError());
        QCOMPARE(errorOf(holder), QStringLiteral("Failed to fetch returns: Invalid data format received."));
    }

    void aFailedCreationLeavesTheErrorAndReloadsNothing()
    {
        ReturnsFixture f;
        const Json sale = f.seedSale({{"Rice", 3, 1500}});
        SaleReturnNotifier &holder = f.holder();
        QTRY_VERIFY(!holder.value().isLoading());
        // Only the next POST fails; the GET count then stays at the one initial load, showing the
        // list was not reloaded after the failure.
        f.fx.backend.scriptOnce("POST", "/returns/", BackendReply::json(500, {{"detail", "boom"}}));
        const SaleReturnNotifier::Outcome outcome = testing::await(holder.createReturn(requestFor(sale)));
        QVERIFY(!outcome.created);
        QVERIFY(outcome.failure);
        QCOMPARE(errorOf(holder), QStringLiteral("Failed to create return: Server error. Please try again later."));
        QCOMPARE(f.fx.backend.requestCount("GET", "/returns/"), 1);
    }

    void aCreationWhoseReloadFailsStillGivesTheReturn()
    {
        ReturnsFixture f;
        const Json sale = f.seedSale({{"Rice", 3, 1500}});
        SaleReturnNotifier &holder = f.holder();
        QTRY_VERIFY(!holder.value().isLoading());
        // The next GET is the reload that follows a successful creation, so the return is made but
        // the refreshed list fails.
        f.fx.backend.scriptOnce("GET", "/returns/", BackendReply::json(503, Json::object()));
        const SaleReturnNotifier::Outcome outcome = testing::await(holder.createReturn(requestFor(sale, 2)));
        QVERIFY(outcome.created);
        // 2 returned at 1500 each gives 3000.
        QCOMPARE(outcome.created->total, 3000.0);
        QCOMPARE(outcome.created->returnNumber, QStringLiteral("RET-0001"));
        QVERIFY(errorOf(holder).startsWith(QStringLiteral("Failed to fetch returns: ")));
        // The backend's store holds the return even though the holder shows the reload's error.
        QCOMPARE(f.returns->size(), 1);
    }

    void aSuccessfulCreationHoldsTheReloadedList()
    {
        ReturnsFixture f;
        const Json sale = f.seedSale({{"Rice", 3, 1500}});
        SaleReturnNotifier &holder = f.holder();
        QTRY_VERIFY(!holder.value().isLoading());
        const auto outcome = testing::await(holder.createReturn(requestFor(sale), QStringLiteral("key-1")));
        QVERIFY(outcome.created);
        QCOMPARE(holder.value().value().size(), 1);
        const auto post = f.fx.backend.lastRequest("POST", "/returns/");
        // The key passed to createReturn travels as the Idempotency-Key header, and the body is
        // sent exactly as given.
        QCOMPARE(post->header("Idempotency-Key"), QByteArray("key-1"));
        QCOMPARE(QString::fromStdString(post->json().dump()), QString::fromStdString(requestFor(sale).dump()));
    }

    void onlyTheLatestLoadSettlesTheList()
    {
        ReturnsFixture f;
        // Holds the holder's first GET unanswered, so a later load can finish before it.
        f.fx.backend.scriptOnce("GET", "/returns/", BackendReply::route().held());
        SaleReturnNotifier &holder = f.holder(); // its first load is held
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        f.seedReturn(f.seedSale({{"Rice", 1, 500}}));
        testing::await(holder.loadReturns());
        // The second load has settled with the one seeded return.
        QCOMPARE(holder.value().value().size(), 1);
        f.fx.backend.releaseHeldRequests(); // the first load's reply: the list before the return
        // A later round trip on the same client ends after the released reply was read.
        testing::await(f.fx.client().get(QStringLiteral("/returns/")));
        // The released, older reply held an empty list; the count stays 1 because only the latest
        // load may settle the list.
        QCOMPARE(holder.value().value().size(), 1);
    }
};

TESOKA_TEST(SaleReturnNotifierTest);
#include "SaleReturnNotifierTest.moc"
