/*
 * Tests CartScreen, mostly through OrderFixture, which supplies the cart, a placement state and a
 * backend double that records requests. They check the empty view, required contact fields that
 * stop a POST to /orders/, two-way binding between the inputs and the cart state, line edits
 * through the quantity editor, buttons and swipes, and the outcomes of placing an order: success
 * dialog, refusal shown in the bottom bar, and a placement kept by the offline queue and replayed
 * once by sync. The last test runs a ShellHarness against a live backend double so the dialog's
 * buttons can really navigate. cleanup() resets the global support phone.
 */
#include "OrderFixture.h"

#include "app/shell/ShellFixture.h"
#include "core/database/DatabaseHelper.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/services/SupportPhones.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/QuantityEditor.h"
#include "features/orders/screens/CartScreen.h"
#include "features/orders/screens/OrderCartItem.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

// This is the snack bar text expected when the offline queue keeps a placement.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");

// Fills both required contact fields with valid values so that placement can go ahead.
void fillContact(CartScreen *screen)
{
    screen->contactNameInput()->setText(QStringLiteral("Amina Nakato"));
    screen->contactPhoneInput()->setText(QStringLiteral("0772 000 111"));
}

// Gives each cart line as name, "x" and quantity in cart order, for example "Bx2".
QStringList lineNames(OrderFixture &f)
{
    QStringList names;
    for (const orders::CartItem &item : f.cart().state().items)
        names << item.productName + QLatin1Char('x') + QString::number(item.quantity);
    return names;
}

