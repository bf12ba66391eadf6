#pragma once

#include "core/utils/Exceptions.h"
#include "core/utils/Json.h"

#include <QList>

// The list of a categories or units reply: the "results" member of an object
// (none when missing or null), or the reply itself when it is an array; any
// other reply holds no items. Each item is read with T::fromJson.
template<class T>
QList<T> readCatalogueList(const Json &body)
{
    const Json *items = nullptr;
    if (body.is_object()) {
        const Json &results = json::member(body, "results");
        if (results.is_null())
            return {};
        if (!results.is_array())
            throw FormatException(QStringLiteral("\"results\" is not a list"));
        items = &results;
    } else if (body.is_array()) {
        items = &body;
    } else {
        return {};
    }
    QList<T> list;
    list.reserve(qsizetype(items->size()));
    for (const Json &item : *items)
        list.append(T::fromJson(item));
    return list;
}
