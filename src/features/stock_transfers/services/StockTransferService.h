#pragma once

#include "features/stock_transfers/models/StockTransfer.h"
#include "features/stock_transfers/models/TransferDestination.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

class ApiClient;
struct ApiRequest;
struct ApiResponse;

// The backend's "/stock-transfers/" over the shared client, which it alone
// holds. Every failure, reading the reply included, reaches the caller as a
// StockTransferException carrying the message of _handleError.
class StockTransferService
{
public:
    explicit StockTransferService(ApiClient &client);

    QCoro::Task<QList<StockTransfer>> getTransfers(std::optional<TransferStatus> status = std::nullopt,
                                                   std::optional<TransferType> type = std::nullopt);
    QCoro::Task<StockTransfer> getTransfer(QString id);
    // idempotencyKey: sent as "Idempotency-Key", so a retried save is applied once.
    QCoro::Task<StockTransfer> createTransfer(StockTransfer transfer,
                                              std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<QList<TransferDestination>> getDestinationProducts(QString sourceProductId);
    QCoro::Task<StockTransfer> completeTransfer(QString id);
    QCoro::Task<StockTransfer> cancelTransfer(QString id, QString reason);

    // The message a failure reaches the screens with: a reply's "detail" or
    // "error", "Server error: <status>", "Network error: <message>" (a kept
    // write: the kept text alone), else "Unexpected error: <text>".
    static QString messageFor(std::exception_ptr error);

private:
    QCoro::Task<ApiResponse> _send(ApiRequest request);
    [[noreturn]] static void _handleError(std::exception_ptr error);

    ApiClient &m_client;
};
