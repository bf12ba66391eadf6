/*
 * Tests ProductService against the backend double in CatalogueFixture. It covers the page query it
 * sends, the checks that stop a request before it leaves, the cleaned request bodies, and the
 * error texts it produces. It also covers offline queueing, the spreadsheet import with progress,
 * and the image upload. Each test gets a fresh fixture. The private helpers run a named operation
 * and turn whatever it throws into text or an exception pointer for comparison.
 */
#include "CatalogueFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/models/ShopModel.h"
#include "core/services/OfflineQueueService.h"
#include "support/CatalogueRoutes.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Registered so these types can be QTest data columns.
Q_DECLARE_METATYPE(BackendReply)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// Compact text form, so that comparisons see key order and number formatting, not only values.
QString dumped(const Json &value)
{
    return json::toQString(value.dump());
}

Json parsed(const char *text)
{
    return Json::parse(text);
}

} // namespace

// ProductService against the backend double: the query it sends, the data
// checks that stop a request, the body it builds, the failure texts, the
// spreadsheet import and the image upload.
class ProductServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_fixture = std::make_unique<CatalogueFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Unset filters are left out, an empty search is left out, and a low-stock value of false is
    // still sent. Parameters always appear in the order page, page_size, search, category_id,
    // low_stock.
    void pageQuerySendsOnlyGivenFilters_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<std::optional<QString>>("search");
        QTest::addColumn<std::optional<qint64>>("categoryId");
        QTest::addColumn<std::optional<bool>>("lowStock");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        const QStringList all{"Mineral Water 500ml", "Orange Juice 1L", "Cola 300ml", "Digestive Biscuits",
                              "Salted Crisps 150g", "Rice 1kg", "Dish Soap 750ml", "Bar Soap", "Toothpaste 100ml"};
        QTest::newRow("page 1, no filters") << 1 << std::optional<QString>() << std::optional<qint64>()
                                            << std::optional<bool>() << "page=1&page_size=20" << all;
        QTest::newRow("empty search is not sent")
            << 1 << std::optional<QString>(QString()) << std::optional<qint64>() << std::optional<bool>()
            << "page=1&page_size=20" << all;
        QTest::newRow("all filters") << 1 << std::optional<QString>("soap") << std::optional<qint64>(4)
                                     << std::optional<bool>(true)
                                     << "page=1&page_size=20&search=soap&category_id=4&low_stock=true"
                                     << QStringList();
        QTest::newRow("category and search") << 1 << std::optional<QString>("soap") << std::optional<qint64>(4)
                                             << std::optional<bool>() << "page=1&page_size=20&search=soap&category_id=4"
                                             << QStringList{"Bar Soap"};
        QTest::newRow("low stock false is sent") << 1 << std::optional<QString>() << std::optional<qint64>()
                                                 << std::optional<bool>(false)
                                                 << "page=1&page_size=20&low_stock=false" << all;
    }

    void pageQuerySendsOnlyGivenFilters()
    {
        QFETCH(int, page);
        QFETCH(std::optional<QString>, search);
        QFETCH(std::optional<qint64>, categoryId);
        QFETCH(std::optional<bool>, lowStock);
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        const auto products =
            testing::await(m_fixture->products().getProducts({page, search, categoryId, lowStock}));
        QCOMPARE(CatalogueFixture::namesOf(products), names);
        QCOMPARE(CatalogueFixture::queryText(*m_fixture->backend.lastRequest("GET", "/products/")), query);
    }

    // With 45 seeded products in pages of 20, page 3 holds products 41 to 45. No search parameter
    // is sent when no search is given.
    void thirdPageAsksForPageThreeOfTwenty()
    {
        m_fixture->seedProducts(45);
        const auto products = testing::await(m_fixture->products().getProducts({.page = 3}));
        QCOMPARE(CatalogueFixture::namesOf(products), (QStringList{"Product 41", "Product 42", "Product 43",
                                                                   "Product 44", "Product 45"}));
        const auto request = m_fixture->backend.lastRequest("GET", "/products/");
        QCOMPARE(CatalogueFixture::queryText(*request), QStringLiteral("page=3&page_size=20"));
        QVERIFY(!request->queryValue("search"));
    }

    // A detail member is shown as sent, and a detail that is not text shows as its JSON text.
    // Without a detail, or with an HTML body, the status-code text is used, and a message member
    // is ignored. A 2xx code the operation does not accept gives that operation's own failure
    // text. Replies of the wrong shape give the FormatException text.
    void failuresReadAsTheBackendOrTheServiceWordsThem_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("404 with detail") << "getProduct" << BackendReply::notFound() << "Not found.";
        QTest::newRow("404 without detail")
            << "getProduct" << BackendReply::json(404, Json::object()) << "Request failed with status: 404";
        QTest::newRow("a product request ignores message")
            << "createProduct" << BackendReply::json(400, {{"message", "Code taken"}})
            << "Request failed with status: 400";
        QTest::newRow("detail that is not text") << "deleteProduct" << BackendReply::json(409, {{"detail", 7}})
                                                 << "7";
        QTest::newRow("HTML page") << "getProducts" << BackendReply::html(502, "<!DOCTYPE html><p>Bad gateway</p>")
                                   << "Request failed with status: 502";
        QTest::newRow("unexpected 2xx on a page") << "getProducts" << BackendReply::json(203, Json::object())
                                                  << "Exception: Failed to load products";
        QTest::newRow("unexpected 2xx on a product") << "getProduct" << BackendReply::json(201, Json::object())
                                                     << "Exception: Failed to load product";
        QTest::newRow("unexpected 2xx on create") << "createProduct" << BackendReply::json(200, Json::object())
                                                  << "Exception: Failed to create product";
        QTest::newRow("unexpected 2xx on update") << "updateProduct" << BackendReply::json(201, Json::object())
                                                  << "Exception: Failed to update product";
        QTest::newRow("unexpected 2xx on delete") << "deleteProduct" << BackendReply::json(200, Json::object())
                                                  << "Exception: Failed to delete product";
        QTest::newRow("page without a results list")
            << "getProducts" << BackendReply::json(200, {{"results", nullptr}})
            << "FormatException: The products reply holds no list under \"results\"";
        QTest::newRow("unreadable product") << "getProduct" << BackendReply::json(200, {{"id", 1}})
                                            << "FormatException: Expected text for \"id\"";
    }

    void failuresReadAsTheBackendOrTheServiceWordsThem()
    {
        QFETCH(QString, operation);
        QFETCH(BackendReply, reply);
        QFETCH(QString, text);
        // Scripted for any method on both the list path and the path for product 1, so every
        // operation in run() receives this reply.
        m_fixture->backend.scriptAlways("*", "/products/", reply);
        m_fixture->backend.scriptAlways("*", "/products/1/", reply);
        QCOMPARE(call(operation), text);
    }

    // A refused connection reads the same whether it is caught as std::exception or passed through
    // getErrorMessage as an exception pointer.
    void refusedConnectionReadsNoInternetConnection()
    {
        m_fixture->backend.refuse();
        QCOMPARE(call(QStringLiteral("getProducts")), QStringLiteral("No internet connection"));
        QCOMPARE(getErrorMessage(callFailure(QStringLiteral("getProduct"))), QStringLiteral("No internet connection"));
    }

    // The local database and the offline queue are initialised for shop-1 before any write. With
    // the connection refused, create and delete are queued and report the kept-for-later text. The
    // upload is not queued and fails. The import does not throw; it returns its failure in the
    // message. Sorting the queue makes the check independent of queue order.
    void writesKeptOfflineSayTheyWillBeSentLater()
    {
        ScopedStore store;
        DatabaseHelper::instance().initializeForShop(QStringLiteral("shop-1"));
        OfflineQueueService::instance().initialize();
        ShopModel shop;
        shop.id = QStringLiteral("shop-1");
        SecureStorageService &credentials = m_fixture->container.read(secureStorageServiceProvider);
        testing::await(credentials.saveShopData(shop)); // stored at sign-in: the requests name the shop
        m_fixture->backend.refuse();
        const QString kept = QStringLiteral(
            "No internet connection. Your change was saved and will be sent when the connection returns.");

        const Json data = parsed(R"({"product_code": "TEA-1", "name": "Tea Bags"})");
        QCOMPARE(CatalogueFixture::failureOf(m_fixture->products().createProduct(data)), kept);
        QCOMPARE(CatalogueFixture::failureOf(m_fixture->categories().deleteCategory(QStringLiteral("2"))), kept);
        // Uploads carry bytes the queue cannot keep: they fail as such.
        QCOMPARE(CatalogueFixture::failureOf(m_fixture->products().uploadProductImage(
                     QStringLiteral("2"), QByteArray("img"), QStringLiteral("a.png"))),
                 QStringLiteral("Exception: No internet connection"));
        QTemporaryDir dir;
        const QString sheet = dir.filePath(QStringLiteral("stock.xlsx"));
        writeFile(sheet, "cells");
        const Json outcome = testing::await(m_fixture->products().importProductsFromExcel(sheet));
        QCOMPARE(json::displayText(outcome["message"]), QStringLiteral("No internet connection"));

        QStringList queued;
        for (const auto &request : OfflineQueueService::instance().getPendingRequests())
            queued << request.method + QLatin1Char(' ') + request.url;
        queued.sort();
        QCOMPARE(queued, (QStringList{"DELETE /categories/2/", "POST /products/"}));
    }

    // Every row must fail before any request is sent, which the zero request count confirms. The
    // product code is checked before the name, so "T" fails as too short even though the name
    // holds markup. An update checks only the fields it is given.
    void failedChecksStopTheRequest_data()
    {
        QTest::addColumn<bool>("isUpdate");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty product code")
            << false << R"({"product_code": "", "name": "Tea Bags"})"
            << "Exception: Validation failed: Product code is required";
        QTest::newRow("no name") << false << R"({"product_code": "TEA-1"})"
                                 << "Exception: Validation failed: Product name is required";
        QTest::newRow("null product code is missing")
            << false << R"({"product_code": null, "name": "Tea Bags"})"
            << "Exception: Validation failed: Product code is required";
        QTest::newRow("code checked before name") << false << R"({"name": "<b>x</b>", "product_code": "T"})"
                                                  << "Exception: Validation failed: Product code too short (min 2 characters)";
        QTest::newRow("barcode with a dash")
            << false << R"({"product_code": "TEA-1", "name": "Tea Bags", "barcode": "1234-5678"})"
            << "Exception: Validation failed: Invalid barcode format";
        QTest::newRow("barcode with a blank")
            << false << R"({"product_code": "TEA-1", "name": "Tea Bags", "barcode": "1234 5678"})"
            << "Exception: Validation failed: Invalid barcode format";
        QTest::newRow("description with markup")
            << false << R"({"product_code": "TEA-1", "name": "Tea Bags", "description": "<script>x</script>"})"
            << "Exception: Validation failed: Description contains invalid characters";
        QTest::newRow("negative cost") << false
                                       << R"({"product_code": "TEA-1", "name": "Tea Bags", "cost_price": -1.5})"
                                       << "Exception: Validation failed: Price cannot be negative";
        QTest::newRow("fractional quantity") << false
                                             << R"({"product_code": "TEA-1", "name": "Tea Bags", "quantity": 2.5})"
                                             << "Exception: Validation failed: Please enter a valid number";
        QTest::newRow("update checks only the price")
            << true << R"({"selling_price": "abc"})" << "Exception: Validation failed: Please enter a valid number";
    }

    void failedChecksStopTheRequest()
    {
        QFETCH(bool, isUpdate);
        QFETCH(QString, data);
        QFETCH(QString, text);
        const Json body = Json::parse(data.toStdString());
        ProductService &service = m_fixture->products();
        QCOMPARE(isUpdate ? CatalogueFixture::failureOf(service.updateProduct(QStringLiteral("1"), body))
                          : CatalogueFixture::failureOf(service.createProduct(body)),
                 text);
        QCOMPARE(m_fixture->backend.requests().size(), 0);
    }

    // Create trims the name and upper-cases the code. It strips markup and surrounding blanks from
    // the notes and drops unknown keys such as supplier. It fills quantity 0, is_active true and
    // is_featured false, and keeps the empty barcode. The body is sent in one fixed key order,
    // which the text comparison checks.
    void createSendsTheCleanedFieldsInTheirOrder()
    {
        const Json data = parsed(R"({"notes": " call <i>Sam</i> ", "name": "  Tea Bags ",
            "product_code": "tea-1", "unit_id": "4", "barcode": "", "selling_price": 1500.0, "cost_price": 1000.5,
            "category_id": "2", "supplier": "ignored"})");
        const ProductModel product = testing::await(m_fixture->products().createProduct(data));
        QCOMPARE(product.productCode, QStringLiteral("TEA-1"));
        QCOMPARE(product.name, QStringLiteral("Tea Bags"));
        QCOMPARE(product.categoryName, std::optional<QString>("Snacks"));
        const auto request = m_fixture->backend.lastRequest("POST", "/products/");
        QCOMPARE(dumped(request->json()),
                 dumped(parsed(R"({"product_code": "TEA-1", "name": "Tea Bags", "category_id": "2", "unit_id": "4",
                    "cost_price": 1000.5, "selling_price": 1500.0, "quantity": 0, "is_active": true,
                    "is_featured": false, "barcode": "", "notes": "call Sam"})")));
    }

    // The invalid barcode stops the first update. The valid update sends only the keys it was
    // given, with the name trimmed and the code upper-cased; price_change_reason is sent as given,
    // blanks included.
    void updateSendsTheWholeCleanedMap()
    {
        const Json data = parsed(R"({"selling_price": 2000.0, "barcode": "6001 2345", "price_change_reason": " promo "})");
        QCOMPARE(CatalogueFixture::failureOf(m_fixture->products().updateProduct(QStringLiteral("8"), data)),
                 QStringLiteral("Exception: Validation failed: Invalid barcode format"));
        const Json valid = parsed(
            R"({"selling_price": 2000.0, "name": " Bar Soap ", "product_code": "per-001", "price_change_reason": " promo "})");
        const ProductModel product = testing::await(m_fixture->products().updateProduct(QStringLiteral("8"), valid));
        QCOMPARE(product.sellingPrice, 2000.0);
        const auto request = m_fixture->backend.lastRequest("PUT", "/products/8/");
        QCOMPARE(dumped(request->json()),
                 dumped(parsed(R"({"product_code": "PER-001", "name": "Bar Soap", "selling_price": 2000.0,
                    "price_change_reason": " promo "})")));
    }

    // After the delete, the fixture's product store no longer holds product 3.
    void deleteAnswersNoContent()
    {
        testing::await(m_fixture->products().deleteProduct(QStringLiteral("3")));
        QVERIFY(!m_fixture->productStore().get(QStringLiteral("3")));
    }

    // 207 and 200 both count as success. Missing counts read as 0, null errors as an empty list,
    // and a missing message as "Import completed". 201 counts as a failed import. A 500 takes its
    // message from the status text, and a reply that is not an object gives the FormatException
    // text. afterUpload lists the progress values reported after the upload reaches 0.7.
    void importReportsTheOutcomeAndProgress_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QList<double>>("afterUpload");
        QTest::newRow("207 with counts") << BackendReply::json(207, parsed(R"({"data": {"created": 5, "errors":
            ["Row 3: missing name", "Row 9: bad price"]}})"))
                                         << R"({"success":true,"created":5,"updated":0,"total":0,"errors":["Row 3: missing name","Row 9: bad price"],"message":"Import completed"})"
                                         << QList<double>{1.0};
        QTest::newRow("200 with a message")
            << BackendReply::json(200, parsed(R"({"message": "Done", "data": {"created": 1, "updated": 2,
                "total": 3, "errors": null}})"))
            << R"({"success":true,"created":1,"updated":2,"total":3,"errors":[],"message":"Done"})" << QList<double>{1.0};
        QTest::newRow("201 is a failed import") << BackendReply::json(201, Json::object())
                                                << R"({"success":false,"message":"Import failed","errors":[]})"
                                                << QList<double>{1.0};
        QTest::newRow("server failure") << BackendReply::json(500, Json::object())
                                        << R"({"success":false,"message":"Request failed with status: 500","errors":[]})"
                                        << QList<double>{0.0};
        QTest::newRow("a reply of no shape") << BackendReply::raw(200, "[1, 2]")
                                             << R"({"success":false,"message":"FormatException: The import reply is not an object","errors":[]})"
                                             << QList<double>{1.0, 0.0};
    }

    void importReportsTheOutcomeAndProgress()
    {
        QFETCH(BackendReply, reply);
        QFETCH(QString, result);
        QFETCH(QList<double>, afterUpload);
        m_fixture->backend.scriptOnce("POST", "/products/import-excel/", reply);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stock.xlsx"));
        // 256 KiB, large enough for the upload to report progress in several steps.
        const QByteArray bytes(256 * 1024, 'x');
        writeFile(path, bytes);

        QList<double> progress;
        const Json outcome = testing::await(
            m_fixture->products().importProductsFromExcel(path, [&](double share) { progress << share; }));
        QCOMPARE(dumped(outcome), result);
        // The upload fills the bar up to 70 %; then the answer or the failure.
        const qsizetype sent = progress.lastIndexOf(0.7);
        // The upload must have reached 0.7, and every earlier value must lie in (0, 0.7].
        QVERIFY(sent >= 0);
        for (qsizetype i = 0; i <= sent; ++i)
            QVERIFY2(progress.at(i) > 0.0 && progress.at(i) <= 0.7, qPrintable(QString::number(progress.at(i))));
        // After the upload comes 1.0 when an answer arrives, 0.0 on a server failure, and 1.0 then
        // 0.0 when the answer arrives but cannot be read.
        QCOMPARE(progress.mid(sent + 1), afterUpload);

        const auto request = m_fixture->backend.lastRequest("POST", "/products/import-excel/");
        // The file goes as one multipart part named "file", carrying its file name and the exact
        // bytes written.
        QVERIFY(request->header("Content-Type").startsWith("multipart/form-data; boundary="));
        const auto parts = parseFormData(request->header("Content-Type"), request->body);
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QStringLiteral("file"));
        QCOMPARE(parts.first().fileName, QStringLiteral("stock.xlsx"));
        QCOMPARE(parts.first().data, bytes);
    }

    // A file that cannot be opened gives a failed outcome with the open error, reports progress of
    // 0.0 only, and sends no request.
    void importOfAnUnreadableFileSendsNothing()
    {
        QList<double> progress;
        const Json outcome = testing::await(m_fixture->products().importProductsFromExcel(
            QStringLiteral("/no/such/dir/stock.xlsx"), [&](double share) { progress << share; }));
        QVERIFY(outcome["success"] == Json(false));
        QVERIFY(json::displayText(outcome["message"]).startsWith("Cannot open file, path = '/no/such/dir/stock.xlsx'"));
        QCOMPARE(progress, QList<double>{0.0});
        QCOMPARE(m_fixture->backend.requests().size(), 0);
    }

    // The URL returned by the upload must match the product's imageUrl on a later read, and
    // fetching that URL must give back the uploaded bytes. The bytes go as one part named "image".
    void uploadedImageIsServedBack()
    {
        const QByteArray image = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(2048, '\x01');
        const QString url = testing::await(
            m_fixture->products().uploadProductImage(QStringLiteral("2"), image, QStringLiteral("juice.png")));
        QCOMPARE(url, m_fixture->backend.url(QStringLiteral("/media/products/2/juice.png/")).toString());
        const auto parts = parseFormData(m_fixture->backend.lastRequest("POST", "/products/2/upload-image/")->header("Content-Type"),
                                         m_fixture->backend.lastRequest("POST", "/products/2/upload-image/")->body);
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QStringLiteral("image"));
        QCOMPARE(parts.first().fileName, QStringLiteral("juice.png"));

        const ProductModel product = testing::await(m_fixture->products().getProduct(QStringLiteral("2")));
        QCOMPARE(product.imageUrl, std::optional<QString>(url));
        const ApiResponse served = testing::await(m_fixture->container.read(apiClientProvider).get(url));
        QCOMPARE(served.rawBody, image);
    }

    // The slash in the id is percent-encoded, so the request path has one segment for it instead
    // of two.
    void idIsSentAsOnePathSegment()
    {
        m_fixture->productStore().add({{"id", "a/b"},
                                       {"product_code", "AB"},
                                       {"name", "Slashed"},
                                       {"selling_price", "10.00"},
                                       {"quantity", 1},
                                       {"low_stock_alert", 0}});
        const ProductModel product = testing::await(m_fixture->products().getProduct(QStringLiteral("a/b")));
        QCOMPARE(product.name, QStringLiteral("Slashed"));
        QCOMPARE(m_fixture->backend.requestCount("GET", "/products/a%2Fb/"), 1);
        QCOMPARE(m_fixture->backend.requestCount("GET", "/products/a/b/"), 0);
    }

    // A missing or empty image URL and a server detail become exceptions after one request. Empty
    // bytes are refused before any request, with a text that has no "Exception:" prefix.
    void uploadFailuresReadAsExceptions_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("requests");
        const QByteArray image("jpeg bytes");
        QTest::newRow("no image URL") << image << BackendReply::json(200, {{"id", "2"}})
                                      << "Exception: No image URL returned from server." << 1;
        QTest::newRow("empty image URL") << image << BackendReply::json(201, {{"image_url", ""}})
                                         << "Exception: No image URL returned from server." << 1;
        QTest::newRow("server failure with detail") << image << BackendReply::detail(413, "File too large.")
                                                    << "Exception: File too large." << 1;
        QTest::newRow("no bytes") << QByteArray() << BackendReply::json(200, {{"image_url", "x"}})
                                  << "Provide an image file path or image bytes." << 0;
    }

    void uploadFailuresReadAsExceptions()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(BackendReply, reply);
        QFETCH(QString, text);
        QFETCH(int, requests);
        m_fixture->backend.scriptOnce("POST", "/products/2/upload-image/", reply);
        QCOMPARE(CatalogueFixture::failureOf(
                     m_fixture->products().uploadProductImage(QStringLiteral("2"), bytes, QStringLiteral("a.jpg"))),
                 text);
        QCOMPARE(m_fixture->backend.requests().size(), requests);
    }

