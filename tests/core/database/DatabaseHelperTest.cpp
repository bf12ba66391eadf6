/*
 * Checks DatabaseHelper against real SQLite files inside a ScopedStore. It covers schema creation,
 * the start-up file used before a shop is chosen, upgrades of version 3 files to version 5,
 * per-shop file names, offline sale storage and rekeying, size-driven pruning, the failed-request
 * archive, legacy pending operations and nested transactions. The helpers in the anonymous
 * namespace read the schema and rows back with plain queries. snapshot turns a whole file into
 * comparable text, so a test can prove that an operation changed nothing or that reopening gives
 * the same file. Each test gets a new store in init and drops it in cleanup, and the store's
 * manual clock supplies the times the tests compare.
 */
#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Sizes are in bytes, so a threshold of 180 * MiB is 188743680.
constexpr qint64 MiB = 1024 * 1024;

// Builds the text form the helper stores in created_at and updated_at, to the millisecond and
// without a zone suffix.
QString isoText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

// Lists tables or indexes by name and skips SQLite's own sqlite_ entries. The names are sorted, so
// the comparison does not depend on creation order.
QStringList names(sqlite::Database &db, const char *type)
{
    QStringList result;
    for (const auto &row : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE "
                                                   "'sqlite_%' ORDER BY name"),
                                    {QString::fromLatin1(type)}))
        result << row.value(QStringLiteral("name")).toString();
    return result;
}

// Ordering by cid gives declaration order, so columns added later by ALTER TABLE come last.
QStringList columns(sqlite::Database &db, const QString &table)
{
    QStringList result;
    for (const auto &row : db.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        result << row.value(QStringLiteral("name")).toString();
    return result;
}

// Always counts on the helper's current connection, and the table name is spliced into the SQL as
// given.
qint64 count(const QString &table)
{
    return DatabaseHelper::instance().database().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

QStringList column(const QString &sql, const QString &name)
{
    QStringList result;
    for (const auto &row : DatabaseHelper::instance().database().query(sql))
        result << row.value(name).toString();
    return result;
}

// Every schema entry and every row, as text.
QStringList snapshot(sqlite::Database &db)
{
    QStringList lines;
    // Entries are ordered by name and rows by rowid, so the same content gives the same lines.
    // Index and trigger entries add only their SQL line.
    for (const auto &entry : db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"))) {
        lines << entry.value(QStringLiteral("sql")).toString();
        if (entry.value(QStringLiteral("type")).toString() != QLatin1String("table"))
            continue;
        const QString table = entry.value(QStringLiteral("name")).toString();
        for (const auto &row : db.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table))) {
            QStringList cells;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                cells << it.key() + QLatin1Char('=') + (it.value().isValid() ? it.value().toString() : "NULL");
            lines << table + QLatin1String(": ") + cells.join(QLatin1String(", "));
        }
    }
    // The user version ends the list, so a changed schema version also breaks equality.
    lines << QString::number(db.userVersion());
    return lines;
}

// Every field but the id is fixed, and no created_at is set here: the helper stamps the time
// itself, as the recording-time test checks.
DatabaseHelper::OfflineSale sale(const QString &id)
{
    DatabaseHelper::OfflineSale values;
    values.id = id;
    values.saleNumber = QStringLiteral("OFFLINE-1710061200000");
    values.customerName = QStringLiteral("Walk-in");
    values.totalAmount = 25000;
    values.discount = 500;
    values.amountPaid = 30000;
    values.paymentMethod = QStringLiteral("CASH");
    values.paymentStatus = QStringLiteral("paid");
    values.saleDate = QStringLiteral("2024-03-10");
    values.cashierName = QStringLiteral("Amina K.");
    values.paymentBreakdown = QStringLiteral(R"([{"method":"CASH","amount":30000.0}])");
    return values;
}

// Line ids are saleId_item_index and product ids are 40 plus the index. For example
// item("local-1", 1) gives id local-1_item_1 and product 41, with synced 0.
QVariantMap item(const QString &saleId, int index)
{
    return {{QStringLiteral("id"), saleId + QStringLiteral("_item_") + QString::number(index)},
            {QStringLiteral("sale_id"), saleId},
            {QStringLiteral("product_id"), QString::number(40 + index)},
            {QStringLiteral("product_name"), QStringLiteral("Sugar 1kg")},
            {QStringLiteral("quantity"), 2},
            {QStringLiteral("unit_price"), 5000.0},
            {QStringLiteral("discount"), 0.0},
            {QStringLiteral("total"), 10000.0},
            {QStringLiteral("synced"), 0}};
}

