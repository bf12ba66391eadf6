#pragma once

#include "features/shared/models/CashflowModel.h"
#include "features/shared/providers/CashbookHolder.h"
#include "features/shared/services/CashflowService.h"

#include <QCoroTask>

#include <optional>

// The cash-book entries the list screen shows. It loads all entries when
// created; each write reloads them without filters.
class CashflowNotifier : public CashbookHolder<CashflowModel>
{
    Q_OBJECT
public:
    explicit CashflowNotifier(CashflowService &service, QObject *parent = nullptr);

    // Never raises: a failure becomes the error state.
    QCoro::Task<> loadCashflows(CashflowFilters filters = {});
    // The entries again with the filters of the latest load.
    QCoro::Task<> reload();
    // The created entry, or none when the creation failed (lastWriteFailure()
    // says why; a kept write leaves the list as it is).
    QCoro::Task<std::optional<CashflowModel>> createCashflow(Json body,
                                                             std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<bool> voidCashflow(QString id, QString reason);

private:
    CashflowService &m_service;
    CashflowFilters m_filters;
};
