/*
 * Drives StockTransferDetailScreen against transfers seeded into a TransferFixture backend. It
 * checks which rows appear and how they are formatted, which menu actions each status offers, and
 * what completing or cancelling sends and refetches. Each test seeds a transfer, shows the screen
 * by its id, and waits for view() to read transfer before using the menu. Menu actions are
 * triggered by objectName and confirmed through the AppDialog the fixture reports as open. The
 * offline test opens the store and queue before acting, so the kept request lands there.
 */
#include "TransferFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ErrorView.h"
#include "features/stock_transfers/screens/StockTransferDetailScreen.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

QStringList menuEntries(StockTransferDetailScreen *screen)
{
    // Collects the action texts in menu order, so a test can compare the whole menu against an
    // expected list.
    QStringList entries;
    for (QAction *action : screen->menu()->actions())
        entries << action->text();
    return entries;
}

void triggerEntry(StockTransferDetailScreen *screen, const QString &name)
{
    // Triggers every action whose objectName matches, so tests name entries by a stable name
    // rather than their visible text. A name with no match triggers nothing.
    for (QAction *action : screen->menu()->actions()) {
        if (action->objectName() == name)
            action->trigger();
    }
}

} // namespace

// One transfer: its rows, the menu by status, completing and cancelling with
// their dialogs, messages and refetches, and a transfer that does not load.
class StockTransferDetailScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theMenuOffersActionsOnlyWhileOpen_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("entries");
        // Pending and in-progress transfers offer both actions. Completed and cancelled ones leave
        // the menu empty.
        const QStringList both{"Complete Transfer", "Cancel Transfer"};
        QTest::newRow("pending") << "pending" << both;
        QTest::newRow("in progress") << "in_progress" << both;
        QTest::newRow("completed") << "completed" << QStringList();
        QTest::newRow("cancelled") << "cancelled" << QStringList();
    }
    void theMenuOffersActionsOnlyWhileOpen()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, entries);
        TransferFixture f;
        const Json stored = f.seed({{"status", status.toStdString()}});
        auto *screen = f.show<StockTransferDetailScreen>(json::displayText(stored["id"]));
        QVERIFY(!screen->menuButton()->isVisibleTo(screen)); // none while loading
        QTRY_COMPARE(screen->view(), QStringLiteral("transfer"));
        // The menu button appears only once the transfer has loaded.
        QVERIFY(screen->menuButton()->isVisibleTo(screen));
        QCOMPARE(menuEntries(screen), entries);
    }

    // Reference, quantity and names show as seeded, while the SKU gets a prefix and the type gets
    // its label. An empty reason and empty notes still produce rows, with empty text.
    void showsTheRowsAsReceived()
    {
        TransferFixture f;
        const Json stored = f.seed({{"product_name", "Rice 1kg"},
                                    {"reference_number", "TRF-0042"},
                                    {"product_sku", "HSE-001"},
                                    {"quantity", 5},
                                    {"transfer_type", "shop_to_shop"},
                                    {"from_location", "Main"},
                                    {"to_location", "Jinja"},
                                    {"destination_product_name", "Rice 1kg"},
                                    {"reason", ""},
                                    {"transfer_date", "2025-06-01T07:30:00+03:00"},
                                    {"completed_date", "2025-06-02T18:05:00"},
                                    {"notes", ""}});
        auto *screen = f.show<StockTransferDetailScreen>(json::displayText(stored["id"]));
        QTRY_COMPARE(screen->view(), QStringLiteral("transfer"));
        QCOMPARE(screen->findChild<QLabel *>("referenceNumber")->text(), QStringLiteral("TRF-0042"));
        QCOMPARE(screen->findChild<QLabel *>("sku")->text(), QStringLiteral("SKU: HSE-001"));
        QCOMPARE(screen->rowValue("Quantity"), QStringLiteral("5"));
        QCOMPARE(screen->rowValue("Transfer Type"), QStringLiteral("Shop to Shop"));
        // The destination row reads Branch, a dash, then the destination product name.
        QCOMPARE(screen->rowValue("Destination product"), QString::fromUtf8("Branch \u2014 Rice 1kg"));
        QCOMPARE(screen->rowValue("Reason"), QString());
        // The transfer time 07:30 at +03:00 is expected as 04:30, moved back by its offset. The
        // completed time has no offset, so 18:05 shows unchanged.
        QCOMPARE(screen->rowValue("Transfer Date"), QStringLiteral("Jun 01, 2025 04:30"));
        QCOMPARE(screen->rowValue("Completed"), QStringLiteral("Jun 02, 2025 18:05"));
        QCOMPARE(screen->rowValue("Notes"), QString());
    }

    // A transfer seeded with only a product name has no SKU label, and rowValue reports nullopt
    // for its destination, completed and notes rows.
    void absentMembersLeaveTheirRowsOut()
    {
        TransferFixture f;
        const Json stored = f.seed({{"product_name", "Soap"}});
        auto *screen = f.show<StockTransferDetailScreen>(json::displayText(stored["id"]));
        QTRY_COMPARE(screen->view(), QStringLiteral("transfer"));
        QVERIFY(!screen->findChild<QLabel *>("sku"));
        QCOMPARE(screen->rowValue("Destination product"), std::nullopt);
        QCOMPARE(screen->rowValue("Completed"), std::nullopt);
        QCOMPARE(screen->rowValue("Notes"), std::nullopt);
        // The reason row still shows, empty, whether or not the member exists.
        QCOMPARE(screen->rowValue("Reason"), QString());
    }

    // Completing through the dialog posts once to complete_transfer, then refetches both the
    // transfer and the list. The refetched status leaves the menu empty.
    void completingRefetchesTheTransferAndTheList()
    {
        TransferFixture f;
        const Json stored = f.seed({{"status", "pending"}});
        const QString id = json::displayText(stored["id"]);
        // Waiting for the list's first load puts its initial GET in the count, so the later count
        // of 2 means exactly one refetch.
        QTRY_VERIFY(!f.list().state().isLoading());
        auto *screen = f.show<StockTransferDetailScreen>(id);
        QTRY_COMPARE(screen->view(), QStringLiteral("transfer"));
        triggerEntry(screen, QStringLiteral("complete"));
        auto *dialog = f.openDialog<AppDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Complete Transfer"));
        dialog->action(QStringLiteral("Complete"))->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Transfer completed"));
        QCOMPARE(f.snackColor(), SnackBar::defaultBackground);
        QCOMPARE(f.fx.backend.requestCount("POST", "/stock-transfers/" + id + "/complete_transfer/"), 1);
        // One GET for the initial load plus one after completing makes 2.
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/stock-transfers/" + id + "/"), 2);
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/stock-transfers/"), 2);
        QTRY_COMPARE(menuEntries(screen), QStringList()); // now completed
    }

    void cancellingSendsTheReasonAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // Only an empty reason is replaced by the default text. Blanks and surrounding spaces are
        // sent untrimmed.
        QTest::newRow("empty") << "" << "No reason provided";
        QTest::newRow("three blanks") << "   " << "   ";
        QTest::newRow("words") << " Wrong shop " << " Wrong shop ";
    }
    void cancellingSendsTheReasonAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        TransferFixture f;
        const Json stored = f.seed({{"status", "in_progress"}});
        const QString id = json::displayText(stored["id"]);
        auto *screen = f.show<StockTransferDetailScreen>(id);
        QTRY_COMPARE(screen->view(), QStringLiteral("transfer"));
        triggerEntry(screen, QStringLiteral("cancel"));
        auto *dialog = f.openDialog<AppDialog>();
        QVERIFY(dialog);
        dialog->findChild<CustomInput *>(QStringLiteral("reasonInput"))->setText(typed);
        dialog->action(QStringLiteral("Confirm"))->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Transfer cancelled"));
        const auto post = f.fx.backend.lastRequest("POST", "/stock-transfers/" + id + "/cancel_transfer/");
        // The cancel body holds the reason member and nothing else.
        QCOMPARE(post->json(), (Json{{"reason", sent.toStdString()}}));
    }

    // A 400 with a detail on complete shows Error: and that detail in the default colour.
    void aRefusalShowsTheServersDetail()
    {
        TransferFixture f;
        const Json stored = f.seed({{"status", "pending"}});
        const QString id = json::displayText(stored["id"]);
        auto *screen = f.show<StockTransferDetailScreen>(id);
        QTRY_COMPARE(screen->view(), QStringLiteral("transfer"));
        f.fx.backend.scriptOnce("POST", "/stock-transfers/" + id + "/complete_transfer/",
                                BackendReply::detail(400, QStringLiteral("Not enough stock")));
        triggerEntry(screen, QStringLiteral("complete"));
        f.openDialog<AppDialog>()->action(QStringLiteral("Complete"))->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Error: Not enough stock"));
        QCOMPARE(f.snackColor(), SnackBar::defaultBackground);
        // The count of 1 is the initial load alone, so a refused action causes no refetch.
        QCOMPARE(f.fx.backend.requestCount("GET", "/stock-transfers/" + id + "/"), 1); // nothing refetched
    }

    // With the store and queue set up and the backend refusing, completing is kept. The
    // warning-coloured message shows, and exactly one request waits in the queue.
    void aKeptCompletionReadsAsDeferredSuccess()
    {
        TransferFixture f;
        ScopedStore store;
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        const Json stored = f.seed({{"status", "pending"}});
        auto *screen = f.show<StockTransferDetailScreen>(json::displayText(stored["id"]));
        QTRY_COMPARE(screen->view(), QStringLiteral("transfer"));
        f.fx.backend.refuse();
        triggerEntry(screen, QStringLiteral("complete"));
        f.openDialog<AppDialog>()->action(QStringLiteral("Complete"))->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("No internet connection. Your change was saved and will be sent "
                                                   "when the connection returns."));
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
        // The screen keeps showing the loaded transfer rather than switching to an error.
        QCOMPARE(screen->view(), QStringLiteral("transfer")); // not fetched again while offline
        QVERIFY(f.fx.backend.resume());
    }

    // In the cancel dialog, the Cancel button only closes it, unlike Confirm. The dialog goes away
    // and no cancel_transfer POST is made.
    void dismissingTheDialogSendsNothing()
    {
        TransferFixture f;
        const Json stored = f.seed({{"status", "pending"}});
        auto *screen = f.show<StockTransferDetailScreen>(json::displayText(stored["id"]));
        QTRY_COMPARE(screen->view(), QStringLiteral("transfer"));
        triggerEntry(screen, QStringLiteral("cancel"));
        f.openDialog<AppDialog>()->action(QStringLiteral("Cancel"))->click();
        QTRY_VERIFY(!f.openDialog<AppDialog>());
        QCOMPARE(f.fx.backend.requestCount("POST", "/stock-transfers/" + json::displayText(stored["id"]) + "/cancel_transfer/"), 0);
    }

    // An id with no transfer shows the error view with the exception text and no menu.
    void anUnknownTransferShowsTheErrorAndRetries()
    {
        TransferFixture f;
        auto *screen = f.show<StockTransferDetailScreen>(QStringLiteral("99"));
        QTRY_COMPARE(screen->view(), QStringLiteral("error"));
        QCOMPARE(screen->errorView()->message(), QStringLiteral("Error: Exception: Not found."));
        QVERIFY(!screen->menuButton()->isVisibleTo(screen));
        // Seeding id 99 after the failure and then pressing retry loads it, so retry requests the
        // transfer again.
        f.seed({{"id", "99"}, {"product_name", "Found"}});
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->view(), QStringLiteral("transfer"));
        QCOMPARE(screen->findChild<QLabel *>("productName")->text(), QStringLiteral("Found"));
    }
};

TESOKA_TEST(StockTransferDetailScreenTest);
#include "StockTransferDetailScreenTest.moc"
