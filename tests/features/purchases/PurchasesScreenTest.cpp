/*
 * Qt Test cases that drive the purchases list screen and its dialogs against the scripted fake
 * backend held by PurchaseScreenFixture. Each test builds its own fixture, seeds or adds
 * purchases, and opens the screen. It then acts through widgets such as the filter menu, the
 * search input, the card menus and the dialog actions. It checks the list query that was sent, the
 * cards shown, the snack bar, and the POST bodies and headers the backend recorded. The QTRY_
 * macros poll until asynchronous replies land. A few tests change process-wide state (TZ,
 * AppDurations, the offline store and connectivity) and put it back before they compare.
 */
#include "PurchaseScreenFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/PullToRefresh.h"
#include "features/purchases/screens/PurchaseDetailDialog.h"
#include "features/purchases/screens/ReceivePurchaseDialog.h"
#include "features/purchases/screens/RecordPaymentDialog.h"
#include "features/purchases/screens/VoidPurchaseDialog.h"
#include "support/FakeConnectivity.h"
#include "support/MoneyLimitRows.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

#include <ctime>

// Lets BackendReply be a QTest column type, so listStates_data can add it as a column and
// listStates can read it with QFETCH.
Q_DECLARE_METATYPE(BackendReply)

namespace {

// The snack text expected when a payment is queued because there is no connection;
// aKeptPaymentClosesAndIsRecordedOnce compares against it exactly.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");

// One line of quantity 3 at 5000 with 0 received, so the purchase owes 15000, and the payment and
// receipt dialogs prefill 15000 and 3 from it.
Json pendingPurchase(PurchaseScreenFixture &f, const char *invoice = "INV-1")
{
    return f.addWithLines(Json{{"invoice_number", invoice}}, Json::array({Json::array({"1", "p1", 3, 5000, 0})}));
}

// Focuses the edit and sends real key events, so the screen reacts as it would to typing rather
// than to a programmatic setText.
void type(CustomInput *input, const QString &text)
{
    input->lineEdit()->setFocus();
    QTest::keyClicks(input->lineEdit(), text);
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name.
class PurchasesScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first load asks for page 1 at 20 rows with no search or status, and the cards keep the
    // seeded order.
    void opensWithTheUnfilteredFirstPage()
    {
        PurchaseScreenFixture f;
        f.seed(3);
        f.open();
        QCOMPARE(f.lastListQuery(), QStringLiteral("page=1&page_size=20"));
        QTRY_COMPARE(f.cardTitles(), (QStringList{"INV-1", "INV-2", "INV-3"}));
    }

    // Trace: choosing Partial sends payment_status=partial, and typing sends only search while the
    // menu still marks Partial. Clearing the search then sends the bare query, and selectedStatus
    // still reads "partial", so the status is not re-applied.
    void searchAndStatusReplaceEachOther()
    {
        PurchaseScreenFixture f;
        f.seed(9);
        // The extra purchase is INV-70, which also contains "INV-7", so the search result must
        // hold two cards.
        f.seed(1, 70);
        PurchasesScreen *screen = f.open();
        QVERIFY(!screen->filterShowsSelection());

        screen->filterMenu()->actions().at(2)->trigger(); // "Partial"
        QTRY_COMPARE(f.lastListQuery(), QStringLiteral("page=1&page_size=20&payment_status=partial"));
        QVERIFY(screen->filterShowsSelection());

        type(screen->searchInput(), QStringLiteral("INV-7"));
        QTRY_COMPARE(f.lastListQuery(), QStringLiteral("page=1&page_size=20&search=INV-7"));
        QTRY_COMPARE(f.cardTitles(), (QStringList{"INV-7", "INV-70"}));
        QVERIFY(screen->filterShowsSelection()); // still shown, not sent

        screen->searchInput()->suffixButton()->click();
        QTRY_COMPARE(f.lastListQuery(), QStringLiteral("page=1&page_size=20"));
        // Nine plus one seeded purchases give 10, all within the single 20-row page.
        QTRY_COMPARE(f.list().state().purchases.size(), 10);
        QCOMPARE(*screen->selectedStatus(), QStringLiteral("partial"));
    }

    // The screen is built by hand instead of through f.open(), so the first page GET can be held
    // before any reply arrives.
    void typingWhileAPageLoadsEndsOnTheTypedText()
    {
        PurchaseScreenFixture f;
        f.seed(3);
        f.seed(1, 7);
        f.net.backend.scriptOnce("GET", "/purchases/", BackendReply::route().held());
        PurchasesScreen *screen = new PurchasesScreen(f.net.container);
        f.screen = screen;
        f.window.layout()->addWidget(screen);
        // Typing must start only after the first request is really in flight; otherwise the race
        // under test does not happen.
        QTRY_COMPARE(f.net.backend.heldRequestCount(), 1);
        type(screen->searchInput(), QStringLiteral("INV-7"));
        // The stale first-page reply arrives after the search began; the final query and cards
        // must still reflect "INV-7" alone.
        f.net.backend.releaseHeldRequests();
        QTRY_VERIFY(!f.list().state().isLoading);
        QCOMPARE(f.lastListQuery(), QStringLiteral("page=1&page_size=20&search=INV-7"));
        QTRY_COMPARE(f.cardTitles(), QStringList{"INV-7"});
    }

    // The failure row shows that the server's detail text is replaced by a generic message. The
    // two empty rows differ only in the empty-view message, which depends on whether a search is
    // active.
    void listStates_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("failure") << BackendReply::detail(500, "Database down") << ""
                                 << "Error Loading Purchases" << "Server error. Please try again later.";
        QTest::newRow("nothing yet") << BackendReply::json(200, Json::array()) << ""
                                     << "No Purchases Found" << "Create your first purchase to get started";
        QTest::newRow("nothing found") << BackendReply::json(200, Json::array()) << "X"
                                       << "No Purchases Found" << "Try a different search term";
    }

