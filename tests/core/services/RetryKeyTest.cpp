/*
 * Checks that a RetryKey hands out one lower-case version-4 UUID and keeps returning it until the
 * write's outcome is known. A success, a 4xx refusal, or a failure kept by the offline queue gives
 * the next press a fresh key. Time-outs, lost connections, 5xx replies and unreadable successes
 * keep the key. keptAfter takes a key, reports one failure and compares the next key with the
 * first.
 */
#include "core/services/RetryKey.h"
#include "core/utils/Exceptions.h"
#include "support/TestRunner.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// With a status, the failure carries a reply with a detail body; without one it has no reply, as
// for time-outs and lost connections.
TransportFailure failureWith(TransportFailureKind kind, std::optional<int> status = std::nullopt)
{
    std::optional<HttpReplyInfo> reply;
    if (status)
        reply = HttpReplyInfo{*status, Json{{"detail", "x"}}, QByteArray(R"({"detail":"x"})"), {}};
    return TransportFailure(kind, QStringLiteral("failed"), HttpRequestInfo{}, reply);
}

// A key taken, the write failing with `error`: whether the next press sends the same key.
template<class Error>
bool keptAfter(const Error &error)
{
    RetryKey retryKey;
    // key() is taken first so that a key is held when failed() is reported.
    const QString first = retryKey.key();
    retryKey.failed(error);
    return retryKey.key() == first;
}

} // namespace

class RetryKeyTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aKeyIsAVersion4UuidHeldUntilSettled()
    {
        RetryKey retryKey;
        QVERIFY(!retryKey.isHeld());
        const QString key = retryKey.key();
        // The pattern fixes the version digit to 4 and the variant digit to 8, 9, a or b, in
        // lower-case hex.
        QVERIFY2(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                     .match(key)
                     .hasMatch(),
                 qPrintable(key));
        QVERIFY(retryKey.isHeld());
        QCOMPARE(retryKey.key(), key);
    }

    void aSuccessTakesAFreshKey()
    {
        RetryKey retryKey;
        const QString first = retryKey.key();
        retryKey.succeeded();
        QVERIFY(!retryKey.isHeld());
        QVERIFY(retryKey.key() != first);
    }

    // Only the 4xx rows take a fresh key; 5xx replies and failures without a reply keep it.
    void theKeyIsKeptOnlyWhileTheOutcomeIsUnknown_data()
    {
        using K = TransportFailureKind;
        QTest::addColumn<int>("kind");
        // A status of 0 means no reply is attached to the failure.
        QTest::addColumn<int>("status"); // 0: no reply
        QTest::addColumn<bool>("kept");
        QTest::newRow("receive time-out") << int(K::ReceiveTimeout) << 0 << true;
        QTest::newRow("send time-out") << int(K::SendTimeout) << 0 << true;
        QTest::newRow("connection lost") << int(K::ConnectionError) << 0 << true;
        QTest::newRow("500") << int(K::BadResponse) << 500 << true;
        QTest::newRow("503") << int(K::BadResponse) << 503 << true;
        QTest::newRow("400 refused") << int(K::BadResponse) << 400 << false;
        QTest::newRow("404 refused") << int(K::BadResponse) << 404 << false;
        QTest::newRow("409 refused") << int(K::BadResponse) << 409 << false;
    }
    void theKeyIsKeptOnlyWhileTheOutcomeIsUnknown()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(bool, kept);
        const TransportFailure failure =
            failureWith(TransportFailureKind(kind), status ? std::optional<int>(status) : std::nullopt);
        QCOMPARE(keptAfter(failure), kept);
        // The same rule must hold when the failure arrives as a std::exception_ptr, which
        // instantiates keptAfter for that type too.
        QCOMPARE(keptAfter(std::make_exception_ptr(failure)), kept);
    }

    void anUnreadableSuccessKeepsTheKey()
    {
        // A FormatException stands for a success reply that could not be read, so the outcome is
        // still unknown and the key stays.
        QVERIFY(keptAfter(FormatException(QStringLiteral("Expected an object"))));
    }

    void aWriteKeptByTheOfflineQueueTakesAFreshKey()
    {
        // A connection error alone keeps the key, as the rows above show; being queued offline
        // makes it take a fresh one.
        TransportFailure failure = failureWith(TransportFailureKind::ConnectionError);
        failure.setQueuedOffline(true);
        QVERIFY(!keptAfter(failure));
    }
};

TESOKA_TEST(RetryKeyTest);
#include "RetryKeyTest.moc"
