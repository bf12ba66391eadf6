/*
 * Drives the checkout notifier through its refusal and sale paths against the sale fixture. It
 * checks both the notifier's state and the JSON of the sale posts the fixture records. The
 * checkOut helper turns a table row into setter calls and then one of the two processing calls, so
 * every data-driven case runs in the same order: customer, then amount, then a method or splits.
 * Refusals are expected to leave an error message, a cleared processing flag and no sale post,
 * while accepted sales are read back from the first recorded post. The remaining slots cover
 * change, the offline flag, price changes, how setters merge, reset, notifications and the shop
 * position upload.
 */
#include "SaleFixture.h"
#include "core/services/LocationPlatform.h"
#include "features/auth/providers/AuthProviders.h"
#include "support/FakeLocationPlatform.h"
#include "support/TestRunner.h"

#include <QTest>

#include <cmath>

namespace {

using Lines = QList<SaleItemModel>;

// Builds one fixture line per space-separated product id; repeated spaces are skipped, so an empty
// string gives an empty basket.
Lines linesOf(const QString &productIds)
{
    Lines lines;
    for (const QString &id : productIds.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        lines << SaleFixture::line(id);
    return lines;
}

// "cash:600 card:400 credit:0"
QList<PaymentSplit> splitsOf(const QString &text)
{
    // Each part is read as method, colon, amount; reference and notes are always left empty, so
    // the test that needs them builds its splits by hand.
    QList<PaymentSplit> splits;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(QLatin1Char(':'));
        splits << PaymentSplit{PaymentMethod::fromString(fields[0]), fields[1].toDouble(), std::nullopt, std::nullopt};
    }
    return splits;
}

// Sets the checkout's choices from a table row and runs the operation it names.
std::optional<SaleModel> checkOut(SaleFixture &fx, const QString &method, double amount, const QString &customerId,
                                  const QString &customerName, const QString &splits, const Lines &lines,
                                  double total)
{
    // The customer is set first, never with a phone; an empty id or name becomes nullopt rather
    // than an empty string, so a row with only a name exercises the no-id paths.
    CurrentSaleNotifier &checkout = fx.checkout();
    checkout.setCustomer(customerId.isEmpty() ? std::nullopt : std::optional(customerId),
                         customerName.isEmpty() ? std::nullopt : std::optional(customerName), std::nullopt);
    // A negative amount means nothing was entered, so setAmountPaid is not called and the state
    // keeps no amount.
    if (amount >= 0)
        checkout.setAmountPaid(amount);
    // Split rows never set a single payment method; only the splits, the customer and the row
    // total decide the outcome.
    if (method == QLatin1String("split"))
        return testing::await(checkout.processSaleWithSplitPayments(lines, splitsOf(splits), 0, total));
    // An empty method leaves the choice unset, which the no-method row relies on.
    if (!method.isEmpty())
        checkout.setPaymentMethod(PaymentMethod::fromString(method));
    return testing::await(checkout.processSale(lines, 0, total));
}

// A tolerance of a millionth absorbs binary rounding in amounts read back from JSON, such as
// 900.90.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

} // namespace

class CurrentSaleNotifierTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void choicesThatCannotBeSoldAreRefusedWithoutARequest_data()
    {
        QTest::addColumn<QString>("method"); // "split": processSaleWithSplitPayments
        QTest::addColumn<double>("amount");  // below 0: none entered
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("customerName");
        QTest::addColumn<QString>("splits");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("message");
        QTest::newRow("no method") << "" << 1000.0 << "" << "" << "" << 1000.0 << "Please select a payment method";
        QTest::newRow("card, nothing entered") << "card" << -1.0 << "" << "" << "" << 1000.0
                                               << "Insufficient payment amount";
        // 999.99 against 1000 is short by one cent, so the check is exact to the cent rather than
        // rounded to whole units.
        QTest::newRow("cash short by a cent") << "cash" << 999.99 << "" << "" << "" << 1000.0
                                              << "Insufficient payment amount";
        // Credit needs a name: an id alone, c-1 here, is refused.
        QTest::newRow("credit without a name") << "credit" << -1.0 << "c-1" << "" << "" << 1000.0
                                               << "Please select or add a creditor for credit sales";
        QTest::newRow("no payments") << "split" << -1.0 << "c-1" << "" << "" << 1000.0 << "Add at least one payment";
        // 700 + 500 = 1200 exceeds the 1000 total.
        QTest::newRow("payments above the total") << "split" << -1.0 << "c-1" << "" << "cash:700 card:500" << 1000.0
                                                  << "Payments cannot exceed the sale total";
        // 300.31 + 600.60 = 900.91, one cent above 900.90.
        QTest::newRow("a cent above the total") << "split" << -1.0 << "" << "" << "cash:300.31 card:600.60"
                                                << 900.90 << "Payments cannot exceed the sale total";
        // 100000000000000000 in hundredths is 1e19, above the largest signed 64-bit value of about
        // 9.22e18; the row expects the same refusal as any other overpayment.
        QTest::newRow("a payment past 64 bits in hundredths")
            << "split" << -1.0 << "c-1" << "Grace" << "cash:100000000000000000" << 1000.0
            << "Payments cannot exceed the sale total";
        // 1e17 in cash is refused as insufficient rather than accepted as covering 1000.
        QTest::newRow("cash past the money limit") << "cash" << 1e17 << "" << "" << "" << 1000.0
                                                   << "Insufficient payment amount";
        // card 600 + credit 400 leaves 400 owed; a name without an id is not enough to leave that
        // balance.
        QTest::newRow("balance without a customer")
            << "split" << -1.0 << "" << "Grace" << "card:600 credit:400" << 1000.0
            << "Select a customer before leaving a payment balance.";
        // A zero credit split on a zero total still needs a customer id, and the name alone is
        // refused.
        QTest::newRow("credit alone without a customer") << "split" << -1.0 << "" << "Grace" << "credit:0" << 0.0
                                                         << "Credit sales require a customer";
    }
    void choicesThatCannotBeSoldAreRefusedWithoutARequest()
    {
        QFETCH(QString, method);
        QFETCH(double, amount);
        QFETCH(QString, customerId);
        QFETCH(QString, customerName);
        QFETCH(QString, splits);
        QFETCH(double, total);
        QFETCH(QString, message);
        SaleFixture fx;
        // Every row sells the same p4 line and passes the row's own total to the processing call.
        const auto sale = checkOut(fx, method, amount, customerId, customerName, splits, linesOf("p4"), total);
        QVERIFY(!sale);
        const CurrentSaleState &state = fx.checkout().state();
        QCOMPARE(state.errorMessage, std::optional<QString>(message));
        QVERIFY(!state.isProcessing);
        // No post reaches the backend double, so each refusal is decided before any request.
        QCOMPARE(fx.salePosts().size(), 0);
    }

    void aSaleSendsWhatWasPaid_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("customerName");
        QTest::addColumn<QString>("splits");
        QTest::addColumn<QString>("products");
        QTest::addColumn<QString>("sentMethod");
        QTest::addColumn<double>("sentPaid");
        QTest::addColumn<double>("sentChange");
        QTest::addColumn<int>("entries"); // -1: no "payments"
        // p3 totals 9500 here: paid 10000 minus change 500.
        QTest::newRow("cash with change") << "cash" << 10000.0 << "" << "" << "" << "p3" << "CASH" << 10000.0
                                          << 500.0 << -1;
        // Credit sends nothing paid and a change of -1000, the whole p4 total owed, although
        // getChange in the state never goes below 0.
        QTest::newRow("credit to a name") << "credit" << -1.0 << "" << "Grace" << "" << "p4" << "CREDIT" << 0.0
                                          << -1000.0 << -1;
        // For splits the top-level method is the first split's, CASH here, and paid is the sum 600
        // + 400.
        QTest::newRow("cash and card") << "split" << -1.0 << "" << "" << "cash:600 card:400" << "p4" << "CASH"
                                       << 1000.0 << 0.0 << 2;
        // The credit split is left out of payments, so only the card entry is sent, paid is 600
        // and the 400 owed shows as change -400.
        QTest::newRow("card and credit") << "split" << -1.0 << "c-1" << "Grace" << "card:600 credit:400" << "p4"
                                         << "CARD" << 600.0 << -400.0 << 1;
        // p5 and p6 total 900.90; in the next row 300.30 + 600.60 need not equal 900.90 exactly as
        // doubles, yet that sale is expected to pass.
        QTest::newRow("cash to the cent") << "cash" << 900.90 << "" << "" << "" << "p5 p6" << "CASH" << 900.90 << 0.0
                                          << -1;
        QTest::newRow("parts to the cent") << "split" << -1.0 << "" << "" << "cash:300.30 card:600.60" << "p5 p6"
                                           << "CASH" << 900.90 << 0.0 << 2;
    }
    void aSaleSendsWhatWasPaid()
    {
        QFETCH(QString, method);
        QFETCH(double, amount);
        QFETCH(QString, customerId);
        QFETCH(QString, customerName);
        QFETCH(QString, splits);
        QFETCH(QString, products);
        QFETCH(QString, sentMethod);
        QFETCH(double, sentPaid);
        QFETCH(double, sentChange);
        QFETCH(int, entries);
        SaleFixture fx;
        const Lines lines = linesOf(products);
        const auto sale = checkOut(fx, method, amount, customerId, customerName, splits, lines,
                                   SaleFixture::totalOf(lines));
        const CurrentSaleState &state = fx.checkout().state();
        // On refusal the error message is printed, naming the check that failed.
        QVERIFY2(sale, qPrintable(state.errorMessage.value_or("")));
        QCOMPARE(state.completedSale, sale);
        QVERIFY(!state.errorMessage && !state.isProcessing && !state.wasOffline);

        // value(0) avoids indexing an empty list when no post was made.
        const Json body = fx.salePosts().value(0).json();
        QCOMPARE(json::stringOr(body, "payment_method"), sentMethod);
        QVERIFY2(near(body["amount_paid"].get<double>(), sentPaid), body.dump().c_str());
        QVERIFY2(near(body["change"].get<double>(), sentChange), body.dump().c_str());
        // payments is counted only when present, so single-method sales must omit the key
        // entirely.
        QCOMPARE(body.contains("payments") ? int(body["payments"].size()) : -1, entries);
        QCOMPARE(json::stringOr(body, "customer_id"), customerId);
    }

    // getChange takes the total: with no amount paid it is 0, 10000 against 9500 gives 500, and
    // 10000 against 12000 gives 0 rather than -2000.
    void theChangeIsWhatWasPaidAboveTheTotal()
    {
        CurrentSaleState state;
        QCOMPARE(state.getChange(9500), 0.0);
        state.amountPaid = 10000;
        QCOMPARE(state.getChange(9500), 500.0);
        QCOMPARE(state.getChange(12000), 0.0);
    }

    void splitEntriesCarryTheirReferenceAndNotes()
    {
        SaleFixture fx;
        fx.checkout().setCustomer(QStringLiteral("c-1"), QStringLiteral("Grace"), std::nullopt);
        // The credit entry's reference is given only so that its absence from the sent payments
        // can be seen.
        const QList<PaymentSplit> splits{{PaymentMethod::mobile, 400, QStringLiteral("MM-77"), QStringLiteral("Airtel")},
                                         {PaymentMethod::credit, 600, QStringLiteral("ignored"), std::nullopt}};
        QVERIFY(testing::await(fx.checkout().processSaleWithSplitPayments(linesOf("p4"), splits, 0, 1000)));
        const Json body = fx.salePosts().value(0).json();
        // The payments array is compared as text, so key order and the 400.0 number format are
        // checked too; only the mobile entry appears, and the top-level method is taken from it.
        QCOMPARE(textOf(body["payments"]),
                 QString(R"([{"payment_method":"MOBILE","amount":400.0,"reference_number":"MM-77","notes":"Airtel"}])"));
        QCOMPARE(json::stringOr(body, "payment_method"), QString("MOBILE"));
    }

    void wasOfflineFollowsTheLastSale()
    {
        SaleFixture fx;
        CurrentSaleNotifier &checkout = fx.checkout();
        checkout.setPaymentMethod(PaymentMethod::cash);
        checkout.setAmountPaid(1000);
        // With no connection kinds the sale is kept locally under an OFFLINE- receipt and
        // wasOffline is set.
        fx.connectivity.fake.setKinds({"none"});
        const auto offline = testing::await(checkout.processSale(linesOf("p4"), 0, 1000));
        QVERIFY(offline && offline->receiptNumber.startsWith("OFFLINE-"));
        QVERIFY(checkout.state().wasOffline);
        fx.connectivity.fake.setKinds({"wifi"});
        // Back on wifi, the next sale reaches the backend, gets the first server receipt INV-0001
        // and clears wasOffline.
        const auto online = testing::await(checkout.processSale(linesOf("p4"), 0, 1000));
        QVERIFY(online);
        QCOMPARE(online->receiptNumber, QString("INV-0001"));
        QVERIFY(!checkout.state().wasOffline);
    }

    void aPriceChangeKeepsItsListUntilCleared()
    {
        SaleFixture fx;
        // The backend now prices p4 at 1100 while the line carries 1000, so the sale is refused
        // with one price change listed.
        fx.setPrice("p4", "1100.00");
        CurrentSaleNotifier &checkout = fx.checkout();
        checkout.setPaymentMethod(PaymentMethod::cash);
        checkout.setAmountPaid(1000);
        QVERIFY(!testing::await(checkout.processSale(linesOf("p4"), 0, 1000)));
        QCOMPARE(checkout.state().errorMessage,
                 std::optional<QString>("Item prices changed. Confirm the revised prices before completing the sale."));
        QCOMPARE(checkout.state().priceChanges.size(), 1);
        QVERIFY(!checkout.state().isProcessing);

        // A setter clears the error, but the price change list stays until it is cleared
        // explicitly.
        checkout.setNotes(QStringLiteral("Bag"));
        QVERIFY(!checkout.state().errorMessage);
        QCOMPARE(checkout.state().priceChanges.size(), 1);
        // Clearing price changes leaves the other choices, such as the notes, in place.
        checkout.clearPriceChanges();
        QVERIFY(checkout.state().priceChanges.isEmpty());
        QCOMPARE(checkout.state().notes, std::optional<QString>("Bag"));
    }

    void settersKeepWhatTheyAreNotGiven()
    {
        SaleFixture fx;
        CurrentSaleNotifier &checkout = fx.checkout();
        checkout.setAmountPaid(1000);
        // nullopt means no change rather than clear, so the 1000 stays.
        checkout.setAmountPaid(std::nullopt);
        QCOMPARE(checkout.state().amountPaid, std::optional<double>(1000));
        checkout.setCustomer(QStringLiteral("c-1"), QStringLiteral("Okello Traders"), QStringLiteral("0772333444"));
        checkout.setCustomerName(std::nullopt);
        QCOMPARE(checkout.state().customerName, std::optional<QString>("Okello Traders"));
        // setCustomerWithoutId drops the id and replaces the name, but its nullopt phone keeps the
        // phone set earlier.
        checkout.setCustomerWithoutId(QStringLiteral("Grace"), std::nullopt);
        QVERIFY(!checkout.state().customerId);
        QCOMPARE(checkout.state().customerPhone, std::optional<QString>("0772333444"));

        checkout.setPaymentMethod(PaymentMethod::cash);
        QVERIFY2(testing::await(checkout.processSale(linesOf("p4"), 0, 1000)),
                 qPrintable(checkout.state().errorMessage.value_or("")));
        const Json body = fx.salePosts().value(0).json();
        // The sent body has no customer_id key at all and carries the name set last.
        QVERIFY(!body.contains("customer_id"));
        QCOMPARE(json::stringOr(body, "customer_name"), QString("Grace"));
    }

    void resetStartsTheNextCheckoutClean()
    {
        SaleFixture fx;
        CurrentSaleNotifier &checkout = fx.checkout();
        checkout.setPaymentMethod(PaymentMethod::card);
        checkout.setAmountPaid(1000);
        checkout.setCustomer(QStringLiteral("c-1"), QStringLiteral("Grace"), QStringLiteral("0700111222"));
        checkout.setNotes(QStringLiteral("Gift"));
        // The sale goes offline so that wasOffline is set, giving reset a flag to clear besides
        // the choices.
        fx.connectivity.fake.setKinds({"none"});
        QVERIFY(testing::await(checkout.processSale(linesOf("p4"), 0, 1000)));
        checkout.reset();
        const CurrentSaleState &state = checkout.state();
        QVERIFY(!state.selectedPaymentMethod && !state.amountPaid && !state.customerId && !state.customerName
                && !state.customerPhone && !state.notes && !state.errorMessage && !state.completedSale);
        QVERIFY(!state.isProcessing && !state.wasOffline && state.priceChanges.isEmpty());
    }

    void aSaleIsNotified()
    {
        SaleFixture fx;
        CurrentSaleNotifier &checkout = fx.checkout();
        checkout.setPaymentMethod(PaymentMethod::cash);
        checkout.setAmountPaid(2000);
        // p7 totals 1500 and 2000 is paid; QTRY_COMPARE polls because the notification may arrive
        // after the sale returns.
        QVERIFY(testing::await(checkout.processSale(linesOf("p7"), 0, 1500)));
        QTRY_COMPARE(fx.notifications().notifications().size(), 1);
        const AppNotification notification = fx.notifications().notifications().first();
        QCOMPARE(notification.title, QString("New Sale Completed"));
        // With no customer set, the message names Walk-in Customer and shows the total, not the
        // amount paid.
        QCOMPARE(notification.message, QString("Sale INV-0001 for Walk-in Customer - UGX 1500"));
    }

    void theShopsPositionIsSentOnlyWhenAskedFor_data()
    {
        QTest::addColumn<bool>("requested");
        QTest::newRow("asked for") << true;
        QTest::newRow("not asked for") << false;
    }
    void theShopsPositionIsSentOnlyWhenAskedFor()
    {
        QFETCH(bool, requested);
        SaleFixture fx;
        // The fake is installed as the process-wide location platform and holds one queued
        // position.
        auto platform = std::make_shared<FakeLocationPlatform>();
        platform->queuePosition(GeoPosition{0.3136, 32.5811});
        LocationPlatform::setInstance(platform);
        // The session's shop is copied with the flag set either way and saved, then the test waits
        // until the auth notifier has a shop, so the checkout can see the saved flag.
        Json shop = fx.net.session["shop"];
        shop["location_update_requested"] = requested;
        testing::await(fx.net.secureStorage().saveShopData(ShopModel::fromJson(shop)));
        AuthNotifier &auth = fx.net.container.read(authProvider);
        QTRY_VERIFY(auth.state().shop());

        CurrentSaleNotifier &checkout = fx.checkout();
        checkout.setPaymentMethod(PaymentMethod::cash);
        checkout.setAmountPaid(1000);
        QVERIFY(testing::await(checkout.processSale(linesOf("p4"), 0, 1000)));
        if (requested) {
            // The upload can follow the sale's return, so the count is polled.
            QTRY_COMPARE(fx.net.backend.requestCount("POST", "/shops/update-location/"), 1);
            const Json body = fx.net.backend.lastRequest("POST", "/shops/update-location/")->json();
            QVERIFY2(near(body["latitude"].get<double>(), 0.3136) && near(body["longitude"].get<double>(), 32.5811),
                     body.dump().c_str());
        } else {
            // The flag is read before anything is awaited.
            QCOMPARE(platform->requests.size(), 0);
            QCOMPARE(platform->serviceChecks, 0);
            QCOMPARE(fx.net.backend.requestCount("POST", "/shops/update-location/"), 0);
        }
        // Removing the fake keeps later tests from reading its position.
        LocationPlatform::setInstance(nullptr);
    }
};

TESOKA_TEST(CurrentSaleNotifierTest);
#include "CurrentSaleNotifierTest.moc"
