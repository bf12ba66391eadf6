/*
 * Checks the customer payments screen against replies from the fixture's backend double: how each
 * payment row becomes a card, how the totals show, and what happens when parts of a reply have the
 * wrong type. Helpers read the screen back through its named child labels and use "(none)" for a
 * label that is absent. Most tests script one GET reply for a stored customer and wait until the
 * screen stops loading. The last one records credit changes through the customer service and reads
 * the history the backend keeps from them.
 */
#include "CustomerScreenFixture.h"

#include "core/utils/Clock.h"
#include "features/customers/screens/CustomerPaymentsScreen.h"
#include "support/TestRunner.h"

#include <QLocale>

namespace {

// The texts of one card; reference is "(none)" when the card has no reference label.
struct Card
{
    QString title, method, date, reference;
};

QList<Card> cardsOf(QWidget *screen)
{
    QList<Card> cards;
    // Cards are taken in findChildren order; tests only index them when exactly one card exists.
    for (QWidget *card : screen->findChildren<QWidget *>(QStringLiteral("paymentCard"))) {
        auto *reference = card->findChild<QLabel *>(QStringLiteral("paymentReference"));
        cards << Card{card->findChild<QLabel *>(QStringLiteral("paymentTitle"))->text(),
                      card->findChild<QLabel *>(QStringLiteral("paymentMethod"))->text(),
                      card->findChild<QLabel *>(QStringLiteral("paymentDate"))->text(),
                      reference ? reference->text() : QStringLiteral("(none)")};
    }
    return cards;
}

QString labelText(QWidget *screen, const QString &name)
{
    auto *label = screen->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("(none)");
}

// Today's date in the cards' format, C locale (English month abbreviation and a zero-padded day),
// for rows with no readable date.
QString today()
{
    return QLocale::c().toString(Clock::now().date(), QStringLiteral("MMM dd, yyyy"));
}

} // namespace

class CustomerPaymentsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CustomerScreenFixture> m_fixture;
    CustomerScreenFixture &f() { return *m_fixture; }

    CustomerPaymentsScreen *openPayments(const QString &location)
    {
        f().host->push(location);
        auto *screen = qobject_cast<CustomerPaymentsScreen *>(f().host->currentPage());
        // Waits up to qWaitFor's default five seconds; on timeout only a warning is logged and the
        // screen is returned as it is.
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }))
            qWarning("the payments did not load");
        return screen;
    }
    // The history of a stored customer, answered with reply.
    CustomerPaymentsScreen *openAnswered(const Json &reply)
    {
        // The route carries the name as a query item, which becomes the app bar title.
        const QString id = f().add(Json{{"name", "Ann"}});
        f().backend().scriptOnce("GET", "/customers/" + id + "/payments/", BackendReply::json(200, reply));
        return openPayments("/customers/detail/" + id + "/payments?name=Ann");
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<CustomerScreenFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void aRowReadsAsPaymentOrRefund_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("date"); // empty: today
        QTest::addColumn<QString>("reference");
        // A negative amount reads as a refund of its magnitude: -500 shows "Refund: UGX 500".
        QTest::newRow("negative payment") << R"({"amount": -500, "transaction_type": "payment", "payment_method": "Cash",
                                                "payment_date": "2025-03-05T23:30:00Z"})"
                                          << "Refund: UGX 500" << "Cash" << "Mar 05, 2025" << "(none)";
        QTest::newRow("refund") << R"({"amount": 300, "transaction_type": "refund", "payment_method": "Mobile Money",
                                       "payment_date": "2025-12-31T08:00:00+03:00", "reference": "R-1"})"
                                << "Refund: UGX 300" << "Mobile Money" << "Dec 31, 2025" << "R-1";
        // transaction_type matches only in lower case, so "Refund" reads as a payment; a missing
        // method shows "Cash".
        QTest::newRow("capital Refund") << R"({"amount": 300, "transaction_type": "Refund"})"
                                        << "Payment: UGX 300" << "Cash" << "" << "(none)";
        // A method that is not text shows as its number, and 1250.5 rounds to "1,251". A null date
        // falls back to today.
        QTest::newRow("method not text") << R"({"amount": 1250.5, "payment_method": 7, "payment_date": null})"
                                         << "Payment: UGX 1,251" << "7" << "" << "(none)";
        // An amount given as text counts as 0, the date "soon" falls back to today, and a
        // reference that is not text gives no reference label.
        QTest::newRow("unreadable members") << R"({"amount": "12", "payment_date": "soon", "reference": 42})"
                                            << "Payment: UGX 0" << "Cash" << "" << "(none)";
    }
    void aRowReadsAsPaymentOrRefund()
    {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, method);
        QFETCH(QString, date);
        QFETCH(QString, reference);
        CustomerPaymentsScreen *screen =
            openAnswered(Json{{"payments", Json::array({Json::parse(row.toStdString())})}, {"total_paid", 0}});
        const QList<Card> cards = cardsOf(screen);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0].title, title);
        QCOMPARE(cards[0].method, method);
        QCOMPARE(cards[0].date, date.isEmpty() ? today() : date);
        QCOMPARE(cards[0].reference, reference);
        // These replies read without error, so no snack bar is shown.
        QVERIFY(!f().snackBar());
    }

    // Members are read in the order payments, total_paid, outstanding, stopping at the first wrong
    // type. So "total paid as text" keeps its row but shows both totals as 0, "outstanding as
    // text" keeps its row and paid 5, and "payments not a list" shows nothing. Totals are rounded:
    // 250.4 shows "UGX 250".
    void theReplyFillsTheTotalsAndFailsPartway_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("outstanding");
        QTest::addColumn<QString>("error"); // empty: none
        QTest::newRow("empty") << R"({"payments": [], "total_paid": 1500, "outstanding": 250.4})" << 0 << "UGX 1,500"
                               << "UGX 250" << "";
        QTest::newRow("no totals") << R"({"payments": [{"amount": 5}]})" << 1 << "UGX 0" << "UGX 0" << "";
        QTest::newRow("null members") << R"({"payments": null, "total_paid": null, "outstanding": null})" << 0
                                      << "UGX 0" << "UGX 0" << "";
        QTest::newRow("total paid as text") << R"({"payments": [{"amount": 5}], "total_paid": "5", "outstanding": 9})"
                                            << 1 << "UGX 0" << "UGX 0" << "Error: FormatException: ";
        QTest::newRow("outstanding as text") << R"({"payments": [{"amount": 5}], "total_paid": 5, "outstanding": "9"})"
                                             << 1 << "UGX 5" << "UGX 0" << "Error: FormatException: ";
        QTest::newRow("payments not a list") << R"({"payments": {"amount": 5}, "total_paid": 5})" << 0 << "UGX 0"
                                             << "UGX 0" << "Error: FormatException: ";
        QTest::newRow("not an object") << R"([1, 2])" << 0 << "UGX 0" << "UGX 0" << "Error: FormatException: ";
    }
    void theReplyFillsTheTotalsAndFailsPartway()
    {
        QFETCH(QString, reply);
        QFETCH(int, rows);
        QFETCH(QString, paid);
        QFETCH(QString, outstanding);
        QFETCH(QString, error);
        CustomerPaymentsScreen *screen = openAnswered(Json::parse(reply.toStdString()));
        QCOMPARE(cardsOf(screen).size(), rows);
        // The "No payments" label exists only when there are no rows.
        QCOMPARE(labelText(screen, "noPayments"), rows == 0 ? QStringLiteral("No payments") : QStringLiteral("(none)"));
        QCOMPARE(labelText(screen, "totalPaid"), paid);
        QCOMPARE(labelText(screen, "outstanding"), outstanding);
        if (error.isEmpty()) {
            QVERIFY(!f().snackBar());
            return;
        }
        QTRY_VERIFY(f().snackBar());
        QVERIFY2(f().snackText().startsWith(error), qPrintable(f().snackText()));
        // A read error's snack uses the default background, not red.
        QCOMPARE(f().snackColor(), SnackBar::defaultBackground);
    }

    void aFailedRequestShowsTheClientsText()
    {
        // "nobody" is not stored, so the GET the screen makes to "/customers/nobody/payments/"
        // fails. With no name in the query the title reads "Customer - Payments".
        CustomerPaymentsScreen *screen = openPayments("/customers/detail/nobody/payments");
        QCOMPARE(labelText(screen, "appBarTitle"), QStringLiteral("Customer - Payments"));
        QCOMPARE(f().backend().requestCount("GET", "/customers/nobody/payments/"), 1);
        QTRY_VERIFY(f().snackBar());
        QVERIFY2(f().snackText().startsWith(QStringLiteral("Error: ")), qPrintable(f().snackText()));
        QCOMPARE(labelText(screen, "noPayments"), QStringLiteral("No payments"));
        QCOMPARE(labelText(screen, "totalPaid"), QStringLiteral("UGX 0"));
    }

    void aRecordedCreditPaymentShowsInTheHistory()
    {
        // Credit starts at 1000. The -400 change is recorded as a payment of 400, while the +100
        // sale raises the credit without adding a row, leaving 1000 - 400 + 100 = 700 outstanding.
        const QString id = f().add(Json{{"name", "Ann/B"}, {"current_credit", 1000}});
        testing::await(f().container().read(customerServiceProvider).updateCredit(id, -400));
        testing::await(f().container().read(customerServiceProvider).updateCredit(id, 100)); // a sale on credit
        // The name "Ann/B" travels percent-encoded as "Ann%2FB" and shows decoded in the title.
        CustomerPaymentsScreen *screen = openPayments("/customers/detail/" + id + "/payments?name=Ann%2FB");
        QCOMPARE(labelText(screen, "appBarTitle"), QStringLiteral("Ann/B - Payments"));
        const QList<Card> cards = cardsOf(screen);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0].title, QStringLiteral("Payment: UGX 400"));
        QCOMPARE(cards[0].method, QStringLiteral("Cash"));
        QCOMPARE(cards[0].date, QLocale::c().toString(QDateTime::currentDateTimeUtc().date(), QStringLiteral("MMM dd, yyyy")));
        QCOMPARE(labelText(screen, "totalPaid"), QStringLiteral("UGX 400"));
        QCOMPARE(labelText(screen, "outstanding"), QStringLiteral("UGX 700"));
    }
};

TESOKA_TEST(CustomerPaymentsTest);
#include "CustomerPaymentsTest.moc"
