/*
 * Exercises the inventory screen end to end over an InventoryFixture: each test seeds or scripts
 * the backend double, shows a PremiumDesktopInventoryScreen, then waits with QTRY on what the
 * grid, header and dialogs show and on how many requests reached the backend. A reply marked
 * held() stays open until releaseHeldRequests(), so a test scripts it before the screen starts its
 * request, waits for heldRequestCount() to reach one, checks the in-between state and then
 * releases it. The helpers read cards and placeholders from the grid's visible cells, find dialogs
 * through ModalOverlay::openOverlays, and drive the add, edit and detail screens in a second host
 * window that stands beside the inventory window. Request counts are read before an action and
 * compared after it, so a test proves that a request was made, or that none was.
 */
#include "InventoryFixture.h"

#include "core/models/UserModel.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/FilterChip.h"
#include "core/widgets/LazyGridView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SearchField.h"
#include "core/widgets/SnackBar.h"
#include "features/inventory/screens/AddProductParts.h"
#include "features/inventory/screens/AddProductScreen.h"
#include "features/inventory/screens/EditProductScreen.h"
#include "features/inventory/screens/InventoryScreenParts.h"
#include "features/inventory/screens/PremiumDesktopInventoryScreen.h"
#include "features/inventory/screens/ProductDetailScreen.h"
#include "features/sale/screens/DashboardStatsNote.h"
#include "support/FakeFilePicker.h"
#include "support/TestRunner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace add_product_detail;
using namespace inventory_detail;

// Lets BackendReply travel through QTest data columns and QFETCH, which carry their values as
// QVariant.
Q_DECLARE_METATYPE(BackendReply)

namespace {

// Collects only the cards among the grid's visible cells; loading placeholders and any other cell
// fail the qobject_cast and are skipped, so the count is of cards in view, not of the whole list.
QList<PremiumProductCard *> cardsOf(PremiumDesktopInventoryScreen *screen)
{
    QList<PremiumProductCard *> cards;
    // visibleCells() covers only the cells in view, so a product scrolled out of sight is not
    // counted.
    for (QWidget *cell : screen->grid()->visibleCells()) {
        if (auto *card = qobject_cast<PremiumProductCard *>(cell))
            cards.append(card);
    }
    return cards;
}

// The stock badge of the card of that product in view, if any.
QString stockBadgeOf(PremiumDesktopInventoryScreen *screen, const QString &name)
{
    // The first card in view with that exact name decides; an empty string means no such card is
    // in view.
    for (PremiumProductCard *card : cardsOf(screen)) {
        if (card->nameText() == name)
            return card->stockBadge()->text();
    }
    return QString();
}

// As the shell's branch switch does: the kept page is hidden, then shown.
void switchAwayAndBack(QWidget *page)
{
    // Both calls send the page its hide and show events, which the shown-again test relies on to
    // see what the screen asks for again.
    page->hide();
    page->show();
}

// Counts the loading placeholders in view; the bool from the comparison adds one for each
// ProductSkeleton cell.
int skeletonsOf(PremiumDesktopInventoryScreen *screen)
{
    int count = 0;
    for (QWidget *cell : screen->grid()->visibleCells())
        count += qobject_cast<ProductSkeleton *>(cell) != nullptr;
    return count;
}

// Only the last open overlay is looked at; null when none is open or when the last one is not the
// import dialog, for example a confirmation above it.
ImportExcelDialog *importDialogOf(QWidget *screen)
{
    const auto overlays = ModalOverlay::openOverlays(screen);
    return overlays.isEmpty() ? nullptr : qobject_cast<ImportExcelDialog *>(overlays.last());
}

// A spreadsheet of that many bytes in folder, the file the picker answers with.
bool pickSpreadsheet(FakeFilePicker &picker, const QTemporaryDir &folder, qint64 bytes)
{
    // The file's content is filler bytes; only its name, extension and size are used by the tests.
    const QString path = folder.filePath(QStringLiteral("products.xlsx"));
    QFile file(path);
    // False when the file cannot be opened or not all bytes were written; callers wrap the call in
    // QVERIFY so a broken temporary folder fails the test here.
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(bytes, 'x')) != bytes)
        return false;
    // Replaces any earlier answers, so the picker offers exactly this one file.
    picker.answers = {path};
    return true;
}

void choose(ChoiceBlock *block, const QString &text)
{
    // findText gives -1 for a missing entry, and index -1 leaves the combo box with no current
    // item, so a misspelt choice shows up as an unset field rather than a wrong one.
    block->dropdown()->setCurrentIndex(block->dropdown()->findText(text));
}

bool choicesLoaded(ChoiceBlock *category, ChoiceBlock *unit)
{
    // Both blocks must have reached the choices mode, meaning the categories and units have
    // arrived, before a choice can be made from their dropdowns.
    return category->mode() == ChoiceBlock::Mode::choices && unit->mode() == ChoiceBlock::Mode::choices;
}

