/*
 * Holds the SQL text of every table of the local store and applies it in three ways. create builds
 * a fresh file at the current version with plain CREATE statements, so its first failure throws to
 * the caller and stops it. upgrade runs, in version order, each migration step above the file's
 * old version; the steps use IF NOT EXISTS and pass over "already there" errors, so a column or
 * table that is already present costs nothing. createQueueTable stands apart from the version
 * number and builds or extends the queue table in whatever file it is given.
 */
#include "core/database/DatabaseSchema.h"

#include <QDebug>
#include <QStringList>

namespace DatabaseSchema {

namespace {

// A fresh table already has shop_id and local_updated_at, the columns that migrations 2 and 3 add
// to older files, so both paths end with the same columns.
const char *const createProducts = R"(CREATE TABLE products (
  id TEXT PRIMARY KEY,
  product_code TEXT NOT NULL,
  name TEXT NOT NULL,
  description TEXT,
  category_id TEXT,
  category_name TEXT,
  unit_id TEXT,
  unit_name TEXT,
  cost_price REAL NOT NULL,
  selling_price REAL NOT NULL,
  quantity INTEGER NOT NULL DEFAULT 0,
  reorder_level INTEGER NOT NULL DEFAULT 0,
  barcode TEXT,
  sku TEXT,
  image_url TEXT,
  is_active INTEGER NOT NULL DEFAULT 1,
  is_low_stock INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  local_updated_at INTEGER,
  synced INTEGER NOT NULL DEFAULT 0,
  shop_id TEXT
))";

const char *const createCustomers = R"(CREATE TABLE customers (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT,
  phone TEXT,
  address TEXT,
  credit_limit REAL NOT NULL DEFAULT 0,
  credit_used REAL NOT NULL DEFAULT 0,
  is_active INTEGER NOT NULL DEFAULT 1,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  local_updated_at INTEGER,
  synced INTEGER NOT NULL DEFAULT 0,
  shop_id TEXT
))";

// Carries the version 4 columns from the start; sale_date here has no default, while the migration
// must give it one.
const char *const createSales = R"(CREATE TABLE sales (
  id TEXT PRIMARY KEY,
  sale_number TEXT NOT NULL,
  customer_id TEXT,
  customer_name TEXT,
  total_amount REAL NOT NULL,
  discount REAL NOT NULL DEFAULT 0,
  tax REAL NOT NULL DEFAULT 0,
  payment_method TEXT NOT NULL,
  payment_status TEXT NOT NULL,
  amount_paid REAL NOT NULL DEFAULT 0,
  sale_date TEXT NOT NULL,
  cashier_name TEXT,
  shop_name TEXT,
  shop_address TEXT,
  shop_phone TEXT,
  shop_email TEXT,
  payment_breakdown TEXT,
  notes TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  local_updated_at INTEGER,
  synced INTEGER NOT NULL DEFAULT 0,
  shop_id TEXT
))";

// Shared by the create step and the move to version 3.
const char *const salesArchiveColumns = R"((
  id TEXT PRIMARY KEY,
  sale_number TEXT NOT NULL,
  customer_id TEXT,
  customer_name TEXT,
  total_amount REAL NOT NULL,
  discount REAL NOT NULL DEFAULT 0,
  tax REAL NOT NULL DEFAULT 0,
  payment_method TEXT NOT NULL,
  payment_status TEXT NOT NULL,
  notes TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  local_updated_at INTEGER,
  synced INTEGER NOT NULL DEFAULT 0,
  shop_id TEXT
))";

// The cascade acts only on a connection that enforces foreign keys.
const char *const createSaleItems = R"(CREATE TABLE sale_items (
  id TEXT PRIMARY KEY,
  sale_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  product_name TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  unit_price REAL NOT NULL,
  discount REAL NOT NULL DEFAULT 0,
  total REAL NOT NULL,
  synced INTEGER NOT NULL DEFAULT 0,
  FOREIGN KEY (sale_id) REFERENCES sales (id) ON DELETE CASCADE
))";

// An AUTOINCREMENT key, so ids of deleted rows are not handed out again.
const char *const createPendingOperations = R"(CREATE TABLE pending_operations (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  operation_type TEXT NOT NULL,
  entity_type TEXT NOT NULL,
  entity_id TEXT NOT NULL,
  payload TEXT NOT NULL,
  created_at TEXT NOT NULL,
  retry_count INTEGER NOT NULL DEFAULT 0,
  error TEXT
))";

// The archive as of version 3; version 5 appends idempotency_key.
const char *const failedRequestsV3Columns = R"(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  method TEXT NOT NULL,
  url TEXT NOT NULL,
  headers TEXT,
  body TEXT,
  priority INTEGER DEFAULT 0,
  retry_count INTEGER DEFAULT 0,
  max_retries INTEGER DEFAULT 3,
  created_at INTEGER NOT NULL,
  failed_at INTEGER NOT NULL,
  failure_reason TEXT,
  shop_id TEXT,
  user_id TEXT)";

