#pragma once

#include "core/state/ProviderHolder.h"
#include "features/sale/models/CartState.h"
#include "features/shared/models/ProductModel.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace pos {

// The one sale basket. Every change but validateCart replaces the state and
// saves it at once under "cart_data", flushed to disk, with the shop's id
// under "cart_shop_id": a basket emptied after a sale stays empty after a crash.
//
// The saved basket is restored inside the constructor, so no change can be
// made before it and then lost to it. A basket saved for another shop is not
// restored (this shop's first save replaces it); one saved without a shop id is.
class CartNotifier : public StateNotifier<CartState>
{
public:
    static constexpr const char *storageKey = "cart_data";
    static constexpr const char *shopKey = "cart_shop_id";

    // shopId: the signed-in shop, none when no shop is known.
    // preferences: the store to use; nullptr means the application's own.
    explicit CartNotifier(std::optional<QString> shopId, std::shared_ptr<QSettings> preferences = nullptr,
                          QObject *parent = nullptr);
    ~CartNotifier() override;

    // A new line of 1 at the selling price, without a stock check; an
    // existing line gains 1 up to its product's stock.
    void addProduct(const ProductModel &product);
    void incrementQuantity(const QString &productId);
    // Never below 1: a line is removed only by removeProduct or setQuantity.
    void decrementQuantity(const QString &productId);
    // 0 or less removes the product; more is held at its product's stock.
    void setQuantity(const QString &productId, qint64 quantity);
    void removeProduct(const QString &productId);
    void clearCart();
    // New unit prices by product id, after the cashier accepted changed prices.
    void applyReprices(const QHash<QString, double> &unitPrices);

    // The first reason the basket cannot be sold, or none.
    std::optional<QString> validateCart() const;

    // The shop whose basket this is.
    const std::optional<QString> &shopId() const { return m_shopId; }

private:
    void _loadCart();
    void _saveCart();
    // Replaces the lines, keeping the discount, customer and note, and saves.
    void _setItems(QList<CartItem> items);
    QSettings &_preferences();

    std::optional<QString> m_shopId;
    std::shared_ptr<QSettings> m_preferences;
};

} // namespace pos
