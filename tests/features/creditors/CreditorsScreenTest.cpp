/*
 * Drives the creditors list through CreditorFixture. The cases cover the banner's total and count,
 * searching without new requests, keeping a search result across a reload, refresh, retry after a
 * failed load, and opening a creditor. Each test seeds customers on the double, opens the list and
 * waits for loading to end. It then reads the screen's accessors (pageState, totalText, countText,
 * listState, shownNames) and compares the double's request counts before and after each action.
 */
#include "CreditorFixture.h"

#include "core/widgets/PullToRefresh.h"
#include "support/TestRunner.h"

#include <QToolButton>

namespace {

// Sets the whole text in one step rather than key by key.
void type(CreditorsScreen *screen, const QString &text)
{
    screen->searchInput()->setText(text);
}

} // namespace

class CreditorsScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void theBannerCountsTheWholeList_data()
    {
        QTest::addColumn<QStringList>("credits");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("listState");
        QTest::newRow("none") << QStringList() << "UGX 0" << "0 creditors" << "noCredits";
        // "1500.40" shows as "UGX 1,500", so the banner rounds to whole units; two credits give
        // 1,000 + 2,500 = 3,500.
        QTest::newRow("one") << QStringList{"1500.40"} << "UGX 1,500" << "1 creditor" << "list";
        QTest::newRow("two") << QStringList{"1000.00", "2500.00"} << "UGX 3,500" << "2 creditors" << "list";
    }
    void theBannerCountsTheWholeList()
    {
        QFETCH(QStringList, credits);
        QFETCH(QString, total);
        QFETCH(QString, count);
        QFETCH(QString, listState);
        CreditorFixture f;
        for (const QString &credit : credits)
            f.addCreditor(QStringLiteral("Owes ") + credit, credit);
        // A customer owing 0.00 is always added and never counted, so the "none" row shows "0
        // creditors" and "noCredits".
        f.addCreditor(QStringLiteral("Paid up"), QStringLiteral("0.00"));
        CreditorsScreen *screen = f.openLoadedList();
        QCOMPARE(screen->pageState(), QStringLiteral("data"));
        QCOMPARE(screen->totalText(), total);
        QCOMPARE(screen->countText(), count);
        QCOMPARE(screen->listState(), listState);
        QCOMPARE(screen->shownNames().size(), credits.size());
        if (credits.isEmpty())
            QVERIFY(f.text(screen, QStringLiteral("statusTitle")).contains(QStringLiteral("No outstanding credits!")));
    }

    void theSearchNarrowsTheListWithoutAsking_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Names match in any case and phones match on any part. A single blank matches only the
        // two names that contain a space, so the text is not trimmed; two blanks match nobody.
        QTest::newRow("name in any case") << "ann" << QStringList{"Ann Kato"};
        QTest::newRow("part of a phone") << "4567" << QStringList{"Bob Opio"};
        QTest::newRow("phone as typed") << "+256" << QStringList{"Ann Kato"};
        QTest::newRow("blanks are a search") << " " << QStringList{"Ann Kato", "Bob Opio"};
        QTest::newRow("two blanks") << "  " << QStringList();
        QTest::newRow("nobody") << "zed" << QStringList();
    }
    void theSearchNarrowsTheListWithoutAsking()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        CreditorFixture f;
        f.addCreditor(QStringLiteral("Ann Kato"), QStringLiteral("1000.00"), QStringLiteral("+256700111222"));
        f.addCreditor(QStringLiteral("Bob Opio"), QStringLiteral("2000.00"), QStringLiteral("0772345678"));
        f.addCreditor(QStringLiteral("Carol"), QStringLiteral("500.00"));
        CreditorsScreen *screen = f.openLoadedList();
        // Taken after loading, so any request caused by typing would change the count.
        const int requests = f.backend().requestCount("GET", "/customers/");
        type(screen, text);
        QCOMPARE(screen->shownNames(), names);
        QCOMPARE(screen->listState(), names.isEmpty() ? QStringLiteral("noMatches") : QStringLiteral("list"));
        // The banner keeps describing everyone.
        QCOMPARE(screen->totalText(), QStringLiteral("UGX 3,500"));
        QCOMPARE(screen->countText(), QStringLiteral("3 creditors"));
        QCOMPARE(f.backend().requestCount("GET", "/customers/"), requests);
        if (names.isEmpty())
            QCOMPARE(f.text(screen->list()->parentWidget(), QStringLiteral("statusTitle")),
                     QStringLiteral("No creditors match your search"));

        // The suffix button is shown only while there is text; clicking it empties the search and
        // brings back all three names.
        QToolButton *clear = screen->searchInput()->suffixButton();
        QVERIFY(clear->isVisibleTo(screen));
        clear->click();
        QVERIFY(!clear->isVisibleTo(screen));
        QCOMPARE(screen->shownNames(), (QStringList{"Ann Kato", "Bob Opio", "Carol"}));
    }

    void aSearchResultStaysUntilTheTextChanges()
    {
        CreditorFixture f;
        f.addCreditor(QStringLiteral("Ann"), QStringLiteral("1000.00"));
        CreditorsScreen *screen = f.openLoadedList();
        type(screen, QStringLiteral("a"));
        // Anita also contains "a", yet the shown names must stay ["Ann"] after the reload. The
        // filtered result is recomputed only when the text changes.
        f.addCreditor(QStringLiteral("Anita"), QStringLiteral("500.00"));
        f.container().invalidate(customersWithCreditProvider);
        // QTRY waits for the refetch caused by invalidating the provider.
        QTRY_COMPARE(screen->countText(), QStringLiteral("2 creditors"));
        QCOMPARE(screen->shownNames(), QStringList{"Ann"});
        type(screen, QStringLiteral("an"));
        QCOMPARE(screen->shownNames(), (QStringList{"Ann", "Anita"}));
    }

    // Every figure shown is asked again: the banner's, and those of the cards
    // a search shows.
    void aRefreshUpdatesTheBannerAndTheSearchResult()
    {
        CreditorFixture f;
        const QString ann = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("1000.00"));
        const QString anita = f.addCreditor(QStringLiteral("Anita"), QStringLiteral("500.00"));
        f.addCreditor(QStringLiteral("Bob"), QStringLiteral("2000.00"));
        CreditorsScreen *screen = f.openLoadedList();
        type(screen, QStringLiteral("an"));
        QCOMPARE(screen->shownNames(), (QStringList{"Ann", "Anita"}));

        CollectionStore &customers = f.backend().collection(QStringLiteral("/customers/"));
        // Ann rises to 4,000 and Anita falls to 0, which takes her off the list.
        customers.update(ann, Json{{"current_credit", "4000.00"}}, true);
        customers.update(anita, Json{{"current_credit", "0.00"}}, true);
        testing::await(screen->pullToRefresh()->refresh());
        // The banner becomes 4,000 + 2,000 = 6,000 across two creditors, and the "an" search keeps
        // only Ann.
        QCOMPARE(screen->totalText(), QStringLiteral("UGX 6,000"));
        QCOMPARE(screen->countText(), QStringLiteral("2 creditors"));
        QCOMPARE(screen->shownNames(), QStringList{"Ann"});
        // The row may not exist until the list builds it, hence the wait.
        QTRY_VERIFY(screen->list()->rowAt(0));
        QCOMPARE(f.text(screen->list()->rowAt(0), QStringLiteral("creditorCredit")), QStringLiteral("UGX 4,000"));
    }

    void aFailedLoadOffersRetry()
    {
        CreditorFixture f;
        f.addCreditor(QStringLiteral("Ann"), QStringLiteral("1000.00"));
        // Only the first GET fails, so the retry's request, the second, succeeds.
        f.backend().scriptOnce("GET", "/customers/", BackendReply::detail(500, "boom"));
        CreditorsScreen *screen = f.openLoadedList();
        QCOMPARE(screen->pageState(), QStringLiteral("error"));
        QCOMPARE(f.text(screen, QStringLiteral("statusTitle")), QStringLiteral("Failed to load creditors"));
        auto *retry = screen->findChild<CustomButton *>(QStringLiteral("retryButton"));
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(screen->pageState(), QStringLiteral("data"));
        QCOMPARE(screen->shownNames(), QStringList{"Ann"});
        QCOMPARE(f.backend().requestCount("GET", "/customers/"), 2);
    }

    void pullToRefreshFetchesAgainAndACardOpensTheCreditor()
    {
        CreditorFixture f;
        const QString id = f.addCreditor(QStringLiteral("Ann"), QStringLiteral("1000.00"));
        CreditorsScreen *screen = f.openLoadedList();
        testing::await(screen->pullToRefresh()->refresh());
        // One GET from opening and one from the refresh.
        QCOMPARE(f.backend().requestCount("GET", "/customers/"), 2);
        QTRY_VERIFY(screen->list()->rowAt(0));
        QWidget *card = screen->list()->rowAt(0);
        QCOMPARE(f.text(card, QStringLiteral("creditorName")), QStringLiteral("Ann"));
        QCOMPARE(f.text(card, QStringLiteral("creditorCredit")), QStringLiteral("UGX 1,000"));
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(f.host->location(), QStringLiteral("/creditors/") + id);
    }

    // The id is one segment of the creditor's location, whatever it holds.
    void aCreditorWhoseIdHoldsASlashOpensItsPage()
    {
        CreditorFixture f;
        // The id is given explicitly here instead of being left to the double.
        addCustomer(f.backend(), {{"id", "a/b"}, {"name", "Ann"}, {"current_credit", "1000.00"}});
        CreditorsScreen *screen = f.openLoadedList();
        QTRY_VERIFY(screen->list()->rowAt(0));
        QTest::mouseClick(screen->list()->rowAt(0), Qt::LeftButton);
        // The slash is percent-encoded in the location, and the detail page receives it decoded as
        // "a/b".
        QCOMPARE(f.host->location(), QStringLiteral("/creditors/a%2Fb"));
        const auto *detail = qobject_cast<CreditorDetailScreen *>(f.host->currentPage());
        QVERIFY(detail);
        QCOMPARE(detail->id(), QStringLiteral("a/b"));
    }
};

TESOKA_TEST(CreditorsScreenTest);
#include "CreditorsScreenTest.moc"
