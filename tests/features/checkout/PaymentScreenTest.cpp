/*
 * Drives the checkout screen through CheckoutFixture, which opens it in a router with a till at
 * /sale and a receipt route, and answers its network calls from a scripted backend double. Each
 * slot builds its own fixture, fills the basket, opens the checkout, picks a method and presses
 * Complete Sale. It then reads back the screen's texts, the checkout and basket state, the
 * recorded sale posts and the host's location. Held, failing and refused replies put a sale on the
 * wire and then leave, sign out, time out or retry, and the tests check how often the basket is
 * emptied and which client request id each post carries.
 */
#include "CheckoutFixture.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "features/sale/screens/UnsettledSaleNotice.h"
#include "support/FloatingCover.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

// Registers BackendReply with Qt's meta-type system so that anUnknownOutcomeWarnsAboveCompleteSale
// can carry whole replies in a QTest data column and read them back with QFETCH.
Q_DECLARE_METATYPE(BackendReply)

// The checkout against the backend double: one method, its checks, and
// what a completed, refused or lost sale leaves behind.
using namespace payment_detail;

namespace {

// Collects the text of every QLabel below root that has the given object name, in findChildren
// order, so a test can compare all of a sheet's labels in one QCOMPARE. It returns an empty list
// when no label matches.
QStringList labelsNamed(QWidget *root, const QString &name)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>(name))
        texts << label->text();
    return texts;
}

// Works like labelsNamed, but for any QAbstractButton. The quick-amount comparison depends on the
// order of this list as well as on the texts.
QStringList buttonsNamed(QWidget *root, const QString &name)
{
    QStringList texts;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>(name))
        texts << button->text();
    return texts;
}

} // namespace

namespace {

// Completes a card sale whose reply the backend holds back, leaves the
// checkout and signs out while the sale is on the wire.
void signOutWhileACardSaleIsHeld(CheckoutFixture &fx)
{
    // The held reply keeps this sale post open until releaseHeldRequests is called or the client
    // gives up on it.
    fx.net.backend.scriptOnce("POST", "/sales/", BackendReply::route().held());
    PaymentScreen *screen = fx.openCheckout();
    fx.tap(screen->methodChip(PaymentMethod::card));
    QTest::mouseClick(screen->completeButton(), Qt::LeftButton);
    // QTRY waits until the post has reached the backend, so the pop back to the till and the
    // sign-out really happen while the sale is in flight.
    QTRY_COMPARE(fx.net.backend.heldRequestCount(), 1);
    fx.host->pop();
    fx.signOut();
}

} // namespace

class PaymentScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a total and the exact list that quickAmounts must return, ascending and
    // starting with the total itself. A zero total still offers 0, 500 and 1,000.
    void offersQuickAmounts_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<double>>("amounts");
        QTest::newRow("12,345") << 12345.0 << QList<double>{12345, 12400, 12900, 13000, 13400, 14000};
        QTest::newRow("5,000") << 5000.0 << QList<double>{5000, 5500, 6000};
        QTest::newRow("0") << 0.0 << QList<double>{0, 500, 1000};
    }
    void offersQuickAmounts()
    {
        QFETCH(double, total);
        QFETCH(QList<double>, amounts);
        QCOMPARE(quickAmounts(total), amounts);
    }

    void aQuickAmountShowsItsChangeAndFillsTheField()
    {
        CheckoutFixture fx;
        fx.putInBasket(fx.addProduct(QStringLiteral("Flour"), "12345.00"));
        PaymentScreen *screen = fx.openCheckout();
        // Cash is selected through the screen's own method rather than a chip tap. The sheet for
        // 12,345 is then opened, so its buttons and change lines can be read before any choice is
        // made.
        screen->_selectPaymentMethod(PaymentMethod::cash);
        ModalOverlay *sheet = screen->_showQuickAmounts(12345);
        QCOMPARE(buttonsNamed(sheet, "quickAmount"),
                 QStringList({"UGX 12,345", "UGX 12,400", "UGX 12,900", "UGX 13,000", "UGX 13,400", "UGX 14,000"}));
        // Each change line is the quick amount less 12,345. For example, 12,400 gives 55, 13,000
        // gives 655 and 14,000 gives 1,655.
        QCOMPARE(labelsNamed(sheet, "quickChange"), QStringList({"Change: UGX 0", "Change: UGX 55", "Change: UGX 555",
                                                                  "Change: UGX 655", "Change: UGX 1,055",
                                                                  "Change: UGX 1,655"}));
        // The QPointer clears when the sheet is deleted, which is how the QTRY below sees the
        // sheet close after a choice.
        QPointer<ModalOverlay> open(sheet);
        // Index 3 is the 13,000 button. Choosing it must put the digits 13000 in the field, store
        // 13000 as the amount paid and show 655 as change.
        fx.tap(sheet->findChildren<QAbstractButton *>("quickAmount").at(3));
        QTRY_VERIFY(!open);
        QCOMPARE(screen->amountInput()->text(), QString("13000"));
        QCOMPARE(fx.checkout().state().amountPaid, std::optional(13000.0));
        QCOMPARE(screen->changeText(), QString("UGX 655"));
    }

    void cashOpensOnTheTotalWithNoChange()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        // There is no amount field until cash is chosen. Choosing cash fills the field with the
        // 10,000 total, so the change starts at zero.
        QVERIFY(!screen->showsAmountField());
        fx.tap(screen->methodChip(PaymentMethod::cash));
        QVERIFY(screen->showsAmountField());
        QCOMPARE(screen->amountInput()->text(), QString("10000"));
        QCOMPARE(screen->changeText(), QString("UGX 0"));
        QCOMPARE(screen->totalText(), QString("UGX 10,000"));

        // A third decimal is cut back to two. Then 12,500.50 less 10,000 is 2,500.50, which shows
        // in whole units as UGX 2,501.
        CheckoutFixture::type(screen->amountInput(), "12500.509");
        QCOMPARE(screen->amountInput()->text(), QString("12500.50")); // two decimals at most
        QCOMPARE(screen->changeText(), QString("UGX 2,501"));
    }

    void anAmountBelowTheTotalIsRefusedUnderTheField()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::cash));
        CheckoutFixture::type(screen->amountInput(), "9999");
        // 9,999 is one short of the total, so the change text is blank rather than negative.
        QCOMPARE(screen->changeText(), QString()); // no change while short
        // A short amount is refused by the field's own error. No sale is posted, and there is no
        // sound, no vibration and no snack bar, unlike the screen-level refusals in
        // theScreensOwnChecksRefuseWithoutSending.
        fx.complete(screen);
        QCOMPARE(screen->amountInput()->errorText(), std::optional<QString>("Amount must be at least UGX 10,000"));
        QCOMPARE(fx.salePosts().size(), 0);
        QCOMPARE(CheckoutFixture::lastSound(), QString());
        QVERIFY(!fx.vibratedError());
        QCOMPARE(fx.snackText(), QString());

        // An empty field gives a different message from a short amount.
        CheckoutFixture::type(screen->amountInput(), "");
        fx.complete(screen);
        QCOMPARE(screen->amountInput()->errorText(), std::optional<QString>("Please enter amount received"));
    }

    // Both fields keep digits only, so a huge amount is all they can let through.
    void anAmountPastTheMoneyLimitIsUnreadable_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Each case runs once for the cash field and once for a split-payment amount. The second
        // row, 10^17, is 10^19 in hundredths, which is more than the signed 64-bit maximum of
        // about 9.22 x 10^18.
        for (const char *field : {"received", "split"}) {
            QTest::addRow("%s, the limit", field) << field << "10000000000000";
            QTest::addRow("%s, past 64 bits in hundredths", field) << field << "100000000000000000";
        }
    }
    void anAmountPastTheMoneyLimitIsUnreadable()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        if (field == "received") {
            fx.tap(screen->methodChip(PaymentMethod::cash));
            CheckoutFixture::type(screen->amountInput(), text);
            // The field keeps the digits exactly as typed. Only reading them as money fails, so
            // the change stays blank and Complete Sale reports an invalid amount.
            QCOMPARE(screen->amountInput()->text(), text);
            QCOMPARE(screen->changeText(), QString());
            fx.complete(screen);
            QCOMPARE(screen->amountInput()->errorText(), std::optional<QString>("Please enter a valid amount"));
        } else {
            // The split switch is turned on before the add-payment dialog is opened for cash.
            fx.tap(screen->splitSwitch());
            QPointer<AppDialog> dialog = screen->_showAddSplitPaymentDialog(PaymentMethod::cash);
            auto *amount = dialog->findChild<CustomInput *>("splitAmount");
            CheckoutFixture::type(amount, text);
            QCOMPARE(amount->text(), text);
            dialog->action("Add")->click();
            // processEvents lets the click's handlers run, and possibly delete the dialog, before
            // the QPointer is checked. The dialog must stay open, with no payment added and no
            // sale posted.
            QCoreApplication::processEvents();
            QCOMPARE(fx.snackText(), QString("Please enter a valid amount"));
            QVERIFY(dialog && !dialog->isFinished());
            QVERIFY(screen->splitPayments().isEmpty());
        }
        QCOMPARE(fx.salePosts().size(), 0);
    }

    void aMethodOtherThanCashHidesTheFieldAndPaysTheTotal_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("card") << int(PaymentMethod::card);
        QTest::newRow("bank transfer") << int(PaymentMethod::transfer);
        QTest::newRow("mobile money") << int(PaymentMethod::mobile);
        QTest::newRow("mixed") << int(PaymentMethod::mixed);
    }
    void aMethodOtherThanCashHidesTheFieldAndPaysTheTotal()
    {
        QFETCH(int, method);
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        // Cash with 15,000 typed comes first, so switching away proves that the typed amount is
        // dropped and the amount paid becomes the 10,000 total.
        fx.tap(screen->methodChip(PaymentMethod::cash));
        CheckoutFixture::type(screen->amountInput(), "15000");
        fx.tap(screen->methodChip(PaymentMethod::Value(method)));
        QVERIFY(!screen->showsAmountField());
        QVERIFY(screen->methodChip(PaymentMethod::Value(method))->isSelected());
        QCOMPARE(fx.checkout().state().amountPaid, std::optional(10000.0));
        QCOMPARE(fx.checkout().state().selectedPaymentMethod, std::optional<PaymentMethod>(PaymentMethod::Value(method)));
    }

    void aPhoneIsCheckedOnlyWhenGiven()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        // The customer section is expanded so that the phone field can be typed into. Five digits
        // fail the 10-digit rule and block the post. Clearing the field lets the same sale go
        // through, because an empty phone is not checked.
        screen->customerSection()->setExpanded(true);
        CheckoutFixture::type(screen->customerPhoneInput(), "12345");
        fx.complete(screen);
        QCOMPARE(screen->customerPhoneInput()->errorText(),
                 std::optional<QString>("Please enter a valid phone number (at least 10 digits)"));
        QCOMPARE(fx.salePosts().size(), 0);

        CheckoutFixture::type(screen->customerPhoneInput(), "");
        fx.complete(screen);
        QCOMPARE(fx.salePosts().size(), 1);
    }

    void theScreensOwnChecksRefuseWithoutSending()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        // With no method chosen, the refusal is a red snack bar together with an error vibration,
        // not an error under a field.
        fx.complete(screen);
        QCOMPARE(fx.snackText(), QString("Please select a payment method"));
        QCOMPARE(fx.snackColor(), AppTheme::errorColor);
        QVERIFY(fx.vibratedError());

        fx.tap(screen->splitSwitch());
        QVERIFY(screen->isSplitPayment());
        fx.complete(screen);
        QCOMPARE(fx.snackText(), QString("Please add at least one payment"));
        QCOMPARE(fx.salePosts().size(), 0);

        // Add is pressed with the prefilled amount, so one split exists. Turning split off and on
        // again must drop that split from both the list and the payments card.
        screen->_showAddSplitPaymentDialog(PaymentMethod::cash)->action("Add")->click();
        QCOMPARE(screen->splitPayments().size(), 1);
        fx.tap(screen->splitSwitch());
        fx.tap(screen->splitSwitch());
        QVERIFY(screen->splitPayments().isEmpty());
        QCOMPARE(screen->paymentsCard()->rowCount(), 0);
    }

    void anEmptyBasketShowsTheBasketsOwnMessage()
    {
        CheckoutFixture fx;
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        fx.complete(screen);
        // The expected text comes from the basket's own validateCart, so this test follows that
        // message. The fallback appears only if validateCart returns nothing.
        QCOMPARE(fx.snackText(), fx.cart().validateCart().value_or("(no message)"));
        QCOMPARE(fx.salePosts().size(), 0);
    }

    void aSaleEmptiesTheBasketAndOpensItsReceipt()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::cash));
        CheckoutFixture::type(screen->amountInput(), "20000");
        fx.complete(screen);
        QCOMPARE(fx.sales->size(), 1);
        // The receipt route must carry the id of the sale that the backend double stored. The id
        // is read with displayText, so a numeric id and a string id compare alike.
        const QString id = json::displayText(fx.sales->items().front()["id"]);
        QCOMPARE(fx.host->location(), "/receipt/" + id);
        QVERIFY(fx.cart().state().items.isEmpty());
        QVERIFY(CheckoutFixture::lastSound().contains("cha_ching"));
        QCOMPARE(fx.lastSaleBody()["amount_paid"], Json(20000.0));
        QCOMPARE(json::stringOr(fx.lastSaleBody(), "payment_method"), QString("CASH"));
    }

    void hundredthsCompareEqual()
    {
        CheckoutFixture fx;
        fx.putInBasket(fx.addProduct(QStringLiteral("Tea Leaves"), "300.30"));
        fx.putInBasket(fx.addProduct(QStringLiteral("Milk 1L"), "600.60"));
        // The screen can be deleted once the router moves to the receipt. After that the ternary
        // below reads no error instead of touching a dead pointer.
        QPointer<PaymentScreen> screen = fx.openCheckout(); // gone once the receipt opens
        fx.tap(screen->methodChip(PaymentMethod::cash));
        // In binary doubles, 300.30 + 600.60 need not equal 900.90 exactly. The expected zero
        // change and accepted sale pin the amounts as compared in whole hundredths.
        CheckoutFixture::type(screen->amountInput(), "900.90");
        QCOMPARE(screen->changeText(), QString("UGX 0"));
        fx.complete(screen);
        QCOMPARE(screen ? screen->amountInput()->errorText() : std::nullopt, std::nullopt);
        QCOMPARE(fx.sales->size(), 1);
        QVERIFY(fx.host->location().startsWith("/receipt/"));
    }

    void anOfflineSaleIsADeferredSuccess()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        // Connectivity reports no network, so the sale is kept in the local database and nothing
        // is posted. The receipt route then carries a local id whose saved sale number starts with
        // OFFLINE-.
        fx.connectivity.fake.setKinds({"none"});
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        fx.complete(screen);
        QCOMPARE(fx.snackText(), QString("Sale saved offline. Will sync when online."));
        QCOMPARE(fx.snackColor(), AppTheme::warningColor);
        QVERIFY(fx.cart().state().items.isEmpty());
        // Strips the /receipt/ prefix to get the id used for the local lookup.
        const QString localId = fx.host->location().mid(QStringLiteral("/receipt/").size());
        const auto local = DatabaseHelper::instance().getSale(localId);
        QVERIFY(local);
        QVERIFY(local->value("sale_number").toString().startsWith("OFFLINE-"));
        QCOMPARE(fx.salePosts().size(), 0);
    }

    void leavingDuringTheSaleStillEmptiesTheBasketOnce()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        fx.net.backend.scriptOnce("POST", "/sales/", BackendReply::route().held());
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        // A raw click starts the post without waiting for its answer, so the in-flight state can
        // be checked: the button reads Processing... and is disabled against a second press.
        QTest::mouseClick(screen->completeButton(), Qt::LeftButton);
        QTRY_COMPARE(fx.net.backend.heldRequestCount(), 1);
        QCOMPARE(screen->completeButton()->text(), QString("Processing..."));
        QVERIFY(!screen->completeButton()->isEnabled());
        // Pops back to the till while the post is held. Once the post is released, the basket is
        // still emptied and the sale is recorded once. No snack bar or navigation follows, because
        // the checkout screen is gone.
        fx.host->pop();
        QCOMPARE(fx.host->location(), QString("/sale"));

        fx.net.backend.releaseHeldRequests();
        QTRY_VERIFY(fx.cart().state().items.isEmpty());
        QCOMPARE(fx.sales->size(), 1);
        QCOMPARE(fx.host->location(), QString("/sale"));
        QCOMPARE(fx.snackText(), QString());
    }

    // A sign-out deletes the basket and checkout holders while the sale is on
    // the wire; its answer still settles that shop's saved basket, through the
    // basket holder when the shop is signed in again by then.
    void aSaleAnsweredAfterSignOutEmptiesTheShopsBasket_data()
    {
        QTest::addColumn<bool>("signedInAgain");
        QTest::newRow("answered while signed out") << false;
        QTest::newRow("answered after signing in again") << true;
    }

    void aSaleAnsweredAfterSignOutEmptiesTheShopsBasket()
    {
        QFETCH(bool, signedInAgain);
        CheckoutFixture fx;
        fx.fillTenThousand();
        signOutWhileACardSaleIsHeld(fx);
        if (signedInAgain)
            QCOMPARE(fx.cart().state().items.size(), 1); // the till shows the lines on the wire

        fx.net.backend.releaseHeldRequests();
        // savedRequestId clears once the late answer has settled the saved basket, so waiting on
        // it keeps the basket checks from running too early. The saved basket must equal an empty
        // CartState serialized the same way.
        QTRY_VERIFY(!fx.savedRequestId());
        QCOMPARE(fx.sales->size(), 1);
        QVERIFY(fx.cart().state().items.isEmpty());
        QCOMPARE(fx.savedBasket(), QString::fromUtf8(json::dump(pos::CartState{}.toJson())));
    }

    // The cashier changed the basket after signing in again: a late answer
    // for the basket sent leaves the new one alone.
    void aLateAnswerKeepsABasketChangedSince()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        signOutWhileACardSaleIsHeld(fx);
        // A product added after signing back in makes the basket differ from the one that was
        // sent.
        fx.putInBasket(fx.addProduct(QStringLiteral("Bar Soap"), "50.00"));

        fx.net.backend.releaseHeldRequests();
        QTRY_VERIFY(!fx.savedRequestId());
        QCOMPARE(fx.sales->size(), 1);
        // Both lines stay, and the saved basket matches the live one rather than being emptied.
        QCOMPARE(fx.cart().state().items.size(), 2);
        QCOMPARE(fx.savedBasket(), QString::fromUtf8(json::dump(fx.cart().state().toJson())));
    }

    // A sale whose answer was lost while signed out is not lost: the basket
    // and its request id come back with the shop, and the next checkout of
    // that basket records the same sale.
    void aSaleLostAcrossSignOutIsRetriedAsTheSameSale()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        // A 300 ms receive timeout makes the client give up on the held post quickly, while the
        // backend double still records the sale.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(300);
        signOutWhileACardSaleIsHeld(fx);
        QTRY_COMPARE(fx.net.backend.heldRequestCount(), 0); // the client gave up waiting
        QCOMPARE(fx.sales->size(), 1);

        // The client_request_id of the first post is what was saved with the restored basket.
        const QString firstId = json::stringOr(fx.lastSaleBody(), "client_request_id");
        QCOMPARE(fx.savedRequestId(), std::optional(firstId));
        QCOMPARE(fx.cart().state().items.size(), 1);
        QCOMPARE(fx.cart().state().items.front().quantity, qint64(10));
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        fx.complete(screen);
        QVERIFY(fx.host->location().startsWith("/receipt/"));
        // Two posts reached the backend but it still holds one sale, because the second post
        // carried the same client_request_id.
        QCOMPARE(fx.salePosts().size(), 2);
        QCOMPARE(json::stringOr(fx.lastSaleBody(), "client_request_id"), firstId);
        QCOMPARE(fx.sales->size(), 1);
        QVERIFY(fx.cart().state().items.isEmpty());
        QVERIFY(!fx.savedRequestId());
    }

    // A failure that may have left the sale recorded keeps its red message and
    // adds a lasting warning above Complete Sale; a refusal does not.
    void anUnknownOutcomeWarnsAboveCompleteSale_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<bool>("warns");
        // A held reply under the short timeout, a 5xx, and an unparseable 2xx all leave it unknown
        // whether the sale was stored, so they warn. A 400 is a clear refusal and does not warn.
        QTest::newRow("no answer in time") << BackendReply::route().held() << true;
        QTest::newRow("server error") << BackendReply::detail(502, "Bad gateway") << true;
        QTest::newRow("unreadable 2xx") << BackendReply::html(201, "<html>ok</html>") << true;
        QTest::newRow("refused") << BackendReply::detail(400, "Invalid sale") << false;
    }

    void anUnknownOutcomeWarnsAboveCompleteSale()
    {
        QFETCH(BackendReply, reply);
        QFETCH(bool, warns);
        CheckoutFixture fx;
        fx.fillTenThousand();
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(300);
        fx.net.backend.scriptOnce("POST", "/sales/", reply);
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        QVERIFY(!screen->unsettledNotice()->isVisible());
        fx.complete(screen);

        QCOMPARE(fx.snackColor(), AppTheme::errorColor);
        UnsettledSaleNotice *notice = screen->unsettledNotice();
        QCOMPARE(notice->isVisible(), warns);
        if (!warns)
            return;
        QCOMPARE(notice->message(),
                 QString("The sale may already be recorded. Check Sales History before changing the basket."));
        // QTRY is used because the notice's position settles after layout. Its bottom edge, mapped
        // into the screen, must be at or above the top of the Complete Sale button.
        QTRY_VERIFY(notice->mapTo(screen, QPoint(0, notice->height())).y()
                    <= screen->completeButton()->mapTo(screen, QPoint(0, 0)).y());

        // Pressed again on the same basket: the sale completes and the warning goes.
        fx.complete(screen);
        QVERIFY(fx.host->location().startsWith("/receipt/"));
        // After the retry completes, the checkout no longer flags the current basket as possibly
        // recorded.
        QVERIFY(!fx.checkout().mayBeRecorded(fx.cart().state()));
    }

    // The orange line makes the floating column taller after the page is
    // laid out; the page's end grows with it.
    void theNotesScrollClearOfTheWarningAndCompleteSale_data()
    {
        // Two landscape window sizes, applied to the fixture's window before the checkout opens.
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024 x 600") << QSize(1024, 600);
        QTest::newRow("1280 x 720") << QSize(1280, 720);
    }

    void theNotesScrollClearOfTheWarningAndCompleteSale()
    {
        QFETCH(QSize, window);
        CheckoutFixture fx;
        fx.window.resize(window);
        fx.fillTenThousand();
        fx.net.backend.scriptOnce("POST", "/sales/", BackendReply::detail(502, "Bad gateway"));
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        fx.complete(screen);
        UnsettledSaleNotice *notice = screen->unsettledNotice();
        QVERIFY(notice->isVisible());
        QTRY_VERIFY(notice->mapTo(screen, QPoint(0, notice->height())).y()
                    <= screen->completeButton()->mapTo(screen, QPoint(0, 0)).y());

        // The notice sits inside the scaffold's floating action area, so it floats over the scroll
        // page rather than taking part in it.
        QWidget *floating = screen->findChild<AdaptiveScaffold *>()->floatingActionButton();
        QVERIFY(floating->isAncestorOf(notice));
        QAbstractScrollArea *page = floating_cover::pageOf(screen->notesInput());
        QVERIFY(page);
        // The test accepts an empty result from atEnd as the notes field scrolling clear of the
        // floating column.
        QTRY_COMPARE(floating_cover::atEnd(page, QStringLiteral("notes"), floating), QString());
    }

    void aChangedBasketEndsTheWarning()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        fx.net.backend.scriptOnce("POST", "/sales/", BackendReply::detail(503, "Unavailable"));
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        fx.complete(screen);
        QVERIFY(screen->unsettledNotice()->isVisible());
        // A basket change hides the warning at once, with no further step.
        fx.putInBasket(fx.addProduct(QStringLiteral("Bar Soap"), "50.00"));
        QVERIFY(!screen->unsettledNotice()->isVisible());
    }

    void aRetryAfterALostReplyRecordsNothingNew()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(300);
        // Two held replies mean that both the first post and the press again on the same screen
        // time out after 300 ms. The backend still stores only one sale.
        fx.net.backend.script("POST", "/sales/", BackendReply::route().held(), 2);
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        fx.complete(screen);
        QCOMPARE(fx.sales->size(), 1);
        QVERIFY(!fx.snackText().isEmpty()); // the failure is reported
        // The failure keeps the cashier on /payment.
        QCOMPARE(fx.host->location(), QString("/payment"));

        fx.complete(screen); // pressed again on the same screen
        QCOMPARE(fx.sales->size(), 1);

        // Leaving and reopening builds a new screen. Its post is answered normally and opens the
        // receipt.
        fx.host->pop(); // left and opened again
        screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::card));
        fx.complete(screen);
        QCOMPARE(fx.sales->size(), 1);
        QVERIFY(fx.host->location().startsWith("/receipt/"));
        QVERIFY(fx.cart().state().items.isEmpty());
        // Every post, from both screens, must carry the first post's client_request_id.
        const QString firstId = json::stringOr(fx.salePosts().first().json(), "client_request_id");
        for (const RecordedRequest &post : fx.salePosts())
            QCOMPARE(json::stringOr(post.json(), "client_request_id"), firstId);
    }
};

// Registers the class with the project's test runner. The moc include is needed because Q_OBJECT
// is declared in this .cpp file.
TESOKA_TEST(PaymentScreenTest);
#include "PaymentScreenTest.moc"
