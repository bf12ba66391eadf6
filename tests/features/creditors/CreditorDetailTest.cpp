/*
 * Drives the creditor detail page through CreditorFixture. Each test seeds customers and sales on
 * the backend double, opens the page through the host's router, and then checks three things:
 * labels found by object name, the requests the double recorded, and the location the router
 * reached. The helpers below find sale cards by their "saleCard" object name and their "saleId"
 * property. The cases cover listing only credit sales, the empty state, the call button, failed
 * customer and sales loads, pull-to-refresh, and the edit link.
 */
#include "CreditorFixture.h"

#include "core/widgets/PullToRefresh.h"
#include "support/RecordingUrlOpener.h"
#include "support/TestRunner.h"

#include <QToolButton>

// Lets QTest data columns carry std::optional<QString>, which the call-button rows use for a phone
// that may be absent.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Order is whatever findChildren yields, so the tests look cards up by sale id rather than by
// position.
QList<QWidget *> saleCards(CreditorDetailScreen *screen)
{
    return screen->salesContent()->findChildren<QWidget *>(QStringLiteral("saleCard"));
}

// Yields nullptr when no card carries that id, so QVERIFY(cardOf(...)) checks that a sale is
// shown.
QWidget *cardOf(CreditorDetailScreen *screen, const QString &saleId)
{
    for (QWidget *card : saleCards(screen)) {
        if (card->property("saleId").toString() == saleId)
            return card;
    }
    return nullptr;
}

} // namespace

class CreditorDetailTest : public QObject
{
    Q_OBJECT

private slots:
    // Ann has a "CREDIT" sale, a lower-case "credit" sale and a "CASH" sale, and Bob has a credit
    // sale. Exactly two cards must appear, so the payment method is matched without regard to case
    // and Bob's sale is left out.
    void onlyCreditSalesAreListedFromOneRequest()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann Kato"), QStringLiteral("15000.00"));
        const QString other = f.addCreditor(QStringLiteral("Bob"), QStringLiteral("100.00"));
        // Five lines at 1,000 × i come to 1,000+2,000+3,000+4,000+5,000 = 15,000. That matches
        // "UGX 15,000", while "5 items" counts lines, not the quantities that sum to 15.
        const QString five = f.addCustomerSale(id, QStringLiteral("CREDIT"), 5, 3);
        const QString one = f.addCustomerSale(id, QStringLiteral("credit"), 1, 2);
        f.addCustomerSale(id, QStringLiteral("CASH"), 2, 1);
        f.addCustomerSale(other, QStringLiteral("CREDIT"), 1, 1);
        CreditorDetailScreen *screen = f.openLoadedDetail(id);

        // One request with only the customer filter in its query, so the page itself drops the
        // cash sale.
        const QList<RecordedRequest> requests = f.backend().requests("GET", "/sales/");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(CreditorFixture::queryOf(requests.first()), QStringLiteral("page=1&page_size=100&customer_id=") + id);
        QCOMPARE(screen->title(), QStringLiteral("Ann Kato"));
        QCOMPARE(f.text(screen, QStringLiteral("summaryOwed")), QStringLiteral("UGX 15,000"));
        QCOMPARE(saleCards(screen).size(), 2);

        QWidget *big = cardOf(screen, five);
        QVERIFY(big);
        QCOMPARE(f.text(big, QStringLiteral("saleItemCount")), QStringLiteral("5 items"));
        // Only the first three lines are listed; the other two are summed up in "+2 more items".
        QCOMPARE(f.texts(big, QStringLiteral("saleLine")),
                 (QStringList{"1x Product 1", "2x Product 2", "3x Product 3"}));
        QCOMPARE(f.text(big, QStringLiteral("moreItems")), QStringLiteral("+2 more items"));
        QCOMPARE(f.text(big, QStringLiteral("saleTotal")), QStringLiteral("UGX 15,000"));
        QCOMPARE(f.text(big, QStringLiteral("creditBadge")), QStringLiteral("CREDIT"));
        QVERIFY(f.text(big, QStringLiteral("saleDate")) != QStringLiteral("-"));

