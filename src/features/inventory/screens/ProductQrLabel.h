#pragma once

#include "core/services/PrintDocument.h"

#include <QString>

class QPainter;
struct ProductModel;

// The 50 x 30 mm QR label of a product, as printed from the product sheet.
namespace ProductQrLabel {

// The product's barcode, or its code when it has no barcode at all (an empty
// barcode stays empty).
QString labelData(const ProductModel &product);

// One page of 50 x 30 mm, job name "QR_" and the product's name.
PrintDocument document(const ProductModel &product);

// Paints the label in points: within 2 mm margins, a centred column of the
// 22 x 22 mm QR code, a 1 mm gap, the name (6 pt bold, one line) and the
// label data (5 pt).
void paint(QPainter &painter, const ProductModel &product);

} // namespace ProductQrLabel
