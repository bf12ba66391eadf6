/*
 * Keeps the sale basket and writes it to the preferences store after every change. Each change
 * copies the current lines, edits the copy and hands it to _setItems, which swaps it into the
 * state and saves it; clearCart replaces the whole state instead. The increment and set paths hold
 * a quantity at its product's stock and decrement never goes below 1, while validateCart reports
 * the first line that cannot be sold.
 */
#include "features/sale/providers/CartNotifier.h"

#include <QSettings>

#include <algorithm>

namespace pos {

namespace {

bool holds(const CartItem &item, const QString &productId)
{
    return item.product.id == productId;
}

} // namespace

CartNotifier::CartNotifier(std::optional<QString> shopId, std::shared_ptr<QSettings> preferences, QObject *parent)
    : StateNotifier<CartState>(CartState{}, parent), m_shopId(std::move(shopId)), m_preferences(std::move(preferences))
{
    _loadCart();
}

CartNotifier::~CartNotifier() = default;

void CartNotifier::addProduct(const ProductModel &product)
{
    QList<CartItem> items = state().items;
    // Products are matched by id only, so adding the same product again updates its existing line
    // instead of adding a second one.
    const auto line = std::find_if(items.begin(), items.end(), [&](const CartItem &item) {
        return holds(item, product.id);
    });
    if (line == items.end()) {
        items.append(CartItem{product, 1, product.sellingPrice, 0.0});
    } else {
        const qint64 stock = line->product.quantity;
        // With a stock of 3 and a line of 3, clamp(4, 1, 3) keeps 3; with a stock of 0 the line is
        // left as it is.
        if (stock >= 1)
            line->quantity = std::clamp<qint64>(line->quantity + 1, 1, stock);
    }
    _setItems(std::move(items));
}

void CartNotifier::incrementQuantity(const QString &productId)
{
    QList<CartItem> items = state().items;
    for (CartItem &item : items) {
        if (holds(item, productId) && item.quantity < item.product.quantity)
            ++item.quantity;
    }
    _setItems(std::move(items));
}

void CartNotifier::decrementQuantity(const QString &productId)
{
    QList<CartItem> items = state().items;
    for (CartItem &item : items) {
        if (holds(item, productId) && item.quantity > 1)
            --item.quantity;
    }
    _setItems(std::move(items));
}

void CartNotifier::setQuantity(const QString &productId, qint64 quantity)
{
    if (quantity <= 0) {
        removeProduct(productId);
        return;
    }
    QList<CartItem> items = state().items;
    for (CartItem &item : items) {
        // A request for 10 with a stock of 4 sets the line to 4.
        if (holds(item, productId))
            item.quantity = std::min(quantity, item.product.quantity);
    }
    _setItems(std::move(items));
}

void CartNotifier::removeProduct(const QString &productId)
{
    QList<CartItem> items = state().items;
    items.removeIf([&](const CartItem &item) { return holds(item, productId); });
    _setItems(std::move(items));
}

void CartNotifier::clearCart()
{
    // Replacing the whole state also drops the discount, customer and note, not just the lines.
    setState(CartState{});
    _saveCart();
}

void CartNotifier::applyReprices(const QHash<QString, double> &unitPrices)
{
    QList<CartItem> items = state().items;
    for (CartItem &item : items) {
        const auto price = unitPrices.constFind(item.product.id);
        if (price != unitPrices.cend())
            item.unitPrice = *price;
    }
    _setItems(std::move(items));
}

std::optional<QString> CartNotifier::validateCart() const
{
    if (state().items.isEmpty())
        return QStringLiteral("Cart is empty");
    for (const CartItem &item : state().items) {
        const ProductModel &product = item.product;
        // The checks run in this order for each line, and the lines in basket order, so only the
        // first failure found is returned.
        if (product.quantity < item.quantity)
            return product.name + QStringLiteral(" has insufficient stock");
        if (product.quantity < 1)
            return product.name + QStringLiteral(" is out of stock");
        if (!product.isActive)
            return product.name + QStringLiteral(" is no longer available");
    }
    return std::nullopt;
}

void CartNotifier::_setItems(QList<CartItem> items)
{
    setState(state().copyWith(std::move(items)));
    _saveCart();
}

void CartNotifier::_loadCart()
{
    try {
        QSettings &preferences = _preferences();
        const QVariant saved = preferences.value(QLatin1String(storageKey));
        if (!saved.isValid())
            return;
        const QVariant savedShop = preferences.value(QLatin1String(shopKey));
        // A basket saved without a shop key is restored for any shop; one saved with a key is
        // restored only when that key equals this shop's id, so a notifier with no shop skips any
        // basket saved with a key.
        if (savedShop.isValid() && std::optional(savedShop.toString()) != m_shopId)
            return;
        // Text that does not parse, or parses to something other than an object, leaves the basket
        // empty.
        const auto json = json::parse(saved.toString().toUtf8());
        if (!json || !json->is_object())
            return;
        setState(CartState::fromJson(*json));
    } catch (const std::exception &) {
        // An unreadable basket leaves this one empty.
    }
}

void CartNotifier::_saveCart()
{
    try {
        const QString text = QString::fromUtf8(json::dump(state().toJson()));
        QSettings &preferences = _preferences();
        preferences.setValue(QLatin1String(storageKey), text);
        // Removing the key when no shop is known makes the saved basket restorable by any shop on
        // the next load.
        if (m_shopId)
            preferences.setValue(QLatin1String(shopKey), *m_shopId);
        else
            preferences.remove(QLatin1String(shopKey));
        preferences.sync();
    } catch (const std::exception &) {
        // Saving is best effort; the basket in memory stays as it is.
    }
}

QSettings &CartNotifier::_preferences()
{
    if (!m_preferences)
        m_preferences = std::make_shared<QSettings>();
    return *m_preferences;
}

} // namespace pos
