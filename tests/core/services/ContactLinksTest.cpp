/*
 * Checks where ContactLinks takes its chat link base from, which bases it accepts, and the links
 * it builds from a phone number. The base is global state set through configure and
 * setChatLinkBase. It is read from command-line arguments, an environment variable and a stored
 * QSettings preference. For that reason cleanup removes the preference and the variable and
 * restores the default base after every test function and every data row.
 */
#include "core/services/ContactLinks.h"
#include "support/TestRunner.h"

#include <QSettings>
#include <QTest>

// Where the chat link base comes from, what it accepts, and the links made with it.
class ContactLinksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        QSettings().remove(QStringLiteral("chat_link_base"));
        qunsetenv("TESOKA_CHAT_LINK_BASE");
        // Without this reset, a base set by one row would become what the next row sees as its
        // default.
        ContactLinks::setChatLinkBase(QString::fromLatin1(ContactLinks::defaultChatLinkBase));
    }

    void theBaseComesFromItsSourcesInOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("refused");
        const QStringList none{QStringLiteral("tesoka")};
        // Rows rise from the weakest source to the strongest. A preference beats the default, the
        // environment beats the preference, and the command-line option beats the environment,
        // whether it is written with = or as two separate arguments.
        QTest::newRow("default") << none << "" << "" << "https://wa.me/" << false;
        QTest::newRow("preference") << none << "" << "https://chat.example.com/" << "https://chat.example.com/" << false;
        QTest::newRow("environment over preference")
            << none << "https://env.example.com/c/" << "https://chat.example.com/" << "https://env.example.com/c/" << false;
        QTest::newRow("option over environment")
            << QStringList{"tesoka", "--chat-link-base=https://opt.example.com/"} << "https://env.example.com/"
            << "" << "https://opt.example.com/" << false;
        QTest::newRow("option as two words") << QStringList{"tesoka", "--chat-link-base", "https://opt.example.com/"}
                                             << "" << "" << "https://opt.example.com/" << false;
        // An accepted base must use https and end in a slash. A refused base leaves the default in
        // place.
        QTest::newRow("plain http is refused") << none << "" << "http://chat.example.com/" << "https://wa.me/" << true;
        QTest::newRow("another scheme is refused") << none << "" << "javascript:alert(1)/" << "https://wa.me/" << true;
        QTest::newRow("no closing slash is refused") << none << "" << "https://chat.example.com" << "https://wa.me/"
                                                     << true;
    }

    void theBaseComesFromItsSourcesInOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, preference);
        QFETCH(QString, expected);
        QFETCH(bool, refused);
        if (!environment.isEmpty())
            qputenv("TESOKA_CHAT_LINK_BASE", environment.toUtf8());
        if (!preference.isEmpty())
            QSettings().setValue(QStringLiteral("chat_link_base"), preference);
        // configure returns a value only when it refused a base, so has_value() must equal the
        // row's refused flag.
        QCOMPARE(ContactLinks::configure(arguments).has_value(), refused);
        QCOMPARE(ContactLinks::chatLinkBase(), expected);
    }

    void aChatLinkHoldsThePhonesDigitsOnly_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("link");
        // Every character that is not an ASCII digit is dropped and nothing is added, so a local
        // number keeps its leading 0 and gets no country code.
        QTest::newRow("international") << "+256 (414) 555-666" << "https://wa.me/256414555666";
        QTest::newRow("local, no country code added") << "0772 123456" << "https://wa.me/0772123456";
        // Arabic-Indic digits are dropped as well, because only 0 to 9 count.
        QTest::newRow("other digits are not 0-9") << "٠١٢ 12" << "https://wa.me/12";
    }

    void aChatLinkHoldsThePhonesDigitsOnly()
    {
        QFETCH(QString, phone);
        QFETCH(QString, link);
        QCOMPARE(ContactLinks::chatLink(phone).toString(), link);
    }
};

TESOKA_TEST(ContactLinksTest);
#include "ContactLinksTest.moc"
