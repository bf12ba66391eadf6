#pragma once

#include <QString>

#include <memory>
#include <optional>

class ProviderContainer;
class QSettings;

// The device's saved basket ("cart_data", tagged "cart_shop_id") as it stood
// when the checkout sent it as a sale. The sale's answer may come after a
// sign-out has dropped the basket and checkout holders, so emptying it after
// a recorded sale relies on neither: it is done only while the saved basket
// is still the one sent, of the same shop, so a later basket is never lost.
class SentBasket
{
public:
    // Reads the saved basket now. preferences: where the basket is saved.
    explicit SentBasket(std::shared_ptr<QSettings> preferences);

    // Empties the saved basket if it is still the one sent: through the
    // basket holder of its shop when one exists, else in the preferences.
    void clearIfUnchanged(ProviderContainer &container) const;

private:
    bool _isUnchanged() const;

    std::shared_ptr<QSettings> m_preferences;
    std::optional<QString> m_text; // none: no basket was saved
    std::optional<QString> m_shopId;
};
