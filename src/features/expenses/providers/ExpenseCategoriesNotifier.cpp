/*
 * Loads the expense categories from ExpenseService into an AsyncValue and emits changed after each
 * publish; a generation counter lets only the latest load settle the value.
 */
#include "features/expenses/providers/ExpenseCategoriesNotifier.h"

#include "features/expenses/services/ExpenseService.h"

#include <QPointer>

ExpenseCategoriesNotifier::ExpenseCategoriesNotifier(ExpenseService &service, QObject *parent)
    : ProviderHolder(parent), m_service(service)
{
    loadCategories();
}

QCoro::Task<> ExpenseCategoriesNotifier::loadCategories()
{
    // Each load takes a new generation, so an older request that finishes after a newer one
    // started has its result or error dropped.
    const quint64 generation = ++m_generation;
    _publish(AsyncValue<Categories>::loading());
    QPointer self(this);
    try {
        Categories categories = co_await m_service.getCategories();
        if (self && generation == m_generation)
            _publish(AsyncValue<Categories>::data(std::move(categories)));
    } catch (...) {
        if (self && generation == m_generation)
            _publish(AsyncValue<Categories>::error(std::current_exception()));
    }
}

void ExpenseCategoriesNotifier::_publish(AsyncValue<Categories> value)
{
    m_value = std::move(value);
    Q_EMIT changed();
}
