/*
 * Checks how telephone links are built from stored numbers and which link schemes QtUrlOpener
 * agrees to open. It also checks that a RecordingUrlOpener, once created, is the opener that
 * UrlOpener::instance() uses, and that it records every link it is asked about and every link it
 * opens.
 */
#include "core/services/QtUrlOpener.h"
#include "support/RecordingUrlOpener.h"
#include "support/TestRunner.h"

#include <QTest>

class UrlOpenerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Blanks become %20, # becomes %23 and % becomes %25, while +, dashes and brackets stay as
    // written.
    void telephoneLinkKeepsTheNumberAsStored_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("link");
        QTest::newRow("international") << "+256700123456" << "tel:+256700123456";
        QTest::newRow("blanks") << "+256 700 123 456" << "tel:+256%20700%20123%20456";
        QTest::newRow("extension mark") << "0700123456#12" << "tel:0700123456%2312";
        QTest::newRow("percent sign") << "0700 50%" << "tel:0700%2050%25";
        QTest::newRow("dashes and brackets") << "(0414) 123-456" << "tel:(0414)%20123-456";
    }

    void telephoneLinkKeepsTheNumberAsStored()
    {
        QFETCH(QString, phone);
        QFETCH(QString, link);
        const QUrl url = UrlOpener::telephoneLink(phone);
        QCOMPARE(QString::fromLatin1(url.toEncoded()), link);
        // path() gives the stored number back unchanged, so no character is lost or altered in
        // encoding.
        QCOMPARE(url.path(), phone);
    }

    // Only tel, mailto and https are openable, with the scheme compared regardless of case; plain
    // http, file, script links and an empty link are refused.
    void onlyCallMailAndSecureWebLinksCanBeOpened_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("openable");
        QTest::newRow("tel") << "tel:+256700123456" << true;
        QTest::newRow("mailto") << "mailto:orders@example.com" << true;
        QTest::newRow("https") << "https://chat.example.com/256700123456" << true;
        QTest::newRow("upper-case scheme") << "TEL:+256700123456" << true;
        QTest::newRow("http") << "http://chat.example.com/256700123456" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlyCallMailAndSecureWebLinksCanBeOpened()
    {
        QFETCH(QString, link);
        QFETCH(bool, openable);
        QCOMPARE(QtUrlOpener().canOpen(QUrl(link)), openable);
    }

    void theFakeRecordsWhatWouldBeOpened()
    {
        RecordingUrlOpener opener;
        QVERIFY(UrlOpener::instance().openIfPossible(UrlOpener::telephoneLink(QStringLiteral("+256 700 123456"))));
        QCOMPARE(opener.opened, (QList<QUrl>{QUrl(QStringLiteral("tel:+256%20700%20123456"))}));
        // The recorded URL is stored encoded, but toString() shows the blanks decoded again.
        QCOMPARE(opener.opened.first().toString(), QStringLiteral("tel:+256 700 123456"));

        // A file link is refused without being opened.
        QVERIFY(!UrlOpener::instance().openIfPossible(QUrl(QStringLiteral("file:///etc/passwd"))));
        opener.openable = false; // the platform has no handler: the link is ignored
        QVERIFY(!UrlOpener::instance().openIfPossible(QUrl(QStringLiteral("mailto:orders@example.com"))));
        QCOMPARE(opener.opened.size(), 1);
        // All three links were asked about, but only the first was opened.
        QCOMPARE(opener.asked.size(), 3);
    }
};

TESOKA_TEST(UrlOpenerTest);
#include "UrlOpenerTest.moc"
