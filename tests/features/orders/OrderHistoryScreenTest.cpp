/*
 * Shows OrderHistoryScreen over the order fixture and drives its tab bar by label text. Each
 * OrderListTab names its state through view(): "empty", "error" or "list". Fetches are counted
 * through the fixture's recorded "/orders/" queries. The All tab sends an empty query, and a
 * status tab sends "status=<status>". Cards are read through named child labels, and a label that
 * a card lacks reads "(none)", so a case can expect a line to be missing.
 */
#include "OrderFixture.h"

#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/CustomButton.h"
#include "features/orders/screens/OrderHistoryScreen.h"
#include "features/orders/screens/OrderListTab.h"
#include "support/ShownToolTip.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QTabBar>
#include <QTest>

namespace {

// Same lookup as in the detail test, except that the object name comes in as a C string and is
// wrapped in QLatin1String.
QString cardText(QWidget *card, const char *name)
{
    auto *label = card->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("(none)");
}

// Scans the tabs in order, selects the first whose text equals label exactly, and returns the
// OrderListTab at that same index. It returns nullptr when no tab has that text.
OrderListTab *openTab(OrderHistoryScreen *screen, const QString &label)
{
    for (int i = 0; i < screen->tabBar()->count(); ++i) {
        if (screen->tabBar()->tabText(i) == label) {
            // Changing the current index is what the screen reacts to. In
            // eachTabFetchesItsStatusOnce, the "status=pending" query appears only after this
            // call.
            screen->tabBar()->setCurrentIndex(i);
            return screen->tab(i);
        }
    }
    return nullptr;
}

} // namespace

