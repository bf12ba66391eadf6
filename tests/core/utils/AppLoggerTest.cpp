/*
 * Captures AppLogger output through a replaceable line writer and a manual clock, so each block
 * can be matched exactly at a fixed time. Before each test, init installs a clock set to
 * 14:07:03.123 and a writer that collects lines. cleanup removes both, so nothing leaks into other
 * test classes. Expected text is compared after ANSI colour codes are stripped, and colour is
 * checked on the raw lines. The tests show that info-level calls write nothing, warnings and
 * errors are framed with a time and an optional short stack, API errors leave out credentials, and
 * a throwing writer never reaches the caller.
 */
#include "core/utils/AppLogger.h"
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "support/TestRunner.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

namespace {

// Every raw line of a warning must start with orange, and of an error with red, and every line
// must end with reset.
const QString orange = QStringLiteral("\x1b[38;5;208m");
const QString red = QStringLiteral("\x1b[38;5;196m");
const QString reset = QStringLiteral("\x1b[0m");

} // namespace

class AppLoggerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_lines.clear();
        // A new clock each test keeps one test's advance from moving the next test's time.
        m_clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 3, 123)));
        Clock::setInstance(m_clock);
        // The writer appends each line to m_lines. It captures this, so cleanup removes it after
        // every test.
        AppLogger::setLineWriter([this](const QString &line) { m_lines << line; });
    }

    void cleanup()
    {
        AppLogger::setLineWriter({});
        Clock::setInstance(nullptr);
    }

    void infoEventsWriteNothing()
    {
        AppLogger::payment(QStringLiteral("Cash sale"), 12500.0);
        AppLogger::apiRequest(QStringLiteral("POST"), QStringLiteral("/sales/"));
        AppLogger::apiResponse(QStringLiteral("/sales/"), 201);
        // Info-level calls write no lines at all.
        QCOMPARE(m_lines, QStringList());
    }

    void warningWritesOneFramedBlock()
    {
        // Adding 61.5 s to 14:07:03.123 gives 14:08:04.623. The offset from the starting time is
        // shown as +0:01:01.500 (hours, minutes, seconds, milliseconds).
        m_clock->advance(std::chrono::milliseconds(61500));
        AppLogger::warning(QStringLiteral("Low stock: Sugar"));

        const QStringList expected{top(), QStringLiteral("│ 14:08:04.623 (+0:01:01.500)"), divider(),
                                   QStringLiteral("│ Low stock: Sugar"), bottom()};
        QCOMPARE(plain(), expected);
        // A corner plus 79 line characters makes every frame 80 columns wide.
        QCOMPARE(top().size(), 80);
        for (const QString &line : std::as_const(m_lines))
            QVERIFY2(line.startsWith(orange) && line.endsWith(reset), qPrintable(line));
    }

    void errorCarriesItsErrorTextAndAShortStack()
    {
        AppLogger::error(QStringLiteral("Sale failed"), AppException(QStringLiteral("Out of paper")));

        const QStringList lines = plain();
        QCOMPARE(lines.first(), top());
        QCOMPARE(lines.at(1), QStringLiteral("│ Exception: Out of paper"));
        QCOMPARE(lines.at(2), divider());
        const qsizetype timeLine = lines.indexOf(QStringLiteral("│ 14:07:03.123 (+0:00:00.000)"));
        QVERIFY(timeLine > 2);
        // The expected layout is top, exception, divider, stack lines, divider, time. With the
        // time at index 7, the stack takes indices 3 to 5, which is 7 - 4 = 3 lines. If no divider
        // comes before the time line, -1 fails the check below.
        const qsizetype stackLines = lines.at(timeLine - 1) == divider() ? timeLine - 4 : -1;
        QVERIFY2(stackLines >= 0 && stackLines <= 5, qPrintable(lines.join(QLatin1Char('\n'))));
#ifdef __GLIBC__
        // On glibc a stack trace must appear; elsewhere the stack may be empty.
        QVERIFY(stackLines > 0);
#endif
        // After the time come a divider, the message and the bottom edge, and nothing else.
        QCOMPARE(lines.mid(timeLine + 1), (QStringList{divider(), QStringLiteral("│ Sale failed"), bottom()}));
        for (const QString &line : std::as_const(m_lines))
            QVERIFY2(line.startsWith(red) && line.endsWith(reset), qPrintable(line));
    }

    void errorWithoutErrorObjectHasNoStack()
    {
        AppLogger::error(QStringLiteral("Printer offline"));
        const QStringList expected{top(), QStringLiteral("│ 14:07:03.123 (+0:00:00.000)"), divider(),
                                   QStringLiteral("│ Printer offline"), bottom()};
        // With no error object, the block has the same shape as a warning: no exception line and
        // no stack.
        QCOMPARE(plain(), expected);
    }

    void apiErrorShowsPathAndFailureButNoCredentials()
    {
        // The request carries a bearer token in a header and a password in the body. The checks
        // below make sure none of them, nor even the header name, reaches the log.
        const HttpRequestInfo request{QStringLiteral("POST"),
                                      QUrl(QStringLiteral("http://127.0.0.1/api/sales/")),
                                      {{"Authorization", "Bearer secret-access-token"}},
                                      Json{{"password", "hunter2"}}};
        const TransportFailure refused(TransportFailureKind::ConnectionError, QStringLiteral("Connection refused"),
                                       request);
        AppLogger::apiError(QStringLiteral("/sales/"), refused);

        const QString text = plain().join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("│ TransportFailure: Connection refused")));
        QVERIFY(text.contains(QStringLiteral("│ API Error: /sales/")));
        QVERIFY(!text.contains(QStringLiteral("secret-access-token")));
        QVERIFY(!text.contains(QStringLiteral("hunter2")));
        QVERIFY(!text.contains(QStringLiteral("Authorization")));
    }

    void writerFailureNeverReachesTheCaller()
    {
        // The writer throws on every line. Three calls for three log events shows each event stops
        // at its first failed line and does not pass the exception on.
        int calls = 0;
        AppLogger::setLineWriter([&calls](const QString &) {
            ++calls;
            throw std::runtime_error("console closed");
        });
        AppLogger::warning(QStringLiteral("Low stock"));
        AppLogger::error(QStringLiteral("Sale failed"), std::make_exception_ptr(std::runtime_error("boom")));
        // The error here is an int, not a std::exception.
        AppLogger::apiError(QStringLiteral("/sales/"), std::make_exception_ptr(42));
        QCOMPARE(calls, 3);
    }

private:
    // These build the expected frame lines in the same 80 columns the logger draws.
    static QString top() { return QStringLiteral("┌") + QString(79, QChar(0x2500)); }
    static QString divider() { return QStringLiteral("├") + QString(79, QChar(0x2504)); }
    static QString bottom() { return QStringLiteral("└") + QString(79, QChar(0x2500)); }

    QStringList plain() const
    {
        // Matches ANSI colour sequences such as ESC[38;5;208m. It is static, so the pattern is
        // compiled once.
        static const QRegularExpression colour(QStringLiteral("\x1b\\[[0-9;]*m"));
        QStringList lines;
        // Each line is taken by value, so remove strips the copy and m_lines keeps its colour
        // codes.
        for (QString line : m_lines)
            lines << line.remove(colour);
        return lines;
    }

    // Raw lines as the logger wrote them, colour codes included.
    QStringList m_lines;
    // Kept so tests can advance the clock that init installed.
    std::shared_ptr<ManualClock> m_clock;
};

TESOKA_TEST(AppLoggerTest);
#include "AppLoggerTest.moc"
