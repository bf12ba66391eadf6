/*
 * Tests the stock movement history screen. It checks how each movement record becomes a card:
 * badge, quantity and type text, date, and notes. It also checks the fallbacks for missing fields,
 * the progress indicator while a request is held, and that a failed load keeps what was already
 * listed. init empties the /stock-movements/ store, so each test lists only the movements it adds.
 * Reloads go through the screen's tool button whose tooltip is Refresh.
 */
#include "BackOfficeFixture.h"

#include "core/theme/AppTheme.h"
#include "features/inventory/screens/StockMovementHistoryScreen.h"
#include "support/TestRunner.h"

#include <QToolButton>

using backoffice_detail::CircleBadge;

class StockMovementHistoryScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<BackOfficeFixture>();
        // Emptied before each test so that card counts match exactly what the test adds.
        movements().clear();
    }

    void cleanup() { m_fixture.reset(); }

    // Three movement types count as incoming. Every other type, including one the screen doesn't
    // know, counts as outgoing, and an unknown type is shown by its raw string.
    void eachMovementShowsItsBadgeQuantityTypeAndDate_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("incoming");
        QTest::newRow("in") << "in" << "12 units - Stock In" << true;
        QTest::newRow("purchase") << "purchase" << "12 units - Purchase" << true;
        QTest::newRow("adjustment in") << "adjustment_in" << "12 units - Adjustment (In)" << true;
        QTest::newRow("out") << "out" << "12 units - Stock Out" << false;
        QTest::newRow("sale") << "sale" << "12 units - Sale" << false;
        QTest::newRow("adjustment out") << "adjustment_out" << "12 units - Adjustment (Out)" << false;
        QTest::newRow("transfer") << "transfer" << "12 units - Transfer" << false;
        QTest::newRow("return") << "return" << "12 units - Return" << false;
        QTest::newRow("a type of its own") << "damage" << "12 units - damage" << false;
    }

    void eachMovementShowsItsBadgeQuantityTypeAndDate()
    {
        QFETCH(QString, type);
        QFETCH(QString, detail);
        QFETCH(bool, incoming);
        movements().add({{"product_name", "Cola 300ml"},
                         {"movement_type", json::toStd(type)},
                         {"quantity", 12},
                         {"notes", "Counted twice"},
                         {"created_at", "2026-03-05T09:30:00Z"}});

        showScreen();
        QTRY_COMPARE(m_fixture->cards("movementCard").size(), 1);

        QWidget *card = m_fixture->cards("movementCard").first();
        QCOMPARE(BackOfficeFixture::text(card, "movementTitle"), QStringLiteral("Cola 300ml"));
        QCOMPARE(BackOfficeFixture::text(card, "movementDetail"), detail);
        // A created_at in Z time shows as its own calendar date, written with an abbreviated
        // month, the day and the year.
        QCOMPARE(BackOfficeFixture::text(card, "movementDate"), QStringLiteral("Mar 05, 2026"));
        QCOMPARE(BackOfficeFixture::text(card, "movementNotes"), QStringLiteral("Counted twice"));
        const auto &badge = card->findChild<CircleBadge *>(QStringLiteral("movementBadge"))->content();
        // Incoming rows expect the add icon and outgoing rows the remove icon. The background has
        // the same RGB as the foreground at alpha qRound(0.1 * 255) = qRound(25.5) = 26.
        const QColor colour = incoming ? argbColor(0xFF34C759) : argbColor(0xFFFF3B30);
        QCOMPARE(badge.icon, incoming ? QStringLiteral("add") : QStringLiteral("remove"));
        QCOMPARE(badge.foreground, colour);
        QCOMPARE(badge.background.rgb(), colour.rgb());
        QCOMPARE(badge.background.alpha(), qRound(0.1 * 255));
    }

    void movementsKeepTheReplyOrderAndShowWhatIsMissingPlainly()
    {
        // The 01:30 time at +03:00 is 22:30 UTC the day before, which is why this card's date is
        // one day earlier than its timestamp. The null product name and notes test the fallbacks.
        movements().add({{"product_name", nullptr},
                         {"movement_type", "sale"},
                         {"quantity", 5},
                         {"notes", nullptr},
                         {"created_at", "2026-03-06T01:30:00+03:00"}});
        // Here the quantity is the string "2.5" and notes is missing. The detail keeps 2.5 as
        // written, and a missing key shows like a null one.
        movements().add({{"product_name", "Rice 1kg"},
                         {"movement_type", "purchase"},
                         {"quantity", "2.5"},
                         {"created_at", "2026-02-28T23:59:59"}});

        showScreen();
        QTRY_COMPARE(m_fixture->cards("movementCard").size(), 2);

        // Cards follow the reply's order. A null product name shows Unknown.
        QCOMPARE(m_fixture->texts("movementCard", "movementTitle"), (QStringList{"Unknown", "Rice 1kg"}));
        QCOMPARE(m_fixture->texts("movementCard", "movementDetail"),
                 (QStringList{"5 units - Sale", "2.5 units - Purchase"}));
        // a zoned time shows its UTC date, a time without a zone its own date
        QCOMPARE(m_fixture->texts("movementCard", "movementDate"), (QStringList{"Mar 05, 2026", "Feb 28, 2026"}));
        QCOMPARE(m_fixture->texts("movementCard", "movementNotes"), (QStringList{"<none>", "<none>"}));
        // A single GET was made, and it carried no query parameters.
        const auto loads = m_fixture->fx.backend.requests("GET", "/stock-movements/");
        QCOMPARE(loads.size(), 1);
        QVERIFY(loads.first().query.isEmpty());
    }

    void anEmptyListSaysSoAndRefreshShowsProgressUntilTheReply()
    {
        auto *screen = showScreen();
        QTRY_VERIFY(!screen->isLoading());
        // The first load returned nothing, so the empty label is shown.
        QVERIFY(emptyText()->isVisible());

        // The next GET is held, so the screen stays loading until the release below.
        m_fixture->fx.backend.scriptOnce("GET", "/stock-movements/", BackendReply::route().held());
        movements().add({{"product_name", "Bar Soap"}, {"movement_type", "in"}, {"quantity", 3},
                         {"created_at", "2026-03-05T08:00:00Z"}});
        refreshButton(screen)->click();
        QTRY_COMPARE(m_fixture->fx.backend.heldRequestCount(), 1);
        // While the request is held, the progress indicator replaces the empty label.
        QVERIFY(progress(screen)->isVisible());
        QVERIFY(!emptyText()->isVisible());

        m_fixture->fx.backend.releaseHeldRequests();
        QTRY_COMPARE(m_fixture->texts("movementCard", "movementTitle"), QStringList{"Bar Soap"});
        QVERIFY(!progress(screen)->isVisible());
    }

    void aFailedLoadKeepsTheListAndShowsTheMessage_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("message");
        // A paged object and an array of non-objects are both rejected as an invalid format. A 500
        // maps to a generic server message rather than the backend's detail.
        QTest::newRow("paged object instead of an array")
            << BackendReply::json(200, {{"count", 1}, {"next", nullptr}, {"previous", nullptr},
                                        {"results", Json::array({{{"movement_type", "in"}}})}})
            << "Invalid data format received.";
        QTest::newRow("array of non-objects") << BackendReply::json(200, Json::array({1, 2}))
                                              << "Invalid data format received.";
        QTest::newRow("server error") << BackendReply::detail(500, QStringLiteral("boom"))
                                      << "Server error. Please try again later.";
    }

    void aFailedLoadKeepsTheListAndShowsTheMessage()
    {
        QFETCH(BackendReply, reply);
        QFETCH(QString, message);
        m_fixture->fx.backend.scriptOnce("GET", "/stock-movements/", reply);
        auto *screen = showScreen();
        QTRY_COMPARE(m_fixture->snackText(), message);
        // Load failures use the snack's default background, not a custom colour.
        QCOMPARE(m_fixture->snackColor(), SnackBar::defaultBackground);
        QVERIFY(emptyText()->isVisible()); // nothing loaded before

        // The first snack is dismissed so that the later QTRY on the same message can only pass on
        // a new snack.
        SnackBar::current(screen)->dismiss();
        movements().add({{"product_name", "Bar Soap"}, {"movement_type", "in"}, {"quantity", 3},
                         {"created_at", "2026-03-05T08:00:00Z"}});
        refreshButton(screen)->click();
        QTRY_COMPARE(m_fixture->texts("movementCard", "movementTitle"), QStringList{"Bar Soap"});

        m_fixture->fx.backend.scriptOnce("GET", "/stock-movements/", reply);
        refreshButton(screen)->click();
        QTRY_COMPARE(m_fixture->snackText(), message);
        QTRY_VERIFY(!screen->isLoading());
        // The failed refresh leaves the card from the previous successful load in place.
        QCOMPARE(m_fixture->texts("movementCard", "movementTitle"), QStringList{"Bar Soap"});
    }

private:
    CollectionStore &movements() { return m_fixture->store("/stock-movements/"); }

    StockMovementHistoryScreen *showScreen() { return m_fixture->show<StockMovementHistoryScreen>(); }

    // Finds the empty-list label by its exact text. It returns nullptr when no label has that
    // text.
    QLabel *emptyText() const
    {
        for (auto *label : m_fixture->window->findChildren<QLabel *>()) {
            if (label->text() == QLatin1String("No stock movements"))
                return label;
        }
        return nullptr;
    }

    // The refresh control is the tool button whose tooltip is Refresh. It returns nullptr when
    // none matches.
    static QToolButton *refreshButton(QWidget *screen)
    {
        for (auto *button : screen->findChildren<QToolButton *>()) {
            if (button->toolTip() == QLatin1String("Refresh"))
                return button;
        }
        return nullptr;
    }

    // The progress widget is looked up by type within the screen.
    static QWidget *progress(QWidget *screen) { return screen->findChild<backoffice_detail::CircularProgress *>(); }

    std::unique_ptr<BackOfficeFixture> m_fixture;
};

TESOKA_TEST(StockMovementHistoryScreenTest);
#include "StockMovementHistoryScreenTest.moc"
