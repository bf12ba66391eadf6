#include "RouterProbe.h"
#include "app/AppStartup.h"
#include "app/TesokaApp.h"
#include "core/routing/AppRouter.h"
#include "core/services/ApiClientProvider.h"
#include "core/utils/Exceptions.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/DesktopNavigationWrapper.h"
#include "core/widgets/DesktopShellParts.h"
#include "core/widgets/SnackBar.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/purchases/screens/PurchasesScreen.h"
#include "features/purchases/screens/VoidPurchaseDialog.h"
#include "features/returns/screens/ProcessReturnScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/suppliers/screens/SupplierFormDialog.h"
#include "features/suppliers/screens/SuppliersScreen.h"
#include "routes/AppRoutes.h"
#include "support/Await.h"
#include "support/DemoData.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The app over the demo shop, signed in, in a 1280 x 720 window.
struct SignedInApp
{
    SignedInApp()
    {
        seedDemoData(fx.backend);
        // The start-up check finds the session valid, whenever its answer comes.
        fx.backend.scriptOnce("POST", "/auth/verify/", BackendReply::json(200, Json::object()));
        root = AppStartup::createRootView(fx.container, [s = fx.storage] { return s; });
        app = qobject_cast<TesokaApp *>(root.get());
        if (!app || !QTest::qWaitFor([this] { return routerLocation(fx.container) == QLatin1String("/home"); }))
            qFatal("the app did not open signed in");
        app->resize(1280, 720);
        app->show();
        if (!QTest::qWaitFor([this] { return app->isPostFrameDone(); }))
            qFatal("the first frame did not come");
    }

    ~SignedInApp()
    {
        root.reset();
        fx.backend.releaseHeldRequests();
    }

    void go(const QString &location) { fx.container.read(routerProvider).go(location); }

    // As when the backend restarted: it knows neither the access token nor the refresh token any more.
    void forgetTokens()
    {
        fx.backend.auth().expireAllAccessTokens();
        fx.backend.auth().expireAllRefreshTokens();
    }

    // A request of the session meets the forgotten token and its refused refresh.
    bool endSession()
    {
        forgetTokens();
        try {
            testing::await(fx.client().get(QStringLiteral("/units/")));
        } catch (const TransportFailure &) {
        }
        return waitUntilSignedOut();
    }

    bool waitUntilSignedOut()
    {
        return QTest::qWaitFor([this] { return routerLocation(fx.container) == QLatin1String("/login"); });
    }

    // The session ends under the user's hands: a request meets the forgotten
    // token and its refused refresh, unawaited, while `act` runs every few
    // milliseconds until the sign-in screen shows.
    bool endSessionWhile(const std::function<void()> &act)
    {
        forgetTokens();
        runUnawaited([](ApiClient &client) -> QCoro::Task<> {
            try {
                co_await client.get(QStringLiteral("/units/"));
            } catch (const TransportFailure &) {
            }
        }(fx.client()));
        return QTest::qWaitFor([&] {
            act();
            return routerLocation(fx.container) == QLatin1String("/login");
        });
    }

    // Requests after the refused refresh that left without the session's token or shop.
    QStringList requestsWithoutTheSession() const
    {
        QStringList bare;
        bool refreshed = false;
        for (const RecordedRequest &request : fx.backend.requests()) {
            if (refreshed && (!request.hasHeader("Authorization") || !request.hasHeader("X-Shop-ID")))
                bare << request.method + QLatin1Char(' ') + request.path;
            if (request.path.endsWith(QLatin1String("/auth/token/refresh/")))
                refreshed = true;
        }
        return bare;
    }

    // Lets the pages and holders of the ended session go, and gives what they
    // might still send the time to reach the backend.
    void letTheSessionGo()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        (void)QTest::qWaitFor([this] { return !requestsAfterTheRefusedRefresh().isEmpty(); }, 300);
    }

    // What reached the backend after the refused refresh.
    QStringList requestsAfterTheRefusedRefresh() const
    {
        QStringList after;
        bool refused = false;
        for (const RecordedRequest &request : fx.backend.requests()) {
            if (refused)
                after << request.method + QLatin1Char(' ') + request.path;
            if (request.path.endsWith(QLatin1String("/auth/token/refresh/")))
                refused = true;
        }
        return refused ? after : QStringList{QStringLiteral("no refresh was asked for")};
    }

    template<class Page>
    Page *page(const QString &location)
    {
        go(location);
        return qobject_cast<Page *>(routerPage(fx.container));
    }

    ScopedStore store;
    ScopedFakeConnectivity connectivity;
    SignedInBackend fx;
    std::unique_ptr<QWidget> root;
    TesokaApp *app = nullptr;
};

// What the test opens over a page: the overlay and the button a user would press on it.
struct Opened
{
    QPointer<QWidget> overlay;
    QPointer<QAbstractButton> button;
};
using Opener = std::function<Opened(SignedInApp &)>;