    void listStates()
    {
        QFETCH(BackendReply, reply);
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(QString, message);
        PurchaseScreenFixture f;
        // scriptAlways answers every list GET with the row's reply, including the request made for
        // the search.
        f.net.backend.scriptAlways("GET", "/purchases/", reply);
        PurchasesScreen *screen = f.open();
        if (!search.isEmpty()) {
            type(screen->searchInput(), search);
            QTRY_COMPARE(f.lastListQuery(), QStringLiteral("page=1&page_size=20&search=") + search);
            // Waits for the search reply to finish so the content view checked next is the one for
            // that search.
            QTRY_VERIFY(!f.list().state().isLoading);
        }
        if (reply.isSuccess()) {
            QCOMPARE(screen->currentContent(), screen->emptyView());
            QCOMPARE(screen->emptyView()->title(), title);
            QCOMPARE(screen->emptyView()->message(), message);
            return;
        }
        QCOMPARE(screen->currentContent(), screen->errorView());
        QCOMPARE(screen->errorView()->title(), title);
        QCOMPARE(screen->errorView()->message(), message);
        // Drops the failing script so the retry reaches the seeded purchase and the error view
        // gives way to a card.
        f.net.backend.clearScripts();
        f.seed(1);
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(f.cardTitles(), QStringList{"INV-1"});
    }

