/*
 * Opens SaleReturnsScreen through the fixture's router and checks which view it shows ("loading",
 * "error", "empty" or "list"), the texts of the cards' labels found by object name, and the routes
 * a card click and the process-return button lead to. A refresh must replace the shared holder and
 * fetch the list again.
 */
#include "ReturnsFixture.h"

#include "core/widgets/AppBar.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/LazyListView.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

QToolButton *refreshButton(SaleReturnsScreen *screen)
{
    return screen->appBar()->findChild<QToolButton *>(QStringLiteral("refreshButton"));
}

// A null card or a missing label gives empty text, so a check on a row not yet built fails by
// comparison rather than crashing.
QString cardText(QWidget *card, const char *objectName)
{
    auto *label = card ? card->findChild<QLabel *>(QString::fromLatin1(objectName)) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

// The returns list follows the shared holder: spinner, error, empty text or
// cards; its refresh starts over with a new holder.
class SaleReturnsScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theCardsShowEachReturn()
    {
        ReturnsFixture f;
        const Json sale = f.seedSale({{"Rice", 2, 1500}});
        f.seedReturn(sale, QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC));
        Json withoutInvoice = f.seedReturn(sale, QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC));
        // The newer return loses its sale invoice, so its card falls back to the sale id while the
        // older card shows INV-0001.
        f.returns->update(json::displayText(withoutInvoice["id"]), {{"sale_invoice", nullptr}}, true);
        f.open();
        auto *screen = f.current<SaleReturnsScreen>();
        // The screen shows the spinner before the first load has answered.
        QCOMPARE(screen->shownView(), QStringLiteral("loading"));
        QTRY_COMPARE(screen->shownView(), QStringLiteral("list"));
        // Waits until the lazy list has built its second row before reading both cards.
        QTRY_VERIFY(screen->list()->rowAt(1));
        QWidget *newest = screen->list()->rowAt(0);
        QCOMPARE(cardText(newest, "returnNumber"), QStringLiteral("RET-0002"));
        QCOMPARE(cardText(newest, "returnSale"), QStringLiteral("Sale: ") + json::displayText(sale["id"]));
        QCOMPARE(cardText(newest, "returnDate"), QStringLiteral("Mar 10, 2026"));
        // The total shows with its currency and a thousands separator.
        QCOMPARE(cardText(newest, "returnTotal"), QStringLiteral("UGX 1,500"));
        QCOMPARE(cardText(screen->list()->rowAt(1), "returnSale"), QStringLiteral("Sale: INV-0001"));

        QTest::mouseClick(newest, Qt::LeftButton);
        QTRY_COMPARE(f.router->location(),
                     QStringLiteral("/more/returns/detail/") + json::displayText(withoutInvoice["id"]));
    }

    void theRefreshStartsOverWithANewHolder()
    {
        ReturnsFixture f;
        f.open();
        auto *screen = f.current<SaleReturnsScreen>();
        QTRY_COMPARE(screen->shownView(), QStringLiteral("empty"));
        SaleReturnNotifier *first = &f.holder();
        f.seedReturn(f.seedSale({{"Rice", 1, 500}}));
        // The click answers at once with the spinner and a new holder, whose own load is the
        // second GET.
        refreshButton(screen)->click();
        QCOMPARE(screen->shownView(), QStringLiteral("loading"));
        QVERIFY(&f.holder() != first);
        QTRY_COMPARE(screen->shownView(), QStringLiteral("list"));
        QCOMPARE(screen->list()->itemCount(), 1);
        QCOMPARE(f.fx.backend.requestCount("GET", "/returns/"), 2);
    }

    void aFailedLoadShowsItsText()
    {
        ReturnsFixture f;
        f.fx.backend.scriptOnce("GET", "/returns/", BackendReply::json(500, Json::object()));
        f.open();
        auto *screen = f.current<SaleReturnsScreen>();
        QTRY_COMPARE(screen->shownView(), QStringLiteral("error"));
        // The holder's message is shown after "Error: ".
        QCOMPARE(screen->errorText(), QStringLiteral("Error: Failed to fetch returns: Server error. Please try again later."));
    }

    void processReturnOpensTheForm()
    {
        ReturnsFixture f;
        f.open();
        auto *screen = f.current<SaleReturnsScreen>();
        // Checked straight after opening, without waiting for the list to load.
        QVERIFY(screen->processReturnButton()->isVisible());
        screen->processReturnButton()->click();
        QTRY_VERIFY(f.current<ProcessReturnScreen>());
        QCOMPARE(f.router->location(), QStringLiteral("/more/returns/add"));
    }
};

TESOKA_TEST(SaleReturnsScreenTest);
#include "SaleReturnsScreenTest.moc"
