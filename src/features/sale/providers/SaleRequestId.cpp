#include "features/sale/providers/SaleRequestId.h"

#include "core/utils/Json.h"
#include "features/sale/services/SaleFailure.h"

#include <QSettings>
#include <QUuid>

SaleRequestId::SaleRequestId(std::shared_ptr<QSettings> preferences) : m_preferences(std::move(preferences))
{
    try {
        const QVariant saved = _preferences().value(QLatin1String(storageKey));
        const auto stored = saved.isValid() ? json::parse(saved.toString().toUtf8()) : std::nullopt;
        if (!stored || !stored->is_object())
            return;
        const auto id = json::optString(*stored, "client_request_id");
        const auto basket = json::optString(*stored, "basket");
        if (id && !id->isEmpty() && basket) {
            m_id = id;
            m_basket = *basket;
        }
    } catch (const std::exception &) {
        // An unreadable entry counts as none.
    }
}

SaleRequestId::~SaleRequestId() = default;

QString SaleRequestId::forAttempt(const QString &basket)
{
    if (!m_id || m_basket != basket) {
        m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_basket = basket;
    }
    const Json saved{{"client_request_id", json::toStd(*m_id)}, {"basket", json::toStd(m_basket)}};
    QSettings &preferences = _preferences();
    preferences.setValue(QLatin1String(storageKey), QString::fromUtf8(json::dump(saved)));
    preferences.sync();
    return *m_id;
}

void SaleRequestId::recorded()
{
    _drop();
}

void SaleRequestId::failed(const std::exception &error)
{
    if (!SaleFailure::outcomeUnknown(error))
        _drop();
}

void SaleRequestId::_drop()
{
    m_id.reset();
    m_basket.clear();
    QSettings &preferences = _preferences();
    preferences.remove(QLatin1String(storageKey));
    preferences.sync();
}

QSettings &SaleRequestId::_preferences()
{
    if (!m_preferences)
        m_preferences = std::make_shared<QSettings>();
    return *m_preferences;
}
