/*
 * Fills an in-memory backend test double with a demo shop: its accounts, catalogue, customers,
 * suppliers and purchases, stock movements, expenses, transfers, orders, cash book, staff, sales,
 * a cash-drawer day and returns. Static tables describe the records by table index and by age
 * relative to Clock::now(), so the data always looks recent. The seeding functions turn these rows
 * into JSON bodies, working out totals and statuses on the way, and pass them either to a
 * collection store or to the add helpers of the route headers, usually after installing that
 * area's routes. seedDemoData runs the steps in an order where each one finds what it refers to:
 * shop and users first, the catalogue before purchases and sales, customers before sales look them
 * up by name, and sales before returns. addDemoStaff, addDemoSales, addDemoCashDrawerDay and
 * addDemoSlashedIds sit outside the anonymous namespace, so other code can also call them on their
 * own.
 */
#include "DemoData.h"

#include "BackendDouble.h"
#include "BackOfficeRoutes.h"
#include "CatalogueRoutes.h"
#include "CustomerRoutes.h"
#include "PurchaseRoutes.h"
#include "SaleRoutes.h"
#include "SupplierRoutes.h"
#include "DashboardRoutes.h"
#include "CashflowRoutes.h"
#include "DemoReports.h"
#include "ExpenseRoutes.h"
#include "StockTransferRoutes.h"
#include "OrderRoutes.h"
#include "StaffRoutes.h"
#include "AttendanceRoutes.h"
#include "ReturnRoutes.h"

#include "core/utils/Clock.h"
#include "core/utils/Formatters.h"

#include <QStringList>

#include <algorithm>

