/*
 * Checks the expense client, the model readers and the list notifier against the fixture's backend
 * double, mostly through the recorded request queries and bodies and through the text errorText
 * gives for each failure. expenseJson builds a complete expense in backend form for the reader
 * tests, and failureText awaits a task and turns whatever it throws into that text. Data-driven
 * slots pair a _data table with a test that fetches one row's columns per run. The offline test
 * sets up a scoped store, the shop database and the offline queue, in that order, before refusing
 * the port.
 */
#include "ExpenseFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "features/expenses/services/ExpenseFailure.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QTest>

using expenses::Expense;
using expenses::ExpenseCategory;
using testing::await;

// Lets BackendReply be used as a QTest data column, which failuresReadAsTheirTexts_data needs.
Q_DECLARE_METATYPE(BackendReply)

namespace {

// An expense as the backend writes one, with these members replaced.
Json expenseJson(const Json &members = Json::object())
{
    // The baseline has a null description, the amount as text, a paid state and UTC timestamps, so
    // each reader row changes one member from a known good value.
    Json expense{{"id", "e1"},
                 {"title", "Rent"},
                 {"description", nullptr},
                 {"amount", "1500.50"},
                 {"incurred_on", "2024-03-05"},
                 {"payment_method", "Cash"},
                 {"is_paid", true},
                 {"payment_date", "2024-03-06T10:00:00Z"},
                 {"created_at", "2024-03-05T23:30:00Z"},
                 {"updated_at", "2024-03-05T23:30:00Z"}};
    // Each given member overwrites a baseline key or adds a new one.
    for (const auto &[key, value] : members.items())
        expense[key] = value;
    return expense;
}

// The text of the failure a task ends with.
template<class T>
QString failureText(QCoro::Task<T> task)
{
    try {
        // await rethrows here whatever the task failed with.
        await(std::move(task));
    } catch (...) {
        // errorText turns the caught exception into the text a user would see.
        return errorText(std::current_exception());
    }
    // A sentinel, so comparing against an expected failure text fails visibly when the task
    // succeeds.
    return QStringLiteral("<no failure>");
}

} // namespace