// A shop file as version 3 left it: sales without the eight later columns,
// the archive without its key column, the queue without its key column.
void writeVersion3File(const QString &path, bool amountPaidAlreadyAdded, bool withArchive = true,
                       bool withSales = true)
{
    // Writes the file with a bare sqlite::Database, not through DatabaseHelper, so no schema setup
    // or upgrade runs while it is built.
    QDir().mkpath(QFileInfo(path).path());
    sqlite::Database db;
    db.open(path);
    // The one queued row, for shop legacy, lets the upgrade tests check that existing rows
    // survive.
    db.execute(QStringLiteral(
        "CREATE TABLE products (id TEXT PRIMARY KEY, product_code TEXT NOT NULL, name TEXT NOT NULL, "
        "cost_price REAL NOT NULL, selling_price REAL NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, "
        "synced INTEGER NOT NULL DEFAULT 0, shop_id TEXT, local_updated_at INTEGER);"
        "CREATE TABLE customers (id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at TEXT NOT NULL, "
        "updated_at TEXT NOT NULL, synced INTEGER NOT NULL DEFAULT 0, shop_id TEXT, local_updated_at INTEGER);"
        "CREATE TABLE sale_items (id TEXT PRIMARY KEY, sale_id TEXT NOT NULL, product_id TEXT NOT NULL, "
        "product_name TEXT NOT NULL, quantity INTEGER NOT NULL, unit_price REAL NOT NULL, "
        "discount REAL NOT NULL DEFAULT 0, total REAL NOT NULL, synced INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE offline_queue (id INTEGER PRIMARY KEY AUTOINCREMENT, method TEXT NOT NULL, "
        "url TEXT NOT NULL, headers TEXT, body TEXT, priority INTEGER DEFAULT 0, retry_count INTEGER DEFAULT 0, "
        "max_retries INTEGER DEFAULT 3, created_at INTEGER NOT NULL, last_attempt INTEGER, error_message TEXT, "
        "shop_id TEXT, user_id TEXT);"
        "INSERT INTO offline_queue (method, url, body, created_at, shop_id) "
        "VALUES ('POST', '/expenses/', '{\"amount\":1500}', 1706868000000, 'legacy');"));
    // With withSales false the file has no sales table, which makes every version 4 step on sales
    // fail.
    if (withSales) {
        db.execute(QStringLiteral(
            "CREATE TABLE sales (id TEXT PRIMARY KEY, sale_number TEXT NOT NULL, customer_id TEXT, "
            "customer_name TEXT, total_amount REAL NOT NULL, discount REAL NOT NULL DEFAULT 0, "
            "tax REAL NOT NULL DEFAULT 0, payment_method TEXT NOT NULL, payment_status TEXT NOT NULL, notes TEXT, "
            "created_at TEXT NOT NULL, updated_at TEXT NOT NULL, synced INTEGER NOT NULL DEFAULT 0, shop_id TEXT, "
            "local_updated_at INTEGER);"
            "INSERT INTO sales (id, sale_number, total_amount, payment_method, payment_status, created_at, "
            "updated_at) VALUES ('s1', 'OFFLINE-1', 12000, 'CASH', 'paid', '2024-01-02T10:00:00.000', "
            "'2024-01-02T10:00:00.000');"
            "INSERT INTO sales (id, sale_number, total_amount, payment_method, payment_status, created_at, "
            "updated_at) VALUES ('s2', 'OFFLINE-2', 8000, 'CREDIT', 'pending', '2024-02-03T11:30:00.000', "
            "'2024-02-03T11:30:00.000');"));
        // Adds amount_paid in advance, so the upgrade meets a column that already exists.
        if (amountPaidAlreadyAdded)
            db.execute(QStringLiteral("ALTER TABLE sales ADD COLUMN amount_paid REAL NOT NULL DEFAULT 0"));
    }
    // With withArchive false there is no failed_requests table, so the version 5 key step on it
    // fails.
    if (withArchive) {
        db.execute(QStringLiteral(
            "CREATE TABLE failed_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, method TEXT NOT NULL, "
            "url TEXT NOT NULL, headers TEXT, body TEXT, priority INTEGER DEFAULT 0, retry_count INTEGER DEFAULT 0, "
            "max_retries INTEGER DEFAULT 3, created_at INTEGER NOT NULL, failed_at INTEGER NOT NULL, "
            "failure_reason TEXT, shop_id TEXT, user_id TEXT);"
            "INSERT INTO failed_requests (method, url, created_at, failed_at, failure_reason, shop_id) "
            "VALUES ('PATCH', '/products/4/', 1706868000000, 1706869000000, 'timeout', 'legacy');"));
    }
    // Version 3 makes the helper run the later steps when it opens this file.
    db.setUserVersion(3);
}

