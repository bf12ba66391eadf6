#pragma once

#include <QtGlobal>

struct ProductModel;

// A product's stock state from its quantity and low-stock alert level.
enum class StockState { outOfStock, lowStock, inStock };

// Out of stock below 1, low up to the alert level, else in stock.
StockState stockStateOf(qint64 quantity, qint64 lowStockAlert);
StockState stockStateOf(const ProductModel &product);
