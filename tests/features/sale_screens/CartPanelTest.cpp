/*
 * Drives the till's cart panel on the sale screen through a SaleFixture. Each slot fills the cart,
 * opens the till with openSale, then works the panel's tiles, buttons, notice and customer
 * selector, and checks both the widgets and the cart state. Backend replies are scripted or held
 * through the fixture's backend, so failures and loading states can be observed. BackendReply is
 * made a metatype so it can serve as a data column. Unlike the basket page, here minus at 1
 * removes a line, and a typed 0 or an empty field keeps the old quantity.
 */
#include "SaleFixture.h"

#include "core/widgets/EmptyView.h"
#include "core/widgets/QuantityEditor.h"
#include "core/widgets/SearchField.h"
#include "core/theme/AppTheme.h"
#include "features/sale/screens/CartPanelParts.h"
#include "features/sale/screens/UnsettledSaleNotice.h"
#include "support/FakeConnectivity.h"
#include "support/CustomerRoutes.h"
#include "support/TestRunner.h"

#include <QLineEdit>
#include <QToolButton>

using namespace sale_detail;

// Registers BackendReply with Qt's metatype system so addColumn<BackendReply> and QFETCH accept
// it.
Q_DECLARE_METATYPE(BackendReply)

namespace {

// Opens the customer selector by clicking the panel's customer row and returns the topmost overlay
// as a selector dialog; nullptr when no overlay opened or the top one is not a selector.
CustomerSelectorDialog *openSelector(PremiumDesktopSaleScreen *screen)
{
    QTest::mouseClick(screen->cartPanel()->customerRow(), Qt::LeftButton);
    const auto overlays = ModalOverlay::openOverlays(screen);
    return overlays.isEmpty() ? nullptr : qobject_cast<CustomerSelectorDialog *>(overlays.last());
}

// Starts editing a line's quantity and types the text over it; nullptr when
// the editor never took the focus.
QLineEdit *typeQuantity(CartItemTile *tile, const QString &text)
{
    QuantityEditor *editor = tile->quantityEditor();
    QTest::mouseClick(editor->display(), Qt::LeftButton);
    QLineEdit *field = editor->editor();
    // Keys are typed only once the field has focus; on timeout the caller's QVERIFY(field) fails.
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }))
        return nullptr;
    QTest::keyClick(field, Qt::Key_Backspace); // the whole text is selected
    QTest::keyClicks(field, text);
    return field;
}

} // namespace

