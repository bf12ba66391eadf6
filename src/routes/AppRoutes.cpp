/*
 * Builds the application's router configuration. It has routes outside the shell, plus a shell of
 * five branches (home, inventory, sale, supplier, more) whose screens are shown inside
 * DesktopNavigationWrapper. Every page builder goes through guardedPage, so a screen that throws
 * while being built is logged and replaced by an error widget. The redirect hook reads the auth
 * state on each navigation and first offers the stored start location to a signed-in user on a
 * landing path; otherwise it defers to AccessRules. routerProvider creates the router and ties its
 * refresh to AuthStateListener's changed signal.
 */
#include "routes/AppRoutes.h"

#include "core/theme/AppTypography.h"
#include "core/utils/ErrorLoggingService.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/DesktopNavigationWrapper.h"
#include "core/widgets/ErrorBoundaryWidget.h"
#include "core/widgets/WidgetKit.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/auth/providers/AuthShellSession.h"
#include "features/auth/screens/ChangePasswordScreen.h"
#include "features/auth/screens/ForgotPasswordScreen.h"
#include "features/auth/screens/LoginScreen.h"
#include "features/auth/screens/ProfileScreen.h"
#include "features/auth/screens/SignupScreen.h"
#include "features/auth/screens/SplashScreen.h"
#include "features/cashflow/screens/AddCashflowScreen.h"
#include "features/cashflow/screens/CashflowCategoriesScreen.h"
#include "features/cashflow/screens/CashflowListScreen.h"
#include "features/creditors/screens/CreditorDetailScreen.h"
#include "features/creditors/screens/CreditorsScreen.h"
#include "features/customers/screens/AddCustomerScreen.h"
#include "features/customers/screens/AddEditCustomerScreen.h"
#include "features/customers/screens/CustomerDetailScreen.h"
#include "features/customers/screens/CustomerPaymentsScreen.h"
#include "features/customers/screens/CustomersScreen.h"
#include "features/expenses/screens/AddExpenseScreen.h"
#include "features/expenses/screens/ExpenseCategoriesScreen.h"
#include "features/expenses/screens/ExpenseDetailScreen.h"
#include "features/expenses/screens/ExpenseListScreen.h"
#include "features/home/screens/DesktopHomeScreen.h"
#include "features/inventory/screens/AddProductScreen.h"
#include "features/inventory/screens/EditProductScreen.h"
#include "features/inventory/screens/PremiumDesktopInventoryScreen.h"
#include "features/inventory/screens/ProductCategoriesScreen.h"
#include "features/inventory/screens/ProductDetailScreen.h"
#include "features/inventory/screens/ReceiveStockScreen.h"
#include "features/inventory/screens/StockMovementHistoryScreen.h"
#include "features/inventory/screens/UnitsManagementScreen.h"
#include "features/more/screens/AddEditUserScreen.h"
#include "features/more/screens/CashDrawerScreen.h"
#include "features/more/screens/DesktopSettingsScreen.h"
#include "features/more/screens/HRMScreen.h"
#include "features/more/screens/PremiumDesktopMoreScreen.h"
#include "features/orders/screens/CartScreen.h"
#include "features/orders/screens/OrderDetailScreen.h"
#include "features/orders/screens/OrderHistoryScreen.h"
#include "features/more/screens/UserListScreen.h"
#include "features/notifications/screens/NotificationsScreen.h"
#include "features/purchases/screens/PurchasesScreen.h"
#include "features/returns/screens/ProcessReturnScreen.h"
#include "features/returns/screens/ReturnDetailScreen.h"
#include "features/returns/screens/SaleReturnsScreen.h"
#include "features/reports/screens/CashflowReportScreen.h"
#include "features/reports/screens/CashflowTimelineScreen.h"
#include "features/reports/screens/DailySummaryScreen.h"
#include "features/reports/screens/ExpensesBreakdownScreen.h"
#include "features/reports/screens/FinancialReportScreen.h"
#include "features/reports/screens/InventoryReportScreen.h"
#include "features/reports/screens/PremiumReportsMenuScreen.h"
#include "features/reports/screens/ProductPerformanceScreen.h"
#include "features/reports/screens/ProfitBreakdownScreen.h"
#include "features/reports/screens/PurchaseReportScreen.h"
#include "features/reports/screens/SalesBreakdownScreen.h"
#include "features/reports/screens/SalesReportScreen.h"
#include "features/sale/screens/BasketScreen.h"
#include "features/sale/screens/PaymentScreen.h"
#include "features/sale/screens/PremiumDesktopSaleScreen.h"
#include "features/sale/screens/ReceiptScreen.h"
#include "features/sale/screens/SalesHistoryScreen.h"
#include "features/stock_transfers/screens/AddStockTransferScreen.h"
#include "features/stock_transfers/screens/StockTransferDetailScreen.h"
#include "features/stock_transfers/screens/StockTransferListScreen.h"
#include "features/suppliers/screens/SuppliersScreen.h"
#include "routes/AccessRules.h"
#include "routes/AuthStateListener.h"
#include "routes/StartLocation.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Every builder in this file passes through here, so all pages share the same exception handling.
PageBuilder guarded(PageBuilder builder)
{
    return guardedPage(std::move(builder));
}

