/*
 * Wraps one named Qt SQL connection with error capture, nested transactions and row-by-row
 * reading. Each statement run through exec records the last error. begin, commit and rollback keep
 * a depth count, with a real transaction at depth 0 and numbered savepoints inside it. readKeys
 * and readText use the SQLite C interface when the connection is SQLite and its handle is
 * reachable, and QSqlQuery otherwise, calling a callback for each row.
 */
#include "database.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <functional>

#include "catalogue.h"
#include "schemabuilder.h"

namespace trelvax {

std::unique_ptr<Database> Database::open(const ConnectionSettings& settings, QString* error) {
    std::unique_ptr<Database> d(new Database);
    // A unique connection name for each object, so two Database objects never share a Qt
    // connection.
    d->m_name = u"trelvax-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    d->m_settings = settings;
    d->m_dialect = Dialect(settings.kind);
    OpenedDatabase o = openDatabase(settings, d->m_name);
    if (!o.ok()) {
        if (error) *error = o.error;
        // The handle is dropped before removeDatabase; clearing m_name makes the destructor of the
        // discarded object skip its cleanup.
        o.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d->m_name);
        d->m_name.clear();
        return nullptr;
    }
    d->m_db = o.db;
    d->m_networkFs = o.networkFileSystem;
    return d;
}

Database::~Database() {
    if (m_name.isEmpty()) return;
    while (m_depth > 0) rollback();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

// Without values the SQL runs directly; with values it is prepared and bound by position.
// m_lastError is reset on success and set on failure, so it describes the last statement run this
// way.
bool Database::exec(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values[i]);
            ok = q.exec();
        }
    }
    m_lastError = ok ? StoreError{} : StoreError::fromSql(q.lastError(), m_dialect);
    return ok;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values, bool* ok) {
    QSqlQuery q(m_db);
    const bool good = exec(q, sql, values) && q.next();
    // ok stays true when the statement ran but gave no row, for example a SELECT that matches
    // nothing; the value is then a null QVariant.
    if (ok) *ok = good || m_lastError.code == StoreError::None;
    return good ? q.value(0) : QVariant();
}

namespace {
sqlite3* sqliteHandle(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // The handle is used only when its type name is sqlite3*; otherwise nullptr sends callers to
    // the QSqlQuery path.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(handle.data());
    return nullptr;
}

// Binds by 1-based position: integer and bool types as 64-bit integers, doubles as reals,
// everything else as UTF-8 text that SQLite copies (SQLITE_TRANSIENT), because the QByteArray ends
// with its branch.
int bindSqlite(sqlite3_stmt* st, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        int rc;
        if (v.isNull())
            rc = sqlite3_bind_null(st, i + 1);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                 v.typeId() == QMetaType::Bool || v.typeId() == QMetaType::UInt ||
                 v.typeId() == QMetaType::ULongLong)
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(st, i + 1, v.toDouble());
        else {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        // The first failed bind stops binding and is returned.
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}
}  // namespace

bool Database::readSqlite(const QString& sql, const QVariantList& values,
                          const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3* h = sqliteHandle(m_db);
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK ||
        bindSqlite(st, values) != SQLITE_OK) {
        // This path does not go through exec, so it sets m_lastError itself; finalizing a null
        // statement does nothing.
        m_lastError = {StoreError::Other, {}, QString::fromUtf8(sqlite3_errmsg(h)), false, true};
        sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        // Busy or locked becomes Locked, any other code Other.
        m_lastError = {rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? StoreError::Locked : StoreError::Other,
                       {},
                       QString::fromUtf8(sqlite3_errmsg(h)),
                       false,
                       true};
        return false;
    }
    m_lastError = {};
    return true;
}

bool Database::readKeys(const QString& sql, const QVariantList& values, std::vector<qint64>& out) {
    out.clear();
    if (m_dialect.isSqlite() && sqliteHandle(m_db)) {
        // Straight through the embedded engine: a key list of a large table is read at every open.
        const bool ok =
            readSqlite(sql, values, [&](sqlite3_stmt* st) { out.push_back(sqlite3_column_int64(st, 0)); });
        // A failure part-way clears the keys already read.
        if (!ok) out.clear();
        return ok;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!exec(q, sql, values)) return false;
    while (q.next()) out.push_back(q.value(0).toLongLong());
    return true;
}

bool Database::readText(const QString& sql, const QVariantList& values, int columns,
                        const std::function<void(const QString* row)>& row) {
    // One buffer of at least one string is reused for every row, so the callback's pointer is
    // valid only during its call.
    std::vector<QString> buffer(size_t(std::max(columns, 1)));
    if (m_dialect.isSqlite() && sqliteHandle(m_db)) {
        return readSqlite(sql, values, [&](sqlite3_stmt* st) {
            for (int c = 0; c < columns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                // A NULL column becomes a null QString.
                buffer[size_t(c)] = text ? QString::fromUtf8(text, sqlite3_column_bytes(st, c)) : QString();
            }
            row(buffer.data());
        });
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!exec(q, sql, values)) return false;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) buffer[size_t(c)] = q.value(c).toString();
        row(buffer.data());
    }
    return q.lastError().type() == QSqlError::NoError;
}

bool Database::run(const QString& sql) {
    QSqlQuery q(m_db);
    return exec(q, sql);
}

bool Database::begin(bool immediateWrite) {
    // Depth 0 starts the real transaction, in the dialect's write form when asked; deeper calls
    // open savepoint sp<depth>, so the second begin opens sp1.
    const bool ok = m_depth == 0 ? run(immediateWrite ? m_dialect.beginWriteTransaction() : u"BEGIN"_qs)
                                 : run(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    if (ok) ++m_depth;
    return ok;
}

bool Database::commit() {
    if (m_depth == 0) return false;
    if (m_depth > 1) {
        // At depth 3 this releases sp2, the savepoint opened when the depth went from 2 to 3.
        const bool ok = run(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth - 1));
        --m_depth;
        return ok;
    }
    if (run(u"COMMIT"_qs)) {
        m_depth = 0;
        return true;
    }
    // A failed COMMIT rolls back, and the commit's error is kept for the caller.
    const StoreError failed = m_lastError;
    rollback();
    m_lastError = failed;
    return false;
}

void Database::rollback() {
    if (m_depth == 0) return;
    const StoreError keep = m_lastError;
    if (m_depth > 1) {
        // Rolling back to a savepoint leaves it open, so it is released as well; the error from
        // before the rollback is restored afterwards.
        run(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_depth - 1));
        run(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth - 1));
    } else {
        run(u"ROLLBACK"_qs);
    }
    --m_depth;
    m_lastError = keep;
}

const QStringList& Database::tableColumns(const QString& table) {
    const QString key = table.toLower();
    auto it = m_columns.find(key);
    // Columns are cached per lower-cased table name, so the lookup ignores case and each table's
    // schema is read once per connection.
    if (it == m_columns.end()) it = m_columns.insert(key, SchemaBuilder(m_db, m_dialect).columns(table));
    return *it;
}

bool Database::syncAutoIncrement(const QString& table, const QString& field) {
    const QString sql = m_dialect.syncNumberingSql(table, field);
    QSqlQuery q(m_db);
    // A dialect with nothing to sync gives empty SQL, which counts as success.
    return sql.isEmpty() || exec(q, sql);
}

}  // namespace trelvax
