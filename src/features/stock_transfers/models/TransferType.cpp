/*
 * Maps each TransferType to its wire value and translated label, and maps wire text back by
 * scanning all() for an exact match. internal is handled after each switch, so it is also what
 * value() and label() give for any value no case covers.
 */
#include "features/stock_transfers/models/TransferType.h"

#include <QObject>

namespace TransferTypes {

const QList<TransferType> &all()
{
    // This order fixes the order of the type dropdown on the add screen.
    static const QList<TransferType> types{TransferType::warehouseToShop, TransferType::shopToWarehouse,
                                           TransferType::shopToShop, TransferType::returnToSupplier,
                                           TransferType::internal};
    return types;
}

QString value(TransferType type)
{
    switch (type) {
    case TransferType::warehouseToShop: return QStringLiteral("warehouse_to_shop");
    case TransferType::shopToWarehouse: return QStringLiteral("shop_to_warehouse");
    case TransferType::shopToShop: return QStringLiteral("shop_to_shop");
    case TransferType::returnToSupplier: return QStringLiteral("return_to_supplier");
    case TransferType::internal: break;
    }
    return QStringLiteral("internal");
}

QString label(TransferType type)
{
    switch (type) {
    case TransferType::warehouseToShop: return QObject::tr("Warehouse to Shop");
    case TransferType::shopToWarehouse: return QObject::tr("Shop to Warehouse");
    case TransferType::shopToShop: return QObject::tr("Shop to Shop");
    case TransferType::returnToSupplier: return QObject::tr("Return to Supplier");
    case TransferType::internal: break;
    }
    return QObject::tr("Internal Transfer");
}

// Unknown text such as "Shop_To_Shop" yields internal, the same default StockTransfer holds.
TransferType fromValue(const QString &text)
{
    for (TransferType type : all()) {
        if (value(type) == text)
            return type;
    }
    return TransferType::internal;
}

} // namespace TransferTypes
