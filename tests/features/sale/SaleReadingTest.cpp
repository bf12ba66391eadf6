/*
 * Tests how the sale feature reads sales back. It covers the query SaleService sends for a sale
 * list, how replies and failures become models or error texts, and how receipts are built locally
 * for unsynced sales or fetched from the backend. It also covers how the list notifier and the
 * receipt provider keep their state. Each test builds its own SaleFixture, scripts the backend's
 * next reply where needed, and compares against recorded requests or returned models. Local
 * receipts are checked both through getReceipt and directly through SaleService::_localReceipt on
 * hand-built rows.
 */
#include "SaleFixture.h"
#include "support/TestRunner.h"

#include <QTest>

#include <ctime>

// Registers these types so that QTest data columns and QFETCH can hold them.
Q_DECLARE_METATYPE(SalesQuery)
Q_DECLARE_METATYPE(BackendReply)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Local time runs in the zone for the scope's life.
class ScopedTimeZone
{
public:
    // Saves whether TZ was set, and its value, so the destructor can restore it exactly.
    explicit ScopedTimeZone(const QByteArray &zone) : m_saved(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C library reread TZ, so local time conversions switch zone at once.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        // Rereading after the restore returns later tests to the original zone.
        tzset();
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};

// Joins the recorded query pairs as key=value with &, in recorded order and without encoding, so
// comparisons also check the order.
QString queryOf(const RecordedRequest &request)
{
    QStringList items;
    for (const auto &[key, value] : request.query)
        items << key + QLatin1Char('=') + value;
    return items.join(QLatin1Char('&'));
}

// A sale as the backend lists it, numbered n.
Json listedSale(int n)
{
    // Invoice numbers are zero-padded to four digits, so 7 becomes INV-0007. Every sale has no
    // items and the same total and date.
    return Json{{"id", std::to_string(n)},
                {"invoice_number", QStringLiteral("INV-%1").arg(n, 4, 10, QLatin1Char('0')).toStdString()},
                {"items", Json::array()},
                {"total", "100.00"},
                {"sale_date", "2024-03-10T09:00:00Z"},
                {"shop_id", "1"}};
}

Json salesPage(int count)
{
    Json results = Json::array();
    for (int n = 1; n <= count; ++n)
        results.push_back(listedSale(n));
    // A null next link makes this the only page, and count equals the number of results.
    return Json{{"count", count}, {"next", nullptr}, {"previous", nullptr}, {"results", results}};
}

QStringList numbersOf(const SaleListState &state)
{
    QStringList numbers;
    for (const SaleModel &sale : state.sales)
        numbers << sale.receiptNumber;
    return numbers;
}

// An offline sale row with its lines, stored as the offline road stores one.
void storeOfflineSale(const DatabaseHelper::OfflineSale &sale, const QList<QVariantMap> &lines)
{
    DatabaseHelper &db = DatabaseHelper::instance();
    db.insertOfflineSale(sale);
    for (const QVariantMap &line : lines)
        db.insertSaleItem(line);
}

QVariantMap lineRow(const QString &saleId, int n, int quantity, double price, double discount, double total)
{
    // Line ids are the sale id plus _item_n, and product ids and names are numbered by n, so
    // lineRow("s", 1, ...) gives s_item_1 for p1.
    return {{"id", saleId + QStringLiteral("_item_%1").arg(n)},
            {"sale_id", saleId},
            {"product_id", QStringLiteral("p%1").arg(n)},
            {"product_name", QStringLiteral("Product %1").arg(n)},
            {"quantity", quantity},
            {"unit_price", price},
            {"discount", discount},
            {"total", total}};
}

} // namespace

class SaleReadingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theSalesQuerySendsOnlyTheFiltersGiven_data()
    {
        QTest::addColumn<SalesQuery>("query");
        QTest::addColumn<QString>("sent");
        // Without filters, only the page and the default page size of 20 are sent.
        QTest::newRow("nothing") << SalesQuery{} << "page=1&page_size=20";
        // An empty search is left out, as if it were absent.
        QTest::newRow("an empty search") << SalesQuery{.search = QString()} << "page=1&page_size=20";
        // Search text goes out untrimmed, dates lose their times, and the keys follow a fixed
        // order after page and page_size.
        QTest::newRow("every filter, in order")
            << SalesQuery{.startDate = QDateTime(QDate(2026, 12, 13), QTime(8, 30)),
                          .endDate = QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                          .search = QStringLiteral("  inv 7 "),
                          .createdById = QStringLiteral("u-2"),
                          .customerId = QStringLiteral("c-9"),
                          .pageSize = 5}
            << "page=1&page_size=5&start_date=2026-12-13&end_date=2026-12-14&search=  inv 7 &created_by_id=u-2&"
               "customer_id=c-9";
    }
    void theSalesQuerySendsOnlyTheFiltersGiven()
    {
        QFETCH(SalesQuery, query);
        QFETCH(QString, sent);
        SaleFixture fx;
        testing::await(fx.service().getSales(query));
        // Only the last GET to /sales/ is checked, which is the one this call made.
        QCOMPARE(queryOf(*fx.net.backend.lastRequest("GET", "/sales/")), sent);
    }

    void anEveningIsSentAsItsOwnLocalDay()
    {
        // Honolulu is ten hours behind UTC, so the evening falls on the next UTC day.
        ScopedTimeZone honolulu("Pacific/Honolulu");
        const QDateTime evening(QDate(2026, 12, 13), QTime(18, 30));
        QCOMPARE(evening.toUTC().date(), QDate(2026, 12, 14)); // already the next day in UTC
        SaleFixture fx;
        testing::await(fx.service().getSales({.startDate = evening, .endDate = evening}));
        const RecordedRequest request = *fx.net.backend.lastRequest("GET", "/sales/");
        // Both bounds are sent as the evening's local date, not its UTC date.
        QCOMPARE(request.queryValue("start_date"), std::optional<QString>("2026-12-13"));
        QCOMPARE(request.queryValue("end_date"), std::optional<QString>("2026-12-13"));
    }

    void salesAreReadInTheOrderSent()
    {
        SaleFixture fx;
        // Scripts the next GET to return three listed sales.
        fx.net.backend.scriptOnce("GET", "/sales/", BackendReply::json(200, salesPage(3)));
        const QList<SaleModel> sales = testing::await(fx.service().getSales());
        QCOMPARE(sales.size(), 3);
        // The first and last numbers show that the order of the results is kept.
        QCOMPARE(sales.at(0).receiptNumber, QStringLiteral("INV-0001"));
        QCOMPARE(sales.at(2).receiptNumber, QStringLiteral("INV-0003"));
    }

    void aListedSaleCarriesItsLineTotals()
    {
        SaleFixture fx;
        // p1 at 10% for a quantity of two is 400 less 40, giving 360; p2 is 50 with no discount.
        testing::await(fx.service().createSale(std::nullopt, std::nullopt, std::nullopt,
                                               {SaleFixture::line("p1", 10, 2), SaleFixture::line("p2")},
                                               std::nullopt, 500, 0, PaymentMethod::cash));
        const QList<SaleModel> sales = testing::await(fx.service().getSales());
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales.at(0).items.size(), 2);
        QCOMPARE(sales.at(0).items.at(0).total, 360.0);
        QCOMPARE(sales.at(0).items.at(1).total, 50.0);
    }

    void failuresToLoadSalesReadAsTheirTexts_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("text"); // its start when it ends with "*"
        // A reply without results fails the format check with exactly this text.
        QTest::newRow("no results") << BackendReply::json(200, Json{{"count", 0}})
                                    << "Failed to load sales: FormatException: Expected a sale list under \"results\"";
        // A sale missing its fields fails to read; only the prefix is fixed, and a detail follows
        // it.
        QTest::newRow("a sale that does not read")
            << BackendReply::json(200, Json{{"results", {Json{{"id", "1"}}}}}) << "Failed to load sales: *";
        // message takes precedence over error, error is used when message is absent, and with
        // neither the generic text is shown.
        QTest::newRow("message") << BackendReply::json(500, Json{{"message", "X"}, {"error", "Y"}}) << "X";
        QTest::newRow("error") << BackendReply::json(400, Json{{"error", "Y"}}) << "Y";
        QTest::newRow("neither") << BackendReply::json(500, Json{{"detail", "Z"}}) << "Failed to load sales";
    }
    void failuresToLoadSalesReadAsTheirTexts()
    {
        QFETCH(BackendReply, reply);
        QFETCH(QString, text);
        SaleFixture fx;
        fx.net.backend.scriptOnce("GET", "/sales/", reply);
        const QString failure = failureText(fx.service().getSales());
        // A trailing star means a prefix match that also needs text beyond the prefix.
        if (text.endsWith(QLatin1Char('*')))
            QVERIFY2(failure.startsWith(text.chopped(1)) && failure.size() > text.size(), qPrintable(failure));
        else
            QCOMPARE(failure, text);
    }

    void noReplyReadsAsANetworkError()
    {
        SaleFixture fx;
        // With the backend refusing, both the list and the receipt call should fail as network
        // errors.
        fx.net.backend.refuse();
        const QString failure = failureText(fx.service().getSales());
        // The prefix is 15 characters long, so the size check demands a detail after it.
        QVERIFY2(failure.startsWith(QStringLiteral("Network error: ")) && failure.size() > 15, qPrintable(failure));
        QCOMPARE(failureText(fx.service().getReceipt(QStringLiteral("7"))).left(15), QStringLiteral("Network error: "));
    }

    void anUnsyncedSaleHasItsReceiptBuiltLocally()
    {
        SaleFixture fx;
        // With no connectivity, the sale is stored locally and queued instead of posted.
        fx.connectivity.fake.setKinds({"none"});
        const QList<Json> payments{Json{{"payment_method", "CREDIT"}, {"amount", 207.0}}};
        // The lines are 180 and 50, 230 in all, and the sale discount of 23 leaves 207 on credit.
        const SaleModel sale = testing::await(fx.service().createSale(
            QStringLiteral("c-9"), QStringLiteral("Grace Namutebi"), std::nullopt,
            {SaleFixture::line("p1", 10), SaleFixture::line("p2")}, std::nullopt, 0, 23, PaymentMethod::credit,
            payments));
        fx.connectivity.fake.setKinds({"wifi"});
        // Clearing the recorded requests once back online lets the count below show that
        // getReceipt made no request.
        fx.net.backend.clearRequests();
        // The two-hour advance shows that the receipt keeps the time the sale was made, not the
        // time it is read.
        fx.store.clock().advance(std::chrono::hours(2));

        const ReceiptModel receipt = testing::await(fx.service().getReceipt(sale.id));
        QCOMPARE(fx.net.backend.requests().size(), 0);
        QCOMPARE(receipt.receiptNumber, sale.receiptNumber);
        QCOMPARE(receipt.footerMessage, std::optional<QString>(QStringLiteral("Offline receipt — pending sync")));
        QCOMPARE(receipt.paymentMethod, PaymentMethod(PaymentMethod::credit));
        // A credit sale with nothing paid shows no change.
        QCOMPARE(receipt.change, 0.0);
        QCOMPARE(receipt.total, 207.0);
        QCOMPARE(receipt.customerName, std::optional<QString>(QStringLiteral("Grace Namutebi")));
        // Notes were empty: the breakdown alone.
        QCOMPARE(receipt.notes,
                 std::optional<QString>(QStringLiteral(R"(Payment breakdown: [{"payment_method":"CREDIT","amount":207.0}])")));
        QCOMPARE(receipt.items.size(), 2);
        QCOMPARE(receipt.items.at(0).productName, QStringLiteral("Rice 1kg"));
        // The subtotal is the lines before their discounts: 200 plus 50.
        QCOMPARE(receipt.subtotal, 250.0);
        QCOMPARE(receipt.saleDate, QDateTime(QDate(2024, 3, 10), QTime(12, 0))); // when it was made
    }

    void aLocalReceiptTakesItsTimeInOrder_data()
    {
        QTest::addColumn<QVariant>("saleDate");
        QTest::addColumn<QVariant>("createdAt");
        QTest::addColumn<QDateTime>("shown");
        const QDate day(2026, 12, 15);
        // The rules, in order: a full sale date stands as it is; a date alone takes its time from
        // created_at; with no readable created_at it falls to midnight; an unreadable date takes
        // created_at whole.
        QTest::newRow("a day alone: the recording time")
            << QVariant("2026-12-15") << QVariant("2026-12-15T01:51:07.000") << QDateTime(day, QTime(1, 51, 7));
        QTest::newRow("a full time as it stands")
            << QVariant("2026-12-15T09:30:00") << QVariant("2026-12-15T01:51:07.000") << QDateTime(day, QTime(9, 30));
        QTest::newRow("a day alone, unrecorded: midnight")
            << QVariant("2026-12-15") << QVariant() << QDateTime(day, QTime(0, 0));
        QTest::newRow("a day alone, unreadable recording time: midnight")
            << QVariant("2026-12-15") << QVariant("soon") << QDateTime(day, QTime(0, 0));
        QTest::newRow("an unreadable day: the recording time")
            << QVariant("someday") << QVariant("2026-12-15T01:51:07.000") << QDateTime(day, QTime(1, 51, 7));
    }
    void aLocalReceiptTakesItsTimeInOrder()
    {
        QFETCH(QVariant, saleDate);
        QFETCH(QVariant, createdAt);
        QFETCH(QDateTime, shown);
        SaleFixture fx;
        // The row holds only an id and the two times, so only the date rules are exercised.
        QVariantMap row{{"id", "timed"}, {"sale_date", saleDate}};
        if (createdAt.isValid())
            row.insert(QStringLiteral("created_at"), createdAt);
        QCOMPARE(SaleService::_localReceipt(row).saleDate, shown);
    }

    void aLocalReceiptReadsTheStoredValues_data()
    {
        QTest::addColumn<std::optional<QString>>("notes");
        QTest::addColumn<std::optional<QString>>("breakdown");
        QTest::addColumn<std::optional<QString>>("shown");
        // Notes and breakdown are joined by a newline, with the breakdown behind a Payment
        // breakdown: prefix. Empty notes leave the breakdown alone, and an empty breakdown adds
        // nothing.
        QTest::newRow("notes alone") << std::optional<QString>("Gift") << std::optional<QString>()
                                     << std::optional<QString>("Gift");
        QTest::newRow("notes and breakdown")
            << std::optional<QString>("Gift") << std::optional<QString>("[1]")
            << std::optional<QString>("Gift\nPayment breakdown: [1]");
        QTest::newRow("empty notes and breakdown") << std::optional<QString>("") << std::optional<QString>("[1]")
                                                   << std::optional<QString>("Payment breakdown: [1]");
        QTest::newRow("an empty breakdown") << std::optional<QString>() << std::optional<QString>("")
                                            << std::optional<QString>();
    }
    void aLocalReceiptReadsTheStoredValues()
    {
        QFETCH(std::optional<QString>, notes);
        QFETCH(std::optional<QString>, breakdown);
        QFETCH(std::optional<QString>, shown);
        SaleFixture fx;
        DatabaseHelper::OfflineSale sale;
        sale.id = QStringLiteral("local-1");
        sale.saleNumber = QStringLiteral("OFFLINE-1710064800000");
        sale.totalAmount = 330;
        sale.discount = 25;
        sale.amountPaid = 400;
        sale.paymentMethod = QStringLiteral("CASH");
        sale.paymentStatus = QStringLiteral("paid");
        sale.saleDate = QStringLiteral("2024-03-10");
        sale.notes = notes;
        sale.paymentBreakdown = breakdown;
        // The second line's stored total is kept as it is, not worked out again.
        storeOfflineSale(sale, {lineRow(sale.id, 1, 2, 100, 10, 180), lineRow(sale.id, 2, 3, 50, 0, 149)});

        const ReceiptModel receipt = testing::await(fx.service().getReceipt(sale.id));
        QCOMPARE(receipt.notes, shown);
        QCOMPARE(receipt.items.at(0).discountAmount, 20.0);
        QCOMPARE(receipt.items.at(0).total, 180.0);
        QCOMPARE(receipt.items.at(1).discountAmount, 0.0);
        QCOMPARE(receipt.items.at(1).total, 149.0);
        // The subtotal is quantity times unit price for each line, 200 plus 150, not the sum of
        // the stored totals.
        QCOMPARE(receipt.subtotal, 350.0);
        QCOMPARE(receipt.totalDiscount, 25.0);
        // Change is the amount paid less the total, 400 − 330 = 70, while the discount of 25 is
        // the sale's own.
        QCOMPARE(receipt.change, 70.0);
        QCOMPARE(receipt.paymentMethod, PaymentMethod(PaymentMethod::cash));
        QCOMPARE(receipt.saleDate, QDateTime(QDate(2024, 3, 10), QTime(12, 0))); // recorded at the fixture's time
        // Offline receipts carry fixed texts for the shop and cashier, an empty address and no
        // phone.
        QCOMPARE(receipt.shopName, QStringLiteral("Shop details unavailable offline"));
        QCOMPARE(receipt.shopAddress, QString());
        QCOMPARE(receipt.shopPhone, std::nullopt);
        QCOMPARE(receipt.cashierName, QStringLiteral("Cashier unavailable offline"));
        QCOMPARE(receipt.customerName, std::nullopt);
    }

    void aBareLocalRowTakesEveryDefault()
    {
        SaleFixture fx;
        QVariantMap row{{"id", "bare"}, {"created_at", "2024-03-08T10:15:00"}, {"amount_paid", 5.0}};
        // A line is inserted straight into sale_items with a fractional quantity and a mismatched
        // total, to show which values the receipt uses.
        DatabaseHelper::instance().database().run(
            QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, product_name, quantity, unit_price, total) "
                           "VALUES ('bare_item_1', 'bare', 'p1', 'Rice', 2.9, 10, 29)"));
        const ReceiptModel receipt = SaleService::_localReceipt(row);
        // With no sale number, the receipt number is OFFLINE- followed by the id.
        QCOMPARE(receipt.receiptNumber, QStringLiteral("OFFLINE-bare"));
        QCOMPARE(receipt.saleDate, QDateTime(QDate(2024, 3, 8), QTime(10, 15)));
        QCOMPARE(receipt.paymentMethod, PaymentMethod(PaymentMethod::cash));
        // With no stored total, the total is 0, so the change is the whole 5 paid.
        QCOMPARE(receipt.total, 0.0);
        QCOMPARE(receipt.change, 5.0);
        QCOMPARE(receipt.items.size(), 1);
        QCOMPARE(receipt.items.at(0).quantity, 2); // truncated
        // The subtotal uses the truncated quantity, 2 × 10 = 20, not the stored 29.
        QCOMPARE(receipt.subtotal, 20.0);

        row.remove(QStringLiteral("created_at"));
        // Without any time, the sale date falls back to the clock's now; the exact comparison
        // relies on Clock::now not moving between the two reads.
        QCOMPARE(SaleService::_localReceipt(row).saleDate, Clock::now());
    }

    void aReKeyedSaleIsFetchedUnderItsServerId()
    {
        SaleFixture fx;
        fx.connectivity.fake.setKinds({"none"});
        const SaleModel local = testing::await(fx.service().createSale(
            std::nullopt, std::nullopt, std::nullopt, {SaleFixture::line("p4")}, std::nullopt, 1000, 0,
            PaymentMethod::cash));
        fx.connectivity.fake.setKinds({"wifi"});
        // Replay posts the queued sale and the backend records it under its own id. The old local
        // id then no longer finds a local row.
        fx.replay();
        QCOMPARE(fx.sales->size(), 1);
        const QString serverId = json::displayText(fx.sales->items().front()["id"]);
        QVERIFY(!DatabaseHelper::instance().getSale(local.id));

        const ReceiptModel receipt = testing::await(fx.service().getReceipt(serverId));
        // Exactly one receipt GET under the server id shows that the receipt came from the
        // backend.
        QCOMPARE(fx.net.backend.requestCount("GET", "/sales/" + serverId + "/receipt/"), 1);
        QCOMPARE(receipt.receiptNumber, QStringLiteral("INV-0001"));
        QCOMPARE(receipt.footerMessage, std::optional<QString>(QStringLiteral("Thank you for your business!")));
    }

    void theBackendsReceiptNamesTheShopAndTheCashier()
    {
        SaleFixture fx;
        const SaleModel sale = testing::await(fx.service().createSale(
            std::nullopt, QStringLiteral("Grace"), std::nullopt, {SaleFixture::line("p1", 10, 2)}, std::nullopt, 500, 0,
            PaymentMethod::cash));
        const ReceiptModel receipt = testing::await(fx.service().getReceipt(sale.id));
        // The shop name and cashier come from the signed-in session, with the user's first and
        // last names joined by a space and trimmed.
        QCOMPARE(receipt.shopName, json::stringOr(fx.net.session["shop"], "name"));
        const Json &user = fx.net.session["user"];
        QCOMPARE(receipt.cashierName,
                 (json::stringOr(user, "first_name") + QLatin1Char(' ') + json::stringOr(user, "last_name")).trimmed());
        QCOMPARE(receipt.total, 360.0);
        // Change is 500 paid less 360, and the line's discount is 10% of 400.
        QCOMPARE(receipt.change, 140.0);
        QCOMPARE(receipt.items.at(0).discountAmount, 40.0);
        QCOMPARE(receipt.items.at(0).total, 360.0);

        // An id the backend doesn't hold yields the generic receipt failure text.
        QCOMPARE(failureText(fx.service().getReceipt(QStringLiteral("404"))), QStringLiteral("Failed to load receipt"));
    }

    void aSaleIdIsSentAsOneSegment()
    {
        SaleFixture fx;
        (void)failureText(fx.service().getReceipt(QStringLiteral("a/b")));
        // A slash inside the id is percent-encoded as %2F, so the id stays one path segment under
        // /api/sales/.
        QCOMPARE(fx.net.backend.requests().last().url.path(QUrl::FullyEncoded), QStringLiteral("/api/sales/a%2Fb/receipt/"));
    }

    void theReceiptOfASaleIsFetchedOncePerId()
    {
        SaleFixture fx;
        const SaleModel sale = testing::await(fx.service().createSale(
            std::nullopt, std::nullopt, std::nullopt, {SaleFixture::line("p2")}, std::nullopt, 50, 0, PaymentMethod::cash));
        const QString path = "/sales/" + sale.id + "/receipt/";
        ProviderContainer &container = fx.net.container;
        // Reading the provider twice for the same id returns the cached receipt and makes only one
        // GET.
        const ReceiptModel first = testing::await(container.read(receiptProvider, sale.id).future());
        const ReceiptModel again = testing::await(container.read(receiptProvider, sale.id).future());
        QCOMPARE(again, first);
        QCOMPARE(fx.net.backend.requestCount("GET", path), 1);

        // After invalidation, the old value stays readable while it refreshes, and awaiting it
        // makes a second GET.
        container.invalidate(receiptProvider, sale.id);
        QVERIFY(container.read(receiptProvider, sale.id).value().isRefreshing());
        (void)testing::await(container.read(receiptProvider, sale.id).future());
        QCOMPARE(fx.net.backend.requestCount("GET", path), 2);
    }

    void aFullPageMayHaveMore_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasMore");
        // A page is taken to have more only when it is full at the default page size of 20, so 19
        // or 0 results mean the end.
        QTest::newRow("20") << 20 << true;
        QTest::newRow("19") << 19 << false;
        QTest::newRow("none") << 0 << false;
    }
    void aFullPageMayHaveMore()
    {
        QFETCH(int, count);
        QFETCH(bool, hasMore);
        SaleFixture fx;
        fx.net.backend.scriptOnce("GET", "/sales/", BackendReply::json(200, salesPage(count)));
        SaleListNotifier &list = fx.net.container.read(saleListProvider);
        // Before any load, the notifier holds the default state.
        QCOMPARE(list.state(), SaleListState{});
        testing::await(list.loadSales());
        QCOMPARE(list.state().sales.size(), count);
        QCOMPARE(list.state().hasMore, hasMore);
        QCOMPARE(list.state().isLoading, false);
        // The first load reads page 1.
        QCOMPARE(list.state().currentPage, 1);
    }

    void aFailedLoadKeepsTheSalesUntilTheNextSuccess()
    {
        SaleFixture fx;
        SaleListNotifier &list = fx.net.container.read(saleListProvider);
        fx.net.backend.scriptOnce("GET", "/sales/", BackendReply::json(200, salesPage(2)));
        testing::await(list.loadSales());

        fx.net.backend.scriptOnce("GET", "/sales/", BackendReply::json(500, Json{{"message", "Server down"}}));
        // During the failing load, the list shows loading while keeping the two earlier sales.
        auto failing = list.loadSales(std::nullopt, std::nullopt, QStringLiteral("x"));
        QVERIFY(list.state().isLoading);
        QCOMPARE(list.state().sales.size(), 2);
        testing::await(std::move(failing));
        // The failure's message becomes the error text, and the earlier sales stay shown.
        QCOMPARE(list.state().errorMessage, std::optional<QString>(QStringLiteral("Server down")));
        QCOMPARE(numbersOf(list.state()), QStringList({"INV-0001", "INV-0002"}));
        QVERIFY(!list.state().isLoading);

        fx.net.backend.scriptOnce("GET", "/sales/", BackendReply::json(200, salesPage(1)));
        auto next = list.loadSales();
        QCOMPARE(list.state().errorMessage, std::nullopt); // cleared as the load starts
        testing::await(std::move(next));
        QCOMPARE(list.state().errorMessage, std::nullopt);
        // The successful load replaces the list rather than adding to it.
        QCOMPARE(numbersOf(list.state()), QStringList({"INV-0001"}));
    }

    void onlyTheLatestLoadFillsTheList_data()
    {
        QTest::addColumn<bool>("earlierFails");
        QTest::newRow("an earlier list") << false;
        QTest::newRow("an earlier failure") << true;
    }
    void onlyTheLatestLoadFillsTheList()
    {
        QFETCH(bool, earlierFails);
        SaleFixture fx;
        SaleListNotifier &list = fx.net.container.read(saleListProvider);
        const BackendReply earlier = earlierFails ? BackendReply::json(500, Json{{"message", "Late failure"}})
                                                  : BackendReply::json(200, salesPage(3));
        // The first load's reply is held so that a second load can be answered before it.
        fx.net.backend.scriptOnce("GET", "/sales/", earlier.held());
        auto today = list.loadSales(QDateTime(QDate(2024, 3, 10), QTime(0, 0)), Clock::now());
        QTRY_COMPARE(fx.net.backend.heldRequestCount(), 1);

        // The later load is answered first ...
        fx.net.backend.scriptOnce("GET", "/sales/", BackendReply::json(200, salesPage(1)));
        testing::await(list.loadSales(Clock::now().addDays(-7), Clock::now()));
        QCOMPARE(numbersOf(list.state()), QStringList({"INV-0001"}));
        QVERIFY(!list.state().isLoading);

        // ... and the earlier one's reply, coming last, changes nothing.
        fx.net.backend.releaseHeldRequests();
        testing::await(std::move(today));
        // Whether the stale reply is a list or a failure, it leaves the later list in place, with
        // no error and loading off.
        QCOMPARE(numbersOf(list.state()), QStringList({"INV-0001"}));
        QCOMPARE(list.state().errorMessage, std::nullopt);
        QVERIFY(!list.state().isLoading);
    }

    void theStateCopyKeepsOnlyTheListAndItsMore()
    {
        SaleListState state{.sales = {SaleModel{}}, .isLoading = true, .errorMessage = QStringLiteral("E"),
                            .hasMore = false, .currentPage = 1};
        // With no arguments, the copy keeps sales and hasMore but clears loading and the error.
        const SaleListState copy = state.copyWith();
        QCOMPARE(copy.sales.size(), 1);
        QCOMPARE(copy.hasMore, false);
        QCOMPARE(copy.isLoading, false);
        QCOMPARE(copy.errorMessage, std::nullopt);
        // Passed values replace each field, and the result matches a state built from just those
        // values.
        QCOMPARE(state.copyWith(QList<SaleModel>{}, true, QStringLiteral("F"), true),
                 (SaleListState{.isLoading = true, .errorMessage = QStringLiteral("F"), .hasMore = true}));
    }
};

TESOKA_TEST(SaleReadingTest);
#include "SaleReadingTest.moc"
