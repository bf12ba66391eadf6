/*
 * Checks how StockTransfer reads and writes JSON, and how StockTransferService talks to the
 * backend double that TransferFixture sets up. It covers list query order, reply shapes, id
 * encoding, action replies and failure messages. Most tests are data-driven: each _data function
 * supplies rows whose columns its namesake fetches by name. One test fixes the clock so that
 * records without a date read as a known "now", and cleanup clears it after every test function so
 * the fixed time cannot leak. failureText reduces a task's outcome to the text a screen would
 * show.
 */
#include "TransferFixture.h"

#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "features/stock_transfers/services/StockTransferException.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// The message of the task's failure, as a screen shows it, or "(no failure)".
template<class T>
QString failureText(QCoro::Task<T> task)
{
    // Only std::exception is caught. The marker returned on success lets a test compare a failure
    // and its absence the same way.
    try {
        testing::await(std::move(task));
    } catch (const std::exception &e) {
        return getErrorMessage(e);
    }
    return QStringLiteral("(no failure)");
}

} // namespace

// The transfer records, their reader and create body, and the client's
// requests and failure messages against the backend double.
class StockTransferServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clears the clock set in readsMembersLeniently after every test function, so no other test
    // sees the fixed time.
    void cleanup() { Clock::setInstance(nullptr); }

    void readsMembersLeniently_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("date"); // ISO, UTC
        // Matches the ManualClock set in the test, in UTC with milliseconds.
        const QString now = QStringLiteral("2025-03-04T05:06:07.000Z");
        // The rows show the reader's rules. product_id wins over product, and a numeric id becomes
        // text. Quantity accepts an integer or integer text, but 2.5, "2.5", 7.0 and "abc" all
        // read as 0. An unknown or capitalized status or type falls back to pending or internal.
        // transfer_date wins over created_at. Offsets are converted: 07:30 at +03:00 becomes 04:30
        // UTC.
        QTest::newRow("number product, number quantity")
            << QByteArray(R"({"product": 42, "quantity": 7, "status": "completed", "transfer_type": "shop_to_shop",
                             "transfer_date": "2025-06-01T07:30:00+03:00"})")
            << "42" << qint64(7) << "completed" << "shop_to_shop" << "2025-06-01T04:30:00.000Z";
        QTest::newRow("product_id before product, text quantity")
            << QByteArray(R"({"product_id": "a1", "product": 42, "quantity": "7", "created_at": "2025-01-02T03:04:05Z"})")
            << "a1" << qint64(7) << "pending" << "internal" << "2025-01-02T03:04:05.000Z";
        // A null product_id counts as absent, so the product "9" is used.
        QTest::newRow("null product_id falls back")
            << QByteArray(R"({"product_id": null, "product": "9", "quantity": 2.5})") << "9" << qint64(0) << "pending"
            << "internal" << now;
        QTest::newRow("text with a decimal point") << QByteArray(R"({"quantity": "2.5"})") << "" << qint64(0)
                                                   << "pending" << "internal" << now;
        QTest::newRow("whole real") << QByteArray(R"({"quantity": 7.0})") << "" << qint64(0) << "pending" << "internal"
                                    << now;
        QTest::newRow("word") << QByteArray(R"({"quantity": "abc"})") << "" << qint64(0) << "pending" << "internal" << now;
        QTest::newRow("capital status, unknown type")
            << QByteArray(R"({"status": "COMPLETED", "transfer_type": "teleport"})") << "" << qint64(0) << "pending"
            << "internal" << now;
        QTest::newRow("transfer_date before created_at")
            << QByteArray(R"({"transfer_date": "2025-05-05T10:00:00Z", "created_at": "2025-01-01T00:00:00Z"})") << ""
            << qint64(0) << "pending" << "internal" << "2025-05-05T10:00:00.000Z";
    }
    void readsMembersLeniently()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, productId);
        QFETCH(qint64, quantity);
        QFETCH(QString, status);
        QFETCH(QString, type);
        QFETCH(QString, date);
        // Fixed before the read, since records without any date take the clock's time.
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC)));
        const StockTransfer transfer = StockTransfer::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(transfer.productId, productId);
        QCOMPARE(transfer.quantity, quantity);
        // Status and type are compared as their wire words, hence the lowercase columns.
        QCOMPARE(TransferStatuses::value(transfer.status), status);
        QCOMPARE(TransferTypes::value(transfer.transferType), type);
        // Normalized to UTC with milliseconds, so offset forms and the Z form compare alike.
        QCOMPARE(transfer.transferDate.toUTC().toString(Qt::ISODateWithMs), date);
    }

    void aDateThatIsNotTextFailsTheRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Each row has one bad date: a number, text that is not a date, or a boolean
        // completed_date. The read fails and the service reports it as an unexpected error.
        QTest::newRow("number") << QByteArray(R"({"id": 1, "transfer_date": 20250601})");
        QTest::newRow("not a date") << QByteArray(R"({"id": 1, "created_at": "yesterday"})");
        QTest::newRow("completed date") << QByteArray(R"({"id": 1, "completed_date": true})");
    }
    void aDateThatIsNotTextFailsTheRead()
    {
        QFETCH(QByteArray, json);
        TransferFixture f;
        // Added to the transfers store as written, with id 1, so getTransfer("1") fetches it and
        // the read fails on the reply.
        f.transfers->add(Json::parse(json.toStdString()));
        QVERIFY(failureText(f.service().getTransfer(QStringLiteral("1"))).startsWith("Unexpected error: "));
    }

    void theCreateBodyKeepsItsOrder_data()
    {
        QTest::addColumn<bool>("withDestination");
        QTest::addColumn<QString>("notes"); // "(none)": none
        QTest::addColumn<QByteArray>("body");
        // The body is compact JSON in a fixed key order: product, then destination_product only
        // when set, quantity as a number, transfer_type, from_location, to_location, reason, and
        // last notes. Notes is null when unset and otherwise kept unchanged, even when it is a
        // single blank.
        QTest::newRow("shop to shop")
            << true << "(none)"
            << QByteArray(R"({"product":"41","destination_product":"97","quantity":3,"transfer_type":"shop_to_shop",)"
                          R"("from_location":"A","to_location":"B","reason":"R","notes":null})");
        QTest::newRow("no destination, one blank of notes")
            << false << " "
            << QByteArray(R"({"product":"41","quantity":3,"transfer_type":"shop_to_shop",)"
                          R"("from_location":"A","to_location":"B","reason":"R","notes":" "})");
    }
    void theCreateBodyKeepsItsOrder()
    {
        QFETCH(bool, withDestination);
        QFETCH(QString, notes);
        QFETCH(QByteArray, body);
        StockTransfer transfer;
        transfer.productId = QStringLiteral("41");
        if (withDestination)
            transfer.destinationProduct = QStringLiteral("97");
        transfer.quantity = 3;
        transfer.transferType = TransferType::shopToShop;
        transfer.fromLocation = QStringLiteral("A");
        transfer.toLocation = QStringLiteral("B");
        transfer.reason = QStringLiteral("R");
        // The "(none)" marker leaves notes unset, so the first row expects null.
        if (notes != QLatin1String("(none)"))
            transfer.notes = notes;
        // dump() with no indent gives the compact form, and comparing bytes checks key order as
        // well as values.
        QCOMPARE(QByteArray::fromStdString(transfer.toJson().dump()), body);
    }

    void listFiltersGoInAFixedOrder()
    {
        TransferFixture f;
        testing::await(f.service().getTransfers());
        // status comes before transfer_type. A nullopt status is left out entirely, which leaves
        // only transfer_type=return_to_supplier.
        testing::await(f.service().getTransfers(TransferStatus::completed, TransferType::shopToShop));
        testing::await(f.service().getTransfers(std::nullopt, TransferType::returnToSupplier));
        QCOMPARE(f.listQueries(), QStringList({"", "status=completed&transfer_type=shop_to_shop",
                                               "transfer_type=return_to_supplier"}));
        QCOMPARE(f.fx.backend.requests("GET", "/stock-transfers/").first().url.query(), QString());
    }

    void readsListReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome"); // the count, or the failure's start
        // A null or missing results member reads as no transfers. A bare array, or an element that
        // is not an object, fails the read as an unexpected error. The outcome column is matched
        // as a prefix.
        QTest::newRow("null results") << QByteArray(R"({"results": null})") << "0";
        QTest::newRow("no results") << QByteArray("{}") << "0";
        QTest::newRow("two") << QByteArray(R"({"results": [{"id": 1}, {"id": 2}]})") << "2";
        QTest::newRow("bare array") << QByteArray(R"([{"id": 1}])") << "Unexpected error: ";
        QTest::newRow("element of another type") << QByteArray(R"({"results": [1]})") << "Unexpected error: ";
    }
    void readsListReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        TransferFixture f;
        f.fx.backend.scriptOnce("GET", "/stock-transfers/", BackendReply::raw(200, reply));
        QString result;
        try {
            // On success the count becomes text, so it and a failure message go through the same
            // startsWith check.
            result = QString::number(testing::await(f.service().getTransfers()).size());
        } catch (const std::exception &e) {
            result = getErrorMessage(e);
        }
        QVERIFY2(result.startsWith(outcome), qPrintable(result));
    }

    void failuresGiveTheClientsMessages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // detail is preferred over error. With neither, or with a body that is not JSON, the
        // message is "Server error: " plus the status; for example, 404 with {"x": 1} gives
        // "Server error: 404".
        QTest::newRow("detail") << 400 << QByteArray(R"({"detail": "Not enough stock"})") << "Not enough stock";
        QTest::newRow("error") << 409 << QByteArray(R"({"error": "Busy"})") << "Busy";
        QTest::newRow("detail first") << 400 << QByteArray(R"({"error": "e", "detail": "d"})") << "d";
        QTest::newRow("html page") << 500 << QByteArray("<html>oops</html>") << "Server error: 500";
        QTest::newRow("object without message") << 404 << QByteArray(R"({"x": 1})") << "Server error: 404";
    }
    void failuresGiveTheClientsMessages()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        TransferFixture f;
        f.fx.backend.scriptOnce("POST", "/stock-transfers/", BackendReply::raw(status, body));
        StockTransfer transfer;
        transfer.productId = QStringLiteral("41");
        try {
            testing::await(f.service().createTransfer(transfer));
            QFAIL("no failure");
        } catch (const StockTransferException &e) {
            QCOMPARE(e.message(), message);
            // toString prefixes "Exception: ", while getErrorMessage gives the bare message for
            // this exception type.
            QCOMPARE(e.toString(), QStringLiteral("Exception: ") + message);
            QCOMPARE(getErrorMessage(e), message);
        }
    }

    void withoutANetworkTheMessageSaysSo()
    {
        TransferFixture f;
        // With the double refusing requests, the failure text is the client's network message.
        f.fx.backend.refuse();
        QCOMPARE(failureText(f.service().getTransfers()),
                 QStringLiteral("Network error: No internet connection. Please check your network."));
    }

    void anActionReadsBothReplyForms_data()
    {
        QTest::addColumn<QString>("action");
        // complete's reply wraps the record under transfer, while cancel's reply is the record
        // itself. Both must read back the same id, name and new status.
        QTest::newRow("complete: {transfer}") << "complete";
        QTest::newRow("cancel: the transfer itself") << "cancel";
    }
    void anActionReadsBothReplyForms()
    {
        QFETCH(QString, action);
        TransferFixture f;
        // seed returns the stored record, whose id the actions use.
        const Json stored = f.seed({{"product", "41"}, {"product_name", "Rice 1kg"}});
        const QString id = json::displayText(stored["id"]);
        const StockTransfer transfer = action == QLatin1String("complete")
                                           ? testing::await(f.service().completeTransfer(id))
                                           : testing::await(f.service().cancelTransfer(id, QStringLiteral("x")));
        QCOMPARE(transfer.id, id);
        QCOMPARE(transfer.productName, QStringLiteral("Rice 1kg"));
        QCOMPARE(transfer.status, action == QLatin1String("complete") ? TransferStatus::completed
                                                                     : TransferStatus::cancelled);
        // A finished transfer is refused with the double's detail.
        QVERIFY(failureText(f.service().completeTransfer(id)).startsWith("This transfer is already"));
    }

    void anIdTravelsAsOnePathSegment()
    {
        TransferFixture f;
        // An id containing a slash must be percent-encoded as %2F so it stays one path segment,
        // both in the complete action's POST and in the detail GET.
        f.seed({{"id", "7/x"}});
        testing::await(f.service().completeTransfer(QStringLiteral("7/x")));
        QCOMPARE(f.fx.backend.requestCount("POST", "/stock-transfers/7%2Fx/complete_transfer/"), 1);
        testing::await(f.service().getTransfer(QStringLiteral("7/x")));
        QCOMPARE(f.fx.backend.requestCount("GET", "/stock-transfers/7%2Fx/"), 1);
    }

    void signingOutDropsTheListAndTheCache()
    {
        TransferFixture f;
        f.seed({{"id", "5"}});
        // Reading the list creates it and starts its load, and reading transferProvider with "5"
        // creates that id's entry.
        TransferListNotifier *list = &f.list();
        f.fx.container.read(transferProvider, QStringLiteral("5"));
        // Waits for the list's load to end before dropping the shop data.
        QTRY_VERIFY(!list->state().isLoading());
        f.fx.container.dropShopData();
        QVERIFY(!f.fx.container.exists(transferListProvider));
        QVERIFY(!f.fx.container.exists(transferProvider, QStringLiteral("5")));
    }

    void destinationsComeForTheSourceProduct()
    {
        TransferFixture f;
        // Destinations are asked for with source_product set to the source product's id, and the
        // double answers two for product 41.
        const QList<TransferDestination> destinations = testing::await(f.service().getDestinationProducts("41"));
        QCOMPARE(f.fx.backend.lastRequest("GET", "/stock-transfers/destination-products/")->query,
                 (QList<QPair<QString, QString>>{{"source_product", "41"}}));
        QCOMPARE(destinations.size(), 2);
        QCOMPARE(destinations[0].shopName, QStringLiteral("Entebbe Branch"));
        QCOMPARE(destinations[0].name, QStringLiteral("Rice 1kg"));
        // A record with no id reads its id as the text "null".
        QCOMPARE(TransferDestination::fromJson(Json::object()).id, QStringLiteral("null"));
    }
};

// The .moc include is needed for the Q_OBJECT class declared in this file.
TESOKA_TEST(StockTransferServiceTest);
#include "StockTransferServiceTest.moc"
