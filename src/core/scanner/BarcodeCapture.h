#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One code found in a camera frame.
struct Barcode
{
    std::optional<QString> rawValue; // the decoded text, when it has one
    QString format;                  // "QRCode", "EAN-13", ...

    bool operator==(const Barcode &) const = default;
};

// What the scanner reports for one frame: the codes found in it.
struct BarcodeCapture
{
    QList<Barcode> barcodes;
};

Q_DECLARE_METATYPE(BarcodeCapture)
