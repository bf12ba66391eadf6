/*
 * Runs CategoryService and UnitService over real HTTP against the backend double, which serves the
 * demo catalogue. A fresh CatalogueFixture is built for each test. The tests check the queries
 * sent, the reply shapes the list call accepts, that write bodies pass through as given, and the
 * text each failure reads as.
 */
#include "CatalogueFixture.h"

#include "support/TestRunner.h"

#include <QTest>

// Registers BackendReply so it can be a QTest data column.
Q_DECLARE_METATYPE(BackendReply)

namespace {

QStringList categoryNames(const QList<CategoryModel> &categories)
{
    QStringList names;
    for (const auto &category : categories)
        names << category.name;
    return names;
}

} // namespace

// CategoryService and UnitService against the backend double.
class CategoryUnitServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A new fixture per test keeps scripted replies and collection changes from leaking into the
    // next test.
    void init() { m_fixture = std::make_unique<CatalogueFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // The demo has four active categories and four units. Each list request carries is_active=true
    // as its only query item.
    void activeListsAreAskedFor()
    {
        const auto categories = testing::await(m_fixture->categories().getCategories());
        QCOMPARE(categoryNames(categories), (QStringList{"Beverages", "Snacks", "Household", "Personal Care"}));
        const auto units = testing::await(m_fixture->units().getUnits());
        QCOMPARE(units.size(), 4);
        QCOMPARE(units.first().displayName(), QStringLiteral("Piece (pcs)"));
        QCOMPARE(CatalogueFixture::queryText(*m_fixture->backend.lastRequest("GET", "/categories/")),
                 QStringLiteral("is_active=true"));
        QCOMPARE(CatalogueFixture::queryText(*m_fixture->backend.lastRequest("GET", "/units/")),
                 QStringLiteral("is_active=true"));
    }

    // A bare array and a paged object's "results" are both read. An object without results, null
    // results and a JSON string all give an empty list. A non-list "results" and an item without
    // timestamps throw FormatException.
    void categoryListReplyShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        const QByteArray item = R"({"id": "9", "name": "Tea", "created_at": "2025-01-02T08:00:00Z",
                                    "updated_at": "2025-01-02T08:00:00Z"})";
        QTest::newRow("bare array") << "[" + item + "]" << "Tea";
        QTest::newRow("paged object") << R"({"count": 1, "results": [)" + item + "]}" << "Tea";
        QTest::newRow("object without results") << QByteArray(R"({"count": 0})") << "";
        QTest::newRow("null results") << QByteArray(R"({"results": null})") << "";
        QTest::newRow("text body") << QByteArray(R"("none")") << "";
        QTest::newRow("results not a list")
            << QByteArray(R"({"results": {"id": "9"}})") << "FormatException: \"results\" is not a list";
        QTest::newRow("item without times") << QByteArray(R"([{"id": "9", "name": "Tea"}])")
                                            << "FormatException: Expected text for \"created_at\"";
    }

    void categoryListReplyShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        // Scripted once, so only this call gets the raw body.
        m_fixture->backend.scriptOnce("GET", "/categories/", BackendReply::raw(200, body));
        QString got;
        try {
            got = categoryNames(testing::await(m_fixture->categories().getCategories())).join(',');
        } catch (const std::exception &e) {
            got = errorText(e);
        }
        QCOMPARE(got, outcome);
    }

    // The create body must equal the given map exactly, null description included. The created id
    // is then reused to rename and delete, after which the collection no longer holds it.
    void categoryWritesSendTheMapUnchanged()
    {
        const Json data = {{"name", "Tea"}, {"description", nullptr}, {"is_active", true}};
        const CategoryModel created = testing::await(m_fixture->categories().createCategory(data));
        QCOMPARE(created.name, QStringLiteral("Tea"));
        QCOMPARE(m_fixture->backend.lastRequest("POST", "/categories/")->json().dump(), data.dump());

        const CategoryModel renamed =
            testing::await(m_fixture->categories().updateCategory(created.id, {{"name", "Green Tea"}}));
        QCOMPARE(renamed.name, QStringLiteral("Green Tea"));
        testing::await(m_fixture->categories().deleteCategory(created.id));
        QVERIFY(!m_fixture->backend.collection(QStringLiteral("/categories/")).get(created.id));
    }

    // "detail" beats "message", and field errors alone fall back to the status text. A 2xx status
    // that an operation does not accept reads as that operation's own "Failed to ..." message.
    void failuresReadTheBackendsMessage_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("message of a 400") << "createCategory" << BackendReply::json(400, {{"message", "Name taken"}})
                                          << "Name taken";
        QTest::newRow("detail first") << "createUnit"
                                      << BackendReply::json(400, {{"message", "m"}, {"detail", "Symbol taken"}})
                                      << "Symbol taken";
        QTest::newRow("field errors only") << "createUnit"
                                           << BackendReply::json(400, {{"symbol", {"This field is required."}}})
                                           << "Request failed with status: 400";
        QTest::newRow("unexpected 2xx on load") << "getCategories" << BackendReply::json(204, Json::array())
                                                << "Exception: Failed to load categories";
        QTest::newRow("unexpected 2xx on create") << "createCategory" << BackendReply::json(200, Json::object())
                                                  << "Exception: Failed to create category";
        QTest::newRow("unexpected 2xx on update") << "updateCategory" << BackendReply::json(202, Json::object())
                                                  << "Exception: Failed to update category";
        QTest::newRow("unexpected 2xx on delete") << "deleteCategory" << BackendReply::json(200, Json::object())
                                                  << "Exception: Failed to delete category";
        QTest::newRow("unexpected 2xx on units") << "getUnits" << BackendReply::json(203, Json::array())
                                                 << "Exception: Failed to load units";
        QTest::newRow("unexpected 2xx on a unit") << "createUnit" << BackendReply::json(200, Json::object())
                                                  << "Exception: Failed to create unit";
    }

    void failuresReadTheBackendsMessage()
    {
        QFETCH(QString, operation);
        QFETCH(BackendReply, reply);
        QFETCH(QString, text);
        // "*" matches any method, and "/categories/1/" is the path of id "1" used by update and
        // delete, so every operation below gets the scripted reply.
        for (const char *path : {"/categories/", "/categories/1/", "/units/"})
            m_fixture->backend.scriptAlways("*", QString::fromLatin1(path), reply);
        QCOMPARE(call(operation), text);
    }