ModalOverlay *topOverlay(QWidget *window)
{
    const QList<ModalOverlay *> open = ModalOverlay::openOverlays(window);
    return open.isEmpty() ? nullptr : open.last();
}

Opened dialogAction(AppDialog *dialog, const QString &action)
{
    return {dialog, dialog ? dialog->action(action) : nullptr};
}

// The entry of the first card of that name on the current page whose row menu offers it.
AppDialog *chooseOnACard(SignedInApp &a, const char *cardName, const QString &entry)
{
    QWidget *page = routerPage(a.fx.container);
    QAction *action = nullptr;
    const auto offered = [&] {
        for (QWidget *card : page->findChildren<QWidget *>(QLatin1String(cardName))) {
            if ((action = card->findChild<backoffice_detail::RowMenuButton *>()->entry(entry)))
                return true;
        }
        return false;
    };
    if (!page || !QTest::qWaitFor(offered))
        return nullptr;
    action->trigger();
    return qobject_cast<AppDialog *>(topOverlay(a.app));
}

Opened addSupplierForm(SignedInApp &a)
{
    auto *screen = a.page<SuppliersScreen>(QStringLiteral("/supplier"));
    screen->addButton()->click();
    auto *form = qobject_cast<SupplierFormDialog *>(topOverlay(a.app));
    if (form) {
        form->nameInput()->setText(QStringLiteral("Gulu Traders"));
        form->phoneInput()->setText(QStringLiteral("+256 700 111222"));
    }
    return dialogAction(form, QStringLiteral("Add"));
}

Opened deleteSupplierConfirmation(SignedInApp &a)
{
    a.go(QStringLiteral("/supplier"));
    return dialogAction(chooseOnACard(a, "supplierCard", QStringLiteral("Delete")), QStringLiteral("Delete"));
}

Opened purchaseDialog(SignedInApp &a, const QString &entry, const QString &action)
{
    a.go(QStringLiteral("/more/purchases"));
    AppDialog *dialog = chooseOnACard(a, "purchaseCard", entry);
    if (auto *voiding = qobject_cast<VoidPurchaseDialog *>(dialog))
        voiding->reasonInput()->setText(QStringLiteral("Wrong supplier"));
    return dialogAction(dialog, action);
}

Opened addPurchaseDialog(SignedInApp &a)
{
    auto *screen = a.page<PurchasesScreen>(QStringLiteral("/more/purchases"));
    screen->newPurchaseButton()->click();
    return dialogAction(qobject_cast<AppDialog *>(topOverlay(a.app)), QStringLiteral("Create Purchase"));
}

Opened quickNavigationSheet(SignedInApp &a)
{
    auto *wrapper = a.app->findChild<DesktopNavigationWrapper *>();
    QWidget *sheet = wrapper ? wrapper->openQuickNavigation() : nullptr;
    return {sheet, sheet ? sheet->findChild<QPushButton *>(QStringLiteral("Inventory")) : nullptr};
}

// What a user keeps doing while the session ends: the overlay it happens in
// (if any) and one more step of it.
struct Busy
{
    QPointer<QWidget> overlay;
    std::function<void()> step;
};
using BusyStarter = std::function<Busy(SignedInApp &)>;

Busy addSupplierPressedRepeatedly(SignedInApp &a)
{
    const Opened opened = addSupplierForm(a);
    QPointer<QAbstractButton> add = opened.button;
    return {opened.overlay, [add] {
                if (add && add->isVisible() && add->isEnabled())
                    QTest::mouseClick(add, Qt::LeftButton);
            }};
}

Busy returnSearchTypedQuickly(SignedInApp &a)
{
    QPointer<ProcessReturnScreen> screen = a.page<ProcessReturnScreen>(QStringLiteral("/more/returns/add"));
    auto typed = std::make_shared<QString>(QStringLiteral("INV"));
    return {nullptr, [screen, typed] {
                if (!screen || !screen->isVisible())
                    return;
                typed->append(QString::number(typed->size() % 10));
                screen->searchInput()->setText(*typed);
            }};
}

} // namespace

Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(BusyStarter)