        QWidget *small = cardOf(screen, one);
        QVERIFY(small);
        QCOMPARE(f.text(small, QStringLiteral("saleItemCount")), QStringLiteral("1 item"));
        // With a single line there is no "moreItems" label at all, not merely an empty one.
        QVERIFY(!small->findChild<QLabel *>(QStringLiteral("moreItems")));
        // The click pushes "/receipt/<id>", which the host shows as a plain label.
        QTest::mouseClick(small, Qt::LeftButton);
        QCOMPARE(f.host->location(), QStringLiteral("/receipt/") + one);
    }

    // A customer whose only sale is cash gets the "noSales" content instead of an empty list.
    void aCustomerWithoutCreditSalesSaysSo()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("0.00"));
        f.addCustomerSale(id, QStringLiteral("CASH"), 1);
        CreditorDetailScreen *screen = f.openLoadedDetail(id);
        QCOMPARE(screen->salesContent()->objectName(), QStringLiteral("noSales"));
        QCOMPARE(f.text(screen->salesContent(), QStringLiteral("statusTitle")), QStringLiteral("No credit sales found"));
    }

    void callOpensTheTelephoneLinkWhenThereIsAPhone_data()
    {
        QTest::addColumn<std::optional<QString>>("phone");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("link");
        // Without a phone the button is disabled and no link is expected; with a phone the link is
        // "tel:" followed by the number unchanged.
        QTest::newRow("no phone") << std::optional<QString>() << false << QString();
        QTest::newRow("phone") << std::optional<QString>(QStringLiteral("0772123456")) << true << "tel:0772123456";
    }
    void callOpensTheTelephoneLinkWhenThereIsAPhone()
    {
        QFETCH(std::optional<QString>, phone);
        QFETCH(bool, enabled);
        QFETCH(QString, link);
        CreditorFixture f;
        // opener.opened gathers the URLs that the click asked to open.
        RecordingUrlOpener opener;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("100.00"), phone);
        CreditorDetailScreen *screen = f.openLoadedDetail(id);
        QCOMPARE(screen->callButton()->isEnabled(), enabled);
        // The tooltip reads "Call" whether or not there is a number.
        QCOMPARE(screen->callButton()->toolTip(), QStringLiteral("Call"));
        // The phone label exists only when the creditor has a phone.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("summaryPhone")) != nullptr, phone.has_value());
        // QAbstractButton::click does nothing on a disabled button, so the row without a phone
        // must record no URL.
        screen->callButton()->click();
        QCOMPARE(opener.opened.size(), enabled ? 1 : 0);
        if (enabled)
            QCOMPARE(opener.opened.first().toString(), link);
    }

    void aFailedSalesLoadLeavesTheRestWorking()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("100.00"));
        // Only the next GET /sales/ fails. The customer request still succeeds, so the summary and
        // the record-payment sheet must keep working.
        f.backend().scriptOnce("GET", "/sales/", BackendReply::json(500, {{"message", "Sales are down"}}));
        CreditorDetailScreen *screen = f.openLoadedDetail(id);
        QCOMPARE(screen->salesContent()->objectName(), QStringLiteral("salesError"));
        // The page's prefix is followed by the "message" member of the failed reply.
        QCOMPARE(f.text(screen, QStringLiteral("salesError")), QStringLiteral("Failed to load sales: Sales are down"));
        QCOMPARE(f.text(screen, QStringLiteral("summaryOwed")), QStringLiteral("UGX 100"));
        QVERIFY(screen->openRecordPayment());
        // QTRY waits because the sheet appears through an overlay after the call returns.
        QTRY_VERIFY(f.sheetOpen());
    }

    void aFailedCustomerLoadOffersRetry()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("100.00"));
        // The customer request fails once with 404; the retry reaches the normal route.
        f.backend().scriptOnce("GET", "/customers/" + id + "/", BackendReply::detail(404, "Not found."));
        // openDetail rather than openLoadedDetail, because this page never reaches "data" before
        // the retry.
        CreditorDetailScreen *screen = f.openDetail(id);
        QTRY_COMPARE(screen->pageState(), QStringLiteral("error"));
        // With no customer loaded, the title falls back to "Creditor Details" and the floating
        // record button stays hidden.
        QCOMPARE(screen->title(), QStringLiteral("Creditor Details"));
        QVERIFY(!screen->floatingRecordButton()->isVisibleTo(screen));
        // The customer provider's own "Failed to load customer: " is nested inside the page's
        // prefix. Only the prefix is fixed, since the rest comes from the double's reply.
        QVERIFY(f.text(screen, QStringLiteral("statusTitle")).startsWith(QStringLiteral("Failed to load creditor: Failed to load customer: ")));
        screen->findChild<CustomButton *>(QStringLiteral("retryButton"))->click();
        QTRY_COMPARE(screen->pageState(), QStringLiteral("data"));
        QCOMPARE(screen->title(), QStringLiteral("Ann"));
        QVERIFY(screen->floatingRecordButton()->isVisibleTo(screen));
    }

    void refreshingReloadsTheCustomerAndTheSales()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("100.00"));
        CreditorDetailScreen *screen = f.openLoadedDetail(id);
        // The sale is added after the first load, so only a refetch can show its card.
        const QString sale = f.addCustomerSale(id, QStringLiteral("CREDIT"), 1);
        testing::await(screen->pullToRefresh()->refresh());
        // Two requests each, one from opening and one from the refresh: the refresh reloads both
        // the sales and the customer.
        QCOMPARE(f.backend().requestCount("GET", "/sales/"), 2);
        QCOMPARE(f.backend().requestCount("GET", "/customers/" + id + "/"), 2);
        QVERIFY(cardOf(screen, sale));
    }

    void editInfoOpensTheCustomerForm()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("100.00"));
        CreditorDetailScreen *screen = f.openLoadedDetail(id);
        // The edit button pushes "/customers/edit/<id>", a label route in CreditorHost.
        screen->findChild<CustomButton *>(QStringLiteral("editInfoButton"))->click();
        QCOMPARE(f.host->location(), QStringLiteral("/customers/edit/") + id);
    }
};

TESOKA_TEST(CreditorDetailTest);
#include "CreditorDetailTest.moc"
