/*
 * Widget tests of SuppliersScreen in a shown window over the signed-in backend double, with
 * purchase routes added where payments are needed. ScreenFixture extends SupplierFixture with
 * window handling. open() builds the screen and waits for the first list load; cards() and card()
 * find the list's visible rows by position or supplier id; topDialog() reads the last open
 * ModalOverlay; snackText and snackColor read the current SnackBar. The tests cover the balance
 * badge and dialog, refresh paths, filter and search, card contents, contact links, and the add,
 * edit, delete and status flows with their request bodies and snack messages.
 */
#include "SupplierFixture.h"

#include "core/services/ContactLinks.h"
#include "core/theme/AppColors.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/DetailRow.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SnackBar.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "features/suppliers/screens/SupplierDetailDialog.h"
#include "features/suppliers/screens/SupplierFormDialog.h"
#include "features/suppliers/screens/SuppliersScreen.h"
#include "support/PurchaseRoutes.h"
#include "support/RecordingUrlOpener.h"
#include "core/utils/UncaughtErrors.h"
#include "support/TestRunner.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The supplier book in a 1280 x 720 window over the supplier fixture.
class ScreenFixture : public SupplierFixture
{
public:
    // Zero margins let the screen fill the window. The window is shown so isVisibleTo checks and
    // mouse clicks act on laid-out widgets.
    ScreenFixture()
    {
        window.resize(1280, 720);
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.show();
    }
    // Teardown order matters. The screen is deleted first; then scripts are cleared and held
    // requests released, so nothing stays pending. Awaiting one plain GET then runs the event loop
    // through a full round trip after the release.
    ~ScreenFixture()
    {
        delete screen;
        net.backend.clearScripts();
        net.backend.releaseHeldRequests();
        testing::await(net.client().get(QStringLiteral("/suppliers/")));
    }

    // Returns the stored supplier, so tests can read the id the store gave it.
    Json add(const Json &members) { return suppliers->add(members); }

    // The fixture owns the screen through this raw pointer until the destructor, or a test,
    // deletes it. open waits until a list GET was sent and the list is no longer loading; on
    // timeout it only warns, so the test's own checks report the failure.
    SuppliersScreen *open()
    {
        screen = new SuppliersScreen(net.container);
        window.layout()->addWidget(screen);
        // Both conditions are needed: before the first request the state is already
        // loading-free-looking to nothing, but the count guards against reading a state no load
        // has touched yet.
        if (!QTest::qWaitFor([this] { return listRequests() > 0 && !list().state().isLoading(); }))
            qWarning("the supplier list did not load");
        return screen;
    }

    int listRequests() const { return net.backend.requestCount("GET", "/suppliers/"); }

    // Rows are sorted by their y position, so the result follows on-screen order whatever order
    // visibleRows gives.
    QList<QWidget *> cards() const
    {
        QList<QWidget *> found;
        for (QWidget *row : screen->list()->visibleRows())
            found << row;
        std::sort(found.begin(), found.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        return found;
    }
    QStringList cardNames() const
    {
        QStringList names;
        for (QWidget *card : cards())
            names << card->findChild<QLabel *>(QStringLiteral("supplierName"))->text();
        return names;
    }
    // Compares the card's supplierId property with the supplier's id as text. Returns null when no
    // visible card shows that supplier, which is why tests check card(...) before using it.
    QWidget *card(const Json &supplier) const
    {
        for (QWidget *row : cards()) {
            if (row->property("supplierId").toString() == json::displayText(supplier["id"]))
                return row;
        }
        return nullptr;
    }
    // True only if the part exists and is visible within the card; a hidden part and a missing
    // part both count as not shown.
    static bool shows(QWidget *card, const char *name)
    {
        QWidget *part = card->findChild<QWidget *>(QString::fromLatin1(name));
        return part && part->isVisibleTo(card);
    }
    void choose(const Json &supplier, const QString &entry)
    {
        // Triggers the menu entry's action directly, without opening the popup.
        card(supplier)->findChild<backoffice_detail::RowMenuButton *>()->entry(entry)->trigger();
    }
    template<class Dialog>
    Dialog *topDialog()
    {
        const QList<ModalOverlay *> open = ModalOverlay::openOverlays(&window);
        // The topmost overlay is the last in openOverlays. Null when none is open, or when the top
        // one is not of the requested type.
        return open.isEmpty() ? nullptr : qobject_cast<Dialog *>(open.last());
    }
    // Counts every open overlay, dialogs and forms alike; tests wait for 0 to know a dialog has
    // closed.
    int openDialogs() { return int(ModalOverlay::openOverlays(&window).size()); }
    static void press(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The entries of the card's menu as its button opens it.
    static QStringList openedMenu(QWidget *card)
    {
        auto *button = card->findChild<backoffice_detail::RowMenuButton *>();
        QStringList shown;
        // showMenu blocks while the popup is open, so the entries are read from a zero-delay timer
        // that fires inside its event loop. Closing the menu there lets showMenu return. The list
        // stays empty if no popup was active.
        QTimer::singleShot(0, button, [&shown] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : menu->actions())
                    shown << action->text();
                menu->close();
            }
        });
        button->showMenu();
        return shown;
    }
    QString snackText()
    {
        // Empty text, or an invalid colour, when no snack bar is showing; tests use this to check
        // that nothing was reported.
        SnackBar *bar = SnackBar::current(&window);
        return bar ? bar->text() : QString();
    }
    QColor snackColor()
    {
        SnackBar *bar = SnackBar::current(&window);
        return bar ? bar->background() : QColor();
    }
    Json lastBody(const char *method, const QString &path) const
    {
        // Returns a null Json when no matching request was recorded, so comparing its dump fails
        // instead of crashing.
        const auto request = net.backend.lastRequest(QString::fromLatin1(method), path);
        return request ? request->json() : Json();
    }

    QWidget window;
    SuppliersScreen *screen = nullptr;
};

