/*
 * Checks how the API client handles replies that are nested too deep, are too large, or are large
 * enough to be decoded on a worker thread. Each test scripts one raw reply for GET /things/ on a
 * signed-in fake backend and awaits the client's request until it finishes. The test then either
 * inspects the TransportFailure that failureOf caught or compares the decoded response with the
 * body. The depth bound comes from json::maxDepth and the worker threshold from
 * offThreadDecodeBytes, and the size ceiling is set through ApiConfig.
 */
#include "core/services/ApiConfig.h"
#include "core/utils/ErrorMessages.h"
#include "support/Await.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// The text every unreadable reply must carry, both as the failure's own message and through
// getErrorMessage.
const QString formatText = QStringLiteral("Invalid data format received.");

// The nesting depth equals levels; for example, nestedArrays(2) gives "[[1]]" and nestedArrays(3,
// "\"x\"") gives "[[[\"x\"]]]".
QByteArray nestedArrays(int levels, const QByteArray &inner = "1")
{
    return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

// {"pad":"xx...x"}, exactly size bytes long.
QByteArray paddedObject(qsizetype size)
{
    // The padding fills what the 8-byte opening and 2-byte closing leave; for example, a size of
    // 20 gives ten x characters.
    const QByteArray open = "{\"pad\":\"", close = "\"}";
    return open + QByteArray(size - open.size() - close.size(), 'x') + close;
}

// Returns the TransportFailure the task threw, or nullopt when it finished normally; any other
// exception type propagates and fails the test.
std::optional<TransportFailure> failureOf(QCoro::Task<ApiResponse> task)
{
    try {
        testing::await(std::move(task));
    } catch (const TransportFailure &failure) {
        return failure;
    }
    return std::nullopt;
}

} // namespace

