#pragma once

#include "core/utils/Json.h"
#include "features/stock_transfers/models/TransferStatus.h"
#include "features/stock_transfers/models/TransferType.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One transfer of one product between two locations, as the server keeps it.
// The reader is lenient: any JSON value is taken in its text form, and only a
// date that is not ISO 8601 text fails the read (FormatException).
struct StockTransfer
{
    QString id;
    QString productId;
    QString productName;
    std::optional<QString> productSku;
    std::optional<QString> destinationProduct; // the receiving branch's product id
    std::optional<QString> destinationProductName;
    std::optional<QString> destinationShopName;
    qint64 quantity = 0;
    TransferType transferType = TransferType::internal;
    QString fromLocation;
    QString toLocation;
    QString reason;
    TransferStatus status = TransferStatus::pending;
    QDateTime transferDate;
    std::optional<QDateTime> completedDate;
    QString referenceNumber;
    std::optional<QString> notes;

    static StockTransfer fromJson(const Json &json);
    // The create body: "destination_product" only when there is one, notes
    // null when there are none.
    Json toJson() const;

    bool operator==(const StockTransfer &) const = default;
};