// Types into a line's quantity and ends the edit with Enter.
void typeQuantity(OrderCartItem *line, const QString &typed)
{
    // Clicking the display switches the line to its line edit.
    line->quantityEditor()->display()->click();
    QLineEdit *editor = line->quantityEditor()->editor();
    // Clears the old quantity first; an empty typed value leaves the field blank.
    editor->selectAll();
    editor->del();
    if (!typed.isEmpty())
        QTest::keyClicks(editor, typed);
    // Return ends the edit and commits the value.
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

// The review screen: the empty view, the contact checks, line edits through
// the shared quantity editor, swipes, placing the order once, and a
// placement the offline queue kept.
class CartScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The support phone is global, so later tests must not inherit the one set here.
    void cleanup() { SupportPhones::setSupportPhoneLocal({}); }

    void anEmptyCartShowsTheEmptyView()
    {
        OrderFixture f;
        auto *screen = f.show<CartScreen>();
        QCOMPARE(screen->view(), QStringLiteral("empty"));
        QCOMPARE(screen->emptyView()->title(), QStringLiteral("Your cart is empty"));
        // isVisibleTo checks visibility relative to the screen itself, whether or not its window
        // is shown.
        QVERIFY(!screen->clearButton()->isVisibleTo(screen));
    }

    void theContactChecksStopThePlacement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("phoneError");
        // Names and phones made only of spaces count as blank.
        QTest::newRow("both blank") << "  " << "" << "Contact name is required" << "Phone number is required";
        QTest::newRow("name blank") << "" << "0772" << "Contact name is required" << "";
        QTest::newRow("phone blank") << "Ann" << " " << "" << "Phone number is required";
    }
    void theContactChecksStopThePlacement()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, nameError);
        QFETCH(QString, phoneError);
        OrderFixture f;
        f.addLine(QStringLiteral("Rice 25kg"), 95000, 5);
        f.addLine(QStringLiteral("Sugar 50kg"), 180000, 5);
        auto *screen = f.show<CartScreen>();
        QCOMPARE(screen->itemsHeading()->text(), QStringLiteral("Items (2)"));
        screen->contactNameInput()->setText(name);
        screen->contactPhoneInput()->setText(phone);
        screen->placeOrderButton()->click();
        QCOMPARE(screen->contactNameInput()->errorText().value_or(QString()), nameError);
        QCOMPARE(screen->contactPhoneInput()->errorText().value_or(QString()), phoneError);
        // The checks run before any request, so the backend receives no POST.
        QCOMPARE(f.fx.backend.requestCount("POST", "/orders/"), 0);
        // Typing into a name field that shows an error clears the error immediately.
        if (!nameError.isEmpty()) {
            QTest::keyClicks(screen->contactNameInput()->lineEdit(), QStringLiteral("A"));
            QCOMPARE(screen->contactNameInput()->errorText(), std::nullopt);
        }
    }

    void fieldsAreCopiedIntoTheCart()
    {
        OrderFixture f;
        f.addLine(QStringLiteral("Rice 25kg"), 95000, 1);
        // Values already in the cart must appear in the inputs when the screen opens.
        f.cart().updateContactInfo(QStringLiteral("Ann"), {}, {}, QStringLiteral("Back door"));
        auto *screen = f.show<CartScreen>();
        QCOMPARE(screen->contactNameInput()->text(), QStringLiteral("Ann"));
        QCOMPARE(screen->notesInput()->text(), QStringLiteral("Back door"));
        // Typing into an input writes the value back to the cart state straight away.
        screen->deliveryAddressInput()->setText(QStringLiteral("Plot 12"));
        QCOMPARE(f.cart().state().deliveryAddress, std::optional<QString>(QStringLiteral("Plot 12")));
        // The empty phone given to updateContactInfo is kept as an empty string, not nullopt.
        QCOMPARE(f.cart().state().contactPhone, std::optional<QString>(QString()));
    }

    void anEditedPhoneKeepsItsPlusSpacesAndHyphens()
    {
        OrderFixture f;
        f.addLine(QStringLiteral("Rice 25kg"), 95000, 1);
        f.cart().updateContactInfo(QStringLiteral("Ann"), QStringLiteral("+256 700-111222"), {}, {});
        auto *screen = f.show<CartScreen>();
        QLineEdit *phone = screen->contactPhoneInput()->lineEdit();
        // Moves the cursor to the end without selecting, so Backspace removes only the last digit.
        phone->end(false);
        QTest::keyClick(phone, Qt::Key_Backspace);
        QTest::keyClicks(phone, "3");
        QCOMPARE(screen->contactPhoneInput()->text(), QStringLiteral("+256 700-111223"));
        QCOMPARE(f.cart().state().contactPhone, std::optional<QString>(QStringLiteral("+256 700-111223")));
    }

    void linesAreEditedInPlace_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("typed 4") << "type:4" << QStringList({"Ax1", "Bx4", "Cx3"});
        // A quantity of 0, an emptied field, minus on a quantity of 1, the delete button or a
        // swipe each remove the line instead of keeping it at zero.
        QTest::newRow("typed 0") << "type:0" << QStringList({"Ax1", "Cx3"});
        QTest::newRow("emptied") << "type:" << QStringList({"Ax1", "Cx3"});
        QTest::newRow("plus") << "plus" << QStringList({"Ax1", "Bx3", "Cx3"});
        QTest::newRow("minus") << "minus" << QStringList({"Ax1", "Bx1", "Cx3"});
        QTest::newRow("minus on 1") << "minus first" << QStringList({"Bx2", "Cx3"});
        QTest::newRow("delete button") << "delete" << QStringList({"Ax1", "Cx3"});
        QTest::newRow("swipe") << "swipe" << QStringList({"Ax1", "Cx3"});
    }
    void linesAreEditedInPlace()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, lines);
        OrderFixture f;
        f.addLine(QStringLiteral("A"), 100, 1);
        f.addLine(QStringLiteral("B"), 200, 2);
        f.addLine(QStringLiteral("C"), 300, 3);
        auto *screen = f.show<CartScreen>();
        // cart_item_1 is the second line, B, with a quantity of 2.
        OrderCartItem *second = screen->findChild<OrderCartItem *>(QStringLiteral("cart_item_1"));
        QVERIFY(second);
        if (action.startsWith(QLatin1String("type:")))
            typeQuantity(second, action.mid(5));
        else if (action == QLatin1String("plus"))
            second->plusButton()->click();
        else if (action == QLatin1String("minus"))
            second->minusButton()->click();
        else if (action == QLatin1String("minus first"))
            screen->findChild<OrderCartItem *>(QStringLiteral("cart_item_0"))->minusButton()->click();
        else if (action == QLatin1String("delete"))
            second->deleteButton()->click();
        else {
            // One move from near the right edge to x = 20 stands in for a left swipe across most
            // of the line.
            const int y = second->height() / 2;
            QTest::mousePress(second, Qt::LeftButton, {}, QPoint(second->width() - 10, y));
            QMouseEvent move(QEvent::MouseMove, QPointF(20, y), second->mapToGlobal(QPointF(20, y)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(second, &move);
            // The offset is checked before release, since the line removes itself only when the
            // drag passes a third of its width.
            QVERIFY(second->dragOffset() > second->width() / 3);
            QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(20, y));
        }
        // The cart state changes at once, while the line widgets are rebuilt later, hence
        // QTRY_COMPARE below.
        QCOMPARE(lineNames(f), lines);
        QTRY_COMPARE(screen->lines().size(), lines.size());
    }

    void aPlacedOrderOpensTheDialog()
    {
        OrderFixture f;
        SupportPhones::setSupportPhoneLocal(QStringLiteral("0800 123 456"));
        f.addLine(QStringLiteral("Rice 25kg"), 95000, 2);
        auto *screen = f.show<CartScreen>();
        fillContact(screen);
        screen->placeOrderButton()->click();
        QTRY_VERIFY(f.openDialog<AppDialog>());
        AppDialog *dialog = f.openDialog<AppDialog>();
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Order Placed!"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("orderNumber"))->text(), QStringLiteral("Order #ORD-00001"));
        // The dialog shows the support phone that was set at the top of this test.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("expectCall"))->text(),
                 QStringLiteral("Expect a call from 0800 123 456"));
        // On success the cart is emptied and the placement state returns to its default.
        QCOMPARE(screen->view(), QStringLiteral("empty"));
        QCOMPARE(f.placement().state(), OrderPlacementState{});
        const Json body = f.fx.backend.lastRequest("POST", "/orders/")->json();
        QCOMPARE(body["contact_name"], Json("Amina Nakato"));
        QCOMPARE(body["contact_phone"], Json("0772 000 111"));
        // An empty delivery address is sent as an empty string.
        QCOMPARE(body["delivery_address"], Json(""));
    }

    void aRefusalShowsInTheBottomBar()
    {
        OrderFixture f;
        f.addLine(QStringLiteral("Rice 25kg"), 95000, 2);
        auto *screen = f.show<CartScreen>();
        fillContact(screen);
        // Only the next POST to /orders/ gets this 400 with a detail message.
        f.fx.backend.scriptOnce("POST", "/orders/", BackendReply::detail(400, QStringLiteral("Ordering is closed")));
        screen->placeOrderButton()->click();
        QTRY_COMPARE(screen->placementError()->text(), QStringLiteral("Ordering is closed"));
        QVERIFY(screen->placementError()->isVisibleTo(screen));
        // A refusal keeps the cart and opens no dialog.
        QCOMPARE(screen->view(), QStringLiteral("cart"));
        QVERIFY(!f.openDialog<AppDialog>());
    }

    void aKeptPlacementEmptiesTheCartOnce()
    {
        OrderFixture f;
        // A zero replay pause keeps the sync below from waiting between queued requests.
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store;
        // Connectivity reports "none", so the placement goes to the offline queue.
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        f.addLine(QStringLiteral("Rice 25kg"), 95000, 2);
        auto *screen = f.show<CartScreen>();
        fillContact(screen);
        // The backend refuses connections from here on, until resume() below.
        f.fx.backend.refuse();
        screen->placeOrderButton()->click();
        QTRY_COMPARE(f.snackText(), keptText);
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        // A kept placement empties the cart like a success, but shows only the warning snack bar:
        // no dialog and no error.
        QCOMPARE(screen->view(), QStringLiteral("empty"));
        QVERIFY(!f.openDialog<AppDialog>());
        QVERIFY(!screen->placementError()->isVisibleTo(screen));

        QVERIFY(f.fx.backend.resume());
        OfflineSyncService &sync = OfflineSyncService::instance();
        // With the backend back, the sync replays the queued placement.
        sync.initialize(f.fx.client(), f.fx.secureStorage());
        QCoro::waitFor(sync.syncOfflineQueue());
        sync.dispose();
        // Exactly one order reaches the backend, so the queued placement was not sent twice.
        QCOMPARE(f.orders->size(), 1);
    }

    void theDialogsButtonsLeaveTheScreen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("location");
        QTest::newRow("View Orders") << "View Orders" << "/supplier/orders";
        QTest::newRow("Done") << "Done" << "/supplier";
    }
    void theDialogsButtonsLeaveTheScreen()
    {
        QFETCH(QString, button);
        QFETCH(QString, location);
        // Uses a standalone backend double without authentication, with the order routes
        // installed, so the whole shell can place an order.
        BackendDouble backend;
        QVERIFY(backend.start());
        backend.setAuthRequired(false);
        installOrderRoutes(backend);
        ShellHarness harness;
        // Both the global base URL and the client's own are pointed at the double.
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        harness.container.read(apiClientProvider).setBaseUrl(QUrl(backend.baseUrl()));
        harness.container.read(orders::cartProvider).add(orders::CartItem::of(QStringLiteral("Rice"), 1000, 1));
        // Opens the shell as "admin" straight on the cart page, which already has one line.
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/supplier/cart"));
        router.rootWidget()->resize(1280, 720);
        router.rootWidget()->show();
        auto *screen = router.rootWidget()->findChild<CartScreen *>();
        QVERIFY(screen);
        fillContact(screen);
        screen->placeOrderButton()->click();
        // The success dialog shows as a modal overlay; the last overlay is the newest.
        QTRY_VERIFY(!ModalOverlay::openOverlays(router.rootWidget()).isEmpty());
        auto *dialog = qobject_cast<AppDialog *>(ModalOverlay::openOverlays(router.rootWidget()).last());
        dialog->action(button)->click();
        // The button navigates at once, so no polling is needed.
        QCOMPARE(router.location(), location);
        // Restores the default base URL so later tests do not use this test's backend.
        ApiConfig::setBaseUrl(QUrl(QString::fromLatin1(ApiConfig::defaultBaseUrl)));
    }
};

TESOKA_TEST(CartScreenTest);
#include "CartScreenTest.moc"