// The till's basket panel: the line controls and the in-place quantity
// editor, "Clear", the counts and totals, the customer selector and the way
// to checkout.
class CartPanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void minusRemovesALineOfOneAndLowersOthers_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("after"); // 0: the line is gone
        // At 1, minus removes the line; at 3, it lowers the line to 2.
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("three") << 3 << 2;
    }

    void minusRemovesALineOfOneAndLowersOthers()
    {
        QFETCH(int, quantity);
        QFETCH(int, after);
        SaleFixture f;
        f.putInBasket(QStringLiteral("6"), quantity); // Rice 1kg, 80 in stock
        auto *screen = f.openSale();
        CartItemTile *tile = screen->cartPanel()->tile(QStringLiteral("6"));
        QVERIFY(tile);
        // Product 6 sells at 4,500, so the caption reads "UGX 4,500 × 1" or "UGX 4,500 × 3".
        QCOMPARE(tile->captionText(), QStringLiteral("UGX 4,500 × %1").arg(quantity));

        QTest::mouseClick(tile->minusButton(), Qt::LeftButton);
        QCOMPARE(f.basketQuantity(QStringLiteral("6")), after);
        QCOMPARE(screen->cartPanel()->tiles().size(), after ? 1 : 0);
        // The tile is read only when its line survives, since a removed line's tile is no longer
        // listed.
        if (after)
            QCOMPARE(tile->quantityEditor()->display()->text(), QString::number(after));
    }

    void plusStopsAtTheRecordedStock()
    {
        SaleFixture f;
        // Cola is already at its stock of 4, so plus leaves both the quantity and the display at
        // 4.
        f.putInBasket(QStringLiteral("3"), 4); // Cola 300ml, 4 in stock
        auto *screen = f.openSale();
        CartItemTile *tile = screen->cartPanel()->tile(QStringLiteral("3"));
        QTest::mouseClick(tile->plusButton(), Qt::LeftButton);
        QCOMPARE(f.basketQuantity(QStringLiteral("3")), 4);
        QCOMPARE(tile->quantityEditor()->display()->text(), QStringLiteral("4"));
    }

    void typedQuantityIsCommitted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter"); // else by clicking elsewhere
        QTest::addColumn<int>("after");
        // Flour has 8 in stock and 3 in the basket: 12 is cut to 8, 5 is taken as typed, and 0 or
        // an empty field keeps 3 whichever way it is committed.
        QTest::newRow("above the stock, Enter") << "12" << true << 8;
        QTest::newRow("within the stock, click elsewhere") << "5" << false << 5;
        QTest::newRow("0, Enter") << "0" << true << 3;
        QTest::newRow("0, click elsewhere") << "0" << false << 3;
        QTest::newRow("cleared, Enter") << "" << true << 3;
        QTest::newRow("cleared, click elsewhere") << "" << false << 3;
    }

    void typedQuantityIsCommitted()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(int, after);
        SaleFixture f;
        const QString id = f.addProduct(QStringLiteral("Flour 2kg"), 8);
        f.putInBasket(id, 3);
        auto *screen = f.openSale();
        CartItemTile *tile = screen->cartPanel()->tile(id);
        QLineEdit *field = typeQuantity(tile, typed);
        QVERIFY(field);
        // Before the commit the field holds exactly what was typed, e.g. "12", not the clamped
        // value.
        QCOMPARE(field->text(), typed);
        if (byEnter)
            QTest::keyClick(field, Qt::Key_Return);
        else
            screen->searchField()->lineEdit()->setFocus(Qt::MouseFocusReason);

        QCOMPARE(f.basketQuantity(id), after);
        QVERIFY(!tile->quantityEditor()->isEditing());
        QCOMPARE(tile->quantityEditor()->display()->text(), QString::number(after));
        // At 1,000 each, the line total reads e.g. "UGX 8,000" for 8 units.
        QCOMPARE(tile->totalText(), QStringLiteral("UGX %1,000").arg(after));
    }

    void editorKeepsDigitsOnlyAndTheTypedTextWhileEditing()
    {
        SaleFixture f;
        f.putInBasket(QStringLiteral("6"), 2);
        auto *screen = f.openSale();
        CartItemTile *tile = screen->cartPanel()->tile(QStringLiteral("6"));
        QLineEdit *field = typeQuantity(tile, QStringLiteral("1a-5"));
        QVERIFY(field);
        // The field drops non-digits as they are typed: "1a-5" becomes "15".
        QCOMPARE(field->text(), QStringLiteral("15"));

        // A change made while editing raises the basket to 3 but leaves the typed "15" in the
        // field.
        f.cart().incrementQuantity(QStringLiteral("6")); // a change made elsewhere
        QCOMPARE(field->text(), QStringLiteral("15"));
        // Key_Enter, the keypad key, commits like Return: 15 replaces the 3.
        QTest::keyClick(field, Qt::Key_Enter);
        QCOMPARE(f.basketQuantity(QStringLiteral("6")), 15);

        // Once editing has ended, outside changes reach both the display and the field: 15 + 1 =
        // 16.
        f.cart().incrementQuantity(QStringLiteral("6"));
        QCOMPARE(tile->quantityEditor()->display()->text(), QStringLiteral("16"));
        QCOMPARE(field->text(), QStringLiteral("16"));
    }

    // After a sale of the basket ends without a known outcome the panel warns
    // above the lines, until the basket changes or a sale of it completes.
    void anUnknownOutcomeWarnsAboveTheBasket_data()
    {
        QTest::addColumn<bool>("changeBasket");
        QTest::newRow("the basket changes") << true;
        QTest::newRow("the sale completes") << false;
    }

    void anUnknownOutcomeWarnsAboveTheBasket()
    {
        QFETCH(bool, changeBasket);
        ScopedFakeConnectivity online;
        SaleFixture f;
        f.putInBasket(QStringLiteral("1"), 2);
        auto *screen = f.openSale();
        PremiumCartPanel *panel = screen->cartPanel();
        UnsettledSaleNotice *notice = panel->unsettledNotice();
        QVERIFY(!notice->isVisible());
        // Only the next POST to /sales/ answers 500, so the first sale ends with no outcome and a
        // second sale goes through as usual.
        f.fx.backend.scriptOnce("POST", "/sales/", BackendReply::detail(500, "Server error"));
        QVERIFY(!f.sellBasket());

        QVERIFY(notice->isVisible());
        QCOMPARE(notice->message(),
                 QStringLiteral("The sale may already be recorded. Check Sales History before changing the basket."));
        // The notice's bottom edge is at or above the first tile's top edge, so it sits above the
        // lines.
        QVERIFY(notice->mapTo(panel, QPoint(0, notice->height())).y()
                <= panel->tiles().first()->mapTo(panel, QPoint(0, 0)).y());
        if (changeBasket)
            f.putInBasket(QStringLiteral("4"), 1);
        else
            QVERIFY(f.sellBasket());
        QVERIFY(!notice->isVisible());
        // A completed sale empties the basket, while a change leaves both lines in place.
        QCOMPARE(f.cart().state().items.isEmpty(), !changeBasket);
    }

    void clearEmptiesTheBasketAtOnce()
    {
        SaleFixture f;
        f.putInBasket(QStringLiteral("1"), 2);
        f.putInBasket(QStringLiteral("4"), 1);
        auto *screen = f.openSale();
        PremiumCartPanel *panel = screen->cartPanel();
        // 2 + 1 = 3 units are counted, not the 2 lines.
        QCOMPARE(panel->countText(), QStringLiteral("3 items"));
        QVERIFY(panel->clearButton()->isVisible());
        QVERIFY(panel->proceedButton()->isEnabled());
        QVERIFY(!panel->showsEmptyView());

        QTest::mouseClick(panel->clearButton(), Qt::LeftButton);
        QVERIFY(f.cart().state().items.isEmpty());
        QCOMPARE(panel->countText(), QStringLiteral("0 items"));
        QVERIFY(!panel->clearButton()->isVisible());
        QVERIFY(panel->showsEmptyView());
        QCOMPARE(panel->emptyView()->title(), QStringLiteral("Your cart is empty"));
        QCOMPARE(panel->emptyView()->message(), QStringLiteral("Add products to get started"));
        // With an empty basket the proceed button is disabled and takes the colours checked below.
        QVERIFY(!panel->proceedButton()->isEnabled());
        QCOMPARE(panel->proceedButton()->backgroundColor(), argbColor(0xFFE2E8F0));
        QCOMPARE(panel->proceedButton()->foregroundColor(), argbColor(0xFF94A3B8));
        QCOMPARE(panel->totalText(), QStringLiteral("UGX 0"));
    }

    void countsEveryUnitAndShowsNoTax()
    {
        SaleFixture f;
        f.putInBasket(QStringLiteral("1"), 1); // 1,000 each
        f.putInBasket(QStringLiteral("2"), 2); // 5,000 each
        f.putInBasket(QStringLiteral("4"), 4); // 3,500 each
        auto *screen = f.openSale();
        PremiumCartPanel *panel = screen->cartPanel();
        // 1 + 2 + 4 = 7 units; 1 × 1,000 + 2 × 5,000 + 4 × 3,500 = 25,000, and with no tax the
        // total equals the subtotal.
        QCOMPARE(panel->countText(), QStringLiteral("7 items"));
        QCOMPARE(panel->taxText(), QStringLiteral("UGX 0"));
        QCOMPARE(panel->subtotalText(), QStringLiteral("UGX 25,000"));
        QCOMPARE(panel->totalText(), QStringLiteral("UGX 25,000"));
        QStringList names;
        for (CartItemTile *tile : panel->tiles())
            names << tile->nameText();
        // Tiles follow the order in which the products were added.
        QCOMPARE(names, (QStringList{"Mineral Water 500ml", "Orange Juice 1L", "Digestive Biscuits"}));
    }

    void aLineChangeUpdatesOnlyItsOwnTile()
    {
        SaleFixture f;
        f.putInBasket(QStringLiteral("1"), 1);
        f.putInBasket(QStringLiteral("4"), 1);
        auto *screen = f.openSale();
        const QList<CartItemTile *> before = screen->cartPanel()->tiles();
        // QTRY_VERIFY waits until the grid shows the card before it is tapped.
        QTRY_VERIFY(SaleFixture::cardNamed(screen, QStringLiteral("Digestive Biscuits")));
        SaleFixture::tap(SaleFixture::cardNamed(screen, QStringLiteral("Digestive Biscuits")));
        // Tapping the card of a product already in the basket raises its line to 2. The list keeps
        // the same tile objects, and the other tile keeps its caption.
        QCOMPARE(screen->cartPanel()->tiles(), before);
        QCOMPARE(before.last()->captionText(), QStringLiteral("UGX 3,500 × 2"));
        QCOMPARE(before.first()->captionText(), QStringLiteral("UGX 1,000 × 1"));
    }

    void selectorListsTheActiveCustomers_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows"); // name | subtitle | credit tag
        // route() lets the backend answer from its store. Wanjiru, who has no phone, shows her
        // email as subtitle and a credit tag from 1500.00. The nameless customer shows as "||",
        // and the inactive account is left out.
        QTest::newRow("customers") << BackendReply::route() << ""
                                   << QStringList{"Grace Namutebi|+256700111222|", "Okello Traders|+256772333444|",
                                                  "Wanjiru Shop|wanjiru@example.test|Credit: UGX 1,500",
                                                  "||"};
        QTest::newRow("none") << BackendReply::json(200, {{"results", Json::array()}}) << "No customers registered"
                              << QStringList{};
        // The failure message carries a generic "Server error" rather than the reply's own detail
        // text.
        QTest::newRow("failure") << BackendReply::detail(500, "Database unavailable")
                                 << "Error: Failed to load customers: Server error. Please try again later."
                                 << QStringList{};
    }

    void selectorListsTheActiveCustomers()
    {
        QFETCH(BackendReply, reply);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        SaleFixture f;
        addCustomer(f.fx.backend, {{"name", "Wanjiru Shop"}, {"email", "wanjiru@example.test"}, {"current_credit", "1500.00"}});
        addCustomer(f.fx.backend, {{"name", ""}});
        addCustomer(f.fx.backend, {{"name", "Closed Account"}, {"is_active", false}});
        // held() keeps the reply back until releaseHeldRequests, so the dialog's loading state can
        // be observed.
        f.fx.backend.scriptOnce("GET", "/customers/", reply.held());
        auto *screen = f.openSale();
        CustomerSelectorDialog *dialog = openSelector(screen);
        QVERIFY(dialog);
        // Waits until the selector's request is held before checking that the dialog shows
        // loading.
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        QVERIFY(dialog->isLoading());

        f.fx.backend.releaseHeldRequests();
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(dialog->messageText(), message);
        QStringList shown;
        for (CustomerOption *option : dialog->options())
            shown << option->text() + QLatin1Char('|') + option->subtitleText() + QLatin1Char('|') + option->creditText();
        QCOMPARE(shown, rows);
        if (!rows.isEmpty())
            QCOMPARE(dialog->options().last()->avatarText(), QStringLiteral("?"));
        // The list is requested with is_active=true.
        QCOMPARE(f.fx.backend.lastRequest("GET", "/customers/")->queryValue(QStringLiteral("is_active")),
                 std::optional<QString>(QStringLiteral("true")));
    }

    void choosingACustomerShowsItAndWalkInBringsItBack()
    {
        SaleFixture f;
        auto *screen = f.openSale();
        PremiumCartPanel *panel = screen->cartPanel();
        QCOMPARE(panel->customerText(), QStringLiteral("Walk-in Customer"));

        CustomerSelectorDialog *dialog = openSelector(screen);
        // The fixture's two customers are listed; the second is Okello Traders.
        QTRY_COMPARE(dialog->options().size(), 2);
        QTest::mouseClick(dialog->options().at(1), Qt::LeftButton);
        QTRY_VERIFY(ModalOverlay::openOverlays(screen).isEmpty());
        QCOMPARE(panel->customerText(), QStringLiteral("Okello Traders"));
        QCOMPARE(screen->selectedCustomer()->name, QStringLiteral("Okello Traders"));
        // The choice lives on the screen only; the cart's customerId stays unset.
        QCOMPARE(f.cart().state().customerId, std::nullopt); // shown only

        dialog = openSelector(screen);
        // Closing the selector keeps the previous choice.
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(ModalOverlay::openOverlays(screen).isEmpty());
        QCOMPARE(panel->customerText(), QStringLiteral("Okello Traders"));

        dialog = openSelector(screen);
        // The walk-in row clears the choice back to the walk-in customer.
        QTest::mouseClick(dialog->walkInRow(), Qt::LeftButton);
        QTRY_VERIFY(ModalOverlay::openOverlays(screen).isEmpty());
        QCOMPARE(panel->customerText(), QStringLiteral("Walk-in Customer"));
        QCOMPARE(screen->selectedCustomer(), std::nullopt);
    }

    void proceedToPaymentOpensTheCheckout()
    {
        SaleFixture f;
        f.putInBasket(QStringLiteral("1"), 1);
        auto *screen = f.openSale();
        QTest::mouseClick(screen->cartPanel()->proceedButton(), Qt::LeftButton);
        // Proceed moves the host to the payment page.
        QCOMPARE(f.host->location(), QStringLiteral("/payment"));
    }
};

TESOKA_TEST(CartPanelTest);
#include "CartPanelTest.moc"
