#include "core/widgets/ShownAgain.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

// A page of a stack told each time it is shown again: the shell switching
// back to it, or the page over it closing, but not its first showing.
class ShownAgainTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aPageIsToldEachTimeItIsShownAgain_data()
    {
        QTest::addColumn<bool>("watchedWhileShown");
        QTest::newRow("watched before the first showing") << false;
        QTest::newRow("watched while shown") << true;
    }

    void aPageIsToldEachTimeItIsShownAgain()
    {
        QFETCH(bool, watchedWhileShown);
        QStackedWidget stack;
        // The stack's child wraps the page, as a scaffold wraps a screen.
        auto *wrapper = new QWidget;
        auto *page = new QLabel(QStringLiteral("Till"), wrapper);
        (new QVBoxLayout(wrapper))->addWidget(page);
        auto *other = new QLabel(QStringLiteral("Home"));
        stack.addWidget(wrapper);
        stack.addWidget(other);
        int told = 0;
        if (!watchedWhileShown)
            ShownAgain::watch(page, [&] { ++told; });
        stack.show();
        if (watchedWhileShown)
            ShownAgain::watch(page, [&] { ++told; });
        QCOMPARE(told, 0);

        stack.setCurrentWidget(other);
        QCOMPARE(told, 0);
        stack.setCurrentWidget(wrapper);
        QCOMPARE(told, 1);
        stack.setCurrentWidget(wrapper); // already shown
        QCOMPARE(told, 1);
        stack.setCurrentWidget(other);
        stack.setCurrentWidget(wrapper);
        QCOMPARE(told, 2);
    }
};

TESOKA_TEST(ShownAgainTest);
#include "ShownAgainTest.moc"