private:
    // Dispatches on the operation name and returns the failure text, or "no failure". The shared
    // map includes a symbol so it is also valid for a unit.
    QString call(const QString &operation)
    {
        CategoryService &categories = m_fixture->categories();
        UnitService &units = m_fixture->units();
        const Json data = {{"name", "Tea"}, {"symbol", "t"}};
        const QString id = QStringLiteral("1");
        if (operation == QLatin1String("getCategories"))
            return CatalogueFixture::failureOf(categories.getCategories());
        if (operation == QLatin1String("createCategory"))
            return CatalogueFixture::failureOf(categories.createCategory(data));
        if (operation == QLatin1String("updateCategory"))
            return CatalogueFixture::failureOf(categories.updateCategory(id, data));
        if (operation == QLatin1String("deleteCategory"))
            return CatalogueFixture::failureOf(categories.deleteCategory(id));
        if (operation == QLatin1String("getUnits"))
            return CatalogueFixture::failureOf(units.getUnits());
        if (operation == QLatin1String("createUnit"))
            return CatalogueFixture::failureOf(units.createUnit(data));
        // An unlisted operation name aborts the run instead of reporting a misleading result.
        qFatal("unknown operation");
    }

    std::unique_ptr<CatalogueFixture> m_fixture;
};

TESOKA_TEST(CategoryUnitServiceTest);
#include "CategoryUnitServiceTest.moc"
