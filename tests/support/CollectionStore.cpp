/*
 * Implements CollectionStore with its items held in a vector in insertion order, each item found
 * by the text form of its "id". Every write (add, create, update) passes through save, which
 * stamps timestamps when they are on and runs the save hook before the item is stored. list
 * narrows the items with matchesQuery, sorts them by "ordering" and hands them to paging::page.
 * create and update first run validate on the required fields. Ids come from a counter that add
 * moves past any numeric id it is given, and clear resets the counter to 1.
 */
#include "CollectionStore.h"

#include "Paging.h"

#include "core/utils/Clock.h"

#include <algorithm>

namespace {

QString idText(const Json &item)
{
    return json::displayText(json::member(item, "id"));
}

// Whether a member's value has the text form a query gave.
bool sameAsQueryText(const Json &value, const QString &text)
{
    // "true" in any letter case, or "1", matches true; any other text matches false, so "yes"
    // selects items whose flag is false.
    if (value.is_boolean())
        return value.get<bool>() == (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"));
    if (value.is_number()) {
        // Numbers compare by parsed value, so "2500" matches 2500.0; text that does not parse
        // matches nothing.
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && number == value.get<double>();
    }
    // A null member matches empty text or "null".
    if (value.is_null())
        return text.isEmpty() || text == QLatin1String("null");
    return json::displayText(value) == text;
}

bool isControlKey(const QString &key)
{
    return key == QLatin1String("page") || key == QLatin1String("page_size") || key == QLatin1String("search")
        || key == QLatin1String("ordering");
}

// Decimals travel as numbers or as text ("2500.00"); both sort by value.
std::optional<double> numericValue(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    // Text that does not parse as a number gives nullopt, so lessThan falls back to Json ordering.
    const double number = value.is_string() ? json::toQString(value.get<std::string>()).toDouble(&ok) : 0.0;
    return ok ? std::optional<double>(number) : std::nullopt;
}

bool lessThan(const Json &left, const Json &right)
{
    const auto a = numericValue(left);
    const auto b = numericValue(right);
    // Compares numerically only when both sides parse, so "20.00" sorts before "100.00"; otherwise
    // Json's own ordering decides.
    if (a && b)
        return *a < *b;
    return left < right;
}

void sortItems(std::vector<Json> &items, const QString &ordering)
{
    const QStringList fields = ordering.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Each field is tried in turn and the first that differs decides. The stable sort keeps
    // insertion order among items equal in every field.
    std::stable_sort(items.begin(), items.end(), [&fields](const Json &a, const Json &b) {
        for (QString field : fields) {
            // A leading '-' marks a field as descending, so "-total,name" sorts by total from high
            // to low, then by name.
            const bool descending = field.startsWith(QLatin1Char('-'));
            if (descending)
                field.remove(0, 1);
            const std::string key = json::toStd(field.trimmed());
            const Json &left = json::member(a, key.c_str());
            const Json &right = json::member(b, key.c_str());
            if (lessThan(left, right))
                return !descending;
            if (lessThan(right, left))
                return descending;
        }
        return false;
    });
}

// {"id": id} followed by the body's members other than "id".
Json withIdFirst(const Json &id, const Json &body)
{
    Json item = Json::object();
    item["id"] = id;
    for (const auto &[key, value] : body.items()) {
        if (key != "id")
            item[key] = value;
    }
    return item;
}

QString nowText()
{
    return Clock::now().toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

CollectionStore::CollectionStore(IdKind idKind) : m_idKind(idKind)
{
}

Json CollectionStore::idValue(qint64 number) const
{
    return m_idKind == IdKind::Integer ? Json(number) : Json(std::to_string(number));
}

QString CollectionStore::nextId() const
{
    return QString::number(m_nextId);
}

Json CollectionStore::add(Json item)
{
    if (!item.is_object())
        item = Json::object();
    if (json::isNullOrMissing(item, "id")) {
        // A missing or null id takes the counter's value and advances it, and the id is moved to
        // the first member.
        item = withIdFirst(idValue(m_nextId++), item);
    } else {
        bool numeric = false;
        // A given numeric id moves the counter past it, so ids given later cannot collide: adding
        // id 10 while the counter is 3 makes the next id 11. Non-numeric ids leave the counter
        // alone.
        const qint64 number = idText(item).toLongLong(&numeric);
        if (numeric && number >= m_nextId)
            m_nextId = number + 1;
    }
    // Saved before storing, so the stored copy and the returned one carry the timestamps and the
    // members the hook derives.
    save(item, nullptr);
    m_items.push_back(item);
    return item;
}

std::vector<Json>::iterator CollectionStore::findItem(const QString &id)
{
    // Returns the first item whose id text matches; duplicate ids are not detected.
    return std::find_if(m_items.begin(), m_items.end(), [&id](const Json &item) { return idText(item) == id; });
}

std::optional<Json> CollectionStore::get(const QString &id) const
{
    for (const auto &item : m_items) {
        if (idText(item) == id)
            return item;
    }
    return std::nullopt;
}

bool CollectionStore::remove(const QString &id)
{
    const auto it = findItem(id);
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    return true;
}

void CollectionStore::clear()
{
    m_items.clear();
    // Resetting the counter makes ids after clear start at 1 again.
    m_nextId = 1;
}

void CollectionStore::setQueryFilter(const QString &key, QueryFilter filter)
{
    // A second filter for the same key replaces the first.
    m_filters.insert(key, std::move(filter));
}

void CollectionStore::save(Json &item, const Json *previous)
{
    if (m_timestamps) {
        const std::string now = json::toStd(nowText());
        if (json::isNullOrMissing(item, "created_at"))
            item["created_at"] = previous ? json::member(*previous, "created_at") : Json(now);
        item["updated_at"] = now;
    }
    if (m_onSave)
        m_onSave(item);
}

std::optional<BackendReply> CollectionStore::validate(const Json &body, bool partial) const
{
    // A body that is not an object is rejected whole, before any field check.
    if (!body.is_object())
        return BackendReply::json(400, {{"non_field_errors", {"Invalid data. Expected a dictionary."}}});
    Json errors = Json::object();
    for (const auto &key : m_required) {
        const std::string name = json::toStd(key);
        const bool present = body.contains(name);
        // A partial update skips the missing-field errors but still rejects null and empty-string
        // values. All errors are gathered before answering.
        if (!present && !partial)
            errors[name] = {"This field is required."};
        else if (present && body[name].is_null())
            errors[name] = {"This field may not be null."};
        else if (present && body[name] == Json(""))
            errors[name] = {"This field may not be blank."};
    }
    if (!errors.empty())
        return BackendReply::json(400, errors);
    return std::nullopt;
}

bool CollectionStore::matchesSearch(const Json &item, const QString &text) const
{
    for (const auto &[key, value] : item.items()) {
        // With no search fields set, every member is searched; non-string members never match.
        const bool searched = m_searchFields.isEmpty() || m_searchFields.contains(json::toQString(key));
        if (searched && value.is_string() && json::toQString(value.get<std::string>()).contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool CollectionStore::matchesQuery(const Json &item, const RecordedRequest &request) const
{
    // Every query key must pass. A registered filter takes precedence over a plain member match,
    // and keys that are neither filters, control keys nor members of the item are ignored.
    for (const auto &[key, value] : request.query) {
        if (key == QLatin1String("search")) {
            // An empty search keeps everything.
            if (!value.isEmpty() && !matchesSearch(item, value))
                return false;
        } else if (m_filters.contains(key)) {
            if (!m_filters.value(key)(item, value))
                return false;
        } else if (!isControlKey(key) && json::has(item, json::toStd(key).c_str())) {
            if (!sameAsQueryText(item[json::toStd(key)], value))
                return false;
        }
    }
    return true;
}

std::vector<Json> CollectionStore::select(const RecordedRequest &request) const
{
    std::vector<Json> found;
    std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(found),
                 [&](const Json &item) { return matchesQuery(item, request); });
    // Sorting happens after filtering and only when "ordering" is given; otherwise insertion order
    // stays.
    if (const auto ordering = request.queryValue(QStringLiteral("ordering")))
        sortItems(found, *ordering);
    return found;
}

BackendReply CollectionStore::list(const RecordedRequest &request) const
{
    return paging::page(select(request), request, m_pageSize);
}

BackendReply CollectionStore::create(const Json &body)
{
    if (auto invalid = validate(body, false))
        return *invalid;
    // The client's id is dropped, so create always takes the counter's next id.
    Json item = body;
    item.erase("id");
    return BackendReply::json(201, add(std::move(item)));
}

BackendReply CollectionStore::read(const QString &id) const
{
    const auto item = get(id);
    return item ? BackendReply::json(200, *item) : BackendReply::notFound();
}

BackendReply CollectionStore::update(const QString &id, const Json &body, bool partial)
{
    const auto it = findItem(id);
    if (it == m_items.end())
        return BackendReply::notFound();
    if (auto invalid = validate(body, partial))
        return *invalid;
    const Json previous = *it;
    // PUT starts from the id alone, so members missing from the body disappear, while "created_at"
    // is carried over by save; PATCH starts from the previous item. For example, PUT {"name":"A"}
    // on {"id":1,"name":"B","phone":"x"} leaves {"id":1,"name":"A"} plus anything save adds.
    Json item = partial ? previous : withIdFirst(previous["id"], Json::object());
    for (const auto &[key, value] : body.items()) {
        // An "id" in the body is ignored, so an update never changes the id.
        if (key != "id")
            item[key] = value;
    }
    save(item, &previous);
    *it = item;
    return BackendReply::json(200, item);
}

BackendReply CollectionStore::destroy(const QString &id)
{
    // An unknown id answers 404.
    return remove(id) ? BackendReply::empty(204) : BackendReply::notFound();
}