// A built screen that needs only the container.
PageBuilder screen(ProviderContainer &container, std::function<QWidget *(ProviderContainer &)> make)
{
    // The container is captured by reference, so it must outlive the router holding this builder;
    // the router state is not used.
    return guarded([&container, make = std::move(make)](const RouterState &) { return make(container); });
}

// A built screen of one record, given the ":id" of its path.
PageBuilder recordScreen(ProviderContainer &container, std::function<QWidget *(QString, ProviderContainer &)> make)
{
    // A missing ":id" yields an empty id rather than a failure; "/receipt/17" calls make("17",
    // container).
    return guarded([&container, make = std::move(make)](const RouterState &state) {
        return make(state.pathParameter(QStringLiteral("id")).value_or(QString()), container);
    });
}

RouteRedirect always(const QString &target)
{
    // Ignores the state and always answers the same target, for paths with no page of their own,
    // such as "profit-loss" and "edit/:id" below.
    return [target](const RouterState &) { return std::optional<QString>(target); };
}

Route page(const QString &path, const QString &name, PageBuilder builder, std::vector<Route> children = {})
{
    // Children are given relative to this path: "financial" under "reports" under "/more" is
    // reached as "/more/reports/financial", the target used by the profit-loss redirect.
    return Route{.path = path, .name = name, .builder = std::move(builder), .routes = std::move(children)};
}

