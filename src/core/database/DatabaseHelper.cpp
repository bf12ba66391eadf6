/*
 * Owns the app's single SQLite connection. database() opens the start-up file "tesoka.db" on first
 * use. initializeForShop moves to a file per shop, then adds the queue table and prunes. Every
 * file is opened through openFile, which creates the folder and brings the schema to
 * databaseVersion in one exclusive transaction. m_connectionId counts each adoption and each close
 * of an open connection. The sales, failed-request and pending-operation queries run on whichever
 * file is current; the failed-request ones also use m_currentShopId.
 */
#include "core/database/DatabaseHelper.h"

#include "core/database/DatabaseSchema.h"
#include "core/utils/Clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringList>

#include <sqlite3.h>

namespace {

// A process-wide override read by storageDirectory. When it is empty, the standard application
// data folder is used.
QString &directoryOverride()
{
    static QString directory;
    return directory;
}

std::function<qint64(const QString &)> &fileSizeProbe()
{
    // When set, it replaces the file-system size check in localFileSize.
    static std::function<qint64(const QString &)> probe;
    return probe;
}

// Local time as stored in the text time columns, without a zone suffix.
QString isoText(const QDateTime &time)
{
    // The fields are zero-padded and fixed-width, so these texts sort in time order as plain
    // strings. autoPrune's "created_at < ?" tests rely on that.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QVariant optional(const std::optional<QString> &value)
{
    // An empty optional becomes an invalid QVariant, which is bound in place of the value.
    return value ? QVariant(*value) : QVariant();
}

QString quoted(const QString &identifier)
{
    // Inner quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString placeholders(qsizetype count)
{
    // A count of 3 gives "?, ?, ?"; a count of 0 gives an empty string.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1String(", "));
}

// Inserts a column -> value map; values are bound, column names quoted.
qint64 insertRow(sqlite::Database &db, const QString &verb, const QString &table, const QVariantMap &row)
{
    // Column names and values are taken in the map's key order, so each value lines up with its
    // placeholder. The verb and table go into the SQL as given.
    QStringList columns;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        columns << quoted(it.key());
        values << it.value();
    }
    db.run(verb + QStringLiteral(" INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1String(", "))
               + QStringLiteral(") VALUES (") + placeholders(values.size()) + QLatin1Char(')'),
           values);
    return db.lastInsertRowId();
}

// The columns of sale_items, the only names insertSaleItem lets into its SQL.
const QStringList saleItemColumns = {
    QStringLiteral("id"),       QStringLiteral("sale_id"),    QStringLiteral("product_id"),
    QStringLiteral("product_name"), QStringLiteral("quantity"), QStringLiteral("unit_price"),
    QStringLiteral("discount"), QStringLiteral("total"),      QStringLiteral("synced"),
};

// Shared by both the INSERT column list and the SELECT in autoPrune, so the two always name the
// same columns in the same order.
const char *const archiveColumns = "id, sale_number, customer_id, customer_name, total_amount, discount, tax, "
                                   "payment_method, payment_status, notes, created_at, updated_at, "
                                   "local_updated_at, synced, shop_id";

} // namespace

DatabaseHelper &DatabaseHelper::instance()
{
    // Created on first call and lives until the process ends.
    static DatabaseHelper helper;
    return helper;
}

void DatabaseHelper::setStorageDirectory(const QString &directory)
{
    directoryOverride() = directory;
}

QString DatabaseHelper::storageDirectory()
{
    if (!directoryOverride().isEmpty())
        return directoryOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void DatabaseHelper::setFileSizeProbe(std::function<qint64(const QString &)> probe)
{
    fileSizeProbe() = std::move(probe);
}

QString DatabaseHelper::startupFileName()
{
    return QStringLiteral("tesoka.db");
}

QString DatabaseHelper::shopFileName(const QString &shopId)
{
    // Ids of 1 to 64 letters, digits, dots, underscores or hyphens are used as they are: "shop-7"
    // gives "tesoka_shop-7.db". Any other id, including an empty or longer one, is replaced by the
    // first 32 hex characters of its SHA-256 digest.
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]{1,64}")));
    if (plain.match(shopId).hasMatch())
        return QStringLiteral("tesoka_") + shopId + QStringLiteral(".db");
    const QByteArray digest = QCryptographicHash::hash(shopId.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("tesoka_") + QString::fromLatin1(digest.left(32)) + QStringLiteral(".db");
}

void DatabaseHelper::ensureLocalDirectory(const QString &path)
{
    // mkpath also succeeds when the folder already exists. Only a folder that cannot be made
    // throws.
    if (!QDir().mkpath(path))
        throw sqlite::Error(SQLITE_CANTOPEN, QStringLiteral("cannot create the folder ") + path);
}

qint64 DatabaseHelper::localFileSize(const QString &path)
{
    // A missing file counts as 0 bytes.
    if (fileSizeProbe())
        return fileSizeProbe()(path);
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

sqlite::Database &DatabaseHelper::database()
{
    // With no connection open, for example after closeDatabase, this reopens the start-up file and
    // not a shop's.
    if (!m_db.isOpen())
        adopt(openFile(startupFileName()));
    return m_db;
}

void DatabaseHelper::adopt(sqlite::Database db)
{
    m_db = std::move(db);
    ++m_connectionId;
}

sqlite::Database DatabaseHelper::openFile(const QString &fileName)
{
    const QString directory = storageDirectory();
    ensureLocalDirectory(directory);
    sqlite::Database db;
    db.open(QDir(directory).filePath(fileName));
    upgradeSchema(db); // on failure db closes as it goes out of scope
    return db;
}

void DatabaseHelper::upgradeSchema(sqlite::Database &db)
{
    // A file already at databaseVersion is used unchanged. Version 0 means a new file and gets the
    // full schema. A lower version is upgraded from where it stands.
    const int version = db.userVersion();
    if (version == databaseVersion)
        return;
    // The exclusive lock keeps other connections out while the schema changes. On any failure the
    // rollback leaves user_version as it was, and the error is thrown again.
    db.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    try {
        if (version == 0)
            DatabaseSchema::create(db);
        else if (version < databaseVersion)
            DatabaseSchema::upgrade(db, version);
        db.setUserVersion(databaseVersion);
        db.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            // A failing rollback is swallowed so that the first error is the one thrown.
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

void DatabaseHelper::initializeForShop(const QString &shopId)
{
    // Calling this again for the shop already open does nothing.
    if (m_currentShopId == shopId && m_db.isOpen())
        return;
    closeDatabase();
    m_currentShopId = shopId;
    try {
        adopt(openFile(shopFileName(shopId)));
    } catch (...) {
        // Without the shop's file the next use falls back to the start-up
        // file, which must not pass for the shop's.
        m_currentShopId.reset();
        throw;
    }
    // The queue table and pruning run only after the shop's file opened.
    ensureQueueTable();
    autoPrune();
}

void DatabaseHelper::closeDatabase()
{
    // The counter moves only when a connection was actually open.
    if (m_db.isOpen())
        ++m_connectionId;
    m_db.close();
    m_currentShopId.reset();
}

qint64 DatabaseHelper::getDbSizeBytes()
{
    const auto path = getCurrentDbPath();
    return path ? localFileSize(*path) : 0;
}

std::optional<QString> DatabaseHelper::getCurrentDbPath() const
{
    // With no shop set there is no path, so the size is 0 and autoPrune never prunes the start-up
    // file.
    if (!m_currentShopId)
        return std::nullopt;
    return QDir(storageDirectory()).filePath(shopFileName(*m_currentShopId));
}

void DatabaseHelper::autoPrune()
{
    // Nothing is pruned below pruneThresholdBytes.
    if (getDbSizeBytes() < pruneThresholdBytes)
        return;
    const QDateTime now = Clock::now();
    // The sync log keeps 30 days (2,592,000 s) and synced sales keep 90 days (7,776,000 s), both
    // counted back from Clock::now.
    const QString logCutoff = isoText(now.addSecs(-30LL * 24 * 3600));
    const QString saleCutoff = isoText(now.addSecs(-90LL * 24 * 3600));
    runInTransaction([&](sqlite::Database &db) {
        db.run(QStringLiteral("DELETE FROM sync_log WHERE created_at < ?"), {logCutoff});
        // Unsynced sales stay whatever their age: they are not on the server yet.
        const QString columns = QLatin1String(archiveColumns);
        // Archived rows replace any of the same id, so a sale archived before does not stop the
        // run.
        db.run(QStringLiteral("INSERT OR REPLACE INTO sales_archive (%1) SELECT %1 FROM sales "
                              "WHERE synced = 1 AND created_at < ?")
                   .arg(columns),
               {saleCutoff});
        db.run(QStringLiteral("DELETE FROM sales WHERE synced = 1 AND created_at < ?"), {saleCutoff});
        // Runs after the sales delete so that items of every removed sale go as well.
        db.run(QStringLiteral("DELETE FROM sale_items WHERE sale_id NOT IN (SELECT id FROM sales)"));
    });
    // Deleted rows do not shrink the file by themselves, so the size may still reach
    // vacuumThresholdBytes. Then the archive is emptied and VACUUM rebuilds the file, outside the
    // transaction as SQLite requires.
    if (getDbSizeBytes() >= vacuumThresholdBytes) {
        sqlite::Database &db = database();
        db.run(QStringLiteral("DELETE FROM sales_archive"));
        db.execute(QStringLiteral("VACUUM"));
    }
}

void DatabaseHelper::ensureQueueTable()
{
    DatabaseSchema::createQueueTable(database());
}

void DatabaseHelper::runInShopFile(const QString &shopId, const std::function<void()> &work)
{
    // When the shop's file is already the open one, work runs directly on it.
    if (m_currentShopId == shopId && m_db.isOpen()) {
        work();
        return;
    }
    // The shop's file stands in for the open connection while work runs; the
    // work cannot wait, so nothing else sees the exchange.
    sqlite::Database shopFile = openFile(shopFileName(shopId));
    // The scope guard swaps back and restores the shop id on a normal return or an exception.
    // m_connectionId is not touched by the exchange.
    std::swap(m_db, shopFile);
    std::optional<QString> openShop = std::exchange(m_currentShopId, shopId);
    const auto restore = qScopeGuard([&] {
        std::swap(m_db, shopFile);
        m_currentShopId = std::move(openShop);
    });
    // Also makes sure the queue table exists in the borrowed file.
    ensureQueueTable();
    work();
}

void DatabaseHelper::runInTransaction(const std::function<void(sqlite::Database &)> &work)
{
    sqlite::Database &db = database();
    // An outer call gets a full transaction. A nested call gets a savepoint, so its failure undoes
    // only its own work and the outer transaction stays open.
    if (!db.inTransaction()) {
        sqlite::Transaction transaction(db);
        work(db);
        transaction.commit();
        return;
    }
    db.execute(QStringLiteral("SAVEPOINT nested_work"));
    try {
        work(db);
    } catch (...) {
        try {
            // Undoes the nested work and drops the savepoint. A failure here is swallowed so the
            // work's own error is thrown.
            db.execute(QStringLiteral("ROLLBACK TO nested_work; RELEASE nested_work"));
        } catch (...) {
        }
        throw;
    }
    db.execute(QStringLiteral("RELEASE nested_work"));
}

qint64 DatabaseHelper::insertOfflineSale(const OfflineSale &sale)
{
    const QDateTime now = Clock::now();
    const QString recordedAt = isoText(now);
    sqlite::Database &db = database();
    // tax is always 0 and synced 0. created_at and updated_at get the local text time,
    // local_updated_at the epoch milliseconds, and shop_id the current shop or null.
    db.run(QStringLiteral(
               "INSERT INTO sales (id, sale_number, customer_id, customer_name, total_amount, discount, tax, "
               "payment_method, payment_status, amount_paid, sale_date, cashier_name, shop_name, shop_address, "
               "shop_phone, shop_email, payment_breakdown, notes, created_at, updated_at, local_updated_at, "
               "synced, shop_id) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
           {sale.id, sale.saleNumber, optional(sale.customerId), optional(sale.customerName), sale.totalAmount,
            sale.discount, sale.paymentMethod, sale.paymentStatus, sale.amountPaid, sale.saleDate,
            optional(sale.cashierName), optional(sale.shopName), optional(sale.shopAddress),
            optional(sale.shopPhone), optional(sale.shopEmail), optional(sale.paymentBreakdown),
            optional(sale.notes), recordedAt, recordedAt, now.toMSecsSinceEpoch(), optional(m_currentShopId)});
    return db.lastInsertRowId();
}

qint64 DatabaseHelper::insertSaleItem(const QVariantMap &item)
{
    // Every key is checked before any SQL is built. An unknown one throws with a message in
    // SQLite's own form, and nothing is inserted.
    for (auto it = item.cbegin(); it != item.cend(); ++it) {
        if (!saleItemColumns.contains(it.key()))
            throw sqlite::Error(SQLITE_ERROR, QStringLiteral("table sale_items has no column named ") + it.key());
    }
    return insertRow(database(), QStringLiteral("INSERT"), QStringLiteral("sale_items"), item);
}

std::optional<QVariantMap> DatabaseHelper::getSale(const QString &saleId)
{
    auto rows = database().query(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {saleId});
    if (rows.empty())
        return std::nullopt;
    // Only the first matching row is returned.
    return rows.front();
}

std::vector<QVariantMap> DatabaseHelper::getSaleItems(const QString &saleId)
{
    // rowid order is the order in which the items were inserted.
    return database().query(QStringLiteral("SELECT * FROM sale_items WHERE sale_id = ? ORDER BY rowid"), {saleId});
}

void DatabaseHelper::replaceOfflineSaleId(const QString &localId, const QString &serverId)
{
    // When the server kept the local id, only the synced flag changes.
    if (localId == serverId) {
        markSaleAsSynced(localId);
        return;
    }
    // Copy, relink and delete run as one transaction, or as a savepoint inside an open one, so a
    // failure cannot leave the sale under both ids or under neither.
    runInTransaction([&](sqlite::Database &db) {
        auto sale = getSale(localId);
        // A sale no longer stored locally is left as it is.
        if (!sale)
            return;
        sale->insert(QStringLiteral("id"), serverId);
        sale->insert(QStringLiteral("synced"), 1);
        // OR REPLACE covers a row already stored under the server id.
        insertRow(db, QStringLiteral("INSERT OR REPLACE"), QStringLiteral("sales"), *sale);
        db.run(QStringLiteral("UPDATE sale_items SET sale_id = ? WHERE sale_id = ?"), {serverId, localId});
        db.run(QStringLiteral("DELETE FROM sales WHERE id = ?"), {localId});
    });
}

int DatabaseHelper::markSaleAsSynced(const QString &saleId)
{
    return database().run(QStringLiteral("UPDATE sales SET synced = 1 WHERE id = ?"), {saleId});
}

qint64 DatabaseHelper::addFailedRequest(const FailedRequest &request)
{
    sqlite::Database &db = database();
    // failed_at is stamped now in epoch milliseconds. The shop is the request's own, or else the
    // current shop.
    db.run(QStringLiteral("INSERT INTO failed_requests (method, url, headers, body, priority, retry_count, "
                          "max_retries, created_at, failed_at, failure_reason, shop_id, user_id, idempotency_key) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {request.method, request.url, optional(request.headers), optional(request.body), request.priority,
            request.retryCount, request.maxRetries, request.createdAt, Clock::nowMs(),
            optional(request.failureReason), optional(request.shopId ? request.shopId : m_currentShopId),
            optional(request.userId), optional(request.idempotencyKey)});
    return db.lastInsertRowId();
}

std::vector<QVariantMap> DatabaseHelper::getFailedRequests()
{
    sqlite::Database &db = database();
    // Without a shop the result is empty, even though database() above has already opened the
    // start-up file if nothing was open. The newest failures come first.
    if (!m_currentShopId)
        return {};
    return db.query(QStringLiteral("SELECT * FROM failed_requests WHERE shop_id = ? ORDER BY failed_at DESC"),
                    {*m_currentShopId});
}

int DatabaseHelper::deleteFailedRequest(qint64 id)
{
    return database().run(QStringLiteral("DELETE FROM failed_requests WHERE id = ?"), {id});
}

std::vector<QVariantMap> DatabaseHelper::getPendingOperations()
{
    // Oldest first and not filtered by shop.
    return database().query(QStringLiteral("SELECT * FROM pending_operations ORDER BY created_at ASC"));
}

int DatabaseHelper::deletePendingOperation(qint64 id)
{
    return database().run(QStringLiteral("DELETE FROM pending_operations WHERE id = ?"), {id});
}
