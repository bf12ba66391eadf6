/*
 * Covers the record-payment sheet on the creditor detail page. It checks the sheet's static amount
 * validation and full-amount text, and how a full payment reaches the detail summary, the
 * creditors list and the more screen. The failure paths are a server error, a refusal, a lost
 * reply and an offline save that is queued and replayed later. It compares the Idempotency-Key
 * headers the double recorded across attempts. A last case checks that dropping shop data discards
 * a creditor's cached credit sales.
 */
#include "CreditorFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/utils/AppDurations.h"
#include "features/more/screens/PremiumDesktopMoreScreen.h"
#include "support/FakeConnectivity.h"
#include "support/MoneyLimitRows.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

namespace {

// The warning shown when a payment cannot be sent and is queued.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");

// The page of a creditor owing `credit`, with the sheet open.
RecordPaymentSheet *openSheet(CreditorFixture &f, const QString &id)
{
    // Waits for the page to load, clicks the floating button and returns the sheet found under the
    // window, or nullptr if none opened.
    CreditorDetailScreen *screen = f.openLoadedDetail(id);
    screen->floatingRecordButton()->click();
    return f.sheet();
}

QString errorUnder(CustomInput *input)
{
    // An empty string means no error is shown, which matches the empty expectations below.
    return input->errorText().value_or(QString());
}

} // namespace

