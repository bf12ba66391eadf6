/*
 * Tests the units management screen against the fixture backend. It covers the listing and its
 * avatars, add and edit dialogs whose texts reach the backend untrimmed, and validation messages
 * from the server. It also covers deletes without confirmation, offline queuing, a paged reply
 * treated as a failure, and a save whose dialog closed before the reply. Two kinds of GET /units/
 * are counted apart: the screen's own load without a query, and unitsProvider's load with a query.
 * loads() splits the recorded requests between the two, so tests can check which lists a save or
 * delete refetched.
 */
#include "BackOfficeFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"

#include "features/inventory/screens/UnitsManagementScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/Await.h"
#include "support/TestRunner.h"

using backoffice_detail::CircleBadge;

namespace {

// The units the fixture's store holds at the start, in listing order.
const QStringList demoNames{"Piece", "Kilogram", "Litre", "Pack"};

} // namespace

class UnitsManagementScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<BackOfficeFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void listsTheUnitsAsTheBackendSendsThem()
    {
        // With a null symbol and description, the card has an empty description label rather than
        // none, so "" is expected. The avatar falls back to "?".
        units().add({{"name", "Dozen"}, {"symbol", nullptr}, {"description", nullptr}, {"is_active", true}});
        showScreen();
        QTRY_COMPARE(m_fixture->texts("unitCard", "unitName"), demoNames + QStringList{"Dozen"});
        QCOMPARE(m_fixture->texts("unitCard", "unitDescription"),
                 (QStringList{"A single item", "Sold by weight", "Sold by volume", "A sealed pack", ""}));
        QStringList avatars;
        // Each avatar shows the unit's symbol text.
        for (QWidget *card : m_fixture->cards("unitCard"))
            avatars << card->findChild<CircleBadge *>(QStringLiteral("unitAvatar"))->content().text;
        QCOMPARE(avatars, (QStringList{"pcs", "kg", "L", "pk", "?"}));
        // The screen fetched its own list only once.
        QCOMPARE(bareLoads(), 1);
    }

    void aKeptWriteClosesItsDialogAsSaved()
    {
        ScopedStore store;
        // Connectivity reports no network, and the shop's database and queue are set up so that
        // the refused POST can be kept.
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(m_fixture->fx.shopId());
        OfflineQueueService::instance().initialize();
        showScreen();
        QTRY_COMPARE(m_fixture->cards("unitCard").size(), 4);
        m_fixture->fx.backend.refuse();
        BackOfficeFixture::press(screenButton("Add Unit"));
        AppDialog *dialog = m_fixture->dialog();
        BackOfficeFixture::field(dialog, "Name (e.g., Kilogram)")->setText(QStringLiteral("Box"));
        BackOfficeFixture::field(dialog, "Symbol (e.g., kg)")->setText(QStringLiteral("bx"));
        BackOfficeFixture::press(dialog->action("Add"));

        QTRY_VERIFY(!m_fixture->dialog());
        QCOMPARE(m_fixture->snackText(),
                 QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns."));
        // A kept change closes the dialog as saved, shows the offline notice, and leaves one
        // request pending.
        QCOMPARE(m_fixture->snackColor(), QColor(0xFF, 0x95, 0x00));
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
        m_fixture->fx.backend.resume();
    }

    void addingSendsTheTextsAsTypedAndReloads()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("unitCard").size(), 4);
        // The provider's first load is awaited before the baseline, so the later +1 can only come
        // from a refetch after the save.
        testing::await(unitsHolder().future());
        const int providerLoads = filteredLoads();

        BackOfficeFixture::press(screenButton("Add Unit"));
        AppDialog *dialog = m_fixture->dialog();
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Add Unit"));
        QTRY_VERIFY(BackOfficeFixture::field(dialog, "Name (e.g., Kilogram)")->lineEdit()->hasFocus());
        // Padding on the name and symbol is sent unchanged. The untouched description goes out as
        // an empty string.
        BackOfficeFixture::field(dialog, "Name (e.g., Kilogram)")->setText(QStringLiteral("Box  "));
        BackOfficeFixture::field(dialog, "Symbol (e.g., kg)")->setText(QStringLiteral(" bx"));
        BackOfficeFixture::press(dialog->action("Add"));

        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Unit added"));
        // A successful save uses the snack's default background.
        QCOMPARE(m_fixture->snackColor(), SnackBar::defaultBackground);
        QVERIFY(!m_fixture->dialog());
        const auto post = m_fixture->fx.backend.lastRequest("POST", "/units/");
        QCOMPARE(post->body, QByteArray(R"({"name":"Box  ","symbol":" bx","description":"","is_active":true})"));
        QTRY_COMPARE(m_fixture->texts("unitCard", "unitName"), demoNames + QStringList{"Box  "});
        // The screen reloaded its own list once after the add.
        QCOMPARE(bareLoads(), 2);
        QTRY_COMPARE(filteredLoads(), providerLoads + 1); // the product forms' list is fetched again
    }

    void editingPutsTheUnitAtItsPath()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("unitCard").size(), 4);

        BackOfficeFixture::chooseMenuEntry(m_fixture->cards("unitCard").at(1), QStringLiteral("Edit"));
        AppDialog *dialog = m_fixture->dialog();
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Edit Unit"));
        // The edit dialog opens filled with the second unit's fields. The PUT goes to id 2 and
        // carries every field, including the unchanged name and symbol.
        QCOMPARE(BackOfficeFixture::field(dialog, "Name (e.g., Kilogram)")->text(), QStringLiteral("Kilogram"));
        QCOMPARE(BackOfficeFixture::field(dialog, "Symbol (e.g., kg)")->text(), QStringLiteral("kg"));
        QCOMPARE(BackOfficeFixture::field(dialog, "Description")->text(), QStringLiteral("Sold by weight"));
        BackOfficeFixture::field(dialog, "Description")->setText(QStringLiteral("Loose goods by weight"));
        BackOfficeFixture::press(dialog->action("Update"));

        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Unit updated"));
        const auto put = m_fixture->fx.backend.lastRequest("PUT", "/units/2/");
        QVERIFY(put);
        QCOMPARE(put->body, QByteArray(R"({"name":"Kilogram","symbol":"kg","description":"Loose goods by weight",)"
                                       R"("is_active":true})"));
        // The list reloads after the save: wait for its rows before reading one.
        QTRY_COMPARE(m_fixture->texts("unitCard", "unitDescription").value(1), QStringLiteral("Loose goods by weight"));
    }

    void emptyFieldsAreSentAndTheRefusalShown()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("unitCard").size(), 4);

        BackOfficeFixture::press(screenButton("Add Unit"));
        AppDialog *dialog = m_fixture->dialog();
        // With nothing typed, Add still sends a request, so any check on the fields happens on the
        // server.
        BackOfficeFixture::press(dialog->action("Add"));

        QTRY_VERIFY(!m_fixture->snackText().isEmpty());
        const auto post = m_fixture->fx.backend.lastRequest("POST", "/units/");
        QCOMPARE(post->body, QByteArray(R"({"name":"","symbol":"","description":"","is_active":true})"));
        // Each field error from the server becomes "Field: message", and the lines are joined with
        // a newline.
        QCOMPARE(m_fixture->snackText(),
                 QStringLiteral("Name: This field may not be blank.\nSymbol: This field may not be blank."));
        QCOMPARE(m_fixture->dialog(), dialog); // open with what was typed
        QVERIFY(dialog->action("Add")->isEnabled());
        // A refused save does not reload the list.
        QCOMPARE(bareLoads(), 1);
    }

    void deletingNeedsNoConfirmationAndReloadsSilently()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("unitCard").size(), 4);
        testing::await(unitsHolder().future());
        const int providerLoads = filteredLoads();

        // The fourth card is unit id 4. Delete acts at once with no dialog and no snack, and both
        // the screen's list and the provider's list are fetched again.
        BackOfficeFixture::chooseMenuEntry(m_fixture->cards("unitCard").at(3), QStringLiteral("Delete"));

        QVERIFY(!m_fixture->dialog());
        QTRY_COMPARE(m_fixture->texts("unitCard", "unitName"), (QStringList{"Piece", "Kilogram", "Litre"}));
        QCOMPARE(m_fixture->count("DELETE", "/units/4/"), 1);
        QCOMPARE(m_fixture->snackText(), QString());
        QTRY_COMPARE(filteredLoads(), providerLoads + 1);
    }

    void aFailedDeleteKeepsTheList()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("unitCard").size(), 4);
        // Only the next DELETE for id 1 fails. Its detail shows with the default background, and
        // no reload follows.
        m_fixture->fx.backend.scriptOnce("DELETE", "/units/1/",
                                         BackendReply::detail(400, QStringLiteral("Unit is used by products")));

        BackOfficeFixture::chooseMenuEntry(m_fixture->cards("unitCard").first(), QStringLiteral("Delete"));

        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Unit is used by products"));
        QCOMPARE(m_fixture->snackColor(), SnackBar::defaultBackground);
        QCOMPARE(m_fixture->cards("unitCard").size(), 4);
        QCOMPARE(bareLoads(), 1);
    }

    void aPagedReplyIsAFailureAndLeavesTheListEmpty()
    {
        // The screen wants a bare array. A paged object is reported as invalid data, and the
        // screen ends with no units, no cards and the No units label.
        m_fixture->fx.backend.scriptOnce(
            "GET", "/units/",
            BackendReply::json(200, {{"count", 1}, {"next", nullptr}, {"previous", nullptr},
                                     {"results", Json::array({{{"id", "1"}, {"name", "Piece"}}})}}));
        auto *screen = showScreen();

        QTRY_COMPARE(m_fixture->snackText(), QStringLiteral("Invalid data format received."));
        QVERIFY(!screen->isLoading());
        QVERIFY(screen->units().isEmpty());
        QVERIFY(m_fixture->cards("unitCard").isEmpty());
        QVERIFY(noUnitsText()->isVisible());
    }

    void aSaveWhoseDialogWasClosedShowsNothing()
    {
        showScreen();
        QTRY_COMPARE(m_fixture->cards("unitCard").size(), 4);
        // The POST is held, so the dialog can be closed with noAnswer while the save is still
        // pending.
        m_fixture->fx.backend.scriptOnce("POST", "/units/", BackendReply::route().held());

        BackOfficeFixture::press(screenButton("Add Unit"));
        AppDialog *dialog = m_fixture->dialog();
        BackOfficeFixture::field(dialog, "Name (e.g., Kilogram)")->setText(QStringLiteral("Crate"));
        BackOfficeFixture::field(dialog, "Symbol (e.g., kg)")->setText(QStringLiteral("cr"));
        BackOfficeFixture::press(dialog->action("Add"));
        QTRY_COMPARE(m_fixture->fx.backend.heldRequestCount(), 1);
        dialog->done(AppDialog::noAnswer);

        m_fixture->fx.backend.releaseHeldRequests();
        // Five units in the store show the backend did handle the save after its release.
        QTRY_COMPARE(units().size(), 5);
        m_fixture->roundTrip(); // the save's reply has been read by now
        // With its dialog gone, the save's reply shows no snack and reloads nothing.
        QCOMPARE(m_fixture->snackText(), QString());
        QCOMPARE(bareLoads(), 1);
    }

