#pragma once

#include "core/database/DatabaseHelper.h"
#include "core/utils/Json.h"

#include <QString>

#include <optional>

// Stores a sale made without network: its "sales" row, one "sale_items" row
// per line of the request body and the queued POST "/sales/" that will
// record it on the backend. All three are one transaction: a failure leaves
// nothing of the sale behind.
class OfflineSaleWriter
{
public:
    OfflineSaleWriter() = delete;

    // sale.id is the local id; the queued request carries it as
    // "X-Local-Sale-ID" so its replay can re-key the local rows. shopId: the
    // queue row's shop, none for the store's current one.
    static void write(const DatabaseHelper::OfflineSale &sale, const Json &body,
                      const std::optional<QString> &shopId);

    static constexpr int queuePriority = 100;
    static constexpr int queueMaxRetries = 10;
};
