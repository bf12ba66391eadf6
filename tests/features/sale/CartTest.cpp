/*
 * Tests the sale basket: CartNotifier's operations and the messages of validateCart, CartState's
 * money arithmetic and sale-line conversion, and the saving of the basket as JSON text with its
 * shop in a QSettings file. A notifier restores what is stored for its shop when it is constructed
 * and saves after each change. Tests write the store directly with store or storeText to set up
 * what an earlier run left, build a notifier with newCart and read back with storedBasket. init
 * gives each test function and data row a fresh INI file; the last test goes through cartProvider
 * and the shop DatabaseHelper has open.
 */
#include "core/database/DatabaseHelper.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(std::optional<QString>)

using pos::CartItem;
using pos::CartNotifier;
using pos::CartState;

namespace {

// Builds a catalogue product whose code is the id in upper case and whose image URL comes from the
// id, so restored and converted lines can be checked against it.
ProductModel product(const QString &id, const QString &name, double price, qint64 stock, bool active = true)
{
    ProductModel product;
    product.id = id;
    product.productCode = id.toUpper();
    product.name = name;
    product.sellingPrice = price;
    product.discountPrice = price / 2; // never the basket's price
    product.quantity = stock;
    product.isActive = active;
    product.imageUrl = QStringLiteral("https://img.example/") + id + QStringLiteral(".png");
    return product;
}

// The catalogue the basket tables use, by id.
ProductModel catalogue(const QString &id)
{
    // One product per stock case: none, 3, 4, an inactive one and 100. Built once, on the first
    // call.
    static const QList<ProductModel> products{
        product(QStringLiteral("zero"), QStringLiteral("Matches"), 500, 0),
        product(QStringLiteral("three"), QStringLiteral("Bar Soap"), 2500, 3),
        product(QStringLiteral("four"), QStringLiteral("Cola"), 1000, 4),
        product(QStringLiteral("off"), QStringLiteral("Old Biscuits"), 800, 5, false),
        product(QStringLiteral("plenty"), QStringLiteral("Rice 1kg"), 4500, 100),
    };
    for (const ProductModel &p : products) {
        if (p.id == id)
            return p;
    }
    // qFatal ends the run, so a misspelt id in a table row stops the tests instead of passing with
    // an empty product.
    qFatal("no product %s", qPrintable(id));
}

// One line as the basket stores it; quantity and prices are Json so a row can store them as the
// wrong kind.
Json savedLine(const ProductModel &p, const Json &quantity, const Json &unitPrice, const Json &discount = 0)
{
    return Json{{"product", p.toJson()}, {"quantity", quantity}, {"unit_price", unitPrice}, {"discount", discount}};
}

// The stored basket with its four members in the order the notifier writes them.
Json savedBasket(const Json &items, double globalDiscount = 0, const Json &customerId = nullptr,
                 const Json &note = nullptr)
{
    return Json{{"items", items}, {"globalDiscount", globalDiscount}, {"customerId", customerId}, {"note", note}};
}

// Built positionally: product, quantity, unit price, then the discount as a percentage of the
// line, so 10 on 2 × 100 removes 20.
CartItem line(const ProductModel &p, qint64 quantity, double unitPrice, double discount)
{
    return CartItem{p, quantity, unitPrice, discount};
}

// Comparing dumped text also checks member order and number forms such as 1 against 1.0.
QString dumped(const Json &value)
{
    return QString::fromUtf8(json::dump(value));
}

// Keys in the object's own order, which the saved-order test relies on.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys << QString::fromStdString(key);
    return keys;
}

QStringList idsOf(const CartState &cart)
{
    QStringList ids;
    for (const CartItem &item : cart.items)
        ids << item.product.id;
    return ids;
}

const QString shopA = QStringLiteral("shop-a");
const QString shopB = QStringLiteral("shop-b");

} // namespace