// created_at here is text, while the request tables store milliseconds as integers.
const char *const createSyncLog = R"(CREATE TABLE sync_log (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  entity_type TEXT NOT NULL,
  entity_id TEXT,
  operation TEXT NOT NULL,
  status TEXT NOT NULL,
  error TEXT,
  created_at TEXT NOT NULL
))";

// Run by create only after every table exists. The shop_id, created_at and failed_requests index
// names match those the migrations create, so an upgraded file and a fresh one carry the same
// indexes under the same names.
const char *const createIndexes[] = {
    "CREATE INDEX idx_products_synced ON products(synced)",
    "CREATE INDEX idx_products_shop_id ON products(shop_id)",
    "CREATE INDEX idx_customers_synced ON customers(synced)",
    "CREATE INDEX idx_customers_shop_id ON customers(shop_id)",
    "CREATE INDEX idx_sales_synced ON sales(synced)",
    "CREATE INDEX idx_sales_shop_id ON sales(shop_id)",
    "CREATE INDEX idx_sales_created_at ON sales(created_at)",
    "CREATE INDEX idx_pending_ops_created ON pending_operations(created_at)",
    "CREATE INDEX idx_sale_items_sale_id ON sale_items(sale_id)",
    "CREATE INDEX idx_failed_requests_shop ON failed_requests(shop_id)",
};

// IF NOT EXISTS lets this run on a file that already has the queue; a new table gets
// idempotency_key directly.
const char *const createQueue = R"(CREATE TABLE IF NOT EXISTS offline_queue (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  method TEXT NOT NULL,
  url TEXT NOT NULL,
  headers TEXT,
  body TEXT,
  idempotency_key TEXT,
  priority INTEGER DEFAULT 0,
  retry_count INTEGER DEFAULT 0,
  max_retries INTEGER DEFAULT 3,
  created_at INTEGER NOT NULL,
  last_attempt INTEGER,
  error_message TEXT,
  shop_id TEXT,
  user_id TEXT
))";

// Case-insensitive, so "duplicate column name: shop_id" matches, and "already exists" also covers
// a table or index that is already there.
bool _isDuplicateColumnError(const QString &message)
{
    const QString lower = message.toLower();
    return lower.contains(QLatin1String("duplicate column")) || lower.contains(QLatin1String("already exists"));
}

// noquote prints the text without the quotes qWarning would add around a QString.
void warn(const QString &label, const sqlite::Error &error)
{
    qWarning().noquote() << QString::fromUtf8("\u26A0\uFE0F ") + label + error.message();
}

// Runs one statement; a failure is printed under the label unless it only
// says the column or table is already there.
void runFiltered(sqlite::Database &db, const QString &sql, const QString &label)
{
    // Each statement is tried on its own, so one existing column never stops the next one from
    // being added.
    try {
        db.execute(sql);
    } catch (const sqlite::Error &error) {
        // Any other error is only printed; the migration goes on.
        if (!_isDuplicateColumnError(error.message()))
            warn(label, error);
    }
}

// Runs statements in order; the first failure skips the rest and is printed.
void runGroup(sqlite::Database &db, const QStringList &statements, const QString &label)
{
    // Statements before the failing one stay applied; those after it are not run.
    try {
        for (const QString &sql : statements)
            db.execute(sql);
    } catch (const sqlite::Error &error) {
        warn(label, error);
    }
}

