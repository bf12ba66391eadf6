/*
 * Checks InputSanitizer. Text is trimmed, cut to a maximum length and stripped of control
 * characters other than tab, line feed and carriage return, while quotes and SQL-like text pass
 * through unchanged. Notes and names apply their own length limits. Phone numbers keep digits and
 * a few formatting marks and are cut to 20 characters.
 */
#include "core/utils/InputSanitizer.h"
#include "support/TestRunner.h"

#include <QTest>

class InputSanitizerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sanitizeText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << 10 << "";
        QTest::newRow("trimmed") << "  Jane  " << 10 << "Jane";
        // The cut is counted on the trimmed text, so leading blanks do not use up the limit.
        QTest::newRow("cut after trimming") << "   abcdefghijkl" << 10 << "abcdefghij";
        QTest::newRow("tab and line breaks kept") << "a\tb\nc\r\nd" << 20 << "a\tb\nc\r\nd";
        // All of these code points are control characters and all are removed. The row above shows
        // tab, line feed and carriage return are the only ones kept.
        QTest::newRow("control characters removed")
            << QString("a") + QChar(0) + QChar(7) + "b" + QChar(11) + QChar(12) + QChar(27) + "c" + QChar(127) << 20 << "abc";
        QTest::newRow("SQL-like text kept") << "x' OR '1'='1; DROP TABLE sales" << 40 << "x' OR '1'='1; DROP TABLE sales";
    }

    void sanitizeText()
    {
        QFETCH(QString, input);
        QFETCH(int, maxLength);
        QFETCH(QString, expected);
        QCOMPARE(InputSanitizer::sanitizeText(input, maxLength), expected);
    }

    void notesAndNamesKeepWhatWasTyped()
    {
        QCOMPARE(InputSanitizer::sanitizeNotes("Order #12 -- gate B"), QStringLiteral("Order #12 -- gate B"));
        QCOMPARE(InputSanitizer::sanitizeName("Mary O'Neil"), QStringLiteral("Mary O'Neil"));
        // Notes are cut to 2000 characters.
        QCOMPARE(InputSanitizer::sanitizeNotes(QString(2001, 'n')), QString(2000, 'n'));
    }

    void nameIsCutBeforeControlCharactersAreRemoved()
    {
        // Because the name is cut first, the 50 control characters count toward the limit and take
        // the place of letters. Only 50 letters are left once they are removed.
        const QString name = QString(" ") + QString(50, QChar(1)) + QString(100, 'a');
        QCOMPARE(InputSanitizer::sanitizeName(name), QString(50, 'a'));
    }

    void sanitizePhone_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("formatting kept") << "+256 (700) 123-456" << "+256 (700) 123-456";
        // Letters, colon and dots are removed. The blanks left at both ends are then trimmed.
        QTest::newRow("other characters removed") << "tel: 0700.123.456 ext" << "0700123456";
        QTest::newRow("25 digits") << QString(25, '5') << QString(20, '5');
        // Cutting to 20 leaves a trailing blank, which trimming then removes, so trimming runs
        // after the cut.
        QTest::newRow("trimmed after cutting") << QString(19, '1') + "  9" << QString(19, '1');
    }

    void sanitizePhone()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(InputSanitizer::sanitizePhone(input), expected);
    }
};

TESOKA_TEST(InputSanitizerTest);
#include "InputSanitizerTest.moc"
