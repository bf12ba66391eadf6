/*
 * Holds the supplier list that the screens share and loads it through SupplierService. Each load
 * takes a new sequence number, and only the load whose number is still the latest writes its
 * result. The changing operations call the service and, if the notifier still exists, refresh the
 * list afterwards.
 */
#include "features/suppliers/providers/SupplierListNotifier.h"

#include "features/suppliers/services/SupplierService.h"

#include <QPointer>

SupplierListNotifier::SupplierListNotifier(SupplierService &service, QObject *parent)
    : StateNotifier(SupplierListValue::loading(), parent), m_service(service)
{
}

QCoro::Task<> SupplierListNotifier::loadSuppliers(SupplierFilters filters)
{
    // For example, load 1 starts, then load 2 starts, then load 1 ends: 1 is not 2, so load 1's
    // answer is dropped.
    const quint64 load = ++m_latestLoad;
    m_filters = filters;
    setState(SupplierListValue::loading());
    // The notifier may be destroyed while the request is awaited; checking self first keeps the
    // code from reading m_latestLoad or setting state on a deleted object.
    QPointer self(this);
    std::optional<SupplierListValue> settled;
    try {
        settled = SupplierListValue::data(co_await m_service.getSuppliers(filters.isActive, filters.search));
    } catch (...) {
        settled = SupplierListValue::error(std::current_exception());
    }
    if (self && load == m_latestLoad)
        setState(std::move(*settled));
}

QCoro::Task<> SupplierListNotifier::refresh()
{
    // Passing no filters clears the filters of the latest load; reload is the variant that keeps
    // them.
    return loadSuppliers();
}

QCoro::Task<> SupplierListNotifier::reload()
{
    return loadSuppliers(m_filters);
}

QCoro::Task<> SupplierListNotifier::createSupplier(Json data, std::optional<QString> idempotencyKey)
{
    QPointer self(this);
    // A failing service call throws out of this co_await, so refresh is skipped and the caller
    // receives the failure.
    co_await m_service.createSupplier(std::move(data), std::move(idempotencyKey));
    if (self)
        co_await refresh();
}

QCoro::Task<> SupplierListNotifier::updateSupplier(QString id, Json data)
{
    QPointer self(this);
    co_await m_service.updateSupplier(std::move(id), std::move(data));
    if (self)
        co_await refresh();
}

QCoro::Task<> SupplierListNotifier::deleteSupplier(QString id)
{
    QPointer self(this);
    co_await m_service.deleteSupplier(std::move(id));
    if (self)
        co_await refresh();
}

QCoro::Task<> SupplierListNotifier::toggleStatus(QString id)
{
    QPointer self(this);
    co_await m_service.toggleSupplierStatus(std::move(id));
    if (self)
        co_await refresh();
}
