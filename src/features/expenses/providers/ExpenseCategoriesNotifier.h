#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/ProviderHolder.h"
#include "features/expenses/models/ExpenseCategory.h"

#include <QCoroTask>
#include <QList>

class ExpenseService;

// The expense categories as an asynchronous value. A load shows loading
// without the previous list, then the list or the failure; only the latest
// load settles the value. It loads when created.
class ExpenseCategoriesNotifier : public ProviderHolder
{
public:
    using Categories = QList<expenses::ExpenseCategory>;

    explicit ExpenseCategoriesNotifier(ExpenseService &service, QObject *parent = nullptr);

    const AsyncValue<Categories> &value() const { return m_value; }

    // Never fails to its caller.
    QCoro::Task<> loadCategories();
    QCoro::Task<> refresh() { return loadCategories(); }

    void invalidate() override { loadCategories(); }

private:
    void _publish(AsyncValue<Categories> value);

    ExpenseService &m_service;
    AsyncValue<Categories> m_value = AsyncValue<Categories>::loading();
    quint64 m_generation = 0;
};