// Shown full-window, without the shell and with nothing to go back to:
// "Go Home" is the way out.
QWidget *notFoundPage(const RouterState &state)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("notFoundPage"));
    auto *layout = new QVBoxLayout(page);
    layout->addStretch();
    // The router's error text is shown as given, centred and wrapped to the page width.
    auto *text = WidgetKit::plainLabel(state.error, page);
    text->setFont(AppTypography::bodyLarge());
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(24);
    // AppRouter::of may find no router above the page, and the button then does nothing.
    const auto goHome = [page] {
        if (AppRouter *router = AppRouter::of(page))
            router->go(QStringLiteral("/home"));
    };
    auto *home = new CustomButton({.text = QStringLiteral("Go Home"), .onPressed = goHome, .icon = QStringLiteral("home")},
                                  page);
    home->setObjectName(QStringLiteral("goHome"));
    layout->addWidget(home, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

std::vector<RouteEntry> topLevelRoutes(ProviderContainer &container)
{
    // Built once here and nested under the customer detail route as "payments". So
    // "/customers/detail/9/payments?name=Shop" opens the payments of id "9" named "Shop", and
    // without the query the name is "Customer".
    const PageBuilder customerPayments = guarded([&container](const RouterState &state) {
        return new CustomerPaymentsScreen(state.pathParameter(QStringLiteral("id")).value_or(QString()),
                                          state.queryParameter(QStringLiteral("name")).value_or(QStringLiteral("Customer")),
                                          container);
    });
    // The splash page needs no container; the login page calls guarded directly, which behaves as
    // screen() would.
    return {
        page("/", "splash", guarded([](const RouterState &) { return new SplashScreen; })),
        page("/login", "login", guarded([&container](const RouterState &) { return new LoginScreen(container); })),
        page("/signup", "signup", screen(container, [](ProviderContainer &c) { return new SignupScreen(c); })),
        page("/forgot-password", "forgot-password",
             screen(container, [](ProviderContainer &c) { return new ForgotPasswordScreen(c); })),
        page("/payment", "payment", screen(container, [](ProviderContainer &c) { return new PaymentScreen(c); })),
        page("/basket", "basket", screen(container, [](ProviderContainer &c) { return new BasketScreen(c); })),
        page("/receipt/:id", "receipt", recordScreen(container, [](QString id, ProviderContainer &c) {
                 return new ReceiptScreen(std::move(id), c);
             })),
        page("/customers", "customers", screen(container, [](ProviderContainer &c) { return new CustomersScreen(c); })),
        page("/customers/add", "add-customer",
             screen(container, [](ProviderContainer &c) { return new AddCustomerScreen(c); })),
        page("/customers/detail/:id", "customer-detail", recordScreen(container, [](QString id, ProviderContainer &c) {
                 // Editing lives at "/customers/edit/:id", a sibling route, not a child of this
                 // detail page.
                 return new CustomerDetailScreen(std::move(id), c);
             }),
             {page("payments", "customer-payments", customerPayments)}),
        page("/customers/edit/:id", "edit-customer", recordScreen(container, [](QString id, ProviderContainer &c) {
                 return new AddEditCustomerScreen(std::move(id), c);
             })),
        page("/creditors", "creditors", screen(container, [](ProviderContainer &c) { return new CreditorsScreen(c); })),
        page("/creditors/:id", "creditor-detail", recordScreen(container, [](QString id, ProviderContainer &c) {
                 // Creditor detail is "/creditors/:id" with no "detail/" segment, unlike
                 // customers.
                 return new CreditorDetailScreen(std::move(id), c);
             })),
    };
}

ShellBranch inventoryBranch(ProviderContainer &container)
{
    // This branch's stack starts at "/inventory", with detail, receive, add and edit as its
    // children. So "/inventory/receive/5" opens ReceiveStockScreen for "5" inside this branch, and
    // AccessRules' inventory prefixes apply to the last three.
    return {{page("/inventory", "inventory",
                  screen(container, [](ProviderContainer &c) { return new PremiumDesktopInventoryScreen(c); }),
                  {page("detail/:id", "product-detail", recordScreen(container, [](QString id, ProviderContainer &c) {
                        return new ProductDetailScreen(std::move(id), c);
                    })),
                   page("receive/:id", "receive-stock", recordScreen(container, [](QString id, ProviderContainer &c) {
                        return new ReceiveStockScreen(std::move(id), c);
                    })),
                   page("add", "add-product", screen(container, [](ProviderContainer &c) { return new AddProductScreen(c); })),
                   page("edit/:id", "edit-product", recordScreen(container, [](QString id, ProviderContainer &c) {
                        return new EditProductScreen(std::move(id), c);
                    }))})},
            {}};
}

// A breakdown screen of the period in the query ("today" without one) and its optional dates.
template<class Screen>
PageBuilder breakdownScreen(ProviderContainer &container)
{
    // Only the period has a default, "today"; startDate and endDate are passed on as optionals,
    // absent when missing from the query.
    return guarded([&container](const RouterState &state) {
        return new Screen(state.queryParameter(QStringLiteral("period")).value_or(QStringLiteral("today")),
                          state.queryParameter(QStringLiteral("startDate")), state.queryParameter(QStringLiteral("endDate")),
                          container);
    });
}

// A report screen of the dates in the query and one more query text, each as given or absent.
template<class Screen>
PageBuilder rangeQueryScreen(ProviderContainer &container, QString third)
{
    // third names the extra query key, "category" or "type" here, and is captured by value. Unlike
    // breakdownScreen, the container comes first among the constructor's arguments.
    return guarded([&container, third](const RouterState &state) {
        return new Screen(container, state.queryParameter(QStringLiteral("startDate")),
                          state.queryParameter(QStringLiteral("endDate")), state.queryParameter(third));
    });
}

Route reportsRoute(ProviderContainer &container)
{
    // Nested under "/more", so every report page here falls under AccessRules' "/more/reports"
    // prefix and needs report access.
    return page("reports", "reports",
                screen(container, [](ProviderContainer &c) { return new PremiumReportsMenuScreen(c); }),
                {page("inventory", "inventory-report",
                      screen(container, [](ProviderContainer &c) { return new InventoryReportScreen(c); })),
                 page("sales", "sales-report", screen(container, [](ProviderContainer &c) { return new SalesReportScreen(c); })),
                 page("purchases", "purchase-report",
                      screen(container, [](ProviderContainer &c) { return new PurchaseReportScreen(c); })),
                 page("financial", "financial-report",
                      screen(container, [](ProviderContainer &c) { return new FinancialReportScreen(c); })),
                 Route{.path = "profit-loss", .name = "profit-loss", .redirect = always("/more/reports/financial")},
                 page("daily-summary", "daily-summary",
                      screen(container, [](ProviderContainer &c) { return new DailySummaryScreen(c); })),
                 page("product-performance", "product-performance",
                      screen(container, [](ProviderContainer &c) { return new ProductPerformanceScreen(c); })),
                 page("cashflow", "cashflow-report",
                      screen(container, [](ProviderContainer &c) { return new CashflowReportScreen(c); })),
                 page("sales-breakdown", "sales-breakdown", breakdownScreen<SalesBreakdownScreen>(container)),
                 page("profit-breakdown", "profit-breakdown", breakdownScreen<ProfitBreakdownScreen>(container)),
                 page("expenses-breakdown", "expenses-breakdown",
                      rangeQueryScreen<ExpensesBreakdownScreen>(container, QStringLiteral("category"))),
                 page("cashflow-timeline", "cashflow-timeline",
                      rangeQueryScreen<CashflowTimelineScreen>(container, QStringLiteral("type")))});
}

ShellBranch moreBranch(ProviderContainer &container)
{
    // Every child path here sits under "/more". By these same prefixes, AccessRules limits users,
    // settings, units and categories to admins, and guards expenses, cash drawer, cash flow,
    // purchases and stock transfers with their own rights.
    return {{page("/more", "more", screen(container, [](ProviderContainer &c) { return new PremiumDesktopMoreScreen(c); }),
                  {page("settings", "settings",
                        screen(container, [](ProviderContainer &c) { return new DesktopSettingsScreen(c); })),
                   page("users", "users", screen(container, [](ProviderContainer &c) { return new UserListScreen(c); }),
                        {page("add", "add-user",
                              screen(container, [](ProviderContainer &c) { return new AddEditUserScreen(std::nullopt, c); })),
                         page(":id/edit", "edit-user", recordScreen(container, [](QString id, ProviderContainer &c) {
                              // Matched as "users/:id/edit", with the id before the action, unlike
                              // the "edit/:id" pattern elsewhere.
                              return new AddEditUserScreen(std::move(id), c);
                          }))}),
                   page("profile", "profile", screen(container, [](ProviderContainer &c) { return new ProfileScreen(c); }),
                        {page("change-password", "change-password",
                              screen(container, [](ProviderContainer &c) { return new ChangePasswordScreen(c); }))}),
                   page("notifications", "notifications", screen(container, [](ProviderContainer &c) { return new NotificationsScreen(c); })),
                   reportsRoute(container),
                   page("hrm", "hrm", screen(container, [](ProviderContainer &c) { return new HRMScreen(c); })),
                   page("expenses", "expenses",
                        screen(container, [](ProviderContainer &c) { return new ExpenseListScreen(c); }),
                        {page("add", "add-expense",
                              screen(container, [](ProviderContainer &c) { return new AddExpenseScreen(c); })),
                         page("detail/:id", "expense-detail", recordScreen(container, [](QString id, ProviderContainer &c) {
                              return new ExpenseDetailScreen(std::move(id), c);
                          })),
                         page("categories", "expense-categories",
                              screen(container, [](ProviderContainer &c) { return new ExpenseCategoriesScreen(c); }))}),
                   page("cashdrawer", "cashdrawer",
                        screen(container, [](ProviderContainer &c) { return new CashDrawerScreen(c); })),
                   page("cashflow", "cashflow",
                        screen(container, [](ProviderContainer &c) { return new CashflowListScreen(c); }),
                        {page("add", "add-cashflow",
                              screen(container, [](ProviderContainer &c) { return new AddCashflowScreen(c); })),
                         Route{.path = "edit/:id", .name = "edit-cashflow", .redirect = always("/more/cashflow")},
                         page("categories", "cashflow-categories",
                              screen(container, [](ProviderContainer &c) { return new CashflowCategoriesScreen(c); }))}),
                   page("stock-movements", "stock-movements",
                        screen(container, [](ProviderContainer &c) { return new StockMovementHistoryScreen(c); })),
                   page("stock-transfers", "stock-transfers",
                        screen(container, [](ProviderContainer &c) { return new StockTransferListScreen(c); }),
                        {page("add", "add-transfer",
                              screen(container, [](ProviderContainer &c) { return new AddStockTransferScreen(c); })),
                         page("detail/:id", "transfer-detail", recordScreen(container, [](QString id, ProviderContainer &c) {
                              return new StockTransferDetailScreen(std::move(id), c);
                          }))}),
                   page("units", "units",
                        screen(container, [](ProviderContainer &c) { return new UnitsManagementScreen(c); })),
                   page("categories", "product-categories",
                        screen(container, [](ProviderContainer &c) { return new ProductCategoriesScreen(c); })),
                   page("returns", "returns",
                        screen(container, [](ProviderContainer &c) { return new SaleReturnsScreen(c); }),
                        {page("add", "add-return",
                              screen(container, [](ProviderContainer &c) { return new ProcessReturnScreen(c); })),
                         page("detail/:id", "return-detail", recordScreen(container, [](QString id, ProviderContainer &c) {
                              return new ReturnDetailScreen(std::move(id), c);
                          }))}),
                   page("purchases", "purchases",
                        screen(container, [](ProviderContainer &c) { return new PurchasesScreen(c); }))})},
            {}};
}

ShellRoute shell(ProviderContainer &container)
{
    ShellRoute shell;
    // Branches are listed as home, inventory, sale, supplier, more; each branch's stack starts at
    // its first route.
    shell.branches = {
        {{page("/home", "home", screen(container, [](ProviderContainer &c) { return new DesktopHomeScreen(c); }))}, {}},
        inventoryBranch(container),
        {{page("/sale", "sale", screen(container, [](ProviderContainer &c) { return new PremiumDesktopSaleScreen(c); }),
               {page("history", "sale-history",
                     screen(container, [](ProviderContainer &c) { return new SalesHistoryScreen(c); }))})},
         {}},
        {{page("/supplier", "supplier",
               screen(container, [](ProviderContainer &c) { return new SuppliersScreen(c); }),
               {page("cart", "cart", screen(container, [](ProviderContainer &c) { return new CartScreen(c); })),
                page("orders", "order-history",
                     screen(container, [](ProviderContainer &c) { return new OrderHistoryScreen(c); })),
                page("orders/:id", "order-detail", recordScreen(container, [](QString id, ProviderContainer &c) {
                         // Cart and orders sit under "/supplier", so the supplier right in
                         // AccessRules also covers paths such as "/supplier/orders/4".
                         return new OrderDetailScreen(std::move(id), c);
                     }))})},
         {}},
        moreBranch(container),
    };
    // Called with the shell's navigation and the widget holding the branches. Each call hands the
    // wrapper a new AuthShellSession through a unique_ptr.
    shell.builder = [&container](ShellNavigation &navigation, QWidget *branches) {
        return new DesktopNavigationWrapper(navigation, branches, std::make_unique<AuthShellSession>(container));
    };
    return shell;
}

} // namespace

