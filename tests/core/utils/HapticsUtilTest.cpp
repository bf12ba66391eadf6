/*
 * Checks each HapticsUtil operation against FakeVibrator. When the fake reports a vibrator, each
 * operation makes exactly one call with its own pattern and intensity lists. When it reports none,
 * or cannot tell, no call is made and the operation still completes. Operations are coroutine
 * tasks held in std::function, so they can serve as table columns, and testing::await runs each
 * one to the end. A last test uses the real Vibrator instance.
 */
#include "core/utils/HapticsUtil.h"
#include "support/Await.h"
#include "support/FakeVibrator.h"
#include "support/TestRunner.h"

#include <QTest>

#include <functional>

using Operation = std::function<QCoro::Task<>()>;
// Registers the operation type so QTest can store it as a column.
Q_DECLARE_METATYPE(Operation)

class HapticsUtilTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the data function of the first test. The one-pulse operations expect an empty
    // intensity list, while success and error give one intensity for each pattern entry.
    static void addOperations()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QList<int>>("pattern");
        QTest::addColumn<QList<int>>("intensities");
        QTest::newRow("light") << Operation(&HapticsUtil::light) << QList<int>{0, 50} << QList<int>{};
        QTest::newRow("selection click") << Operation(&HapticsUtil::selectionClick) << QList<int>{0, 10} << QList<int>{};
        QTest::newRow("medium") << Operation(&HapticsUtil::medium) << QList<int>{0, 100} << QList<int>{};
        QTest::newRow("success") << Operation(&HapticsUtil::success) << QList<int>{0, 100, 50, 100}
                                 << QList<int>{0, 128, 0, 255};
        QTest::newRow("error") << Operation(&HapticsUtil::error) << QList<int>{0, 200, 100, 200, 100, 200}
                               << QList<int>{0, 255, 0, 255, 0, 255};
    }

private Q_SLOTS:
    void vibratesItsPatternWhenThereIsAVibrator_data() { addOperations(); }
    void vibratesItsPatternWhenThereIsAVibrator()
    {
        QFETCH(Operation, operation);
        QFETCH(QList<int>, pattern);
        QFETCH(QList<int>, intensities);
        // The fake is created before the operation runs, answers that a vibrator exists, and
        // records each call it receives.
        FakeVibrator vibrator(FakeVibrator::Answer::yes);
        testing::await(operation());
        QCOMPARE(vibrator.calls, (QList<FakeVibrator::Call>{{pattern, intensities}}));
    }

    void doesNothingWithoutAVibrator_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<FakeVibrator::Answer>("answer");
        const std::pair<const char *, Operation> operations[] = {
            {"light", &HapticsUtil::light}, {"selection click", &HapticsUtil::selectionClick},
            {"medium", &HapticsUtil::medium},
            {"success", &HapticsUtil::success}, {"error", &HapticsUtil::error}};
        for (const auto &[name, operation] : operations) {
            QTest::addRow("%s, no vibrator", name) << operation << FakeVibrator::Answer::no;
            // cannotTell must lead to the same result as no: no vibration at all.
            QTest::addRow("%s, platform cannot tell", name) << operation << FakeVibrator::Answer::cannotTell;
        }
    }
    void doesNothingWithoutAVibrator()
    {
        QFETCH(Operation, operation);
        QFETCH(FakeVibrator::Answer, answer);
        FakeVibrator vibrator(answer);
        testing::await(operation()); // completes without an error
        QVERIFY(vibrator.calls.isEmpty());
    }

    void desktopHasNoVibrator()
    {
        // Without a fake in scope, the instance reports no vibrator here, and error must still
        // finish without throwing.
        QVERIFY(!testing::await(Vibrator::instance().hasVibrator()));
        testing::await(HapticsUtil::error());
    }
};

TESOKA_TEST(HapticsUtilTest);
#include "HapticsUtilTest.moc"
