/*
 * Drives the basket page through a SaleFixture. Each slot fills the cart through the fixture,
 * opens the page with openBasket, then clicks or types into line widgets found by object name. It
 * checks both the widgets and the cart state. Helpers read a line's named labels, click its named
 * tool buttons, put its QuantityEditor into editing and type over the text, and build a stored
 * basket line as JSON. Quantities are read through the fixture's basketQuantity, which gives 0 for
 * a product no longer in the basket.
 */
#include "SaleFixture.h"

#include "core/widgets/AppBar.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/QuantityEditor.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Reads a line's label by object name; a missing label reads as an empty string, so a renamed
// label fails the comparison instead of crashing.
QString textOf(QWidget *line, const char *name)
{
    auto *label = line->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QString();
}

// Clicks the line's tool button with that object name, as "deleteButton", "minusButton" or
// "plusButton" in the slots below.
void press(QWidget *line, const char *button)
{
    QTest::mouseClick(line->findChild<QToolButton *>(QLatin1String(button)), Qt::LeftButton);
}

// Starts editing the line's quantity and types the text over it; nullptr when
// the editor never took the focus.
QLineEdit *typeQuantity(QWidget *line, const QString &text)
{
    auto *editor = line->findChild<QuantityEditor *>();
    QTest::mouseClick(editor->display(), Qt::LeftButton);
    QLineEdit *field = editor->editor();
    // Keys are typed only once the field has focus; on timeout the caller's QVERIFY(field) fails.
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }))
        return nullptr;
    QTest::keyClick(field, Qt::Key_Backspace); // the whole text is selected
    QTest::keyClicks(field, text);
    return field;
}

// Builds one line in the shape the stored basket holds, with its own unit price and discount,
// independent of the product's current selling price.
Json savedLine(const ProductModel &product, int quantity, double unitPrice, double discount)
{
    return Json{{"product", product.toJson()}, {"quantity", quantity}, {"unit_price", unitPrice}, {"discount", discount}};
}

} // namespace