    void cardsShowTheirStatusAndOfferWhatItAllows()
    {
        PurchaseScreenFixture f;
        // An overdue purchase shows an orange avatar but a "Pending" badge styled in red, and its
        // menu offers every action.
        const Json overdue = f.addWithLines(Json{{"invoice_number", "INV-1"}, {"payment_status", "overdue"}},
                                            Json::array({Json::array({"1", "p1", 1, 1000, 0})}));
        const Json voided = f.addWithLines(Json{{"invoice_number", "INV-2"}, {"is_void", true}},
                                           Json::array({Json::array({"2", "p1", 1, 1000, 0})}));
        // Paid, received and with its single line fully received (1 of 1), so its menu keeps only
        // View Details and Void.
        const Json done = f.addWithLines(Json{{"invoice_number", "INV-3"}, {"payment_status", "paid"},
                                              {"paid_amount", "1000.00"}, {"balance", "0.00"}, {"is_received", true}},
                                         Json::array({Json::array({"3", "p1", 1, 1000, 1})}));
        f.open();
        QTRY_COMPARE(f.cards().size(), 3);

        QWidget *overdueCard = f.card(overdue);
        const auto *avatar = overdueCard->findChild<backoffice_detail::CircleBadge *>(QStringLiteral("statusAvatar"));
        QCOMPARE(avatar->content().foreground, AppColors::systemOrange);
        const auto *badge = overdueCard->findChild<QLabel *>(QStringLiteral("statusBadge"));
        QCOMPARE(badge->text(), QStringLiteral("Pending"));
        QVERIFY(badge->styleSheet().contains(AppTheme::cssColor(AppColors::systemRed)));
        QCOMPARE(PurchaseScreenFixture::menuEntries(overdueCard),
                 (QStringList{"View Details", "Record Payment", "Mark Received", "Void"}));
        // Balance is the one line of 1 × 1000, formatted with a thousands separator.
        QCOMPARE(PurchaseScreenFixture::figure(overdueCard, "Balance"), QStringLiteral("UGX 1,000"));

        // A void purchase still offers a payment in its menu, not in its detail.
        QWidget *voidCard = f.card(voided);
        QCOMPARE(PurchaseScreenFixture::menuEntries(voidCard),
                 (QStringList{"View Details", "Record Payment", "Mark Received"}));
        QVERIFY(voidCard->findChild<QWidget *>(QStringLiteral("voidedTile"))->isVisibleTo(voidCard));
        auto *detail = f.choose<PurchaseDetailDialog>(voided, QStringLiteral("View Details"));
        QVERIFY(detail);
        QVERIFY(detail->action(QStringLiteral("Close")));
        QVERIFY(!detail->action(QStringLiteral("Record Payment")));
        // Closes the detail dialog before the next card is examined.
        detail->done(0);

        QWidget *doneCard = f.card(done);
        QCOMPARE(PurchaseScreenFixture::menuEntries(doneCard), (QStringList{"View Details", "Void"}));
        QVERIFY(doneCard->findChild<QWidget *>(QStringLiteral("receivedTile"))->isVisibleTo(doneCard));
        QCOMPARE(PurchaseScreenFixture::figure(doneCard, "Paid"), QStringLiteral("UGX 1,000"));
    }

