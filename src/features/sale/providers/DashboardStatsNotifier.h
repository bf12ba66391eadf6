#pragma once

#include "core/state/ProviderHolder.h"
#include "features/sale/models/DashboardStats.h"

#include <QCoroTask>

class SaleService;

// The day's figures, shared by the dashboard, the inventory header and the
// back office. Starts at zero and fetches only when asked.
class DashboardStatsNotifier : public StateNotifier<DashboardStats>
{
public:
    explicit DashboardStatsNotifier(SaleService &service, QObject *parent = nullptr);

    // Never fails: unreadable figures keep the previous ones and set error;
    // no figures at all (offline, a failed request) keep them as unavailable.
    QCoro::Task<> fetchStats();

private:
    SaleService &m_service;
};
