/*
 * Tests SupplierService over SupplierFixture's backend double, one layer below the list notifier.
 * They cover the list query and its filters, the list reply shapes accepted or refused, the paths
 * and bodies of create, update, toggle and delete, and the balance list. They also cover how each
 * failure is logged and then raised, with its user text compared through failureText.
 */
#include "SupplierFixture.h"

#include "support/TestRunner.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// A complete form with the unset optional members as explicit nulls. The write tests compare the
// request body with this Json dumped, member for member.
Json form(const char *name, const char *phone)
{
    return Json{{"name", name}, {"company", nullptr}, {"phone", phone}, {"email", nullptr}, {"address", "Plot 4, Jinja Road"},
                {"notes", nullptr}};
}

} // namespace

class SupplierServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The book holds Supplier 1 and 2 active, Supplier 3 inactive, and an active supplier named
    // with "Acme". So is_active=false keeps only Supplier 3, and is_active=true with "acme" keeps
    // just that supplier, matched whatever the letter case. Query keys come in the order
    // is_active, then search.
    void listQueryAndFilters_data()
    {
        QTest::addColumn<int>("active"); // -1: not given
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        const QString none;
        QTest::newRow("everything") << -1 << none << "" << QStringList{"Supplier 1", "Supplier 2", "Supplier 3", "Acme Traders"};
        QTest::newRow("empty search") << -1 << "" << "" << QStringList{"Supplier 1", "Supplier 2", "Supplier 3", "Acme Traders"};
        QTest::newRow("inactive only") << 0 << none << "is_active=false" << QStringList{"Supplier 3"};
        QTest::newRow("active and search") << 1 << "acme" << "is_active=true&search=acme" << QStringList{"Acme Traders"};
    }
    void listQueryAndFilters()
    {
        QFETCH(int, active);
        QFETCH(QString, search);
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        SupplierFixture fx;
        fx.seed(2);
        fx.seed(1, Json{{"is_active", false}});
        fx.suppliers->add(Json{{"name", "Acme Traders"}, {"balance", "250.00"}});
        // -1 means no filter; any other value is compared with 1, so 0 asks for inactive suppliers
        // only.
        const std::optional<bool> isActive = active < 0 ? std::nullopt : std::optional<bool>(active == 1);
        const auto suppliers = testing::await(
            fx.service().getSuppliers(isActive, search.isNull() ? std::nullopt : std::optional(search)));
        QCOMPARE(fx.lastListQuery(), query);
        QCOMPARE(namesOf(suppliers), names);
    }

    // A bare array is read as the list. A null or missing "results", or a reply that is a plain
    // string, reads as an empty list. "results" as an object, an element that is not an object, or
    // a wrong-kind field fails with the format message.
    void listReplyShapes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("names"); // or the failure text
        QTest::newRow("bare array") << QByteArray(R"([{"name":"A"},{"name":"B"}])") << "A,B";
        QTest::newRow("results null") << QByteArray(R"({"results":null})") << "";
        QTest::newRow("no results") << QByteArray(R"({"detail":"ok"})") << "";
        QTest::newRow("a string") << QByteArray(R"("suppliers")") << "";
        QTest::newRow("results an object") << QByteArray(R"({"results":{"name":"A"}})") << "Invalid data format received.";
        QTest::newRow("active flag as text") << QByteArray(R"({"results":[{"name":"A","is_active":"true"}]})")
                                             << "Invalid data format received.";
        QTest::newRow("element a string") << QByteArray(R"(["A"])") << "Invalid data format received.";
    }
    void listReplyShapes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, names);
        SupplierFixture fx;
        fx.net.backend.scriptOnce("GET", "/suppliers/", BackendReply::raw(200, reply));
        // Rows whose expected text starts with "Invalid" are failures; their log line names the
        // FormatException and is declared ignored before the call.
        if (names.startsWith(QLatin1String("Invalid"))) {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SupplierService\\.getSuppliers error: FormatException: "));
            QCOMPARE(failureText(fx.service().getSuppliers()), names);
        } else {
            QCOMPARE(namesOf(testing::await(fx.service().getSuppliers())).join(QLatin1Char(',')), names);
        }
    }

    // Writes are sent as given: the POST and PUT bodies equal the dumped forms exactly. Toggle
    // posts an empty body to ".../toggle_status/" and returns the supplier now inactive, and
    // delete empties the store. The created supplier comes back active with balance 0.
    void writesGoOutAsGiven()
    {
        SupplierFixture fx;
        const Json data = form("Kampala Grains", "0700 111222");
        const SupplierModel created = testing::await(fx.service().createSupplier(data));
        auto request = fx.net.backend.lastRequest("POST", "/suppliers/");
        QVERIFY(request);
        QCOMPARE(request->body, json::dump(data));
        QCOMPARE(created.name, QStringLiteral("Kampala Grains"));
        QVERIFY(created.isActive);
        QCOMPARE(created.balance, 0.0);

        const Json changed = form("Kampala Grains Ltd", "0700 333444");
        const SupplierModel updated = testing::await(fx.service().updateSupplier(created.id, changed));
        request = fx.net.backend.lastRequest("PUT", "/suppliers/" + created.id + "/");
        QVERIFY(request);
        QCOMPARE(request->body, json::dump(changed));
        QCOMPARE(updated.phone, QStringLiteral("0700 333444"));

        const SupplierModel toggled = testing::await(fx.service().toggleSupplierStatus(created.id));
        request = fx.net.backend.lastRequest("POST", "/suppliers/" + created.id + "/toggle_status/");
        QVERIFY(request);
        QVERIFY(request->body.isEmpty());
        QVERIFY(!toggled.isActive);

        testing::await(fx.service().deleteSupplier(created.id));
        QCOMPARE(fx.net.backend.requestCount("DELETE", "/suppliers/" + created.id + "/"), 1);
        QCOMPARE(fx.suppliers->size(), 0);
    }

    // The balance request carries no query. Of three suppliers, the one at "0.00" is left out,
    // while the text balance "1500.50" and the numeric balance 20 are both read, the first as
    // 1500.5.
    void suppliersWithABalance()
    {
        SupplierFixture fx;
        fx.suppliers->add(Json{{"name", "Owed"}, {"balance", "1500.50"}});
        fx.suppliers->add(Json{{"name", "Settled"}, {"balance", "0.00"}});
        fx.suppliers->add(Json{{"name", "Also owed"}, {"balance", 20}});
        const auto owed = testing::await(fx.service().getSuppliersWithBalance());
        const auto request = fx.net.backend.lastRequest("GET", "/suppliers/with_balance/");
        QVERIFY(request);
        QVERIFY(request->query.isEmpty());
        QCOMPARE(namesOf(owed), QStringList({"Owed", "Also owed"}));
        QCOMPARE(owed.first().balance, 1500.5);
    }

    // Each row makes one call fail, and the expected text is the user message derived from it. A
    // missing name gives "Name: This field is required.", id "404" gives "Not found.", and the 500
    // gives the general server text rather than its "boom" detail.
    void failuresAreLoggedAndPassedOn_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("create without a name") << "createSupplier" << "Name: This field is required.";
        QTest::newRow("update of a missing supplier") << "updateSupplier" << "Not found.";
        QTest::newRow("delete of a missing supplier") << "deleteSupplier" << "Not found.";
        QTest::newRow("toggle of a missing supplier") << "toggleSupplierStatus" << "Not found.";
        QTest::newRow("balances while the server fails") << "getSuppliersWithBalance" << "Server error. Please try again later.";
    }
    void failuresAreLoggedAndPassedOn()
    {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        SupplierFixture fx;
        // Scripted in every row, but only the getSuppliersWithBalance row sends this GET; the
        // other rows fail on the missing name or the unknown id "404".
        fx.net.backend.scriptOnce("GET", "/suppliers/with_balance/", BackendReply::detail(500, "boom"));
        // Each failure is logged as "SupplierService.<operation> error: TransportFailure: ...",
        // with the operation name taken from the row.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^SupplierService\\.%1 error: TransportFailure: ").arg(operation)));
        auto &service = fx.service();
        QString text;
        if (operation == "createSupplier")
            text = failureText(service.createSupplier(Json{{"phone", "0700 111222"}}));
        else if (operation == "updateSupplier")
            text = failureText(service.updateSupplier("404", form("Nobody", "")));
        else if (operation == "deleteSupplier")
            text = failureText(service.deleteSupplier("404"));
        else if (operation == "toggleSupplierStatus")
            text = failureText(service.toggleSupplierStatus("404"));
        else
            text = failureText(service.getSuppliersWithBalance());
        QCOMPARE(text, message);
    }
};

TESOKA_TEST(SupplierServiceTest);
#include "SupplierServiceTest.moc"
