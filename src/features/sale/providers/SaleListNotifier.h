#pragma once

#include "core/state/ProviderHolder.h"
#include "features/sale/providers/SaleListState.h"

#include <QCoroTask>
#include <QDateTime>

class SaleService;

// The shared list of recent sales, shown by the sales history and read by
// the dashboard and the reports menu. Loads only when asked; only the reply
// to the latest load changes the list, so quick loads end on the last one
// asked for whatever order their replies come in. Failures never leave it.
class SaleListNotifier : public StateNotifier<SaleListState>
{
public:
    static constexpr int pageSize = 20;

    explicit SaleListNotifier(SaleService &service, QObject *parent = nullptr);

    // The first page of the sales matching the filters; a failure keeps the
    // listed sales and sets the error text.
    QCoro::Task<> loadSales(std::optional<QDateTime> startDate = std::nullopt,
                            std::optional<QDateTime> endDate = std::nullopt,
                            std::optional<QString> search = std::nullopt,
                            std::optional<QString> createdById = std::nullopt);
    // The first page again with the filters of the latest load.
    QCoro::Task<> reload();

private:
    struct Filters
    {
        std::optional<QDateTime> startDate;
        std::optional<QDateTime> endDate;
        std::optional<QString> search;
        std::optional<QString> createdById;
    };

    SaleService &m_service;
    quint64 m_generation = 0;
    Filters m_filters;
};
