#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A thin RAII layer over the sqlite3 C API. Every value from outside is
// bound to a positional parameter, never spliced into the SQL text.
namespace sqlite {

// A failure of the engine, with its result code and message.
class Error : public std::runtime_error
{
public:
    Error(int code, const QString &message);
    int code() const { return m_code; }
    QString message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Positional binds start at 1. A null QVariant binds NULL.
    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);

    // Advances to the next row; false when done.
    bool step();
    // Runs a statement that yields no rows.
    void exec();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QVariant value(int column) const;
    // The current row as column name -> value.
    QVariantMap row() const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

class Database
{
public:
    Database() = default;
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (creating when missing) with WAL journal, synchronous FULL and
    // foreign keys not enforced.
    void open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    Statement prepare(const QString &sql);
    // Runs one or more statements without parameters (DDL, PRAGMA, VACUUM).
    void execute(const QString &sql);
    // run, query and scalar keep their prepared statements for the life of
    // the connection, so a repeated write costs no new compilation.
    // Runs one parameterised statement; returns the changed-row count.
    int run(const QString &sql, const QVariantList &params = {});
    // All rows of a parameterised query.
    std::vector<QVariantMap> query(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or a null QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    qint64 lastInsertRowId() const;
    int changes() const;
    int userVersion();
    void setUserVersion(int version);
    bool inTransaction() const;
    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);

    sqlite3 *handle() const { return m_db; }

private:
    Statement &cached(const QString &sql);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
};

// Begins a transaction (IMMEDIATE) and rolls it back unless commit() is called.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace sqlite
