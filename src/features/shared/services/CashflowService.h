#pragma once

#include "core/utils/Json.h"
#include "features/shared/models/CashflowCategoryModel.h"
#include "features/shared/models/CashflowModel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// The filters of a cash-book list request; each is sent only when given.
struct CashflowFilters
{
    std::optional<QString> type = std::nullopt;      // "in" or "out"
    std::optional<QDateTime> startDate = std::nullopt; // its day, "yyyy-MM-dd"
    std::optional<QDateTime> endDate = std::nullopt;
    bool reconciledOnly = false;                       // "is_reconciled=true"

    bool operator==(const CashflowFilters &) const = default;
};

// The backend's "/cashflow/" and "/cashflow-categories/" over the shared
// client. Every failure is a CashflowFailure whose message starts with the
// operation's prefix ("Failed to fetch cashflows: ").
class CashflowService
{
public:
    explicit CashflowService(ApiClient &client);

    QCoro::Task<QList<CashflowModel>> getCashflows(CashflowFilters filters = {});
    // idempotencyKey: sent as "Idempotency-Key", so a retry is applied once.
    QCoro::Task<CashflowModel> createCashflow(Json body, std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<> voidCashflow(QString id, QString reason);

    QCoro::Task<QList<CashflowCategoryModel>> getCategories(std::optional<QString> type = std::nullopt);
    QCoro::Task<CashflowCategoryModel> createCategory(Json body);
    QCoro::Task<CashflowCategoryModel> updateCategory(QString id, Json body);
    QCoro::Task<> deleteCategory(QString id);

    // A list reply: an array, or the "results" array of an object; any other
    // reply is empty. One element the reader refuses fails the whole list.
    template<class Record>
    static QList<Record> _extractListFromResponse(const Json &data);

private:
    ApiClient &m_client;
};
