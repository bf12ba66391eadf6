/*
 * Checks the text CatalogueFailure::messageFor gives for a TransportFailure, built from its kind,
 * optional message, optional HTTP reply and offline-queued flag. Each row compares both
 * MessageMember modes, which differ only in whether a body's "message" is used.
 */
#include "features/shared/services/CatalogueFailure.h"
#include "support/TestRunner.h"

#include <QTest>

#include <optional>

// Registers these types so they can serve as QTest data columns.
Q_DECLARE_METATYPE(TransportFailureKind)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

// How a failure of the backend client reads in the catalogue services.
class CatalogueFailureTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Per the rows, "detail" wins in both modes, while "message" counts only under
    // MessageMember::Read. Other bodies, such as a list, fall back to "Request failed with status:
    // N". Connection and receive time-outs and connection errors replace their own message. A send
    // time-out keeps its message, and a write queued offline overrides every other case.
    void failureReadsAsTheCatalogueWordsIt_data()
    {
        QTest::addColumn<TransportFailureKind>("kind");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<QString>("productText");
        QTest::addColumn<QString>("categoryText");

        const auto none = std::optional<QString>();
        const auto noReply = std::optional<int>();
        const QString kept = QStringLiteral(
            "No internet connection. Your change was saved and will be sent when the connection returns.");
        QTest::newRow("detail") << TransportFailureKind::BadResponse << none << std::optional<int>(404)
                                << R"({"message": "m", "detail": "Not found."})" << false << "Not found."
                                << "Not found.";
        QTest::newRow("message without detail")
            << TransportFailureKind::BadResponse << none << std::optional<int>(400) << R"({"message": "Name taken"})"
            << false << "Request failed with status: 400" << "Name taken";
        QTest::newRow("list body") << TransportFailureKind::BadResponse << none << std::optional<int>(400)
                                   << R"(["bad"])" << false << "Request failed with status: 400"
                                   << "Request failed with status: 400";
        QTest::newRow("connection time-out") << TransportFailureKind::ConnectionTimeout << std::optional<QString>("t")
                                             << noReply << "" << false << "Connection timeout" << "Connection timeout";
        QTest::newRow("receive time-out") << TransportFailureKind::ReceiveTimeout << none << noReply << "" << false
                                          << "Connection timeout" << "Connection timeout";
        QTest::newRow("send time-out keeps its message")
            << TransportFailureKind::SendTimeout << std::optional<QString>("Connection timeout. Please check.")
            << noReply << "" << false << "Connection timeout. Please check." << "Connection timeout. Please check.";
        QTest::newRow("connection error") << TransportFailureKind::ConnectionError << std::optional<QString>("x")
                                          << noReply << "" << false << "No internet connection"
                                          << "No internet connection";
        QTest::newRow("other without message") << TransportFailureKind::Other << none << noReply << "" << false
                                               << "An error occurred" << "An error occurred";
        QTest::newRow("kept write") << TransportFailureKind::ConnectionError << std::optional<QString>("x") << noReply
                                    << "" << true << kept << kept;
        QTest::newRow("kept write after a time-out") << TransportFailureKind::ReceiveTimeout << none << noReply << ""
                                                     << true << kept << kept;
    }

    void failureReadsAsTheCatalogueWordsIt()
    {
        QFETCH(TransportFailureKind, kind);
        QFETCH(std::optional<QString>, message);
        QFETCH(std::optional<int>, status);
        QFETCH(QString, body);
        QFETCH(bool, queued);
        QFETCH(QString, productText);
        QFETCH(QString, categoryText);

        // Rows with no status describe a failure without any HTTP reply.
        std::optional<HttpReplyInfo> reply;
        if (status)
            reply = HttpReplyInfo{status, Json::parse(body.toStdString()), body.toUtf8(), {}};
        TransportFailure failure(kind, message, HttpRequestInfo{}, reply);
        failure.setQueuedOffline(queued);
        // The productText column is checked with the message member ignored, and categoryText with
        // it read.
        QCOMPARE(CatalogueFailure::messageFor(failure, CatalogueFailure::MessageMember::Ignored), productText);
        QCOMPARE(CatalogueFailure::messageFor(failure, CatalogueFailure::MessageMember::Read), categoryText);
    }

    // errorText on a CatalogueFailure gives the bare message, with no type prefix such as
    // "Exception: ".
    void failureTextIsTheMessageAlone()
    {
        const CatalogueFailure failure(QStringLiteral("No internet connection"));
        QCOMPARE(errorText(failure), QStringLiteral("No internet connection"));
    }
};

TESOKA_TEST(CatalogueFailureTest);
#include "CatalogueFailureTest.moc"