// Lists the sales columns of a freshly created file in declaration order, 23 in all. An upgraded
// file has the same 23 names in a different order, as the upgrade test shows.
const QStringList salesColumnsV5 = {
    "id",         "sale_number", "customer_id",  "customer_name", "total_amount", "discount",
    "tax",        "payment_method", "payment_status", "amount_paid", "sale_date",  "cashier_name",
    "shop_name",  "shop_address", "shop_phone",   "shop_email",    "payment_breakdown", "notes",
    "created_at", "updated_at",  "local_updated_at", "synced",     "shop_id",
};

} // namespace

class DatabaseHelperTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedStore> m_store;
    // Refers to the one process-wide helper, so every test uses the same object; only m_store is
    // renewed per test.
    DatabaseHelper &helper = DatabaseHelper::instance();

private Q_SLOTS:
    void init() { m_store = std::make_unique<ScopedStore>(); }
    void cleanup() { m_store.reset(); }

    void newShopFileHasTheWholeSchema()
    {
        // Opening a shop creates tesoka_<id>.db in the store folder at version 5, with nine tables
        // and twelve indexes.
        helper.initializeForShop(QStringLiteral("shop-1"));
        QVERIFY(QFileInfo::exists(m_store->filePath(QStringLiteral("tesoka_shop-1.db"))));
        sqlite::Database &db = helper.database();
        QCOMPARE(db.userVersion(), 5);
        QCOMPARE(names(db, "table"),
                 QStringList({"customers", "failed_requests", "offline_queue", "pending_operations", "products",
                              "sale_items", "sales", "sales_archive", "sync_log"}));
        QCOMPARE(names(db, "index"),
                 QStringList({"idx_customers_shop_id", "idx_customers_synced", "idx_failed_requests_shop",
                              "idx_pending_ops_created", "idx_priority_created", "idx_products_shop_id",
                              "idx_products_synced", "idx_queue_shop_id", "idx_sale_items_sale_id",
                              "idx_sales_created_at", "idx_sales_shop_id", "idx_sales_synced"}));
        QCOMPARE(columns(db, "sales"), salesColumnsV5);
        QCOMPARE(columns(db, "failed_requests").last(), QStringLiteral("idempotency_key"));
        // 14 columns: the 13 of the version 3 queue plus idempotency_key.
        QCOMPARE(columns(db, "offline_queue").size(), 14);
    }

    void startupFileIsUsedUntilAShopIsKnown()
    {
        // No shop has been opened yet, so database() falls back to tesoka.db in the store folder.
        // That file is already at version 5, while the shop id and path stay empty and the size
        // reads 0.
        sqlite::Database &db = helper.database();
        QCOMPARE(QFileInfo(db.path()).fileName(), QStringLiteral("tesoka.db"));
        QCOMPARE(QFileInfo(db.path()).path(), m_store->directory());
        QCOMPARE(db.userVersion(), 5);
        QVERIFY(!helper.currentShopId());
        QVERIFY(!helper.getCurrentDbPath());
        QCOMPARE(helper.getDbSizeBytes(), 0);

        helper.initializeForShop(QStringLiteral("shop-1"));
        QCOMPARE(helper.getCurrentDbPath(), m_store->filePath(QStringLiteral("tesoka_shop-1.db")));
        // Closing drops the shop as well, so the next database() call opens the start-up file
        // again.
        helper.closeDatabase();
        QVERIFY(!helper.currentShopId());
        QCOMPARE(QFileInfo(helper.database().path()).fileName(), QStringLiteral("tesoka.db"));
    }

    void version3FileIsUpgradedStepByStep_data()
    {
        QTest::addColumn<bool>("amountPaidAlreadyAdded");
        QTest::newRow("as version 3 left it") << false;
        QTest::newRow("sale column already there") << true;
    }

    void version3FileIsUpgradedStepByStep()
    {
        // Both rows must upgrade alike, whether or not amount_paid was already added by hand.
        QFETCH(bool, amountPaidAlreadyAdded);
        writeVersion3File(m_store->filePath(QStringLiteral("tesoka_legacy.db")), amountPaidAlreadyAdded);
        // An existing column is no failure: the upgrade prints nothing.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

        helper.initializeForShop(QStringLiteral("legacy"));
        sqlite::Database &db = helper.database();
        QCOMPARE(db.userVersion(), 5);
        const QStringList sales = columns(db, "sales");
        // mid(15) skips the 15 version 3 columns. The eight later columns follow in this order in
        // both cases, since a pre-added amount_paid also sits at position 15.
        QCOMPARE(sales.mid(15), QStringList({"amount_paid", "sale_date", "cashier_name", "shop_name",
                                             "shop_address", "shop_phone", "shop_email", "payment_breakdown"}));
        // sale_date is filled from each row's created_at, so s1 gets 2024-01-02T10:00:00.000.
        QCOMPARE(column("SELECT sale_date FROM sales ORDER BY id", "sale_date"),
                 QStringList({"2024-01-02T10:00:00.000", "2024-02-03T11:30:00.000"}));
        QCOMPARE(columns(db, "failed_requests").last(), QStringLiteral("idempotency_key"));
        QVERIFY(db.columnExists("offline_queue", "idempotency_key"));
        // Rows written at version 3 survive: one archived request and one queued request.
        QCOMPARE(count("failed_requests"), 1);
        QCOMPARE(count("offline_queue"), 1);

        // Closing and reopening must leave every schema line and row identical, so no step runs
        // twice or rewrites data.
        const QStringList upgraded = snapshot(db);
        helper.closeDatabase();
        helper.initializeForShop(QStringLiteral("legacy"));
        QCOMPARE(snapshot(helper.database()), upgraded);
    }

    void migrationFailureIsReportedAndSkipped()
    {
        writeVersion3File(m_store->filePath(QStringLiteral("tesoka_legacy.db")), false, /*withArchive=*/false);
        // Without the archive table only that one step fails. It is reported as a warning, and the
        // open still ends at version 5 with all 23 sales columns.
        QTest::ignoreMessage(QtWarningMsg, "\u26A0\uFE0F Migration v5 error (failed_requests.idempotency_key): "
                                           "no such table: failed_requests");
        helper.initializeForShop(QStringLiteral("legacy"));
        QCOMPARE(helper.database().userVersion(), 5);
        QCOMPARE(columns(helper.database(), "sales").size(), 23);
    }

    void failedUpgradeLeavesTheFileAsItWas()
    {
        const QString path = m_store->filePath(QStringLiteral("tesoka_legacy.db"));
        writeVersion3File(path, false, true, /*withSales=*/false);
        // One expected warning for each of the eight sales columns added in version 4.
        for (int i = 0; i < 8; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Migration v4 error .*no such table")));

        // Here the failures make initialization throw instead of carrying on.
        QVERIFY_THROWS_EXCEPTION(sqlite::Error, helper.initializeForShop(QStringLiteral("legacy")));
        // No connection and no shop: the next use opens the start-up file,
        // which must not pass for the shop's.
        QVERIFY(!helper.currentShopId());
        QCOMPARE(QFileInfo(helper.database().path()).fileName(), QStringLiteral("tesoka.db"));
        helper.closeDatabase();

        // Reading the file directly shows the failed open left it unchanged: still version 3, and
        // no key column even on the tables that exist.
        sqlite::Database file;
        file.open(path);
        QCOMPARE(file.userVersion(), 3);
        QVERIFY(!file.columnExists("failed_requests", "idempotency_key"));
        QVERIFY(!file.columnExists("offline_queue", "idempotency_key"));
    }

    void shopFileStaysInTheFolder_data()
    {
        // An id of up to 64 letters, digits, dots, underscores or hyphens is used as written. Any
        // other id, whether empty, longer, non-ASCII or containing a slash or space, gets a name
        // of 32 hex digits.
        QTest::addColumn<QString>("shopId");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain id") << "shop-1" << "tesoka_shop-1.db";
        QTest::newRow("letters, digits, dot, underscore") << "Kiosk_7.b" << "tesoka_Kiosk_7.b.db";
        QTest::newRow("64 characters") << QString(64, 'x') << "tesoka_" + QString(64, 'x') + ".db";
        QTest::newRow("65 characters") << QString(65, 'x') << "tesoka_9537c5fdf120482f7d58d25e9ed583f5.db";
        QTest::newRow("parent folder") << "../x"
                                       << "tesoka_d6b96a97d147daaae49eb87a5ca7bfbc.db";
        QTest::newRow("slash") << "shop/1"
                               << "tesoka_f0ad2890b03140d10195dd3526acbd50.db";
        QTest::newRow("space") << "a b"
                               << "tesoka_c8687a08aa5d6ed2044328fa6a697ab8.db";
        QTest::newRow("empty") << ""
                               << "tesoka_e3b0c44298fc1c149afbf4c8996fb924.db";
        QTest::newRow("non-ASCII letter") << "\u00e9"
                                          << "tesoka_4a99557e4033c3539de2eb65472017ca.db";
        // Two dots are ordinary characters here, because they end up inside the file name
        // tesoka_...db and never act as a path.
        QTest::newRow("two dots") << ".."
                                  << "tesoka_...db";
        // The newline makes the id unusable as written, so the expected name is computed from the
        // first 32 hex digits of the id's SHA-256.
        QTest::newRow("trailing newline") << "shop\n"
                                          << "tesoka_" + QString::fromLatin1(
                                                 QCryptographicHash::hash("shop\n", QCryptographicHash::Sha256)
                                                     .toHex()
                                                     .left(32))
                                                 + ".db";
    }

    void shopFileStaysInTheFolder()
    {
        QFETCH(QString, shopId);
        QFETCH(QString, fileName);
        QCOMPARE(DatabaseHelper::shopFileName(shopId), fileName);

        helper.initializeForShop(shopId);
        QVERIFY(QFileInfo::exists(m_store->filePath(fileName)));
        // The store root must hold only the store folder, and that folder only this one .db file,
        // so no id can place a file anywhere else.
        QCOMPARE(QDir(m_store->root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"store"}));
        QCOMPARE(QDir(m_store->directory()).entryList({"*.db"}, QDir::Files), QStringList({fileName}));
    }

    void reopeningTheCurrentShopNeitherClosesNorPrunes()
    {
        // Reopening the current shop must keep the same connection handle and never call the size
        // probe. Switching to another shop calls it at least once.
        helper.initializeForShop(QStringLiteral("shop-1"));
        const auto *handle = helper.database().handle();
        int measured = 0;
        // The probe replaces the real file measurement, counts its calls and reports 190 MiB.
        DatabaseHelper::setFileSizeProbe([&](const QString &) {
            ++measured;
            return 190 * MiB;
        });

        helper.initializeForShop(QStringLiteral("shop-1"));
        QCOMPARE(helper.database().handle(), handle);
        QCOMPARE(measured, 0);

        helper.initializeForShop(QStringLiteral("shop-2"));
        QCOMPARE(helper.currentShopId(), QStringLiteral("shop-2"));
        QVERIFY(measured > 0);
    }

    void offlineSaleIsStoredWithItsRecordingTime()
    {
        helper.initializeForShop(QStringLiteral("shop-1"));
        const QDateTime now = m_store->clock().currentDateTime();
        helper.insertOfflineSale(sale(QStringLiteral("local-1")));
        const auto row = helper.getSale(QStringLiteral("local-1"));
        QVERIFY(row);
        // created_at and updated_at come from the manual clock, not from the sale values.
        // local_updated_at holds the same instant in epoch milliseconds.
        QCOMPARE(row->value("created_at").toString(), isoText(now));
        QCOMPARE(row->value("updated_at").toString(), isoText(now));
        QCOMPARE(row->value("local_updated_at").toLongLong(), now.toMSecsSinceEpoch());
        QCOMPARE(row->value("shop_id").toString(), QStringLiteral("shop-1"));
        QCOMPARE(row->value("synced").toInt(), 0);
        // tax is not in OfflineSale, so it takes 0, while the unset customer_id stays NULL.
        QCOMPARE(row->value("tax").toDouble(), 0.0);
        QCOMPARE(row->value("amount_paid").toDouble(), 30000.0);
        QVERIFY(!row->value("customer_id").isValid());
        // getSale returns an empty result for an id that is not stored.
        QVERIFY(!helper.getSale(QStringLiteral("unknown")));
    }

    void saleWithAnExistingIdIsRefused()
    {
        helper.initializeForShop(QStringLiteral("shop-1"));
        helper.insertOfflineSale(sale(QStringLiteral("local-1")));
        auto again = sale(QStringLiteral("local-1"));
        // Only the id repeats, so the engine refuses the row by its key, and the stored sale keeps
        // its first sale number.
        again.saleNumber = QStringLiteral("OFFLINE-2");
        QVERIFY_THROWS_EXCEPTION(sqlite::Error, helper.insertOfflineSale(again));
        QCOMPARE(count("sales"), 1);
        QCOMPARE(helper.getSale(QStringLiteral("local-1"))->value("sale_number").toString(),
                 QStringLiteral("OFFLINE-1710061200000"));
    }

    void saleLineWithAnUnknownColumnIsRefused()
    {
        helper.initializeForShop(QStringLiteral("shop-1"));
        helper.insertOfflineSale(sale(QStringLiteral("local-1")));
        QVariantMap line = item(QStringLiteral("local-1"), 0);
        // A key that is no known column, here one shaped like SQL text, must make the insert
        // throw. Neither table may change.
        line.insert(QStringLiteral("total) VALUES (1); DROP TABLE sales; --"), 1);
        QVERIFY_THROWS_EXCEPTION(sqlite::Error, helper.insertSaleItem(line));
        QCOMPARE(count("sales"), 1);
        QCOMPARE(count("sale_items"), 0);
    }

    void rekeyingMovesTheSaleAndItsLines()
    {
        helper.initializeForShop(QStringLiteral("shop-1"));
        helper.insertOfflineSale(sale(QStringLiteral("local-1")));
        helper.insertSaleItem(item(QStringLiteral("local-1"), 0));
        helper.insertSaleItem(item(QStringLiteral("local-1"), 1));
        helper.insertOfflineSale(sale(QStringLiteral("local-2")));
        helper.insertSaleItem(item(QStringLiteral("local-2"), 0));
        const QVariantMap before = *helper.getSale(QStringLiteral("local-1"));

        // Rekeying moves the sale to the server id and marks it synced. Its lines point at the new
        // id but keep their own ids and synced flags, and the other sale is not touched.
        helper.replaceOfflineSaleId(QStringLiteral("local-1"), QStringLiteral("987"));

        QVERIFY(!helper.getSale(QStringLiteral("local-1")));
        QVariantMap after = *helper.getSale(QStringLiteral("987"));
        QCOMPARE(after.value("synced").toInt(), 1);
        // Restoring the old id and synced flag must give back the original row, proving no other
        // column changed.
        after.insert("id", "local-1");
        after.insert("synced", before.value("synced"));
        QCOMPARE(after, before);

        const auto lines = helper.getSaleItems(QStringLiteral("987"));
        QCOMPARE(lines.size(), 2u);
        QCOMPARE(lines[0].value("id").toString(), QStringLiteral("local-1_item_0"));
        QCOMPARE(lines[1].value("id").toString(), QStringLiteral("local-1_item_1"));
        QCOMPARE(lines[1].value("synced").toInt(), 0);
        QVERIFY(helper.getSaleItems(QStringLiteral("local-1")).empty());
        QCOMPARE(helper.getSale(QStringLiteral("local-2"))->value("synced").toInt(), 0);
        QCOMPARE(helper.getSaleItems(QStringLiteral("local-2")).size(), 1u);
    }

    void rekeyingOntoAStoredServerIdKeepsEveryLine()
    {
        helper.initializeForShop(QStringLiteral("shop-1"));
        // A line may be written before its sale: the engine ties neither to the other.
        helper.insertSaleItem(item(QStringLiteral("987"), 0));
        helper.insertOfflineSale(sale(QStringLiteral("987")));
        helper.insertOfflineSale(sale(QStringLiteral("local-1")));
        helper.insertSaleItem(item(QStringLiteral("local-1"), 0));

        // The target id already holds a sale. Afterwards one synced row remains under 987, and the
        // lines of both sales sit under it.
        helper.replaceOfflineSaleId(QStringLiteral("local-1"), QStringLiteral("987"));

        QCOMPARE(count("sales"), 1);
        QCOMPARE(helper.getSale(QStringLiteral("987"))->value("synced").toInt(), 1);
        const QStringList lines = column(QStringLiteral("SELECT id FROM sale_items WHERE sale_id = '987' ORDER BY id"),
                                         QStringLiteral("id"));
        QCOMPARE(lines, QStringList({QStringLiteral("987_item_0"), QStringLiteral("local-1_item_0")}));
    }

    void rekeyingEdgeCases_data()
    {
        QTest::addColumn<QString>("localId");
        QTest::addColumn<QString>("serverId");
        QTest::addColumn<bool>("marksSynced");
        QTest::newRow("unknown local id changes nothing") << "local-9" << "987" << false;
        QTest::newRow("same id is only marked synced") << "local-1" << "local-1" << true;
    }

    // An unknown local id must leave the file exactly as it was. Rekeying onto the same id must
    // only set synced, matching what markSaleAsSynced produces.
    void rekeyingEdgeCases()
    {
        QFETCH(QString, localId);
        QFETCH(QString, serverId);
        QFETCH(bool, marksSynced);
        helper.initializeForShop(QStringLiteral("shop-1"));
        helper.insertOfflineSale(sale(QStringLiteral("local-1")));
        helper.insertSaleItem(item(QStringLiteral("local-1"), 0));
        QStringList expected = snapshot(helper.database());
        // The expected snapshot is taken after markSaleAsSynced, and synced is then cleared again,
        // so replaceOfflineSaleId has to set it itself.
        if (marksSynced) {
            helper.markSaleAsSynced(QStringLiteral("local-1"));
            expected = snapshot(helper.database());
            helper.database().run(QStringLiteral("UPDATE sales SET synced = 0"));
        }

        helper.replaceOfflineSaleId(localId, serverId);
        QCOMPARE(snapshot(helper.database()), expected);
    }

    // Below 180 MiB nothing is pruned. From 180 MiB, old synced sales go to the archive and old
    // sync log rows are deleted. If the second measurement is still 200 MiB or more, the archive
    // is emptied too. So 185 MiB followed by 200 MiB minus one byte keeps the archive, while 205
    // followed by 200 empties it.
    void pruningIsDrivenByTheFileSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("sizeAfterCleanUp");
        QTest::addColumn<bool>("pruned");
        QTest::addColumn<bool>("archiveEmptied");
        QTest::newRow("150 MiB") << 150 * MiB << 150 * MiB << false << false;
        QTest::newRow("just under 180 MiB") << 180 * MiB - 1 << 180 * MiB - 1 << false << false;
        QTest::newRow("180 MiB") << 180 * MiB << 180 * MiB << true << false;
        QTest::newRow("185 MiB, then just under 200") << 185 * MiB << 200 * MiB - 1 << true << false;
        QTest::newRow("still 200 MiB after clean-up") << 205 * MiB << 200 * MiB << true << true;
    }

    void pruningIsDrivenByTheFileSize()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, sizeAfterCleanUp);
        QFETCH(bool, pruned);
        QFETCH(bool, archiveEmptied);
        helper.initializeForShop(QStringLiteral("shop-1"));
        ManualClock &clock = m_store->clock();
        const QDateTime now = clock.currentDateTime();
        // Sets the clock back so the sale and its lines are stamped daysAgo days in the past. The
        // clock is reset to now after the three sales.
        const auto saleAt = [&](const QString &id, int daysAgo, bool synced, int lines) {
            clock.set(now.addDays(-daysAgo));
            helper.insertOfflineSale(sale(id));
            for (int i = 0; i < lines; ++i)
                helper.insertSaleItem(item(id, i));
            if (synced)
                helper.markSaleAsSynced(id);
        };
        // Only old-synced is both old and synced. The unsynced sale of the same age and the synced
        // one at 89 days must stay, so the age limit lies between 89 and 100 days.
        saleAt(QStringLiteral("old-synced"), 100, true, 2);
        saleAt(QStringLiteral("old-unsynced"), 100, false, 1);
        saleAt(QStringLiteral("recent-synced"), 89, true, 1);
        clock.set(now);
        sqlite::Database &db = helper.database();
        // Sync log rows 40 and 5 days old. Only the 5-day row survives pruning.
        for (int daysAgo : {40, 5})
            db.run(QStringLiteral("INSERT INTO sync_log (entity_type, operation, status, created_at) "
                                  "VALUES ('sale', 'create', 'done', ?)"),
                   {isoText(now.addDays(-daysAgo))});
        db.run(QStringLiteral("INSERT INTO sales_archive (id, sale_number, total_amount, payment_method, "
                              "payment_status, created_at, updated_at) VALUES ('ancient', 'S-1', 1, 'CASH', 'paid', "
                              "'2023-01-01T09:00:00.000', '2023-01-01T09:00:00.000')"));
        int measured = 0;
        // The first call for the shop file reports size and later calls report sizeAfterCleanUp.
        // Any other path reads 0, so it never adds to the total.
        DatabaseHelper::setFileSizeProbe([&](const QString &path) {
            if (path != helper.getCurrentDbPath())
                return qint64(0);
            return measured++ == 0 ? size : sizeAfterCleanUp;
        });

        helper.autoPrune();

        const auto ids = [](const char *sql) { return column(QString::fromLatin1(sql), QStringLiteral("id")); };
        if (!pruned) {
            QCOMPARE(ids("SELECT id FROM sales ORDER BY id"),
                     QStringList({"old-synced", "old-unsynced", "recent-synced"}));
            // Four lines: two for old-synced and one for each of the others.
            QCOMPARE(count("sale_items"), 4);
            QCOMPARE(count("sync_log"), 2);
            QCOMPARE(ids("SELECT id FROM sales_archive"), QStringList({"ancient"}));
            return;
        }
        QCOMPARE(ids("SELECT id FROM sales ORDER BY id"), QStringList({"old-unsynced", "recent-synced"}));
        QCOMPARE(ids("SELECT id FROM sale_items ORDER BY id"),
                 QStringList({"old-unsynced_item_0", "recent-synced_item_0"}));
        QCOMPARE(column("SELECT created_at FROM sync_log", "created_at"), QStringList({isoText(now.addDays(-5))}));
        if (archiveEmptied) {
            QCOMPARE(count("sales_archive"), 0);
        } else {
            // The pruned sale moves to the archive with its amount, time and synced flag, and its
            // two lines leave sale_items.
            QCOMPARE(ids("SELECT id FROM sales_archive ORDER BY id"), QStringList({"ancient", "old-synced"}));
            const auto archived = db.query(QStringLiteral("SELECT * FROM sales_archive WHERE id = 'old-synced'"));
            QCOMPARE(archived.front().value("synced").toInt(), 1);
            QCOMPARE(archived.front().value("total_amount").toDouble(), 25000.0);
            QCOMPARE(archived.front().value("created_at").toString(), isoText(now.addDays(-100)));
        }
    }

    void archiveIsReadPerShop()
    {
        DatabaseHelper::FailedRequest request;
        request.method = QStringLiteral("POST");
        request.url = QStringLiteral("/sales/");
        request.createdAt = 1;
        request.shopId = QStringLiteral("shop-1");
        helper.addFailedRequest(request);
        // The archive is read for the current shop only, so without a shop the new row is not
        // returned.
        QVERIFY(helper.getFailedRequests().empty()); // the start-up file has no current shop

        helper.initializeForShop(QStringLiteral("shop-1"));
        request.failureReason = QStringLiteral("first");
        helper.addFailedRequest(request);
        m_store->clock().advance(std::chrono::minutes(1));
        // Without shopId the row takes the current shop, shop-1.
        request.shopId.reset(); // the current shop
        request.failureReason = QStringLiteral("second");
        const qint64 second = helper.addFailedRequest(request);
        request.shopId = QStringLiteral("shop-2");
        helper.addFailedRequest(request);

        // Only shop-1 rows come back, newest first: second was added one minute after first, and
        // failed_at is the clock's time.
        const auto rows = helper.getFailedRequests();
        QCOMPARE(rows.size(), 2u);
        QCOMPARE(rows[0].value("failure_reason").toString(), QStringLiteral("second"));
        QCOMPARE(rows[0].value("shop_id").toString(), QStringLiteral("shop-1"));
        QCOMPARE(rows[0].value("failed_at").toLongLong(), Clock::nowMs());
        QCOMPARE(rows[1].value("failure_reason").toString(), QStringLiteral("first"));
        // Deleting reports how many rows it removed, here 1 for the id addFailedRequest returned.
        QCOMPARE(helper.deleteFailedRequest(second), 1);
        QCOMPARE(helper.getFailedRequests().size(), 1u);
    }

    void legacyOperationsAreReadOldestFirst()
    {
        // Runs on the start-up file. Rows come back ordered by created_at, oldest first, whatever
        // order they were inserted in.
        sqlite::Database &db = helper.database();
        for (const char *createdAt : {"2024-01-05T10:00:00.000", "2024-01-01T10:00:00.000"})
            db.run(QStringLiteral("INSERT INTO pending_operations (operation_type, entity_type, entity_id, payload, "
                                  "created_at) VALUES ('create', 'sale', 'L1', '{}', ?)"),
                   {QString::fromLatin1(createdAt)});
        auto rows = helper.getPendingOperations();
        QCOMPARE(rows.size(), 2u);
        QCOMPARE(rows[0].value("created_at").toString(), QStringLiteral("2024-01-01T10:00:00.000"));
        QCOMPARE(helper.deletePendingOperation(rows[0].value("id").toLongLong()), 1);
        QCOMPARE(helper.getPendingOperations().size(), 1u);
    }

    void offlineSaleIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("nothing fails") << QString();
        QTest::newRow("the caller gives up") << "throw";
        QTest::newRow("the engine refuses a line") << "duplicate line";
    }

    void offlineSaleIsAllOrNothing()
    {
        QFETCH(QString, failure);
        helper.initializeForShop(QStringLiteral("shop-1"));
        const QString id = QStringLiteral("local-1");
        bool failed = false;
        try {
            // The sale, its lines and a queued request share one transaction. Either the caller
            // throwing or a refused line undoes all three, and no transaction may stay open.
            helper.runInTransaction([&](sqlite::Database &) {
                helper.insertOfflineSale(sale(id));
                helper.insertSaleItem(item(id, 0));
                // The queue write goes through another service, yet its row also disappears on
                // failure, so it joins the same transaction.
                OfflineQueueService::instance().enqueue(QStringLiteral("POST"), QStringLiteral("/sales/"),
                                                        Json{{"client_request_id", "c-1"}},
                                                        Json{{"X-Local-Sale-ID", id.toStdString()}}, 100, 10);
                // Reusing index 0 repeats a line id, which the engine refuses.
                helper.insertSaleItem(item(id, failure == QLatin1String("duplicate line") ? 0 : 1));
                if (failure == QLatin1String("throw"))
                    throw std::runtime_error("payment cancelled");
            });
        } catch (const std::exception &) {
            failed = true;
        }
        QCOMPARE(failed, !failure.isEmpty());
        const int expected = failure.isEmpty() ? 1 : 0;
        QCOMPARE(count("sales"), expected);
        QCOMPARE(count("sale_items"), 2 * expected);
        QCOMPARE(count("offline_queue"), expected);
        QVERIFY(!helper.database().inTransaction());
    }

    void innerFailureRollsBackOnlyItsOwnWork()
    {
        helper.initializeForShop(QStringLiteral("shop-1"));
        // A failure in a nested call undoes only the nested work: b is gone, while a and c stay
        // and the outer call still commits.
        helper.runInTransaction([&](sqlite::Database &) {
            helper.insertOfflineSale(sale(QStringLiteral("a")));
            try {
                helper.runInTransaction([&](sqlite::Database &) {
                    helper.insertOfflineSale(sale(QStringLiteral("b")));
                    helper.insertOfflineSale(sale(QStringLiteral("a"))); // refused
                });
            } catch (const sqlite::Error &) {
            }
            helper.insertOfflineSale(sale(QStringLiteral("c")));
        });
        QCOMPARE(column("SELECT id FROM sales ORDER BY id", "id"), QStringList({"a", "c"}));
    }
};

TESOKA_TEST(DatabaseHelperTest);
#include "DatabaseHelperTest.moc"