    // Checks that the date shows the calendar day from the data: 23:30Z on Mar 5 would be 02:30 on
    // Mar 6 locally, yet Mar 05 is expected.
    void theDateIsTheDayAsReceived()
    {
        // Three hours east of UTC the purchase's UTC evening is already the next day locally.
        const QByteArray savedZone = qgetenv("TZ");
        // A POSIX TZ offset has its sign inverted, so "UTC-3" is three hours ahead of UTC.
        qputenv("TZ", "UTC-3");
        // tzset makes the C library reread TZ; without it the new zone would not take effect.
        tzset();
        PurchaseScreenFixture f;
        const Json late = f.addWithLines(Json{{"invoice_number", "INV-1"}, {"purchase_date", "2025-03-05T23:30:00Z"}},
                                         Json::array({Json::array({"1", "p1", 1, 1000, 0})}));
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        const QString shown = PurchaseScreenFixture::figure(f.card(late), "Date");
        // TZ is restored before QCOMPARE, because a failed comparison returns from the slot and
        // would leave the zone changed for later tests.
        if (savedZone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", savedZone);
        tzset();
        QCOMPARE(shown, QStringLiteral("Mar 05, 2025"));
    }

    void aPaymentIsRecordedOrRefused()
    {
        PurchaseScreenFixture f;
        const Json purchase = f.addWithLines(Json{{"invoice_number", "INV-1"}},
                                             Json::array({Json::array({"1", "p1", 3, 5000, 0})}));
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        auto *dialog = f.choose<RecordPaymentDialog>(purchase, QStringLiteral("Record Payment"));
        QVERIFY(dialog);
        // The prefilled amount is the whole balance, 3 × 5000 = 15000.
        QCOMPARE(dialog->amountInput()->text(), QStringLiteral("15000"));

        // A non-numeric amount is refused locally: an error snack appears and nothing is posted.
        dialog->amountInput()->setText(QStringLiteral("abc"));
        f.press(dialog->action(QStringLiteral("Record Payment")));
        QCOMPARE(f.snackText(), QStringLiteral("Enter a valid amount"));
        QCOMPARE(f.posts(purchase, "record-payment/").size(), 0);

        dialog->amountInput()->setText(QStringLiteral("4000"));
        // Index 1 of the method dropdown is what the request body below carries as "mobile_money".
        dialog->methodDropdown()->setCurrentIndex(1);
        f.press(dialog->action(QStringLiteral("Record Payment")));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Payment recorded successfully"));
        QCOMPARE(f.snackColor(), AppColors::success);
        QTRY_COMPARE(f.openDialogs(), 0);
        QCOMPARE(f.posts(purchase, "record-payment/").first().json().dump(),
                 R"({"amount":4000.0,"payment_method":"mobile_money"})");
        // After the reply the card's balance drops from 15000 to 11000.
        QTRY_COMPARE(PurchaseScreenFixture::figure(f.card(purchase), "Balance"), QStringLiteral("UGX 11,000"));
    }

    // The amount is not compared with the balance, so only the money limit stops these.
    void anAmountPastTheMoneyLimitIsRefused_data()
    {
        // Rows come from the shared helper, each with a "text" column.
        testing::addMoneyPastLimitRows();
    }
    void anAmountPastTheMoneyLimitIsRefused()
    {
        QFETCH(QString, text);
        PurchaseScreenFixture f;
        const Json purchase = pendingPurchase(f);
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        auto *dialog = f.choose<RecordPaymentDialog>(purchase, QStringLiteral("Record Payment"));
        QVERIFY(dialog);
        dialog->amountInput()->setText(text);
        // The input kept the text unchanged, so the refusal below comes from validation rather
        // than from the field rejecting characters.
        QCOMPARE(dialog->amountInput()->text(), text);
        f.press(dialog->action(QStringLiteral("Record Payment")));
        QCOMPARE(f.snackText(), QStringLiteral("Enter a valid amount"));
        // The dialog stays on top so the amount can be corrected.
        QCOMPARE(f.topDialog<RecordPaymentDialog>(), dialog);
        QCOMPARE(f.posts(purchase, "record-payment/").size(), 0);
    }

    // The backend refuses payments on a void purchase. The server's message is shown in the error
    // colour and the dialog stays open for another attempt.
    void aRefusedPaymentKeepsTheDialog()
    {
        PurchaseScreenFixture f;
        const Json purchase = f.addWithLines(Json{{"invoice_number", "INV-1"}, {"is_void", true}},
                                             Json::array({Json::array({"1", "p1", 1, 1000, 0})}));
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        auto *dialog = f.choose<RecordPaymentDialog>(purchase, QStringLiteral("Record Payment"));
        QVERIFY(dialog);
        f.press(dialog->action(QStringLiteral("Record Payment")));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Cannot record a payment on a voided purchase."));
        QCOMPARE(f.snackColor(), AppColors::error);
        QCOMPARE(f.topDialog<RecordPaymentDialog>(), dialog);

        f.press(dialog->action(QStringLiteral("Record Payment")));
        // Both attempts reach the backend, so there are two recorded posts.
        QTRY_COMPARE(f.posts(purchase, "record-payment/").size(), 2);
        const auto sent = f.posts(purchase, "record-payment/");
        QVERIFY(sent[0].header("Idempotency-Key") != sent[1].header("Idempotency-Key")); // a refusal takes a new key
    }

    void aRetryAfterALostReplyIsAppliedOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("payment") << "payment";
        QTest::newRow("receipt") << "receipt";
        QTest::newRow("void") << "void";
    }