// A session that ends while something of it is open: every dialog and sheet
// over its pages closes as cancelled before its data goes, and nothing of the
// ended session reaches the backend until the next sign-in.
class SessionEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QGuiApplication::setQuitOnLastWindowClosed(false); }

    void whatIsOpenClosesWhenTheSessionEnds_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::newRow("add supplier form") << Opener(addSupplierForm);
        QTest::newRow("delete supplier confirmation") << Opener(deleteSupplierConfirmation);
        QTest::newRow("void purchase") << Opener([](SignedInApp &a) {
            return purchaseDialog(a, QStringLiteral("Void"), QStringLiteral("Void Purchase"));
        });
        QTest::newRow("record purchase payment") << Opener([](SignedInApp &a) {
            return purchaseDialog(a, QStringLiteral("Record Payment"), QStringLiteral("Record Payment"));
        });
        QTest::newRow("receive purchase") << Opener([](SignedInApp &a) {
            return purchaseDialog(a, QStringLiteral("Mark Received"), QStringLiteral("Confirm"));
        });
        QTest::newRow("add purchase") << Opener(addPurchaseDialog);
        QTest::newRow("quick navigation") << Opener(quickNavigationSheet);
    }

    void whatIsOpenClosesWhenTheSessionEnds()
    {
        QFETCH(Opener, open);
        SignedInApp a;
        const Opened opened = open(a);
        QVERIFY(opened.overlay && opened.overlay->isVisible());
        QVERIFY(opened.button);
        const QPoint where = opened.button->mapTo(a.app, opened.button->rect().center());

        QVERIFY(a.endSession());
        const bool closedAtOnce = !opened.overlay || !opened.overlay->isVisible();

        // Pressed again: the button if it still stands, else the sign-in screen where it was.
        if (opened.button && opened.button->isVisible())
            QTest::mouseClick(opened.button, Qt::LeftButton);
        else
            QTest::mouseClick(a.app->childAt(where) ? a.app->childAt(where) : a.app, Qt::LeftButton);
        a.letTheSessionGo();
        QVERIFY(closedAtOnce);
        QVERIFY(!opened.overlay);
        QVERIFY(ModalOverlay::openOverlays(a.app).isEmpty());
        QCOMPARE(a.requestsAfterTheRefusedRefresh(), QStringList());
        QCOMPARE(routerLocation(a.fx.container), QStringLiteral("/login"));
    }

    // With the tokens in the system keychain, which answers a while later, the
    // session ends under a user still pressing and typing: nothing leaves
    // without the session's token and shop, a dialog closes at once, and what
    // the closed gate refuses ends quietly, with no message over the sign-in screen.
    void aSessionEndingAtTheKeychainsPaceLeavesNothingBehind_data()
    {
        QTest::addColumn<BusyStarter>("start");
        QTest::newRow("add supplier pressed repeatedly") << BusyStarter(addSupplierPressedRepeatedly);
        QTest::newRow("return search typed quickly") << BusyStarter(returnSearchTypedQuickly);
    }

    void aSessionEndingAtTheKeychainsPaceLeavesNothingBehind()
    {
        QFETCH(BusyStarter, start);
        SignedInApp a;
        const Busy busy = start(a);
        a.fx.storage->answerDelay = std::chrono::milliseconds(40);
        const bool hadOverlay = busy.overlay;

        QVERIFY(a.endSessionWhile(busy.step));
        a.letTheSessionGo();
        QCOMPARE(a.requestsWithoutTheSession(), QStringList());
        if (hadOverlay)
            QVERIFY(!busy.overlay);
        QVERIFY(ModalOverlay::openOverlays(a.app).isEmpty());
        SnackBar *shown = SnackBar::current(a.app);
        QCOMPARE(shown ? shown->text() : QString(), QString());
        QCOMPARE(routerLocation(a.fx.container), QStringLiteral("/login"));
    }

    // The first fetch of a report meets the ended session: its page, still
    // standing until the next turn, must not ask again.
    void aReportPageLeavingWithTheSessionAsksNothingMore_data()
    {
        QTest::addColumn<QString>("location");
        for (const char *report : {"sales", "daily-summary", "financial", "inventory", "product-performance",
                                   "purchases", "cashflow"})
            QTest::newRow(report) << QStringLiteral("/more/reports/") + QLatin1String(report);
    }

    void aReportPageLeavingWithTheSessionAsksNothingMore()
    {
        QFETCH(QString, location);
        SignedInApp a;
        a.forgetTokens();
        a.go(location);
        QVERIFY(a.waitUntilSignedOut());
        a.letTheSessionGo();
        QCOMPARE(a.requestsAfterTheRefusedRefresh(), QStringList());
    }

    // A search typed while the first one is under way reloads when it ends,
    // unless the session ended meanwhile.
    void aPendingProductSearchIsNotSentAfterTheSessionEnds()
    {
        SignedInApp a;
        a.go(QStringLiteral("/inventory"));
        ProductListNotifier &list = a.fx.container.read(productListProvider);
        QVERIFY(QTest::qWaitFor([&] { return !list.state().isLoading; }));
        a.forgetTokens();
        QPointer<ProductListNotifier> held(&list);
        runUnawaited(list.loadProducts({.search = QStringLiteral("so")}));
        runUnawaited(list.loadProducts({.search = QStringLiteral("soap")}));
        QVERIFY(a.waitUntilSignedOut());
        a.letTheSessionGo();
        QVERIFY(!held);
        QCOMPARE(a.requestsAfterTheRefusedRefresh(), QStringList());
    }
};

TESOKA_TEST(SessionEndTest);
#include "SessionEndTest.moc"
