#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/ProviderHolder.h"
#include "core/utils/Json.h"
#include "features/returns/models/SaleReturnModel.h"

#include <QCoroTask>
#include <QList>

#include <exception>
#include <optional>

class SaleReturnService;

// The shop's sale returns as an asynchronous value, in the backend's order.
// It loads when created. A load shows loading without the previous list;
// only the most recently started load settles the value.
class SaleReturnNotifier : public ProviderHolder
{
public:
    using Returns = QList<SaleReturnModel>;

    // What a creation gave: the created return, or none and the failure.
    struct Outcome
    {
        std::optional<SaleReturnModel> created;
        std::exception_ptr failure;
    };

    explicit SaleReturnNotifier(SaleReturnService &service, QObject *parent = nullptr);

    const AsyncValue<Returns> &value() const { return m_value; }

    // Reloads the list; never fails to its caller.
    QCoro::Task<> loadReturns();
    // Creates the return and, on success, reloads the list before answering
    // (a failing reload leaves the error state but not the result). A failed
    // creation sets the error state and reloads nothing; one the offline
    // queue kept leaves the list as it is. Never throws.
    QCoro::Task<Outcome> createReturn(Json request, std::optional<QString> idempotencyKey = std::nullopt);

    void invalidate() override { loadReturns(); }

private:
    void _publish(AsyncValue<Returns> value);

    SaleReturnService &m_service;
    AsyncValue<Returns> m_value = AsyncValue<Returns>::loading();
    quint64 m_generation = 0;
};
