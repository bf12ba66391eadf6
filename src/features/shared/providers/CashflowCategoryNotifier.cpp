/*
 * Keeps the list of all cash-book categories and performs category writes through CashflowService.
 * A write that succeeds clears the recorded failure, runs afterChange and then reloads the list. A
 * failing write goes to CashbookHolder, which records it and, unless the offline queue kept it,
 * shows it as the error state.
 */
#include "features/shared/providers/CashflowCategoryNotifier.h"

CashflowCategoryNotifier::CashflowCategoryNotifier(CashflowService &service, std::function<void()> afterChange,
                                                   QObject *parent)
    : CashbookHolder(parent), m_service(service), m_afterChange(std::move(afterChange))
{
    loadCategories();
}

QCoro::Task<> CashflowCategoryNotifier::loadCategories()
{
    CashflowService &service = m_service;
    // The lambda captures the service, not the holder, and _load drops any result that a newer
    // load overtook.
    return _load([&service] { return service.getCategories(); });
}

QCoro::Task<> CashflowCategoryNotifier::_written()
{
    _writeSucceeded();
    if (m_afterChange)
        m_afterChange();
    return loadCategories();
}

QCoro::Task<std::optional<CashflowCategoryModel>> CashflowCategoryNotifier::createCategory(Json body)
{
    // Parameters are taken by value so they live in the coroutine frame across the await. self
    // guards against the holder being destroyed meanwhile; in that case only the result is
    // returned.
    QPointer self(this);
    std::optional<CashflowCategoryModel> created;
    try {
        created = co_await m_service.createCategory(std::move(body));
    } catch (...) {
        if (self)
            _writeFailed(std::current_exception());
        co_return std::nullopt;
    }
    if (self)
        co_await _written();
    co_return created;
}

QCoro::Task<bool> CashflowCategoryNotifier::updateCategory(QString id, Json body)
{
    QPointer self(this);
    try {
        co_await m_service.updateCategory(std::move(id), std::move(body));
    } catch (...) {
        if (self)
            _writeFailed(std::current_exception());
        co_return false;
    }
    if (self)
        co_await _written();
    co_return true;
}

QCoro::Task<bool> CashflowCategoryNotifier::deleteCategory(QString id)
{
    QPointer self(this);
    try {
        co_await m_service.deleteCategory(std::move(id));
    } catch (...) {
        if (self)
            _writeFailed(std::current_exception());
        co_return false;
    }
    if (self)
        co_await _written();
    co_return true;
}
