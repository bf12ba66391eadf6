/*
 * Checks split payments, the creditor sheet used for credit sales, and the dialog shown when the
 * backend reports changed prices, using the same CheckoutFixture and backend double as the other
 * checkout tests. Split tests add payments through the screen's add-payment dialog and read the
 * payments card. Creditor tests drive CreditorSelectionSheet inside a ModalOverlay, then inspect
 * the customers requests and the sale body. Price tests call the helpers priceChangeLine and
 * repricesOf directly, then walk both actions of the dialog. Each slot builds its own fixture.
 */
#include "CheckoutFixture.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QTest>

// Split payments, the creditor sheet and the "Prices changed" dialog.
using namespace payment_detail;

namespace {

// Opens the add-payment dialog of the method, types the amount (and the
// reference) and presses Add; gives the dialog when it stayed open.
AppDialog *addSplit(PaymentScreen *screen, PaymentMethod method, const QString &amount, const QString &reference = {})
{
    // A QPointer is used because pressing Add may delete the dialog. A null amount keeps the
    // prefilled remainder, and an empty reference types nothing.
    QPointer<AppDialog> dialog = screen->_showAddSplitPaymentDialog(method);
    if (!amount.isNull())
        CheckoutFixture::type(dialog->findChild<CustomInput *>("splitAmount"), amount);
    if (!reference.isEmpty())
        CheckoutFixture::type(dialog->findChild<CustomInput *>("splitReference"), reference);
    dialog->action("Add")->click();
    // Lets the click's effects run before the check. nullptr means the payment was accepted and
    // the dialog finished; a live pointer means the payment was refused and the dialog stayed
    // open.
    QCoreApplication::processEvents();
    if (dialog && dialog->isFinished())
        return nullptr;
    return dialog;
}

CreditorSelectionSheet *sheetOf(ModalOverlay *overlay)
{
    // A null overlay gives null, and so does a panel that is not a CreditorSelectionSheet. Callers
    // then QVERIFY the result or use it directly.
    return overlay ? qobject_cast<CreditorSelectionSheet *>(overlay->panel()) : nullptr;
}

} // namespace

class SplitCreditPriceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitsAddUpToThePayment()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->splitSwitch());
        QVERIFY(!screen->showsAmountField());

        // The dialog is opened directly so its prefill can be read: the whole 10,000 remainder,
        // with no reference field for cash. done(0) closes it without adding a payment.
        AppDialog *dialog = screen->_showAddSplitPaymentDialog(PaymentMethod::cash);
        QCOMPARE(dialog->findChild<CustomInput *>("splitAmount")->text(), QString("10000"));
        QVERIFY(!dialog->findChild<CustomInput *>("splitReference"));
        dialog->done(0);

        QVERIFY(!addSplit(screen, PaymentMethod::cash, "4000"));
        QCOMPARE(screen->paymentsCard()->remainingText(), QString("UGX 6,000"));
        // 4,000 in cash and then 6,000 by card with reference 4242 cover the 10,000 exactly. The
        // card then shows the paid total in the strong positive colour and shows no remainder.
        QVERIFY(!addSplit(screen, PaymentMethod::card, "6000", "4242"));
        PaymentsCard *card = screen->paymentsCard();
        QCOMPARE(card->paidText(), QString("UGX 10,000 / UGX 10,000"));
        QCOMPARE(card->paidColor(), AppColors::positiveStrong);
        QVERIFY(card->showsComplete());
        QCOMPARE(card->remainingText(), QString());

        // Removing the second row, the card payment, brings the remainder back to 6,000 and the
        // colour back to primary.
        fx.tap(card->findChildren<QAbstractButton *>("removeSplit").at(1));
        QTRY_COMPARE(card->remainingText(), QString("UGX 6,000"));
        QVERIFY(!card->showsComplete());
        QCOMPARE(card->paidColor(), AppColors::primary);

        QVERIFY(!addSplit(screen, PaymentMethod::card, "6000", "4242"));
        fx.complete(screen);
        QCOMPARE(fx.sales->size(), 1);
        const Json body = fx.lastSaleBody();
        // The top-level payment_method is CASH, which matches the first split. The payments array
        // lists both splits in the order they were added.
        QCOMPARE(json::stringOr(body, "payment_method"), QString("CASH"));
        QCOMPARE(body["payments"].size(), size_t(2));
        QCOMPARE(json::stringOr(body["payments"][1], "payment_method"), QString("CARD"));
        QVERIFY(fx.host->location().startsWith("/receipt/"));
    }

    void theReferenceHintFollowsTheMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("hint");
        QTest::newRow("card") << int(PaymentMethod::card) << "Last 4 digits";
        QTest::newRow("mobile") << int(PaymentMethod::mobile) << "Transaction ID";
        QTest::newRow("bank") << int(PaymentMethod::transfer) << "Transaction ID";
    }
    void theReferenceHintFollowsTheMethod()
    {
        QFETCH(int, method);
        QFETCH(QString, hint);
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->splitSwitch());
        AppDialog *dialog = screen->_showAddSplitPaymentDialog(PaymentMethod::Value(method));
        QCOMPARE(dialog->findChild<CustomInput *>("splitReference")->hint(), hint);
        // Adding with an empty reference stores nullopt, not an empty string.
        dialog->action("Add")->click(); // an empty reference stores none
        QCOMPARE(screen->splitPayments().size(), 1);
        QCOMPARE(screen->splitPayments().first().reference, std::nullopt);
    }

    void anAmountAboveTheRemainderIsRefused()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->splitSwitch());
        QVERIFY(!addSplit(screen, PaymentMethod::cash, "10000"));
        // After 10,000 in cash the remainder is 0, so even 1 is refused with a red snack bar and
        // the dialog stays open. An amount of 0 is not added either.
        AppDialog *open = addSplit(screen, PaymentMethod::card, "1");
        QVERIFY(open);
        QCOMPARE(fx.snackText(), QString("Amount exceeds remaining UGX 0"));
        QCOMPARE(fx.snackColor(), AppTheme::errorColor);
        QVERIFY(addSplit(screen, PaymentMethod::card, "0")); // ignored, stays open
        QCOMPARE(screen->splitPayments().size(), 1);
    }

    void theRemainderIsPrefilledRounded_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("prefill");
        QTest::addColumn<bool>("accepted");
        // 1,234.60 prefills as 1,235, which exceeds the true remainder and is refused. 1,234.40
        // prefills as 1,234 and is accepted, leaving 0.40, which shows as UGX 0 while the card
        // still does not count as complete.
        QTest::newRow("rounded up") << "1234.60" << "1235" << false;
        QTest::newRow("rounded down") << "1234.40" << "1234" << true;
    }
    void theRemainderIsPrefilledRounded()
    {
        QFETCH(QString, price);
        QFETCH(QString, prefill);
        QFETCH(bool, accepted);
        CheckoutFixture fx;
        // addProduct takes the price as a C string, hence the Latin-1 conversion.
        fx.putInBasket(fx.addProduct(QStringLiteral("Kettle"), price.toLatin1().constData()));
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->splitSwitch());
        AppDialog *dialog = screen->_showAddSplitPaymentDialog(PaymentMethod::cash);
        QCOMPARE(dialog->findChild<CustomInput *>("splitAmount")->text(), prefill);
        QPointer<AppDialog> open(dialog);
        dialog->action("Add")->click();
        QCOMPARE(screen->splitPayments().size(), accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(screen->paymentsCard()->remainingText(), QString("UGX 0")); // 0.40 left
            QVERIFY(!screen->paymentsCard()->showsComplete());
        } else {
            // The 1,234.60 remainder appears rounded as UGX 1,235 in the refusal.
            QCOMPARE(fx.snackText(), QString("Amount exceeds remaining UGX 1,235"));
        }
    }

    void theCreditorSheetSearchesByNameOrPhone()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        addCustomer(fx.net.backend, {{"name", "Joanna Mukasa"}, {"phone", "0701000001"}});
        addCustomer(fx.net.backend, {{"name", "ANN"}, {"phone", "0702000002"}});
        addCustomer(fx.net.backend, {{"name", "Peter Okello"}, {"phone", "0772123456"}, {"current_credit", "1500.00"}});
        PaymentScreen *screen = fx.openCheckout();
        // Tapping the credit chip opens the creditor sheet instead of selecting credit. The method
        // stays unselected until a creditor is chosen.
        fx.tap(screen->methodChip(PaymentMethod::credit));
        CreditorSelectionSheet *sheet = sheetOf(fx.topOverlay());
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>("creditAmount")->text(), QString("Credit Amount: UGX 10,000"));
        QTRY_VERIFY(!sheet->isLoading());
        // The sheet asks the backend for active customers in a page of 100.
        const auto query = fx.net.backend.lastRequest("GET", "/customers/")->query;
        QVERIFY(query.contains({"is_active", "true"}));
        QVERIFY(query.contains({"page_size", "100"}));
        QCOMPARE(sheet->shownNames().size(), 3);

        // The search matches a substring regardless of case. ann finds both Joanna Mukasa and ANN,
        // and 0772 finds Peter Okello by his phone number.
        CheckoutFixture::type(sheet->searchInput(), "ann");
        QCOMPARE(sheet->shownNames(), QStringList({"Joanna Mukasa", "ANN"}));
        CheckoutFixture::type(sheet->searchInput(), "0772");
        QCOMPARE(sheet->shownNames(), QStringList({"Peter Okello"}));
        CheckoutFixture::type(sheet->searchInput(), "zz");
        QCOMPARE(sheet->emptyTitle(), QString("No matches for \"zz\""));
        QVERIFY(!fx.checkout().state().selectedPaymentMethod); // nothing chosen yet

        // Add New Creditor carries the search text into the name field.
        for (CustomButton *button : sheet->findChildren<CustomButton *>()) {
            if (button->text() == "Add New Creditor")
                button->click();
        }
        QVERIFY(sheet->isAddMode());
        QCOMPARE(sheet->nameInput()->text(), QString("zz"));
    }

    void aChosenCreditorMakesACreditSale()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        const Json peter = addCustomer(fx.net.backend, {{"name", "Peter Okello"}, {"phone", "0772123456"}});
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::credit));
        QPointer<ModalOverlay> overlay = fx.topOverlay();
        CreditorSelectionSheet *sheet = sheetOf(overlay);
        QTRY_COMPARE(sheet->shownNames().size(), 1);
        // Choosing a row closes the overlay, selects credit, and sets the full 10,000 as the
        // amount paid.
        fx.tap(sheet->findChild<QAbstractButton *>("creditorRow"));
        QTRY_VERIFY(!overlay);
        QVERIFY(screen->methodChip(PaymentMethod::credit)->isSelected());
        QCOMPARE(fx.checkout().state().amountPaid, std::optional(10000.0));

        fx.complete(screen);
        QCOMPARE(fx.sales->size(), 1);
        const Json body = fx.lastSaleBody();
        QCOMPARE(json::stringOr(body, "payment_method"), QString("CREDIT"));
        // The ids are compared through displayText, so an id sent as a number and one sent as a
        // string match.
        QCOMPARE(json::displayText(body["customer_id"]), json::displayText(peter["id"]));

        // The next checkout starts clean: no method, no customer.
        fx.fillTenThousand();
        screen = fx.openCheckout();
        QVERIFY(!fx.checkout().state().selectedPaymentMethod);
        // No method chip is selected on the next checkout, and the card sale that follows carries
        // no customer_id, so the creditor is not carried over.
        for (PaymentMethod::Value method : PaymentMethod::values())
            QVERIFY(!screen->methodChip(method)->isSelected());
        fx.tap(screen->methodChip(PaymentMethod::card));
        fx.complete(screen);
        QCOMPARE(fx.sales->size(), 2);
        QVERIFY(json::isNullOrMissing(fx.lastSaleBody(), "customer_id"));
    }

    void aNewCreditorIsCreatedAndCharged()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        QPointer<ModalOverlay> overlay = screen->_showCreditorSelectionDialog();
        CreditorSelectionSheet *sheet = sheetOf(overlay);
        sheet->setAddMode(true);
        // A name of spaces counts as empty: it shows an error under the field and sends no POST.
        // The next name is sent trimmed, with a null phone.
        CheckoutFixture::type(sheet->nameInput(), "   ");
        sheet->submitButton()->click();
        QCOMPARE(sheet->nameInput()->errorText(), std::optional<QString>("Name is required"));
        QCOMPARE(fx.net.backend.requestCount("POST", "/customers/"), 0);

        CheckoutFixture::type(sheet->nameInput(), " Grace Akello ");
        sheet->submitButton()->click();
        QTRY_VERIFY(!overlay);
        const Json sent = fx.net.backend.lastRequest("POST", "/customers/")->json();
        QCOMPARE(sent, Json({{"name", "Grace Akello"}, {"phone", nullptr}}));
        QVERIFY(screen->methodChip(PaymentMethod::credit)->isSelected());
        fx.complete(screen);
        QCOMPARE(fx.sales->size(), 1);
        QCOMPARE(json::stringOr(fx.lastSaleBody(), "payment_method"), QString("CREDIT"));
        QVERIFY(!json::isNullOrMissing(fx.lastSaleBody(), "customer_id"));
    }

    void aCreditorKeptOfflineStillTakesTheSale()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        QPointer<ModalOverlay> overlay = screen->_showCreditorSelectionDialog();
        CreditorSelectionSheet *sheet = sheetOf(overlay);
        QTRY_VERIFY(!sheet->isLoading());
        // The backend refuses connections and connectivity reports no network, so the creditor is
        // kept locally. It has a name but no customerId, and a warning snack bar appears.
        fx.net.backend.refuse();
        fx.connectivity.fake.setKinds({"none"});
        sheet->setAddMode(true);
        CheckoutFixture::type(sheet->nameInput(), "Grace Akello");
        CheckoutFixture::type(sheet->phoneInput(), "0772000111");
        sheet->submitButton()->click();
        QTRY_VERIFY(!overlay);
        QCOMPARE(fx.snackText(), QString("Creditor will be created when online"));
        QCOMPARE(fx.snackColor(), AppTheme::warningColor);
        QCOMPARE(fx.checkout().state().customerId, std::nullopt);
        QCOMPARE(fx.checkout().state().customerName, std::optional<QString>("Grace Akello"));

        fx.complete(screen);
        QVERIFY(fx.host->location().startsWith("/receipt/"));
        const QString localId = fx.host->location().mid(QStringLiteral("/receipt/").size());
        // The offline sale is stored locally under the receipt id, with the creditor's name and
        // the CREDIT method.
        const auto local = DatabaseHelper::instance().getSale(localId);
        QVERIFY(local);
        QCOMPARE(local->value("customer_name").toString(), QString("Grace Akello"));
        QCOMPARE(local->value("payment_method").toString(), QString("CREDIT"));
        QVERIFY(fx.cart().state().items.isEmpty());
    }

    void aRefusedCreditorKeepsTheForm()
    {
        CheckoutFixture fx;
        fx.fillTenThousand();
        PaymentScreen *screen = fx.openCheckout();
        QPointer<ModalOverlay> overlay = screen->_showCreditorSelectionDialog();
        CreditorSelectionSheet *sheet = sheetOf(overlay);
        sheet->setAddMode(true);
        CheckoutFixture::type(sheet->nameInput(), "Grace Akello");
        CheckoutFixture::type(sheet->phoneInput(), "0772000111");
        QCOMPARE(sheet->phoneInput()->text(), QString("0772000111"));
        // A 400 with a field error is shown as a validation error. The sheet stays in add mode
        // with both inputs kept and no method selected.
        fx.net.backend.scriptOnce("POST", "/customers/",
                                  BackendReply::json(400, {{"phone", {"Enter a valid phone number."}}}));
        sheet->submitButton()->click();
        QTRY_VERIFY(!sheet->isBusy());
        QVERIFY(fx.snackText().startsWith("Validation error: "));
        QCOMPARE(fx.snackColor(), AppTheme::errorColor);
        QVERIFY(overlay);
        QVERIFY(sheet->isAddMode());
        QCOMPARE(sheet->nameInput()->text(), QString("Grace Akello"));
        QCOMPARE(sheet->phoneInput()->text(), QString("0772000111"));
        QVERIFY(!fx.checkout().state().selectedPaymentMethod);
    }

    void aPriceChangeLineReadsNameAndPrices_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("line");
        // A price given as a string and one given as a number read the same. A missing name
        // becomes Item, and an unreadable or missing price reads as 0.
        QTest::newRow("named") << R"({"product_id":"p1","product_name":"Cola","displayed_unit_price":"1000.00","current_unit_price":1200})"
                               << "Cola: UGX 1,000 → UGX 1,200";
        QTest::newRow("no name") << R"({"product_id":"p1","displayed_unit_price":1000,"current_unit_price":"1200"})"
                                 << "Item: UGX 1,000 → UGX 1,200";
        QTest::newRow("unreadable") << R"({"product_name":"Cola","displayed_unit_price":"abc"})"
                                    << "Cola: UGX 0 → UGX 0";
    }
    void aPriceChangeLineReadsNameAndPrices()
    {
        QFETCH(QString, change);
        QFETCH(QString, line);
        QCOMPARE(priceChangeLine(json::parse(change.toUtf8()).value()), line);
    }

    void repricesSkipChangesWithoutIdOrPrice()
    {
        const QList<Json> changes = {json::parse(R"({"product_id":"p1","current_unit_price":"1200.50"})").value(),
                                     json::parse(R"({"product_id":7,"current_unit_price":90})").value(),
                                     json::parse(R"({"current_unit_price":"5"})").value(),
                                     json::parse(R"({"product_id":"p3","current_unit_price":"n/a"})").value()};
        // p1 keeps its fraction, and the numeric id 7 becomes the key "7". The change with no id
        // and the one with an unreadable price are left out.
        QCOMPARE(repricesOf(changes), (QHash<QString, double>{{"p1", 1200.5}, {"7", 90.0}}));
    }

    void changedPricesAreConfirmedBeforeTheSale()
    {
        CheckoutFixture fx;
        const QString cola = fx.addProduct(QStringLiteral("Cola"), "1000.00");
        // Two colas enter the basket at 1,000, and the product is then updated to 1,200. The sale
        // is therefore met with a price change, which opens the dialog instead of completing.
        fx.putInBasket(cola, 2);
        fx.products->update(cola, Json{{"selling_price", "1200.00"}}, true);
        PaymentScreen *screen = fx.openCheckout();
        fx.tap(screen->methodChip(PaymentMethod::cash));
        fx.complete(screen);
        QTRY_VERIFY(fx.topOverlay());
        QPointer<ModalOverlay> dialog = fx.topOverlay();
        QCOMPARE(qobject_cast<AppDialog *>(dialog.data())->titleLabel()->text(), QString("Prices changed"));
        QList<QLabel *> lines = dialog->findChildren<QLabel *>("priceChange");
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first()->text(), QString("Cola: UGX 1,000 → UGX 1,200"));

        // Keep reviewing closes the dialog and leaves the basket at the old price, with no sale
        // recorded.
        qobject_cast<AppDialog *>(dialog.data())->action("Keep reviewing")->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(fx.cart().state().items.first().unitPrice, 1000.0);
        QCOMPARE(fx.sales->size(), 0);

        fx.complete(screen);
        QTRY_VERIFY(fx.topOverlay());
        dialog = fx.topOverlay();
        // Accepting reprices the basket to 1,200 a unit and clears the recorded changes without
        // posting. The two sale posts counted are the two attempts that met the price change.
        qobject_cast<AppDialog *>(dialog.data())->action("Accept revised prices")->click();
        QTRY_COMPARE(fx.snackText(), QString("Prices updated. Review payment, then complete the sale."));
        QCOMPARE(fx.snackColor(), QColor(SnackBar::defaultBackground));
        QCOMPARE(fx.cart().state().items.first().unitPrice, 1200.0);
        QVERIFY(fx.checkout().state().priceChanges.isEmpty());
        QCOMPARE(screen->totalText(), QString("UGX 2,400"));
        QCOMPARE(fx.net.backend.requestCount("POST", "/sales/"), 2); // accepting sends nothing

        // The cash field is retyped to the new 2,400 total before the third attempt, which records
        // the sale at 1,200 a unit.
        CheckoutFixture::type(screen->amountInput(), "2400");
        fx.complete(screen);
        QCOMPARE(fx.sales->size(), 1);
        QCOMPARE(fx.lastSaleBody()["items"][0]["unit_price"], Json(1200.0));
        QVERIFY(fx.host->location().startsWith("/receipt/"));
    }
};

// Registers the class with the test runner. The moc include follows because Q_OBJECT is declared
// in this .cpp file.
TESOKA_TEST(SplitCreditPriceTest);
#include "SplitCreditPriceTest.moc"
