/*
 * Runs the app's own route table and shell against a BackendDouble seeded with a two-unit sale and
 * a one-unit return of it. It walks from the sales history to the returns list, to the
 * process-return screen and back, then to the detail and its sale receipt and back. The global API
 * base URL points at the double only while the harness lives in the inner scope, and is reset to
 * the default after the harness is destroyed.
 */
#include "app/shell/ShellFixture.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/LazyListView.h"
#include "features/returns/providers/SaleReturnProviders.h"
#include "features/returns/screens/ProcessReturnScreen.h"
#include "features/returns/screens/ReturnDetailScreen.h"
#include "features/returns/screens/SaleReturnsScreen.h"
#include "features/sale/screens/ReceiptScreen.h"
#include "features/sale/screens/SalesHistoryScreen.h"
#include "support/BackendDouble.h"
#include "support/ReturnRoutes.h"
#include "support/SaleRoutes.h"
#include "support/TestRunner.h"

#include <QTest>
#include <QToolButton>

// The return screens in the app's own route table and shell: reached from
// the sales history, stacked on it, and leading to a sale's receipt.
class ReturnsShellTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theHistoryLeadsThroughTheReturnScreens()
    {
        BackendDouble backend; // first: it outlives the client's requests
        QVERIFY(backend.start());
        // Requests are served without authentication, so the harness needs no token accepted by
        // the double.
        backend.setAuthRequired(false);
        installReturnRoutes(backend);
        const Json user{{"id", "1"}, {"shop_id", "s-1"}};
        const Json sale = addSale(backend,
                                  {{"items", Json::array({{{"product_id", "p1"}, {"product_name", "Rice"}, {"quantity", 2},
                                                           {"unit_price", 1500.0}, {"subtotal", 3000.0}}})},
                                   {"total", 3000.0}, {"amount_paid", 3000.0}},
                                  user, QDateTime::currentDateTime());
        // Returns one unit of the sale's first line, referring to the line id the backend
        // assigned.
        addReturn(backend, {{"sale_id", sale["id"]}, {"items", Json::array({{{"sale_item_id", sale["items"][0]["id"]}, {"quantity", 1}}})}},
                  user, QDateTime::currentDateTime());
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        {
            ShellHarness harness;
            // The harness's own API client is pointed at the double too, besides the global
            // setting made before it was created.
            harness.container.read(apiClientProvider).setBaseUrl(QUrl(backend.baseUrl()));
            AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/sale/history"));
            router.rootWidget()->resize(1280, 720);
            router.rootWidget()->show();
            auto *history = qobject_cast<SalesHistoryScreen *>(router.currentPage());
            QVERIFY(history);
            history->appBar()->findChild<QToolButton *>(QStringLiteral("saleReturnsButton"))->click();
            auto *list = qobject_cast<SaleReturnsScreen *>(router.currentPage());
            QVERIFY(list);
            QTRY_COMPARE(list->shownView(), QStringLiteral("list"));
            QVERIFY(list->processReturnButton()->isVisible()); // the floating button shows inside the shell

            list->processReturnButton()->click();
            QTRY_VERIFY(qobject_cast<ProcessReturnScreen *>(router.currentPage()));
            // Popping must bring back the same list instance, not a newly built one.
            router.pop();
            QTRY_COMPARE(router.currentPage(), list);

            // Waits for the list to load its first row before tapping it.
            QTRY_VERIFY(list->list()->rowAt(0));
            QTest::mouseClick(list->list()->rowAt(0), Qt::LeftButton);
            auto *detail = qobject_cast<ReturnDetailScreen *>(router.currentPage());
            QVERIFY(detail);
            QTRY_COMPARE(detail->shownView(), QStringLiteral("content"));
            QTest::mouseClick(detail->findChild<QWidget *>(QStringLiteral("saleCard")), Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<ReceiptScreen *>(router.currentPage()));
            // The receipt route carries the sale's id in display form, such as a number without
            // quotes.
            QCOMPARE(router.location(), QStringLiteral("/receipt/") + json::displayText(sale["id"]));
            router.pop();
            QTRY_COMPARE(router.currentPage(), detail);
            // Coming back to the detail may start a reload; this waits for it to finish before the
            // harness is destroyed, and on timeout only warns.
            if (!QTest::qWaitFor([&] { return !harness.container.read(saleReturnNotifierProvider).value().isLoading(); }))
                qWarning("a load still runs");
        }
        // Restores the default base URL so later tests don't reach the stopped double.
        ApiConfig::setBaseUrl(QUrl(QString::fromLatin1(ApiConfig::defaultBaseUrl)));
    }
};

TESOKA_TEST(ReturnsShellTest);
#include "ReturnsShellTest.moc"
