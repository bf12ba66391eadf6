#pragma once

#include "BackendReply.h"
#include "RecordedRequest.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// An in-memory resource collection as the backend serves one: a paged list,
// create with a new id, read, update (PUT replaces, PATCH merges) and delete.
// Items keep the member order they were given, with "id" first.
//
// List queries: "page" and "page_size" page the list; "search" keeps items
// with the text in one of the search members (any letter case); "ordering"
// sorts by comma-separated members, "-" first for descending; a query key
// with a filter of its own uses it; any other key that names a member keeps
// items whose member has that text form (true/false for flags); other keys
// are ignored.
class CollectionStore
{
public:
    enum class IdKind { Integer, Text }; // ids written as 7 or as "7"
    using QueryFilter = std::function<bool(const Json &item, const QString &value)>;
    using SaveHook = std::function<void(Json &item)>;

    explicit CollectionStore(IdKind idKind = IdKind::Integer);

    // Seeding and assertions.
    Json add(Json item); // keeps a given "id", else takes the next one
    std::optional<Json> get(const QString &id) const;
    const std::vector<Json> &items() const { return m_items; }
    int size() const { return int(m_items.size()); }
    bool remove(const QString &id);
    void clear();
    // The id the next created item gets, as its text form.
    QString nextId() const;

    // Behaviour.
    void setPageSize(int size) { m_pageSize = size; }
    int pageSize() const { return m_pageSize; }
    // Create and PUT answer 400 {"<key>": ["This field is required."]} for
    // each of these that is missing.
    void setRequiredFields(const QStringList &keys) { m_required = keys; }
    // The members "search" looks in; all text members when none are set.
    void setSearchFields(const QStringList &keys) { m_searchFields = keys; }
    void setQueryFilter(const QString &key, QueryFilter filter);
    // Adds "created_at" and "updated_at" (ISO 8601, UTC, from Clock).
    void setTimestamps(bool on) { m_timestamps = on; }
    // Runs on every stored item after each write (derived members).
    void setOnSave(SaveHook hook) { m_onSave = std::move(hook); }

    // The items a list query keeps, in its order, without paging.
    std::vector<Json> select(const RecordedRequest &request) const;

    // The answers of the collection's routes.
    BackendReply list(const RecordedRequest &request) const;
    BackendReply create(const Json &body);
    BackendReply read(const QString &id) const;
    BackendReply update(const QString &id, const Json &body, bool partial);
    BackendReply destroy(const QString &id);

private:
    std::vector<Json>::iterator findItem(const QString &id);
    Json idValue(qint64 number) const;
    void save(Json &item, const Json *previous);
    std::optional<BackendReply> validate(const Json &body, bool partial) const;
    bool matchesQuery(const Json &item, const RecordedRequest &request) const;
    bool matchesSearch(const Json &item, const QString &text) const;

    IdKind m_idKind;
    qint64 m_nextId = 1;
    int m_pageSize = 20;
    bool m_timestamps = false;
    std::vector<Json> m_items;
    QStringList m_required;
    QStringList m_searchFields;
    QHash<QString, QueryFilter> m_filters;
    SaveHook m_onSave;
};