// The sale basket: its operations and messages, its money, and the basket
// saved in the preferences and restored for its own shop.
class CartTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_run = 0;
    // Shared with every notifier a test builds, so a notifier's saves and the test's reads go
    // through the same object.
    std::shared_ptr<QSettings> m_preferences;

    // A file of its own for each test and row: QSettings caches a file's
    // entries while any object on it lives.
    QString preferencesFile() const { return m_dir.filePath(QStringLiteral("prefs-%1.ini").arg(m_run)); }

    // An unset shop means no shop is known.
    std::unique_ptr<CartNotifier> newCart(std::optional<QString> shop = shopA)
    {
        return std::make_unique<CartNotifier>(std::move(shop), m_preferences);
    }

    void store(const Json &basket, std::optional<QString> shop = shopA)
    {
        storeText(QString::fromUtf8(json::dump(basket)), std::move(shop));
    }

    // Sets the stored text and shop key exactly as given; an unset shop removes the key, giving a
    // basket saved without a shop.
    void storeText(const QString &text, std::optional<QString> shop = shopA)
    {
        m_preferences->setValue(QLatin1String(CartNotifier::storageKey), text);
        if (shop)
            m_preferences->setValue(QLatin1String(CartNotifier::shopKey), *shop);
        else
            m_preferences->remove(QLatin1String(CartNotifier::shopKey));
    }

    // Parses the stored text back; missing or unparsable text gives a default Json.
    Json storedBasket() const
    {
        return json::parse(m_preferences->value(QLatin1String(CartNotifier::storageKey)).toString().toUtf8())
            .value_or(Json());
    }