// Replies nested too deep or larger than the ceiling fail as unreadable bad
// responses instead of crashing or filling memory; large replies are decoded
// on a worker thread and read exactly as small ones do.
class ReplyLimitsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first row puts 70000 levels inside a member with another member after it, so decoding
    // must stop at the depth limit rather than read on. The second row is exactly one level past
    // json::maxDepth. The third row nests 100000 objects, which makes the body large enough for
    // the worker. The fourth row buries the detail of a 400 reply, so the failure must keep status
    // 400.
    void deepReplyFailsAsAFormatError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("arrays in a member, then another member")
            << 200 << "{\"id\":" + nestedArrays(70000) + ",\"name\":\"x\"}";
        QTest::newRow("one level past the limit") << 200 << nestedArrays(json::maxDepth + 1);
        QTest::newRow("deep objects, decoded by the worker")
            << 200 << QByteArray("{\"a\":").repeated(100000) + "1" + QByteArray(100000, '}');
        QTest::newRow("error reply") << 400 << "{\"detail\":" + nestedArrays(1000) + "}";
    }
    // scriptOnce answers only the first GET; the second GET falls back to the collection added
    // above, which shows that the client still works after the failure.
    void deepReplyFailsAsAFormatError()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        SignedInBackend fx;
        fx.backend.addCollection("/things/");
        fx.backend.scriptOnce("GET", "/things/", BackendReply::raw(status, body));

        const auto failure = failureOf(fx.client().get("/things/"));
        QVERIFY(failure);
        QCOMPARE(int(failure->kind()), int(TransportFailureKind::BadResponse));
        QVERIFY(failure->unreadableReply());
        QCOMPARE(failure->statusCode(), status);
        QCOMPARE(failure->message(), formatText);
        QCOMPARE(getErrorMessage(*failure), formatText);

        // The client goes on.
        QCOMPARE(testing::await(fx.client().get("/things/")).statusCode, 200);
    }

    // The first row sits exactly at json::maxDepth. The second row reaches the limit through the
    // enclosing object plus maxDepth - 1 array levels, and its pad pushes the body past the worker
    // threshold.
    void nestingUpToTheLimitDecodes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("small") << nestedArrays(json::maxDepth, "\"x\"");
        QTest::newRow("decoded by the worker")
            << "{\"pad\":\"" + QByteArray(offThreadDecodeBytes, 'x') + "\",\"deep\":"
                   + nestedArrays(json::maxDepth - 1) + "}";
    }
    // The bodies are written compactly, so json::dump of the decoded data must reproduce them byte
    // for byte.
    void nestingUpToTheLimitDecodes()
    {
        QFETCH(QByteArray, body);
        SignedInBackend fx;
        fx.backend.scriptOnce("GET", "/things/", BackendReply::raw(200, body));
        const ApiResponse response = testing::await(fx.client().get("/things/"));
        QCOMPARE(json::dump(response.data), body);
    }

    // The ceiling is twice the worker threshold, so the accepted row is also decoded off-thread;
    // one byte more must already fail.
    void replyPastTheCeilingFails_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("fails");
        const qsizetype ceiling = 2 * offThreadDecodeBytes;
        QTest::newRow("at the ceiling") << ceiling << false;
        QTest::newRow("one byte past") << ceiling + 1 << true;
        QTest::newRow("far past") << 16 * ceiling << true;
    }
    void replyPastTheCeilingFails()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, fails);
        // The ceiling is set to the same value the rows are built against.
        ApiConfig::setMaxReplyBytes(2 * offThreadDecodeBytes);
        SignedInBackend fx;
        fx.backend.scriptOnce("GET", "/things/", BackendReply::raw(200, paddedObject(size)));

        const auto failure = failureOf(fx.client().get("/things/"));
        QCOMPARE(failure.has_value(), fails);
        if (!failure)
            return;
        QCOMPARE(int(failure->kind()), int(TransportFailureKind::BadResponse));
        QVERIFY(failure->unreadableReply());
        QCOMPARE(failure->statusCode(), 200);
        // An oversized body is not kept on the failure's reply.
        QVERIFY(failure->reply()->rawBody.isEmpty());
        QCOMPARE(getErrorMessage(*failure), formatText);
    }

    // A pad of twice the worker threshold puts every body above it. The rows cover JSON with a 2.0
    // number, text that is not JSON (which still succeeds), a 400 reply whose detail becomes the
    // message, and an HTML 502 page that gets a generic message.
    void largeReplyReadsAsASmallOneDoes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failureText"); // empty: the request succeeds
        const QByteArray pad(2 * offThreadDecodeBytes, 'x');
        QTest::newRow("JSON") << 200 << "{\"count\":2.0,\"results\":[{\"name\":\"" + pad + "\"}]}" << "";
        QTest::newRow("text that is not JSON") << 200 << "Maintenance: " + pad << "";
        QTest::newRow("400 with a detail")
            << 400 << "{\"pad\":\"" + pad + "\",\"detail\":\"Name taken\"}" << "Name taken";
        QTest::newRow("HTML error page") << 502 << "<!DOCTYPE html>" + pad
                                         << "Server is currently unavailable. Please try again later.";
    }
    void largeReplyReadsAsASmallOneDoes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failureText);
        SignedInBackend fx;
        fx.backend.scriptOnce("GET", "/things/", BackendReply::raw(status, body));
        // Wraps the request in a coroutine of the test's own, so the client's result is taken
        // through a co_await.
        const auto task = [&]() -> QCoro::Task<ApiResponse> { co_return co_await fx.client().get("/things/"); };
        if (failureText.isEmpty()) {
            const ApiResponse response = testing::await(task());
            // Large replies must decode to exactly what decodeBody gives for the same bytes.
            QVERIFY(response.data == decodeBody(body));
            QCOMPARE(response.rawBody, body);
            return;
        }
        const auto failure = failureOf(task());
        QVERIFY(failure);
        // These error bodies are readable, so the failure keeps the decoded body and is not marked
        // unreadable.
        QVERIFY(!failure->unreadableReply());
        QVERIFY(failure->reply()->body == decodeBody(body));
        QCOMPARE(failure->message(), failureText);
    }
};

TESOKA_TEST(ReplyLimitsTest);
#include "ReplyLimitsTest.moc"