    // A held request is answered only after the client times out. The retry must reuse the first
    // Idempotency-Key so the backend applies the change once, for each of payment, receipt and
    // void.
    void aRetryAfterALostReplyIsAppliedOnce()
    {
        QFETCH(QString, kind);
        ScopedDurations durations;
        // A 500 ms receive timeout makes the held request give up quickly; ScopedDurations wraps
        // the change to the shared durations.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(500);
        PurchaseScreenFixture f;
        const Json purchase = pendingPurchase(f);
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        const bool payment = kind == QLatin1String("payment");
        const bool voiding = kind == QLatin1String("void");
        const char *action = payment ? "record-payment/" : voiding ? "void/" : "receive/";
        AppDialog *dialog = nullptr;
        if (payment) {
            dialog = f.choose<RecordPaymentDialog>(purchase, "Record Payment");
        } else if (voiding) {
            auto *voidDialog = f.choose<VoidPurchaseDialog>(purchase, "Void");
            // A void needs a reason of at least 10 characters, so one is filled in before
            // submitting.
            voidDialog->reasonInput()->setText(QStringLiteral("Wrong supplier"));
            dialog = voidDialog;
        } else {
            dialog = f.choose<ReceivePurchaseDialog>(purchase, "Mark Received");
        }
        QVERIFY(dialog);
        const QString submit = payment   ? QStringLiteral("Record Payment")
                               : voiding ? QStringLiteral("Void Purchase")
                                         : QStringLiteral("Confirm");
        // Applied by the backend; its answer comes after the client gave up.
        f.net.backend.scriptOnce("POST", "/purchases/:id/" + QString::fromLatin1(action), BackendReply::route().held());
        f.press(dialog->action(submit));
        QTRY_VERIFY(f.snackText().contains(QStringLiteral("timed out")));
        // After the timeout the same dialog is still on top, so the second press retries the same
        // action.
        QCOMPARE(f.topDialog<AppDialog>(), dialog);

        f.press(dialog->action(submit));
        // The retry succeeds and the dialog closes.
        QTRY_COMPARE(f.openDialogs(), 0);
        const auto sent = f.posts(purchase, action);
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        const Json stored = f.stored(purchase);
        if (payment) {
            // Paid once, the stored amount equals the single prefilled 15000, not double.
            QCOMPARE(stored["paid_amount"], Json("15000.00"));
        } else if (voiding) {
            QCOMPARE(stored["is_void"], Json(true));
            QCOMPARE(f.snackText(), QStringLiteral("Purchase voided"));
        } else {
            // The receipt prefilled the full outstanding 3, stored once.
            QCOMPARE(stored["items"][0]["received_quantity"], Json(3));
        }
    }

    void aKeptPaymentClosesAndIsRecordedOnce()
    {
        ScopedDurations durations;
        // A zero replay pause lets the sync below replay the queue without waiting.
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        PurchaseScreenFixture f;
        ScopedStore store;
        // Connectivity reports "none", so the screen treats the failed send as offline and queues
        // it.
        ScopedFakeConnectivity connectivity{{"none"}};
        // The per-shop database and the offline queue must be set up before the payment, or there
        // is nowhere to keep it.
        DatabaseHelper::instance().initializeForShop(f.net.shopId());
        OfflineQueueService::instance().initialize();
        const Json purchase = pendingPurchase(f);
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        auto *dialog = f.choose<RecordPaymentDialog>(purchase, QStringLiteral("Record Payment"));
        QVERIFY(dialog);
        // The backend refuses connections while the payment is submitted.
        f.net.backend.refuse();
        f.press(dialog->action(QStringLiteral("Record Payment")));
        QTRY_COMPARE(f.snackText(), keptText);
        // A kept change is reported in the warning colour and still closes the dialog.
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        QTRY_COMPARE(f.openDialogs(), 0);

        // Brings the backend back, then runs one sync pass that replays the queue and disposes the
        // service afterwards.
        QVERIFY(f.net.backend.resume());
        OfflineSyncService &sync = OfflineSyncService::instance();
        sync.initialize(f.net.client(), f.net.secureStorage());
        QCoro::waitFor(sync.syncOfflineQueue());
        sync.dispose();
        // One recorded post and a paid amount of 15000 show the queued payment was applied exactly
        // once.
        QCOMPARE(f.posts(purchase, "record-payment/").size(), 1);
        QCOMPARE(f.stored(purchase)["paid_amount"], Json("15000.00"));
    }

