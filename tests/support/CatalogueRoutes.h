#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class BackendDouble;

// One part of a multipart/form-data body.
struct FormPart
{
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// The parts of a multipart/form-data body; empty when the content type names
// no boundary.
QList<FormPart> parseFormData(const QByteArray &contentType, const QByteArray &body);

// The catalogue's upload routes beside the product collection at
// "/products/" (which must exist):
// - POST "/products/import-excel/" answers 200 with zero counts when the
//   body holds a "file" part, without reading the file (tests script the
//   counts they need), else 400;
// - POST "/products/:id/upload-image/" keeps the "image" part, sets the
//   product's "image_url" and answers {"image_url": address};
// - GET "/media/products/:id/:name" serves a kept image back.
void installCatalogueRoutes(BackendDouble &backend);