// Fills the add form with a valid product and submits it; false only when the category and unit
// choices never arrived within qWaitFor's default timeout.
bool addSugar(ProviderContainer &container, QWidget &host)
{
    // Built without a parent; adding it to the host's layout reparents it to the host, so the host
    // window owns and destroys it.
    auto *screen = new AddProductScreen(container);
    host.layout()->addWidget(screen);
    // The form cannot be filled until its dropdowns hold the choices, because choose() looks the
    // entries up by text.
    if (!QTest::qWaitFor([screen] { return choicesLoaded(screen->categoryBlock(), screen->unitBlock()); }))
        return false;
    screen->nameInput()->setText(QStringLiteral("Sugar 1kg"));
    screen->costPriceInput()->setText(QStringLiteral("1500"));
    screen->sellingPriceInput()->setText(QStringLiteral("2000"));
    screen->quantityInput()->setText(QStringLiteral("10"));
    // The entry names used here must exist among the demo data's categories and units.
    choose(screen->categoryBlock(), QStringLiteral("Household"));
    choose(screen->unitBlock(), QStringLiteral("Kilogram (kg)"));
    screen->submitButton()->click();
    return true;
}

// Mineral Water (product 1) has 120 in stock: an alert at 150 makes it low.
bool raiseWaterAlert(ProviderContainer &container, QWidget &host)
{
    // Edits product "1" from the demo data, the product the comment above names.
    auto *screen = new EditProductScreen(QStringLiteral("1"), container);
    host.layout()->addWidget(screen);
    // The edit screen needs both its loaded product and its choices before a change to the form is
    // kept on submit.
    if (!QTest::qWaitFor([screen] {
            return screen->isInitialized() && choicesLoaded(screen->categoryBlock(), screen->unitBlock());
        }))
        return false;
    // Only the alert level changes: 150 is above the 120 in stock, so the product becomes low and
    // the header's badge goes from 2 to 3.
    screen->lowStockAlertInput()->setText(QStringLiteral("150"));
    screen->submitButton()->click();
    return true;
}

// Cola (product 3) is one of the two products low on stock.
bool deleteCola(ProviderContainer &container, const UserModel &user, QWidget &host)
{
    // The lambda holds its own copy of the user and hands it to the screen each time it asks who
    // is signed in.
    auto *screen = new ProductDetailScreen(QStringLiteral("3"), container, [user] { return user; });
    host.layout()->addWidget(screen);
    QToolButton *remove = nullptr;
    // The assignment inside the lambda stores the button found, so when the wait ends remove
    // already points at it; false when the action never appeared.
    if (!QTest::qWaitFor([&] { return (remove = screen->findChild<QToolButton *>("deleteProductAction")); }))
        return false;
    // The click opens a confirmation, expected as the topmost overlay over the detail screen.
    QTest::mouseClick(remove, Qt::LeftButton);
    const QList<ModalOverlay *> overlays = ModalOverlay::openOverlays(screen);
    auto *confirm = overlays.isEmpty() ? nullptr : qobject_cast<AppDialog *>(overlays.last());
    // False when no confirmation dialog opened or it has no DELETE action, so the test fails at
    // QVERIFY rather than on a null click.
    if (!confirm || !confirm->action(QStringLiteral("DELETE")))
        return false;
    QTest::mouseClick(confirm->action(QStringLiteral("DELETE")), Qt::LeftButton);
    return true;
}

// Sends a product write from its own screen, shown in host as the router
// shows it above the inventory page; false when the screen never loaded.
bool writeFromItsScreen(const QString &write, InventoryFixture &f, QWidget &host)
{
    // Any other value of write, not only "delete", takes the delete branch.
    if (write == QLatin1String("add"))
        return addSugar(f.fx.container, host);
    if (write == QLatin1String("edit"))
        return raiseWaterAlert(f.fx.container, host);
    // The user handed to the detail screen is read from the signed-in session's "user" member.
    return deleteCola(f.fx.container, UserModel::fromJson(f.fx.session["user"]), host);
}

QString snackText(QWidget *window)
{
    // An empty string when no snack bar is currently shown in that window.
    SnackBar *bar = SnackBar::current(window);
    return bar ? bar->text() : QString();
}

// A second window for the product screens beside the inventory's.
std::unique_ptr<QWidget> hostWindow()
{
    // The layout is created here so that the write helpers can call host.layout() without a null
    // check.
    auto host = std::make_unique<QWidget>();
    new QVBoxLayout(host.get());
    // Same size as the fixture's window, so the product screens lay out as they would in the app.
    host->resize(1280, 720);
    host->show();
    // Destroying the returned pointer destroys every screen the write helpers added to it.
    return host;
}

} // namespace

