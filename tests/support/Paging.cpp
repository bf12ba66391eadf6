/*
 * Cuts a list of JSON items into the page a recorded request asks for and wraps it in the
 * backend's paged body. page reads "page_size" and "page" through positiveNumber and refuses bad
 * or out-of-range pages. It then copies the slice and asks pageUrl for the neighbouring addresses,
 * which rebuilds the request's own URL with only the page item changed.
 */
#include "Paging.h"

#include <QUrlQuery>

#include <algorithm>

namespace paging {
namespace {

// The request's address with "page" set to the given page, in place when
// present; page 1 drops the item, as the backend writes it.
Json pageUrl(const RecordedRequest &request, int page)
{
    // Other query items keep their order and values; only the first "page" item is rewritten, and
    // any later "page" items are dropped.
    QList<QPair<QString, QString>> items;
    bool placed = false;
    for (const auto &item : request.query) {
        if (item.first != QLatin1String("page")) {
            items.append(item);
        } else if (!placed) {
            placed = true;
            if (page > 1)
                items.append({item.first, QString::number(page)});
        }
    }
    // A request without "page" is on page 1, so its next address gains "page=2" at the end; going
    // back to page 1 leaves no "page" item, and an empty query is cleared.
    if (!placed && page > 1)
        items.append({QStringLiteral("page"), QString::number(page)});
    QUrl url = request.url;
    if (items.isEmpty()) {
        url.setQuery(QString());
    } else {
        QUrlQuery query;
        query.setQueryItems(items);
        url.setQuery(query);
    }
    return json::toStd(url.toString(QUrl::FullyEncoded));
}

int positiveNumber(const std::optional<QString> &text, int fallback)
{
    bool ok = false;
    // Zero, negative or non-numeric text gives the fallback: "0" and "abc" both do.
    const int value = text ? text->toInt(&ok) : 0;
    return ok && value > 0 ? value : fallback;
}

} // namespace

BackendReply page(const std::vector<Json> &items, const RecordedRequest &request, int defaultPageSize)
{
    const int pageSize = positiveNumber(request.queryValue(QStringLiteral("page_size")), defaultPageSize);
    // -1 marks a "page" that is absent or unusable; present but unusable is a 404, while absent
    // means page 1.
    const int pageNumber = positiveNumber(request.queryValue(QStringLiteral("page")), -1);
    if (pageNumber == -1 && request.queryValue(QStringLiteral("page")))
        return BackendReply::detail(404, QStringLiteral("Invalid page."));
    const int current = std::max(pageNumber, 1);
    const int count = int(items.size());
    // Ceiling division, at least 1 so that an empty list still has a page 1: 45 items at 20 a page
    // give 3 pages.
    const int pages = std::max(1, (count + pageSize - 1) / pageSize);
    if (current > pages)
        return BackendReply::detail(404, QStringLiteral("Invalid page."));

    Json results = Json::array();
    // Page 3 of 45 items at 20 starts at index 40 and stops at count, giving 5 items.
    const int begin = (current - 1) * pageSize;
    for (int i = begin; i < std::min(count, begin + pageSize); ++i)
        results.push_back(items.at(size_t(i)));
    Json body = Json::object();
    body["count"] = count;
    body["next"] = current < pages ? pageUrl(request, current + 1) : Json();
    body["previous"] = current > 1 ? pageUrl(request, current - 1) : Json();
    body["results"] = std::move(results);
    return BackendReply::json(200, body);
}

} // namespace paging