private:
    // Writes the test input file, and fails the current test if the file cannot be opened for
    // writing.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Returns whatever the operation threw, or nullptr if it completed, so the caller can pass it
    // to getErrorMessage.
    std::exception_ptr callFailure(const QString &operation)
    {
        try {
            run(operation);
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Returns the error text of the first std::exception thrown. A successful call returns "no
    // failure", so a row expecting an error text still fails visibly.
    QString call(const QString &operation)
    {
        try {
            run(operation);
        } catch (const std::exception &e) {
            return errorText(e);
        }
        return QStringLiteral("no failure");
    }

    // Each operation uses id "1" and a body that passes the checks, so only the scripted reply
    // decides the outcome. An unknown name stops the test run through qFatal.
    void run(const QString &operation)
    {
        ProductService &service = m_fixture->products();
        const Json valid = parsed(R"({"product_code": "TEA-1", "name": "Tea Bags"})");
        if (operation == QLatin1String("getProducts"))
            testing::await(service.getProducts());
        else if (operation == QLatin1String("getProduct"))
            testing::await(service.getProduct(QStringLiteral("1")));
        else if (operation == QLatin1String("createProduct"))
            testing::await(service.createProduct(valid));
        else if (operation == QLatin1String("updateProduct"))
            testing::await(service.updateProduct(QStringLiteral("1"), valid));
        else if (operation == QLatin1String("deleteProduct"))
            testing::await(service.deleteProduct(QStringLiteral("1")));
        else
            qFatal("unknown operation");
    }

    std::unique_ptr<CatalogueFixture> m_fixture;
};

TESOKA_TEST(ProductServiceTest);
#include "ProductServiceTest.moc"
