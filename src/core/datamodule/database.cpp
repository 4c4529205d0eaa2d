#include "database.h"

#include <QSqlError>
#include <QUuid>

#include "catalogue.h"
#include "schemabuilder.h"

namespace trelvax {

std::unique_ptr<Database> Database::open(const ConnectionSettings& settings, QString* error) {
    std::unique_ptr<Database> d(new Database);
    d->m_name = u"trelvax-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    d->m_settings = settings;
    d->m_dialect = Dialect(settings.kind);
    OpenedDatabase o = openDatabase(settings, d->m_name);
    if (!o.ok()) {
        if (error) *error = o.error;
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
    if (ok) *ok = good || m_lastError.code == StoreError::None;
    return good ? q.value(0) : QVariant();
}

bool Database::run(const QString& sql) {
    QSqlQuery q(m_db);
    return exec(q, sql);
}

bool Database::begin(bool immediateWrite) {
    const bool ok = m_depth == 0 ? run(immediateWrite ? m_dialect.beginWriteTransaction() : u"BEGIN"_qs)
                                 : run(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    if (ok) ++m_depth;
    return ok;
}

bool Database::commit() {
    if (m_depth == 0) return false;
    if (m_depth > 1) {
        const bool ok = run(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth - 1));
        --m_depth;
        return ok;
    }
    if (run(u"COMMIT"_qs)) {
        m_depth = 0;
        return true;
    }
    const StoreError failed = m_lastError;
    rollback();
    m_lastError = failed;
    return false;
}

void Database::rollback() {
    if (m_depth == 0) return;
    const StoreError keep = m_lastError;
    if (m_depth > 1) {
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
    if (it == m_columns.end()) it = m_columns.insert(key, SchemaBuilder(m_db, m_dialect).columns(table));
    return *it;
}

bool Database::syncAutoIncrement(const QString& table, const QString& field) {
    if (m_dialect.isSqlite()) return true;  // the row number follows the largest key by itself
    QSqlQuery q(m_db);
    return exec(q, QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                  "GREATEST((SELECT COALESCE(MAX(%2), 0) FROM %1), 1), "
                                  "(SELECT COUNT(*) FROM %1) > 0)")
                       .arg(table.toLower(), field.toLower()));
}

}  // namespace trelvax