    void aVoidNeedsAReason()
    {
        PurchaseScreenFixture f;
        const Json purchase = pendingPurchase(f);
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        auto *dialog = f.choose<VoidPurchaseDialog>(purchase, QStringLiteral("Void"));
        QVERIFY(dialog);
        // Trimmed, "123456789" has 9 characters, one short of the minimum, so padding does not
        // count toward the length.
        dialog->reasonInput()->setText(QStringLiteral("   123456789   "));
        f.press(dialog->action(QStringLiteral("Void Purchase")));
        QCOMPARE(f.snackText(), QStringLiteral("Please provide a reason (min 10 characters)"));
        QCOMPARE(f.posts(purchase, "void/").size(), 0);

        dialog->reasonInput()->setText(QStringLiteral("  Wrong supplier  "));
        f.press(dialog->action(QStringLiteral("Void Purchase")));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Purchase voided"));
        // The reason is sent trimmed.
        QCOMPARE(f.posts(purchase, "void/").first().json().dump(), R"({"void_reason":"Wrong supplier"})");
        QTRY_VERIFY(f.card(purchase) && f.card(purchase)->findChild<QWidget *>(QStringLiteral("voidedTile"))->isVisibleTo(f.card(purchase)));
    }

    // Both lines have 3 outstanding (3 − 0 and 5 − 2). Rows cover a missing cost on a line at 0, a
    // quantity of 4 above 3, a negative cost, and a fractional 2.5 that does not count as
    // received.
    void aReceiptChecksEveryLine_data()
    {
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QStringList>("costs");
        QTest::addColumn<QString>("message");
        QTest::newRow("a line at 0 without a cost") << QStringList{"2", "0"} << QStringList{"5000.00", ""}
                                                    << "Check received quantities and unit costs.";
        QTest::newRow("more than outstanding") << QStringList{"4", "0"} << QStringList{"5000.00", "1500.00"}
                                               << "Check received quantities and unit costs.";
        QTest::newRow("a negative cost") << QStringList{"1", "0"} << QStringList{"-1", "1500.00"}
                                         << "Check received quantities and unit costs.";
        QTest::newRow("nothing received") << QStringList{"0", "2.5"} << QStringList{"5000.00", "1500.00"}
                                          << "Enter at least one received quantity.";
    }

    void aReceiptChecksEveryLine()
    {
        QFETCH(QStringList, quantities);
        QFETCH(QStringList, costs);
        QFETCH(QString, message);
        PurchaseScreenFixture f;
        const Json purchase = f.addWithLines(Json{{"invoice_number", "INV-1"}},
                                             Json::array({Json::array({"1", "p1", 3, 5000, 0}),
                                                          Json::array({"2", "p2", 5, 1500, 2})}));
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        auto *dialog = f.choose<ReceivePurchaseDialog>(purchase, QStringLiteral("Mark Received"));
        QVERIFY(dialog);
        // The second line is prefilled with its outstanding 5 − 2 = 3 and its cost as a
        // two-decimal string.
        QCOMPARE(dialog->quantityInputs()[1]->text(), QStringLiteral("3"));
        QCOMPARE(dialog->costInputs()[1]->text(), QStringLiteral("1500.00"));
        for (int i = 0; i < 2; ++i) {
            dialog->quantityInputs()[i]->setText(quantities[i]);
            dialog->costInputs()[i]->setText(costs[i]);
        }
        f.press(dialog->action(QStringLiteral("Confirm")));
        QCOMPARE(f.snackText(), message);
        // Every validation failure uses the error colour and posts nothing.
        QCOMPARE(f.snackColor(), AppColors::error);
        QCOMPARE(f.posts(purchase, "receive/").size(), 0);
    }

