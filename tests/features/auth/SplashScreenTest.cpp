/*
 * Checks that the splash screen builds its labels lazily. None exist before the first show; the
 * first show adds four, including a named logo with a pixmap; showing again after hiding adds no
 * more.
 */
#include "features/auth/screens/SplashScreen.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QTest>

class SplashScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A splash replaced before it is ever shown reads no logo and lays out no text.
    void buildsItsContentWhenFirstShown()
    {
        SplashScreen splash;
        QVERIFY(splash.findChildren<QLabel *>().isEmpty());

        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QStringList texts;
        for (const QLabel *label : splash.findChildren<QLabel *>())
            texts << label->text();
        // mid(1) skips the first label found, and the remaining three texts must appear in this
        // order.
        QCOMPARE(texts.mid(1), (QStringList{"TESOKA", "Point of Sale", "Powered by Quorin Vale"}));
        const auto *logo = splash.findChild<QLabel *>(QStringLiteral("logo"));
        QVERIFY(logo && !logo->pixmap().isNull());

        splash.hide();
        splash.show();
        QCOMPARE(splash.findChildren<QLabel *>().size(), 4); // built once
    }
};

TESOKA_TEST(SplashScreenTest);
#include "SplashScreenTest.moc"
