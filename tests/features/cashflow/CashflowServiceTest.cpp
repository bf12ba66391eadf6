/*
 * Calls CashflowService directly against the backend double and checks three things: the models it
 * decodes, the requests it sends (query pairs, paths, bodies and headers), and the exact text of
 * its failures. Each test builds a fresh CashflowFixture, then either seeds entries or scripts a
 * reply for one path before awaiting a service coroutine. Failures are turned into text by
 * failureText, so expected messages can be compared whole or by prefix. Data-driven cases use
 * QTest tables, which is why BackendReply is declared as a metatype. The last test sets up the
 * local store and the offline queue to check a write that is kept while the backend refuses
 * connections.
 */
#include "CashflowFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/utils/ErrorMessages.h"
#include "features/shared/services/CashflowFailure.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QTest>

using testing::await;

// Registers BackendReply with Qt's metatype system, which QTest::addColumn needs to use it as a
// data column.
Q_DECLARE_METATYPE(BackendReply)

namespace {

// The text form of the failure a task ends with.
template<class T>
QString failureText(QCoro::Task<T> task)
{
    // Awaits the task to its end. Any exception is caught and turned into its display text with
    // errorText.
    try {
        await(std::move(task));
    } catch (...) {
        return errorText(std::current_exception());
    }
    // Returned only when the task succeeds, so a QCOMPARE against a failure text shows a readable
    // mismatch.
    return QStringLiteral("<no failure>");
}

// Both paths end in a slash. Per-entry paths are built by appending the id and another segment,
// e.g. "/cashflow-categories/" + id + "/".
const QString listPath = QStringLiteral("/cashflow/");
const QString categoriesPath = QStringLiteral("/cashflow-categories/");

} // namespace

