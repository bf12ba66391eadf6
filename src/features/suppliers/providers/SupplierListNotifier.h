#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/ProviderHolder.h"
#include "core/utils/Json.h"
#include "features/suppliers/models/SupplierModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class SupplierService;

// The filters of a load; none means no filter.
struct SupplierFilters
{
    std::optional<bool> isActive = std::nullopt;
    std::optional<QString> search = std::nullopt;
};

using SupplierListValue = AsyncValue<QList<SupplierModel>>;

// The shop's shared supplier list. It starts loading without a request and
// fetches only when asked. A load drops the list it held; overlapping loads
// are not cancelled, but only the answer of the latest load started is
// applied (an earlier one finishing later is dropped). The changing
// operations pass a failure on without reloading; after a success they
// reload the whole list, unfiltered, and end when that reload has.
class SupplierListNotifier : public StateNotifier<SupplierListValue>
{
public:
    explicit SupplierListNotifier(SupplierService &service, QObject *parent = nullptr);

    // Never throws: a failure becomes the error state.
    QCoro::Task<> loadSuppliers(SupplierFilters filters = {});
    QCoro::Task<> refresh();
    // The latest load again, with its filters.
    QCoro::Task<> reload();
    QCoro::Task<> createSupplier(Json data, std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<> updateSupplier(QString id, Json data);
    QCoro::Task<> deleteSupplier(QString id);
    QCoro::Task<> toggleStatus(QString id);

private:
    SupplierService &m_service;
    quint64 m_latestLoad = 0;
    SupplierFilters m_filters; // of the latest load
};
