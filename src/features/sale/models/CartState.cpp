/*
 * Totals the basket and saves and restores it as JSON. Every total is recomputed from the lines on
 * each call, with nothing cached, and the global discount is taken on the gross subtotal, not on
 * what the line discounts leave.
 */
#include "features/sale/models/CartState.h"

#include "core/models/RecordFields.h"
#include "core/utils/Exceptions.h"
#include "features/sale/models/SaleFields.h"
#include "features/shared/models/RecordReader.h"

#include <algorithm>

namespace pos {

double CartState::subtotal() const
{
    double sum = 0.0;
    for (const CartItem &item : items)
        sum += item.unitPrice * item.quantity;
    return sum;
}

double CartState::itemDiscountAmount() const
{
    double sum = 0.0;
    for (const CartItem &item : items)
        sum += item.discountAmount();
    return sum;
}

double CartState::globalDiscountAmount() const
{
    // Example: one line of 2 × 10 with a 10% line discount and a 5% global discount gives a global
    // amount of 20 × 5 / 100 = 1, a total discount of 3 and a total of 17.
    return subtotal() * globalDiscount / 100;
}

double CartState::totalDiscount() const
{
    return itemDiscountAmount() + globalDiscountAmount();
}

double CartState::total() const
{
    // With line discounts of 100% and a global 10%, 20 − 20 − 2 = −2 is held at 0.
    return std::max(0.0, subtotal() - totalDiscount());
}

qint64 CartState::totalItems() const
{
    qint64 sum = 0;
    for (const CartItem &item : items)
        sum += item.quantity;
    return sum;
}

CartState CartState::copyWith(std::optional<QList<CartItem>> newItems, std::optional<QString> newCustomerId) const
{
    CartState copy = *this;
    if (newItems)
        copy.items = std::move(*newItems);
    // An empty optional keeps the current customer, so copyWith cannot clear it.
    if (newCustomerId)
        copy.customerId = std::move(newCustomerId);
    return copy;
}

Json CartState::toJson() const
{
    Json lines = Json::array();
    for (const CartItem &item : items)
        lines.push_back(item.toJsonForPersistence());

    Json json = Json::object();
    json["items"] = std::move(lines);
    json["globalDiscount"] = globalDiscount;
    json["customerId"] = RecordFields::toJson(customerId);
    json["note"] = RecordFields::toJson(note);
    return json;
}

CartState CartState::fromJson(const Json &json)
{
    RecordReader::requireObject(json);
    const Json &lines = json::member(json, "items");
    // A null items member gives an empty basket; any other non-list throws.
    if (!lines.is_null() && !lines.is_array())
        throw FormatException(QStringLiteral("Expected a list for \"items\""));

    CartState cart;
    if (lines.is_array()) {
        for (const Json &line : lines) {
            try {
                cart.items.append(CartItem::fromJsonWithProduct(line));
            } catch (const std::exception &) {
                // An unreadable line is dropped; the others are kept.
            }
        }
    }
    // A discount that is neither a number nor null throws, whatever the lines held.
    cart.globalDiscount = SaleFields::numberOr(json, "globalDiscount", 0.0);
    cart.customerId = RecordReader::optionalString(json, "customerId");
    cart.note = RecordReader::optionalString(json, "note");
    return cart;
}

} // namespace pos
