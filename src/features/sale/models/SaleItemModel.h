#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <optional>

// One line of a sale. In the lines this app builds, `discount` is a
// percentage, `discountAmount` the same discount in money, `subtotal` unit
// price times quantity and `total` the subtotal less the discount amount.
struct SaleItemModel
{
    std::optional<qint64> id;
    QString productId;
    QString productName;
    qint64 quantity = 0;
    double unitPrice = 0.0;
    double costPrice = 0.0;
    double subtotal = 0.0;
    double discount = 0.0;
    double discountAmount = 0.0;
    double total = 0.0;
    std::optional<QString> productImage;
    std::optional<QString> productSku;
    std::optional<QString> unitSymbol;

    // Money reads leniently; "id" must be a number (truncated) or absent, the
    // product's id and name text. Throws FormatException otherwise.
    static SaleItemModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const SaleItemModel &, const SaleItemModel &) = default;
};

size_t qHash(const SaleItemModel &item, size_t seed = 0);