class RecordPaymentTest : public QObject
{
    Q_OBJECT

private slots:
    void theAmountIsCheckedAgainstWhatIsOwed_data()
    {
        QTest::addColumn<double>("credit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString none;
        const QString enter = QStringLiteral("Please enter an amount");
        const QString invalid = QStringLiteral("Please enter a valid amount");
        const QString exceeds = QStringLiteral("Amount exceeds outstanding balance");
        // Blank text asks for an amount. Unparsable text, "nan", zero and negatives are invalid,
        // while surrounding blanks are accepted. Anything above the credit exceeds it, so with
        // nothing owed, or with the shop owing 500, even 0.01 is refused.
        QTest::newRow("empty") << 15000.0 << "" << enter;
        QTest::newRow("blanks") << 15000.0 << "   " << enter;
        QTest::newRow("letters") << 15000.0 << "12a" << invalid;
        QTest::newRow("not a finite number") << 15000.0 << "nan" << invalid;
        QTest::newRow("zero") << 15000.0 << "0" << invalid;
        QTest::newRow("negative") << 15000.0 << "-5" << invalid;
        QTest::newRow("all that is owed") << 15000.0 << "15000" << none;
        QTest::newRow("padded") << 15000.0 << " 15000 " << none;
        QTest::newRow("one unit more") << 15000.0 << "15001" << exceeds;
        QTest::newRow("a fraction owed") << 1500.5 << "1500.5" << none;
        QTest::newRow("above a fraction owed") << 1500.5 << "1501" << exceeds;
        QTest::newRow("nothing owed") << 0.0 << "1" << exceeds;
        QTest::newRow("the shop owes") << -500.0 << "500" << exceeds;
        QTest::newRow("the shop owes, a little") << -500.0 << "0.01" << exceeds;
    }
    void theAmountIsCheckedAgainstWhatIsOwed()
    {
        QFETCH(double, credit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // An accepted amount gives nullopt, which becomes the empty string of the accepted rows.
        QCOMPARE(RecordPaymentSheet::validateAmount(text, credit).value_or(QString()), message);
    }

    void fullFillsWhatIsOwed_data()
    {
        QTest::addColumn<double>("credit");
        QTest::addColumn<QString>("text");
        // Whole amounts drop their decimals and fractions keep them. Zero or negative credit fills
        // "0".
        QTest::newRow("whole") << 15000.0 << "15000";
        QTest::newRow("fraction") << 1500.5 << "1500.5";
        QTest::newRow("nothing owed") << 0.0 << "0";
        QTest::newRow("the shop owes") << -500.0 << "0";
    }
    void fullFillsWhatIsOwed()
    {
        QFETCH(double, credit);
        QFETCH(QString, text);
        QCOMPARE(RecordPaymentSheet::fullAmountText(credit), text);
    }

    void aFullPaymentIsSavedAndShownEverywhere_data()
    {
        QTest::addColumn<QString>("owed");
        QTest::addColumn<double>("sent");
        QTest::addColumn<QString>("snack");
        // The amount sent is the owed amount negated, so the credit falls to 0. The snack rounds
        // 1,500.5 up to 1,501.
        QTest::newRow("whole") << "15000.00" << -15000.0 << "Payment of UGX 15,000 recorded";
        QTest::newRow("fraction") << "1500.50" << -1500.5 << "Payment of UGX 1,501 recorded";
    }
    void aFullPaymentIsSavedAndShownEverywhere()
    {
        QFETCH(QString, owed);
        QFETCH(double, sent);
        QFETCH(QString, snack);
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), owed);
        f.addCreditor(QStringLiteral("Bob"), QStringLiteral("2000.00"));
        CreditorsScreen *list = f.openLoadedList();
        // A more screen on the same container, whose outstanding card must follow the payment.
        PremiumDesktopMoreScreen hub(f.container());
        // Waits for the list to load, so its later change to one creditor comes from the payment.
        QTRY_COMPARE(list->countText(), QStringLiteral("2 creditors"));
        CreditorDetailScreen *screen = f.openLoadedDetail(id);
        screen->floatingRecordButton()->click();
        RecordPaymentSheet *sheet = f.sheet();
        QVERIFY(sheet);
        sheet->fullButton()->click();
        sheet->notesInput()->setText(QStringLiteral("Paid at the counter"));
        sheet->saveButton()->click();
        QTRY_COMPARE(f.snackText(), snack);
        QCOMPARE(f.snackColor(), AppTheme::successColor);
        QVERIFY(!f.sheetOpen());

        const Json body = f.lastBody("POST", "/customers/" + id + "/update_credit/");
        // The body is compared as dumped JSON, so it must be exactly {"amount": sent} and carries
        // no notes.
        QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(Json{{"amount", sent}}.dump()));
        QCOMPARE(f.storedCredit(id), 0.0);
        QTRY_COMPARE(f.text(screen, QStringLiteral("summaryOwed")), QStringLiteral("UGX 0"));
        QTRY_COMPARE(list->countText(), QStringLiteral("1 creditor"));
        // Only Bob's 2,000 remains on the list, and the more screen's card must show the same.
        QCOMPARE(list->totalText(), QStringLiteral("UGX 2,000"));
        auto *owedCard = hub.findChild<QWidget *>(QStringLiteral("outstandingCard"));
        QVERIFY(owedCard);
        QTRY_COMPARE(owedCard->findChild<QLabel *>(QStringLiteral("statValue"))->text(), QStringLiteral("UGX 2,000"));
        // The sheet asks for no sales: only the payment's change asks for them, once.
        QTRY_COMPARE(f.backend().requestCount("GET", "/sales/"), 2);
    }

    void aRefusedAmountSendsNothing()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("500.00"));
        RecordPaymentSheet *sheet = openSheet(f, id);
        // 501 exceeds the 500 owed, so nothing is posted and the sheet stays open with the error
        // under the field.
        sheet->amountInput()->setText(QStringLiteral("501"));
        sheet->saveButton()->click();
        QCOMPARE(errorUnder(sheet->amountInput()), QStringLiteral("Amount exceeds outstanding balance"));
        QCOMPARE(f.backend().requestCount("POST", "/customers/" + id + "/update_credit/"), 0);
        QVERIFY(f.sheetOpen());
    }

    // The field takes any text; a creditor owing more than the limit shows the
    // amount is refused as unreadable, not compared with the balance.
    void anAmountPastTheMoneyLimitIsRefused_data()
    {
        testing::addMoneyPastLimitRows();
    }
    void anAmountPastTheMoneyLimitIsRefused()
    {
        QFETCH(QString, text);
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("1000000000000000000.00"));
        RecordPaymentSheet *sheet = openSheet(f, id);
        sheet->amountInput()->setText(text);
        // The field keeps the text exactly as set, with nothing filtered or cut.
        QCOMPARE(sheet->amountInput()->text(), text);
        sheet->saveButton()->click();
        QCOMPARE(errorUnder(sheet->amountInput()), QStringLiteral("Please enter a valid amount"));
        QCOMPARE(f.backend().requestCount("POST", "/customers/" + id + "/update_credit/"), 0);
        QVERIFY(f.sheetOpen());
    }

    void aServerErrorKeepsTheSheetOpenAndTheKey()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("500.00"));
        const QString path = "/customers/" + id + "/update_credit/";
        RecordPaymentSheet *sheet = openSheet(f, id);
        sheet->amountInput()->setText(QStringLiteral("200"));
        // Only this first POST fails with 500.
        f.backend().scriptOnce("POST", path, BackendReply::detail(500, "boom"));
        sheet->saveButton()->click();
        QTRY_VERIFY(f.snackText().startsWith(QStringLiteral("Failed to record payment: ")));
        QCOMPARE(f.snackColor(), AppTheme::errorColor);
        QVERIFY(f.sheetOpen());
        QVERIFY(!sheet->isSaving());
        QVERIFY(sheet->saveButton()->isEnabled());
        QVERIFY(sheet->cancelButton()->isEnabled());
        QCOMPARE(sheet->amountInput()->text(), QStringLiteral("200"));

        sheet->saveButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Payment of UGX 200 recorded"));
        const auto posts = f.backend().requests("POST", path);
        QCOMPARE(posts.size(), 2);
        // The retry reuses the failed attempt's key, and the credit ends at 500 − 200 = 300.
        QCOMPARE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
        QCOMPARE(f.storedCredit(id), 300.0);
    }

    void aRefusalTakesAFreshKey()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("500.00"));
        const QString path = "/customers/" + id + "/update_credit/";
        RecordPaymentSheet *sheet = openSheet(f, id);
        sheet->amountInput()->setText(QStringLiteral("200"));
        // A 400 reply makes the next attempt take a new key, unlike the 500 case above.
        f.backend().scriptOnce("POST", path, BackendReply::detail(400, "No."));
        sheet->saveButton()->click();
        QTRY_VERIFY(f.snackText().startsWith(QStringLiteral("Failed to record payment: ")));
        QTRY_VERIFY(!sheet->isSaving());
        sheet->saveButton()->click();
        QTRY_COMPARE(f.backend().requestCount("POST", path), 2);
        const auto posts = f.backend().requests("POST", path);
        QVERIFY(posts[0].header("Idempotency-Key") != posts[1].header("Idempotency-Key"));
    }

    void aLostReplyIsAppliedOnce()
    {
        CreditorFixture f;
        // A short receive timeout makes the client give up before the delayed reply below arrives.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(150);
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("500.00"));
        const QString path = "/customers/" + id + "/update_credit/";
        RecordPaymentSheet *sheet = openSheet(f, id);
        sheet->amountInput()->setText(QStringLiteral("200"));
        // The normal route answers, but later than the shortened timeout, so the client reports
        // failure while the double has already applied the change.
        f.backend().scriptOnce("POST", path, BackendReply::route().after(400));
        sheet->saveButton()->click();
        QTRY_VERIFY(f.snackText().startsWith(QStringLiteral("Failed to record payment: ")));
        QTRY_VERIFY(!sheet->isSaving());
        QTRY_COMPARE(f.storedCredit(id), 300.0); // the backend applied it after all
        sheet->saveButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Payment of UGX 200 recorded"));
        // The second POST still leaves the credit at 300, so the payment counts once.
        QCOMPARE(f.backend().requestCount("POST", path), 2);
        QCOMPARE(f.storedCredit(id), 300.0);
    }

    void aKeptPaymentClosesTheSheetAndIsRecordedOnce()
    {
        CreditorFixture f;
        // A zero replay pause lets the queue replay without waiting.
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store;
        // Connectivity reports none, and the shop's database and offline queue are set up so a
        // failed save can be queued.
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(f.signedIn.shopId());
        OfflineQueueService::instance().initialize();
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("500.00"));
        const QString path = "/customers/" + id + "/update_credit/";
        RecordPaymentSheet *sheet = openSheet(f, id);
        sheet->amountInput()->setText(QStringLiteral("200"));
        // While the double refuses, the save cannot reach it and is kept in the queue.
        f.backend().refuse();
        sheet->saveButton()->click();
        QTRY_COMPARE(f.snackText(), keptText);
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        QTRY_VERIFY(!f.sheetOpen());
        // Exactly one request is queued, and the sheet has closed with the warning snack.
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));

        QVERIFY(f.backend().resume());
        OfflineSyncService &sync = OfflineSyncService::instance();
        sync.initialize(f.signedIn.client(), f.signedIn.secureStorage());
        // QCoro::waitFor runs the replay to completion before the checks. The replayed POST is the
        // only one, credit drops to 300 and the queue empties.
        QCoro::waitFor(sync.syncOfflineQueue());
        sync.dispose();
        QCOMPARE(f.backend().requestCount("POST", path), 1);
        QCOMPARE(f.storedCredit(id), 300.0);
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
    }

    void signingOutDropsTheCreditSales()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("500.00"));
        // Reading the provider for this id creates its entry; dropShopData must remove it.
        f.container().read(creditorSalesProvider, id);
        QVERIFY(f.container().exists(creditorSalesProvider, id));
        f.container().dropShopData();
        QVERIFY(!f.container().exists(creditorSalesProvider, id));
    }
};

TESOKA_TEST(RecordPaymentTest);
#include "RecordPaymentTest.moc"