// Each of the three tables gets shop_id separately; the three indexes then run as one group.
void migrateToV2(sqlite::Database &db)
{
    for (const char *table : {"products", "customers", "sales"}) {
        const QString name = QString::fromLatin1(table);
        runFiltered(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN shop_id TEXT").arg(name),
                    QStringLiteral("Migration v2 error (%1.shop_id): ").arg(name));
    }
    runGroup(db,
             {QStringLiteral("CREATE INDEX IF NOT EXISTS idx_products_shop_id ON products(shop_id)"),
              QStringLiteral("CREATE INDEX IF NOT EXISTS idx_customers_shop_id ON customers(shop_id)"),
              QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_shop_id ON sales(shop_id)")},
             QStringLiteral("Migration v2 error (indexes): "));
}

// Adds local_updated_at to the three tables, then the archive, the request table and the
// created_at index, each group reported under its own label.
void migrateToV3(sqlite::Database &db)
{
    for (const char *table : {"products", "customers", "sales"}) {
        const QString name = QString::fromLatin1(table);
        runFiltered(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN local_updated_at INTEGER").arg(name),
                    QStringLiteral("Migration v3 error (%1.local_updated_at): ").arg(name));
    }
    // Uses the same column list as create, so an archive made here matches a fresh one.
    runGroup(db, {QStringLiteral("CREATE TABLE IF NOT EXISTS sales_archive ") + QLatin1String(salesArchiveColumns)},
             QStringLiteral("Migration v3 error (sales_archive table): "));
    // Builds the request table in its version 3 shape, without idempotency_key, which the version
    // 5 step then appends.
    runGroup(db,
             {QStringLiteral("CREATE TABLE IF NOT EXISTS failed_requests (") + QLatin1String(failedRequestsV3Columns)
                  + QStringLiteral("\n)"),
              QStringLiteral("CREATE INDEX IF NOT EXISTS idx_failed_requests_shop ON failed_requests(shop_id)")},
             QStringLiteral("Migration v3 error (failed_requests table): "));
    runGroup(db, {QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_created_at ON sales(created_at)")},
             QStringLiteral("Migration v3 error (sales created_at index): "));
}

// SQLite refuses to add a NOT NULL column without a non-null default, so sale_date gets DEFAULT ''
// and existing rows take ''. The UPDATE below then copies created_at into those rows; it is
// outside any try, so its failure throws out of upgrade.
void migrateToV4(sqlite::Database &db)
{
    const QStringList columns = {
        QStringLiteral("amount_paid REAL NOT NULL DEFAULT 0"),
        QStringLiteral("sale_date TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("cashier_name TEXT"),
        QStringLiteral("shop_name TEXT"),
        QStringLiteral("shop_address TEXT"),
        QStringLiteral("shop_phone TEXT"),
        QStringLiteral("shop_email TEXT"),
        QStringLiteral("payment_breakdown TEXT"),
    };
    // The label carries the whole definition, for example "Migration v4 error (amount_paid REAL
    // NOT NULL DEFAULT 0): ".
    for (const QString &column : columns)
        runFiltered(db, QStringLiteral("ALTER TABLE sales ADD COLUMN ") + column,
                    QStringLiteral("Migration v4 error (") + column + QStringLiteral("): "));
    // Sales recorded before the column existed take their recording time.
    db.execute(QStringLiteral("UPDATE sales SET sale_date = created_at WHERE sale_date = ''"));
}

// A duplicate column means the key is already there and is passed over in silence.
void migrateToV5(sqlite::Database &db)
{
    runFiltered(db, QStringLiteral("ALTER TABLE failed_requests ADD COLUMN idempotency_key TEXT"),
                QStringLiteral("Migration v5 error (failed_requests.idempotency_key): "));
}

} // namespace

// Tables come before the indexes that refer to them; with no IF NOT EXISTS, a table already in the
// file makes this throw.
void create(sqlite::Database &db)
{
    db.execute(QLatin1String(createProducts));
    db.execute(QLatin1String(createCustomers));
    db.execute(QLatin1String(createSales));
    db.execute(QStringLiteral("CREATE TABLE sales_archive ") + QLatin1String(salesArchiveColumns));
    db.execute(QLatin1String(createSaleItems));
    db.execute(QLatin1String(createPendingOperations));
    // The version 3 columns plus idempotency_key as the last column, the same order the version 5
    // step leaves in an older file.
    db.execute(QStringLiteral("CREATE TABLE failed_requests (") + QLatin1String(failedRequestsV3Columns)
               + QStringLiteral(",\n  idempotency_key TEXT\n)"));
    db.execute(QLatin1String(createSyncLog));
    for (const char *sql : createIndexes)
        db.execute(QLatin1String(sql));
}

// Separate ifs rather than else-if, so steps accumulate: an old version of 1 runs all four steps,
// 3 runs the steps to 4 and to 5, and 5 or more runs none.
void upgrade(sqlite::Database &db, int oldVersion)
{
    if (oldVersion < 2)
        migrateToV2(db);
    if (oldVersion < 3)
        migrateToV3(db);
    if (oldVersion < 4)
        migrateToV4(db);
    if (oldVersion < 5)
        migrateToV5(db);
}

// The table is made first, so the column check and the two indexes always find it.
void createQueueTable(sqlite::Database &db)
{
    db.execute(QLatin1String(createQueue));
    // Files whose queue predates the key column gain it; anything else is
    // left as it is.
    try {
        // A failed check or ALTER is ignored, leaving the table as it was; the index statements
        // after it still throw on failure.
        if (!db.columnExists(QStringLiteral("offline_queue"), QStringLiteral("idempotency_key")))
            db.execute(QStringLiteral("ALTER TABLE offline_queue ADD COLUMN idempotency_key TEXT"));
    } catch (const sqlite::Error &) {
    }
    // Matches an order of highest priority first and, within one priority, oldest first.
    db.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_priority_created ON offline_queue(priority DESC, created_at ASC)"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_queue_shop_id ON offline_queue(shop_id)"));
}

} // namespace DatabaseSchema