// The order history: a tab's list fetched once when first shown, the empty
// and error views, and what a card reads.
class OrderHistoryScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachTabFetchesItsStatusOnce()
    {
        OrderFixture f;
        auto *screen = f.show<OrderHistoryScreen>();
        // Seven tabs exist, but only All, Pending and Cancelled are visited in this case.
        QCOMPARE(screen->tabBar()->count(), 7);
        QTRY_COMPARE(screen->tab(0)->view(), QStringLiteral("empty"));
        // Right after showing, only the first tab has fetched, and its query is empty: the list
        // holds a single empty string.
        QCOMPARE(f.listQueries(), QStringList{QString()});
        OrderListTab *pending = openTab(screen, QStringLiteral("Pending"));
        QTRY_COMPARE(pending->view(), QStringLiteral("empty"));
        QCOMPARE(pending->emptyView()->title(), QStringLiteral("No pending orders"));
        // A status tab's empty view has no action button; only the All tab's empty view offers
        // one, as the next case shows.
        QVERIFY(!pending->emptyView()->actionButton());
        openTab(screen, QStringLiteral("All"));
        openTab(screen, QStringLiteral("Pending"));
        // Leaving Pending and coming back adds no request: two queries in all, one for each tab on
        // its first showing.
        QCOMPARE(f.listQueries(), QStringList({"", "status=pending"}));
        OrderListTab *cancelled = openTab(screen, QStringLiteral("Cancelled"));
        QTRY_COMPARE(cancelled->emptyView()->title(), QStringLiteral("No cancelled orders"));
    }

    void theEmptyAllTabLeadsToTheCatalog()
    {
        OrderFixture f;
        auto *screen = f.show<OrderHistoryScreen>();
        QTRY_COMPARE(screen->tab(0)->view(), QStringLiteral("empty"));
        EmptyView *empty = screen->tab(0)->emptyView();
        QCOMPARE(empty->title(), QStringLiteral("No orders yet"));
        QCOMPARE(empty->message(), QStringLiteral("Start ordering from the catalog"));
        QCOMPARE(empty->actionButton()->text(), QStringLiteral("Browse Catalog"));
    }

    void aListThatDoesNotReadShowsTheErrorAndRetries()
    {
        OrderFixture f;
        // The one order has a numeric id, which the strict reader refuses, so the whole list fails
        // rather than skipping that order. scriptOnce covers only the first GET, so the retry
        // reaches the stock route, which has no orders and ends on the empty view.
        f.fx.backend.scriptOnce("GET", "/orders/", BackendReply::raw(200, R"({"results": [{"id": 7}]})"));
        auto *screen = f.show<OrderHistoryScreen>();
        QTRY_COMPARE(screen->tab(0)->view(), QStringLiteral("error"));
        QVERIFY(screen->tab(0)->errorView()->message().startsWith(QStringLiteral("Error loading orders: ")));
        screen->tab(0)->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->tab(0)->view(), QStringLiteral("empty"));
        // Two queries: the failed first fetch and the retry.
        QCOMPARE(f.listQueries().size(), 2);
    }

    void cardsReadAsTheirOrders_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("description");
        // The count uses "item" for 0 and 1 and "items" from 2 up. Names are joined with ", " up
        // to three, and a fourth line turns into "..." after the third name. A delivered card has
        // no description label at all.
        QTest::newRow("no lines") << 0 << "pending" << "0 item" << "" << "Awaiting confirmation from supplier";
        QTest::newRow("one line") << 1 << "confirmed" << "1 item" << "A" << "Please make payment";
        QTest::newRow("three lines") << 3 << "dispatched" << "3 items" << "A, B, C" << "Your order is on the way";
        QTest::newRow("four lines") << 4 << "delivered" << "4 items" << "A, B, C..." << "(none)";
    }
    void cardsReadAsTheirOrders()
    {
        QFETCH(int, lines);
        QFETCH(QString, status);
        QFETCH(QString, count);
        QFETCH(QString, names);
        QFETCH(QString, description);
        OrderFixture f;
        Json items = Json::array();
        const char *ids[] = {"l1", "l2", "l3", "l4"};
        const char *products[] = {"A", "B", "C", "D"};
        // ids and products hold four entries, enough for the largest row.
        for (int i = 0; i < lines; ++i)
            items.push_back(orderLine(ids[i], products[i]));
        f.seed({{"order_number", "ORD-7"}, {"status", status.toStdString()}, {"items", items},
                {"total", "250000.00"}, {"created_at", "2025-06-01T07:30:00+03:00"}});
        auto *screen = f.show<OrderHistoryScreen>();
        QTRY_COMPARE(screen->tab(0)->view(), QStringLiteral("list"));
        // Only one order is seeded, so the first card is that order's card.
        QWidget *card = screen->tab(0)->cards().first();
        QCOMPARE(cardText(card, "orderNumber"), QStringLiteral("#ORD-7"));
        QCOMPARE(cardText(card, "createdAt"), QStringLiteral("Jun 1, 2025 04:30"));
        QCOMPARE(cardText(card, "itemCount"), count);
        QCOMPARE(cardText(card, "productNames"), names);
        // "250000.00" loses its decimals on the card.
        QCOMPARE(cardText(card, "total"), QStringLiteral("UGX 250,000"));
        QCOMPARE(cardText(card, "descriptionText"), description);
    }

    void productNamesThatLookLikeMarkupShowAsWrittenInTheToolTip()
    {
        OrderFixture f;
        // Product names that contain HTML tags and a bare ampersand.
        f.seed({{"status", "pending"},
                {"items", Json::array({orderLine("l1", "<h1>Rice</h1>"), orderLine("l2", "Salt & <i>Tea</i>")})}});
        auto *screen = f.show<OrderHistoryScreen>();
        QTRY_COMPARE(screen->tab(0)->view(), QStringLiteral("list"));
        auto *names = screen->tab(0)->cards().first()->findChild<QLabel *>(QStringLiteral("productNames"));
        QVERIFY(names);
        // The tool tip, read through shownToolTip, must give the joined names literally, with tags
        // and ampersand intact, rather than rendering them as rich text.
        QCOMPARE(testing::shownToolTip(names), QStringLiteral("<h1>Rice</h1>, Salt & <i>Tea</i>"));
    }
};

TESOKA_TEST(OrderHistoryScreenTest);
#include "OrderHistoryScreenTest.moc"
