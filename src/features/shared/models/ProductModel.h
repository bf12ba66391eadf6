#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A catalogue product. A changed product is a new record; code that matches
// products compares their ids (the record has no equality of its own).
struct ProductModel
{
    QString id;
    QString productCode;
    QString name;
    std::optional<QString> description;
    std::optional<QString> barcode;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName; // read only
    std::optional<QString> unitId;
    std::optional<QString> unitSymbol; // read only
    double costPrice = 0.0;
    double sellingPrice = 0.0;
    std::optional<double> discountPrice;
    qint64 quantity = 0;
    qint64 lowStockAlert = 1;
    std::optional<QString> imageUrl;
    bool isActive = true;
    bool isFeatured = false;
    std::optional<QString> notes;
    std::optional<QDateTime> expiryDate;
    int expiryDateMicroseconds = 0; // beyond expiryDate's milliseconds, 0 to 999
    QDateTime createdAt;
    QDateTime updatedAt;

    // Throws FormatException on a missing or wrongly typed member or a
    // malformed price text.
    static ProductModel fromJson(const Json &json);
    // The 17 writable keys in their fixed order; none is written as null.
    Json toJson() const;

    // The present moment lies strictly after the expiry date-time.
    bool isExpired() const;
    // Between 1 and 30 whole days (truncated) remain until the expiry date-time.
    bool isExpiringSoon() const;
};
