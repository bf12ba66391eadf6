/*
 * Builds stock-order cart lines so their total is derived by of, and writes a line as the JSON
 * object of the order request.
 */
#include "features/orders/models/CartItem.h"

namespace orders {

CartItem CartItem::of(QString productName, double unitPrice, qint64 quantity)
{
    // The total is computed once here; for example, 2.5 at quantity 4 stores 10.0.
    return CartItem{std::move(productName), unitPrice, quantity, unitPrice * double(quantity)};
}

CartItem CartItem::withQuantity(qint64 newQuantity) const
{
    // Going through of means the total is recomputed for the new quantity.
    return of(productName, unitPrice, newQuantity);
}

Json CartItem::toJson() const
{
    Json line = Json::object();
    line["product_name"] = json::toStd(productName);
    line["unit_price"] = unitPrice;
    line["quantity"] = quantity;
    line["total_price"] = totalPrice;
    return line;
}

} // namespace orders
