#include "features/sale/providers/DashboardStatsNotifier.h"

#include "core/utils/ErrorMessages.h"
#include "features/sale/services/SaleService.h"

#include <QPointer>

DashboardStatsNotifier::DashboardStatsNotifier(SaleService &service, QObject *parent)
    : StateNotifier(DashboardStats{}, parent), m_service(service)
{
}

QCoro::Task<> DashboardStatsNotifier::fetchStats()
{
    QPointer<DashboardStatsNotifier> self(this);
    setState(state().copyWith(std::nullopt, true));
    const Json answer = co_await m_service.getDashboardStats();
    if (!self)
        co_return;
    try {
        setState(DashboardStats::fromJson(answer));
    } catch (const std::exception &e) {
        setState(state().copyWith(getErrorMessage(e), false));
    }
}