namespace {

// One catalogue row; other tables point at a row by its index, and the stored product id is that
// index plus one, so index 5 becomes id "6".
struct DemoProduct
{
    const char *code;
    const char *name;
    const char *barcode;
    int category; // index into the categories
    int unit;     // index into the units
    const char *cost;
    const char *price;
    // Stock on hand. The low_stock filter counts a product as low when this is at or below
    // lowStockAlert, so a count equal to the alert already counts as low.
    int quantity;
    int lowStockAlert;
};

// Each row is {name, description}; row i is written as category id i + 1 by seedCatalogue.
const char *const categories[][2] = {
    {"Beverages", "Soft drinks, juice and water"},
    {"Snacks", "Biscuits, crisps and sweets"},
    {"Household", "Cleaning and kitchen supplies"},
    {"Personal Care", "Soap, toothpaste and lotion"},
};

// Each row is {name, symbol, description}; row i is written as unit id i + 1.
const char *const units[][3] = {
    {"Piece", "pcs", "A single item"},
    {"Kilogram", "kg", "Sold by weight"},
    {"Litre", "L", "Sold by volume"},
    {"Pack", "pk", "A sealed pack"},
};

// Cola (4 against an alert of 12) and Dish Soap (0 against 5) pass the low_stock filter; every
// other row has more stock than its alert.
const DemoProduct products[] = {
    {"BEV-001", "Mineral Water 500ml", "6001234500011", 0, 0, "500.00", "1000.00", 120, 24},
    {"BEV-002", "Orange Juice 1L", "6001234500028", 0, 2, "3500.00", "5000.00", 30, 6},
    {"BEV-003", "Cola 300ml", "6001234500035", 0, 0, "1200.00", "2000.00", 4, 12},
    {"SNK-001", "Digestive Biscuits", "6001234500042", 1, 3, "2500.00", "3500.00", 45, 10},
    {"SNK-002", "Salted Crisps 150g", "6001234500059", 1, 3, "1800.00", "2500.00", 60, 10},
    {"HSE-001", "Rice 1kg", "6001234500066", 2, 1, "3800.00", "4500.00", 80, 15},
    {"HSE-002", "Dish Soap 750ml", "6001234500073", 2, 0, "4200.00", "6000.00", 0, 5},
    {"PER-001", "Bar Soap", "6001234500080", 3, 0, "1500.00", "2500.00", 70, 20},
    {"PER-002", "Toothpaste 100ml", "6001234500097", 3, 0, "3000.00", "4500.00", 25, 8},
};

// A stock-movement row; seedStockMovements turns hoursAgo into a UTC created_at that many hours
// before now.
struct DemoMovement
{
    const char *type;
    int product; // index into the products
    int quantity;
    const char *notes; // nullptr: none
    int hoursAgo;
};

// Newest first, as the backend lists them.
const DemoMovement movements[] = {
    {"sale", 0, 2, nullptr, 1},
    {"return", 1, 1, "Customer return, unopened", 3},
    {"adjustment_out", 6, 3, "Stock count correction", 20},
    {"damage", 2, 2, "Broken bottles", 26},
    {"transfer", 5, 10, "To the market stall", 30},
    {"purchase", 0, 48, "Delivery from supplier", 50},
    {"adjustment_in", 7, 5, "Found in the store room", 74},
    {"in", 3, 20, nullptr, 98},
};

// A line of a demo sale; its unit price comes from the product's selling price.
struct DemoSaleLine
{
    int product; // index into the products
    int quantity;
};

// A past sale; addDemoSales posts it as the cashier or the admin user and timestamps it hoursAgo
// hours before now.
struct DemoSale
{
    bool byCashier; // else by the admin
    const char *method;
    // Slots left out of an initialiser are value-initialised to quantity 0, which is what ends the
    // lines early.
    DemoSaleLine lines[5]; // a quantity of 0 ends the lines
    double paidShare; // of the total: 1 paid, 0 unpaid
    const char *customer; // nullptr: none
    int hoursAgo;
};

// A few past sales of both accounts over the last weeks.
const DemoSale demoSales[] = {
    {true, "CASH", {{0, 2}, {3, 1}}, 1.0, nullptr, 1},
    {true, "MOBILE", {{5, 1}, {7, 3}, {8, 1}}, 1.0, nullptr, 4},
    {false, "CARD", {{1, 2}}, 1.0, "Grace Namutebi", 26},
    {true, "CREDIT", {{5, 4}, {4, 2}}, 0.5, "Okello Traders", 50},
    {false, "CREDIT", {{2, 6}}, 0.0, "Okello Traders", 120},
    {true, "CASH", {{7, 2}}, 1.0, "Okello Traders", 150},
    {false, "CREDIT", {{0, 3}, {1, 2}, {3, 4}, {5, 1}, {8, 2}}, 0.0, "Okello Traders", 200},
    {true, "CASH", {{4, 1}}, 1.0, nullptr, 340},
};

// The name or symbol of the record the product points at.
Json lookup(CollectionStore &store, const Json &id, const char *member)
{
    // Ids that are not strings, null included, give a null result instead of a lookup.
    if (!id.is_string())
        return Json();
    // A missing record also gives null, so a product with an unknown category or unit gets a null
    // name or symbol.
    const auto record = store.get(json::toQString(id.get<std::string>()));
    return record ? json::member(*record, member) : Json();
}

// Creates the shop, then its admin and cashier accounts with the sign-in names and passwords, and
// returns the new shop's id for the steps that tag records with it.
QString seedShop(BackendAuth &auth, const DemoSignIn &signIn)
{
    // Coordinates are numbers while tax_rate is decimal text, matching how the rest of the file
    // stores money as text.
    const Json shop = auth.addShop(signIn.shopUsername, {{"name", "Tesoka Demo Shop"},
                                                         {"code", "DEMO"},
                                                         {"description", "A small shop to try Tesoka POS"},
                                                         {"phone", "+256700000000"},
                                                         {"email", "shop@demo.tesoka.test"},
                                                         {"address", "Plot 12, Kampala Road"},
                                                         {"city", "Kampala"},
                                                         {"country", "Uganda"},
                                                         {"business_type", "retail"},
                                                         {"currency", "UGX"},
                                                         {"tax_rate", "18.00"},
                                                         {"latitude", 0.3136},
                                                         {"longitude", 32.5811}});
    // The shop id is read from the stored record, since addShop assigns it.
    const QString shopId = json::stringOr(shop, "id");
    // The admin gets no discount limits; only the cashier below carries can_give_discount and a 10
    // percent cap.
    auth.addUser(shopId, signIn.adminUsername, signIn.adminPassword, QStringLiteral("admin"),
                 {{"email", "admin@demo.tesoka.test"}, {"first_name", "Amina"}, {"last_name", "Nakato"}});
    auth.addUser(shopId, signIn.cashierUsername, signIn.cashierPassword, QStringLiteral("cashier"),
                 {{"email", "cashier@demo.tesoka.test"},
                  {"first_name", "Brian"},
                  {"last_name", "Okello"},
                  {"can_give_discount", true},
                  {"max_discount_percentage", 10.0}});
    return shopId;
}

// Creates the category, unit and product collections with text ids and stored timestamps, fills
// them from the tables, and then installs the catalogue and dashboard routes over them.
void seedCatalogue(BackendDouble &backend)
{
    // Categories are added before products so that the product save hook can already resolve
    // category ids to names.
    CollectionStore &categoryStore = backend.addCollection(QStringLiteral("/categories/"), CollectionStore::IdKind::Text);
    categoryStore.setTimestamps(true);
    categoryStore.setRequiredFields({QStringLiteral("name")});
    // Categories are added in table order, which the products' category_id values (index plus one)
    // rely on.
    for (const auto &category : categories)
        categoryStore.add({{"name", category[0]}, {"description", category[1]}, {"is_active", true}});

    CollectionStore &unitStore = backend.addCollection(QStringLiteral("/units/"), CollectionStore::IdKind::Text);
    unitStore.setTimestamps(true);
    unitStore.setRequiredFields({QStringLiteral("name"), QStringLiteral("symbol")});
    for (const auto &unit : units)
        unitStore.add({{"name", unit[0]}, {"symbol", unit[1]}, {"description", unit[2]}, {"is_active", true}});

    CollectionStore &productStore = backend.addCollection(QStringLiteral("/products/"), CollectionStore::IdKind::Text);
    productStore.setTimestamps(true);
    productStore.setRequiredFields({QStringLiteral("product_code"), QStringLiteral("name")});
    productStore.setSearchFields({QStringLiteral("name"), QStringLiteral("product_code"), QStringLiteral("barcode")});
    // With low_stock=true only products at or below their alert pass; any other value lets every
    // product through.
    productStore.setQueryFilter(QStringLiteral("low_stock"), [](const Json &item, const QString &value) {
        const bool low = json::member(item, "quantity") <= json::member(item, "low_stock_alert");
        return value != QLatin1String("true") || low;
    });
    // The hook holds references to the category and unit stores, so it relies on the backend
    // keeping both alive and in place for as long as products can be saved.
    productStore.setOnSave([&categoryStore, &unitStore](Json &item) {
        // Recomputes the derived category_name and unit_symbol on each save; for example a product
        // with category_id "2" gets the name of the second category row.
        item["category_name"] = lookup(categoryStore, json::member(item, "category_id"), "name");
        item["unit_symbol"] = lookup(unitStore, json::member(item, "unit_id"), "symbol");
    });
    for (const auto &product : products) {
        // category_name and unit_symbol start as null and are left for the save hook set above to
        // fill.
        productStore.add({{"product_code", product.code},
                          {"name", product.name},
                          {"description", nullptr},
                          {"barcode", product.barcode},
                          {"category_id", std::to_string(product.category + 1)},
                          {"category_name", nullptr},
                          {"unit_id", std::to_string(product.unit + 1)},
                          {"unit_symbol", nullptr},
                          {"cost_price", product.cost},
                          {"selling_price", product.price},
                          {"discount_price", nullptr},
                          {"quantity", product.quantity},
                          {"low_stock_alert", product.lowStockAlert},
                          {"image_url", nullptr},
                          {"is_active", true},
                          {"is_featured", false},
                          {"notes", nullptr},
                          {"expiry_date", nullptr}});
    }
    // The dashboard routes are installed here because their figures are computed from the
    // products, customers and sales collections.
    installCatalogueRoutes(backend);
    installDashboardRoutes(backend);
}

// The customer book: a dozen customers, two of them inactive, several with a
// credit limit, a discount or credit owed (one over its limit), and a few
// credit payments of one who owes.
void seedCustomers(BackendDouble &backend)
{
    // Customer routes are installed first, since addCustomer and addCustomerPayment post through
    // them.
    installCustomerRoutes(backend);
    const Json customers = Json::parse(R"([
        {"name": "Grace Namutebi", "phone": "+256700111222", "email": "grace.namutebi@example.com",
         "credit_limit": 500000, "current_credit": 120000, "discount_percentage": 5},
        {"name": "Okello Traders", "phone": "+256772333444", "company_name": "Okello Traders Ltd",
         "tax_number": "1002003004", "credit_limit": 1000000, "current_credit": 1200000, "discount_percentage": 10},
        {"name": "Aisha Nakato", "phone": "0701234567", "email": "aisha.nakato@example.com"},
        {"name": "Brian Mugisha", "phone": "0772456789", "credit_limit": 300000, "current_credit": 45000},
        {"name": "Catherine Achieng", "email": "c.achieng@example.com", "discount_percentage": 12.5},
        {"name": "David Ssempala", "phone": "0756987654", "company_name": "Ssempala Hardware",
         "credit_limit": 2000000, "current_credit": 0},
        {"name": "Esther Nabirye", "phone": "0712345098", "address": "Plot 12, Jinja Road, Kampala"},
        {"name": "Francis Opio", "phone": "0783210987", "current_credit": 25000},
        {"name": "Kampala Fresh Mart", "phone": "0414123456", "company_name": "Kampala Fresh Mart",
         "email": "orders@freshmart.example.com", "credit_limit": 750000, "current_credit": 680000,
         "discount_percentage": 7.5},
        {"name": "Harriet Akello", "phone": "0704556677", "is_active": false,
         "notes": "Moved to Gulu"},
        {"name": "Isaac Wasswa", "phone": "0758889990", "credit_limit": 150000, "current_credit": 30000,
         "is_active": false},
        {"name": "Joyce Namuli", "email": "joyce.namuli@example.com", "discount_percentage": 2}
    ])");
    // The twelve customers are added in array order.
    for (const Json &customer : customers) {
        const Json added = addCustomer(backend, customer);
        // Only the customer matched by this name also gets three credit payments, posted against
        // the id the store assigned.
        if (customer["name"] == "Grace Namutebi") {
            const QString id = json::displayText(added["id"]);
            addCustomerPayment(backend, id, 50000, QStringLiteral("2025-02-10T09:30:00Z"));
            addCustomerPayment(backend, id, 80000, QStringLiteral("2025-03-05T14:15:00Z"));
            addCustomerPayment(backend, id, 30000, QStringLiteral("2025-04-18T11:00:00Z"));
        }
    }
}

