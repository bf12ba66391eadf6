#include "core/scanner/BarcodeScannerController.h"
#include "support/TestRunner.h"

#include <QTest>

class CameraScannerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The real scanner comes from the media module, loaded on first use; it
    // reports in words whether this machine's camera can be used.
    void theDefaultScannerIsTheCameraFromTheMediaModule()
    {
        BarcodeScannerController::setFactory({});
        const std::unique_ptr<BarcodeScannerController> scanner = BarcodeScannerController::create();
        QVERIFY(scanner);
        QCOMPARE(scanner->metaObject()->className(), "CameraScannerController");
        QCOMPARE(scanner->isAvailable(), scanner->problem().isEmpty());
        QVERIFY(!scanner->isRunning());
    }
};

TESOKA_TEST(CameraScannerTest);
#include "CameraScannerTest.moc"
