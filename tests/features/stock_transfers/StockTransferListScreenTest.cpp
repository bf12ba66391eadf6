/*
 * Drives StockTransferListScreen over TransferFixture's backend double, and through
 * TransferShell's real router for navigation, then checks the named view ("list", "empty" or
 * "error"), the cards' labels, the filter chips and each GET query the list sent. The helpers work
 * the filter dialog by visible item text and read chips back from object names. Tests that must
 * control reply order script the double to hold one request and release it later, which shows that
 * the latest requested filters win. Chips update as soon as a choice is made, but Cancel sends
 * nothing, while retry and pull-to-refresh reload with no query.
 */
#include "TransferFixture.h"
#include "TransferShell.h"

#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/DropdownField.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/PullToRefresh.h"
#include "features/stock_transfers/screens/StockTransferListScreen.h"
#include "support/ShownToolTip.h"
#include "support/TestRunner.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Selects by exact, case-sensitive text, as QComboBox::findText matches by default. On a missing
// item QVERIFY2 records the failure with the text and returns from this helper only, so choose is
// never called with -1.
void chooseText(DropdownField *field, const QString &text)
{
    const int index = field->comboBox()->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    field->choose(index);
}

// Chooses in the filter dialog and presses "Apply" or "Cancel".
void filter(StockTransferListScreen *screen, const QString &status, const QString &type, const QString &press)
{
    // An empty status or type leaves that dropdown untouched, so a test can set one filter alone.
    AppDialog *dialog = screen->showFilterDialog();
    if (!status.isEmpty())
        chooseText(dialog->findChild<DropdownField *>(QStringLiteral("statusDropdown")), status);
    if (!type.isEmpty())
        chooseText(dialog->findChild<DropdownField *>(QStringLiteral("typeDropdown")), type);
    dialog->action(press)->click();
}

QStringList chips(StockTransferListScreen *screen)
{
    QStringList labels;
    // A bar hidden relative to the screen counts as no chips, even if chip frames remain inside
    // it.
    if (!screen->filterBar()->isVisibleTo(screen))
        return labels;
    for (QFrame *chip : screen->filterBar()->findChildren<QFrame *>()) {
        // A chip named "chip:Completed" yields "Completed", because mid(5) drops the five
        // characters of the prefix.
        if (chip->objectName().startsWith(QLatin1String("chip:")))
            labels << chip->objectName().mid(5);
    }
    return labels;
}

QString cardText(QWidget *card, const char *name)
{
    auto *label = card->findChild<QLabel *>(QLatin1String(name));
    // A missing label reads as "(none)", so the comparison fails with a readable value instead of
    // dereferencing null.
    return label ? label->text() : QStringLiteral("(none)");
}

} // namespace