// received is how much of quantity has arrived; equal means the line is fully in, 0 means nothing
// has arrived.
struct DemoPurchaseLine
{
    int product; // index into the products
    int quantity;
    int received;
};

// A demo purchase; its total comes from its lines at product cost, and its payment and delivery
// states are worked out from that total and the received quantities.
struct DemoPurchase
{
    int supplier;         // index into the demo suppliers
    const char *invoice;  // nullptr: none (the purchase number is shown)
    int daysAgo;
    DemoPurchaseLine lines[3]; // a quantity of 0 ends the lines
    // Amount paid in currency, not a share; compared with the computed total to choose the payment
    // status.
    double paid;
    const char *voidReason; // nullptr: not void
    const char *notes;
};

// Purchases in every state: paid and received, partly paid and partly in,
// pending with several lines outstanding, paid but not delivered, void, and
// received but unpaid.
const DemoPurchase demoPurchases[] = {
    {0, "INV-7001", 20, {{5, 50, 50}, {7, 40, 40}}, 250000, nullptr, "Monthly restock"},
    {1, "INV-7002", 12, {{0, 96, 48}, {1, 24, 0}}, 50000, nullptr, nullptr},
    {0, "INV-7003", 6, {{3, 30, 0}, {4, 40, 0}, {6, 20, 0}}, 0, nullptr, "Deliver before the weekend"},
    {1, "INV-7004", 3, {{2, 48, 0}}, 57600, nullptr, nullptr},
    {0, "INV-7005", 9, {{8, 20, 0}}, 0, "Supplier sent the wrong brand", nullptr},
    {0, nullptr, 1, {{5, 10, 10}}, 0, nullptr, nullptr},
};

// Formats with two fixed decimals, so 57600 becomes "57600.00".
QString money(double amount)
{
    return QString::number(amount, 'f', 2);
}

