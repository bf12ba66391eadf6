/*
 * Feeds decodeBarcodes images that are drawn here rather than photographed. QR codes are painted
 * module by module from libqrencode onto a grey page. EAN-13 bars come from ZXing's writer, and
 * one of them is turned a quarter turn. Each data row pairs an image with the text and format name
 * the decoder must report, and exactly one result is expected per image. A blank image and a null
 * image must both give an empty list.
 */
#include "core/scanner/BarcodeDecoder.h"
#include "support/TestRunner.h"

#include <QPainter>
#include <QTest>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <qrencode.h>

#include <memory>

namespace {

// A QR code drawn as a camera might see it: modules of 6 pixels on a grey
// page, with a quiet zone.
QImage qrImage(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The unique_ptr with QRcode_free as deleter frees the libqrencode result on every return
    // path. Version 0 lets the library choose the smallest symbol that fits, and the last argument
    // asks for case-sensitive encoding. QR_MODE_8 over UTF-8 bytes keeps non-ASCII text intact.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    // A failed encode gives a null image, which the test's isNull check turns into a failure
    // instead of a silent decode of nothing.
    if (!code)
        return {};
    const int module = 6;
    const int quiet = 4 * module;
    // Worked example: a 25-module symbol gives 25 * 6 + 2 * 24 = 198 pixels a side.
    const int side = code->width * module + 2 * quiet;
    // The extra 80 by 60 pixels, with the square drawn at (30, 20), leave grey margin all round so
    // the code never touches the image edge.
    QImage image(side + 80, side + 60, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter painter(&image);
    painter.fillRect(30, 20, side, side, Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit of each libqrencode data byte marks a dark module; the higher
            // bits describe other properties of the module.
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(30 + quiet + x * module, 20 + quiet + y * module, module, module, Qt::black);
        }
    }
    return image;
}

// An EAN-13 drawn from ZXing's writer, 3 pixels per bar module.
QImage ean13Image(const std::string &digits)
{
    const ZXing::BitMatrix bars = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13).setMargin(10).encode(digits, 0, 0);
    const int scale = 3;
    const int height = 120;
    QImage image(bars.width() * scale, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < bars.width(); ++x) {
        // Only row 0 is read because the rows of a one-dimensional code's matrix are alike. Each
        // dark module becomes a full-height bar, scale pixels wide.
        if (bars.get(x, 0))
            painter.fillRect(x * scale, 0, scale, height, Qt::black);
    }
    return image;
}

} // namespace

// The decoding the camera scanner runs on every frame, on real images.
class BarcodeDecoderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesQrCodesAndRetailBarcodes_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::newRow("QR of a product code") << qrImage("PRD-20231117-0001") << "PRD-20231117-0001" << "QRCode";
        QTest::newRow("QR with non-ASCII text") << qrImage("Sukari • 1kg") << "Sukari • 1kg" << "QRCode";
        QTest::newRow("EAN-13") << ean13Image("6001234500018") << "6001234500018" << "EAN-13";
        // After a 90-degree turn the bars run across the image, so this row passes only if the
        // decoder also reads codes lying on their side.
        QImage turned = ean13Image("5901234123457").transformed(QTransform().rotate(90));
        QTest::newRow("EAN-13 turned on its side") << turned << "5901234123457" << "EAN-13";
    }

    void decodesQrCodesAndRetailBarcodes()
    {
        QFETCH(QImage, image);
        QFETCH(QString, text);
        QFETCH(QString, format);
        QVERIFY(!image.isNull());
        const QList<Barcode> found = decodeBarcodes(image);
        // Exactly one result is expected, so reporting the same symbol twice also fails.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().rawValue, text);
        QCOMPARE(found.first().format, format);
    }

    void findsNothingWithoutACode()
    {
        QImage blank(320, 240, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(decodeBarcodes(blank).isEmpty());
        // A null QImage must give an empty list, just as a blank page does.
        QVERIFY(decodeBarcodes(QImage()).isEmpty());
    }
};

TESOKA_TEST(BarcodeDecoderTest);
#include "BarcodeDecoderTest.moc"
