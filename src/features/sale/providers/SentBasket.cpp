/*
 * Takes a snapshot of the saved basket text and its shop tag at construction, and later empties
 * that basket only while both still match the snapshot.
 */
#include "features/sale/providers/SentBasket.h"

#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"
#include "features/sale/providers/SaleProviders.h"

#include <QSettings>

namespace {

std::optional<QString> savedText(QSettings &preferences, const char *key)
{
    const QVariant value = preferences.value(QLatin1String(key));
    return value.isValid() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

SentBasket::SentBasket(std::shared_ptr<QSettings> preferences)
    : m_preferences(std::move(preferences)),
      m_text(savedText(*m_preferences, pos::CartNotifier::storageKey)),
      m_shopId(savedText(*m_preferences, pos::CartNotifier::shopKey))
{
}

void SentBasket::clearIfUnchanged(ProviderContainer &container) const
{
    // Nothing is cleared when no basket was saved at send time, or when the saved text or shop tag
    // has changed since then.
    if (!_isUnchanged())
        return;
    if (container.exists(pos::cartProvider)) {
        pos::CartNotifier &cart = container.read(pos::cartProvider);
        // The live holder is used only when it belongs to the sent basket's shop, so its basket in
        // memory and the saved one are emptied together. With a holder of another shop, or none,
        // the preferences are written directly and that holder is left untouched.
        if (cart.shopId() == m_shopId) {
            cart.clearCart();
            return;
        }
    }
    // What clearCart saves, with the shop's tag left as it is.
    m_preferences->setValue(QLatin1String(pos::CartNotifier::storageKey),
                            QString::fromUtf8(json::dump(pos::CartState{}.toJson())));
    m_preferences->sync();
}

bool SentBasket::_isUnchanged() const
{
    return m_text && savedText(*m_preferences, pos::CartNotifier::storageKey) == m_text
           && savedText(*m_preferences, pos::CartNotifier::shopKey) == m_shopId;
}
