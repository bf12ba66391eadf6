/*
 * Exercises the customer detail screen end to end through a fixture that hosts pages, a fake
 * backend and its customer store. Each test function, and each data row, gets a fresh fixture from
 * init that cleanup drops, so scripted replies, request counts and pushed pages never carry over.
 * Tests push a detail location, wait until either the scrolling page or the error view exists,
 * then read widgets by object name and by dynamic properties such as label, title, color and tone.
 * The cases cover the credit box, which sections and rows appear, the shrinking header, a failed
 * load, encoded navigation, and deleting online, refused and queued offline.
 */
#include "CustomerScreenFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/theme/AppColors.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/ErrorView.h"
#include "features/customers/screens/CustomerDetailScreen.h"
#include "features/customers/screens/CustomerPaymentsScreen.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Expected colours, compared with the QColor the widgets hold in their "color" and "tone"
// properties.
const QColor red = AppColors::red500;
const QColor green = AppColors::green500;
const QColor amber = AppColors::amber500;
const QColor grey = AppColors::grey600;
// The snack text shown when a change is queued for later instead of sent; the offline delete test
// compares it exactly.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");

// Returns the first descendant with this object name whose property, read as a string, equals the
// value, or nullptr when none does.
QWidget *childWith(QWidget *root, const QString &name, const char *property, const QString &value)
{
    for (QWidget *child : root->findChildren<QWidget *>(name)) {
        if (child->property(property).toString() == value)
            return child;
    }
    return nullptr;
}

// The value label inside the credit stat whose "label" property matches; nullptr when no such stat
// exists.
QLabel *statValue(QWidget *screen, const QString &label)
{
    QWidget *stat = childWith(screen, QStringLiteral("creditStat"), "label", label);
    return stat ? stat->findChild<QLabel *>(QStringLiteral("statValue")) : nullptr;
}

// Titles come in findChildren order, so comparing with a QStringList checks the order of the
// sections as well as their presence.
QStringList sectionTitles(QWidget *screen)
{
    QStringList titles;
    for (QWidget *section : screen->findChildren<QWidget *>(QStringLiteral("section")))
        titles << section->property("title").toString();
    return titles;
}

// Only rows inside the named section count; an unknown title gives an empty list instead of a
// failure.
QStringList rowLabels(QWidget *screen, const QString &sectionTitle)
{
    QStringList labels;
    if (QWidget *section = childWith(screen, QStringLiteral("section"), "title", sectionTitle)) {
        for (QWidget *row : section->findChildren<QWidget *>(QStringLiteral("infoRow")))
            labels << row->property("label").toString();
    }
    return labels;
}

// Searches the whole screen, not one section; the "(no row)" text makes a failed QCOMPARE print
// something readable.
QString rowValue(QWidget *screen, const QString &label)
{
    QWidget *row = childWith(screen, QStringLiteral("infoRow"), "label", label);
    return row ? row->findChild<QLabel *>(QStringLiteral("infoValue"))->text() : QStringLiteral("(no row)");
}

// The topmost overlay is the last one listed; the result is nullptr when none is open or the top
// one is not an AppDialog.
AppDialog *openDialog(QWidget *window)
{
    const QList<ModalOverlay *> open = ModalOverlay::openOverlays(window);
    return open.isEmpty() ? nullptr : qobject_cast<AppDialog *>(open.last());
}

} // namespace

class CustomerDetailTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CustomerScreenFixture> m_fixture;
    // Valid only between init and cleanup, which create and drop the fixture around each test
    // function.
    CustomerScreenFixture &f() { return *m_fixture; }

    // The detail of a customer, once the page or the error view shows.
    CustomerDetailScreen *openDetail(const QString &id)
    {
        f().host->push(QStringLiteral("/customers/detail/") + id);
        auto *screen = qobject_cast<CustomerDetailScreen *>(f().host->currentPage());
        // Either child ends the wait: the scroll area named customerPage after a good load, the
        // ErrorView after a failed one, so failure tests use this helper too.
        if (!QTest::qWaitFor([screen] {
                return screen->findChild<QScrollArea *>(QStringLiteral("customerPage")) ||
                       screen->findChild<ErrorView *>();
            }))
            qWarning("the customer did not load");
        // On timeout it only warns and still returns the screen, so the caller's own checks report
        // what is missing.
        return screen;
    }

    // Tells a cancelled dialog (0 requests) from a sent delete (1).
    int deletes(const QString &id) { return f().backend().requestCount("DELETE", "/customers/" + id + "/"); }

    // The list, then the detail of a customer named Ann on top of it.
    CustomerDetailScreen *openAnnFromTheList(QString &id)
    {
        id = f().add(Json{{"name", "Ann"}});
        // One more customer makes two cards, so the delete tests can check that exactly one
        // remains.
        f().seed(1, QStringLiteral("Other "));
        CustomersScreen *list = f().openLoadedList();
        // Waiting for both cards puts the detail on top of a loaded list, which deleting then
        // returns to.
        if (!QTest::qWaitFor([list] { return CustomerScreenFixture::cards(list).size() == 2; }))
            qWarning("the list did not show");
        return openDetail(id);
    }

    void pressDelete(CustomerDetailScreen *screen, const QString &answer)
    {
        // A failed QVERIFY or QCOMPARE here returns from this helper only; the test is marked
        // failed but the caller runs on.
        CustomerScreenFixture::press(screen->header()->findChild<QToolButton *>(QStringLiteral("deleteAction")));
        AppDialog *dialog = openDialog(&f().window);
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Delete Customer"));
        // The question quotes the customer's name, so the dialog must use the loaded record.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("deleteQuestion"))->text(),
                 QStringLiteral("Are you sure you want to delete \"Ann\"? This action cannot be undone."));
        CustomerScreenFixture::press(dialog->action(answer));
    }

    QStringList listIds()
    {
        QStringList ids;
        // Reads the list's state rather than its cards, so the check does not depend on the list
        // having repainted.
        for (const CustomerModel &customer : f().list().state().customers)
            ids << customer.id;
        return ids;
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<CustomerScreenFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void theCreditBoxFollowsTheLimit_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("owed");
        QTest::addColumn<QString>("usage"); // empty: no usage row or bar
        QTest::addColumn<QColor>("bar");
        QTest::addColumn<int>("barFill");   // per mille
        QTest::addColumn<QColor>("used");
        QTest::addColumn<QString>("available");
        QTest::addColumn<QColor>("availableColor");
        QTest::addColumn<QColor>("frame");
        // Traced: owed 800 of a 1,000 limit gives 800 / 1000 = 80.0%, a fill of 800 per mille and
        // UGX 200 available; at 750 the bar is still green while Used is amber, so the bar turns
        // amber somewhere from 75 up to 80 percent.
        QTest::newRow("80 %") << 1000.0 << 800.0 << "80.0%" << amber << 800 << amber << "UGX 200" << green << green;
        QTest::newRow("75 %") << 1000.0 << 750.0 << "75.0%" << green << 750 << amber << "UGX 250" << green << green;
        // Over the limit the fill stops at 1000 per mille though the text reads 120.0%, and
        // available goes negative: 1,000 − 1,200 = −200, shown as -UGX 200, with every part red.
        QTest::newRow("over") << 1000.0 << 1200.0 << "120.0%" << red << 1000 << red << "-UGX 200" << red << red;
        // A limit of 0 counts as no limit: no usage text or bar, and available reads UGX followed
        // by the infinity sign.
        QTest::newRow("no limit") << 0.0 << 500.0 << "" << QColor() << 0 << amber << QString("UGX ") + QChar(0x221E)
                                  << green << green;
    }
    void theCreditBoxFollowsTheLimit()
    {
        QFETCH(double, limit);
        QFETCH(double, owed);
        QFETCH(QString, usage);
        QFETCH(QColor, bar);
        QFETCH(int, barFill);
        QFETCH(QColor, used);
        QFETCH(QString, available);
        QFETCH(QColor, availableColor);
        QFETCH(QColor, frame);
        CustomerDetailScreen *screen =
            openDetail(f().add(Json{{"name", "Ann"}, {"credit_limit", limit}, {"current_credit", owed}}));

        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("creditSection"))->property("tone").value<QColor>(), frame);
        QCOMPARE(statValue(screen, "Used")->property("color").value<QColor>(), used);
        QCOMPARE(statValue(screen, "Available")->text(), available);
        QCOMPARE(statValue(screen, "Available")->property("color").value<QColor>(), availableColor);
        QCOMPARE(statValue(screen, "Credit Limit")->property("color").value<QColor>(), grey);
        auto *usageText = screen->findChild<QLabel *>(QStringLiteral("usageText"));
        auto *usageBar = screen->findChild<QProgressBar *>(QStringLiteral("usageBar"));
        // With no usage expected both widgets must be absent; returning here keeps the lines below
        // from dereferencing null pointers.
        if (usage.isEmpty()) {
            QVERIFY(!usageText);
            QVERIFY(!usageBar);
            return;
        }
        QCOMPARE(usageText->text(), usage);
        // The usage text is red only when the whole frame is red, grey otherwise, even when the
        // bar is amber.
        QCOMPARE(usageText->property("color").value<QColor>(), frame == red ? red : grey);
        QCOMPARE(usageBar->property("color").value<QColor>(), bar);
        QCOMPARE(usageBar->value(), barFill);
    }

    void sectionsShowWhatTheCustomerHas()
    {
        // Phone and notes present but empty; no company, e-mail or address.
        const QString bare = f().add(Json{{"name", "Ann"}, {"phone", ""}, {"notes", ""}, {"discount_percentage", 10}});
        // A copy of the stored record with fixed timestamps, served once, so the shown dates are
        // the same on every run.
        Json received = *f().customers().get(bare);
        received["created_at"] = "2025-03-05T23:30:00Z";
        received["updated_at"] = "2025-12-31T01:00:00+03:00";
        f().backend().scriptOnce("GET", "/customers/" + bare + "/", BackendReply::json(200, received));
        CustomerDetailScreen *screen = openDetail(bare);
        // The empty phone still gets its row, while empty notes give no Notes section at all.
        QCOMPARE(sectionTitles(screen), QStringList({"Contact Information", "Details"}));
        QCOMPARE(rowLabels(screen, "Contact Information"), QStringList({"Phone"}));
        QCOMPARE(rowValue(screen, "Created"), QStringLiteral("5/3/2025"));
        // The stamp is converted from its offset before the date is taken: 01:00 at +03:00 on the
        // 31st is 22:00 UTC on the 30th.
        QCOMPARE(rowValue(screen, "Last Updated"), QStringLiteral("30/12/2025"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("discountText"))->text(),
                 QStringLiteral("10.0% off all purchases"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("avatar"))->text(), QStringLiteral("A"));

        // Popping first keeps the second detail from stacking on the first.
        f().host->pop();
        const QString full = f().add(Json{{"name", "bo"}, {"email", "bo@example.com"}, {"address", "Kampala"},
                                          {"tax_number", "T-1"}, {"notes", "Pays on Fridays"}, {"is_active", false}});
        screen = openDetail(full);
        QCOMPARE(sectionTitles(screen), QStringList({"Contact Information", "Company Information", "Notes", "Details"}));
        QCOMPARE(rowLabels(screen, "Contact Information"), QStringList({"Email", "Address"}));
        QCOMPARE(rowLabels(screen, "Company Information"), QStringList({"Tax Number"}));
        // No discount percentage means no discount section, not a zero one.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("discountSection")));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("avatar"))->text(), QStringLiteral("B"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("statusChip"))->text(), QStringLiteral("Inactive"));
    }

    void theHeaderShrinksToTheToolbarAsThePageScrolls()
    {
        // Forty characters of notes make the page tall enough to scroll more than 200 pixels at
        // this window size.
        CustomerDetailScreen *screen = openDetail(f().add(Json{{"name", "Ann"}, {"notes", QString(40, QChar('x')).toStdString()}}));
        f().window.resize(1024, 600);
        QTRY_COMPARE(screen->header()->height(), 200);
        QScrollBar *scroll = screen->scrollArea()->verticalScrollBar();
        QVERIFY(scroll->maximum() > 200);
        scroll->setValue(60);
        // The header loses one pixel per pixel scrolled: 200 − 60 = 140.
        QCOMPARE(screen->header()->height(), 140);
        scroll->setValue(scroll->maximum());
        // At the bottom it stops at the 56-pixel toolbar and hides the avatar, while the edit
        // action stays reachable at the top.
        QCOMPARE(screen->header()->height(), 56);
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("avatar"))->isVisible());
        scroll->setValue(0);
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("avatar"))->isVisible());
        QVERIFY(screen->header()->findChild<QToolButton *>(QStringLiteral("editAction"))->isVisible());
    }

    void aFailedLoadShowsTheErrorAndGoesBack()
    {
        // The list goes under the detail first so that Go Back has a page to return to.
        f().openLoadedList();
        f().backend().scriptOnce("GET", "/customers/c-9/", BackendReply::detail(500, QStringLiteral("Server down")));
        CustomerDetailScreen *screen = openDetail(QStringLiteral("c-9"));
        auto *view = screen->findChild<ErrorView *>();
        QVERIFY(view);
        QCOMPARE(view->title(), QStringLiteral("Failed to load customer"));
        QVERIFY2(view->message().startsWith(QStringLiteral("Exception: Failed to load customer: ")), qPrintable(view->message()));
        // After a failed load the error view's button leaves the page instead of retrying.
        QCOMPARE(view->retryButton()->text(), QStringLiteral("Go Back"));
        CustomerScreenFixture::press(view->retryButton());
        QCOMPARE(f().host->location(), QStringLiteral("/customers"));
    }

    void paymentHistoryOpensWithTheNameEncoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        // Blanks and the ampersand are percent-encoded so the name stays one query value.
        QTest::newRow("blanks and ampersand") << "Ann & Co" << "Ann%20%26%20Co";
        // These marks stay as typed, unescaped.
        QTest::newRow("kept marks") << "O'Neil (shop)!*~" << "O'Neil%20(shop)!*~";
        // The name is encoded as UTF-8 bytes, and its slash is escaped as well.
        QTest::newRow("non-ASCII") << QString::fromUtf8("Zoë/1") << "Zo%C3%AB%2F1";
    }
    void paymentHistoryOpensWithTheNameEncoded()
    {
        QFETCH(QString, name);
        QFETCH(QString, query);
        const QString id = f().add(Json{{"name", json::toStd(name)}});
        CustomerDetailScreen *screen = openDetail(id);
        CustomerScreenFixture::press(screen->findChild<CustomButton *>(QStringLiteral("paymentHistoryButton")));
        QCOMPARE(f().host->location(), "/customers/detail/" + id + "/payments?name=" + query);
        auto *payments = qobject_cast<CustomerPaymentsScreen *>(f().host->currentPage());
        QVERIFY(payments);
        // The payments title shows the decoded name.
        QCOMPARE(payments->findChild<QLabel *>(QStringLiteral("appBarTitle"))->text(), name + " - Payments");
    }

    void theEditActionOpensTheFormAndTheNewNameShowsOnReturn()
    {
        const QString id = f().add(Json{{"name", "Ann"}});
        f().openLoadedList();
        CustomerDetailScreen *screen = openDetail(id);
        CustomerScreenFixture::press(screen->header()->findChild<QToolButton *>(QStringLiteral("editAction")));
        QCOMPARE(f().host->location(), "/customers/edit/" + id);
        auto *edit = qobject_cast<AddEditCustomerScreen *>(f().host->currentPage());
        // Typing only after the form stops loading puts the new name into a loaded form.
        QTRY_VERIFY(!edit->isLoading());
        edit->fields()->nameInput()->setText(QStringLiteral("Annabel"));
        CustomerScreenFixture::press(edit->fields()->saveButton());
        QTRY_COMPARE(f().host->location(), "/customers/detail/" + id);
        // The same detail screen object shows the new name after saving pops back to it.
        QTRY_COMPARE(screen->findChild<QLabel *>(QStringLiteral("customerName"))->text(), QStringLiteral("Annabel"));
    }

    // An id is one segment of the customer screens' locations, whatever it holds.
    void aCustomerWhoseIdHoldsASlashOpensItsScreensAndComesBack()
    {
        const QString id = f().add(Json{{"id", "a/b"}, {"name", "Ann"}});
        CustomersScreen *list = f().openLoadedList();
        QTRY_COMPARE(CustomerScreenFixture::cards(list).size(), 1);
        QTest::mouseClick(CustomerScreenFixture::cards(list).first(), Qt::LeftButton);
        // The slash is escaped to %2F, so the id stays one segment of the location and of the GET
        // path, while the screen's id is the decoded a/b.
        QCOMPARE(f().host->location(), QStringLiteral("/customers/detail/a%2Fb"));
        auto *screen = qobject_cast<CustomerDetailScreen *>(f().host->currentPage());
        QVERIFY(screen);
        QCOMPARE(screen->id(), id);
        QTRY_VERIFY(screen->findChild<QScrollArea *>(QStringLiteral("customerPage")));
        QVERIFY(f().backend().lastRequest("GET", "/customers/a%2Fb/"));

        CustomerScreenFixture::press(screen->header()->findChild<QToolButton *>(QStringLiteral("editAction")));
        QCOMPARE(f().host->location(), QStringLiteral("/customers/edit/a%2Fb"));
        const auto *edit = qobject_cast<AddEditCustomerScreen *>(f().host->currentPage());
        QVERIFY(edit);
        QCOMPARE(edit->id(), id);
        f().host->pop();

        CustomerScreenFixture::press(screen->findChild<CustomButton *>(QStringLiteral("paymentHistoryButton")));
        QCOMPARE(f().host->location(), QStringLiteral("/customers/detail/a%2Fb/payments?name=Ann"));
        const auto *payments = qobject_cast<CustomerPaymentsScreen *>(f().host->currentPage());
        QVERIFY(payments);
        QCOMPARE(payments->id(), id);
        f().host->pop();
        // Two pops: the payments page, then the detail, back to the list.
        f().host->pop();
        QCOMPARE(f().host->location(), QStringLiteral("/customers"));
    }

    void cancellingSendsNothing()
    {
        QString id;
        CustomerDetailScreen *screen = openAnnFromTheList(id);
        pressDelete(screen, QStringLiteral("Cancel"));
        QTRY_VERIFY(ModalOverlay::openOverlays(&f().window).isEmpty());
        QCOMPARE(deletes(id), 0);
        QCOMPARE(f().host->location(), "/customers/detail/" + id);
    }

    void deletingRemovesTheCustomerAndGoesBack()
    {
        QString id;
        CustomerDetailScreen *screen = openAnnFromTheList(id);
        // The list's load count before deleting; it must not grow, because the list drops the
        // customer from its own state.
        const int loads = f().listRequests();
        pressDelete(screen, QStringLiteral("Delete"));
        QTRY_COMPARE(f().host->location(), QStringLiteral("/customers"));
        QCOMPARE(deletes(id), 1);
        QCOMPARE(f().snackText(), QStringLiteral("Ann deleted successfully"));
        QCOMPARE(f().snackColor(), QColor(AppColors::success));
        QVERIFY(!listIds().contains(id));
        QCOMPARE(listIds().size(), 1);
        QCOMPARE(f().listRequests(), loads);
        QVERIFY(!f().customers().get(id));
    }

    void aRefusedDeleteKeepsTheCustomer()
    {
        QString id;
        CustomerDetailScreen *screen = openAnnFromTheList(id);
        // A single scripted failure for this DELETE; the customer must stay in the list, in the
        // store and on screen.
        f().backend().scriptOnce("DELETE", "/customers/" + id + "/", BackendReply::detail(500, QStringLiteral("Boom")));
        pressDelete(screen, QStringLiteral("Delete"));
        QTRY_VERIFY(f().snackBar());
        QVERIFY2(f().snackText().startsWith(QStringLiteral("Failed to delete customer: Exception: Failed to delete customer: ")),
                 qPrintable(f().snackText()));
        QCOMPARE(f().snackColor(), QColor(AppColors::error));
        QCOMPARE(f().host->location(), "/customers/detail/" + id);
        QVERIFY(listIds().contains(id));
        QVERIFY(f().customers().get(id));
    }

    void aKeptDeleteGoesBackAndIsSentOnReplay()
    {
        ScopedDurations durations;
        // No pause between replayed requests, so the sync below finishes at once.
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store;
        // With no connectivity and the shop's database and queue initialised, a failed delete can
        // be kept for later instead of reported.
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(f().signedIn.shopId());
        OfflineQueueService::instance().initialize();
        QString id;
        CustomerDetailScreen *screen = openAnnFromTheList(id);
        // The backend refuses requests, so the delete cannot reach it and is queued.
        f().backend().refuse();
        pressDelete(screen, QStringLiteral("Delete"));

        QTRY_COMPARE(f().host->location(), QStringLiteral("/customers"));
        QCOMPARE(f().snackText(), keptText);
        QCOMPARE(f().snackColor(), AppTheme::warningColor);
        // The list already drops the customer, though the backend's store still holds it until the
        // replay.
        QVERIFY(!listIds().contains(id));
        QVERIFY(f().customers().get(id));

        // Replaying the queue once the backend answers again sends the kept delete; afterwards the
        // customer is gone and nothing is pending.
        QVERIFY(f().backend().resume());
        OfflineSyncService &sync = OfflineSyncService::instance();
        sync.initialize(f().signedIn.client(), f().signedIn.secureStorage());
        testing::await(sync.syncOfflineQueue());
        sync.dispose();
        QVERIFY(!f().customers().get(id));
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
    }
};

TESOKA_TEST(CustomerDetailTest);
#include "CustomerDetailTest.moc"
