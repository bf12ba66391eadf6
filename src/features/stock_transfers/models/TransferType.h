#pragma once

#include <QList>
#include <QString>

// The kind of a stock transfer, with its wire value ("transfer_type") and
// the label the screens show. The list order is the order every choice
// offers them in.
enum class TransferType { warehouseToShop, shopToWarehouse, shopToShop, returnToSupplier, internal };

namespace TransferTypes {

const QList<TransferType> &all();
QString value(TransferType type);
QString label(TransferType type);
// The member whose wire value is exactly text (case matters); internal for
// any other text.
TransferType fromValue(const QString &text);

} // namespace TransferTypes