// The demo purchases, with the amounts and states the backend works out.
void seedPurchases(BackendDouble &backend, const QStringList &supplierIds, const QStringList &supplierNames)
{
    // Purchase dates are whole days before today, in ISO form.
    const QDate today = Clock::now().date();
    // Drives both the "PO-00001" style number and the line ids, so each purchase's line ids are
    // unique within the demo.
    int number = 1;
    for (const DemoPurchase &demo : demoPurchases) {
        Json lines = Json::array();
        double total = 0;
        bool received = true;
        // For the first purchase, 50 Rice at 3800 and 40 Bar Soap at 1500 add up to 190000 + 60000
        // = 250000.
        for (const DemoPurchaseLine &line : demo.lines) {
            if (line.quantity == 0)
                break;
            const DemoProduct &product = products[line.product];
            // Cost is parsed from the decimal text for the running total, while unit_price below
            // keeps the original text.
            const double cost = QString::fromLatin1(product.cost).toDouble();
            total += cost * line.quantity;
            // A purchase counts as received only when every line has all of its quantity in.
            received = received && line.received == line.quantity;
            // Line ids are "demo-<purchase>-<line>", for example "demo-2-1" for the first line of
            // the second purchase.
            lines.push_back({{"id", QStringLiteral("demo-%1-%2").arg(number).arg(lines.size() + 1).toStdString()},
                             {"product_id", std::to_string(line.product + 1)},
                             {"product_name", product.name},
                             {"quantity", line.quantity},
                             {"unit_price", product.cost},
                             {"total_price", json::toStd(money(cost * line.quantity))},
                             {"discount", "0.00"},
                             {"received_quantity", line.received}});
        }
        // Any line with something received makes an incomplete purchase "partial" instead of
        // "pending".
        const bool anyReceived = std::any_of(lines.begin(), lines.end(),
                                             [](const Json &line) { return line["received_quantity"] != 0; });
        const std::string day = json::toStd(today.addDays(-demo.daysAgo).toString(Qt::ISODate));
        // The second purchase totals 96×500 + 24×3500 = 132000 with 50000 paid, giving "partial"
        // payment and, with 48 of 96 in, a "partial" delivery. The fourth, 48×1200 = 57600 paid in
        // full with nothing in, is "paid" but "pending". number++ takes effect only after this
        // purchase's number is formatted.
        addPurchase(backend, {{"purchase_number", QStringLiteral("PO-%1").arg(number++, 5, 10, QLatin1Char('0')).toStdString()},
                              {"invoice_number", demo.invoice ? Json(demo.invoice) : Json()},
                              {"supplier_id", json::toStd(supplierIds.at(demo.supplier))},
                              {"supplier_name", json::toStd(supplierNames.at(demo.supplier))},
                              {"purchase_date", day},
                              {"subtotal", json::toStd(money(total))},
                              {"total", json::toStd(money(total))},
                              {"total_amount", json::toStd(money(total))},
                              {"paid_amount", json::toStd(money(demo.paid))},
                              {"balance", json::toStd(money(total - demo.paid))},
                              {"payment_status", demo.paid >= total ? "paid" : demo.paid > 0 ? "partial" : "pending"},
                              {"delivery_status", received ? "received" : anyReceived ? "partial" : "pending"},
                              {"is_received", received},
                              {"actual_delivery_date", received ? Json(day) : Json()},
                              {"is_void", demo.voidReason != nullptr},
                              {"void_reason", demo.voidReason ? Json(demo.voidReason) : Json()},
                              {"notes", demo.notes ? Json(demo.notes) : Json()},
                              {"items", lines}});
    }
    // Runs once after every purchase has been added, so supplier balances reflect all of them.
    settleSupplierBalances(backend);
}

// Customers and a few suppliers, so the customer book, the customer picker
// and the receive-stock screen have something to offer.
void seedBackOffice(BackendDouble &backend)
{
    // Customers come before sale routes and sales, since addDemoSales later looks customers up by
    // name.
    seedCustomers(backend);
    installSupplierRoutes(backend);
    QStringList supplierIds;
    QStringList supplierNames;
    // Only the first two suppliers are recorded, in this order; the supplier field of a demo
    // purchase indexes these lists.
    for (const Json &supplier : {addSupplier(backend, Json{{"name", "Kampala Wholesale Ltd"}, {"phone", "+256414555666"},
                                                          {"company", "Kampala Wholesale Ltd"},
                                                          {"email", "orders@kampalawholesale.example.com"},
                                                          {"address", "Plot 14, Nakivubo Road, Kampala"}}),
                                 addSupplier(backend, Json{{"name", "Jinja Fresh Supplies"}, {"phone", "+256434777888"},
                                                          {"address", "Main Street, Jinja"},
                                                          {"notes", "Delivers fruit and juice on Tuesdays"}})}) {
        supplierIds << json::displayText(supplier["id"]);
        supplierNames << json::displayText(supplier["name"]);
    }
    // Two more that owe nothing: one without a phone, one no longer supplying.
    addSupplier(backend, Json{{"name", "Mbale Packaging Co"}, {"company", "Mbale Packaging Co Ltd"},
                              {"email", "sales@mbalepackaging.example.com"}});
    addSupplier(backend, Json{{"name", "Entebbe Soap Works"}, {"phone", "0772 410 220"}, {"is_active", false},
                              {"notes", "Closed in 2024"}});
    // Purchase routes must be installed before seedPurchases posts through them.
    installPurchaseRoutes(backend);
    seedPurchases(backend, supplierIds, supplierNames);
    installSaleRoutes(backend);
}

// Posts the movement table into the stock-movements collection with times counted back from now.
void seedStockMovements(BackendDouble &backend)
{
    // The stock-movements collection is fetched right after this, so it must exist once these
    // routes are installed.
    installBackOfficeRoutes(backend);
    CollectionStore &store = backend.collection(QStringLiteral("/stock-movements/"));
    const QDateTime now = Clock::now().toUTC();
    for (const auto &movement : movements) {
        const DemoProduct &product = products[movement.product];
        // The product field holds the product id (table index plus one); the name is copied so the
        // list can show it without a lookup.
        store.add({{"product", std::to_string(movement.product + 1)},
                   {"product_name", product.name},
                   {"movement_type", movement.type},
                   {"quantity", movement.quantity},
                   {"notes", movement.notes ? Json(movement.notes) : Json()},
                   {"created_at", json::toStd(now.addSecs(-3600LL * movement.hoursAgo).toString(Qt::ISODateWithMs))}});
    }
}

// An expense row; seedExpenses dates it daysAgo days before today.
struct DemoExpense
{
    const char *title;
    const char *amount;
    // Otherwise the index picks one of the category ids in expenseCategories order.
    int category; // index into the expense categories, -1: none
    const char *paymentMethod;
    int daysAgo;
    bool paid;
};

// Added in this order, so their ids line up with the category indexes of the expense rows.
const char *const expenseCategories[] = {"Rent", "Utilities", "Transport", "Salaries"};

