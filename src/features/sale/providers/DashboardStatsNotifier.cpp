/*
 * Fetches the day's figures from SaleService and turns the reply into the next DashboardStats,
 * keeping the figures already shown when the reply is a fallback or cannot be read.
 */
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
    // The notifier may be destroyed while the request is pending, so this guard is checked after
    // the await and before any state is touched.
    QPointer<DashboardStatsNotifier> self(this);
    setState(state().copyWith(std::nullopt, true));
    const SaleService::DashboardStatsReply reply = co_await m_service.getDashboardStats();
    if (!self)
        co_return;
    if (reply.isFallback) {
        // Its zeros would pass for a day without sales: keep what was shown.
        setState(state().asUnavailable());
        co_return;
    }
    try {
        setState(DashboardStats::fromJson(reply.figures));
    } catch (const std::exception &e) {
        DashboardStats kept = state().copyWith(getErrorMessage(e), false);
        kept.unavailable = false; // the backend did answer
        setState(kept);
    }
}
