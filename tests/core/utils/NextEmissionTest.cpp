#include "core/utils/NextEmission.h"
#include "support/TestRunner.h"

#include <QCoroTask>
#include <QTest>

namespace {

// Counts the ends of waits for the object's name to change.
QCoro::Task<> countNameChange(QObject *object, int &resumes)
{
    co_await NextEmission(object, &QObject::objectNameChanged);
    ++resumes;
}

} // namespace

class NextEmissionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resumesAtTheFirstEmissionAfterTheWaitBegan()
    {
        QObject object;
        object.setObjectName(QStringLiteral("before"));
        int resumes = 0;
        countNameChange(&object, resumes);
        QCoreApplication::processEvents();
        QCOMPARE(resumes, 0);

        object.setObjectName(QStringLiteral("after"));
        QTRY_COMPARE(resumes, 1);
    }

    // Each emission queues a call; the wait is over after the first, and the
    // later ones must not touch it (with qCoro they ran on its freed awaiter).
    void emissionsBeforeTheWaiterResumesEndItOnce()
    {
        QObject object;
        int resumes = 0;
        countNameChange(&object, resumes);
        for (const char *name : {"one", "two", "three"})
            object.setObjectName(QLatin1String(name));
        QTRY_COMPARE(resumes, 1);
        QCoreApplication::processEvents();
        QCOMPARE(resumes, 1);

        countNameChange(&object, resumes); // a new wait needs a new emission
        QCoreApplication::processEvents();
        QCOMPARE(resumes, 1);
        object.setObjectName(QStringLiteral("four"));
        QTRY_COMPARE(resumes, 2);
    }
};

TESOKA_TEST(NextEmissionTest);
#include "NextEmissionTest.moc"
