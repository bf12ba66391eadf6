/*
 * Checks that getErrorMessage turns any failure into one message for the user, and that
 * isAuthError recognises authentication failures. Helpers build TransportFailure values around a
 * request whose header and body carry credentials, so a test can check that these never reach a
 * message. The main table covers transport kinds, failures queued offline, HTTP statuses with
 * different bodies, format errors, app exceptions, plain runtime errors and a thrown
 * non-exception. Each row is checked through the exception_ptr overload and, for std::exception
 * types, through the caught reference. Further tables cover the text overload and isAuthError.
 */
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "support/TestRunner.h"

#include <QTest>

#include <stdexcept>

// Registers exception_ptr so it can be used as a QTest data column.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Every failure built here carries this request. Its Authorization header and password body are
// the values that messagesNeverShowCredentials must not find in any message.
HttpRequestInfo salesRequest()
{
    return HttpRequestInfo{QStringLiteral("POST"),
                           QUrl(QStringLiteral("http://127.0.0.1/api/sales/")),
                           {{"Authorization", "Bearer secret-access-token"}},
                           Json{{"password", "hunter2"}}};
}

// Builds a transport failure with no reply. The message defaults to none, which the "other without
// message" row relies on to get the generic text.
std::exception_ptr transport(TransportFailureKind kind, std::optional<QString> message = std::nullopt)
{
    return std::make_exception_ptr(TransportFailure(kind, std::move(message), salesRequest()));
}

std::exception_ptr reply(std::optional<int> status, Json body)
{
    // The kind is always BadResponse and there is no message, so the expected text has to come
    // from the status and body alone.
    return std::make_exception_ptr(TransportFailure(TransportFailureKind::BadResponse, std::nullopt, salesRequest(),
                                                    HttpReplyInfo{status, std::move(body), {}, {}}));
}

std::exception_ptr queued(TransportFailureKind kind, std::optional<QString> message)
{
    TransportFailure failure(kind, std::move(message), salesRequest());
    // Marks the failure as queued for later sending. The rows below show that this flag wins over
    // both the kind and any socket text in the message.
    failure.setQueuedOffline(true);
    return std::make_exception_ptr(failure);
}

// Reads JSON written with single quotes, which keeps the rows readable.
Json body(const char *text)
{
    // Every single quote is swapped, including any meant as text, so the row strings contain no
    // apostrophes inside values.
    return Json::parse(QByteArray(text).replace('\x27', '\x22').toStdString());
}

std::exception_ptr plain(const char *message)
{
    return std::make_exception_ptr(std::runtime_error(message));
}

