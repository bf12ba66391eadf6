/*
 * Drives the premium sale screen through SaleFixture against the backend double. The tests cover
 * product cards, search, category chips, loading placeholders and the empty view. Many tests hold
 * or delay a scripted reply so they can check the screen while a request is still out. They wait
 * with QTRY_* on the list state or the recorded requests before acting. They then compare the
 * product queries the backend recorded, in the order they were sent.
 */
#include "SaleFixture.h"

#include "core/widgets/EmptyView.h"
#include "core/widgets/SearchField.h"
#include "features/sale/screens/CartPanelParts.h"
#include "support/TestRunner.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>

using namespace sale_detail;

namespace {

// Returns the first chip whose text matches exactly, or null when no chip has that label.
PremiumCategoryChip *chipLabelled(PremiumDesktopSaleScreen *screen, const QString &label)
{
    for (PremiumCategoryChip *chip : screen->chips()) {
        if (chip->text() == label)
            return chip;
    }
    return nullptr;
}

// Keeps the order of chips(), so a multi-chip expectation must list labels in that same order.
QStringList selectedChips(PremiumDesktopSaleScreen *screen)
{
    QStringList labels;
    for (PremiumCategoryChip *chip : screen->chips()) {
        if (chip->isSelected())
            labels << chip->text();
    }
    return labels;
}

// The comparison adds 1 for each visible cell that is a ProductSkeleton placeholder and 0 for a
// real card.
int skeletonsOf(PremiumDesktopSaleScreen *screen)
{
    int count = 0;
    for (QWidget *cell : screen->grid()->visibleCells())
        count += qobject_cast<ProductSkeleton *>(cell) != nullptr;
    return count;
}

} // namespace