    void aReceiptSendsTheLinesThatArrived()
    {
        PurchaseScreenFixture f;
        const Json purchase = f.addWithLines(Json{{"invoice_number", "INV-1"}},
                                             Json::array({Json::array({"1", "p1", 3, 5000, 0}),
                                                          Json::array({"2", "p2", 5, 1500, 2})}));
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        auto *dialog = f.choose<ReceivePurchaseDialog>(purchase, QStringLiteral("Mark Received"));
        QVERIFY(dialog);
        // Setting the first line to 0 leaves it out of the request; only line "2" with its
        // prefilled 3 is sent.
        dialog->quantityInputs()[0]->setText(QStringLiteral("0"));
        dialog->costInputs()[1]->setText(QStringLiteral("1450.5"));
        // The note is sent trimmed as "notes".
        dialog->noteInput()->setText(QStringLiteral("  Second van  "));
        f.press(dialog->action(QStringLiteral("Confirm")));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Stock received and FIFO costs recorded"));
        QCOMPARE(f.posts(purchase, "receive/").first().json().dump(),
                 R"({"items":[{"purchase_item_id":"2","quantity":3,"unit_cost":1450.5}],"notes":"Second van"})");
        // The backend's stock for p2 reads 3 after the receipt.
        QCOMPARE(f.stockOf(QStringLiteral("p2")), qint64(3));
        QTRY_COMPARE(f.openDialogs(), 0);
    }

    // The line is fully received (3 of 3) while is_received is still false, so Mark Received opens
    // no dialog and shows a neutral snack instead.
    void aFullyReceivedPurchaseHasNothingToReceive()
    {
        PurchaseScreenFixture f;
        const Json purchase = f.addWithLines(Json{{"invoice_number", "INV-1"}, {"is_received", false}},
                                             Json::array({Json::array({"1", "p1", 3, 5000, 3})}));
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        QVERIFY(!f.choose<AppDialog>(purchase, QStringLiteral("Mark Received")));
        QCOMPARE(f.snackText(), QStringLiteral("This order has no outstanding items to receive."));
        QCOMPARE(f.snackColor(), SnackBar::defaultBackground);
    }

    // 25 purchases exceed one 20-row page. Scrolling to the end loads page 2 for the remaining 5,
    // and F5 reloads from page 1 with exactly one more GET.
    void moreIsLoadedNearTheEndAndF5Reloads()
    {
        PurchaseScreenFixture f;
        f.seed(25);
        PurchasesScreen *screen = f.open();
        QTRY_VERIFY(!f.cards().isEmpty());
        QScrollBar *bar = screen->list()->verticalScrollBar();
        // Waits until the list can scroll, or setting the value would not reach the end.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(f.lastListQuery(), QStringLiteral("page=2&page_size=20"));
        QTRY_COMPARE(f.list().state().purchases.size(), 25);

        const int before = f.net.backend.requestCount("GET", "/purchases/");
        QTest::keyClick(screen->list(), Qt::Key_F5);
        QTRY_COMPARE(f.net.backend.requestCount("GET", "/purchases/"), before + 1);
        QCOMPARE(f.lastListQuery(), QStringLiteral("page=1&page_size=20"));
    }
};

TESOKA_TEST(PurchasesScreenTest);
#include "PurchasesScreenTest.moc"