std::exception_ptr jsonParseError()
{
    try {
        // Parsing an unfinished object throws the JSON library's parse error, which is captured
        // here. The nullptr return is reached only if parsing succeeds.
        [[maybe_unused]] const Json unfinished = Json::parse("{\"name\":");
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Expected when a 400 body yields nothing readable.
const QString invalidRequest = QStringLiteral("Invalid request. Please check your input.");
// Expected for Other failures that carry no usable message.
const QString unexpected = QStringLiteral("An unexpected error occurred. Please try again.");

} // namespace

class ErrorMessagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failureBecomesOneMessage_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("expected");

        const QString timedOut = QStringLiteral("Connection timed out. Please check your internet.");
        // All three time-out kinds map to one shared message.
        QTest::newRow("connection time-out") << transport(TransportFailureKind::ConnectionTimeout) << timedOut;
        QTest::newRow("send time-out") << transport(TransportFailureKind::SendTimeout) << timedOut;
        QTest::newRow("receive time-out") << transport(TransportFailureKind::ReceiveTimeout) << timedOut;
        QTest::newRow("bad certificate") << transport(TransportFailureKind::BadCertificate)
                                         << QStringLiteral("Secure connection failed.");
        QTest::newRow("cancelled") << transport(TransportFailureKind::Cancelled)
                                   << QStringLiteral("Request was cancelled.");
        // The message "x" has no effect: ConnectionError maps by kind alone.
        QTest::newRow("connection error") << transport(TransportFailureKind::ConnectionError, QStringLiteral("x"))
                                          << QStringLiteral("No internet connection. Please check your network.");
        // For the Other kind, socket text in the message is recognised and shortened to a brief
        // no-connection text.
        QTest::newRow("other with socket text")
            << transport(TransportFailureKind::Other, QStringLiteral("SocketException: Failed host lookup"))
            << QStringLiteral("No internet connection.");
        QTest::newRow("other without message") << transport(TransportFailureKind::Other) << unexpected;
        // The exact ConnectionError text, when it arrives as the message of an Other failure, is
        // not passed through; the generic text is expected instead.
        QTest::newRow("other with replaced message")
            << transport(TransportFailureKind::Other,
                         QStringLiteral("No internet connection. Please check your network."))
            << unexpected;
        const QString kept = QStringLiteral(
            "No internet connection. Your change was saved and will be sent when the connection returns.");
        // A queued-offline failure keeps the saved-and-will-be-sent text, whatever its kind or
        // message.
        QTest::newRow("queued offline connection error") << queued(TransportFailureKind::ConnectionError, {}) << kept;
        QTest::newRow("queued offline beats socket text")
            << queued(TransportFailureKind::Other, QStringLiteral("SocketException")) << kept;

        // In a 400 validation body, each field becomes "Label: values" in body order. Lists are
        // joined with ", " and the key is turned into a label, so first_name becomes "First name".
        // Each item of a non_field_errors list takes its own unlabelled line.
        QTest::newRow("400 fields in body order")
            << reply(400, body("{'name': ['T'], 'non_field_errors': ['U']}")) << QStringLiteral("Name: T\nU");
        QTest::newRow("400 non-field errors each on a line")
            << reply(400, body("{'non_field_errors': ['U', 'V'], 'price': ['a', 'b']}"))
            << QStringLiteral("U\nV\nPrice: a, b");
        // Only string and list members are read; numbers, booleans, null and objects are skipped.
        QTest::newRow("400 string members, others skipped")
            << reply(400, body("{'count': 3, 'first_name': 'Required', 'flag': true, 'x': null, 'o': {}}"))
            << QStringLiteral("First name: Required");
        // non_field_errors stays unlabelled only as a list. As text it is labelled like any other
        // field.
        QTest::newRow("400 non-field errors as text take a label")
            << reply(400, body("{'non_field_errors': 'S'}")) << QStringLiteral("Non field errors: S");
        QTest::newRow("400 no readable member") << reply(400, body("{'count': 3}")) << invalidRequest;
        // One empty key makes the whole body unreadable, even with a readable field beside it, so
        // the fallback is expected.
        QTest::newRow("400 empty key spoils the reading")
            << reply(400, body("{'name': ['T'], '': 'x'}")) << invalidRequest;
        // Order of keys: detail wins, then message, then error as an object's message or as text.
        // Each of these beats field errors.
        QTest::newRow("400 detail before message")
            << reply(400, body("{'message': 'M', 'detail': 'D'}")) << QStringLiteral("D");
        QTest::newRow("400 message") << reply(400, body("{'message': 'M', 'name': ['T']}"))
                                     << QStringLiteral("M");
        // A detail list is written as bracketed items, with numbers in their JSON form, here 2.0.
        QTest::newRow("400 detail list") << reply(400, body("{'detail': ['a', 2.0]}"))
                                         << QStringLiteral("[a, 2.0]");
        QTest::newRow("400 error object message")
            << reply(400, body("{'error': {'message': 'E1'}, 'name': ['T']}")) << QStringLiteral("E1");
        // A null error.message does not count, so reading falls through to the field errors.
        QTest::newRow("400 error object null message")
            << reply(400, body("{'error': {'message': null}, 'code': ['T']}")) << QStringLiteral("Code: T");
        QTest::newRow("400 error text") << reply(400, body("{'error': 'E'}")) << QStringLiteral("E");
        // Null, empty text, list and number bodies all fall back. Non-empty text such as markup is
        // shown as it is.
        QTest::newRow("400 no body") << reply(400, nullptr) << invalidRequest;
        QTest::newRow("400 empty text body") << reply(400, Json("")) << invalidRequest;
        QTest::newRow("400 list body") << reply(400, Json::array({"x"})) << invalidRequest;
        QTest::newRow("400 number body") << reply(400, Json(7)) << invalidRequest;
        QTest::newRow("400 html body") << reply(400, Json("<html>Bad</html>")) << QStringLiteral("<html>Bad</html>");
        // 401 uses detail when present and otherwise a fixed text. The 403 to 429 rows expect
        // fixed texts, though a 409 with a validation body still shows its fields.
        QTest::newRow("401 detail") << reply(401, body("{'detail': 'D'}")) << QStringLiteral("D");
        QTest::newRow("401 fixed") << reply(401, Json::object())
                                   << QStringLiteral("Session expired. Please login again.");
        QTest::newRow("403 fixed") << reply(403, nullptr)
                                   << QStringLiteral("You don't have permission to perform this action.");
        QTest::newRow("404 fixed") << reply(404, nullptr) << QStringLiteral("The requested resource was not found.");
        QTest::newRow("405 fixed") << reply(405, nullptr) << QStringLiteral("This action is not supported.");
        QTest::newRow("409 fixed") << reply(409, nullptr)
                                   << QStringLiteral("A conflict occurred. The data may have been modified.");
        QTest::newRow("409 validation") << reply(409, body("{'price_changes': 'P'}"))
                                        << QStringLiteral("Price changes: P");
        QTest::newRow("429 fixed") << reply(429, nullptr)
                                   << QStringLiteral("Too many requests. Please wait and try again.");
        // 500 and 503 ignore any body and give fixed texts. 502 and statuses not listed, such as
        // 418, get a generic text that includes the code.
        QTest::newRow("500 ignores body") << reply(500, body("{'detail': 'Traceback'}"))
                                          << QStringLiteral("Server error. Please try again later.");
        QTest::newRow("503 ignores body") << reply(503, Json("<html>down</html>"))
                                          << QStringLiteral("Service temporarily unavailable. Please try again later.");
        QTest::newRow("418") << reply(418, nullptr) << QStringLiteral("An error occurred (Code: 418).");
        QTest::newRow("502 ignores body") << reply(502, body("{'detail': 'D'}"))
                                          << QStringLiteral("An error occurred (Code: 502).");

        // FormatException and the JSON library's parse error give the same format message.
        QTest::newRow("format error") << std::make_exception_ptr(FormatException(QStringLiteral("bad price")))
                                      << QStringLiteral("Invalid data format received.");
        QTest::newRow("json parse error") << jsonParseError() << QStringLiteral("Invalid data format received.");

        // AppException text is shown unchanged, even when it holds words that would be mapped for
        // a plain runtime error.
        QTest::newRow("plain message") << std::make_exception_ptr(AppException(QStringLiteral("Out of stock")))
                                       << QStringLiteral("Out of stock");
        QTest::newRow("plain message that says timed out")
            << std::make_exception_ptr(AppException(QStringLiteral("Printer timed out")))
            << QStringLiteral("Printer timed out");
        QTest::newRow("plain message that says SocketException")
            << std::make_exception_ptr(AppException(QStringLiteral("SocketException")))
            << QStringLiteral("SocketException");
        const QString unreachable =
            QStringLiteral("Unable to connect to server. Please check your internet connection.");
        // Plain std::exception messages are searched for connection, time-out and certificate
        // words. Matching is case-sensitive, and text with no match passes through unchanged.
        QTest::newRow("socket") << plain("SocketException: OS Error") << unreachable;
        QTest::newRow("refused") << plain("Connection refused (errno 111)") << unreachable;
        QTest::newRow("timeout") << plain("TimeoutException after 0:00:05")
                                 << QStringLiteral("Request timed out. Please try again.");
        QTest::newRow("timed out") << plain("operation timed out")
                                   << QStringLiteral("Request timed out. Please try again.");
        QTest::newRow("handshake") << plain("HandshakeException: alert")
                                   << QStringLiteral("Secure connection failed. Please try again.");
        QTest::newRow("certificate") << plain("CERTIFICATE_VERIFY_FAILED")
                                     << QStringLiteral("Secure connection failed. Please try again.");
        QTest::newRow("tests are case-sensitive") << plain("socketexception") << QStringLiteral("socketexception");
        QTest::newRow("other text unchanged") << plain("Disk full") << QStringLiteral("Disk full");
        // An int is not a std::exception, so only the exception_ptr overload can see it; it yields
        // "Unknown error".
        QTest::newRow("not a standard exception") << std::make_exception_ptr(42) << QStringLiteral("Unknown error");
    }

    void failureBecomesOneMessage()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, expected);

        QCOMPARE(getErrorMessage(error), expected);
        // The same failure is checked a second time through the reference overload. The catch-all
        // skips this check for throws that are not std::exception, such as the int row.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            QCOMPARE(getErrorMessage(e), expected);
        } catch (...) {
        }
    }

    void textFormIsReadAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // With a leading "Exception: ", the rest is returned without the keyword mapping a plain
        // error would get. In the next row that prefix is not leading, so "timed out" is still
        // mapped.
        QTest::newRow("prefix ends the tests") << "Exception: Connection refused" << "Connection refused";
        QTest::newRow("only a leading prefix") << "Error: Exception: x timed out"
                                               << "Request timed out. Please try again.";
        QTest::newRow("unchanged") << "Sale not found" << "Sale not found";
    }

    void textFormIsReadAlone()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(getErrorMessage(text), expected);
    }

    void messagesNeverShowCredentials()
    {
        // These three failures reach the generic fallback, a field message and the coded fallback,
        // all paths that could echo request data.
        const QList<std::exception_ptr> failures{transport(TransportFailureKind::Other),
                                                 reply(400, body("{'name': ['T']}")), reply(418, nullptr)};
        for (const auto &failure : failures) {
            const QString message = getErrorMessage(failure);
            QVERIFY2(!message.contains(QStringLiteral("secret-access-token"))
                         && !message.contains(QStringLiteral("hunter2"))
                         && !message.contains(QStringLiteral("Authorization")),
                     qPrintable(message));
        }
    }

    void authErrorReadsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // Session and login texts, "token" in any case, the code 401 and authentication words
        // count as auth errors. Network and permission texts do not, and empty text does not
        // either.
        QTest::newRow("session expired message") << "Session expired. Please login again." << true;
        QTest::newRow("interceptor 401 message") << "Unauthorized. Please login again." << true;
        QTest::newRow("token in any case") << "Invalid TOKEN given" << true;
        QTest::newRow("status code") << "Request failed with 401" << true;
        QTest::newRow("authentication") << "Authentication credentials were not provided." << true;
        QTest::newRow("unauthenticated") << "User is UNAUTHENTICATED" << true;
        QTest::newRow("network") << "No internet connection. Please check your network." << false;
        QTest::newRow("forbidden") << "You don't have permission to perform this action." << false;
        QTest::newRow("empty") << "" << false;
    }

    void authErrorReadsTheText()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        // The same text must give one answer whether it is passed as text, as a runtime error or
        // as an AppException pointer.
        QCOMPARE(isAuthError(text), expected);
        QCOMPARE(isAuthError(std::runtime_error(text.toStdString())), expected);
        QCOMPARE(isAuthError(std::make_exception_ptr(AppException(text))), expected);
    }

    void authErrorOfAFailureAndOfItsMessage()
    {
        // A 401 reply failure is an auth error both as a failure and through its mapped message,
        // while a lost connection is neither.
        const auto expired = TransportFailure(TransportFailureKind::BadResponse,
                                              QStringLiteral("Unauthorized. Please login again."), salesRequest(),
                                              HttpReplyInfo{401, nullptr, {}, {}});
        QVERIFY(isAuthError(expired));
        QVERIFY(isAuthError(getErrorMessage(expired)));

        const auto lost = TransportFailure(TransportFailureKind::ConnectionError, QStringLiteral("Connection refused"),
                                           salesRequest());
        QVERIFY(!isAuthError(lost));
        QVERIFY(!isAuthError(getErrorMessage(lost)));
    }
};

TESOKA_TEST(ErrorMessagesTest);
#include "ErrorMessagesTest.moc"
