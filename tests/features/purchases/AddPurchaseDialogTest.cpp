/*
 * Drives the new purchase dialog through the purchases screen fixture. It covers refusing
 * incomplete input with snack messages, the exact POST body for a paid and a partial status, the
 * products offered by the add-item dialog, removing a line, and resending a create whose reply
 * timed out. The helpers open the dialog and wait for its data, pick the first supplier, add one
 * line through the add-item dialog and read back the last create body. Each test builds its own
 * fixture, so recorded requests and stored purchases start fresh.
 */
#include "PurchaseScreenFixture.h"

#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "features/purchases/screens/AddPurchaseDialog.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/FakeDatePicker.h"
#include "support/TestRunner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Only id, name and cost are set, with cost defaulting to 1000. That is all offeredProducts is
// given to filter on in these checks.
ProductModel product(const char *id, const char *name, double cost = 1000)
{
    ProductModel model;
    model.id = QString::fromLatin1(id);
    model.name = QString::fromLatin1(name);
    model.costPrice = cost;
    return model;
}

} // namespace

// The new purchase dialog over the purchases screen: its checks, the body it
// sends, the add-item dialog's offers and a retried save.
class AddPurchaseDialogTest : public QObject
{
    Q_OBJECT

    // The dialog with its suppliers and products loaded.
    static AddPurchaseDialog *openDialog(PurchaseScreenFixture &f)
    {
        PurchasesScreen *screen = f.open();
        screen->newPurchaseButton()->click();
        auto *dialog = f.topDialog<AddPurchaseDialog>();
        // qWaitFor returns false on timeout. Here that only logs a warning, so a load failure
        // surfaces later as a failed comparison instead of stopping the helper.
        if (!QTest::qWaitFor([&] { return dialog->supplierDropdown()->count() > 0; }))
            qWarning("the suppliers did not load");
        // Waits until the shared product list provider holds two products, the count the
        // offered-name checks below depend on.
        if (!QTest::qWaitFor([&] { return f.net.container.read(productListProvider).state().products.size() == 2; }))
            qWarning("the products did not load");
        return dialog;
    }

    static void chooseSupplier(AddPurchaseDialog *dialog)
    {
        dialog->supplierDropdown()->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, which Qt raises only for user picks. The
        // explicit emit makes the dialog react as if the user had chosen the supplier.
        emit dialog->supplierDropdown()->activated(0);
    }

    // Adds a line through the add-item dialog; gives the message shown, if any.
    static QString addLine(PurchaseScreenFixture &f, AddPurchaseDialog *dialog, const QString &name,
                           const QString &quantity, const QString &price = {})
    {
        // An empty name skips choosing a product, so the "Please select a product" check can be
        // reached. If pressing Add leaves the item dialog open, the line was refused: the helper
        // closes it with done(0) and returns the snack text. An accepted line returns an empty
        // string.
        AddPurchaseItemDialog *item = dialog->_showAddItemDialog();
        if (!name.isEmpty()) {
            item->productInput()->lineEdit()->setText(name);
            emit item->productInput()->lineEdit()->textEdited(name);
            // Typing the name filters the offered products first, so index 0 is the best match for
            // that text.
            item->chooseOffered(0);
        }
        item->quantityInput()->setText(quantity);
        if (!price.isEmpty())
            item->unitPriceInput()->setText(price);
        f.press(item->action(QStringLiteral("Add")));
        if (item->isFinished())
            return {};
        item->done(0);
        return f.snackText();
    }

    // Gives a null Json when no create was recorded, so a missing request fails the comparison
    // instead of being dereferenced.
    static Json lastPost(PurchaseScreenFixture &f)
    {
        const auto post = f.net.backend.lastRequest("POST", "/purchases/");
        return post ? post->json() : Json();
    }

private Q_SLOTS:
    void refusesAnIncompletePurchase()
    {
        PurchaseScreenFixture f;
        AddPurchaseDialog *dialog = openDialog(f);
        // The dialog checks the supplier before the items, so the test walks the messages in that
        // order.
        f.press(dialog->saveButton());
        QCOMPARE(f.snackText(), QStringLiteral("Please select a supplier"));
        chooseSupplier(dialog);
        f.press(dialog->saveButton());
        QCOMPARE(f.snackText(), QStringLiteral("Please add at least one item"));
        // Each refused line (no product, quantity 1.5, price 0) must leave the lines empty, and no
        // create is ever posted.
        QCOMPARE(addLine(f, dialog, {}, QStringLiteral("1"), QStringLiteral("100")),
                 QStringLiteral("Please select a product"));
        // Without a price the field keeps what choosing the product filled in, so this refusal
        // comes from the fractional quantity.
        QCOMPARE(addLine(f, dialog, QStringLiteral("rice"), QStringLiteral("1.5")),
                 QStringLiteral("Enter valid quantity and price"));
        QCOMPARE(addLine(f, dialog, QStringLiteral("rice"), QStringLiteral("2"), QStringLiteral("0")),
                 QStringLiteral("Enter valid quantity and price"));
        QVERIFY(dialog->lines().isEmpty());
        QCOMPARE(f.net.backend.requestCount("POST", "/purchases/"), 0);
    }

    void sendsTheBodyOfTheChosenStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("amounts");
        // Status index 2 is paid and 1 is partial. Paid sends paid_amount equal to the total with
        // balance 0, while partial sends 0 paid and the full 3500 as balance. An empty invoice
        // goes out as null, but a blank " " is sent unchanged.
        QTest::newRow("paid") << 2 << ""
                              << R"("invoice_number":null,"purchase_date":"2025-03-01","subtotal":3500.0,"total":3500.0,)"
                                 R"("total_amount":3500.0,"payment_status":"paid","payment_method":"cash",)"
                                 R"("paid_amount":3500.0,"balance":0,)";
        QTest::newRow("partial") << 1 << " "
                                 << R"("invoice_number":" ","purchase_date":"2025-03-01","subtotal":3500.0,"total":3500.0,)"
                                    R"("total_amount":3500.0,"payment_status":"partial","payment_method":"cash",)"
                                    R"("paid_amount":0,"balance":3500.0,)";
    }

    void sendsTheBodyOfTheChosenStatus()
    {
        QFETCH(int, status);
        QFETCH(QString, invoice);
        QFETCH(QString, amounts);
        FakeDatePicker picker;
        // The fake picker answers the date button with one fixed date. The test then checks the
        // range it was asked with: a fixed earliest date and a last date 30 days after the clock's
        // today.
        picker.answers = {QDate(2025, 3, 1)};
        PurchaseScreenFixture f;
        AddPurchaseDialog *dialog = openDialog(f);
        chooseSupplier(dialog);
        dialog->invoiceInput()->setText(invoice);
        dialog->statusDropdown()->setCurrentIndex(status);
        dialog->dateButton()->click();
        QTRY_COMPARE(dialog->purchaseDate(), QDate(2025, 3, 1));
        QCOMPARE(picker.asked.first().firstDate, QDate(2020, 1, 1));
        QCOMPARE(picker.asked.first().lastDate, Clock::now().date().addDays(30));
        QCOMPARE(dialog->dateButton()->text(), QStringLiteral("Mar 01, 2025"));
        QCOMPARE(addLine(f, dialog, QStringLiteral("Rice"), QStringLiteral("2"), QStringLiteral("1500")), QString());
        QCOMPARE(addLine(f, dialog, QStringLiteral("soap"), QStringLiteral("1"), QStringLiteral("500")), QString());

        f.press(dialog->saveButton());
        QTRY_COMPARE(f.snackText(), QStringLiteral("Purchase created successfully"));
        QTRY_COMPARE(f.openDialogs(), 0);
        // The lines give 2 × 1500 = 3000 and 1 × 500 = 500, so 3500 in all. Quantities dump as
        // integers and prices as doubles. Key order matters because the dumped string is compared
        // whole.
        const QString expected = QStringLiteral(R"({"supplier_id":"%1",)").arg(f.supplierId()) + amounts
                                 + QStringLiteral(R"("notes":null,"items":[)"
                                                  R"({"product_id":"p1","quantity":2,"unit_price":1500.0,"total_price":3000.0},)"
                                                  R"({"product_id":"p2","quantity":1,"unit_price":500.0,"total_price":500.0}]})");
        QCOMPARE(QString::fromStdString(lastPost(f).dump()), expected);
        // A successful create reloads the purchase list, so it now holds the one new purchase.
        QTRY_COMPARE(f.list().state().purchases.size(), 1); // the list reloaded
    }

    void offersTheProductsTheSharedListHolds()
    {
        QList<ProductModel> held;
        // Builds 25 products named "Item 1" to "Item 25", plus one rice product, 26 in all.
        for (int i = 1; i <= 25; ++i)
            held << product("x", qPrintable(QStringLiteral("Item %1").arg(i)));
        held << product("r", "Brown RICE 5kg");
        // With an empty query the offer is capped at 20 of the 26. "rice" matches "Brown RICE 5kg"
        // without regard to case. "item 2" matches Item 2 and Item 20 to 25, seven in all.
        QCOMPARE(AddPurchaseItemDialog::offeredProducts(held, {}).size(), 20);
        QCOMPARE(AddPurchaseItemDialog::offeredProducts(held, QStringLiteral("rice")).size(), 1);
        QCOMPARE(AddPurchaseItemDialog::offeredProducts(held, QStringLiteral("item 2")).size(), 7); // 2, 20-25

        PurchaseScreenFixture f;
        AddPurchaseDialog *dialog = openDialog(f);
        AddPurchaseItemDialog *item = dialog->_showAddItemDialog();
        // The fixture's two products are offered in list order, and the quantity starts at 1.
        QCOMPARE(item->offeredNames(), (QStringList{"Rice 1kg", "Bar Soap"}));
        QCOMPARE(item->quantityInput()->text(), QStringLiteral("1"));
        QTest::keyClicks(item->productInput()->lineEdit(), QStringLiteral("RI"));
        QCOMPARE(item->offeredNames(), QStringList{"Rice 1kg"});
        item->chooseOffered(0);
        // Choosing an offered product fills the unit price from that product.
        QCOMPARE(item->unitPriceInput()->text(), QStringLiteral("1235"));
        QTest::keyClicks(item->productInput()->lineEdit(), QStringLiteral("xyz"));
        // Typing after a choice does not clear it: the chosen product stays p1.
        QCOMPARE(item->chosenProduct()->id, QStringLiteral("p1")); // editing keeps the choice
        f.press(item->action(QStringLiteral("Add")));
        QCOMPARE(dialog->lines().size(), 1);
        QCOMPARE(dialog->lines().first().unitPrice, 1235.0);

        // Removing the only line empties the list, shows the noItemsText placeholder and hides the
        // totals box.
        auto *remove = dialog->findChild<QToolButton *>(QStringLiteral("deleteLine"));
        QVERIFY(remove);
        remove->click();
        QVERIFY(dialog->lines().isEmpty());
        QTRY_VERIFY(dialog->findChild<QLabel *>(QStringLiteral("noItemsText")));
        QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("totalBox"))->isVisibleTo(dialog));
    }

    void aCreateWhoseReplyWasLostIsSentAgainUnderItsKey()
    {
        ScopedDurations durations;
        // A 500 ms receive timeout makes the held reply time out quickly inside the
        // ScopedDurations scope.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(500);
        PurchaseScreenFixture f;
        AddPurchaseDialog *dialog = openDialog(f);
        chooseSupplier(dialog);
        QCOMPARE(addLine(f, dialog, QStringLiteral("Rice"), QStringLiteral("2"), QStringLiteral("1500")), QString());
        // The first create's reply is held, so the request reaches the backend but the dialog
        // never gets an answer and reports a timeout.
        f.net.backend.scriptOnce("POST", "/purchases/", BackendReply::route().held());
        f.press(dialog->saveButton());
        QVERIFY(dialog->isSaving());
        QVERIFY(dialog->saveButton()->isLoading());
        QTRY_VERIFY(f.snackText().contains(QStringLiteral("timed out")));
        QCOMPARE(f.snackColor(), AppColors::error);
        QTRY_VERIFY(!dialog->isSaving());

        // The retry carries the same Idempotency-Key as the lost request, so the backend stores
        // only one purchase even though it received two creates.
        f.press(dialog->saveButton());
        QTRY_COMPARE(f.openDialogs(), 0);
        const auto creates = f.net.backend.requests("POST", "/purchases/");
        QCOMPARE(creates.size(), 2);
        QCOMPARE(creates[1].header("Idempotency-Key"), creates[0].header("Idempotency-Key"));
        QCOMPARE(f.purchases->items().size(), size_t(1));
    }
};

TESOKA_TEST(AddPurchaseDialogTest);
#include "AddPurchaseDialogTest.moc"