// Newest first.
const DemoExpense expenses[] = {
    {"Boda boda deliveries", "15000.00", 2, "Cash", 0, true},
    {"Electricity token", "85000.00", 1, "Mobile Money", 1, true},
    {"Water bill", "42000.00", 1, "Bank Transfer", 3, false},
    {"Shop cleaning", "20000.00", -1, "Cash", 4, true},
    {"Stock pick-up from Jinja", "60000.00", 2, "Cash", 6, false},
    {"Internet bundle", "55000.00", 1, "Mobile Money", 9, true},
    {"Shop assistant wages", "350000.00", 3, "Bank Transfer", 12, false},
    {"Shelf repairs", "120000.00", -1, "Cash", 15, true},
    {"Security guard", "150000.00", 3, "Cash", 18, true},
    {"Receipt paper rolls", "36000.00", -1, "Card", 21, false},
    {"Generator fuel", "90000.00", 1, "Cash", 25, true},
    {"Monthly rent", "800000.00", 0, "Cheque", 28, true},
};

// A few expense categories and a dozen expenses of the last four weeks.
void seedExpenses(BackendDouble &backend, const QString &shopId)
{
    // Expense routes come first, since categories and expenses are posted through them.
    installExpenseRoutes(backend);
    QStringList categoryIds;
    // Each stored category's id is kept at its table position for the expense rows to index.
    for (const char *name : expenseCategories)
        categoryIds << json::stringOr(addExpenseCategory(backend, QString::fromUtf8(name)), "id");
    const QDate today = Clock::now().date();
    for (const auto &expense : expenses) {
        const std::string day = json::toStd(today.addDays(-expense.daysAgo).toString(Qt::ISODate));
        // An unpaid expense gets a null payment_date, and a category of -1 gets a null
        // category_id.
        addExpense(backend, {{"title", expense.title},
                             {"amount", expense.amount},
                             {"incurred_on", day},
                             {"payment_method", expense.paymentMethod},
                             {"is_paid", expense.paid},
                             {"payment_date", expense.paid ? Json(day) : Json()},
                             {"category_id", expense.category < 0 ? Json() : Json(json::toStd(categoryIds.at(expense.category)))},
                             {"created_by_name", "admin"},
                             {"shop_id", json::toStd(shopId)}});
    }
}

// Stock transfers of every kind and status over the last two weeks.
void seedStockTransfers(BackendDouble &backend)
{
    installStockTransferRoutes(backend);
    // A transfer row; product indexes the demo products and status picks the dates and extra
    // fields set below.
    struct DemoTransfer
    {
        int product;
        int quantity;
        const char *type;
        const char *status;
        const char *from;
        const char *to;
        const char *reason;
        int daysAgo;
    };
    const DemoTransfer transfers[] = {
        {0, 48, "warehouse_to_shop", "completed", "Main Warehouse", "Shop Floor", "Restock shelves", 13},
        {5, 20, "shop_to_shop", "completed", "Kampala Road Shop", "Entebbe Branch", "Branch ran out", 10},
        {6, 6, "return_to_supplier", "cancelled", "Store Room", "Jinja Fresh Supplies", "Leaking bottles", 8},
        {3, 12, "shop_to_warehouse", "in_progress", "Shop Floor", "Main Warehouse", "Overstocked", 4},
        {1, 10, "shop_to_shop", "pending", "Kampala Road Shop", "Jinja Branch", "Weekend promotion", 1},
        {7, 15, "internal", "pending", "Store Room", "Front Counter", "Display refill", 0},
    };
    // Transfer dates are counted back in whole days from the current UTC time.
    const QDateTime now = Clock::now().toUTC();
    for (const DemoTransfer &transfer : transfers) {
        const DemoProduct &product = products[transfer.product];
        const QString productId = QString::number(transfer.product + 1);
        Json members{{"product", json::toStd(productId)},
                     {"product_name", product.name},
                     {"product_sku", product.code},
                     {"quantity", transfer.quantity},
                     {"transfer_type", transfer.type},
                     {"from_location", transfer.from},
                     {"to_location", transfer.to},
                     {"reason", transfer.reason},
                     {"status", transfer.status},
                     {"transfer_date", json::toStd(now.addDays(-transfer.daysAgo).toString(Qt::ISODate))}};
        // A completed transfer finishes one day after it started, so one made 13 days ago
        // completes 12 days ago.
        if (QByteArray(transfer.status) == "completed")
            members["completed_date"] = json::toStd(now.addDays(1 - transfer.daysAgo).toString(Qt::ISODate));
        // A shop-to-shop transfer is linked to the product the destination shop offers, taken from
        // transferDestinations.
        if (QByteArray(transfer.type) == "shop_to_shop") {
            // The offer is matched on shop name; with no match no destination fields are set, and
            // with several the last match wins.
            for (const Json &offered : transferDestinations(backend, productId)) {
                if (json::displayText(offered["shop_name"]) == QLatin1String(transfer.to)) {
                    members["destination_product"] = offered["id"];
                    members["destination_product_name"] = offered["name"];
                    members["destination_shop_name"] = offered["shop_name"];
                }
            }
            // Every shop-to-shop transfer gets this note, whether or not a destination was found.
            members["notes"] = "Sent with the afternoon van";
        }
        addStockTransfer(backend, members);
    }
}

