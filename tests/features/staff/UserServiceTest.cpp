/*
 * Tests the user service and the list notifier against the backend. Covered: the body a create
 * sends for each role, the message each failing operation gives, the accepted list reply shapes,
 * query order, when writes reload the list, and that only the latest load settles it. Also
 * covered: detail caching and its drop after an update, the reset on sign-out, offline writes, and
 * sign-in after deactivation. failureOf runs a task to its end and returns both forms of its
 * error. keysOf lists a body's keys in order, so tests check which keys are sent and their order.
 */
#include "StaffFixture.h"

#include "core/utils/ErrorMessages.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// The failure of a task as a screen reads it: its text form and getErrorMessage.
template<class T>
std::pair<QString, QString> failureOf(QCoro::Task<T> task)
{
    // If the task throws, both forms come from the same exception; success returns two empty
    // strings, which writesReloadUnfilteredOnlyWhenTheySucceed uses to tell failure from success.
    try {
        testing::await(std::move(task));
    } catch (...) {
        return {errorText(std::current_exception()), getErrorMessage(std::current_exception())};
    }
    return {};
}

QStringList keysOf(const Json &object)
{
    QStringList keys;
    // Keys come in the order items() yields them, so comparing the lists also compares key order.
    for (const auto &[key, value] : object.items())
        keys << json::toQString(key);
    return keys;
}

} // namespace

class UserServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createSendsTheRolesDefaults_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("maxDiscount"); // -1: not sent
        const QStringList base{"username", "password", "role"};
        // A manager gets nine can_ flags and a 50% discount limit; a cashier gets two flags and
        // 10; an admin gets nothing extra; "Manager" with a capital also gets nothing, so the role
        // is compared case-sensitively.
        QTest::newRow("manager") << "manager"
                                 << base + QStringList{"can_add_stock", "can_edit_stock", "can_manage_stock",
                                                       "can_view_reports", "can_manage_expenses", "can_give_discount",
                                                       "can_manage_customers", "can_manage_products", "can_void_sales",
                                                       "max_discount_percentage"}
                                 << 50;
        QTest::newRow("cashier") << "cashier"
                                 << base + QStringList{"can_give_discount", "can_manage_customers", "max_discount_percentage"}
                                 << 10;
        QTest::newRow("admin") << "admin" << base << -1;
        QTest::newRow("another role, compared exactly") << "Manager" << base << -1;
    }
    void createSendsTheRolesDefaults()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, keys);
        QFETCH(int, maxDiscount);
        StaffFixture f;
        const UserModel created = testing::await(f.service().createUser(
            {.username = "newbie", .password = "secret1", .role = role, .firstName = "  ", .lastName = "", .phone = " "}));
        QCOMPARE(created.username, QString("newbie"));
        const Json body = f.fx.backend.lastRequest("POST", "/accounts/")->json();
        QCOMPARE(keysOf(body), keys);
        for (const auto &[key, value] : body.items()) {
            // Each permission flag sent is true.
            if (QByteArray::fromStdString(key).startsWith("can_"))
                QCOMPARE(value, Json(true));
        }
        // -1 marks rows whose discount limit is not checked.
        if (maxDiscount >= 0)
            QCOMPARE(body["max_discount_percentage"], Json(maxDiscount));
    }

    void createSendsOnlyTheGivenTexts()
    {
        StaffFixture f;
        testing::await(f.service().createUser({.username = "ann", .password = "secret1", .role = "admin",
                                               .email = "ann@shop.test", .lastName = "Lee", .phone = "0700"}));
        const Json body = f.fx.backend.lastRequest("POST", "/accounts/")->json();
        // Only the given texts are sent, after username, password and role; the missing first name
        // sends no key.
        QCOMPARE(keysOf(body), (QStringList{"username", "password", "role", "email", "last_name", "phone"}));
        QCOMPARE(body["phone"], Json("0700"));
    }

    void failuresReadAsTheOperationSays_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");

        // A 400 on create with an object gives one line per member, with the values joined by ",
        // "; a text body gives "Validation error: " plus the text.
        QTest::newRow("create 400 lists each member")
            << "create" << 400 << QByteArray(R"({"username": ["a", "b"], "phone": "c"})")
            << "username: a, b\nphone: c";
        QTest::newRow("create 400 of text") << "create" << 400 << QByteArray("\"taken\"") << "Validation error: taken";
        QTest::newRow("create 500") << "create" << 500 << QByteArray("{}")
                                    << "Failed to create user: Server error. Please try again later.";
        // A 400 on update shows the whole body's text form, while a 403 on update or delete
        // ignores the body's detail.
        QTest::newRow("update 400 shows the body's text form")
            << "update" << 400 << QByteArray(R"({"email": ["bad"], "x": null})") << "Validation error: {email: [bad], x: null}";
        QTest::newRow("update 403 is generic")
            << "update" << 403 << QByteArray(R"({"detail": "No."})") << "Failed to update user: Access forbidden. You don't have permission.";
        QTest::newRow("delete 400") << "delete" << 400 << QByteArray(R"({"detail": "No."})") << "Cannot delete this user";
        QTest::newRow("delete 403 is generic")
            << "delete" << 403 << QByteArray(R"({"detail": "Forbidden here."})") << "Failed to delete user: Access forbidden. You don't have permission.";
        QTest::newRow("reset 403") << "reset" << 403 << QByteArray("{}") << "Only owners can reset passwords";
        // A reset 400 uses the body's "error" when it is text and a fixed message otherwise; a
        // body that is not an object gives the invalid-format message.
        QTest::newRow("reset 400 with an error") << "reset" << 400 << QByteArray(R"({"error": "No e-mail."})") << "No e-mail.";
        QTest::newRow("reset 400 without one") << "reset" << 400 << QByteArray(R"({"detail": "x"})") << "Cannot reset password";
        QTest::newRow("reset 400 with a null one") << "reset" << 400 << QByteArray(R"({"error": null})") << "Cannot reset password";
        QTest::newRow("reset 400 not an object") << "reset" << 400 << QByteArray("[1]") << "Invalid data format received.";
        QTest::newRow("toggle 403") << "toggle" << 403 << QByteArray("{}") << "You do not have permission to modify this user";
        QTest::newRow("toggle 400 without an error") << "toggle" << 400 << QByteArray("{}") << "Cannot modify this user";
        QTest::newRow("read 404") << "read" << 404 << QByteArray(R"({"detail": "Not found."})") << "Failed to load user: Resource not found.";
    }
    void failuresReadAsTheOperationSays()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        StaffFixture f;
        const QString id = StaffFixture::idOf(f.john);
        const QString one = "/accounts/" + id + "/";
        const std::map<QString, std::pair<QString, QString>> requests{
            {"create", {"POST", "/accounts/"}},        {"update", {"PATCH", one}},
            {"delete", {"DELETE", one}},               {"read", {"GET", one}},
            {"reset", {"POST", one + "reset_password/"}}, {"toggle", {"POST", one + "toggle_active/"}}};
        // The map picks the method and path for the operation, so the one scripted reply fails
        // exactly that call.
        const auto &[method, path] = requests.at(operation);
        f.fx.backend.scriptOnce(method, path, BackendReply::raw(status, body));
        UserService &service = f.service();
        std::pair<QString, QString> failure;
        if (operation == "create")
            failure = failureOf(service.createUser({.username = "zed", .password = "secret1", .role = "cashier"}));
        else if (operation == "update")
            failure = failureOf(service.updateUser(id, Json{{"role", "manager"}}));
        else if (operation == "delete")
            failure = failureOf(service.deleteUser(id));
        else if (operation == "read")
            failure = failureOf(service.getUser(id));
        else if (operation == "reset")
            failure = failureOf(service.resetPassword(id));
        else
            failure = failureOf(service.toggleUserActive(id));
        QCOMPARE(failure.second, message);
        // Every text form is "Exception: " plus the message, except in the invalid-format row,
        // whose text form is not compared.
        if (message != QLatin1String("Invalid data format received."))
            QCOMPARE(failure.first, "Exception: " + message);
    }

    void listRepliesOfEveryShape_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("usernames");
        const QByteArray one = R"({"id": "1", "username": "ann", "role": "admin"})";
        // Both a page with results and a bare array are read; any other shape gives an empty list
        // rather than a failure.
        QTest::newRow("page") << QByteArray(R"({"count": 1, "results": [)" + one + "]}") << QStringList{"ann"};
        QTest::newRow("bare array") << QByteArray("[" + one + "]") << QStringList{"ann"};
        QTest::newRow("object without results") << QByteArray(R"({"count": 0})") << QStringList{};
        QTest::newRow("a number") << QByteArray("7") << QStringList{};
        QTest::newRow("a text") << QByteArray("\"none\"") << QStringList{};
    }
    void listRepliesOfEveryShape()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, usernames);
        StaffFixture f;
        f.fx.backend.scriptOnce("GET", "/accounts/", BackendReply::raw(200, body));
        QStringList read;
        for (const UserModel &user : testing::await(f.service().getUsers()))
            read << user.username;
        QCOMPARE(read, usernames);
    }

    void resultsThatAreNoListFailTheLoad()
    {
        StaffFixture f;
        // Results that are present but not a list do fail the load, and the notifier keeps that
        // failure as its state.
        f.fx.backend.scriptOnce("GET", "/accounts/", BackendReply::raw(200, R"({"results": {}})"));
        testing::await(f.users().loadUsers());
        QVERIFY(f.users().value().hasError());
        QCOMPARE(getErrorMessage(f.users().value().error()), QString("Invalid data format received."));
    }

    void listQueryKeepsItsOrderAndDropsEmptyFilters()
    {
        StaffFixture f;
        testing::await(f.service().getUsers(QString("cashier"), QString("jo")));
        testing::await(f.service().getUsers(QString(""), QString("")));
        // Search comes before role, and empty strings send no key, like absent filters.
        QCOMPARE(f.listQueries(), (QStringList{"page=1&page_size=50&search=jo&role=cashier", "page=1&page_size=50"}));
    }

    void aFailedListLoadKeepsTheRaisedError()
    {
        StaffFixture f;
        f.fx.backend.scriptOnce("GET", "/accounts/", BackendReply::json(500, Json::object()));
        testing::await(f.users().loadUsers());
        // The notifier keeps the raised exception itself, so its text form still reads in full.
        QCOMPARE(errorText(f.users().value().error()),
                 QString("Exception: Failed to load users: Server error. Please try again later."));
    }

    void writesReloadUnfilteredOnlyWhenTheySucceed()
    {
        StaffFixture f;
        // The cashier filter leaves two accounts. The refused create starts no reload and keeps
        // those two; the successful toggle reloads with no filter and gives all four.
        testing::await(f.users().loadUsers(QString("cashier")));
        f.fx.backend.scriptOnce("POST", "/accounts/", BackendReply::json(400, Json{{"username", Json::array({"taken"})}}));
        QVERIFY(!failureOf(f.users().createUser({.username = "x12", .password = "secret1", .role = "cashier"})).first.isEmpty());
        QCOMPARE(f.listQueries().size(), 1);
        QCOMPARE(f.users().value().value().size(), 2);
        testing::await(f.users().toggleUserActive(StaffFixture::idOf(f.grace)));
        QCOMPARE(f.listQueries().last(), QString("page=1&page_size=50"));
        QCOMPARE(f.users().value().value().size(), 4); // the admin, sarah, john and grace
    }

    void onlyTheLatestLoadSettlesTheList()
    {
        StaffFixture f;
        f.fx.backend.scriptOnce("GET", "/accounts/", BackendReply::route().held());
        // The search's GET is held while the cashier load completes; once released, its late reply
        // does not replace the two cashiers.
        auto search = f.users().loadUsers(std::nullopt, QString("sarah"));
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        testing::await(f.users().loadUsers(QString("cashier")));
        f.fx.backend.releaseHeldRequests();
        testing::await(std::move(search));
        QCOMPARE(f.users().value().value().size(), 2);
        QCOMPARE(f.users().value().value().first().username, QString("john"));
    }

    void detailIsFetchedOnceAndDroppedByAnUpdate()
    {
        StaffFixture f;
        const QString id = StaffFixture::idOf(f.sarah);
        const QString path = "/accounts/" + id + "/";
        QCOMPARE(testing::await(f.fx.container.read(userDetailProvider, id).future()).lastName, std::optional<QString>("Atim"));
        // The second read comes from the cache (one GET); the update drops the entry, so the next
        // read fetches the new last name (two GETs).
        QCOMPARE(testing::await(f.fx.container.read(userDetailProvider, id).future()).lastName, std::optional<QString>("Atim"));
        QCOMPARE(f.fx.backend.requestCount("GET", path), 1);
        testing::await(f.users().updateUser(id, Json{{"last_name", "Okot"}}));
        QTRY_VERIFY(!f.fx.container.exists(userDetailProvider, id));
        QCOMPARE(testing::await(f.fx.container.read(userDetailProvider, id).future()).lastName, std::optional<QString>("Okot"));
        QCOMPARE(f.fx.backend.requestCount("GET", path), 2);
    }

    void signingOutDropsTheStaffState()
    {
        StaffFixture f;
        const QString id = StaffFixture::idOf(f.sarah);
        testing::await(f.users().loadUsers());
        testing::await(f.fx.container.read(userDetailProvider, id).future());
        // Dropping shop data removes both providers; reading the notifier again builds a fresh one
        // that waits in the loading state.
        f.fx.container.dropShopData();
        QVERIFY(!f.fx.container.exists(usersProvider));
        QVERIFY(!f.fx.container.exists(userDetailProvider, id));
        QVERIFY(f.users().value().isLoading()); // built afresh, loading until a screen loads
        // Loading once more ends that loading state; a list GET was already sent, so without it
        // the fixture's destructor would wait for a load that never finishes.
        testing::await(f.users().loadUsers());
    }

    void aCreateWithoutNetworkIsNeverKept()
    {
        StaffFixture f;
        // With the backend refusing connections, a create fails with the network message and
        // nothing is queued.
        f.fx.backend.refuse();
        const auto failure = failureOf(f.service().createUser({.username = "newbie", .password = "secret1", .role = "cashier"}));
        QCOMPARE(failure.second, QString("Failed to create user: No internet connection. Please check your network."));
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
    }

    void aKeptWriteShowsTheKeptTextAlone()
    {
        StaffFixture f;
        f.fx.backend.refuse();
        const auto failure = failureOf(f.service().deleteUser(StaffFixture::idOf(f.john)));
        // A delete made offline is queued (one pending request), and its message is the queued
        // text alone, without the "Failed to delete user" prefix.
        QCOMPARE(failure.second,
                 QString("No internet connection. Your change was saved and will be sent when the connection returns."));
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
    }

    void aDeactivatedAccountCannotSignIn()
    {
        StaffFixture f;
        BackendAuth &auth = f.fx.backend.auth();
        QVERIFY(auth.checkCredentials("test-shop", "john", "pass123"));
        // Toggling an active account deactivates it, so its password stops working, while a newly
        // created account can sign in at once.
        testing::await(f.service().toggleUserActive(StaffFixture::idOf(f.john)));
        QVERIFY(!auth.checkCredentials("test-shop", "john", "pass123"));
        testing::await(f.service().createUser({.username = "newbie", .password = "secret1", .role = "cashier"}));
        QVERIFY(auth.checkCredentials("test-shop", "newbie", "secret1"));
    }
};

TESOKA_TEST(UserServiceTest);
#include "UserServiceTest.moc"
