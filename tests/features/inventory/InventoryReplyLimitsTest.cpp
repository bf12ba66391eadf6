#include "InventoryFixture.h"

#include "core/services/ApiConfig.h"
#include "core/services/ApiRequest.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/LazyGridView.h"
#include "features/inventory/screens/PremiumDesktopInventoryScreen.h"
#include "features/shared/services/ProductService.h"
#include "support/TestRunner.h"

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

QList<QByteArray> dumped(const QList<ProductModel> &products)
{
    QList<QByteArray> texts;
    for (const ProductModel &product : products)
        texts.append(json::dump(product.toJson()));
    return texts;
}

} // namespace

// The inventory screen against replies too deep, too large or merely large:
// the first two end in the format error and the screen goes on; a large page
// reads as a small one does.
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

    // Above offThreadDecodeBytes the page is decoded, read and freed on a
    // worker (OffThreadTest follows the threads); the screen sees the same
    // products and the same error as for a small page.
    void largePageIsReadLikeASmallOne_data()
    {
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<QString>("errorText"); // empty: the products show
        QTest::newRow("products") << false << "";
        QTest::newRow("page cut short") << true << formatText;
    }
    void largePageIsReadLikeASmallOne()
    {
        QFETCH(bool, cutShort);
        QFETCH(QString, errorText);
        InventoryFixture f;
        QByteArray body = withHistory(demoPage(f), 4 * offThreadDecodeBytes);
        if (cutShort)
            body.chop(1);
        f.fx.backend.scriptOnce("GET", "/products/", BackendReply::raw(200, body));
        const int asked = f.fx.backend.requestCount("GET", "/products/");
        auto *screen = f.show<PremiumDesktopInventoryScreen>();
        QTRY_VERIFY(f.fx.backend.requestCount("GET", "/products/") == asked + 1 && !f.list().state().isLoading);

        if (errorText.isEmpty()) {
            QTRY_COMPARE(screen->currentContent(), screen->grid());
            QCOMPARE(f.list().state().products.size(), 9);
            ProductService service(f.fx.client());
            QCOMPARE(dumped(f.list().state().products.toList()), dumped(testing::await(service.getProducts())));
        } else {
            QTRY_COMPARE(screen->currentContent(), screen->errorView());
            QCOMPARE(screen->errorView()->message(), errorText);
        }
    }
};

TESOKA_TEST(InventoryReplyLimitsTest);
#include "InventoryReplyLimitsTest.moc"
