#pragma once

#include "core/utils/Json.h"
#include "features/sale/models/SaleItemModel.h"
#include "features/shared/models/ProductModel.h"

#include <optional>

namespace pos {

// One line of the sale basket. The line keeps the product record it was
// created or restored with: its stock and active flag are what the basket
// checks against.
struct CartItem
{
    ProductModel product;
    qint64 quantity = 1;
    double unitPrice = 0.0;
    double discount = 0.0; // percent of unit price times quantity

    double discountAmount() const;
    double total() const;

    // The line as a sale line: no id, no cost price, no unit symbol.
    SaleItemModel toSaleItemModel() const;
    CartItem copyWith(std::optional<qint64> quantity, std::optional<double> unitPrice = std::nullopt) const;

    // {"product", "quantity", "unit_price", "discount"}, the product as its
    // own writer gives it.
    Json toJsonForPersistence() const;
    // Throws FormatException unless "product" is a readable product,
    // "quantity" an integer and "unit_price" a number; "discount" may be absent.
    static CartItem fromJsonWithProduct(const Json &json);
};

} // namespace pos