// The expense client against the backend double: queries, bodies, readers,
// success statuses and failure texts.
class ExpenseServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsAnExpense_data()
    {
        QTest::addColumn<QString>("member");
        // Each value is parsed with Json::parse, so strings need their own quotes, as in
        // "\"abc\"".
        QTest::addColumn<QString>("value"); // JSON text; "absent" removes it
        // The outcome picks the check: "fails", "amount N", "unpaid", "no payment date", or an
        // incurred date ending "local" or "utc".
        QTest::addColumn<QString>("outcome");
        // An amount given as the text "1500.50" reads as the number 1500.5.
        QTest::newRow("amount as text") << "amount" << "\"1500.50\"" << "amount 1500.5";
        QTest::newRow("amount as number") << "amount" << "250" << "amount 250";
        QTest::newRow("amount not a number") << "amount" << "\"abc\"" << "fails";
        QTest::newRow("no is_paid") << "is_paid" << "absent" << "unpaid";
        // An is_paid that is missing or null reads as unpaid.
        QTest::newRow("null is_paid") << "is_paid" << "null" << "unpaid";
        QTest::newRow("title missing") << "title" << "absent" << "fails";
        // A numeric id is rejected, not converted to text.
        QTest::newRow("id a number") << "id" << "7" << "fails";
        // A bare date reads as local time, while a zoned time is kept in UTC, so 23:30Z still
        // falls on 5 March.
        QTest::newRow("bare date local") << "incurred_on" << "\"2024-03-05\"" << "incurred 2024-03-05 local";
        QTest::newRow("zoned time kept in UTC") << "incurred_on" << "\"2024-03-05T23:30:00Z\""
                                                << "incurred 2024-03-05 utc";
        QTest::newRow("no payment date") << "payment_date" << "null" << "no payment date";
    }
    void readsAnExpense()
    {
        QFETCH(QString, member);
        QFETCH(QString, value);
        QFETCH(QString, outcome);
        Json json = expenseJson();
        // "absent" erases the member; any other value replaces it.
        if (value == QLatin1String("absent"))
            json.erase(member.toStdString());
        else
            json[member.toStdString()] = Json::parse(value.toStdString());
        if (outcome == QLatin1String("fails")) {
            QVERIFY_THROWS_EXCEPTION(FormatException, Expense::fromJson(json));
            return;
        }
        const Expense expense = Expense::fromJson(json);
        // mid(7) skips the seven characters of "amount ", so "amount 250" is compared with 250.
        if (outcome.startsWith(QLatin1String("amount ")))
            QCOMPARE(expense.amount, outcome.mid(7).toDouble());
        else if (outcome == QLatin1String("unpaid"))
            QVERIFY(!expense.isPaid);
        else if (outcome == QLatin1String("no payment date"))
            QVERIFY(!expense.paymentDate);
        else {
            QCOMPARE(expense.incurredOn.date(), QDate(2024, 3, 5));
            QCOMPARE(expense.incurredOn.timeSpec(), outcome.endsWith(QLatin1String("utc")) ? Qt::UTC : Qt::LocalTime);
        }
    }

    // A category without is_active reads as active.
    void aCategoryWithoutIsActiveIsActive()
    {
        const ExpenseCategory category = ExpenseCategory::fromJson(
            Json{{"id", "c1"}, {"name", "Rent"}, {"created_at", "2024-03-05T10:00:00Z"}, {"updated_at", "2024-03-05T10:00:00Z"}});
        QVERIFY(category.isActive);
    }

    void listQuerySendsOnlyTheGivenFilters_data()
    {
        // row indexes the filters array in the test body, because designated-initialiser structs
        // cannot be table columns here.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("query");
        QTest::newRow("none") << 0 << "";
        // An empty search string sends no search key, the same as no filters at all.
        QTest::newRow("empty search") << 1 << "";
        QTest::newRow("start date alone") << 2 << "incurred_on__gte=2024-03-01";
        QTest::newRow("one-day range") << 3 << "incurred_on__gte=2024-03-05&incurred_on__lte=2024-03-05";
        // Keys follow a fixed order regardless of which filters are set.
        QTest::newRow("all, in order") << 4
                                       << "category_id=c1&payment_method=Mobile Money&search=rent"
                                          "&incurred_on__gte=2024-03-01&incurred_on__lte=2024-03-31&ordering=-incurred_on";
    }
    void listQuerySendsOnlyTheGivenFilters()
    {
        QFETCH(int, row);
        QFETCH(QString, query);
        const QDateTime march1(QDate(2024, 3, 1), QTime(0, 0));
        const QDateTime march5(QDate(2024, 3, 5), QTime(0, 0));
        // Designated initialisers must follow ExpenseFilters' member order, which is why the
        // fields appear in this order in each entry.
        const ExpenseFilters filters[] = {
            {},
            {.search = QString()},
            {.startDate = march1},
            {.startDate = march5, .endDate = march5},
            {.categoryId = QStringLiteral("c1"), .paymentMethod = QStringLiteral("Mobile Money"),
             .search = QStringLiteral("rent"), .startDate = march1, .endDate = QDateTime(QDate(2024, 3, 31), QTime(0, 0)),
             .ordering = QStringLiteral("-incurred_on")},
        };
        // No screen or notifier is shown, so the service's call is the only GET, and the list
        // holds exactly one query.
        ExpenseFixture f;
        await(f.service().getExpenses(filters[row]));
        QCOMPARE(f.listQueries(), QStringList{query});
    }

    void listFiltersOnTheBackendDouble()
    {
        ExpenseFixture f;
        f.seed({{"title", "Office rent"}, {"incurred_on", "2024-03-01"}, {"category_id", json::toStd(f.categoryIds[0])}});
        f.seed({{"title", "Water"}, {"description", "March rent of the tank"}, {"incurred_on", "2024-03-10"}});
        f.seed({{"title", "Fuel"}, {"incurred_on", "2024-03-20"}, {"payment_method", "Card"}});
        const auto titles = [](const QList<Expense> &rows) {
            QStringList list;
            for (const auto &row : rows)
                list << row.title;
            return list;
        };
        // The search ignores case and matches the description as well: "Water" matches through
        // "March rent of the tank".
        QCOMPARE(titles(await(f.service().getExpenses({.search = QStringLiteral("RENT")}))),
                 (QStringList{"Office rent", "Water"}));
        // From 10 March, newest first: Fuel (20th), then Water (10th); Office rent (1st) falls
        // before the start date.
        QCOMPARE(titles(await(f.service().getExpenses({.startDate = QDateTime(QDate(2024, 3, 10), QTime(0, 0)),
                                                       .ordering = QStringLiteral("-incurred_on")}))),
                 (QStringList{"Fuel", "Water"}));
        QCOMPARE(titles(await(f.service().getExpenses({.paymentMethod = QStringLiteral("Card")}))), QStringList{"Fuel"});
        // The reply fills in categoryName from the category id, here the fixture's first category,
        // "Rent".
        const Expense rent = await(f.service().getExpenses({.categoryId = f.categoryIds[0]})).value(0);
        QCOMPARE(rent.categoryName, std::optional<QString>(QStringLiteral("Rent")));
    }

    void anUnpaidExpenseWithoutCategoryIsPostedWithFiveKeys()
    {
        ExpenseFixture f;
        // An unpaid expense without a category posts exactly five keys; the 18:00 time is cut to
        // the date.
        const Expense created = await(f.service().createExpense(
            {.title = QStringLiteral("Rent"), .amount = 1500.5, .incurredOn = QDateTime(QDate(2024, 3, 5), QTime(18, 0)),
             .paymentMethod = QStringLiteral("Cash")}));
        const auto post = f.fx.backend.lastRequest("POST", "/expenses/");
        QVERIFY(post);
        QCOMPARE(QString::fromUtf8(post->body),
                 QStringLiteral(R"({"title":"Rent","amount":1500.5,"incurred_on":"2024-03-05","payment_method":"Cash","is_paid":false})"));
        QCOMPARE(created.title, QStringLiteral("Rent"));
        // The creator name comes from the double's signed-in user.
        QCOMPARE(created.createdByName, std::optional<QString>(QStringLiteral("admin")));
    }

    void aPaidExpenseCarriesItsPaymentDateAndCategory()
    {
        ExpenseFixture f;
        // The second argument is the idempotency key.
        const Expense created = await(f.service().createExpense(
            {.title = QStringLiteral("Water"), .amount = 42000, .incurredOn = QDateTime(QDate(2024, 3, 5), QTime(9, 0)),
             .paymentMethod = QStringLiteral("Cheque"), .isPaid = true,
             .paymentDate = QDateTime(QDate(2024, 3, 7), QTime(0, 0)), .categoryId = f.categoryIds[1]},
            QStringLiteral("key-1")));
        const auto post = f.fx.backend.lastRequest("POST", "/expenses/");
        // The whole number 42000 is written as 42000.0, the payment date as a date only, and the
        // category id last.
        QCOMPARE(QString::fromUtf8(post->body),
                 QStringLiteral(R"({"title":"Water","amount":42000.0,"incurred_on":"2024-03-05","payment_method":"Cheque",)"
                                R"("is_paid":true,"payment_date":"2024-03-07","category_id":"%1"})").arg(f.categoryIds[1]));
        QCOMPARE(post->header("Idempotency-Key"), QByteArray("key-1"));
        // The second category is named "Utilities".
        QCOMPARE(created.categoryName, std::optional<QString>(QStringLiteral("Utilities")));
    }

    void failuresReadAsTheirTexts_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("text");
        // A JSON detail message is shown as written.
        QTest::newRow("detail") << "create" << BackendReply::json(400, Json{{"detail", "Title is required."}})
                                << "Title is required.";
        QTest::newRow("html 500") << "list" << BackendReply::html(500, "<html><body>Server Error</body></html>")
                                  << "Request failed with status: 500";
        // Field errors without a detail fall back to the generic status text.
        QTest::newRow("field errors") << "create" << BackendReply::json(400, Json{{"title", {"Required."}}})
                                      << "Request failed with status: 400";
        // A 200 carrying an object where a list is expected is a format failure.
        QTest::newRow("paged object") << "list" << BackendReply::json(200, Json{{"results", Json::array()}})
                                      << "FormatException: Expected a list";
        // A create answered with 200 counts as failed even though the body is a valid expense.
        QTest::newRow("create answered 200") << "create" << BackendReply::json(200, expenseJson())
                                             << "Exception: Failed to create expense";
        // A list answered with 203 counts as failed.
        QTest::newRow("list answered 203") << "list" << BackendReply::json(203, Json::array())
                                           << "Exception: Failed to load expenses";
        QTest::newRow("one answered 404") << "one" << BackendReply::detail(404, "Not found.") << "Not found.";
        QTest::newRow("categories object") << "categories" << BackendReply::json(200, Json::object())
                                           << "FormatException: Expected a list";
    }
    void failuresReadAsTheirTexts()
    {
        QFETCH(QString, operation);
        QFETCH(BackendReply, reply);
        QFETCH(QString, text);
        ExpenseFixture f;
        // One scripted reply for any method on the route that the operation uses.
        f.fx.backend.scriptAlways("*", operation == QLatin1String("one") ? "/expenses/e1/"
                                       : operation == QLatin1String("categories") ? "/expense-categories/"
                                                                                  : "/expenses/",
                                  reply);
        ExpenseService &service = f.service();
        if (operation == QLatin1String("create"))
            QCOMPARE(failureText(service.createExpense({.title = QStringLiteral("Rent"), .amount = 1,
                                                        .incurredOn = Clock::now(), .paymentMethod = QStringLiteral("Cash")})),
                     text);
        else if (operation == QLatin1String("list"))
            QCOMPARE(failureText(service.getExpenses()), text);
        else if (operation == QLatin1String("one"))
            QCOMPARE(failureText(service.getExpense(QStringLiteral("e1"))), text);
        else
            QCOMPARE(failureText(service.getCategories()), text);
    }

    void aClosedPortFailsAsNoConnection()
    {
        ExpenseFixture f;
        // A refused connection reads as "No internet connection".
        f.fx.backend.refuse();
        QCOMPARE(failureText(f.service().getExpenses()), QStringLiteral("No internet connection"));
    }

    void markAsUnpaidRefusesWithoutARequest()
    {
        ExpenseFixture f;
        const Json paid = f.seed({{"title", "Rent"}, {"is_paid", true}});
        // Reading list() creates the notifier; this waits for its first load before the count
        // below is taken.
        QTRY_VERIFY(!f.list().state().isLoading);
        const int requests = f.fx.backend.requests().size();
        // The notifier refuses without any text prefix, and the row stays listed.
        QCOMPARE(failureText(f.list().markAsUnpaid(json::stringOr(paid, "id"))),
                 QStringLiteral("Unsupported operation: A paid expense cannot be reopened. Void it and create a corrected entry."));
        QCOMPARE(f.fx.backend.requests().size(), requests);
        QCOMPARE(f.listedTitles(), QStringList{"Rent"});
    }

    void settleSendsTodayAndReloads()
    {
        ExpenseFixture f;
        // 23:50 on 9 March checks that the payment date is that local day.
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2024, 3, 9), QTime(23, 50))));
        const Json water = f.seed({{"title", "Water"}});
        const QString id = json::stringOr(water, "id");
        QTRY_VERIFY(!f.list().state().isLoading);
        await(f.list().markAsPaid(id));
        // Reset before the checks, because a failing QCOMPARE returns early and would otherwise
        // leave the clock pinned.
        Clock::setInstance(nullptr);
        QCOMPARE(f.fx.backend.lastRequest("POST", "/expenses/" + id + "/settle/")->json(),
                 (Json{{"payment_date", "2024-03-09"}}));
        // Two GETs: the notifier's first load and its reload after the settle.
        QCOMPARE(f.fx.backend.requestCount("GET", "/expenses/"), 2);
        QVERIFY(f.list().state().expenses.value(0).isPaid);
    }

    void aFailedSettleOrVoidReloadsNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("settle") << "settle";
        QTest::newRow("void") << "void";
    }
    void aFailedSettleOrVoidReloadsNothing()
    {
        QFETCH(QString, action);
        ExpenseFixture f;
        const QString id = json::stringOr(f.seed({{"title", "Water"}}), "id");
        QTRY_VERIFY(!f.list().state().isLoading);
        // Only this one POST fails; the route is built from the action's name.
        f.fx.backend.scriptOnce("POST", "/expenses/" + id + "/" + action + "/", BackendReply::detail(400, "No."));
        const QString text = action == QLatin1String("settle") ? failureText(f.list().markAsPaid(id))
                                                               : failureText(f.list().voidExpense(id, QStringLiteral("Typo")));
        QCOMPARE(text, QStringLiteral("No."));
        // Just the first load: a failed settle or void does not reload the list.
        QCOMPARE(f.fx.backend.requestCount("GET", "/expenses/"), 1);
    }

    void aVoidedExpenseLeavesTheList()
    {
        ExpenseFixture f;
        const QString id = json::stringOr(f.seed({{"title", "Water"}}), "id");
        f.seed({{"title", "Fuel"}});
        QTRY_VERIFY(!f.list().state().isLoading);
        // An empty reason is refused with its own message.
        QCOMPARE(failureText(f.service().voidExpense(id, QString())), QStringLiteral("A reason is required to void an expense."));
        // The notifier voids the expense and then reloads, so the row disappears.
        await(f.list().voidExpense(id, QStringLiteral("Entered twice")));
        QCOMPARE(f.listedTitles(), QStringList{"Fuel"});
    }

    void aCreateRefusedByAClosedPortIsKeptOnce()
    {
        ExpenseFixture f;
        // The scoped store keeps this test's database and queue state isolated.
        ScopedStore store;
        // The shop database is initialised before the queue.
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        f.fx.backend.refuse();
        try {
            await(f.service().createExpense({.title = QStringLiteral("Rent"), .amount = 10,
                                             .incurredOn = Clock::now(), .paymentMethod = QStringLiteral("Cash")}));
            // Reaching this line means no failure was thrown.
            QFAIL("the create succeeded");
        } catch (const ExpenseFailure &failure) {
            // The failure marks the write as kept, and its text says the change will be sent
            // later.
            QVERIFY(failure.isKeptWrite());
            QCOMPARE(failure.toString(),
                     QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns."));
        }
        const auto pending = OfflineQueueService::instance().getPendingRequests();
        // Exactly one queued POST: the refused create is kept once, not repeated.
        QCOMPARE(pending.size(), size_t(1));
        QCOMPARE(pending.front().method, QStringLiteral("POST"));
    }

    void theContainerDropsOneExpenseMember()
    {
        ExpenseFixture f;
        const QString id = json::stringOr(f.seed({{"title", "Water"}}), "id");
        const QString other = json::stringOr(f.seed({{"title", "Fuel"}}), "id");
        // expenseProvider keeps one member per id; reading each one fetches that expense.
        QCOMPARE(await(f.fx.container.read(expenseProvider, id).future()).title, QStringLiteral("Water"));
        await(f.fx.container.read(expenseProvider, other).future());
        // Dropping one id removes only that member.
        f.fx.container.drop(expenseProvider, id);
        QVERIFY(!f.fx.container.exists(expenseProvider, id));
        QVERIFY(f.fx.container.exists(expenseProvider, other));
        await(f.fx.container.read(expenseProvider, id).future());
        // Reading the dropped id again fetches it anew, so its GET count is two.
        QCOMPARE(f.fx.backend.requestCount("GET", "/expenses/" + id + "/"), 2);
    }
};

// Registers the test class with the test runner.
TESOKA_TEST(ExpenseServiceTest);
#include "ExpenseServiceTest.moc"