// One "label: value" entry per DetailRow, in findChildren order; the detail tests rely on that
// order matching the rows shown.
QStringList rowValues(AppDialog *dialog)
{
    QStringList rows;
    for (DetailRow *row : dialog->findChildren<DetailRow *>())
        rows << row->label() + QStringLiteral(": ") + row->value();
    return rows;
}

// The balance dialog as the badge opens it: "name|balance" per row, then closed.
QStringList balanceDialogRows(ScreenFixture &f)
{
    // Opens the dialog through the badge button. Each row's supplierId is looked up in the store
    // for the name, and the dialog is closed and waited on so the next call opens a fresh one.
    // "(no dialog)", "?" and the "did not close" entry make those failures show up in the compared
    // list.
    f.screen->balanceButton()->click();
    auto *dialog = f.topDialog<AppDialog>();
    if (!dialog)
        return {QStringLiteral("(no dialog)")};
    QStringList rows;
    for (QWidget *row : dialog->findChildren<QWidget *>(QStringLiteral("balanceRow"))) {
        const auto supplier = f.suppliers->get(row->property("supplierId").toString());
        rows << (supplier ? json::displayText((*supplier)["name"]) : QStringLiteral("?")) + QLatin1Char('|')
                    + row->findChild<QLabel *>(QStringLiteral("rowBalance"))->text();
    }
    dialog->done(0);
    if (!QTest::qWaitFor([&f] { return f.openDialogs() == 0; }))
        rows << QStringLiteral("(the dialog did not close)");
    return rows;
}

// A purchase of the supplier with one line of the amount, none of it paid.
Json addOwedPurchase(ScreenFixture &f, const Json &supplier, double amount)
{
    // Worked: 4000 becomes "4000.00", used as the unit price, line total, purchase total and
    // purchase balance. The whole amount is owed and nothing has been received.
    const std::string total = QString::number(amount, 'f', 2).toStdString();
    const Json line{{"id", 1}, {"product_id", "p1"}, {"quantity", 1}, {"unit_price", total}, {"total_price", total},
                    {"received_quantity", 0}};
    return addPurchase(f.net.backend, {{"supplier_id", supplier["id"]}, {"items", Json::array({line})},
                                       {"total", total}, {"balance", total}});
}

// Focus first, then one key click per character, so the text goes through the line edit's editing
// path; each keystroke can start a load, as the latest-wins test counts.
void type(CustomInput *input, const QString &text)
{
    input->lineEdit()->setFocus();
    QTest::keyClicks(input->lineEdit(), text);
}

} // namespace

class SuppliersScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three suppliers, two with a positive balance. The badge shows 2 because the -2000 supplier
    // owes nothing. The list load has no query and the balance GET is sent once. The dialog lists
    // the two owed rows; the first shows "UGX 269,000" in the error colour, and clicking it opens
    // that supplier's detail with the same balance.
    void opensWithAllSuppliersAndTheBalanceBadge()
    {
        ScreenFixture f;
        f.add({{"name", "Kampala Wholesale Ltd"}, {"phone", "+256414555666"}, {"balance", "269000.00"}});
        f.add({{"name", "Jinja Fresh Supplies"}, {"balance", "-2000.00"}});
        f.add({{"name", "Entebbe Packaging"}, {"balance", "82000.00"}});
        SuppliersScreen *screen = f.open();
        QCOMPARE(f.lastListQuery(), QString());
        QTRY_COMPARE(f.net.backend.requestCount("GET", "/suppliers/with_balance/"), 1);
        QTRY_VERIFY(screen->balanceButton()->isVisibleTo(screen));
        QCOMPARE(screen->balanceBadgeText(), QStringLiteral("2"));
        QCOMPARE(screen->balanceButton()->toolTip(), QStringLiteral("Suppliers with Balance"));
        QTRY_COMPARE(f.cardNames(), (QStringList{"Kampala Wholesale Ltd", "Jinja Fresh Supplies", "Entebbe Packaging"}));

        screen->balanceButton()->click();
        auto *dialog = f.topDialog<AppDialog>();
        QVERIFY(dialog);
        const QList<QWidget *> rows = dialog->findChildren<QWidget *>(QStringLiteral("balanceRow"));
        QCOMPARE(rows.size(), 2);
        auto *balance = rows[0]->findChild<QLabel *>(QStringLiteral("rowBalance"));
        QCOMPARE(balance->text(), QStringLiteral("UGX 269,000"));
        QCOMPARE(balance->palette().color(QPalette::WindowText), AppColors::error);
        QTest::mouseClick(rows[0], Qt::LeftButton);
        auto *detail = f.topDialog<SupplierDetailDialog>();
        QVERIFY(detail);
        QVERIFY(rowValues(detail).contains(QStringLiteral("Balance: UGX 269,000")));

        // Another screen of the same run does not ask for the balances again.
        delete f.screen;
        f.screen = nullptr;
        f.open();
        // Still 1: the balances loaded for the first screen serve the new screen built on the same
        // container.
        QCOMPARE(f.net.backend.requestCount("GET", "/suppliers/with_balance/"), 1);
    }

    // One row pays through the purchase list notifier and the other directly through the purchase
    // service; the supplier balances must follow either way.
    void theBalancesFollowAPurchasePaidInFull_data()
    {
        QTest::addColumn<bool>("throughTheList");
        QTest::newRow("the purchase list") << true;
        QTest::newRow("the purchase service") << false;
    }
    void theBalancesFollowAPurchasePaidInFull()
    {
        QFETCH(bool, throughTheList);
        ScreenFixture f;
        installPurchaseRoutes(f.net.backend);
        const Json kampala = f.add({{"name", "Kampala Wholesale Ltd"}});
        const Json jinja = f.add({{"name", "Jinja Fresh"}});
        // The suppliers are added without balances. The owed amounts come from two unpaid
        // purchases, 4000 and 9000, as the dialog rows show after settleSupplierBalances.
        const Json purchase = addOwedPurchase(f, kampala, 4000);
        addOwedPurchase(f, jinja, 9000);
        settleSupplierBalances(f.net.backend);
        SuppliersScreen *screen = f.open();
        QTRY_COMPARE(screen->balanceBadgeText(), QStringLiteral("2"));
        QCOMPARE(balanceDialogRows(f), (QStringList{"Kampala Wholesale Ltd|UGX 4,000", "Jinja Fresh|UGX 9,000"}));

        const QString id = json::displayText(purchase["id"]);
        const QString cash = QStringLiteral("cash");
        if (throughTheList)
            testing::await(f.net.container.read(purchaseListProvider).recordPayment(id, cash, 4000));
        else
            testing::await(f.net.container.read(purchaseServiceProvider).recordPayment(id, cash, 4000));
        // Paying 4000 settles the first supplier in full, so the badge drops from 2 to 1. QTRY is
        // needed because the balance refetch follows the payment.
        QTRY_COMPARE(screen->balanceBadgeText(), QStringLiteral("1"));
        QCOMPARE(balanceDialogRows(f), QStringList{"Jinja Fresh|UGX 9,000"});
        // The settled supplier's card also loses its balance label, once the list reflects the new
        // balance.
        QTRY_VERIFY(f.card(kampala) && !ScreenFixture::shows(f.card(kampala), "supplierBalance"));
    }

    // Balances changed by another till are seen on the screen's refresh only.
    void theRefreshAsksTheBalancesAgain_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("refresh button") << "button";
        QTest::newRow("F5") << "F5";
        QTest::newRow("pull") << "pull";
    }
    // After the store's balances change behind the screen, each refresh path (toolbar button, F5
    // on the list, or the pull-to-refresh) sends a second balance GET. The first supplier, now at
    // 0, leaves the badge, and the second, now at 2500, enters it, so the count stays 1 but the
    // row changes.
    void theRefreshAsksTheBalancesAgain()
    {
        QFETCH(QString, how);
        ScreenFixture f;
        const Json kampala = f.add({{"name", "Kampala Wholesale Ltd"}, {"balance", "4000.00"}});
        const Json jinja = f.add({{"name", "Jinja Fresh"}, {"balance", "0.00"}});
        SuppliersScreen *screen = f.open();
        QTRY_COMPARE(screen->balanceBadgeText(), QStringLiteral("1"));
        f.suppliers->update(json::displayText(kampala["id"]), {{"balance", "0.00"}}, true);
        f.suppliers->update(json::displayText(jinja["id"]), {{"balance", "2500.00"}}, true);

        if (how == QLatin1String("button"))
            screen->findChild<QToolButton *>(QStringLiteral("refreshButton"))->click();
        else if (how == QLatin1String("F5"))
            QTest::keyClick(screen->list(), Qt::Key_F5);
        else
            runUnawaited(screen->findChild<PullToRefresh *>()->refresh());
        QTRY_COMPARE(f.net.backend.requestCount("GET", "/suppliers/with_balance/"), 2);
        QTRY_VERIFY(!f.net.container.read(suppliersWithBalanceProvider).value().isLoading());
        QCOMPARE(screen->balanceBadgeText(), QStringLiteral("1"));
        QCOMPARE(balanceDialogRows(f), QStringList{"Jinja Fresh|UGX 2,500"});
        QTRY_VERIFY(f.card(kampala) && !ScreenFixture::shows(f.card(kampala), "supplierBalance"));
    }

    // Both first loads fail with a 500, so the screen shows its error view and hides the badge.
    // Hiding and showing the screen asks for both lists again (counts reach 2). Once both hold
    // data, another hide and show asks for nothing.
    void aScreenShownAgainAfterAFailedLoadAsksAgain()
    {
        ScreenFixture f;
        f.add({{"name", "Kampala Wholesale Ltd"}, {"balance", "4000.00"}});
        f.net.backend.scriptOnce("GET", "/suppliers/", BackendReply::detail(500, "Database down"));
        f.net.backend.scriptOnce("GET", "/suppliers/with_balance/", BackendReply::detail(500, "Database down"));
        SuppliersScreen *screen = f.open();
        QTRY_VERIFY(f.net.container.read(suppliersWithBalanceProvider).value().hasError());
        QCOMPARE(screen->currentContent(), screen->errorView());
        QVERIFY(!screen->balanceButton()->isVisibleTo(screen));

        screen->hide(); // another branch of the shell, and back
        screen->show();
        QTRY_COMPARE(f.cardNames(), QStringList{"Kampala Wholesale Ltd"});
        QTRY_COMPARE(screen->balanceBadgeText(), QStringLiteral("1"));
        QCOMPARE(f.listRequests(), 2);
        QCOMPARE(f.net.backend.requestCount("GET", "/suppliers/with_balance/"), 2);

        screen->hide();
        screen->show();
        QCoreApplication::processEvents();
        QCOMPARE(f.listRequests(), 2);
        QCOMPARE(f.net.backend.requestCount("GET", "/suppliers/with_balance/"), 2);
    }

    // The filter button sends is_active=true and swaps its tooltip. Typed text is sent as typed,
    // trailing blank included ("search=Ka "), while the active filter stays on. Turning the filter
    // off sends an empty query, though the box still holds "Ka ".
    void searchAndToggleLoadAsTyped()
    {
        ScreenFixture f;
        f.add({{"name", "Kampala Wholesale Ltd"}});
        f.add({{"name", "Karibu Traders"}, {"is_active", false}});
        SuppliersScreen *screen = f.open();
        QCOMPARE(screen->activeFilterButton()->toolTip(), QStringLiteral("Show Active Only"));
        screen->activeFilterButton()->click();
        QTRY_COMPARE(f.lastListQuery(), QStringLiteral("is_active=true"));
        QVERIFY(screen->filterShowsActiveOnly());
        QCOMPARE(screen->activeFilterButton()->toolTip(), QStringLiteral("Show All"));
        QTRY_COMPARE(f.cardNames(), QStringList{"Kampala Wholesale Ltd"});

        type(screen->searchInput(), QStringLiteral("Ka "));
        // listQueries with contains is used because the per-keystroke loads may arrive in any
        // order.
        QTRY_VERIFY(f.listQueries().contains(QStringLiteral("search=Ka ")));
        QVERIFY(screen->filterShowsActiveOnly());
        QTRY_VERIFY(!f.list().state().isLoading());
        screen->activeFilterButton()->click(); // off: all suppliers, the text not sent
        QTRY_COMPARE(f.lastListQuery(), QString());
        QCOMPARE(screen->searchInput()->text(), QStringLiteral("Ka "));
    }

    // Cards are reused as the list changes. After the search, the first card shows the inactive
    // supplier, and its menu must follow that supplier, offering "Activate" where the first card
    // earlier offered "Deactivate".
    void aRecycledCardsMenuOffersItsNewSuppliersEntries()
    {
        ScreenFixture f;
        f.add({{"name", "Kampala Wholesale Ltd"}});
        f.add({{"name", "Karibu Traders"}, {"is_active", false}});
        SuppliersScreen *screen = f.open();
        QTRY_COMPARE(f.cardNames(), (QStringList{"Kampala Wholesale Ltd", "Karibu Traders"}));
        QCOMPARE(ScreenFixture::openedMenu(f.cards().first()), (QStringList{"Edit", "Deactivate", "Delete"}));

        type(screen->searchInput(), QStringLiteral("Karibu"));
        QTRY_COMPARE(f.cardNames(), QStringList{"Karibu Traders"});
        QCOMPARE(ScreenFixture::openedMenu(f.cards().first()), (QStringList{"Edit", "Activate", "Delete"}));
    }

    // Typing "Ka" sends one GET per keystroke, three in all: the load at open, then "K" (held and
    // never answered), then "Ka". The cards show the "Ka" result, and the unanswered "K" does not
    // hold up the view.
    void eachKeystrokeLoadsAndTheLatestWins()
    {
        ScreenFixture f;
        f.add({{"name", "Kampala Wholesale Ltd"}});
        f.add({{"name", "Kenya Imports"}});
        SuppliersScreen *screen = f.open();
        f.net.backend.scriptOnce("GET", "/suppliers/", BackendReply::route().held()); // "K" is not answered
        type(screen->searchInput(), QStringLiteral("Ka"));
        QTRY_COMPARE(f.listRequests(), 3);
        // The second recorded GET is the "K" load; its only query item's value is the text
        // searched.
        QCOMPARE(f.net.backend.requests("GET", "/suppliers/")[1].query.first().second, QStringLiteral("K"));
        QCOMPARE(f.lastListQuery(), QStringLiteral("search=Ka"));
        QTRY_COMPARE(f.cardNames(), QStringList{"Kampala Wholesale Ltd"});
    }

    // A failed first load shows the error view with the failure's type and message. An empty book
    // shows the add hint, and a search with no match shows the try-another-term hint, both in the
    // empty view.
    void listStates_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("failure") << true << "" << "Error Loading Suppliers"
                                 << "TransportFailure: Server error. Please try again later.";
        QTest::newRow("no suppliers") << false << "" << "No Suppliers Found" << "Add your first supplier to get started";
        QTest::newRow("no match") << false << "zz" << "No Suppliers Found" << "Try a different search term";
    }

    void listStates()
    {
        QFETCH(bool, fails);
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(QString, message);
        ScreenFixture f;
        if (fails)
            f.net.backend.scriptOnce("GET", "/suppliers/", BackendReply::detail(500, "Database down"));
        SuppliersScreen *screen = f.open();
        if (!search.isEmpty()) {
            type(screen->searchInput(), search);
            QTRY_COMPARE(f.lastListQuery(), QStringLiteral("search=") + search);
            QTRY_VERIFY(!f.list().state().isLoading());
        }
        if (!fails) {
            // For the empty cases the content must be the empty view, not the error view, and its
            // title and message come from the row.
            QCOMPARE(screen->currentContent(), screen->emptyView());
            QCOMPARE(screen->emptyView()->title(), title);
            QCOMPARE(screen->emptyView()->message(), message);
            return;
        }
        QCOMPARE(screen->currentContent(), screen->errorView());
        QCOMPARE(screen->errorView()->title(), title);
        QCOMPARE(screen->errorView()->message(), message);
        // The retry reloads with no query and shows the supplier added after the failure.
        f.add({{"name", "Kampala Wholesale Ltd"}});
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(f.cardNames(), QStringList{"Kampala Wholesale Ltd"});
        QCOMPARE(f.lastListQuery(), QString());
    }

    // Card rules. The avatar holds the first letter upper-cased ("kampala" gives "K"), or "?" for
    // an empty name. The company shows when present, even as an empty string. Call and chat need a
    // phone. A positive balance reads "Balance: UGX 1,500" in the error colour, a negative one
    // uses the success colour, and 0 hides it. An inactive supplier gets the inactive tag, a grey
    // avatar and "Activate" as its second menu entry.
    void cardsShowWhatTheSupplierHas()
    {
        ScreenFixture f;
        const Json full = f.add({{"name", "kampala Wholesale Ltd"}, {"company", ""}, {"phone", "+256 (414) 555-666"},
                                 {"email", "orders@kw.example.com"}, {"address", "Plot 4, Jinja Road"},
                                 {"balance", "1500.00"}});
        const Json noPhone = f.add({{"name", "Jinja Fresh"}, {"phone", ""}, {"email", "jf@example.com"},
                                    {"balance", "-200.00"}, {"is_active", false}});
        const Json blank = f.add({{"name", ""}, {"phone", "0772000111"}});
        f.open();
        QTRY_COMPARE(f.cards().size(), 3);

        QWidget *card = f.card(full);
        QCOMPARE(card->findChild<backoffice_detail::CircleBadge *>()->content().text, QStringLiteral("K"));
        QCOMPARE(card->findChild<backoffice_detail::CircleBadge *>()->content().foreground, AppColors::primary);
        QVERIFY(ScreenFixture::shows(card, "supplierCompany")); // present though empty
        for (const char *part : {"callButton", "chatButton", "supplierPhone", "supplierEmail", "supplierAddress",
                                 "supplierBalance"})
            QVERIFY2(ScreenFixture::shows(card, part), part);
        QVERIFY(!ScreenFixture::shows(card, "inactiveTag"));
        auto *balance = card->findChild<QLabel *>(QStringLiteral("supplierBalance"));
        QCOMPARE(balance->text(), QStringLiteral("Balance: UGX 1,500"));
        QCOMPARE(balance->palette().color(QPalette::WindowText), AppColors::error);

        card = f.card(noPhone);
        for (const char *part : {"callButton", "chatButton", "supplierEmail", "supplierCompany", "supplierAddress"})
            QVERIFY2(!ScreenFixture::shows(card, part), part);
        QVERIFY(ScreenFixture::shows(card, "inactiveTag"));
        QCOMPARE(card->findChild<backoffice_detail::CircleBadge *>()->content().foreground, AppColors::grey500);
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("supplierBalance"))->palette().color(QPalette::WindowText),
                 AppColors::success);
        QCOMPARE(card->findChild<backoffice_detail::RowMenuButton *>()->entries().at(1)->text(),
                 QStringLiteral("Activate"));

        card = f.card(blank);
        QCOMPARE(card->findChild<backoffice_detail::CircleBadge *>()->content().text, QStringLiteral("?"));
        QVERIFY(!ScreenFixture::shows(card, "supplierBalance")); // a balance of 0
    }

    // The detail always lists the balance ("UGX 0" here, in the success colour) and the status.
    // With an empty phone, the phone row and the call and chat actions are left out. Edit opens
    // the form prefilled with the supplier's values. _showSupplierDetails is called directly with
    // the first supplier of the list state.
    void theDetailShowsTheBalanceAlways()
    {
        ScreenFixture f;
        const Json supplier = f.add({{"name", "Jinja Fresh"}, {"phone", ""}, {"email", "jf@example.com"},
                                     {"notes", "Delivers on Fridays"}});
        SuppliersScreen *screen = f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        screen->_showSupplierDetails(f.list().state().value().first());
        auto *detail = f.topDialog<SupplierDetailDialog>();
        QVERIFY(detail);
        QCOMPARE(rowValues(detail), (QStringList{"Email: jf@example.com", "Balance: UGX 0", "Status: Active"}));
        const auto rows = detail->findChildren<DetailRow *>();
        QCOMPARE(rows[1]->valueColor(), AppColors::success);
        QCOMPARE(rows[2]->valueColor(), AppColors::success);
        QVERIFY(!detail->action(QStringLiteral("Call")));
        QVERIFY(!detail->action(QStringLiteral("WhatsApp")));
        QCOMPARE(detail->findChild<QLabel *>(QStringLiteral("supplierNotes"))->text(), QStringLiteral("Delivers on Fridays"));
        ScreenFixture::press(detail->action(QStringLiteral("Edit")));
        auto *form = f.topDialog<SupplierFormDialog>();
        QVERIFY(form);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Edit Supplier"));
        QCOMPARE(form->emailInput()->text(), QStringLiteral("jf@example.com"));
    }

    // The chat link is the configured base plus only the phone's digits ("+256 (414) 555-666"
    // gives "256414555666"). The call link is a tel URL keeping the phone as stored. With openable
    // false, the call opens nothing and shows no snack and no dialog. The base is reset at the end
    // because ContactLinks is global.
    void callAndChatOpenTheirLinks()
    {
        ContactLinks::setChatLinkBase(QStringLiteral("https://chat.example.com/"));
        RecordingUrlOpener opener;
        ScreenFixture f;
        const Json supplier = f.add({{"name", "Kampala Wholesale Ltd"}, {"phone", "+256 (414) 555-666"}});
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        f.card(supplier)->findChild<QToolButton *>(QStringLiteral("chatButton"))->click();
        f.card(supplier)->findChild<QToolButton *>(QStringLiteral("callButton"))->click();
        QCOMPARE(opener.opened.size(), 2);
        QCOMPARE(opener.opened[0].toString(), QStringLiteral("https://chat.example.com/256414555666"));
        QCOMPARE(opener.opened[1].scheme(), QStringLiteral("tel"));
        QCOMPARE(QUrl::fromPercentEncoding(opener.opened[1].toEncoded()), QStringLiteral("tel:+256 (414) 555-666"));

        opener.openable = false;
        f.card(supplier)->findChild<QToolButton *>(QStringLiteral("callButton"))->click();
        QCOMPARE(opener.opened.size(), 2);
        QCOMPARE(f.snackText(), QString());
        QCOMPARE(f.openDialogs(), 0);
        ContactLinks::setChatLinkBase(QString::fromLatin1(ContactLinks::defaultChatLinkBase));
    }

    // The first press has no phone, so it shows the error snack and sends no POST. Once a phone is
    // set, the blank name and the padded address go through untrimmed, and empty fields go as
    // null. The add then reloads every supplier, though the search box keeps "Kam", so both cards
    // show.
    void addChecksAndSendsAsTyped()
    {
        ScreenFixture f;
        f.add({{"name", "Kampala Wholesale Ltd"}});
        SuppliersScreen *screen = f.open();
        type(screen->searchInput(), QStringLiteral("Kam"));
        QTRY_VERIFY(!f.list().state().isLoading());
        screen->addButton()->click();
        auto *form = f.topDialog<SupplierFormDialog>();
        QVERIFY(form);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Add Supplier"));
        form->nameInput()->setText(QStringLiteral("   "));
        ScreenFixture::press(form->action(QStringLiteral("Add")));
        QCOMPARE(f.snackText(), QStringLiteral("Name and Phone are required"));
        QCOMPARE(f.snackColor(), AppColors::error);
        QCOMPARE(f.net.backend.requestCount("POST", "/suppliers/"), 0);

        form->phoneInput()->setText(QStringLiteral("+256 700 111222"));
        form->addressInput()->setText(QStringLiteral(" Plot 9 "));
        ScreenFixture::press(form->action(QStringLiteral("Add")));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Supplier added successfully"));
        QCOMPARE(f.snackColor(), AppColors::success);
        QTRY_COMPARE(f.openDialogs(), 0);
        QCOMPARE(f.lastBody("POST", "/suppliers/").dump(),
                 R"({"name":"   ","company":null,"phone":"+256 700 111222","email":null,"address":" Plot 9 ","notes":null})");
        QCOMPARE(f.lastListQuery(), QString()); // every supplier, though the box holds a search
        QCOMPARE(screen->searchInput()->text(), QStringLiteral("Kam"));
        QCOMPARE(f.cardNames().size(), 2);
    }

    void anAddAfterALostReplyCreatesOnce()
    {
        // The receive timeout is cut to 500 ms so the held POST times out quickly; ScopedDurations
        // restores the durations at the end of the scope.
        ScopedDurations durations;
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(500);
        ScreenFixture f;
        SuppliersScreen *screen = f.open();
        screen->addButton()->click();
        auto *form = f.topDialog<SupplierFormDialog>();
        QVERIFY(form);
        form->nameInput()->setText(QStringLiteral("Kampala Wholesale Ltd"));
        form->phoneInput()->setText(QStringLiteral("+256 700 111222"));
        // Applied by the backend; its answer comes after the client gave up.
        f.net.backend.scriptOnce("POST", "/suppliers/", BackendReply::route().held());
        // The backend applies this first POST, but its held answer comes too late. The client
        // reports an error snack and the form stays open for another try.
        ScreenFixture::press(form->action(QStringLiteral("Add")));
        QTRY_COMPARE(f.snackColor(), AppColors::error);
        QCOMPARE(f.topDialog<SupplierFormDialog>(), form);

        // The second press repeats the POST with the same Idempotency-Key, and the store ends with
        // one supplier, not two.
        ScreenFixture::press(form->action(QStringLiteral("Add")));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Supplier added successfully"));
        QTRY_COMPARE(f.openDialogs(), 0);
        const auto posts = f.net.backend.requests("POST", "/suppliers/");
        QCOMPARE(posts.size(), 2);
        QVERIFY(!posts[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        QCOMPARE(f.suppliers->size(), 1);
    }

    // Clearing the email sends "email": null in the PUT. Untouched members go as they were, and
    // members never set (address, notes) go as null.
    void editSendsAnEmptiedFieldAsNull()
    {
        ScreenFixture f;
        const Json supplier = f.add({{"name", "Kampala Wholesale Ltd"}, {"phone", "0414555666"},
                                     {"email", "kw@example.com"}, {"company", "KW"}});
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        f.choose(supplier, QStringLiteral("Edit"));
        auto *form = f.topDialog<SupplierFormDialog>();
        QVERIFY(form);
        QCOMPARE(form->companyInput()->text(), QStringLiteral("KW"));
        form->emailInput()->setText(QString());
        ScreenFixture::press(form->action(QStringLiteral("Save")));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Supplier updated successfully"));
        const QString path = "/suppliers/" + json::displayText(supplier["id"]) + "/";
        QCOMPARE(f.lastBody("PUT", path).dump(),
                 R"({"name":"Kampala Wholesale Ltd","company":"KW","phone":"0414555666","email":null,"address":null,"notes":null})");
    }

    // Delete asks first, quoting the name. A 409 shows its detail in an error snack and keeps the
    // dialog open. The second press succeeds, shows "Supplier deleted", closes the dialog and
    // empties the list.
    void deleteAsksAndKeepsTheDialogOnFailure()
    {
        ScreenFixture f;
        const Json supplier = f.add({{"name", "Kampala Wholesale Ltd"}});
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        f.choose(supplier, QStringLiteral("Delete"));
        auto *dialog = f.topDialog<AppDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Delete Supplier"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("deleteQuestion"))->text(),
                 QStringLiteral("Are you sure you want to delete \"Kampala Wholesale Ltd\"?"));
        const QString path = "/suppliers/" + json::displayText(supplier["id"]) + "/";
        f.net.backend.scriptOnce("DELETE", path, BackendReply::detail(409, "Supplier has purchases"));
        ScreenFixture::press(dialog->action(QStringLiteral("Delete")));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Supplier has purchases"));
        QCOMPARE(f.snackColor(), AppColors::error);
        QCOMPARE(f.topDialog<AppDialog>(), dialog);

        ScreenFixture::press(dialog->action(QStringLiteral("Delete")));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Supplier deleted"));
        QTRY_COMPARE(f.openDialogs(), 0);
        QTRY_VERIFY(f.cards().isEmpty());
    }

    // Deactivate and Activate act at once, with no confirmation dialog. After deactivating, the
    // card shows the inactive tag and a grey avatar.
    void theStatusChangesWithoutAsking()
    {
        ScreenFixture f;
        const Json supplier = f.add({{"name", "Kampala Wholesale Ltd"}});
        f.open();
        QTRY_COMPARE(f.cards().size(), 1);
        f.choose(supplier, QStringLiteral("Deactivate"));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Supplier deactivated"));
        QTRY_VERIFY(f.card(supplier) && ScreenFixture::shows(f.card(supplier), "inactiveTag"));
        QCOMPARE(f.card(supplier)->findChild<backoffice_detail::CircleBadge *>()->content().foreground,
                 AppColors::grey500);
        f.choose(supplier, QStringLiteral("Activate"));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Supplier activated"));
        QCOMPARE(f.openDialogs(), 0);
    }
};

TESOKA_TEST(SuppliersScreenTest);
#include "SuppliersScreenTest.moc"
