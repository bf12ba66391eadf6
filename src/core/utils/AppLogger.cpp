/*
 * Formats warnings and errors as framed, coloured console blocks and sends them to standard output
 * or to a replaceable line writer. Each public AppLogger call builds a LogEvent. Error calls add
 * the error's text and, when an error is given, a short backtrace of the caller. log() drops
 * events below Warning, so payment and API request or response events never print. One
 * ConsoleWriter holds the writer and the start time from which each block's elapsed time is
 * counted. Every path swallows exceptions, so logging never throws.
 */
#include "core/utils/AppLogger.h"

#include "core/utils/Clock.h"
#include "core/utils/DecimalText.h"
#include "core/utils/Exceptions.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>

#if __has_include(<execinfo.h>) && __has_include(<cxxabi.h>)
#include <cxxabi.h>
#include <execinfo.h>
// Defined only where both the backtrace and demangling headers exist; elsewhere stacks come out
// empty.
#define TESOKA_HAS_BACKTRACE 1
#endif

namespace {

enum class Level { Info, Warning, Error };

// Levels order by declaration, Info < Warning < Error, so this drops only Info events.
constexpr Level minimumLevel = Level::Warning;
constexpr int frameWidth = 80;
constexpr int maxStackLines = 5;

struct LogEvent
{
    Level level = Level::Info;
    QString message;
    std::optional<QString> errorText; // set when the event carries an error object
    QStringList stack;
};

void writeToStdout(const QString &line)
{
    // Each line is written and flushed at once, so a block is already on the console even if the
    // process ends right after.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Negative spans print as zero. 3723004 ms gives "1:02:03.004"; hours are neither padded nor
// wrapped.
QString elapsedText(qint64 ms)
{
    if (ms < 0)
        ms = 0;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000)
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

class ConsoleWriter
{
public:
    ConsoleWriter() : m_startMs(Clock::nowMs()) {}

    void setLineWriter(AppLogger::LineWriter writer)
    {
        m_out = std::move(writer);
        // Restarting the start time makes the elapsed times in captured output begin near zero.
        m_startMs = Clock::nowMs();
    }

    void write(const LogEvent &event)
    {
        // Errors and warnings get different ANSI colours, and the reset code that ends each line
        // keeps the colour from carrying over.
        const QString colour = event.level == Level::Error ? QStringLiteral("\x1b[38;5;196m")
                                                           : QStringLiteral("\x1b[38;5;208m");
        for (const QString &line : frame(event)) {
            const QString coloured = colour + line + QStringLiteral("\x1b[0m");
            if (m_out)
                m_out(coloured);
            else
                writeToStdout(coloured);
        }
    }

private:
    QStringList frame(const LogEvent &event) const
    {
        // Each rule is frameWidth characters wide, a corner plus 79 line characters; the divider
        // uses the dashed line.
        const QString top = QStringLiteral("┌") + QString(frameWidth - 1, QChar(0x2500));
        const QString divider = QStringLiteral("├") + QString(frameWidth - 1, QChar(0x2504));
        const QString bottom = QStringLiteral("└") + QString(frameWidth - 1, QChar(0x2500));
        // Prefixes every line of a multi-line text with the left border, so line breaks inside the
        // text stay within the frame.
        const auto boxed = [](const QString &text) {
            QStringList lines;
            for (const QString &line : text.split(QLatin1Char('\n')))
                lines << QStringLiteral("│ ") + line;
            return lines;
        };

        // Block order: the error text and stack (only for events with an error object), then the
        // time, then the message, each section closed by a divider or the bottom rule.
        QStringList lines{top};
        if (event.errorText) {
            lines << boxed(*event.errorText) << divider;
            if (!event.stack.isEmpty())
                lines << boxed(event.stack.join(QLatin1Char('\n'))) << divider;
        }
        lines << boxed(timeText()) << divider << boxed(event.message) << bottom;
        return lines;
    }

    QString timeText() const
    {
        const qint64 now = Clock::nowMs();
        return Clock::now().toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(" (+")
               + elapsedText(now - m_startMs) + QLatin1Char(')');
    }

    AppLogger::LineWriter m_out;
    qint64 m_startMs;
};

ConsoleWriter &writer()
{
    // Built on first use, so the elapsed time counts from the first log call or setLineWriter, not
    // from program start.
    static ConsoleWriter instance;
    return instance;
}

void log(const LogEvent &event) noexcept
{
    try {
        // The writer is fetched before the level check, so even a dropped info event constructs it
        // and fixes the start time.
        ConsoleWriter &console = writer();
        if (event.level < minimumLevel)
            return;
        console.write(event);
    } catch (...) {
        // The log must never break the sale it reports on.
    }
}

#ifdef TESOKA_HAS_BACKTRACE
QString frameName(const char *symbol)
{
    // "binary(mangled+0x1f) [0xaddress]": show the demangled function when known.
    const QString line = QString::fromLocal8Bit(symbol);
    const qsizetype open = line.indexOf(QLatin1Char('('));
    // Searching from the '(' keeps a '+' in the binary path from matching; a missing or empty name
    // returns the line unchanged.
    const qsizetype plus = line.indexOf(QLatin1Char('+'), open);
    if (open < 0 || plus <= open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the free; when demangling fails the
    // mangled name is shown.
    char *demangled = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    const QString name = status == 0 && demangled ? QString::fromLocal8Bit(demangled) : QString::fromLocal8Bit(mangled);
    std::free(demangled);
    return name;
}
#endif

// The caller's stack, at most maxStackLines frames, starting below the
// AppLogger operation. Empty where the platform offers no backtrace.
Q_NEVER_INLINE QStringList callerStack() noexcept
{
    QStringList lines;
#ifdef TESOKA_HAS_BACKTRACE
    try {
        // Asks for two extra frames and drops them, which leaves at most five frames of the
        // caller.
        constexpr int skipped = 2; // this function and the AppLogger operation
        void *frames[skipped + maxStackLines];
        const int count = backtrace(frames, skipped + maxStackLines);
        char **symbols = backtrace_symbols(frames, count);
        if (!symbols)
            return lines;
        // Numbering starts at #0 with the first caller frame.
        for (int i = skipped; i < count; ++i)
            lines << QStringLiteral("#%1   ").arg(i - skipped) + frameName(symbols[i]);
        std::free(symbols);
    } catch (...) {
        lines.clear();
    }
#endif
    return lines;
}

void logError(const QString &text, std::optional<QString> errorText, QStringList stack) noexcept
{
    try {
        LogEvent event{Level::Error, text, std::move(errorText), {}};
        // A stack is kept only with an error object; without one, any stack passed in is
        // discarded.
        if (event.errorText)
            event.stack = std::move(stack);
        log(event);
    } catch (...) {
    }
}

// Info events are made and then dropped by the level filter.
void logInfo(const QString &text) noexcept
{
    log(LogEvent{Level::Info, text, std::nullopt, {}});
}

std::optional<QString> optErrorText(std::exception_ptr error)
{
    // A null pointer gives no error text, and with it no stack.
    return error ? std::optional<QString>(errorText(error)) : std::nullopt;
}

} // namespace

void AppLogger::warning(const QString &message)
{
    log(LogEvent{Level::Warning, message, std::nullopt, {}});
}

void AppLogger::error(const QString &message, std::exception_ptr error)
{
    // The stack is captured here, inside the public call, so skipping two frames lands on the
    // caller of AppLogger.
    logError(message, optErrorText(error), error ? callerStack() : QStringList());
}

void AppLogger::error(const QString &message, const std::exception &error)
{
    logError(message, errorText(error), callerStack());
}

void AppLogger::payment(const QString &message, double amount)
{
    logInfo(QStringLiteral("Payment: ") + message + QStringLiteral(" (Amount: ") + writeDecimalText(amount)
            + QLatin1Char(')'));
}

void AppLogger::apiRequest(const QString &method, const QString &path)
{
    logInfo(QStringLiteral("API Request: ") + method + QLatin1Char(' ') + path);
}

void AppLogger::apiResponse(const QString &path, int statusCode)
{
    logInfo(QStringLiteral("API Response: ") + path + QStringLiteral(" (") + QString::number(statusCode)
            + QLatin1Char(')'));
}

void AppLogger::apiError(const QString &path, const std::exception &error)
{
    logError(QStringLiteral("API Error: ") + path, errorText(error), callerStack());
}

void AppLogger::apiError(const QString &path, std::exception_ptr error)
{
    logError(QStringLiteral("API Error: ") + path, optErrorText(error), error ? callerStack() : QStringList());
}

void AppLogger::setLineWriter(LineWriter writer)
{
    try {
        ::writer().setLineWriter(std::move(writer));
    } catch (...) {
    }
}