PageBuilder guardedPage(PageBuilder builder)
{
    // The builder is moved into the returned closure, which runs it on every build of the page.
    return [builder = std::move(builder)](const RouterState &state) -> QWidget * {
        try {
            return builder(state);
        } catch (...) {
            // The context names the failing location, for example "building the page of
            // /customers/edit/3", and "routes" is passed alongside it. The same details feed both
            // the log and the widget.
            FrameworkErrorDetails details{exceptionText(std::current_exception()), std::nullopt,
                                          QStringLiteral("building the page of ") + state.location,
                                          QStringLiteral("routes"), std::nullopt};
            ErrorLoggingService::instance().logFrameworkError(details);
            // Returning a widget still gives the router a page, and the caught exception goes no
            // further.
            return new ErrorBoundaryWidget(details);
        }
    };
}

RouterConfig appRouterConfig(ProviderContainer &container)
{
    RouterConfig config;
    // Top-level routes come first and the shell is appended last.
    config.routes = topLevelRoutes(container);
    config.routes.push_back(shell(container));
    config.redirect = [&container](const RouterState &state) -> std::optional<QString> {
        // The session is read anew on each call, so the hook follows sign-in changes whenever the
        // listener triggers a refresh.
        const AuthState &session = container.read(authProvider).state();
        if (AccessRules::isLanding(session, state.path)) {
            // The router runs this hook again on the location it answers, so
            // the role rules and the not-found page apply to it as to any other.
            const std::optional<QString> opened = container.read(startLocationProvider).take();
            // Only the path part is compared, so "/login?next=x" also counts as a landing path.
            if (opened && !AccessRules::isLanding(session, Location::parse(*opened).path))
                return opened;
        }
        // In every other case, including a landing with nothing else to open, AccessRules gives
        // the answer, e.g. "/sale" for a sales-only user on "/login".
        return AccessRules::redirect(session, state.path);
    };
    // Unmatched locations get the full-window not-found page.
    config.errorBuilder = notFoundPage;
    // Starts at "/", the splash page, where redirect waits while the session is initial or
    // loading.
    config.initialLocation = QStringLiteral("/");
    return config;
}

const Provider<AppRouter> routerProvider("routerProvider", [](ProviderContainer &container) {
    // The listener first: it creates the session holder, which starts the
    // start-up check before the router resolves "/".
    auto listener = std::make_unique<AuthStateListener>(container);
    // appRouterConfig captures the container by reference, so this router must not outlive it.
    auto router = std::make_unique<AppRouter>(appRouterConfig(container));
    // Parented to the router so the listener is destroyed with it; release() below then leaves
    // that ownership to Qt alone.
    listener->setParent(router.get());
    // The router refreshes on the listener's changed signal, which is how sign-in and sign-out
    // reach the redirect hook.
    router->setRefreshListenable(listener.release(), &AuthStateListener::changed);
    return router;
});