// The till's product side against the backend double: the cards' badges and
// taps, the search box and category chips over the shared list, and what the
// screen shows while the list and the categories load.
class SaleScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The badge goes by the stock alone: 5 units gives "Low Stock" and 6 gives none. 0 and -1 both
    // give "Out of Stock", and a tap on such a card adds nothing.
    void cardsShowTheStockBadgeAndIgnoreTapsWithoutStock_data()
    {
        QTest::addColumn<int>("stock");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("tapAdds");
        QTest::newRow("5 units") << 5 << "Low Stock" << true;
        QTest::newRow("6 units") << 6 << "" << true;
        QTest::newRow("none") << 0 << "Out of Stock" << false;
        QTest::newRow("below zero") << -1 << "Out of Stock" << false;
    }

    void cardsShowTheStockBadgeAndIgnoreTapsWithoutStock()
    {
        QFETCH(int, stock);
        QFETCH(QString, badge);
        QFETCH(bool, tapAdds);
        SaleFixture f;
        // Clearing the demo catalogue leaves the one added product as the only card.
        f.productStore().clear();
        // The product's own alert level (10) is not what the badge follows.
        const QString id = f.addProduct(QStringLiteral("Sugar 1kg"), stock, "4500.00");
        auto *screen = f.openSale();
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), 1);
        PremiumProductCard *card = SaleFixture::cardsOf(screen).first();
        QCOMPARE(card->stockBadge().text, badge);
        // "4500.00" is shown as "UGX 4,500", with a thousands separator and no decimals.
        QCOMPARE(card->priceText(), QStringLiteral("UGX 4,500"));

        SaleFixture::tap(card);
        QCOMPARE(f.basketQuantity(id), tapAdds ? 1 : 0);
        // The cart pulse starts only when the tap really added a unit.
        QCOMPARE(screen->cartPulseController()->state() == QAbstractAnimation::Running, tapAdds);
    }

    // With a recorded stock of 2, the first tap adds the line and starts the pulse, and the second
    // raises it to 2. The third is refused and leaves the saved basket text unchanged.
    void tapsAddThenIncrementUpToTheRecordedStock()
    {
        SaleFixture f;
        f.productStore().clear();
        const QString id = f.addProduct(QStringLiteral("Cola 300ml"), 2);
        auto *screen = f.openSale();
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), 1);
        PremiumProductCard *card = SaleFixture::cardsOf(screen).first();
        QVERIFY(!card->hasCartBorder());

        SaleFixture::tap(card);
        QCOMPARE(f.basketQuantity(id), 1);
        QCOMPARE(card->cartQuantity(), 1);
        QVERIFY(card->hasCartBorder());
        QVariantAnimation *pulse = screen->cartPulseController();
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
        // The pulse scale must rise above 1.0 while running and return to exactly 1.0 once
        // stopped.
        QTRY_VERIFY(screen->cartPanel()->pulseScale() > 1.0);
        QTRY_COMPARE(pulse->state(), QAbstractAnimation::Stopped);
        QCOMPARE(screen->cartPanel()->pulseScale(), 1.0); // settled back

        SaleFixture::tap(card);
        QCOMPARE(card->cartQuantity(), 2);
        // Raising the quantity of a line already in the basket does not restart the pulse.
        QCOMPARE(pulse->state(), QAbstractAnimation::Stopped);

        // The line holds the stock its product recorded: nothing changes.
        const QString before = f.savedBasketText();
        SaleFixture::tap(card);
        QCOMPARE(f.basketQuantity(id), 2);
        QCOMPARE(card->cartQuantity(), 2);
        QCOMPARE(f.savedBasketText(), before);
    }

    void allProductsDropsTheSearchButKeepsTheBoxText()
    {
        SaleFixture f;
        auto *screen = f.openSale();
        // The demo catalogue has nine products, two of which match "soap".
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), 9);
        QTRY_VERIFY(!screen->chips().isEmpty());
        QLineEdit *box = screen->searchField()->lineEdit();
        box->setFocus();
        QTest::keyClicks(box, "soap");
        QTRY_COMPARE(SaleFixture::cardNames(screen), (QStringList{"Dish Soap 750ml", "Bar Soap"}));

        // All Products reloads without a search parameter, yet the typed text stays in the box.
        QTest::mouseClick(chipLabelled(screen, QStringLiteral("All Products")), Qt::LeftButton);
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), 9);
        QCOMPARE(f.productQueries().last(), QStringLiteral("page=1&page_size=20"));
        QCOMPARE(box->text(), QStringLiteral("soap"));
        QCOMPARE(selectedChips(screen), QStringList{"All Products"});
    }

    void categoryAndSearchKeepEachOther()
    {
        SaleFixture f;
        auto *screen = f.openSale();
        QTRY_VERIFY(!screen->chips().isEmpty());
        // Waits until the first load is over, so the chip click starts the next query instead of
        // racing the opening one.
        QTRY_VERIFY(!f.list().state().isLoading);
        QTest::mouseClick(chipLabelled(screen, QStringLiteral("Personal Care")), Qt::LeftButton);
        QCOMPARE(selectedChips(screen), QStringList{"Personal Care"});
        // The "Personal Care" chip carries category id 4, which the query below sends as
        // category_id=4.
        QCOMPARE(screen->selectedCategory(), std::optional<qint64>(4));
        QTRY_COMPARE(SaleFixture::cardNames(screen), (QStringList{"Bar Soap", "Toothpaste 100ml"}));

        QLineEdit *box = screen->searchField()->lineEdit();
        box->setFocus();
        QTest::keyClicks(box, "tooth");
        QTRY_COMPARE(SaleFixture::cardNames(screen), QStringList{"Toothpaste 100ml"});
        // The query sends search before category_id, and each filter survives a change to the
        // other.
        QCOMPARE(f.productQueries().last(), QStringLiteral("page=1&page_size=20&search=tooth&category_id=4"));

        // The clear button drops only the search, so the category filter stays selected.
        QTest::mouseClick(screen->searchField()->clearButton(), Qt::LeftButton);
        QTRY_COMPARE(SaleFixture::cardNames(screen), (QStringList{"Bar Soap", "Toothpaste 100ml"}));
        QCOMPARE(f.productQueries().last(), QStringLiteral("page=1&page_size=20&category_id=4"));
        QCOMPARE(selectedChips(screen), QStringList{"Personal Care"});
    }

    // A category whose id "abc" is not a number cannot filter. Its chip is selected together with
    // All Products, and choosing it after Snacks goes back to the unfiltered query.
    void categoryWithoutANumberIsChosenWithAllProducts()
    {
        SaleFixture f;
        f.categoryStore().add({{"id", "abc"}, {"name", "Loose Items"}, {"is_active", true}});
        auto *screen = f.openSale();
        QTRY_VERIFY(chipLabelled(screen, QStringLiteral("Loose Items")));
        QTRY_VERIFY(!f.list().state().isLoading);
        QCOMPARE(selectedChips(screen), (QStringList{"All Products", "Loose Items"}));

        QTest::mouseClick(chipLabelled(screen, QStringLiteral("Snacks")), Qt::LeftButton);
        QTRY_VERIFY(!f.list().state().isLoading);
        QTest::mouseClick(chipLabelled(screen, QStringLiteral("Loose Items")), Qt::LeftButton);
        QCOMPARE(selectedChips(screen), (QStringList{"All Products", "Loose Items"}));
        QCOMPARE(screen->selectedCategory(), std::nullopt);
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), 9); // the whole demo catalogue again
        QCOMPARE(f.productQueries().last(), QStringLiteral("page=1&page_size=20"));
    }

    // The held 500 keeps the categories request out while the products still load. The chip row
    // stays hidden before the failure and also after it.
    void noChipWhileTheCategoriesLoadOrAfterTheyFailed()
    {
        SaleFixture f;
        f.fx.backend.scriptOnce("GET", "/categories/", BackendReply::detail(500, "Server error").held());
        auto *screen = f.openSale();
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), 9);
        QVERIFY(!screen->chipRow()->isVisible());
        QVERIFY(screen->chips().isEmpty());

        f.fx.backend.releaseHeldRequests();
        QTRY_VERIFY(f.fx.container.read(categoriesProvider).value().hasError());
        QVERIFY(!screen->chipRow()->isVisible());
        QVERIFY(screen->chips().isEmpty());
    }

    // While the first products reply is held, the grid shows 12 skeleton cells. After release they
    // give way to the nine cards, and only one query is sent.
    void openingShowsPlaceholdersThenTheFirstPage()
    {
        SaleFixture f;
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::route().held());
        auto *screen = f.openSale();
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/products/"), 1);
        QCOMPARE(screen->currentContent(), screen->grid());
        QCOMPARE(skeletonsOf(screen), 12);

        f.fx.backend.releaseHeldRequests();
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), 9);
        QCOMPARE(skeletonsOf(screen), 0);
        QTRY_VERIFY(!screen->chips().isEmpty());
        QCOMPARE(selectedChips(screen), QStringList{"All Products"});
        QCOMPARE(f.productQueries(), QStringList{"page=1&page_size=20"});
    }

    // With no products, the content switches to the empty view with its fixed title and message.
    void emptyListShowsTheEmptyView()
    {
        SaleFixture f;
        f.productStore().clear();
        auto *screen = f.openSale();
        QTRY_COMPARE(screen->currentContent(), screen->emptyView());
        QCOMPARE(screen->emptyView()->title(), QStringLiteral("No products found"));
        QCOMPARE(screen->emptyView()->message(), QStringLiteral("Try adjusting your search or category filter"));
    }

    // The first keystroke's request is held. Waiting until it is out makes "o" and "l" arrive
    // during a pending load. The screen must then end on "col" and not on the held "c" reply.
    void quickTypingEndsOnTheLastText()
    {
        SaleFixture f;
        auto *screen = f.openSale();
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), 9);
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::route().held());
        QLineEdit *box = screen->searchField()->lineEdit();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_C);
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        QTest::keyClick(box, Qt::Key_O);
        QTest::keyClick(box, Qt::Key_L);
        f.fx.backend.releaseHeldRequests();
        QTRY_VERIFY(!f.list().state().isLoading);
        QCOMPARE(SaleFixture::cardNames(screen), QStringList{"Cola 300ml"});
        QCOMPARE(f.productQueries().last(), QStringLiteral("page=1&page_size=20&search=col"));
    }

    // The till opened while the backend did not answer: shown again once it
    // answers, it lists the catalogue (for the text in its box) and the chips.
    void shownAgainAfterAFailedLoadListsTheProductsAndChips_data()
    {
        // Each row fails both endpoints, either with a 503 or with a refused connection. It may
        // also type a search while the backend is down. On being shown again, the till must send
        // exactly one product request carrying that search.
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("search"); // typed while the backend was down
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("query");
        QTest::newRow("503") << false << "" << 9 << "page=1&page_size=20";
        QTest::newRow("refused") << true << "" << 9 << "page=1&page_size=20";
        QTest::newRow("503, a search typed meanwhile") << false << "soap" << 2 << "page=1&page_size=20&search=soap";
    }

    void shownAgainAfterAFailedLoadListsTheProductsAndChips()
    {
        QFETCH(bool, refused);
        QFETCH(QString, search);
        SaleFixture f;
        if (refused) {
            f.fx.backend.refuse();
        } else {
            f.fx.backend.scriptAlways("GET", "/products/", BackendReply::detail(503, "Service unavailable"));
            f.fx.backend.scriptAlways("GET", "/categories/", BackendReply::detail(503, "Service unavailable"));
        }
        auto *screen = f.openSale();
        // Both failures must be in before typing, so the search itself also runs against the
        // failing backend.
        QTRY_VERIFY(f.list().state().error);
        QTRY_VERIFY(f.fx.container.read(categoriesProvider).value().hasError());
        QLineEdit *box = screen->searchField()->lineEdit();
        if (!search.isEmpty()) {
            box->setFocus();
            QTest::keyClicks(box, search);
            QTRY_VERIFY(!f.list().state().isLoading && f.list().state().error);
        }
        // After a failed load the till shows the empty view and hides the chip row.
        QCOMPARE(screen->currentContent(), screen->emptyView());
        QVERIFY(!screen->chipRow()->isVisible());

        // Lets the backend answer again: either the refusal is lifted or the 503 scripts are
        // dropped.
        if (refused)
            QVERIFY(f.fx.backend.resume());
        else
            f.fx.backend.clearScripts();
        // Counting before showing again checks that showing sends exactly one new product load.
        const int loads = f.fx.backend.requestCount("GET", "/products/");
        f.showTillAgain();
        QFETCH(int, cards);
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), cards);
        QTRY_VERIFY(!screen->chips().isEmpty());
        QVERIFY(screen->chipRow()->isVisible());
        QCOMPARE(selectedChips(screen), QStringList{"All Products"});
        QFETCH(QString, query);
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), loads + 1);
        QCOMPARE(f.productQueries().last(), query);
        QCOMPARE(box->text(), search);
    }

    // 18 added soap products plus the demo's two soaps make 20 matches, a full page of
    // page_size=20. Showing the till again must reuse the same card widgets, keep the scroll at
    // the bottom and send no request.
    void shownAgainAfterALoadedListAsksNothingAndKeepsItsPlace()
    {
        SaleFixture f;
        for (int i = 1; i <= 18; ++i)
            f.addProduct(QStringLiteral("Soap %1").arg(i), 40); // a full page of matches, taller than the view
        auto *screen = f.openSale();
        QTRY_VERIFY(!screen->chips().isEmpty());
        QLineEdit *box = screen->searchField()->lineEdit();
        box->setFocus();
        QTest::keyClicks(box, "soap");
        QTRY_VERIFY(!f.list().state().isLoading && f.list().state().products.size() == 20);
        QScrollBar *scroll = screen->grid()->verticalScrollBar();
        QTRY_VERIFY(scroll->maximum() > 0);
        scroll->setValue(scroll->maximum());
        const QList<PremiumProductCard *> cards = SaleFixture::cardsOf(screen);
        const int requests = int(f.fx.backend.requests().size());

        f.showTillAgain();
        QVERIFY(!f.list().state().isLoading);
        QVERIFY(!f.fx.container.read(categoriesProvider).value().isLoading());
        QCOMPARE(SaleFixture::cardsOf(screen), cards);
        QCOMPARE(scroll->value(), scroll->maximum());
        QCOMPARE(box->text(), QStringLiteral("soap"));
        QCOMPARE(f.fx.backend.requests().size(), requests);
    }

    // At the network's own pace: the failing reply and the one after it come
    // late, and the till is shown again while each is still out.
    void shownAgainWhileTheLoadIsOutSendsNoSecondRequest()
    {
        SaleFixture f;
        // Two replies, each late by 300 ms: first a 503, then a normal answer. Showing the till
        // while either is still out must not send another request.
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::detail(503, "Service unavailable").after(300));
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::route().after(300));
        auto *screen = f.openSale();
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/products/"), 1);
        QVERIFY(f.list().state().isLoading);
        f.showTillAgain();
        QTRY_VERIFY(f.list().state().error);
        QCOMPARE(screen->currentContent(), screen->emptyView());
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), 1);

        // Only once the first load has failed does showing the till start the second load, and
        // showing again while that one is out adds nothing.
        f.showTillAgain();
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/products/"), 2);
        QVERIFY(f.list().state().isLoading);
        f.showTillAgain();
        QTRY_COMPARE(SaleFixture::cardsOf(screen).size(), 9);
        QCOMPARE(f.productQueries(), QStringList(2, QStringLiteral("page=1&page_size=20")));
    }

    // Reopens the sale screen for each button, so both the history and the receipts button start
    // from the till and must lead to "/sale/history".
    void historyAndReceiptsOpenTheSalesHistory()
    {
        SaleFixture f;
        for (const char *button : {"history", "receipts"}) {
            auto *screen = f.openSale();
            // The cast gives both branches of the conditional the common type QWidget *.
            QTest::mouseClick(qstrcmp(button, "history") == 0 ? static_cast<QWidget *>(screen->historyButton())
                                                              : screen->receiptsButton(),
                              Qt::LeftButton);
            QCOMPARE(f.host->location(), QStringLiteral("/sale/history"));
        }
    }
};

TESOKA_TEST(SaleScreenTest);
#include "SaleScreenTest.moc"
