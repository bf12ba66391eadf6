#include "InventoryFixture.h"

#include "core/services/ApiConfig.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/LazyGridView.h"
#include "features/inventory/screens/PremiumDesktopInventoryScreen.h"
#include "support/TestRunner.h"
#include "support/TimerGapMeter.h"

#include <QTest>

namespace {

const QString formatText = QStringLiteral("Invalid data format received.");

// The demo's first product page as the backend sends it.
Json demoPage(InventoryFixture &f)
{
    const QList<QPair<QString, QString>> query{{"page", "1"}, {"page_size", "20"}};
    return testing::await(f.fx.client().get("/products/", query)).data;
}

// The page with a last member "pad" that brings its text to exactly size bytes.
QByteArray paddedTo(Json page, qsizetype size)
{
    page["pad"] = "";
    QByteArray text = json::dump(page);
    text.insert(text.size() - 2, QByteArray(size - text.size(), 'x'));
    return text;
}

// The page with about totalBytes of stock history on its products, a member
// the list does not read.
QByteArray withHistory(Json page, qsizetype totalBytes)
{
    Json &products = page["results"];
    const std::string entry(1000, 'h');
    const qsizetype perProduct = totalBytes / qsizetype(products.size()) / qsizetype(entry.size() + 3);
    for (Json &product : products)
        product["history"] = Json::array();
    for (qsizetype i = 0; i < perProduct; ++i) {
        for (Json &product : products)
            product["history"].push_back(entry);
    }
    return json::dump(page);
}

} // namespace

// The inventory screen against replies too deep, too large or merely large:
// the first two end in the format error and the screen goes on; a large page
// is decoded while the window keeps painting.
class InventoryReplyLimitsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unreadableListShowsTheFormatErrorAndGoesOn_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("nested 100,000 levels deep") << "deep";
        QTest::newRow("one byte past the ceiling") << "ceiling";
    }
    void unreadableListShowsTheFormatErrorAndGoesOn()
    {
        QFETCH(QString, reply);
        const qsizetype ceiling = 1024 * 1024;
        ApiConfig::setMaxReplyBytes(ceiling);
        InventoryFixture f;
        const QByteArray body =
            reply == QLatin1String("deep")
                ? "{\"count\":1,\"next\":null,\"previous\":null,\"results\":" + QByteArray(100000, '[')
                      + QByteArray(100000, ']') + "}"
                : paddedTo(demoPage(f), ceiling + 1);
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::raw(200, body));

        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(screen->currentContent(), screen->errorView());
        QCOMPARE(screen->errorView()->message(), formatText);

        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->currentContent(), screen->grid());
        QTRY_COMPARE(f.list().state().products.size(), 9);
    }

    void largePageKeepsTheWindowPainting_data()
    {
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<QString>("errorText"); // empty: the products show
        QTest::newRow("products") << false << "";
        QTest::newRow("page cut short") << true << formatText;
    }
    void largePageKeepsTheWindowPainting()
    {
        QFETCH(bool, cutShort);
        QFETCH(QString, errorText);
        InventoryFixture f;
        QByteArray body = withHistory(demoPage(f), 50 * 1000 * 1000);
        if (cutShort)
            body.chop(1);
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::raw(200, body).held());
        body.clear();
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);

        // Started after the double has written its answer: copying 50 MB to
        // the socket is the server's work, not the client's.
        f.fx.backend.releaseHeldRequests();
        TimerGapMeter meter;
        meter.start();
        QTRY_VERIFY_WITH_TIMEOUT(!f.list().state().isLoading, 60000);
        meter.stop();

        if (errorText.isEmpty()) {
            QCOMPARE(screen->currentContent(), screen->grid());
            QCOMPARE(f.list().state().products.size(), 9);
        } else {
            QTRY_COMPARE(screen->currentContent(), screen->errorView());
            QCOMPARE(screen->errorView()->message(), errorText);
        }
        QVERIFY2(meter.longestGap() <= std::chrono::milliseconds(100),
                 qPrintable(QStringLiteral("the window stood still for %1 ms").arg(meter.longestGap().count())));
    }
};

TESOKA_TEST(InventoryReplyLimitsTest);
#include "InventoryReplyLimitsTest.moc"
