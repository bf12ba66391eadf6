/*
 * Finds codes in an image with ZXing after converting it to 8-bit grey, and keeps only valid
 * results.
 */
#include "core/scanner/BarcodeDecoder.h"

#include <ZXing/ReadBarcode.h>

QList<Barcode> decodeBarcodes(const QImage &image)
{
    if (image.isNull())
        return {};
    // ZXing reads the buffer as luminance, one byte per pixel; passing bytesPerLine accounts for
    // any row padding.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    QList<Barcode> found;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const std::string text = result.text();
        // A code with empty text gets no rawValue; the format name uses ZXing's own spelling.
        found.append(Barcode{text.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(text)),
                             QString::fromLatin1(ZXing::ToString(result.format()))});
    }
    return found;
}
