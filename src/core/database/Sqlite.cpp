/*
 * Thin RAII wrapper over the SQLite C API that turns every failing result code into a thrown
 * sqlite::Error holding the code and message. Database owns one connection and a cache of prepared
 * Statements keyed by their exact SQL text; run, query and scalar take a cached statement, bind
 * parameters by position, step it and reset it on the way out, even when it throws. Statement does
 * the binding and reads columns into QVariants. Transaction starts on construction and rolls back
 * in its destructor unless commit succeeded.
 */
#include "core/database/Sqlite.h"

#include <sqlite3.h>

namespace sqlite {

namespace {

// The connection's own message is more specific; the generic text for the code is used only when
// there is no connection.
[[noreturn]] void fail(sqlite3 *db, int code)
{
    const char *message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw Error(code, QString::fromUtf8(message));
}

void check(sqlite3 *db, int code)
{
    if (code != SQLITE_OK)
        fail(db, code);
}

// A cached statement is reset after every use, also when it fails, so it
// never holds a read snapshot or blocks a VACUUM.
struct ResetOnExit
{
    // A reference, so the guard must not outlive the cached statement it resets.
    Statement &statement;
    ~ResetOnExit() { statement.reset(); }
};

// When this many are cached the whole cache is dropped and statements are prepared again on
// demand.
constexpr qsizetype maxCachedStatements = 128;

} // namespace

Error::Error(int code, const QString &message)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
{
}

// ---- Statement

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement of the text is prepared; a failure throws before m_stmt is usable.
    check(m_db, sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr));
}

Statement::~Statement()
{
    // Finalising null is a no-op, which is what a moved-from Statement holds.
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt)
{
    // The source keeps m_db but no statement, so its destructor finalises nothing.
    other.m_stmt = nullptr;
}

Statement &Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    // An invalid or null QVariant binds SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            // Bool and every integer type go in as 64-bit integers, so true is stored as 1.
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local buffer dies at the end
            // of this block.
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Anything else, dates included, goes in as its QString text in UTF-8.
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    check(m_db, rc);
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values)
{
    // SQLite parameters count from 1: for {"a", 3}, ?1 gets text "a" and ?2 the integer 3.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any code other than a row or done throws, busy included once the timeout set in open has run
    // out.
    fail(m_db, rc);
}

void Statement::exec()
{
    // Steps until done, dropping any rows.
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // Also clears the bindings, so a parameter not bound on the next use is NULL and not the
    // previous value.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // A NULL column gives a null QString; the byte count keeps text with embedded zero bytes
    // whole.
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        // Every integer comes back as qint64 and NULL as an invalid QVariant.
        return QVariant(qint64(int64(column)));
    case SQLITE_FLOAT:
        return QVariant(real(column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant();
    }
}

QVariantMap Statement::row() const
{
    QVariantMap map;
    // Keys are column names; if two columns share a name, the later one replaces the earlier in
    // the map.
    for (int c = 0; c < columnCount(); ++c)
        map.insert(columnName(c), value(c));
    return map;
}

// ---- Database

Database::~Database()
{
    close();
}

Database::Database(Database &&other) noexcept
    : m_db(other.m_db), m_path(std::move(other.m_path)), m_statements(std::move(other.m_statements))
{
    // The source forgets the handle so its destructor does not close the connection now owned
    // here.
    other.m_db = nullptr;
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        // The connection held until now is closed and its statements finalised before taking the
        // other's.
        close();
        m_db = other.m_db;
        m_path = std::move(other.m_path);
        m_statements = std::move(other.m_statements);
        other.m_db = nullptr;
    }
    return *this;
}

void Database::open(const QString &path)
{
    close();
    sqlite3 *db = nullptr;
    // FULLMUTEX serialises use of the connection if it is shared between threads.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // SQLite can hand back a handle even when opening fails, and it must be closed.
        sqlite3_close_v2(db);
        throw Error(rc, message);
    }
    m_db = db;
    m_path = path;
    // A locked file is retried for up to 5000 ms before a call fails with busy.
    sqlite3_busy_timeout(m_db, 5000);
    try {
        // Reading the header here makes a file that is not a database fail now, not later.
        // Foreign keys stay unenforced whatever the build's default: a sale re-keyed
        // onto a stored id must not cascade away that id's lines.
        execute(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;"));
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    m_statements.clear(); // finalised before the connection goes
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

Statement Database::prepare(const QString &sql)
{
    // Throws rather than passing a null handle to SQLite.
    if (!m_db)
        throw Error(SQLITE_MISUSE, QStringLiteral("database is not open"));
    return Statement(m_db, sql);
}

void Database::execute(const QString &sql)
{
    if (!m_db)
        throw Error(SQLITE_MISUSE, QStringLiteral("database is not open"));
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        // The message allocated by SQLite is copied first, then freed.
        sqlite3_free(error);
        throw Error(rc, message);
    }
}

Statement &Database::cached(const QString &sql)
{
    if (const auto it = m_statements.constFind(sql); it != m_statements.constEnd())
        return **it;
    // The cache holds at most maxCachedStatements entries.
    if (m_statements.size() >= maxCachedStatements)
        m_statements.clear();
    auto statement = std::make_shared<Statement>(prepare(sql));
    m_statements.insert(sql, statement);
    return *statement;
}

int Database::run(const QString &sql, const QVariantList &params)
{
    Statement &statement = cached(sql);
    ResetOnExit reset{statement};
    statement.bindAll(params).exec();
    // The row count of the most recent INSERT, UPDATE or DELETE on the connection.
    return changes();
}

std::vector<QVariantMap> Database::query(const QString &sql, const QVariantList &params)
{
    Statement &statement = cached(sql);
    ResetOnExit reset{statement};
    statement.bindAll(params);
    std::vector<QVariantMap> rows;
    while (statement.step())
        rows.push_back(statement.row());
    return rows;
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement &statement = cached(sql);
    ResetOnExit reset{statement};
    statement.bindAll(params);
    // The first column of the first row, or an invalid QVariant when there are no rows.
    return statement.step() ? statement.value(0) : QVariant();
}

qint64 Database::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

int Database::userVersion()
{
    return scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

void Database::setUserVersion(int version)
{
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool Database::inTransaction() const
{
    // SQLite leaves autocommit mode only while a transaction is open.
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool Database::tableExists(const QString &table)
{
    // Counts tables only; a view or index of that name is not counted.
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
               .toInt() > 0;
}

bool Database::columnExists(const QString &table, const QString &column)
{
    return scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"), {table, column})
               .toInt() > 0;
}

// ---- Transaction

Transaction::Transaction(Database &db) : m_db(db)
{
    // IMMEDIATE takes the write lock at the start, so a busy database fails here, before any work
    // is done.
    m_db.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            // A destructor must not throw, so a failed rollback is swallowed.
            m_db.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    // If COMMIT throws, m_done stays false and the destructor rolls back.
    m_db.execute(QStringLiteral("COMMIT"));
    m_done = true;
}

} // namespace sqlite
