#include "CreditorFixture.h"

#include "core/widgets/PullToRefresh.h"
#include "features/customers/screens/CustomerDetailScreen.h"
#include "support/TestRunner.h"

#include <QScrollArea>

namespace {

// How the backend's debt changes while, or before, a page shows it.
enum class Change { openedAgain, f5, creditSaleWhileShown };

// What the page shows as owed: the customer page's "Used", the creditor
// page's "Total Amount Owed".
QString shownDebt(QWidget *page)
{
    if (qobject_cast<CustomerDetailScreen *>(page)) {
        for (QWidget *stat : page->findChildren<QWidget *>(QStringLiteral("creditStat"))) {
            if (stat->property("label").toString() == QLatin1String("Used"))
                return stat->findChild<QLabel *>(QStringLiteral("statValue"))->text();
        }
        return QStringLiteral("(none)");
    }
    return CreditorFixture::text(page, QStringLiteral("summaryOwed"));
}

// The page shows its failed load (and not merely nothing yet).
bool showsFailure(QWidget *page)
{
    if (qobject_cast<CustomerDetailScreen *>(page))
        return page->findChild<QWidget *>(QStringLiteral("loadFailedView")) != nullptr;
    return qobject_cast<CreditorDetailScreen *>(page)->pageState() == QLatin1String("error");
}

QScrollArea *scrollOf(QWidget *page)
{
    if (auto *customer = qobject_cast<CustomerDetailScreen *>(page))
        return customer->scrollArea();
    return qobject_cast<CreditorDetailScreen *>(page)->scrollArea();
}

// A sale on credit of 1,000, nothing paid, made through the app's client.
void sellOnCredit(CreditorFixture &f, const QString &customerId)
{
    const Json line{{"product_id", "1"}, {"product_name", "Water"}, {"quantity", 1},
                    {"unit_price", 1000.0}, {"subtotal", 1000.0}};
    const Json sale{{"items", Json::array({line})}, {"subtotal", 1000.0},     {"total", 1000.0},
                    {"payment_method", "credit"},   {"amount_paid", 0.0},    {"customer_id", json::toStd(customerId)}};
    testing::await(f.signedIn.client().post(QStringLiteral("/sales/"), sale));
}

// The debt raised to 13,000 as the change says; gives the page then shown.
// page: the location of the customer's page ("/customers/detail/") or of the
// creditor page ("/creditors/"), less the id.
QWidget *change(CreditorFixture &f, Change how, const QString &page, const QString &id)
{
    if (how == Change::creditSaleWhileShown) {
        sellOnCredit(f, id);
        return f.host->currentPage();
    }
    // Another till's sale: nothing in this app tells of it.
    f.backend().collection(QStringLiteral("/customers/")).update(id, Json{{"current_credit", "13000.00"}}, true);
    if (how == Change::f5) {
        QTest::keyClick(scrollOf(f.host->currentPage()), Qt::Key_F5);
        return f.host->currentPage();
    }
    f.host->pop();
    f.host->push(page + id);
    return f.host->currentPage();
}

void addRows()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Change>("how");
    const QList<std::pair<const char *, QString>> pages{{"customer page", QStringLiteral("/customers/detail/")},
                                                        {"creditor page", QStringLiteral("/creditors/")}};
    const QList<std::pair<const char *, Change>> changes{{"opened again", Change::openedAgain},
                                                         {"F5", Change::f5},
                                                         {"credit sale while shown", Change::creditSaleWhileShown}};
    for (const auto &[pageName, page] : pages) {
        for (const auto &[changeName, how] : changes)
            QTest::addRow("%s, %s", pageName, changeName) << page << how;
    }
}

} // namespace

Q_DECLARE_METATYPE(Change)

// What a customer owes, on the customer's page and on the creditor page, as
// the backend has it after a sale on credit.
class ShownDebtTest : public QObject
{
    Q_OBJECT

private slots:
    void theShownDebtFollowsTheBackend_data() { addRows(); }
    void theShownDebtFollowsTheBackend()
    {
        QFETCH(QString, page);
        QFETCH(Change, how);
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("12000.00"));
        f.host->push(page + id);
        QWidget *shown = f.host->currentPage();
        QTRY_COMPARE(shownDebt(shown), QStringLiteral("UGX 12,000"));

        shown = change(f, how, page, id);
        QCOMPARE(f.storedCredit(id), 13000.0);
        QTRY_COMPARE(shownDebt(shown), QStringLiteral("UGX 13,000"));
    }

    // The sheet is opened at once, while the record may still be asked again:
    // it shows and checks what the record says once it is read.
    void recordPaymentTakesTheDebtAsAskedAgain_data()
    {
        QTest::addColumn<Change>("how");
        QTest::newRow("opened again") << Change::openedAgain;
        QTest::newRow("F5") << Change::f5;
        QTest::newRow("credit sale while shown") << Change::creditSaleWhileShown;
    }
    void recordPaymentTakesTheDebtAsAskedAgain()
    {
        QFETCH(Change, how);
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("12000.00"));
        const QString page = QStringLiteral("/creditors/");
        f.openLoadedDetail(id);
        auto *screen = qobject_cast<CreditorDetailScreen *>(change(f, how, page, id));
        QVERIFY(screen);
        QVERIFY(screen->openRecordPayment());
        RecordPaymentSheet *sheet = f.sheet();
        QVERIFY(sheet);
        QTRY_COMPARE(CreditorFixture::text(sheet, QStringLiteral("outstandingText")),
                     QStringLiteral("Outstanding: UGX 13,000"));
        QTRY_COMPARE(shownDebt(screen), QStringLiteral("UGX 13,000"));

        const QString path = "/customers/" + id + "/update_credit/";
        sheet->amountInput()->setText(QStringLiteral("13001"));
        sheet->saveButton()->click();
        QCOMPARE(sheet->amountInput()->errorText().value_or(QString()),
                 QStringLiteral("Amount exceeds outstanding balance"));
        QCOMPARE(f.backend().requestCount("POST", path), 0);

        sheet->fullButton()->click();
        QCOMPARE(sheet->amountInput()->text(), QStringLiteral("13000"));
        sheet->saveButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Payment of UGX 13,000 recorded"));
        QCOMPARE(f.storedCredit(id), 0.0);
        QTRY_COMPARE(shownDebt(screen), QStringLiteral("UGX 0"));
    }

    void aPageShownAgainAfterAFailedLoadAsksAgain_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("customer page") << QStringLiteral("/customers/detail/");
        QTest::newRow("creditor page") << QStringLiteral("/creditors/");
    }
    void aPageShownAgainAfterAFailedLoadAsksAgain()
    {
        QFETCH(QString, page);
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("12000.00"));
        const QString path = "/customers/" + id + "/";
        f.backend().scriptOnce("GET", path, BackendReply::detail(500, "Server down"));
        f.host->push(page + id);
        QWidget *shown = f.host->currentPage();
        QTRY_VERIFY(showsFailure(shown));
        QCOMPARE(f.backend().requestCount("GET", path), 1);

        shown->hide(); // a page above it, closed again
        shown->show();
        QTRY_COMPARE(shownDebt(shown), QStringLiteral("UGX 12,000"));
        QVERIFY(!showsFailure(shown));
        QCOMPARE(f.backend().requestCount("GET", path), 2);
        shown->hide();
        shown->show();
        QCoreApplication::processEvents();
        QCOMPARE(f.backend().requestCount("GET", path), 2);
    }
};

TESOKA_TEST(ShownDebtTest);
#include "ShownDebtTest.moc"