private:
    CollectionStore &units() { return m_fixture->store("/units/"); }

    // The provider whose load carries a query, which the screen does not read.
    AsyncNotifier<QList<UnitModel>> &unitsHolder() { return m_fixture->fx.container.read(unitsProvider); }

    UnitsManagementScreen *showScreen() { return m_fixture->show<UnitsManagementScreen>(); }

    // The screen's loads (no query) and unitsProvider's (filtered).
    int bareLoads() const { return loads(true); }
    int filteredLoads() const { return loads(false); }
    // Comparing isEmpty() with bare puts each request in exactly one of the two tallies. For
    // example, a bare request and a queried one give bareLoads 1 and filteredLoads 1.
    int loads(bool bare) const
    {
        int count = 0;
        for (const auto &request : m_fixture->fx.backend.requests("GET", "/units/"))
            count += request.query.isEmpty() == bare ? 1 : 0;
        return count;
    }

    // Searches the whole window by exact button text. It returns nullptr when no button matches.
    CustomButton *screenButton(const QString &text) const
    {
        for (auto *button : m_fixture->window->findChildren<CustomButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // Finds the label shown when there are no units. It returns nullptr when no label has that
    // text.
    QLabel *noUnitsText() const
    {
        for (auto *label : m_fixture->window->findChildren<QLabel *>()) {
            if (label->text() == QLatin1String("No units"))
                return label;
        }
        return nullptr;
    }

    std::unique_ptr<BackOfficeFixture> m_fixture;
};

TESOKA_TEST(UnitsManagementScreenTest);
#include "UnitsManagementScreenTest.moc"
