#pragma once

#include "core/database/Sqlite.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

// The local store: one process-wide instance holding at most one open
// connection, to the start-up file "tesoka.db" until a shop is known and to
// the shop's own file after that. Every call runs synchronously on the
// caller's thread (the UI thread) against whichever file is open.
class DatabaseHelper
{
public:
    static constexpr int databaseVersion = 5;
    static constexpr qint64 pruneThresholdBytes = 180LL * 1024 * 1024;
    static constexpr qint64 vacuumThresholdBytes = 200LL * 1024 * 1024;

    // The values of one offline sale, by name.
    struct OfflineSale
    {
        QString id;
        QString saleNumber;
        std::optional<QString> customerId;
        std::optional<QString> customerName;
        double totalAmount = 0;
        double discount = 0;
        double amountPaid = 0;
        QString paymentMethod;
        QString paymentStatus;
        QString saleDate;
        std::optional<QString> cashierName;
        std::optional<QString> shopName;
        std::optional<QString> shopAddress;
        std::optional<QString> shopPhone;
        std::optional<QString> shopEmail;
        std::optional<QString> paymentBreakdown;
        std::optional<QString> notes;
    };

    // The values of one archived request, by name.
    struct FailedRequest
    {
        QString method;
        QString url;
        std::optional<QString> headers; // JSON text
        std::optional<QString> body;    // JSON text
        qint64 priority = 0;
        qint64 retryCount = 0;
        qint64 maxRetries = 3;
        qint64 createdAt = 0; // ms since the epoch
        std::optional<QString> failureReason;
        std::optional<QString> shopId; // none: the current shop
        std::optional<QString> userId;
        std::optional<QString> idempotencyKey;
    };

    static DatabaseHelper &instance();

    // Where the files live: the per-user application-data folder, or the
    // folder set here (tests; an empty path restores the default).
    static void setStorageDirectory(const QString &directory);
    static QString storageDirectory();
    // Replaces how file sizes are measured (tests); nullptr restores it.
    static void setFileSizeProbe(std::function<qint64(const QString &)> probe);

    static QString startupFileName();
    // "tesoka_" + id + ".db" for an id of 1 to 64 letters, digits, '.', '-'
    // and '_'; any other id is replaced by the start of its SHA-256 so it
    // can never leave the folder.
    static QString shopFileName(const QString &shopId);

    static void ensureLocalDirectory(const QString &path);
    static qint64 localFileSize(const QString &path);

    // The open connection; opens the start-up file when none is.
    sqlite::Database &database();
    std::optional<QString> currentShopId() const { return m_currentShopId; }
    // Names the open connection: it changes whenever a file is opened or
    // closed, so work that spans a wait can tell that its file is gone.
    quint64 connectionId() const { return m_connectionId; }

    void initializeForShop(const QString &shopId);
    void closeDatabase();
    void autoPrune();
    qint64 getDbSizeBytes();
    std::optional<QString> getCurrentDbPath() const;

    // Creates the queue's table and indexes in the open file when missing.
    void ensureQueueTable();

    // Runs work as if the shop's own file were open: on the open connection
    // when it is the shop's, else on the shop's file (its queue table made
    // sure of) opened for the work alone. The open connection, its shop and
    // connectionId are as before afterwards; work runs synchronously and must
    // not close or switch the connection.
    void runInShopFile(const QString &shopId, const std::function<void()> &work);

    // Runs work as one transaction on the open connection: all of it is
    // committed or none. Inside an open transaction it becomes a savepoint of
    // it. The work must not close or switch the connection.
    void runInTransaction(const std::function<void(sqlite::Database &)> &work);

    qint64 insertOfflineSale(const OfflineSale &sale);
    qint64 insertSaleItem(const QVariantMap &item);
    std::optional<QVariantMap> getSale(const QString &saleId);
    std::vector<QVariantMap> getSaleItems(const QString &saleId);
    void replaceOfflineSaleId(const QString &localId, const QString &serverId);
    int markSaleAsSynced(const QString &saleId);

    qint64 addFailedRequest(const FailedRequest &request);
    std::vector<QVariantMap> getFailedRequests();
    int deleteFailedRequest(qint64 id);

    std::vector<QVariantMap> getPendingOperations();
    int deletePendingOperation(qint64 id);

private:
    DatabaseHelper() = default;

    static sqlite::Database openFile(const QString &fileName);
    static void upgradeSchema(sqlite::Database &db);

    void adopt(sqlite::Database db);

    sqlite::Database m_db;
    std::optional<QString> m_currentShopId;
    quint64 m_connectionId = 0;
};