private Q_SLOTS:
    void init()
    {
        ++m_run;
        m_preferences = std::make_shared<QSettings>(preferencesFile(), QSettings::IniFormat);
    }

    // Each operation is "verb id" or "set id n", applied in order to a new basket; an empty
    // message means validateCart must return nothing.
    void operationsAndMessages_data()
    {
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<int>("quantity"); // -1: no line of that product
        QTest::addColumn<QString>("message");
        const QString fine;
        // A new line is created even with no stock; validation then reports it.
        QTest::newRow("new line ignores the stock")
            << QStringList{"add zero"} << "zero" << 1 << "Matches has insufficient stock";
        QTest::newRow("one add") << QStringList{"add three"} << "three" << 1 << fine;
        QTest::newRow("two adds") << QStringList{"add three", "add three"} << "three" << 2 << fine;
        QTest::newRow("three adds") << QStringList{"add three", "add three", "add three"} << "three" << 3 << fine;
        // The line is capped at the product's stock of 3.
        QTest::newRow("a fourth add keeps the stock")
            << QStringList{"add three", "add three", "add three", "add three"} << "three" << 3 << fine;
        QTest::newRow("add on a line without stock keeps it")
            << QStringList{"add zero", "add zero"} << "zero" << 1 << "Matches has insufficient stock";
        // Setting above the stock clamps to 4.
        QTest::newRow("set above the stock") << QStringList{"add four", "set four 10"} << "four" << 4 << fine;
        QTest::newRow("set within the stock") << QStringList{"add four", "set four 2"} << "four" << 2 << fine;
        // Zero or less removes the line rather than keeping 0.
        QTest::newRow("set 0 removes") << QStringList{"add four", "set four 0"} << "four" << -1 << "Cart is empty";
        QTest::newRow("set -1 removes") << QStringList{"add four", "set four -1"} << "four" << -1 << "Cart is empty";
        // With no stock the set leaves quantity 0 and the line stays, which validateCart reports
        // as out of stock rather than insufficient.
        QTest::newRow("set without stock") << QStringList{"add zero", "set zero 5"} << "zero" << 0
                                           << "Matches is out of stock";
        QTest::newRow("inactive product")
            << QStringList{"add off"} << "off" << 1 << "Old Biscuits is no longer available";
        QTest::newRow("empty basket") << QStringList{} << "three" << -1 << "Cart is empty";
        // Decrementing a line of 1 keeps it at 1 rather than removing it.
        QTest::newRow("decrement at 1 keeps 1") << QStringList{"add plenty", "dec plenty"} << "plenty" << 1 << fine;
        QTest::newRow("decrement") << QStringList{"add plenty", "add plenty", "dec plenty"} << "plenty" << 1 << fine;
        QTest::newRow("increment") << QStringList{"add three", "inc three"} << "three" << 2 << fine;
        QTest::newRow("increment at the stock keeps it")
            << QStringList{"add four", "set four 4", "inc four"} << "four" << 4 << fine;
        QTest::newRow("remove") << QStringList{"add three", "add four", "remove three"} << "three" << -1 << fine;
        // Validation reports the first failing line in basket order, so the inactive product is
        // named and the later zero-stock line is not.
        QTest::newRow("first failing line in basket order")
            << QStringList{"add plenty", "add off", "add zero"} << "plenty" << 1
            << "Old Biscuits is no longer available";
    }

    void operationsAndMessages()
    {
        QFETCH(QStringList, operations);
        QFETCH(QString, productId);
        QFETCH(int, quantity);
        QFETCH(QString, message);

        auto cart = newCart();
        for (const QString &operation : std::as_const(operations)) {
            const QStringList words = operation.split(QLatin1Char(' '));
            // words[2] is read only for "set", the one verb with a number.
            const QString &verb = words[0];
            const QString &id = words[1];
            if (verb == QLatin1String("add"))
                cart->addProduct(catalogue(id));
            else if (verb == QLatin1String("inc"))
                cart->incrementQuantity(id);
            else if (verb == QLatin1String("dec"))
                cart->decrementQuantity(id);
            else if (verb == QLatin1String("set"))
                cart->setQuantity(id, words[2].toLongLong());
            else if (verb == QLatin1String("remove"))
                cart->removeProduct(id);
        }

        const auto &items = cart->state().items;
        const auto found = std::find_if(items.cbegin(), items.cend(), [&](const CartItem &i) {
            return i.product.id == productId;
        });
        if (quantity < 0) {
            QVERIFY(found == items.cend());
        } else {
            QVERIFY(found != items.cend());
            QCOMPARE(found->quantity, quantity);
            // In each row the line carries the selling price and no discount, whatever the
            // product's discount price.
            QCOMPARE(found->unitPrice, catalogue(productId).sellingPrice);
            QCOMPARE(found->discount, 0.0);
        }
        QCOMPARE(cart->validateCart(), message.isEmpty() ? std::nullopt : std::optional(message));
        // With no operations nothing was saved, so the store is compared only after at least one
        // change.
        if (!operations.isEmpty()) // each change was saved
            QCOMPARE(dumped(storedBasket()), dumped(cart->state().toJson()));
    }

    void moneyOfTheBasket_data()
    {
        QTest::addColumn<double>("globalDiscount");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("itemDiscount");
        QTest::addColumn<double>("totalDiscount");
        QTest::addColumn<double>("total");
        // Lines are 2 × 100 at 10% off and 1 × 50, so subtotal 250 and line discounts 20; the
        // global discount is a percentage of the subtotal, 10% giving 25, total discount 45 and
        // total 250 − 45 = 205.
        QTest::newRow("line discounts only") << 0.0 << 250.0 << 20.0 << 20.0 << 230.0;
        QTest::newRow("with a global discount") << 10.0 << 250.0 << 20.0 << 45.0 << 205.0;
        // 95% gives 237.5, so discounts reach 257.5, above 250, and the total stops at 0 instead
        // of going negative.
        QTest::newRow("discounts above the subtotal") << 95.0 << 250.0 << 20.0 << 257.5 << 0.0;
    }

    void moneyOfTheBasket()
    {
        QFETCH(double, globalDiscount);
        QFETCH(double, subtotal);
        QFETCH(double, itemDiscount);
        QFETCH(double, totalDiscount);
        QFETCH(double, total);
        CartState cart;
        cart.items = {line(catalogue("plenty"), 2, 100, 10), line(catalogue("four"), 1, 50, 0)};
        cart.globalDiscount = globalDiscount;
        QCOMPARE(cart.subtotal(), subtotal);
        QCOMPARE(cart.itemDiscountAmount(), itemDiscount);
        QCOMPARE(cart.globalDiscountAmount(), subtotal * globalDiscount / 100);
        QCOMPARE(cart.totalDiscount(), totalDiscount);
        QCOMPARE(cart.total(), total);
        // totalItems counts quantities, 2 + 1, not lines.
        QCOMPARE(cart.totalItems(), 3);
    }

    // A 150% line discount makes the line's own total 200 − 300 = −100, but the basket total is
    // still held at 0.
    void lineDiscountsAboveTheSubtotalGiveTotalZero()
    {
        CartState cart;
        cart.items = {line(catalogue("plenty"), 2, 100, 150)};
        QCOMPARE(cart.items[0].total(), -100.0);
        QCOMPARE(cart.totalDiscount(), 300.0);
        QCOMPARE(cart.total(), 0.0);
    }

    void lineBecomesASaleLine()
    {
        const ProductModel rice = catalogue("plenty");
        const SaleItemModel sale = line(rice, 2, 100, 10).toSaleItemModel();
        // A line not yet sold has no id; cost price is 0, subtotal 2 × 100 = 200, discount amount
        // 20 and total 180, and the SKU is the product code.
        QVERIFY(!sale.id);
        QCOMPARE(sale.productId, rice.id);
        QCOMPARE(sale.productName, rice.name);
        QCOMPARE(sale.quantity, 2);
        QCOMPARE(sale.unitPrice, 100.0);
        QCOMPARE(sale.costPrice, 0.0);
        QCOMPARE(sale.subtotal, 200.0);
        QCOMPARE(sale.discount, 10.0);
        QCOMPARE(sale.discountAmount, 20.0);
        QCOMPARE(sale.total, 180.0);
        QCOMPARE(sale.productImage, rice.imageUrl);
        QCOMPARE(sale.productSku, std::optional(rice.productCode));
        QVERIFY(!sale.unitSymbol);
    }

    void clearCartDropsCustomerNoteAndDiscount()
    {
        store(savedBasket(Json::array({savedLine(catalogue("plenty"), 2, 4500)}), 12.5, "cust-7", "to deliver"));
        auto cart = newCart();
        // The constructor restored the stored discount, customer and note.
        QCOMPARE(cart->state().globalDiscount, 12.5);

        cart->addProduct(catalogue("four")); // other changes keep them
        QCOMPARE(cart->state().customerId, QStringLiteral("cust-7"));
        QCOMPARE(cart->state().note, QStringLiteral("to deliver"));
        QCOMPARE(cart->state().globalDiscount, 12.5);

        cart->clearCart();
        QVERIFY(cart->state().items.isEmpty());
        QVERIFY(!cart->state().customerId);
        QVERIFY(!cart->state().note);
        QCOMPARE(cart->state().globalDiscount, 0.0);
        // The cleared basket is saved as the JSON of an empty CartState.
        QCOMPARE(dumped(storedBasket()), dumped(CartState{}.toJson()));
    }

    void repricesChangeOnlyTheirLinesAndAlwaysSave()
    {
        auto cart = newCart();
        cart->addProduct(catalogue("three"));
        cart->addProduct(catalogue("four"));
        QSignalSpy changed(cart.get(), &ProviderHolder::changed);

        // The stored basket is removed first, so finding it again shows the reprice saved even
        // though no line changed.
        m_preferences->remove(QLatin1String(CartNotifier::storageKey));
        // An id not in the basket changes no price, yet the holder still signals one change.
        cart->applyReprices({{QStringLiteral("unknown"), 1.0}});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(cart->state().items[0].unitPrice, 2500.0);
        QCOMPARE(cart->state().items[1].unitPrice, 1000.0);
        QCOMPARE(dumped(storedBasket()), dumped(cart->state().toJson()));

        cart->applyReprices({{QStringLiteral("four"), 1200.0}});
        QCOMPARE(cart->state().items[0].unitPrice, 2500.0);
        QCOMPARE(cart->state().items[1].unitPrice, 1200.0);
        // The new price is stored as a floating-point number, "1200.0".
        QCOMPARE(dumped(storedBasket()["items"][1]["unit_price"]), QStringLiteral("1200.0"));
    }

    void savedBasketKeepsItsMemberOrder()
    {
        auto cart = newCart();
        cart->addProduct(catalogue("plenty"));
        const Json saved = storedBasket();
        QCOMPARE(keysOf(saved), (QStringList{"items", "globalDiscount", "customerId", "note"}));
        QCOMPARE(keysOf(saved["items"][0]), (QStringList{"product", "quantity", "unit_price", "discount"}));
        QCOMPARE(dumped(saved["items"][0]["product"]), dumped(catalogue("plenty").toJson()));
        // The quantity is written as a JSON integer, not 1.0.
        QCOMPARE(dumped(saved["items"][0]["quantity"]), QStringLiteral("1"));
        QCOMPARE(dumped(saved["customerId"]), QStringLiteral("null"));
        // The shop key is written alongside the basket.
        QCOMPARE(m_preferences->value(QLatin1String(CartNotifier::shopKey)).toString(), shopA);
    }

    void eachSaveReachesTheDisk()
    {
        auto cart = newCart();
        cart->addProduct(catalogue("plenty"));
        QFile file(preferencesFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is read directly right after the add, so the save must already be on disk.
        QVERIFY(file.readAll().contains("Rice 1kg"));
        file.close();

        cart->clearCart(); // the sale was recorded: the basket must not come back
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        // The basket's entry stays in the file but no longer names the product.
        QVERIFY(onDisk.contains("cart_data"));
        QVERIFY(!onDisk.contains("Rice 1kg"));
    }

    void unreadableLineIsSkipped_data()
    {
        QTest::addColumn<Json>("badLine");
        const ProductModel cola = catalogue("four");
        // Each row puts one unreadable line between two good ones; 2.0 counts as unreadable
        // because the quantity must be a JSON integer.
        QTest::newRow("quantity 2.0") << savedLine(cola, 2.0, 1000);
        QTest::newRow("quantity as text") << savedLine(cola, "2", 1000);
        QTest::newRow("quantity missing") << Json{{"product", cola.toJson()}, {"unit_price", 1000}};
        QTest::newRow("unit price as text") << savedLine(cola, 2, "1000");
        QTest::newRow("discount as text") << savedLine(cola, 2, 1000, "5");
        QTest::newRow("product without a code") << [&] {
            Json bad = savedLine(cola, 2, 1000);
            // Without its product_code the product record cannot be read, so the line is dropped.
            bad["product"].erase("product_code");
            return bad;
        }();
        QTest::newRow("product not an object") << Json{{"product", "four"}, {"quantity", 2}, {"unit_price", 1000}};
        QTest::newRow("line not an object") << Json("four");
    }

    void unreadableLineIsSkipped()
    {
        QFETCH(Json, badLine);
        store(savedBasket(Json::array({savedLine(catalogue("three"), 2, 2500), badLine,
                                       Json{{"product", catalogue("plenty").toJson()}, {"quantity", 1},
                                            {"unit_price", 4400.5}}}),
                          5, "cust-1", "n"));
        auto cart = newCart();
        // Only the bad line is dropped; the lines around it and the basket's other members are
        // kept.
        QCOMPARE(idsOf(cart->state()), (QStringList{"three", "plenty"}));
        QCOMPARE(cart->state().items[0].quantity, 2);
        QCOMPARE(cart->state().items[1].unitPrice, 4400.5);
        QCOMPARE(cart->state().items[1].discount, 0.0); // absent reads 0
        QCOMPARE(cart->state().globalDiscount, 5.0);
        QCOMPARE(cart->state().customerId, QStringLiteral("cust-1"));
    }

    void unreadableBasketLeavesItEmpty_data()
    {
        QTest::addColumn<QString>("text");
        const Json good = savedBasket(Json::array({savedLine(catalogue("three"), 1, 2500)}));
        const auto text = [](const Json &json) { return QString::fromUtf8(json::dump(json)); };
        QTest::newRow("not JSON") << QStringLiteral("{\"items\": [");
        // A top-level array, items given as an object, or a basket member of the wrong kind fails
        // the whole basket, unlike a bad line.
        QTest::newRow("a list") << text(Json::array({good}));
        QTest::newRow("items not a list") << text(Json{{"items", good["items"][0]}});
        QTest::newRow("discount as text") << text([&] { Json j = good; j["globalDiscount"] = "5"; return j; }());
        QTest::newRow("customer as number") << text([&] { Json j = good; j["customerId"] = 7; return j; }());
        QTest::newRow("empty text") << QString();
    }

    void unreadableBasketLeavesItEmpty()
    {
        QFETCH(QString, text);
        storeText(text);
        auto cart = newCart();
        // Every case leaves an empty basket with no discount and no customer.
        QVERIFY(cart->state().items.isEmpty());
        QCOMPARE(cart->state().globalDiscount, 0.0);
        QVERIFY(!cart->state().customerId);
    }

    void firstChangeAddsToTheRestoredBasket()
    {
        auto before = newCart();
        before->addProduct(catalogue("three"));
        before.reset(); // the app ends

        auto cart = newCart();
        cart->addProduct(catalogue("four")); // at once, before anything else runs
        QCOMPARE(idsOf(cart->state()), (QStringList{"three", "four"}));
        // The save after that change holds both lines, so the restored line was not overwritten.
        QCOMPARE(idsOf(CartState::fromJson(storedBasket())), (QStringList{"three", "four"}));
    }

    void restoredLineKeepsItsRecordedStock()
    {
        store(savedBasket(Json::array({savedLine(catalogue("three"), 5, 2500)}))); // stock 3 on record
        auto cart = newCart();
        QCOMPARE(cart->state().items[0].quantity, 5);
        // The restored quantity of 5 is kept even though the recorded stock is 3.
        QCOMPARE(cart->validateCart(), QStringLiteral("Bar Soap has insufficient stock"));

        ProductModel restocked = catalogue("three");
        restocked.quantity = 50;
        restocked.sellingPrice = 9999;
        cart->addProduct(restocked); // the line keeps the record it was restored with
        // Adding the same product merges into the line, whose recorded stock of 3 caps it, so the
        // quantity drops from 5 to 3 and validation passes.
        QCOMPARE(cart->state().items[0].quantity, 3);
        QCOMPARE(cart->state().items[0].unitPrice, 2500.0);
        QCOMPARE(cart->state().items[0].product.quantity, 3);
        QCOMPARE(cart->validateCart(), std::nullopt);
    }

    void basketIsRestoredOnlyForItsShop_data()
    {
        QTest::addColumn<std::optional<QString>>("savedFor");
        QTest::addColumn<std::optional<QString>>("openedFor");
        QTest::addColumn<bool>("restored");
        QTest::newRow("same shop") << std::optional(shopA) << std::optional(shopA) << true;
        QTest::newRow("another shop") << std::optional(shopA) << std::optional(shopB) << false;
        // A basket saved without a shop key is restored for any shop, but when no shop is known
        // nothing is restored.
        QTest::newRow("saved without a shop") << std::optional<QString>() << std::optional(shopB) << true;
        QTest::newRow("no shop known") << std::optional(shopA) << std::optional<QString>() << false;
    }

    void basketIsRestoredOnlyForItsShop()
    {
        QFETCH(std::optional<QString>, savedFor);
        QFETCH(std::optional<QString>, openedFor);
        QFETCH(bool, restored);
        store(savedBasket(Json::array({savedLine(catalogue("three"), 1, 2500)})), savedFor);
        auto cart = newCart(openedFor);
        QCOMPARE(cart->state().items.size(), restored ? 1 : 0);
    }

    // One stored basket serves all shops: opening another shop only hides it, while that shop's
    // first save replaces both the basket and the shop key.
    void anotherShopsBasketIsDroppedWhenThisShopSaves()
    {
        auto tillA = newCart(shopA);
        tillA->addProduct(catalogue("three"));
        tillA.reset(); // sign-out drops the holder

        auto tillB = newCart(shopB);
        QVERIFY(tillB->state().items.isEmpty());
        tillB.reset(); // B saved nothing: A's basket is still there
        QCOMPARE(idsOf(newCart(shopA)->state()), QStringList{"three"});

        tillB = newCart(shopB);
        tillB->addProduct(catalogue("four"));
        tillB.reset();
        // After B saved, A finds nothing and B finds its own line.
        QVERIFY(newCart(shopA)->state().items.isEmpty());
        QCOMPARE(idsOf(newCart(shopB)->state()), QStringList{"four"});
    }

    void providerBuildsTheBasketOfTheOpenShop()
    {
        ScopedStore store;
        // Uses the default QSettings, so the basket and shop keys are removed before and after to
        // start and leave with nothing stored.
        QSettings().remove(QLatin1String(CartNotifier::storageKey));
        QSettings().remove(QLatin1String(CartNotifier::shopKey));
        auto &helper = DatabaseHelper::instance();

        helper.initializeForShop(shopA);
        {
            // Each container builds a fresh cart provider, which reads the shop DatabaseHelper
            // currently has open.
            ProviderContainer container;
            container.read(pos::cartProvider).addProduct(catalogue("three"));
        }
        helper.closeDatabase(); // sign-out

        helper.initializeForShop(shopB);
        {
            ProviderContainer container;
            // Shop B sees an empty basket; shop A's is still stored since B made no change.
            QVERIFY(container.read(pos::cartProvider).state().items.isEmpty());
        }
        helper.closeDatabase();

        helper.initializeForShop(shopA);
        {
            ProviderContainer container;
            QCOMPARE(idsOf(container.read(pos::cartProvider).state()), QStringList{"three"});
        }
        QSettings().remove(QLatin1String(CartNotifier::storageKey));
        QSettings().remove(QLatin1String(CartNotifier::shopKey));
    }
};

TESOKA_TEST(CartTest);
#include "CartTest.moc"