// Stock orders in every status over the last three weeks: one of four
// lines, one placed without contact details (empty texts).
void seedOrders(BackendDouble &backend)
{
    installOrderRoutes(backend);
    // An order row; lines takes that many entries from the start of the catalogue below, so it may
    // be at most 4.
    struct DemoOrder
    {
        const char *status;
        int daysAgo;
        int lines;
        bool withContact;
    };
    // The "confirmed" order is the one placed without contact details.
    const DemoOrder orders[] = {{"delivered", 20, 2, true}, {"cancelled", 16, 1, true}, {"dispatched", 9, 4, true},
                                {"paid", 6, 1, true},       {"confirmed", 3, 3, false}, {"pending", 0, 2, true}};
    // Items each order draws from in order, with price and quantity per line.
    const struct
    {
        const char *name;
        double price;
        int quantity;
    } catalogue[] = {{"Rice 25kg bag", 95000, 4}, {"Sugar 50kg bag", 180000, 2}, {"Cooking Oil 20L", 120000, 3},
                     {"Maize Flour 10kg", 32000, 10}};
    const QDateTime now = Clock::now().toUTC();
    int orderIndex = 0;
    // orderIndex is counted from 1 and used in the item ids, such as "3-2" for the second item of
    // the third order.
    for (const DemoOrder &order : orders) {
        ++orderIndex;
        Json items = Json::array();
        double total = 0;
        // The four-line "dispatched" order adds up to 380000 + 360000 + 360000 + 320000 = 1420000.
        for (int i = 0; i < order.lines; ++i) {
            const auto &line = catalogue[i];
            // Line total is price times quantity, for example 95000 × 4 = 380000 for the first
            // item.
            const double lineTotal = line.price * line.quantity;
            total += lineTotal;
            items.push_back(Json{{"id", QStringLiteral("%1-%2").arg(orderIndex).arg(i + 1).toStdString()},
                                 {"product", nullptr},
                                 {"product_name", line.name},
                                 {"product_sku", nullptr},
                                 {"quantity", line.quantity},
                                 {"unit_price", QString::number(line.price, 'f', 2).toStdString()},
                                 {"total_price", QString::number(lineTotal, 'f', 2).toStdString()}});
        }
        // Subtotal and total are the same text, since orders carry no discount.
        const std::string amount = QString::number(total, 'f', 2).toStdString();
        // Without contact details the texts are empty strings, not null; created_at is daysAgo
        // days and one hour before now.
        addOrder(backend, {{"status", order.status},
                           {"status_display", json::toStd(Formatters::capitalize(QString::fromLatin1(order.status)))},
                           {"items", items},
                           {"subtotal", amount},
                           {"total", amount},
                           {"notes", order.withContact ? "Deliver before noon, please." : ""},
                           {"contact_name", order.withContact ? "Amina Nakato" : ""},
                           {"contact_phone", order.withContact ? "+256 700 000000" : ""},
                           {"delivery_address", order.withContact ? "Plot 12, Kampala Road" : ""},
                           {"created_at", json::toStd(now.addDays(-order.daysAgo).addSecs(-3600).toString(Qt::ISODate))}});
    }
}

// A cash-book entry row; type is "in" or "out" and amount is decimal text.
struct DemoCashflow
{
    const char *type;
    int category; // index into the cash-book categories, -1: none (as the cash drawer posts)
    const char *amount;
    const char *paymentMethod;
    const char *description;
    int daysAgo;
    bool reconciled;
};

// Income categories first, then expense categories.
const struct
{
    const char *name;
    const char *type;
    const char *description;
} cashbookCategories[] = {
    {"Owner Deposit", "income", "Money the owner puts into the shop"},
    {"Float Top-up", "income", "Change for the till"},
    {"Loan Received", "income", nullptr},
    {"Bank Deposit", "expense", "Takings banked"},
    {"Owner Withdrawal", "expense", nullptr},
    {"Petty Cash", "expense", "Small purchases paid from the drawer"},
};

// Newest first.
const DemoCashflow cashflows[] = {
    {"in", 1, "50000.00", "cash", "Morning float", 0, false},
    {"out", 3, "400000.00", "bank", "Takings banked at Stanbic", 0, false},
    {"in", -1, "20000.00", "cash", "Cash drawer: change from the bank", 1, false},
    {"out", 5, "8500.00", "cash", "Tea and sugar", 1, true},
    {"in", 0, "300000.00", "mobile", "Owner top-up for restock", 2, true},
    {"out", 4, "100000.00", "cash", nullptr, 3, true},
    {"in", 2, "1000000.00", "bank", "Savings group loan", 4, true},
    {"out", 3, "650000.00", "bank", "Weekend takings banked", 5, true},
    {"out", 5, "12000.00", "cash", "Cleaning supplies", 6, false},
};

// The cash book: income and expense categories and a week of entries.
void seedCashflow(BackendDouble &backend, const QString &shopId)
{
    installCashflowRoutes(backend);
    // The shop id is written as a JSON string once and reused for every category and entry.
    const Json shop = json::toStd(shopId);
    QStringList categoryIds;
    // Categories are added in table order, so categoryIds[i] is the id of the i-th table row.
    for (const auto &category : cashbookCategories) {
        const Json stored = addCashflowCategory(
            backend, QString::fromUtf8(category.name), QString::fromUtf8(category.type),
            {{"description", category.description ? Json(category.description) : Json()}, {"shop", shop}});
        categoryIds << json::stringOr(stored, "id");
    }
    const QDate today = Clock::now().date();
    // An entry marked reconciled gets its own transaction day as reconciled_date; others get null.
    for (const auto &entry : cashflows) {
        const std::string day = json::toStd(today.addDays(-entry.daysAgo).toString(Qt::ISODate));
        // Category -1 gives a null category_id, the form the cash drawer posts.
        addCashflow(backend, {{"transaction_date", day},
                              {"type", entry.type},
                              {"category_id", entry.category < 0 ? Json() : Json(json::toStd(categoryIds.at(entry.category)))},
                              {"amount", entry.amount},
                              {"payment_method", entry.paymentMethod},
                              {"description", entry.description ? Json(entry.description) : Json()},
                              {"is_reconciled", entry.reconciled},
                              {"reconciled_date", entry.reconciled ? Json(day) : Json()},
                              {"shop_id", shop}});
    }
}

} // namespace

