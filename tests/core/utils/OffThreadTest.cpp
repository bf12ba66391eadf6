/*
 * Checks the helpers that move the reading and freeing of replies off the UI thread. readAndFree
 * runs a reader on another thread and frees its input there, passing back the result or rethrowing
 * the reader's FormatException. readRecordsAsync reads on a worker only when the raw body is
 * longer than offThreadDecodeBytes. releaseReplaced frees a list on a worker only when it holds at
 * least OffThread::releaseCount items. ThreadProbe logs the thread that frees each probe, and
 * readerThread records where readNames ran.
 */
#include "core/services/ApiRequest.h"
#include "core/utils/OffThread.h"
#include "support/Await.h"
#include "support/TestRunner.h"
#include "support/ThreadProbe.h"

#include <QTest>

#include <atomic>

namespace {

// Atomic because readNames may write it on a worker while the test thread reads it after the
// await.
std::atomic<QThread *> readerThread{nullptr};

// Reads the "names" of a reply, noting the thread it runs on.
QStringList readNames(const Json &body)
{
    readerThread = QThread::currentThread();
    const Json &names = json::member(body, "names");
    if (!names.is_array())
        throw FormatException(QStringLiteral("Expected a list under \"names\""));
    QStringList read;
    for (const Json &name : names)
        read.append(json::toQString(name.get<std::string>()));
    return read;
}

// A reply holding names, its body as long as bodyBytes says.
ApiResponse replyOf(const Json &data, qsizetype bodyBytes)
{
    ApiResponse response;
    response.statusCode = 200;
    response.data = data;
    // Only the length matters here: it decides which side of offThreadDecodeBytes the reply falls
    // on, while data carries the content that is read.
    response.rawBody = QByteArray(bodyBytes, ' ');
    return response;
}

} // namespace

// Reading thousands of records, and freeing them or the reply they came in,
// happens on a worker thread; what comes back, and any error, is what the
// UI thread would have got.
class OffThreadTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readAndFreeLeaveOnlyTheResult_data()
    {
        QTest::addColumn<bool>("readFails");
        QTest::newRow("read") << false;
        QTest::newRow("read fails") << true;
    }
    void readAndFreeLeaveOnlyTheResult()
    {
        QFETCH(bool, readFails);
        auto log = std::make_shared<ThreadProbe::Log>();
        std::atomic<QThread *> readOn{nullptr};
        // The lambda captures by reference, which holds only because the await blocks until the
        // read is done.
        const std::function<int(const ThreadProbe &)> read = [&](const ThreadProbe &) {
            readOn = QThread::currentThread();
            if (readFails)
                throw FormatException(QStringLiteral("Expected a number"));
            return 42;
        };
        try {
            QCOMPARE(testing::await(OffThread::readAndFree(ThreadProbe(log), read)), 42);
            QVERIFY(!readFails);
        } catch (const FormatException &e) {
            QVERIFY(readFails);
            QCOMPARE(e.message(), QStringLiteral("Expected a number"));
        }
        // Checked after either branch, so the read ran off the test thread even when it threw.
        QVERIFY(readOn != nullptr && readOn != QThread::currentThread());
        // The probe is freed exactly once, whether the read succeeded or failed, and never on the
        // test thread.
        QCOMPARE(log->freed(), 1);
        QVERIFY(log->freedOnlyOffThe(QThread::currentThread()));
    }

    void largeReplyIsReadOnAWorker_data()
    {
        QTest::addColumn<qsizetype>("bodyBytes");
        QTest::addColumn<bool>("onWorker");
        // A body of exactly offThreadDecodeBytes is read on the calling thread; one byte more
        // moves the read to a worker.
        QTest::newRow("small reply, read in place") << offThreadDecodeBytes << false;
        QTest::newRow("large reply") << offThreadDecodeBytes + 1 << true;
    }
    void largeReplyIsReadOnAWorker()
    {
        QFETCH(qsizetype, bodyBytes);
        QFETCH(bool, onWorker);
        // Reset so a value left by an earlier row cannot satisfy this one.
        readerThread = nullptr;
        const Json data{{"names", {"Tea", "Rice"}}};
        const QStringList names = testing::await(readRecordsAsync(replyOf(data, bodyBytes), &readNames));
        QCOMPARE(names, QStringList({"Tea", "Rice"}));
        QCOMPARE(readerThread != QThread::currentThread(), onWorker);

        try {
            // The same size with a bad body shows that the reader's error comes out of the await
            // with its message intact.
            testing::await(readRecordsAsync(replyOf(Json{{"names", 3}}, bodyBytes), &readNames));
            QFAIL("a reply without a list was read");
        } catch (const FormatException &e) {
            QCOMPARE(e.message(), QStringLiteral("Expected a list under \"names\""));
        }
    }

    void longReplacedListIsFreedOnAWorker_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("offThread");
        // The bound is inclusive: releaseCount items go to a worker, and one fewer are freed in
        // place.
        QTest::newRow("long list") << int(OffThread::releaseCount) << true;
        QTest::newRow("short list, freed in place") << int(OffThread::releaseCount) - 1 << false;
    }
    void longReplacedListIsFreedOnAWorker()
    {
        QFETCH(int, length);
        QFETCH(bool, offThread);
        auto log = std::make_shared<ThreadProbe::Log>();
        QList<ThreadProbe> list;
        for (int i = 0; i < length; ++i)
            list.append(ThreadProbe(log));
        OffThread::releaseReplaced(std::move(list));
        // Waited for because freeing on a worker can finish after releaseReplaced returns.
        QTRY_COMPARE(log->freed(), length);
        QCOMPARE(log->freedOnlyOffThe(QThread::currentThread()), offThread);
    }
};

TESOKA_TEST(OffThreadTest);
#include "OffThreadTest.moc"