// The basket on its own page: its title and empty view, the line controls
// and typed quantities, the amounts, and the choices that record nothing.
class BasketScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void titleCountsEveryUnitAndEmptyBasketSaysSo()
    {
        SaleFixture f;
        // Two lines of 2 and 3 units: the title counts units, 2 + 3 = 5, not the 2 lines.
        f.putInBasket(QStringLiteral("1"), 2);
        f.putInBasket(QStringLiteral("4"), 3);
        BasketScreen *screen = f.openBasket();
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Basket (5)"));
        QCOMPARE(screen->lineViews().size(), 2);
        QCOMPARE(textOf(screen->lineViews().first(), "lineName"), QStringLiteral("Mineral Water 500ml"));
        QCOMPARE(textOf(screen->lineViews().first(), "lineCaption"), QStringLiteral("UGX 1,000 × 2"));
        QVERIFY(!screen->showsEmptyView());

        // Deleting the line of 2 leaves 3 units; the second delete hits the remaining line, which
        // is now first.
        press(screen->lineViews().first(), "deleteButton");
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Basket (3)"));
        press(screen->lineViews().first(), "deleteButton");
        QVERIFY(f.cart().state().items.isEmpty());
        QVERIFY(screen->showsEmptyView());
        // With no lines the count is dropped from the title altogether.
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Basket"));
        auto *empty = screen->findChild<EmptyView *>();
        QCOMPARE(empty->title(), QStringLiteral("Your basket is empty"));
        QCOMPARE(empty->message(), QStringLiteral("Add products to get started"));
    }

    void stepperStaysWithinOneAndTheStock()
    {
        SaleFixture f;
        f.putInBasket(QStringLiteral("6"), 1);  // Rice 1kg, 80 in stock
        f.putInBasket(QStringLiteral("3"), 4);  // Cola 300ml, 4 in stock
        BasketScreen *screen = f.openBasket();
        // On this page minus at 1 leaves the line at 1 rather than removing it, and plus at the
        // recorded stock of 4 does nothing.
        press(screen->lineViews().at(0), "minusButton");
        QCOMPARE(f.basketQuantity(QStringLiteral("6")), 1);
        press(screen->lineViews().at(1), "plusButton");
        QCOMPARE(f.basketQuantity(QStringLiteral("3")), 4);
        press(screen->lineViews().at(0), "plusButton");
        QCOMPARE(f.basketQuantity(QStringLiteral("6")), 2);
        // The line's quantity display follows the change made by plus.
        QCOMPARE(screen->lineViews().at(0)->findChild<QuantityEditor *>()->display()->text(), QStringLiteral("2"));
    }

    void typedQuantityIsSet_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter"); // else by moving the focus away
        QTest::addColumn<int>("after");    // 0: the line is gone
        // Flour has 12 in stock and 3 in the basket: 0 or an empty field removes the line
        // whichever way it is committed, 50 is cut to the stock of 12, and 7 is taken as typed.
        QTest::newRow("0, Enter") << "0" << true << 0;
        QTest::newRow("cleared, Enter") << "" << true << 0;
        QTest::newRow("above the stock, Enter") << "50" << true << 12;
        QTest::newRow("within the stock, focus away") << "7" << false << 7;
        QTest::newRow("0, focus away") << "0" << false << 0;
    }

    void typedQuantityIsSet()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(int, after);
        SaleFixture f;
        const QString id = f.addProduct(QStringLiteral("Flour 2kg"), 12);
        f.putInBasket(id, 3);
        // A second line keeps the page out of its empty view, so a removed Flour line leaves
        // exactly one line.
        f.putInBasket(QStringLiteral("1"), 1);
        BasketScreen *screen = f.openBasket();
        QLineEdit *field = typeQuantity(screen->lineViews().first(), typed);
        QVERIFY(field);
        if (byEnter)
            QTest::keyClick(field, Qt::Key_Return);
        else
            screen->findChild<QRadioButton *>(QStringLiteral("payment_cash"))->setFocus(Qt::MouseFocusReason);

        QCOMPARE(f.basketQuantity(id), after);
        QCOMPARE(screen->lineViews().size(), after ? 2 : 1);
        if (after)
            QCOMPARE(textOf(screen->lineViews().first(), "lineCaption"), QStringLiteral("UGX 1,000 × %1").arg(after));
    }

    void lineAmountLeavesOutTheDiscountWhileTheTotalDoesNot()
    {
        SaleFixture f;
        ProductModel product = f.product(QStringLiteral("6"));
        // The saved line keeps a unit price of 1,000 and a discount of 10, while product 6 sells
        // at 4,500.
        f.saveBasket(Json{{"items", Json::array({savedLine(product, 3, 1000, 10)})},
                          {"globalDiscount", 0},
                          {"customerId", nullptr},
                          {"note", nullptr}});
        BasketScreen *screen = f.openBasket();
        QCOMPARE(screen->lineViews().size(), 1);
        // The line amount uses the saved price and no discount, 3 × 1,000 = 3,000; the caption
        // uses the product's current price, 4,500 × 3.
        QCOMPARE(textOf(screen->lineViews().first(), "lineAmount"), QStringLiteral("UGX 3,000"));
        QCOMPARE(textOf(screen->lineViews().first(), "lineCaption"), QStringLiteral("UGX 4,500 × 3"));
        QCOMPARE(screen->subtotalText(), QStringLiteral("UGX 3,000"));
        QCOMPARE(screen->taxText(), QStringLiteral("UGX 0"));
        // Only the total takes the line discount of 10, as a percentage: 3,000 less 10% is 2,700.
        QCOMPARE(screen->totalText(), QStringLiteral("UGX 2,700"));
    }

    void paymentChoiceStaysInTheView()
    {
        SaleFixture f;
        f.putInBasket(QStringLiteral("1"), 2);
        BasketScreen *screen = f.openBasket();
        auto *cash = screen->findChild<QRadioButton *>(QStringLiteral("payment_cash"));
        auto *card = screen->findChild<QRadioButton *>(QStringLiteral("payment_card"));
        QVERIFY(cash->isChecked());
        QCOMPARE(card->text(), QStringLiteral("Credit Card"));
        // Snapshots the stored basket and the request count, so the click can be shown to change
        // neither.
        const QString saved = f.savedBasketText();
        const int requests = int(f.fx.backend.requests().size());

        // Clicks 10 pixels in from the button's left edge at mid height.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, card->height() / 2));
        QVERIFY(card->isChecked() && !cash->isChecked());
        QCOMPARE(f.savedBasketText(), saved);
        // The stored text equals the cart state serialized now, so the in-memory cart is unchanged
        // too.
        QCOMPARE(QString::fromUtf8(json::dump(f.cart().state().toJson())), saved);
        QCOMPARE(int(f.fx.backend.requests().size()), requests);
    }

    void checkoutOpensThePayment()
    {
        SaleFixture f;
        f.putInBasket(QStringLiteral("1"), 1);
        BasketScreen *screen = f.openBasket();
        // The page's first CustomButton is checked to be Checkout before it is clicked.
        auto *checkout = screen->findChild<CustomButton *>();
        QCOMPARE(checkout->text(), QStringLiteral("Checkout"));
        QTest::mouseClick(checkout, Qt::LeftButton);
        QCOMPARE(f.host->location(), QStringLiteral("/payment"));
    }

    void backLeavesWhenThereIsAPageToGoBackTo()
    {
        SaleFixture f;
        // Reached by go with nothing below it, the page has nowhere to return to, so the back
        // button stays hidden.
        BasketScreen *screen = f.openBasket(); // by its path alone
        QVERIFY(!screen->appBar()->backButton()->isVisible());

        f.host->go(QStringLiteral("/sale"));
        // Pushing the basket over the till gives it a page below; QTRY_VERIFY waits until the back
        // button shows.
        f.host->push(QStringLiteral("/basket"));
        screen = qobject_cast<BasketScreen *>(f.host->currentPage());
        QVERIFY(screen);
        QTRY_VERIFY(screen->appBar()->backButton()->isVisible());
        QTest::mouseClick(screen->appBar()->backButton(), Qt::LeftButton);
        // Back pops to the till below.
        QCOMPARE(f.host->location(), QStringLiteral("/sale"));
    }
};

TESOKA_TEST(BasketScreenTest);
#include "BasketScreenTest.moc"