// The transfer list: the unfiltered first load, the dialog's choices and
// when they are sent, the chips, retry and pull-to-refresh, and the cards.
class StockTransferListScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensUnfilteredAndShowsTheCards()
    {
        // One seeded transfer. The first load must go out with an empty query, and the filter bar
        // stays hidden while nothing is filtered.
        TransferFixture f;
        f.seed({{"product_name", "Rice 1kg"}, {"reference_number", "TRF-0009"}, {"quantity", 12},
                {"status", "in_progress"}, {"from_location", "Main Warehouse"}, {"to_location", "Shop Floor"},
                {"transfer_date", "2025-06-01T07:30:00+03:00"}});
        auto *screen = f.show<StockTransferListScreen>();
        QTRY_COMPARE(screen->view(), QStringLiteral("list"));
        QCOMPARE(f.listQueries(), QStringList{QString()});
        QCOMPARE(screen->cards().size(), 1);
        QWidget *card = screen->cards().first();
        QCOMPARE(cardText(card, "productName"), QStringLiteral("Rice 1kg"));
        QCOMPARE(cardText(card, "referenceNumber"), QStringLiteral("TRF-0009"));
        // The wire status "in_progress" shows in title case, the quantity gets a "Qty: " prefix,
        // and the date line is written as a short month, a two-digit day and the year.
        QCOMPARE(cardText(card, "statusLabel"), QStringLiteral("In Progress"));
        QCOMPARE(cardText(card, "fromLocation"), QStringLiteral("Main Warehouse"));
        QCOMPARE(cardText(card, "toLocation"), QStringLiteral("Shop Floor"));
        QCOMPARE(cardText(card, "quantity"), QStringLiteral("Qty: 12"));
        QCOMPARE(cardText(card, "transferDate"), QStringLiteral("Jun 01, 2025"));
        QVERIFY(!screen->filterBar()->isVisibleTo(screen));
    }

    void placesThatLookLikeMarkupShowAsWrittenInTheirToolTips()
    {
        TransferFixture f;
        f.seed({{"from_location", "<h1>Store</h1>"}, {"to_location", "Shelf <b>2</b> & 3"}});
        auto *screen = f.show<StockTransferListScreen>();
        QTRY_COMPARE(screen->view(), QStringLiteral("list"));
        QWidget *card = screen->cards().first();
        // Both tooltips must equal the stored text, so tags and the ampersand are expected to show
        // literally rather than be rendered as rich text.
        QCOMPARE(testing::shownToolTip(card->findChild<QLabel *>(QStringLiteral("fromLocation"))),
                 QStringLiteral("<h1>Store</h1>"));
        QCOMPARE(testing::shownToolTip(card->findChild<QLabel *>(QStringLiteral("toLocation"))),
                 QStringLiteral("Shelf <b>2</b> & 3"));
    }

    void anEmptyListSaysSo()
    {
        TransferFixture f;
        auto *screen = f.show<StockTransferListScreen>();
        // With nothing seeded, the first load ends in the empty view with its fixed title and
        // message.
        QTRY_COMPARE(screen->view(), QStringLiteral("empty"));
        QCOMPARE(screen->emptyView()->title(), QStringLiteral("No Stock Transfers"));
        QCOMPARE(screen->emptyView()->message(), QStringLiteral("Create your first stock transfer"));
    }

    void aChoiceShowsAtOnceButCancelSendsNothing()
    {
        TransferFixture f;
        auto *screen = f.show<StockTransferListScreen>();
        QTRY_COMPARE(screen->view(), QStringLiteral("empty"));
        // Cancel after choosing Completed: the chip appears at once, but no query goes out beyond
        // the first empty one, and the list's status filter stays unset.
        filter(screen, QStringLiteral("Completed"), {}, QStringLiteral("Cancel"));
        QCOMPARE(chips(screen), QStringList{"Completed"});
        QCOMPARE(f.listQueries(), QStringList{QString()});
        QCOMPARE(f.list().statusFilter(), std::nullopt);
    }

    void applySendsBothFiltersAndTheLatestReplyWins()
    {
        TransferFixture f;
        // Of the three seeds only Rice is both completed and shop_to_shop, so a stray status-only
        // reply would bring Soap back into the list.
        f.seed({{"product_name", "Soap"}, {"status", "completed"}, {"transfer_type", "internal"}});
        f.seed({{"product_name", "Rice"}, {"status", "completed"}, {"transfer_type", "shop_to_shop"}});
        f.seed({{"product_name", "Salt"}, {"status", "pending"}, {"transfer_type", "shop_to_shop"}});
        auto *screen = f.show<StockTransferListScreen>();
        QTRY_COMPARE(screen->view(), QStringLiteral("list"));
        // The status-only load answers last.
        f.fx.backend.scriptOnce("GET", "/stock-transfers/", BackendReply::route().held());
        // Apply sends the status on its own first and then both filters, as the expected queries
        // show. The hold set above catches the status-only request.
        filter(screen, QStringLiteral("Completed"), QStringLiteral("Shop to Shop"), QStringLiteral("Apply"));
        QTRY_COMPARE(f.listedNames(), QStringList{"Rice"});
        QCOMPARE(f.listQueries(),
                 QStringList({"", "status=completed", "status=completed&transfer_type=shop_to_shop"}));
        // Waits until the held request has reached the double before releasing it, so there is a
        // reply to release.
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        f.fx.backend.releaseHeldRequests();
        testing::await(f.service().getTransfers()); // a round trip after the late reply
        // Once the late status-only reply has arrived, the list still shows only Rice and both
        // chips remain.
        QCOMPARE(f.listedNames(), QStringList{"Rice"});
        QCOMPARE(screen->cards().size(), 1);
        QCOMPARE(chips(screen), QStringList({"Completed", "Shop to Shop"}));
    }

    void deletingAChipOrClearingAllReloads()
    {
        TransferFixture f;
        auto *screen = f.show<StockTransferListScreen>();
        QTRY_COMPARE(screen->view(), QStringLiteral("empty"));
        // Applying two filters gives two chips. Each chip's delete button is named "delete:" plus
        // the chip's text.
        filter(screen, QStringLiteral("Cancelled"), QStringLiteral("Internal Transfer"), QStringLiteral("Apply"));
        QTRY_COMPARE(screen->view(), QStringLiteral("empty"));
        screen->filterBar()->findChild<QToolButton *>(QStringLiteral("delete:Cancelled"))->click();
        // Removing the status chip reloads with only the type, here transfer_type=internal.
        QTRY_COMPARE(f.listQueries().last(), QStringLiteral("transfer_type=internal"));
        QCOMPARE(chips(screen), QStringList{"Internal Transfer"});
        QTRY_COMPARE(screen->view(), QStringLiteral("empty"));
        // Clear All reloads with an empty query and leaves no chips.
        screen->filterBar()->findChild<CustomButton *>(QStringLiteral("clearAll"))->click();
        QTRY_COMPARE(f.listQueries().last(), QString());
        QCOMPARE(chips(screen), QStringList());
    }

    void retryAfterAFailedFilteredLoadReloadsUnfiltered()
    {
        TransferFixture f;
        auto *screen = f.show<StockTransferListScreen>();
        QTRY_COMPARE(screen->view(), QStringLiteral("empty"));
        // Apply starts two loads (status, then type); both fail.
        f.fx.backend.script("GET", "/stock-transfers/", BackendReply::html(500, "<html>down</html>"), 2);
        filter(screen, QStringLiteral("Pending"), {}, QStringLiteral("Apply"));
        // The status-only load and the load that follows both carry status=pending, since no type
        // was chosen, and both get the scripted 500.
        QTRY_COMPARE(f.listQueries(), QStringList({"", "status=pending", "status=pending"}));
        QTRY_COMPARE(screen->view(), QStringLiteral("error"));
        // The error view wraps the client's "Server error: 500" as "Error: Exception: ...". The
        // HTML body adds nothing to the text.
        QCOMPARE(screen->errorView()->message(), QStringLiteral("Error: Exception: Server error: 500"));
        // Retry reloads with an empty query while the Pending chip stays, so after a retry the
        // chips and the last query differ.
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->view(), QStringLiteral("empty"));
        QCOMPARE(f.listQueries().last(), QString());
        QCOMPARE(chips(screen), QStringList{"Pending"});
    }

    void thePullEndsAtOnceAndReloadsUnfiltered()
    {
        TransferFixture f;
        f.seed({{"product_name", "Rice"}, {"status", "pending"}});
        auto *screen = f.show<StockTransferListScreen>();
        QTRY_COMPARE(screen->view(), QStringLiteral("list"));
        // The status filter is set on the notifier directly, not through the dialog, before the
        // pull.
        f.list().filterByStatus(TransferStatus::pending);
        QTRY_COMPARE(screen->view(), QStringLiteral("list"));
        f.fx.backend.scriptOnce("GET", "/stock-transfers/", BackendReply::route().held());
        // The refresh call completes while its reload is still held: the pull indicator is already
        // off and the list is still loading.
        testing::await(screen->pullToRefresh()->refresh());
        QVERIFY(!screen->pullToRefresh()->isRefreshing());
        QVERIFY(f.list().state().isLoading());
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        f.fx.backend.releaseHeldRequests();
        QTRY_COMPARE(screen->view(), QStringLiteral("list"));
        // The pull's reload sent no query and cleared the status filter.
        QCOMPARE(f.listQueries().last(), QString());
        QCOMPARE(f.list().statusFilter(), std::nullopt);
    }

    void aCardOpensItsDetailAndNewTransferTheForm()
    {
        TransferShell shell;
        // addStockTransfer returns the stored record, and its id forms the detail path.
        const Json stored = addStockTransfer(shell.backend, {{"product_name", "Rice 1kg"}});
        AppRouter &router = shell.open(QStringLiteral("/more/stock-transfers"));
        auto *screen = router.rootWidget()->findChild<StockTransferListScreen *>();
        QVERIFY(screen);
        QTRY_COMPARE(screen->view(), QStringLiteral("list"));
        QWidget *card = screen->cards().first();
        // The click lands inside the card at (20, 20). Location is compared right after it with no
        // polling, so opening the detail must happen synchronously.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(router.location(),
                 QStringLiteral("/more/stock-transfers/detail/") + json::displayText(stored["id"]));
        // pop returns to the list route before the new-transfer button is tried.
        router.pop();
        QCOMPARE(router.location(), QStringLiteral("/more/stock-transfers"));
        screen->newTransferButton()->click();
        QCOMPARE(router.location(), QStringLiteral("/more/stock-transfers/add"));
    }
};

TESOKA_TEST(StockTransferListScreenTest);
#include "StockTransferListScreenTest.moc"