// Adds a manager and two cashiers to the shop, all with the same password, after installing the
// staff routes.
void addDemoStaff(BackendDouble &backend, const QString &shopId)
{
    installStaffRoutes(backend);
    BackendAuth &auth = backend.auth();
    // One shared password for all three staff accounts.
    const QString password = QStringLiteral("staff123");
    auth.addUser(shopId, QStringLiteral("sarah"), password, QStringLiteral("manager"),
                 {{"email", "sarah@demo.tesoka.test"}, {"first_name", "Sarah"}, {"last_name", "Atim"},
                  {"phone", "+256701234567"}, {"max_discount_percentage", 50.0}});
    // Permissions both cashiers share; each copy below adds or overrides its own members.
    const Json cashier{{"can_give_discount", true}, {"can_manage_customers", true}, {"max_discount_percentage", 10.0}};
    // update merges the given members into the copy and overwrites any keys that are already
    // there.
    Json peter = cashier;
    peter.update(Json{{"first_name", "Peter"}, {"last_name", "Mukasa"}, {"phone", "+256772000111"}});
    auth.addUser(shopId, QStringLiteral("peter"), password, QStringLiteral("cashier"), peter);
    Json grace = cashier;
    // The second cashier is added but marked inactive.
    grace.update(Json{{"email", "grace@demo.tesoka.test"}, {"is_active", false}});
    auth.addUser(shopId, QStringLiteral("grace"), password, QStringLiteral("cashier"), grace);
}

namespace {

// The id of the customer of that name in "/customers/", null without one.
Json customerIdOf(BackendDouble &backend, const char *name)
{
    // Returns null for a sale without a customer name and when no customers collection exists yet.
    if (!name || !backend.hasCollection(QStringLiteral("/customers/")))
        return Json();
    // A linear scan by exact name; the first match's id wins.
    for (const Json &customer : backend.collection(QStringLiteral("/customers/")).items()) {
        if (customer["name"] == name)
            return customer["id"];
    }
    return Json();
}

// Builds a sale request from a demo row at selling prices, with no discounts. The first demo sale,
// 2 × 1000 + 1 × 3500, gives a total of 5500, all paid.
Json demoSaleBody(const DemoSale &sale, Json customerId)
{
    Json lines = Json::array();
    double total = 0;
    // Stops at the first zero-quantity slot, so unused slots of the fixed array are skipped.
    for (const DemoSaleLine &line : sale.lines) {
        if (line.quantity == 0)
            break;
        const DemoProduct &product = products[line.product];
        // Unit price is parsed from the product's selling-price text; the cost price is not used
        // here.
        const double price = QString::fromLatin1(product.price).toDouble();
        const double subtotal = price * line.quantity;
        total += subtotal;
        lines.push_back({{"product_id", std::to_string(line.product + 1)},
                         {"product_name", product.name},
                         {"product_sku", product.code},
                         {"quantity", line.quantity},
                         {"unit_price", price},
                         {"discount", 0.0},
                         {"discount_amount", 0.0},
                         {"subtotal", subtotal}});
    }
    // amount_paid is total times paidShare: the half-paid credit sale of 4 × 4500 + 2 × 2500 =
    // 23000 records 11500 paid.
    return Json{{"items", lines},
                {"subtotal", total},
                {"total_discount", 0.0},
                {"total", total},
                {"payment_method", sale.method},
                {"amount_paid", total * sale.paidShare},
                {"customer_name", sale.customer ? Json(sale.customer) : Json()},
                {"customer_id", std::move(customerId)}};
}

// A line of a demo return, pointing at a line of the returned sale.
struct DemoReturnLine
{
    int line;     // index into the sale's lines
    int quantity; // 0 ends the list
};

// A return of a stored sale, found by its id in the sales collection and dated hoursAgo hours
// before now.
struct DemoReturn
{
    const char *saleId;
    DemoReturnLine lines[2];
    const char *reason;
    const char *refundMethod;
    const char *notes;
    int hoursAgo;
};

// Two returns of the demo sales, oldest first.
const DemoReturn demoReturns[] = {
    {"2", {{0, 2}, {0, 0}}, "damaged", "cash", nullptr, 100},
    {"7", {{1, 1}, {2, 1}}, "defective", "credit_note", "Seal broken on delivery", 3},
};

// Returns of a few demo sales; addDemoSales must have run.
void seedReturns(BackendDouble &backend, const Json &admin)
{
    // Return routes are installed before any return is posted.
    installReturnRoutes(backend);
    const QDateTime now = Clock::now();
    for (const DemoReturn &demo : demoReturns) {
        // A sale id that is not in the sales collection is skipped without posting anything.
        const auto sale = backend.collection(QStringLiteral("/sales/")).get(QString::fromLatin1(demo.saleId));
        if (!sale)
            continue;
        Json items = Json::array();
        // Each return line copies the sale line's id and product and returns the given quantity as
        // new stock.
        for (const DemoReturnLine &line : demo.lines) {
            const Json &saleLines = json::member(*sale, "items");
            // A zero quantity, a sale without an items array or an index past its lines ends the
            // list; the first return stops at its second slot.
            if (line.quantity == 0 || !saleLines.is_array() || size_t(line.line) >= saleLines.size())
                break;
            const Json &saleLine = saleLines[size_t(line.line)];
            items.push_back({{"sale_item_id", saleLine["id"]},
                             {"product_id", saleLine["product_id"]},
                             {"quantity", line.quantity},
                             {"condition", "new"}});
        }
        // The return's date and its stored time both come from the same moment, hoursAgo hours
        // before now.
        const QDateTime created = now.addSecs(-3600LL * demo.hoursAgo);
        const Json request{{"sale_id", demo.saleId},
                           {"return_date", json::toStd(created.date().toString(Qt::ISODate))},
                           {"reason", demo.reason},
                           {"refund_method", demo.refundMethod},
                           {"notes", demo.notes ? Json(demo.notes) : Json()},
                           {"items", items}};
        // Posted as the admin user with the computed creation time.
        addReturn(backend, request, admin, created);
    }
}

} // namespace

// Posts every demo sale as the cashier or the admin, each hoursAgo hours before now, with its
// customer id looked up by name.
void addDemoSales(BackendDouble &backend, const Json &admin, const Json &cashier)
{
    // All sale times are offset from this single reading of the clock.
    const QDateTime now = Clock::now();
    // Oldest first, so the invoice numbers rise with time.
    for (auto it = std::rbegin(demoSales); it != std::rend(demoSales); ++it)
        addSale(backend, demoSaleBody(*it, customerIdOf(backend, it->customer)), it->byCashier ? cashier : admin, now.addSecs(-3600LL * it->hoursAgo));
}

