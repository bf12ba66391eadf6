/*
 * Classifies stock by comparing the quantity with the low-stock alert level.
 */
#include "features/shared/models/StockState.h"

#include "features/shared/models/ProductModel.h"

StockState stockStateOf(qint64 quantity, qint64 lowStockAlert)
{
    if (quantity < 1)
        return StockState::outOfStock;
    // With alert 1, quantity 1 is low and 2 is in stock.
    if (quantity <= lowStockAlert)
        return StockState::lowStock;
    return StockState::inStock;
}

StockState stockStateOf(const ProductModel &product)
{
    return stockStateOf(product.quantity, product.lowStockAlert);
}