// The inventory browser against the backend double: the header's figures,
// the grid and its stock badges, the content states, endless scrolling, the
// filter chips and search, the spreadsheet import dialog, and the header
// after a product is added, edited or deleted from its own screen.
class InventoryScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The four rows cover the demo figures, figures larger than the nine loaded products, a failed
    // request and a page that is not JSON; the last two both show a dash and the stats note.
    void headerShowsTheDayFiguresNotTheList_data()
    {
        QTest::addColumn<BackendReply>("statsReply");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("badgeText"); // empty: no badge
        QTest::addColumn<bool>("unavailable");
        // 9 products with 2 of them low on stock in the demo data give "9 products" and "2 Low
        // Stock".
        QTest::newRow("demo figures") << BackendReply::route() << "9 products" << "2 Low Stock" << false;
        // 120 products with no low stock show that the header takes its count from the figures,
        // not from the nine cards loaded, and that a zero low count hides the badge.
        QTest::newRow("figures beyond the loaded list")
            << BackendReply::json(200, {{"total_products", 120}, {"low_stock_count", 0}}) << "120 products" << ""
            << false;
        QTest::newRow("failed request: no figures yet") << BackendReply::detail(500, "boom") << "— products" << ""
                                                        << true;
        QTest::newRow("unreadable page: no figures yet")
            << BackendReply::raw(200, "<html>", "text/html") << "— products" << "" << true;
    }

    void headerShowsTheDayFiguresNotTheList()
    {
        QFETCH(BackendReply, statsReply);
        QFETCH(QString, countText);
        QFETCH(QString, badgeText);
        QFETCH(bool, unavailable);
        InventoryFixture f;
        // The held figures request keeps the header in its loading state for as long as the test
        // needs to look at it.
        f.fx.backend.scriptOnce("GET", "/sales/dashboard-stats/", statsReply.held());
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        // Waiting for the held request proves the figures were asked for before the loading text
        // is checked.
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        QCOMPARE(screen->productCountText(), QStringLiteral("... products"));
        QVERIFY(!screen->lowStockBadge()->isVisible());

        // The held reply now completes, so the header turns from its loading text to the row's
        // figures or to the dash.
        f.fx.backend.releaseHeldRequests();
        QTRY_COMPARE(screen->productCountText(), countText);
        QCOMPARE(screen->lowStockBadge()->isVisible(), !badgeText.isEmpty());
        if (!badgeText.isEmpty())
            QCOMPARE(screen->lowStockBadge()->text(), badgeText);
        // The stats note shows only in the rows where the figures could not be read.
        QCOMPARE(screen->findChild<DashboardStatsNote *>()->isVisible(), unavailable);
        // The cards come from the product list and load whatever the figures did.
        QTRY_COMPARE(cardsOf(screen).size(), 9);
        // One request only: a failed figures request is not retried on its own while the screen
        // stays shown.
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/dashboard-stats/"), 1);
    }

    // Badge rules traced by the rows: a quantity of 0 or below is out of stock in red; a quantity
    // at or below the alert level is low in amber, so 5 with alert 5 gives "Low: 5"; anything
    // above is green, so 1 with alert 0 and 6 with alert 5 both show their stock.
    void cardsShowTheStockBadge_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("alert");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        const QColor red = argbColor(0xFFDC2626), redTint = argbColor(0xFFFEE2E2);
        const QColor amber = argbColor(0xFFD97706), amberTint = argbColor(0xFFFEF3C7);
        const QColor green = argbColor(0xFF16A34A), greenTint = argbColor(0xFFDCFCE7);
        QTest::newRow("none left") << 0 << 5 << "Out of Stock" << red << redTint;
        QTest::newRow("below zero") << -3 << 5 << "Out of Stock" << red << redTint;
        QTest::newRow("at the alert level") << 5 << 5 << "Low: 5" << amber << amberTint;
        QTest::newRow("one with alert 0") << 1 << 0 << "Stock: 1" << green << greenTint;
        QTest::newRow("above the alert level") << 6 << 5 << "Stock: 6" << green << greenTint;
    }

    void cardsShowTheStockBadge()
    {
        QFETCH(int, quantity);
        QFETCH(int, alert);
        QFETCH(QString, text);
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        InventoryFixture f;
        f.productStore().clear();
        // The store holds only this product, so the grid shows exactly one card.
        f.productStore().add({{"product_code", "P1"},
                              {"name", "Sugar 1kg"},
                              {"category_name", "Groceries"},
                              {"selling_price", "4500.00"},
                              {"quantity", quantity},
                              {"low_stock_alert", alert}});
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(cardsOf(screen).size(), 1);
        PremiumProductCard *card = cardsOf(screen).first();
        QCOMPARE(card->nameText(), QStringLiteral("Sugar 1kg"));
        // The price "4500.00" is shown as a whole amount with a thousands separator and the
        // currency in front.
        QCOMPARE(card->priceText(), QStringLiteral("UGX 4,500"));
        QCOMPARE(card->stockBadge()->text(), text);
        QCOMPARE(card->stockBadge()->foreground(), foreground);
        QCOMPARE(card->stockBadge()->background(), background);
    }

    void contentFollowsTheList()
    {
        InventoryFixture f;
        // A held 500 reply keeps the list loading long enough to see the placeholders.
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::detail(500, "Database unavailable").held());
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        // While the first page loads, the grid is the content and fills its view with 12
        // placeholders and no cards.
        QCOMPARE(screen->currentContent(), screen->grid());
        QCOMPARE(skeletonsOf(screen), 12);
        QVERIFY(cardsOf(screen).isEmpty());

        f.fx.backend.releaseHeldRequests();
        QTRY_COMPARE(screen->currentContent(), screen->errorView());
        QCOMPARE(screen->errorView()->title(), QStringLiteral("Failed to load products"));
        // The error view shows the very error text the list state holds, which must not be empty.
        QCOMPARE(screen->errorView()->message(), *f.list().state().error);
        QVERIFY(!screen->errorView()->message().isEmpty());

        // Emptying the store before the retry makes the second answer an empty page, which must
        // give the empty view rather than an empty grid.
        f.productStore().clear();
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->currentContent(), screen->emptyView());
        QCOMPARE(screen->emptyView()->title(), QStringLiteral("No products yet"));
        QCOMPARE(screen->emptyView()->message(), QStringLiteral("Add your first product to get started"));
        QCOMPARE(screen->emptyView()->actionButton()->text(), QStringLiteral("Add Product"));
        // Two requests: the failed first load and the retry.
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), 2);
    }

    // F5 reloads page 1 with the indicator up until the answer, wherever the
    // focus is on the screen; the day's figures are fetched with it.
    void f5RefreshesTheGridWhileProductsAreShown()
    {
        InventoryFixture f;
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        // Both the cards and the end of loading are awaited, so F5 does not land while the first
        // load is still running.
        QTRY_COMPARE(cardsOf(screen).size(), 9);
        QTRY_VERIFY(!f.list().state().isLoading);
        // The window is made active before the key press, so F5 reaches the screen as it would
        // from a user at the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // The extra product is added only after the first load, so a tenth card can come only from
        // the refresh.
        f.productStore().add({{"product_code", "P10"}, {"name", "Tea Leaves 250g"}, {"selling_price", "3500.00"},
                              {"quantity", 30}, {"low_stock_alert", 5}});

        // The held reply catches the refresh's list request, keeping the pull-to-refresh indicator
        // up for the checks.
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::route().held());
        // Focus in the search field shows F5 works even while a text field has the keyboard.
        screen->searchField()->lineEdit()->setFocus();
        QTest::keyClick(screen->searchField()->lineEdit(), Qt::Key_F5);
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        QVERIFY(screen->pullToRefresh()->isRefreshing());
        QVERIFY(screen->pullToRefresh()->indicator()->isVisible());
        // Two identical page 1 queries: the first load and the refresh, which starts again from
        // page 1.
        QCOMPARE(f.productQueries(), (QStringList{"page=1&page_size=20", "page=1&page_size=20"}));

        f.fx.backend.releaseHeldRequests();
        QTRY_VERIFY(!screen->pullToRefresh()->isRefreshing());
        QVERIFY(!screen->pullToRefresh()->indicator()->isVisible());
        // The tenth card proves the refresh brought the product added after the first load.
        QTRY_COMPARE(cardsOf(screen).size(), 10);
        QCOMPARE(screen->searchField()->lineEdit()->text(), QString()); // F5 typed nothing
        // Two figures requests: the first load's and the refresh's.
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/dashboard-stats/"), 2);
    }

    // Stock sold elsewhere leaves the header's badge stale: F5 brings it with
    // the cards, and the indicator turns until both are in.
    void f5BringsTheLowStockBadgeWithTheCards()
    {
        InventoryFixture f;
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(cardsOf(screen).size(), 9);
        QTRY_COMPARE(screen->lowStockBadge()->text(), QStringLiteral("2 Low Stock"));
        QCOMPARE(stockBadgeOf(screen, QStringLiteral("Rice 1kg")), QStringLiteral("Stock: 80"));
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // Rice 1kg drops to 3 against its alert of 15, becoming the third product low on stock.
        f.productStore().update(QStringLiteral("6"), {{"quantity", 3}}, true); // Rice 1kg, alert 15

        // Only the figures are held this time, so the cards refresh while the header's badge still
        // waits.
        f.fx.backend.scriptOnce("GET", "/sales/dashboard-stats/", BackendReply::route().held());
        screen->searchField()->lineEdit()->setFocus();
        QTest::keyClick(screen->searchField()->lineEdit(), Qt::Key_F5);
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        // The card's badge follows the new quantity at once, while the indicator keeps turning for
        // the held figures.
        QTRY_COMPARE(stockBadgeOf(screen, QStringLiteral("Rice 1kg")), QStringLiteral("Low: 3"));
        QVERIFY(screen->pullToRefresh()->isRefreshing());

        f.fx.backend.releaseHeldRequests();
        // Once the figures arrive the header counts three low products, and only then does the
        // indicator stop.
        QTRY_COMPARE(screen->lowStockBadge()->text(), QStringLiteral("3 Low Stock"));
        QCOMPARE(screen->productCountText(), QStringLiteral("9 products"));
        QTRY_VERIFY(!screen->pullToRefresh()->isRefreshing());
        // One refresh: exactly one more request of each kind than the first load made.
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), 2);
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/dashboard-stats/"), 2);
    }

    // The page kept by the shell, shown again: what failed to load is asked
    // again, what loaded is not.
    void shownAgainAsksAgainForWhatFailed_data()
    {
        // refused makes the backend unreachable for both requests, so the scripted failures are
        // skipped in that row.
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("cardsFail");
        QTest::addColumn<bool>("figuresFail");
        QTest::newRow("the cards") << false << true << false;
        QTest::newRow("the figures") << false << false << true;
        QTest::newRow("the backend unreachable") << true << true << true;
        QTest::newRow("nothing") << false << false << false;
    }

    void shownAgainAsksAgainForWhatFailed()
    {
        QFETCH(bool, refused);
        QFETCH(bool, cardsFail);
        QFETCH(bool, figuresFail);
        InventoryFixture f;
        const BackendReply down = BackendReply::detail(503, "Service unavailable");
        // refuse() fails every request until resume(), which is why the scripted replies are only
        // added when the backend is reachable.
        if (refused)
            f.fx.backend.refuse();
        if (cardsFail && !refused)
            f.fx.backend.scriptOnce("GET", "/products/", down);
        if (figuresFail && !refused)
            f.fx.backend.scriptOnce("GET", "/sales/dashboard-stats/", down);
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        if (cardsFail)
            QTRY_COMPARE(screen->currentContent(), screen->errorView());
        else
            QTRY_COMPARE(cardsOf(screen).size(), 9);
        // Failed figures show a dash in place of the count; loaded ones show the demo's nine.
        QTRY_COMPARE(screen->productCountText(), figuresFail ? QStringLiteral("— products") : QStringLiteral("9 products"));
        // The backend is reachable again before the page is shown again, so what is asked again
        // can succeed.
        if (refused)
            QVERIFY(f.fx.backend.resume());
        // The counts are taken after the first load settled, so only the requests of the second
        // showing are compared.
        const int listLoads = f.fx.backend.requestCount("GET", "/products/");
        const int statsLoads = f.fx.backend.requestCount("GET", "/sales/dashboard-stats/");

        // Showing the page again must ask at once for what failed: the loading flags below are
        // read right after, without waiting.
        switchAwayAndBack(screen);
        // Each loading flag is true only for the part that failed, so what loaded is not asked for
        // again.
        QCOMPARE(f.list().state().isLoading, cardsFail);
        QCOMPARE(f.fx.container.read(dashboardStatsProvider).state().isLoading, figuresFail);
        QTRY_COMPARE(cardsOf(screen).size(), 9);
        QTRY_COMPARE(screen->productCountText(), QStringLiteral("9 products"));
        QCOMPARE(screen->lowStockBadge()->text(), QStringLiteral("2 Low Stock"));
        // Exactly one more request for each part that failed and none for a part that loaded.
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), listLoads + int(cardsFail));
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/dashboard-stats/"), statsLoads + int(figuresFail));
    }

    void scrollingToNinetyPercentAsksForTheNextPageOnce()
    {
        InventoryFixture f;
        // 45 products with pages of 20 give a first page of 20, leaving more to load.
        f.seedProducts(45);
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_VERIFY(!f.list().state().isLoading && f.list().state().products.size() == 20);
        QScrollBar *bar = screen->grid()->verticalScrollBar();
        // The scroll range must exist before positions as a share of the maximum mean anything.
        QTRY_VERIFY(bar->maximum() > 0);

        // The next page's request is held so the test can scroll further while it is in flight.
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::route().held());
        // For a maximum of 1000 this sets 899, just short of 90 %, and must not ask for page 2.
        bar->setValue(int(0.9 * bar->maximum()) - 1);
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), 1); // not yet at 90 %
        // For a maximum of 1000 this sets 900, the first value at 90 %, which asks for page 2.
        bar->setValue(int(std::ceil(0.9 * bar->maximum())));
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        // More scrolling while page 2 is in flight must not ask for it again, as the query list
        // shows.
        bar->setValue(bar->maximum());
        bar->setValue(bar->maximum() - 1);
        QCOMPARE(f.productQueries(), (QStringList{"page=1&page_size=20", "page=2&page_size=20"}));

        // The loaded cards stay, followed by 4 placeholders.
        screen->grid()->verticalScrollBar()->setValue(screen->grid()->verticalScrollBar()->maximum());
        // While page 2 loads, the 20 cards are followed by 4 placeholders, 24 items in all.
        QCOMPARE(skeletonsOf(screen), 4);
        QCOMPARE(screen->grid()->itemCount(), 24);

        f.fx.backend.releaseHeldRequests();
        // Two pages of 20 make 40 items; the last 5 of the 45 products are not asked for, as
        // nothing scrolls to the end again.
        QTRY_COMPARE(screen->grid()->itemCount(), 40);
        QCOMPARE(skeletonsOf(screen), 0);
        // Two requests in all: page 1 and a single page 2.
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), 2);
    }

    // A page appended to the products shown binds only its own cards: the
    // cards in view keep their products, and the list holder keeps the
    // products it held where they were.
    void anAppendedPageBindsOnlyItsOwnCards()
    {
        InventoryFixture f;
        f.seedProducts(45);
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_VERIFY(!f.list().state().isLoading && f.list().state().products.size() == 20);
        // The address of the first held product; the same address afterwards shows the list holder
        // kept its rows in place while appending.
        const ProductModel *heldRow = &f.list().state().products.first();
        QScrollBar *bar = screen->grid()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // Records each change the grid reports while page 2 is appended.
        QSignalSpy shown(screen->grid(), &LazyGridView::itemsChanged);

        // Scrolling to the bottom starts page 2, which is not held in this test.
        bar->setValue(bar->maximum());
        // Cell 19 is the last card of the first page, kept to check it is neither rebuilt nor
        // rebound.
        QWidget *lastCard = screen->grid()->cellAt(19);
        QVERIFY(lastCard);
        QTRY_COMPARE(screen->grid()->itemCount(), 40);
        QCOMPARE(&f.list().state().products.first(), heldRow);
        QVERIFY(!shown.isEmpty());
        // Every reported change has 20, where the appended page begins, as its first argument.
        for (const QVariantList &change : shown)
            QCOMPARE(change.first().toInt(), 20);
        QCOMPARE(screen->grid()->cellAt(19), lastCard);
        // The kept card is still bound to the product at index 19.
        QCOMPARE(static_cast<PremiumProductCard *>(lastCard)->product().id, f.list().state().products.at(19).id);
    }

    void chipsAndSearchDriveTheList()
    {
        InventoryFixture f;
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(cardsOf(screen).size(), 9);

        // The low-stock chip adds low_stock=true to page 1, and the demo data has two such
        // products.
        QTest::mouseClick(screen->lowStockChip(), Qt::LeftButton);
        QCOMPARE(screen->selectedFilter(), QStringLiteral("low_stock"));
        QVERIFY(screen->lowStockChip()->isSelected() && !screen->allChip()->isSelected());
        QTRY_COMPARE(cardsOf(screen).size(), 2);
        QCOMPARE(f.productQueries().last(), QStringLiteral("page=1&page_size=20&low_stock=true"));

        // One letter typed and deleted: a search, then a plain reload that keeps the flag.
        QLineEdit *search = screen->searchField()->lineEdit();
        search->setFocus();
        // Key_C without a modifier types a lower-case c, hence search=c in the query.
        QTest::keyClick(search, Qt::Key_C);
        QTRY_COMPARE(f.productQueries().last(), QStringLiteral("page=1&page_size=20&search=c&low_stock=true"));
        // The clear button shows only while the field holds text.
        QVERIFY(screen->searchField()->clearButton()->isVisible());
        // The backspace comes after the search answer, so the two reloads do not overlap.
        QTRY_VERIFY(!f.list().state().isLoading);
        QTest::keyClick(search, Qt::Key_Backspace);
        // The emptied field reloads without a search term but with the low-stock filter still on.
        QTRY_COMPARE(f.productQueries().last(), QStringLiteral("page=1&page_size=20&low_stock=true"));
        QVERIFY(!screen->searchField()->clearButton()->isVisible());

        QTRY_VERIFY(!f.list().state().isLoading);
        // Typing "Soap" runs a search whose answer is awaited before the chip is clicked.
        QTest::keyClicks(search, "Soap");
        QTRY_VERIFY(!f.list().state().isLoading);
        QTest::mouseClick(screen->allChip(), Qt::LeftButton);
        // Choosing All reloads page 1 with neither the filter nor the search term, even though the
        // field still shows "Soap".
        QTRY_COMPARE(f.productQueries().last(), QStringLiteral("page=1&page_size=20"));
        QCOMPARE(search->text(), QStringLiteral("Soap")); // the chip leaves the field alone
        QTRY_COMPARE(cardsOf(screen).size(), 9);
    }

    // The reloads column picks the done button's variant, while accepted marks a 2xx answer; the
    // last row is accepted yet shown as failed, because its body reports nothing.
    void importShowsProgressAndOutcome_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<bool>("accepted"); // a 2xx answer: the shop's holders of stock are asked again
        const QColor green = argbColor(0xFF34C759), red = argbColor(0xFFFF3B30);
        const Json rowErrors = Json::array({"Row 3: name missing", "Row 7: bad price", "Row 9: bad price"});
        // 5 created, 2 updated and 3 row errors give a summary line and a line counting the row
        // errors.
        QTest::newRow("created and updated, 3 row errors")
            << BackendReply::json(200, {{"message", "Imported"},
                                        {"data", {{"created", 5}, {"updated", 2}, {"total", 10}, {"errors", rowErrors}}}})
            << "Import Complete" << "Done!" << "100%"
            << QStringList{"✓ 5 new  •  ↻ 2 updated", "⚠ 3 row errors"} << green << true << true;
        // A 207 with an empty errors list shows only the summary line.
        QTest::newRow("no row errors")
            << BackendReply::json(207, {{"data", {{"created", 0}, {"updated", 4}, {"errors", Json::array()}}}})
            << "Import Complete" << "Done!" << "100%" << QStringList{"✓ 0 new  •  ↻ 4 updated"} << green << true
            << true;
        // A 400 stops the bar at 0 % and shows the backend's detail text as the only line.
        QTest::newRow("refused file") << BackendReply::detail(400, "Unsupported file type.") << "Import Failed"
                                      << "Failed" << "0%" << QStringList{"Unsupported file type."} << red << false
                                      << false;
        // A 202 with an empty body is a failure at 100 % with a default line, yet still reloads
        // the list and the figures.
        QTest::newRow("failure without a message") << BackendReply::json(202, Json::object()) << "Import Failed"
                                                   << "Failed" << "100%" << QStringList{"Import failed"} << red
                                                   << false << true;
    }

    void importShowsProgressAndOutcome()
    {
        QFETCH(BackendReply, reply);
        InventoryFixture f;
        FakeFilePicker picker;
        QTemporaryDir folder;
        // 64 KiB of filler is enough to be uploaded as the picked spreadsheet.
        QVERIFY(pickSpreadsheet(picker, folder, 64 * 1024));
        // The upload is held so the dialog's in-between state can be checked.
        f.fx.backend.scriptOnce("POST", "/products/import-excel/", reply.held());
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(cardsOf(screen).size(), 9);
        // The count after the first load, so only the import's reload is compared later.
        const int listLoads = f.fx.backend.requestCount("GET", "/products/");

        QTest::mouseClick(screen->importButton(), Qt::LeftButton);
        // One click asks the picker once, offering the two spreadsheet extensions.
        QCOMPARE(picker.asked.size(), 1);
        QCOMPARE(picker.asked.first().extensions, (QStringList{"xlsx", "xls"}));
        QTRY_VERIFY(importDialogOf(screen));
        ImportExcelDialog *dialog = importDialogOf(screen);
        QCOMPARE(dialog->titleText(), QStringLiteral("Importing products"));
        // While the server holds the upload, the dialog waits at 70 % in orange with no way to
        // close it.
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        QTRY_COMPARE(dialog->statusText(), QStringLiteral("Processing on server..."));
        QCOMPARE(dialog->percentText(), QStringLiteral("70%"));
        QCOMPARE(dialog->barColor(), argbColor(0xFFFF9500));
        QVERIFY(!dialog->doneButton());

        // Neither escape nor a click outside closes it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        // A click at (5, 5) on the dialog is sent as a click outside its content; the dialog must
        // still be the open overlay.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(importDialogOf(screen), dialog);

        f.fx.backend.releaseHeldRequests();
        QFETCH(QString, title);
        QTRY_COMPARE(dialog->titleText(), title);
        QFETCH(QString, status);
        QFETCH(QString, percent);
        QFETCH(QStringList, lines);
        QFETCH(QColor, colour);
        QFETCH(bool, reloads);
        QCOMPARE(dialog->statusText(), status);
        QCOMPARE(dialog->percentText(), percent);
        QCOMPARE(dialog->resultLines(), lines);
        QCOMPARE(dialog->barColor(), colour);
        QVERIFY(dialog->doneButton());
        // A successful import offers a primary done button, a failed one a danger button.
        QVERIFY(dialog->doneButton()->variant() == (reloads ? ButtonVariant::primary : ButtonVariant::danger));
        QFETCH(bool, accepted);
        // Accepted answers reload the list once and fetch the figures a second time; others leave
        // both as they were.
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/products/"), listLoads + (accepted ? 1 : 0));
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/sales/dashboard-stats/"), accepted ? 2 : 1);

        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!importDialogOf(screen));
        // Closing the dialog asks for nothing more.
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), listLoads + (accepted ? 1 : 0));
    }

    void theHeaderCountsTheProductsAnImportAdded()
    {
        InventoryFixture f;
        // Five products, so the header's count changes visibly when the import adds two.
        f.seedProducts(5);
        FakeFilePicker picker;
        QTemporaryDir folder;
        QVERIFY(pickSpreadsheet(picker, folder, 1024));
        f.fx.backend.scriptOnce("POST", "/products/import-excel/",
                                BackendReply::json(200, {{"data", {{"created", 2}, {"updated", 0}}}}).held());
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(cardsOf(screen).size(), 5);
        QTRY_COMPARE(screen->productCountText(), QStringLiteral("5 products"));

        QTest::mouseClick(screen->importButton(), Qt::LeftButton);
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        // The backend adds the spreadsheet's rows before it answers.
        for (const std::string number : {"6", "7"}) {
            f.productStore().add({{"product_code", "P" + number},
                                  {"name", "Product " + number},
                                  {"selling_price", "1000.00"},
                                  {"quantity", 50}});
        }
        f.fx.backend.releaseHeldRequests();
        QTRY_COMPARE(importDialogOf(screen)->titleText(), QStringLiteral("Import Complete"));
        QTRY_COMPARE(cardsOf(screen).size(), 7);
        // The header counts 7 only if the import also fetched the figures again.
        QTRY_COMPARE(screen->productCountText(), QStringLiteral("7 products"));
    }

    // A sign-out drops the product list and the figures while the upload
    // runs: the finished import must leave the dropped holders alone.
    void anImportFinishingAfterSignOutLeavesTheDroppedListAlone()
    {
        InventoryFixture f;
        FakeFilePicker picker;
        QTemporaryDir folder;
        QVERIFY(pickSpreadsheet(picker, folder, 1024));
        // The import's answer is held until after the sign-out below.
        f.fx.backend.scriptOnce("POST", "/products/import-excel/",
                                BackendReply::json(200, {{"success", true}, {"created", 1}, {"updated", 0}}).held());
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(cardsOf(screen).size(), 9);
        QTest::mouseClick(screen->importButton(), Qt::LeftButton);
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        // A QPointer, because the dialog must be shown to outlive the screen that opened it.
        QPointer<ImportExcelDialog> dialog = importDialogOf(screen);
        QVERIFY(dialog);

        // As at sign-out: the page goes, then the shop's holders.
        QPointer<ProductListNotifier> dropped(&f.list());
        QPointer<DashboardStatsNotifier> droppedStats(&f.fx.container.read(dashboardStatsProvider));
        // The screen goes before dropShopData, in the order a sign-out uses.
        delete screen;
        f.fx.container.dropShopData();
        QTRY_VERIFY(!dropped && !droppedStats);
        const int listLoads = f.fx.backend.requestCount("GET", "/products/");
        const int statsLoads = f.fx.backend.requestCount("GET", "/sales/dashboard-stats/");

        f.fx.backend.releaseHeldRequests();
        // The dialog still completes with the held answer after the screen is gone.
        QTRY_COMPARE(dialog->titleText(), QStringLiteral("Import Complete"));
        // The finished import asks for neither the list nor the figures again.
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), listLoads);
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/dashboard-stats/"), statsLoads);
        // No holder was built again by the late answer.
        QVERIFY(!f.fx.container.exists(productListProvider));
        QVERIFY(!f.fx.container.exists(dashboardStatsProvider));
    }

    void theHeaderFollowsAProductWrittenFromItsScreen_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("badgeText");
        // Adding Sugar 1kg makes 10 cards and leaves the low count at 2.
        QTest::newRow("added") << "add" << 10 << "10 products" << "2 Low Stock";
        // Raising Mineral Water's alert above its stock makes 3 low products among the same 9.
        QTest::newRow("edited below its new alert") << "edit" << 9 << "9 products" << "3 Low Stock";
        // Deleting Cola, one of the two low products, leaves 8 cards and 1 low.
        QTest::newRow("a low one deleted") << "delete" << 8 << "8 products" << "1 Low Stock";
    }

    void theHeaderFollowsAProductWrittenFromItsScreen()
    {
        QFETCH(QString, write);
        QFETCH(int, cards);
        QFETCH(QString, countText);
        QFETCH(QString, badgeText);
        InventoryFixture f;
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(cardsOf(screen).size(), 9);
        QTRY_COMPARE(screen->productCountText(), QStringLiteral("9 products"));
        QCOMPARE(screen->lowStockBadge()->text(), QStringLiteral("2 Low Stock"));
        const int listLoads = f.fx.backend.requestCount("GET", "/products/");

        // The write screens live in their own window, as if shown above the inventory page.
        std::unique_ptr<QWidget> host = hostWindow();
        // False here means the write's screen never finished loading.
        QVERIFY(writeFromItsScreen(write, f, *host));
        QTRY_COMPARE(cardsOf(screen).size(), cards);
        QTRY_COMPARE(screen->productCountText(), countText);
        QTRY_COMPARE(screen->lowStockBadge()->text(), badgeText);
        // The badge stays shown in each row, as each leaves at least one low product.
        QVERIFY(screen->lowStockBadge()->isVisible());
        QCOMPARE(f.fx.backend.requestCount("GET", "/products/"), listLoads); // the list took the change itself
    }

    // A sign-out drops the list and the figures while the write runs: its
    // answer must not build them again for the next user.
    void aProductWriteAnsweredAfterSignOutLeavesTheDroppedHoldersAlone_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("snack");
        QTest::newRow("add") << "add" << "POST" << "/products/" << "Sugar 1kg created successfully";
        QTest::newRow("edit") << "edit" << "PUT" << "/products/1/" << "Mineral Water 500ml updated successfully";
        QTest::newRow("delete") << "delete" << "DELETE" << "/products/3/" << "Cola 300ml deleted successfully";
    }

    void aProductWriteAnsweredAfterSignOutLeavesTheDroppedHoldersAlone()
    {
        QFETCH(QString, write);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, snack);
        InventoryFixture f;
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(screen->productCountText(), QStringLiteral("9 products"));
        QTRY_VERIFY(!f.list().state().isLoading);
        // The write's own request is held, so the sign-out happens while it runs.
        f.fx.backend.scriptOnce(method, path, BackendReply::route().held());
        std::unique_ptr<QWidget> host = hostWindow();
        QVERIFY(writeFromItsScreen(write, f, *host));
        // Waiting for the held request proves the write was sent before the sign-out.
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);

        // As at sign-out: the inventory page goes, then the shop's holders.
        // The write's screen stays, so its message tells when the answer is in.
        QPointer<ProductListNotifier> dropped(&f.list());
        QPointer<DashboardStatsNotifier> droppedStats(&f.fx.container.read(dashboardStatsProvider));
        delete screen;
        f.fx.container.dropShopData();
        QTRY_VERIFY(!dropped && !droppedStats);
        const int statsLoads = f.fx.backend.requestCount("GET", "/sales/dashboard-stats/");

        f.fx.backend.releaseHeldRequests();
        // The success message in the host window shows that the held answer has been handled.
        QTRY_COMPARE(snackText(host.get()), snack);
        // The late answer must not fetch the figures for a holder that no longer exists.
        QCOMPARE(f.fx.backend.requestCount("GET", "/sales/dashboard-stats/"), statsLoads);
        // Neither holder was built again by the answer.
        QVERIFY(!f.fx.container.exists(productListProvider));
        QVERIFY(!f.fx.container.exists(dashboardStatsProvider));
    }

    void cancellingTheFileDialogImportsNothing()
    {
        InventoryFixture f;
        // With no answers the picker behaves as a cancelled file dialog.
        FakeFilePicker picker; // answers nothing: cancelled
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(cardsOf(screen).size(), 9);
        QTest::mouseClick(screen->importButton(), Qt::LeftButton);
        // The picker was asked once, yet no dialog opens and nothing is uploaded.
        QCOMPARE(picker.asked.size(), 1);
        QVERIFY(!importDialogOf(screen));
        QCOMPARE(f.fx.backend.requestCount("POST", "/products/import-excel/"), 0);
    }
};

TESOKA_TEST(InventoryScreenTest);
#include "InventoryScreenTest.moc"