// Sets today's opening balance and adds today's cash and card sales, one cash-book entry in and
// one out, and two paid expenses, all for the given user's shop.
void addDemoCashDrawerDay(BackendDouble &backend, const Json &user)
{
    installSaleRoutes(backend);
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    const std::string day = json::toStd(today.toString(Qt::ISODate));
    // Taken from the user record, so the entries belong to that user's shop.
    const Json shopId = json::member(user, "shop_id");
    // The opening balance is set before any of today's sales or entries are added.
    setOpeningBalance(backend, today, QStringLiteral("250000.00"));
    // 9,500 paid with 10,000: the drawer keeps 9,500.
    addSale(backend,
            Json{{"items", {{{"product_id", "6"}, {"product_name", "Rice 1kg"}, {"quantity", 2}, {"unit_price", 4500.0},
                             {"subtotal", 9000.0}},
                            {{"product_id", "1"}, {"product_name", "Mineral Water 500ml"}, {"quantity", 1},
                             {"unit_price", 500.0}, {"subtotal", 500.0}}}},
                 {"subtotal", 9500.0},
                 {"total", 9500.0},
                 {"payment_method", "CASH"},
                 {"amount_paid", 10000.0}},
            user, now.addSecs(-600));
    // A card sale of 2 × 4500 = 9000, paid exactly, five minutes ago.
    addSale(backend,
            Json{{"items", {{{"product_id", "9"}, {"product_name", "Toothpaste 100ml"}, {"quantity", 2},
                             {"unit_price", 4500.0}, {"subtotal", 9000.0}}}},
                 {"subtotal", 9000.0},
                 {"total", 9000.0},
                 {"payment_method", "CARD"},
                 {"amount_paid", 9000.0}},
            user, now.addSecs(-300));
    // One cash entry in (100000) and one out (8000), both dated today and paid in cash.
    addCashflow(backend, {{"title", "Float from the bank"}, {"description", "Float from the bank"},
                          {"amount", "100000.00"}, {"type", "in"}, {"transaction_date", day},
                          {"payment_method", "cash"}, {"shop_id", shopId}});
    addCashflow(backend, {{"title", "Cleaning supplies"}, {"description", "Cleaning supplies"},
                          {"amount", "8000.00"}, {"type", "out"}, {"transaction_date", day},
                          {"payment_method", "cash"}, {"shop_id", shopId}});
    // Both expenses are paid today, so they carry today as their payment_date.
    addExpense(backend, {{"title", "Boda boda to the market"}, {"amount", "6000.00"}, {"incurred_on", day},
                         {"payment_method", "Cash"}, {"is_paid", true}, {"payment_date", day}, {"shop_id", shopId}});
    addExpense(backend, {{"title", "Airtime for deliveries"}, {"amount", "10000.00"}, {"incurred_on", day},
                         {"payment_method", "Mobile Money"}, {"is_paid", true}, {"payment_date", day},
                         {"shop_id", shopId}});
}

// Builds the whole demo and returns the sign-in details for the shop, its admin and its cashier.
DemoSignIn seedDemoData(BackendDouble &backend)
{
    // Fixed demo values: the demo backend only listens on 127.0.0.1.
    const DemoSignIn signIn{QStringLiteral("demo-shop"), QStringLiteral("admin"), QStringLiteral("admin123"),
                            QStringLiteral("cashier"), QStringLiteral("cashier123")};
    // The shop and its two accounts come first; later steps need shopId and the user records.
    const QString shopId = seedShop(backend.auth(), signIn);
    // The catalogue precedes the back office because purchases and sales refer to product ids.
    seedCatalogue(backend);
    seedBackOffice(backend);
    seedStockMovements(backend);
    seedExpenses(backend, shopId);
    seedStockTransfers(backend);
    seedOrders(backend);
    seedCashflow(backend, shopId);
    addDemoStaff(backend, shopId);
    addDemoAttendance(backend, shopId);
    // user() is dereferenced without a check; both accounts were added by seedShop above.
    addDemoSales(backend, *backend.auth().user(signIn.adminUsername, shopId),
                 *backend.auth().user(signIn.cashierUsername, shopId));
    // The cash-drawer day is posted after the demo sales, so its two sales are stored after them.
    addDemoCashDrawerDay(backend, *backend.auth().user(signIn.adminUsername, shopId));
    // Returns need the demo sales stored, since they look their sales up by id.
    seedReturns(backend, *backend.auth().user(signIn.adminUsername, shopId));
    seedDemoReports(backend);
    return signIn;
}

// Adds a product and a customer whose explicit ids contain slashes, next to the ordinary ones.
void addDemoSlashedIds(BackendDouble &backend)
{
    // Needs an existing products collection, so seedCatalogue must have run first.
    backend.collection(QStringLiteral("/products/"))
        .add({{"id", "IMP/2026/01"},
              {"product_code", "IMP-001"},
              {"name", "Imported Green Tea 100g"},
              {"description", "Numbered by the importer's scheme"},
              {"barcode", "6001234500103"},
              {"category_id", "1"},
              {"category_name", nullptr},
              {"unit_id", "4"},
              {"unit_symbol", nullptr},
              {"cost_price", "6000.00"},
              {"selling_price", "8500.00"},
              {"discount_price", nullptr},
              {"quantity", 18},
              {"low_stock_alert", 5},
              {"image_url", nullptr},
              {"is_active", true},
              {"is_featured", false},
              {"notes", nullptr},
              {"expiry_date", nullptr}});
    // Goes through addCustomer, so the customer routes must already be installed.
    addCustomer(backend, {{"id", "CUS/2026/014"},
                          {"name", "Nile Wholesalers"},
                          {"phone", "0392001122"},
                          {"company_name", "Nile Wholesalers Ltd"},
                          {"credit_limit", 400000},
                          {"current_credit", 0}});
}