// The cash-book client against the backend double: list shapes, queries,
// paths and bodies, and the failure texts.
class CashflowServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listRepliesOfOtherShapesAreEmpty_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Each row is a 200 body with nothing to read: a bare empty array, an empty results array,
        // an object with no results key, or a JSON string. Both list calls must give an empty list
        // rather than fail.
        QTest::newRow("empty array") << QByteArray("[]");
        QTest::newRow("empty results") << QByteArray(R"({"results": []})");
        QTest::newRow("object without results") << QByteArray(R"({"count": 3})");
        QTest::newRow("text") << QByteArray(R"("none")");
    }
    void listRepliesOfOtherShapesAreEmpty()
    {
        QFETCH(QByteArray, body);
        CashflowFixture f;
        // scriptAlways answers every GET on the path for the whole test, unlike scriptOnce, which
        // answers only the next one.
        f.fx.backend.scriptAlways("GET", listPath, BackendReply::raw(200, body));
        f.fx.backend.scriptAlways("GET", categoriesPath, BackendReply::raw(200, body));
        QVERIFY(await(f.service().getCashflows()).isEmpty());
        QVERIFY(await(f.service().getCategories()).isEmpty());
    }

    void readsEntriesFromResultsAndJoinsTheCategory()
    {
        CashflowFixture f;
        // This entry points at the fixture's "Float" category, so the service fills its category
        // name from that category.
        f.seed({{"description", "Float"}, {"category_id", f.floatId.toStdString()}});
        f.seed({{"description", "Drawer"}});
        const auto entries = await(f.service().getCashflows());
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].categoryName, std::optional<QString>(QStringLiteral("Float")));
        QCOMPARE(entries[1].categoryId, std::nullopt); // posted without a category: still read

        // Overrides the next list reply only: a results object holding just the first stored item,
        // while the store still keeps both. So the count drops to 1 for this call.
        f.fx.backend.scriptOnce("GET", listPath, BackendReply::raw(200, "{\"results\": " + json::dump(Json::array({
            f.entries->items().front()})) + "}"));
        QCOMPARE(await(f.service().getCashflows()).size(), 1);
    }

    void failedListReadsCarryThePrefixAndDetail_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("text");
        const QString prefix = QStringLiteral("Exception: Failed to fetch cashflows: ");
        // Where the failure text comes from: the body's "detail" field, else its "error" field,
        // else, when neither exists, the client's own message for a 500.
        QTest::newRow("detail") << BackendReply::detail(400, "x") << prefix + "x";
        QTest::newRow("error") << BackendReply::json(400, Json{{"error", "y"}}) << prefix + "y";
        QTest::newRow("neither: the client's text")
            << BackendReply::json(500, Json::object()) << prefix + "Server error. Please try again later.";
    }
    void failedListReadsCarryThePrefixAndDetail()
    {
        QFETCH(BackendReply, reply);
        CashflowFixture f;
        // scriptOnce means only this single call receives the failing reply.
        f.fx.backend.scriptOnce("GET", listPath, reply);
        const QString text = failureText(f.service().getCashflows());
        QTEST(text, "text");
    }

    void anUnreadableDateFailsTheWholeList()
    {
        CashflowFixture f;
        f.seed({{"description", "fine"}});
        // A day/month/year date cannot be read, and one bad entry fails the whole list rather than
        // being skipped.
        const Json odd = f.seed({{"transaction_date", "05/03/2025"}});
        QVERIFY(failureText(f.service().getCashflows()).startsWith("Exception: Failed to fetch cashflows: "));
        // The bad-date entry is removed first, so the next failure comes only from the numeric
        // category_id.
        f.entries->remove(json::stringOr(odd, "id"));
        f.seed({{"category_id", 7}});
        // The parse error's own text follows the prefix: category_id must be a string or null, and
        // 7 is a number.
        QCOMPARE(failureText(f.service().getCashflows()),
                 "Exception: Failed to fetch cashflows: FormatException: Expected text or null for \"category_id\"");
        // The category list takes the same path: the 404 detail "gone" follows its own prefix.
        f.fx.backend.scriptOnce("GET", categoriesPath, BackendReply::detail(404, "gone"));
        QCOMPARE(failureText(f.service().getCategories()), "Exception: Failed to fetch cashflow categories: gone");
    }

    void sendsOnlyTheFiltersGiven()
    {
        CashflowFixture f;
        await(f.service().getCashflows({.type = QStringLiteral("out")}));
        // Dates go out as yyyy-MM-dd with the time dropped: 14:30 on 5 March 2025 becomes
        // start_date=2025-03-05.
        await(f.service().getCashflows({.startDate = QDateTime(QDate(2025, 3, 5), QTime(14, 30))}));
        await(f.service().getCashflows({.type = QStringLiteral("in"),
                                        .startDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                                        .endDate = QDateTime(QDate(2025, 3, 31), QTime(23, 0)),
                                        .reconciledOnly = true}));
        // Only the filters that were set appear, in the order type, start_date, end_date,
        // is_reconciled; reconciledOnly true goes out as is_reconciled=true.
        QCOMPARE(f.listQueries(), (QStringList{"type=out", "start_date=2025-03-05",
                                               "type=in&start_date=2025-03-01&end_date=2025-03-31&is_reconciled=true"}));
        // The category type is sent as the single query pair type=income.
        await(f.service().getCategories(QStringLiteral("income")));
        QCOMPARE(f.fx.backend.lastRequest("GET", categoriesPath)->query,
                 (QList<QPair<QString, QString>>{{"type", "income"}}));
    }

    // Checks that the double itself honours the filters, so the notifier tests can trust what it
    // lists.
    void theDoubleFiltersByTypeDatesAndReconciliation()
    {
        CashflowFixture f;
        f.seed({{"description", "a"}, {"type", "in"}, {"transaction_date", "2025-03-01"}, {"is_reconciled", true}});
        f.seed({{"description", "b"}, {"type", "out"}, {"transaction_date", "2025-03-05"}});
        f.seed({{"description", "c"}, {"type", "in"}, {"transaction_date", "2025-03-09"}});
        // Collects the descriptions of the returned entries. It dereferences description, so every
        // entry seeded here carries one.
        const auto described = [&](CashflowFilters filters) {
            QStringList shown;
            for (const auto &entry : await(f.service().getCashflows(filters)))
                shown << *entry.description;
            return shown;
        };
        QCOMPARE(described({.type = QStringLiteral("in")}), (QStringList{"a", "c"}));
        QCOMPARE(described({.reconciledOnly = true}), QStringList{"a"});
        // Both ends of the range count: b on 03-05 and c on 03-09 are shown, and a on 03-01 is
        // left out.
        QCOMPARE(described({.startDate = QDateTime(QDate(2025, 3, 5), QTime()),
                            .endDate = QDateTime(QDate(2025, 3, 9), QTime())}),
                 (QStringList{"b", "c"}));
    }

    void writesGoToTheirPathsWithTheirBodies()
    {
        CashflowFixture f;
        const Json body{{"transaction_date", "2025-03-05"}, {"type", "in"}, {"category_id", f.floatId.toStdString()},
                        {"amount", 2500.75}, {"payment_method", "cash"}};
        // The second argument is sent as the Idempotency-Key header, as the check below shows.
        const CashflowModel created = await(f.service().createCashflow(body, QStringLiteral("key-1")));
        // The amount comes back as the number 2500.75, and the category name is filled from the
        // "Float" category.
        QCOMPARE(created.amount, 2500.75);
        QCOMPARE(created.categoryName, std::optional<QString>(QStringLiteral("Float")));
        const auto post = f.fx.backend.lastRequest("POST", listPath);
        QCOMPARE(post->json(), body);
        QCOMPARE(post->header("Idempotency-Key"), QByteArray("key-1"));

        await(f.service().voidCashflow(created.id, QStringLiteral("Typed twice")));
        // The void goes to the entry's own "/void/" path, with the reason as the only body field.
        QCOMPARE(f.fx.backend.lastRequest("POST", listPath + created.id + "/void/")->json(), (Json{{"reason", "Typed twice"}}));
        QVERIFY(await(f.service().getCashflows()).isEmpty()); // a voided entry leaves the list
        // The id "a/b" is percent-encoded to "a%2Fb", so it stays one path segment. The request
        // still reaches the double, which then rejects it.
        QVERIFY(failureText(f.service().voidCashflow(QStringLiteral("a/b"), QStringLiteral("x")))
                    .startsWith("Exception: Failed to void cashflow: "));
        QVERIFY(f.fx.backend.lastRequest("POST", listPath + "a%2Fb/void/"));

        // A category is created, renamed with a PUT, then deleted, each call going to its own
        // path.
        const Json category{{"name", "Rent"}, {"type", "expense"}, {"description", nullptr}, {"is_active", true}};
        const CashflowCategoryModel made = await(f.service().createCategory(category));
        QCOMPARE(made.name, QStringLiteral("Rent"));
        Json renamed = category;
        renamed["name"] = "Shop rent";
        QCOMPARE(await(f.service().updateCategory(made.id, renamed)).name, QStringLiteral("Shop rent"));
        await(f.service().deleteCategory(made.id));
        // The delete goes to the category's own path, with the id and a trailing slash, exactly
        // once.
        QCOMPARE(f.fx.backend.requestCount("DELETE", categoriesPath + made.id + "/"), 1);
    }

    void failedWritesCarryTheirPrefix_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("text");
        // The create row fails on the double's amount check. The three category rows get the
        // scripted 500 with an empty body, so the client's fallback text follows each prefix.
        QTest::newRow("create") << "create" << "Failed to create cashflow: A valid amount is required.";
        QTest::newRow("create category") << "createCategory" << "Failed to create cashflow category: Server error. Please try again later.";
        QTest::newRow("update category") << "updateCategory" << "Failed to update cashflow category: Server error. Please try again later.";
        QTest::newRow("delete category") << "deleteCategory" << "Failed to delete cashflow category: Server error. Please try again later.";
    }
    void failedWritesCarryTheirPrefix()
    {
        QFETCH(QString, operation);
        CashflowFixture f;
        // All three category failures are scripted for every row, but only the one matching the
        // row's operation is used.
        f.fx.backend.scriptOnce("POST", categoriesPath, BackendReply::raw(500, ""));
        f.fx.backend.scriptOnce("PUT", categoriesPath + f.floatId + "/", BackendReply::raw(500, ""));
        f.fx.backend.scriptOnce("DELETE", categoriesPath + f.floatId + "/", BackendReply::raw(500, ""));
        QFETCH(QString, text);
        QString failure;
        if (operation == "create")
            failure = failureText(f.service().createCashflow(Json{{"type", "in"}}));
        else if (operation == "createCategory")
            failure = failureText(f.service().createCategory(Json{{"name", "x"}, {"type", "income"}}));
        else if (operation == "updateCategory")
            failure = failureText(f.service().updateCategory(f.floatId, Json{{"name", "x"}, {"type", "income"}}));
        else
            failure = failureText(f.service().deleteCategory(f.floatId));
        // Each failure's text starts with "Exception: ", followed by the row's expected text.
        QCOMPARE(failure, "Exception: " + text);
    }

    void aWriteKeptByTheQueueReadsAsTheKeptText()
    {
        CashflowFixture f;
        ScopedStore store;
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        // With connections refused and the queue set up, the create is kept for later instead of
        // being lost.
        f.fx.backend.refuse();
        try {
            await(f.service().createCashflow(Json{{"type", "in"}, {"amount", 10}}));
            // Reached only if the create returns normally, which would mean the write was not
            // kept.
            QFAIL("the create succeeded");
        } catch (const CashflowFailure &failure) {
            QVERIFY(failure.isKeptWrite());
            // A kept write still throws, and it shows the no-connection message rather than an
            // error from the backend.
            QCOMPARE(getErrorMessage(failure),
                     QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns."));
        }
        // The queue now holds exactly one pending request: the kept create.
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
    }
};

TESOKA_TEST(CashflowServiceTest);
#include "CashflowServiceTest.moc"
