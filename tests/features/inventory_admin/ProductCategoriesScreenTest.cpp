/*
 * Tests the product categories screen through a BackOfficeFixture that plays the backend and hosts
 * the window. It covers the list, the add and edit dialogs, the delete confirmation, the error and
 * empty views, and offline queuing. Each test shows the screen and waits with QTRY_ until the four
 * demoNames cards appear. It then acts through dialogs and checks the snack text and colour, the
 * request bodies the backend recorded, and how many GET /categories/ loads were counted. Every
 * slot gets its own fixture from init and loses it in cleanup, so stores, recorded requests and
 * scripted replies never carry over.
 */
#include "BackOfficeFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "features/inventory/screens/ProductCategoriesScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/Await.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QApplication>

namespace {

// Snack colours the tests compare against: success, refusal or failure, and a change kept offline.
const QColor green = argbColor(0xFF34C759);
const QColor red = argbColor(0xFFFF3B30);
const QColor warningOrange = argbColor(0xFFFF9500);
// The categories the fixture's /categories/ store holds at the start, in the order the screen
// lists them. Tests append to this list to expect a new row at the end.
const QStringList demoNames{"Beverages", "Snacks", "Household", "Personal Care"};

} // namespace

class ProductCategoriesScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before each slot and cleanup after it, so every test starts from a new
    // backend and window.
    void init() { m_fixture = std::make_unique<BackOfficeFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void listsTheCategoriesFetchedAfreshOnEveryOpening()
    {
        // The category is added, and the shared provider loads it, before the screen exists. The
        // screen must then issue a second GET, which shows that it fetches again on opening rather
        // than reusing the provider's loaded value.
        categories().add({{"name", "Stationery"}, {"description", ""}, {"is_active", true}});
        auto &provider = m_fixture->fx.container.read(categoriesProvider);
        testing::await(provider.future());
        // Only the provider read above has hit the backend so far.
        QCOMPARE(activeCategoryLoads(), 1);

        showScreen();
        QTRY_COMPARE(activeCategoryLoads(), 2);
        // The added category comes after the four from the start, in store order.
        QTRY_COMPARE(m_fixture->texts("categoryCard", "categoryName"), demoNames + QStringList{"Stationery"});
        // an empty description has no second line
        QCOMPARE(m_fixture->texts("categoryCard", "categoryDescription"),
                 (QStringList{"Soft drinks, juice and water", "Biscuits, crisps and sweets",
                              "Cleaning and kitchen supplies", "Soap, toothpaste and lotion", "<none>"}));
    }

    void addingSendsTheTrimmedNameAndListsItAfterTheFetch()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("categoryCard").size(), 4);
        // Baseline for the load count, so the check after the save can demand exactly one more
        // GET.
        const int loads = activeCategoryLoads();

        BackOfficeFixture::press(screenButton("Add Category"));
        AppDialog *dialog = m_fixture->dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Add Category"));
        CustomInput *name = BackOfficeFixture::field(dialog, "Category Name");
        // QTRY because the dialog's focus on the name field may only land after the event loop
        // turns.
        QTRY_VERIFY(name->lineEdit()->hasFocus());
        // Padded on both sides, and the description below ends in a newline, so the body check
        // shows both are trimmed before sending.
        name->setText(QStringLiteral("  Stationery "));
        BackOfficeFixture::field(dialog, "Description (optional)")->setText(QStringLiteral(" Pens and paper \n"));
        BackOfficeFixture::press(dialog->action("Add"));

        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Category added successfully"));
        QCOMPARE(m_fixture->snackColor(), green);
        QVERIFY(!m_fixture->dialog());
        const auto post = m_fixture->fx.backend.lastRequest("POST", "/categories/");
        QVERIFY(post);
        // is_active goes out as true although the dialog never set it.
        QCOMPARE(post->body, QByteArray(R"({"name":"Stationery","description":"Pens and paper","is_active":true})"));
        QTRY_COMPARE(m_fixture->texts("categoryCard", "categoryName"), demoNames + QStringList{"Stationery"});
        QCOMPARE(activeCategoryLoads(), loads + 1);
    }

    // A name of only spaces trims to empty and is refused on the client. The plain QCOMPARE on the
    // snack proves the message appears during the press itself, with no request made.
    void aBlankNameIsRefusedBeforeAnyRequest()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("categoryCard").size(), 4);
        const int requests = m_fixture->fx.backend.requests().size();

        BackOfficeFixture::press(screenButton("Add Category"));
        AppDialog *dialog = m_fixture->dialog();
        BackOfficeFixture::field(dialog, "Category Name")->setText(QStringLiteral("   "));
        BackOfficeFixture::press(dialog->action("Add"));

        QCOMPARE(m_fixture->snackText(), QStringLiteral("Please enter a category name"));
        QCOMPARE(m_fixture->snackColor(), red);
        // The same dialog pointer is still open, so the refusal does not close it.
        QCOMPARE(m_fixture->dialog(), dialog);
        QCOMPARE(m_fixture->fx.backend.requests().size(), requests);
    }

    void editingSendsAClearedDescriptionAsEmptyText()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("categoryCard").size(), 4);

        // The second card is the category with id 2, as the PUT path below shows.
        BackOfficeFixture::chooseMenuEntry(m_fixture->cards("categoryCard").at(1), QStringLiteral("Edit"));
        AppDialog *dialog = m_fixture->dialog();
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Edit Category"));
        CustomInput *name = BackOfficeFixture::field(dialog, "Category Name");
        CustomInput *description = BackOfficeFixture::field(dialog, "Description (optional)");
        QCOMPARE(name->text(), QStringLiteral("Snacks"));
        QCOMPARE(description->text(), QStringLiteral("Biscuits, crisps and sweets"));
        name->setText(QStringLiteral("Snacks & Sweets"));
        description->setText(QString());
        BackOfficeFixture::press(dialog->action("Update"));

        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Category updated successfully"));
        const auto put = m_fixture->fx.backend.lastRequest("PUT", "/categories/2/");
        QVERIFY(put);
        QCOMPARE(put->body, QByteArray(R"({"name":"Snacks & Sweets","description":"","is_active":true})"));
        QTRY_COMPARE(m_fixture->texts("categoryCard", "categoryName").at(1), QStringLiteral("Snacks & Sweets"));
        QCOMPARE(m_fixture->texts("categoryCard", "categoryDescription").at(1), QStringLiteral("<none>"));
    }

    void aFailedSaveKeepsTheDialogAndTheList()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("categoryCard").size(), 4);
        const int loads = activeCategoryLoads();
        // scriptOnce fails only the next POST, with a 400 whose detail becomes the snack text.
        m_fixture->fx.backend.scriptOnce("POST", "/categories/",
                                         BackendReply::detail(400, QStringLiteral("Category already exists")));

        BackOfficeFixture::press(screenButton("Add Category"));
        AppDialog *dialog = m_fixture->dialog();
        BackOfficeFixture::field(dialog, "Category Name")->setText(QStringLiteral("Snacks"));
        BackOfficeFixture::press(dialog->action("Add"));

        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Category already exists"));
        QCOMPARE(m_fixture->snackColor(), red);
        QCOMPARE(m_fixture->dialog(), dialog);
        // The dialog keeps the typed name, and its Add action is enabled again for another try.
        QCOMPARE(BackOfficeFixture::field(dialog, "Category Name")->text(), QStringLiteral("Snacks"));
        QVERIFY(dialog->action("Add")->isEnabled());
        QVERIFY(!m_fixture->fx.container.read(categoriesProvider).value().isLoading()); // not invalidated
        // Neither the provider nor the screen refetched after the failed save.
        QCOMPARE(activeCategoryLoads(), loads);
    }

    void aKeptWriteClosesItsDialogAndIsCreatedOnceOnReplay()
    {
        ScopedDurations durations;
        // A zero replayPause means the queue replay below has no pause to wait through.
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store;
        // Connectivity reports no network, and the shop's database and queue are set up so that
        // the write can be kept for later.
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(m_fixture->fx.shopId());
        OfflineQueueService::instance().initialize();
        showScreen();
        QTRY_COMPARE(m_fixture->cards("categoryCard").size(), 4);
        const qsizetype stored = m_fixture->store("/categories/").items().size();

        // Once the backend refuses, the POST fails as unreachable. The screen closes the dialog as
        // if saved, shows the orange notice, and leaves one pending request.
        m_fixture->fx.backend.refuse();
        BackOfficeFixture::press(screenButton("Add Category"));
        AppDialog *dialog = m_fixture->dialog();
        BackOfficeFixture::field(dialog, "Category Name")->setText(QStringLiteral("Stationery"));
        BackOfficeFixture::press(dialog->action("Add"));

        QTRY_VERIFY(!m_fixture->dialog());
        QCOMPARE(m_fixture->snackText(),
                 QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns."));
        QCOMPARE(m_fixture->snackColor(), warningOrange);
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));

        // Back online: the queued copy is the only one.
        m_fixture->fx.backend.resume();
        OfflineSyncService &sync = OfflineSyncService::instance();
        // The sync service gets the fixture's client and secure storage, replays the queue, and is
        // disposed once the await returns.
        sync.initialize(m_fixture->fx.client(), m_fixture->fx.secureStorage());
        testing::await(sync.syncOfflineQueue());
        sync.dispose();
        QCOMPARE(m_fixture->store("/categories/").items().size(), stored + 1);
        // The store grew by one, and the backend counts a single POST, so the replay created the
        // category once.
        QCOMPARE(m_fixture->count("POST", "/categories/"), 1);
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
    }

    void deletingAsksFirstAndFetchesTheListAgain()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("categoryCard").size(), 4);

        // The third card is the category with id 3. Deleting asks first with a danger-styled
        // action, and the card disappears only after the refetch.
        BackOfficeFixture::chooseMenuEntry(m_fixture->cards("categoryCard").at(2), QStringLiteral("Delete"));
        AppDialog *confirm = m_fixture->dialog();
        QVERIFY(confirm);
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Delete Category"));
        QCOMPARE(confirm->findChild<QLabel *>(QStringLiteral("confirmText"))->text(),
                 QStringLiteral("Are you sure you want to delete \"Household\"?\n\n"
                                "Note: Products in this category will need to be reassigned."));
        QVERIFY(confirm->action("Delete")->variant() == ButtonVariant::danger);
        BackOfficeFixture::press(confirm->action("Delete"));

        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Category deleted successfully"));
        QCOMPARE(m_fixture->snackColor(), green);
        QCOMPARE(m_fixture->count("DELETE", "/categories/3/"), 1);
        QTRY_COMPARE(m_fixture->texts("categoryCard", "categoryName"),
                     (QStringList{"Beverages", "Snacks", "Personal Care"}));
    }

    // Two ways to dismiss the confirmation: a click at point (5,5) of the dialog, which is the
    // click outside row, and the Cancel action.
    void aDismissedConfirmationDeletesNothing_data()
    {
        QTest::addColumn<bool>("clickOutside");
        QTest::newRow("click outside") << true;
        QTest::newRow("cancel") << false;
    }

    void aDismissedConfirmationDeletesNothing()
    {
        QFETCH(bool, clickOutside);
        showScreen();
        QTRY_COMPARE(m_fixture->cards("categoryCard").size(), 4);

        BackOfficeFixture::chooseMenuEntry(m_fixture->cards("categoryCard").first(), QStringLiteral("Delete"));
        AppDialog *confirm = m_fixture->dialog();
        // A QPointer becomes null when the dialog is destroyed, so the QTRY below waits for
        // deletion, not just for hiding.
        QPointer<AppDialog> guard(confirm);
        if (clickOutside)
            QTest::mouseClick(confirm, Qt::LeftButton, {}, QPoint(5, 5));
        else
            BackOfficeFixture::press(confirm->action("Cancel"));

        QTRY_VERIFY(!guard);
        QCOMPARE(m_fixture->count("DELETE", "/categories/1/"), 0);
        // Dismissing shows no snack at all.
        QCOMPARE(m_fixture->snackText(), QString());
        QCOMPARE(m_fixture->cards("categoryCard").size(), 4);
    }

    void aFailedDeleteShowsTheMessage()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("categoryCard").size(), 4);
        // Only the next DELETE for id 1 fails. Its detail is shown in red, and the list stays at
        // four cards.
        m_fixture->fx.backend.scriptOnce("DELETE", "/categories/1/",
                                         BackendReply::detail(400, QStringLiteral("Category has products")));

        BackOfficeFixture::chooseMenuEntry(m_fixture->cards("categoryCard").first(), QStringLiteral("Delete"));
        BackOfficeFixture::press(m_fixture->dialog()->action("Delete"));

        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Category has products"));
        QCOMPARE(m_fixture->snackColor(), red);
        QCOMPARE(m_fixture->cards("categoryCard").size(), 4);
    }

    void aFailedLoadShowsTheErrorViewWithRetry()
    {
        // Only the first GET fails, so the retry's GET reaches the store and lists the demo
        // categories while the ErrorView hides.
        m_fixture->fx.backend.scriptOnce("GET", "/categories/", BackendReply::detail(500, QStringLiteral("Database unavailable")));
        auto *screen = showScreen();

        ErrorView *error = screen->findChild<ErrorView *>();
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->title(), QStringLiteral("Failed to load categories"));
        QCOMPARE(error->message(), QStringLiteral("Database unavailable"));
        QVERIFY(m_fixture->cards("categoryCard").isEmpty());

        BackOfficeFixture::press(error->retryButton());
        QTRY_COMPARE(m_fixture->texts("categoryCard", "categoryName"), demoNames);
        QVERIFY(!error->isVisible());
    }

    void anEmptyListInvitesTheFirstCategory()
    {
        // With an empty store, the screen shows its EmptyView in place of cards.
        categories().clear();
        auto *screen = showScreen();
        EmptyView *empty = screen->findChild<EmptyView *>();
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->title(), QStringLiteral("No categories yet"));
        QCOMPARE(empty->message(), QStringLiteral("Create your first product category"));
    }

private:
    CollectionStore &categories() { return m_fixture->store("/categories/"); }

    ProductCategoriesScreen *showScreen() { return m_fixture->show<ProductCategoriesScreen>(); }

    // Counts every GET /categories/ the backend recorded, the provider's as well as the screen's.
    int activeCategoryLoads() const { return m_fixture->count("GET", "/categories/"); }

    // Searches the whole window by exact button text. It returns nullptr when no button matches.
    CustomButton *screenButton(const QString &text) const
    {
        for (auto *button : m_fixture->window->findChildren<CustomButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    std::unique_ptr<BackOfficeFixture> m_fixture;
};

TESOKA_TEST(ProductCategoriesScreenTest);
#include "ProductCategoriesScreenTest.moc"
