/*
 * Turns each ShopDataChange signalled by ShopDataChanges into reloads of the state holders that
 * show that kind of data. apply tests each kind on the change and hands the matching providers to
 * Asking. Asking skips providers not yet built, and skips holders already loading unless the
 * change is a replay. Holders reload through their own calls, started without awaiting them;
 * asynchronous values are invalidated. The refresher is itself a provider built from the
 * container, and it hears changes only once something has read it.
 */
#include "app/ShopDataRefresh.h"

#include "core/utils/UncaughtErrors.h"
#include "features/creditors/providers/CreditorProviders.h"
#include "features/expenses/providers/ExpenseListNotifier.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "features/purchases/providers/PurchaseListNotifier.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "features/sale/providers/DashboardStatsNotifier.h"
#include "features/sale/providers/SaleListNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/shared/providers/CashflowNotifier.h"
#include "features/shared/providers/CashflowProviders.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/shared/providers/CustomerListNotifier.h"
#include "features/shared/providers/CustomerProviders.h"
#include "features/shared/providers/ProductListNotifier.h"
#include "features/shared/providers/ShopDataChanges.h"
#include "features/suppliers/providers/SupplierListNotifier.h"
#include "features/suppliers/providers/SupplierProviders.h"

namespace {

using Kind = ShopDataChange::Kind;

// Asks the holders of a change again, each through its own reload.
class Asking
{
public:
    // Lives only for one apply call and keeps references to the container and the change.
    Asking(ProviderContainer &container, const ShopDataChange &change) : m_container(container), m_change(change) {}

    // A state holder with a loading flag and a reload of its own.
    template<class H, class Loading, class Reload>
    void holder(const Provider<H> &provider, Loading loading, Reload reload)
    {
        // A holder nothing has read is not built here; it fetches when first read.
        if (!m_container.exists(provider))
            return;
        H &found = m_container.read(provider);
        // Example: the sale list is mid-load when a change made here arrives, so it is left to
        // that load. If the same change is a replay, it is reloaded anyway.
        if (m_change.replayed || !loading(found))
            runUnawaited(reload(found));
    }

    // An asynchronous value of the shop's.
    template<class T>
    void value(const Provider<AsyncNotifier<T>> &provider)
    {
        if (m_container.exists(provider))
            ask(m_container.read(provider));
    }

    // The family's records the change names.
    template<class T, class Keep>
    void records(const ProviderFamily<AsyncNotifier<T>, QString> &family, Keep changes)
    {
        // members lists only the family's records built so far. Their std::string keys are turned
        // into QString for the predicate.
        for (const auto &[key, record] : m_container.members(family)) {
            if (changes(QString::fromStdString(key)))
                ask(*record);
        }
    }

private:
    template<class T>
    void ask(AsyncNotifier<T> &notifier)
    {
        // Follows the same rule as holder: skip a value that is still loading unless the change is
        // a replay.
        if (m_change.replayed || !notifier.value().isLoading())
            notifier.invalidate();
    }

    ProviderContainer &m_container;
    const ShopDataChange &m_change;
};

} // namespace

ShopDataRefresh::ShopDataRefresh(ProviderContainer &container, ShopDataChanges &changes, QObject *parent)
    : QObject(parent), m_container(container)
{
    connect(&changes, &ShopDataChanges::changed, this, &ShopDataRefresh::apply);
}

void ShopDataRefresh::apply(const ShopDataChange &change)
{
    // The kinds are tested one by one, so a change carrying both Stock and Sales asks the holders
    // of both.
    Asking ask(m_container, change);
    if (change.has(Kind::Stock)) {
        // A change its writer has already listed leaves the product list alone. The product
        // records are still asked.
        if (!change.listedByWriter)
            ask.holder(productListProvider, [](auto &list) { return list.state().isLoading; },
                       [](auto &list) { return list.reload(); });
        // Records of products the change removes are not asked to fetch again.
        ask.records(productProvider, [&change](const QString &id) { return !change.removes(id); });
    }
    if (change.has(Kind::DayFigures))
        ask.holder(dashboardStatsProvider, [](auto &stats) { return stats.state().isLoading; },
                   [](auto &stats) { return stats.fetchStats(); });
    if (change.has(Kind::Sales))
        ask.holder(saleListProvider, [](auto &sales) { return sales.state().isLoading; },
                   [](auto &sales) { return sales.reload(); });
    if (change.has(Kind::Credit)) {
        if (!change.listedByWriter)
            ask.holder(customerListProvider, [](auto &customers) { return customers.state().isLoading; },
                       [](auto &customers) { return customers.reload(); });
        ask.value(customersWithCreditProvider);
        ask.value(activeCustomersProvider);
        // Only customer and creditor-sale records whose ids the change names are asked.
        const auto named = [&change](const QString &id) { return change.changesCustomer(id); };
        ask.records(customerProvider, named);
        ask.records(creditorSalesProvider, named);
    }
    if (change.has(Kind::Suppliers)) {
        // The supplier and cashbook states expose isLoading as a call, and the others as a field,
        // so these lambdas differ.
        ask.holder(supplierListProvider, [](auto &suppliers) { return suppliers.state().isLoading(); },
                   [](auto &suppliers) { return suppliers.reload(); });
        ask.value(suppliersWithBalanceProvider);
    }
    if (change.has(Kind::Purchases))
        ask.holder(purchaseListProvider, [](auto &purchases) { return purchases.state().isLoading; },
                   [](auto &purchases) { return purchases.refresh(); });
    if (change.has(Kind::Cashbook))
        ask.holder(cashflowNotifierProvider, [](auto &entries) { return entries.state().isLoading(); },
                   [](auto &entries) { return entries.reload(); });
    if (change.has(Kind::Expenses))
        ask.holder(expenseListProvider, [](auto &expenses) { return expenses.state().isLoading; },
                   [](auto &expenses) { return expenses.refresh(); });
}

// Building the refresher also builds the change source, and the connection made in its constructor
// lasts as long as the refresher.
const Provider<ShopDataRefresh> shopDataRefreshProvider("shopDataRefreshProvider", [](ProviderContainer &container) {
    return std::make_unique<ShopDataRefresh>(container, container.read(shopDataChangesProvider));
});
