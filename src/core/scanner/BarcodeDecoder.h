#pragma once

#include "core/scanner/BarcodeCapture.h"

#include <QImage>

// Finds the barcodes and QR codes in an image (a camera frame or a file),
// trying harder and rotated. Empty when there are none.
QList<Barcode> decodeBarcodes(const QImage &image);
