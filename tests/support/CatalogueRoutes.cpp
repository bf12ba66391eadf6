/*
 * Serves the catalogue's upload routes on the backend double and parses the multipart/form-data
 * bodies they receive. parseFormData cuts the body at the boundary named in the Content-Type and
 * reads each part's name, filename and content type from its headers. filePart then picks the
 * first non-empty part with a given name. The import route only checks that a "file" part is
 * present. The image route keeps the part's bytes in a map shared with the media route, keyed
 * "id/name", and writes the resulting address into the product's "image_url".
 */
#include "CatalogueRoutes.h"

#include "BackendDouble.h"

#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <memory>

namespace {

// Holds an uploaded image as the media route serves it back: the MIME type guessed from the file
// name's extension, and the raw bytes.
struct StoredImage
{
    QByteArray contentType;
    QByteArray data;
};

QByteArray boundaryOf(const QByteArray &contentType)
{
    // The boundary may be quoted or bare, and the capture stops at a quote or semicolon, so
    // `multipart/form-data; boundary="abc"` gives "abc". An empty result makes parseFormData
    // return no parts.
    static const QRegularExpression boundary(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const auto match = boundary.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

QString dispositionValue(const QByteArray &headers, const char *key)
{
    // The key must follow a ';' or a space, and its value must be quoted. For `form-data;
    // name="image"; filename="a.png"`, the key "name" matches only ` name="image"`, because in
    // "filename=" it follows an 'e'.
    const QRegularExpression pattern(QStringLiteral("[; ]%1=\"([^\"]*)\"").arg(QLatin1String(key)),
                                     QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromUtf8(headers));
    return match.hasMatch() ? match.captured(1) : QString();
}

QByteArray headerValue(const QByteArray &headers, const QByteArray &name)
{
    // Lines are split on '\n' only, and trimmed() removes each line's trailing '\r'. The name
    // matches in any letter case, and the first matching line wins.
    for (const QByteArray &line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

std::optional<FormPart> filePart(const RecordedRequest &request, const QString &name)
{
    // A part with empty data counts as absent, so a field sent without content fails the same way
    // as a missing one.
    for (const FormPart &part : parseFormData(request.header("Content-Type"), request.body)) {
        if (part.name == name && !part.data.isEmpty())
            return part;
    }
    return std::nullopt;
}

BackendReply importReply(const RouteContext &context)
{
    // Only the presence of the part is checked; the counts in the answer are always zero.
    if (!filePart(context.request, QStringLiteral("file")))
        return BackendReply::detail(400, QStringLiteral("No file uploaded."));
    return BackendReply::json(200, Json{{"message", "Import completed"},
                                        {"data", {{"created", 0}, {"updated", 0}, {"total", 0}, {"errors", Json::array()}}}});
}

} // namespace

QList<FormPart> parseFormData(const QByteArray &contentType, const QByteArray &body)
{
    const QByteArray boundary = boundaryOf(contentType);
    QList<FormPart> parts;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype start = body.indexOf(delimiter);
    while (start >= 0) {
        // Assumes a CRLF right after each delimiter.
        const qsizetype headersStart = start + delimiter.size() + 2; // past "\r\n"
        // The next delimiter is searched with its leading CRLF, so a part's data ends before that
        // CRLF.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersStart);
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", headersStart);
        // The loop ends at the closing "--boundary--", after which no further delimiter is found,
        // and it also ends at any part whose header block does not end before the next delimiter.
        if (next < 0 || headersEnd < 0 || headersEnd > next)
            break;
        const QByteArray headers = body.mid(headersStart, headersEnd - headersStart);
        parts.append(FormPart{dispositionValue(headers, "name"), dispositionValue(headers, "filename"),
                              headerValue(headers, "Content-Type"),
                              body.mid(headersEnd + 4, next - headersEnd - 4)});
        // Skipping the CRLF leaves start on the next delimiter, as the top of the loop expects.
        start = next + 2;
    }
    return parts;
}

void installCatalogueRoutes(BackendDouble &backend)
{
    CollectionStore &products = backend.collection(QStringLiteral("/products/"));
    // Shared so the upload and media lambdas hold the same map, and the map lives as long as
    // either route.
    auto images = std::make_shared<QHash<QString, StoredImage>>();

    backend.route(QStringLiteral("POST"), QStringLiteral("/products/import-excel/"), &importReply);

    backend.route(QStringLiteral("POST"), QStringLiteral("/products/:id/upload-image/"),
                  [&backend, &products, images](const RouteContext &context) {
                      const QString id = context.param(QStringLiteral("id"));
                      if (!products.get(id))
                          return BackendReply::notFound();
                      const auto image = filePart(context.request, QStringLiteral("image"));
                      if (!image)
                          return BackendReply::json(400, Json{{"image", {"No file was submitted."}}});
                      // A part sent without a filename is kept and served under "image".
                      const QString name = image->fileName.isEmpty() ? QStringLiteral("image") : image->fileName;
                      // Percent-encoding keeps a name with spaces or slashes as one path segment;
                      // "my photo.png" becomes "my%20photo.png", and the media route decodes it
                      // back.
                      const QString path = QStringLiteral("/media/products/%1/%2/")
                                               .arg(id, QString::fromLatin1(QUrl::toPercentEncoding(name)));
                      const QByteArray type =
                          QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toLatin1();
                      // A second upload with the same name for the same product replaces the
                      // earlier bytes.
                      images->insert(id + QLatin1Char('/') + name, StoredImage{type, image->data});
                      const std::string address = json::toStd(backend.url(path).toString());
                      // A partial update merges "image_url" into the product and keeps its other
                      // members.
                      products.update(id, Json{{"image_url", address}}, true);
                      return BackendReply::json(200, Json{{"image_url", address}});
                  });

    backend.route(
        QStringLiteral("GET"), QStringLiteral("/media/products/:id/:name/"),
        [images](const RouteContext &context) {
            // Decodes the name so the key matches the one stored at upload.
            const auto it = images->constFind(context.param(QStringLiteral("id")) + QLatin1Char('/')
                                              + QUrl::fromPercentEncoding(context.param(QStringLiteral("name")).toUtf8()));
            return it == images->constEnd() ? BackendReply::notFound() : BackendReply::raw(200, it->data, it->contentType);
        },
        RouteAccess::Public);
}
