/*
 * Keeps one idempotency id per basket text in QSettings as a small JSON object, and reads it back
 * on every query instead of caching it. forAttempt reuses or draws the id and flushes it. recorded
 * drops it, and failed drops it unless SaleFailure says the outcome is unknown. A drop removes the
 * entry only when it holds exactly that id, so settling an older attempt leaves a newer entry
 * alone.
 */
#include "features/sale/providers/SaleRequestId.h"

#include "core/utils/Json.h"
#include "features/sale/services/SaleFailure.h"

#include <QSettings>
#include <QUuid>

SaleRequestId::SaleRequestId(std::shared_ptr<QSettings> preferences)
    : m_preferences(preferences ? std::move(preferences) : std::make_shared<QSettings>())
{
}

SaleRequestId::~SaleRequestId() = default;

QString SaleRequestId::forAttempt(const QString &basket)
{
    std::optional<Saved> saved = _saved();
    // Example: an id kept for basket text A is reused for A; for text B, or when nothing is kept,
    // a fresh id replaces the entry.
    if (!saved || saved->basket != basket)
        saved = Saved{QUuid::createUuid().toString(QUuid::WithoutBraces), basket};
    const Json entry{{"client_request_id", json::toStd(saved->id)}, {"basket", json::toStd(saved->basket)}};
    m_preferences->setValue(QLatin1String(storageKey), QString::fromUtf8(json::dump(entry)));
    // Flushed before the id is returned, so the id is on disk before the request goes out.
    m_preferences->sync();
    return saved->id;
}

void SaleRequestId::recorded(const QString &id)
{
    _drop(id);
}

void SaleRequestId::failed(const QString &id, const std::exception &error)
{
    if (!SaleFailure::outcomeUnknown(error))
        _drop(id);
}

std::optional<QString> SaleRequestId::kept() const
{
    const auto saved = _saved();
    return saved ? std::optional(saved->id) : std::nullopt;
}

bool SaleRequestId::isKeptFor(const QString &basket) const
{
    const auto saved = _saved();
    return saved && saved->basket == basket;
}

std::optional<SaleRequestId::Saved> SaleRequestId::_saved() const
{
    try {
        const QVariant value = m_preferences->value(QLatin1String(storageKey));
        const auto stored = value.isValid() ? json::parse(value.toString().toUtf8()) : std::nullopt;
        if (!stored || !stored->is_object())
            return std::nullopt;
        const auto id = json::optString(*stored, "client_request_id");
        const auto basket = json::optString(*stored, "basket");
        // An empty id or a missing basket reads as no entry.
        if (id && !id->isEmpty() && basket)
            return Saved{*id, *basket};
    } catch (const std::exception &) {
        // An unreadable entry counts as none.
    }
    return std::nullopt;
}

void SaleRequestId::_drop(const QString &id)
{
    const auto saved = _saved();
    if (!saved || saved->id != id)
        return;
    m_preferences->remove(QLatin1String(storageKey));
    m_preferences->sync();
}
