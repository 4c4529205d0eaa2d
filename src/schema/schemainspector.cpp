/*
 * Reads a database's layout through queries the dialect supplies: table names, one table with its
 * columns, its indexes and triggers, and the recorded schema version. Every reader goes through
 * runStatement(), which binds values in order and returns the store's message on failure. Table
 * and column names match in any letter case.
 */
#include "schemainspector.h"

#include <QSqlError>
#include <QSqlQuery>

namespace trelvax {

// Without values the statement runs directly; with them it is prepared and bound by position. A
// failed prepare skips exec() but keeps its error.
bool runStatement(QSqlQuery& q, const QString& sql, QString* error, const QVariantList& binds) {
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& b : binds) q.addBindValue(b);
        ok = ok && q.exec();
    }
    if (!ok && error) *error = q.lastError().text();
    return ok;
}

const StoredColumn* StoredTable::column(const QString& n) const {
    // Returns the first match in any letter case, or null when the table has no such column.
    for (const StoredColumn& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

SchemaInspector::SchemaInspector(QSqlDatabase db, Dialect dialect)
    : m_db(std::move(db)), m_dialect(dialect) {}

QStringList SchemaInspector::tables(QString* error) const {
    QSqlQuery q(m_db);
    QStringList names;
    if (!runStatement(q, m_dialect.tablesSql(), error)) return names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

bool SchemaInspector::tableExists(const QString& name) const {
    for (const QString& t : tables())
        if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool SchemaInspector::table(const QString& name, StoredTable* out, QString* error) const {
    *out = {};
    QSqlQuery q(m_db);
    if (!runStatement(q, m_dialect.findTableSql(), error, {name})) return false;
    // A missing table is not an error: the call returns true with an empty name.
    if (!q.next()) return true;
    out->name = q.value(0).toString();
    out->sql = q.value(1).toString();
    // Columns are looked up by the stored name, so a name given in other letters still finds them.
    if (!runStatement(q, m_dialect.columnsSql(), error, {m_dialect.relationParam(out->name)})) return false;
    while (q.next())
        out->columns.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toBool(),
                                q.value(3).toString(), q.value(4).toBool()});
    return true;
}

bool SchemaInspector::indexes(const QString& storedTable, std::vector<StoredIndex>* out,
                              QString* error) const {
    out->clear();
    QSqlQuery q(m_db);
    if (!runStatement(q, m_dialect.indexesSql(), error, {m_dialect.relationParam(storedTable)})) return false;
    while (q.next())
        out->push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toBool(), q.value(3).toInt(),
                        q.value(4).toBool()});
    return true;
}

bool SchemaInspector::triggers(const QString& storedTable, std::vector<StoredTrigger>* out,
                               QString* error) const {
    out->clear();
    QSqlQuery q(m_db);
    if (!runStatement(q, m_dialect.triggersSql(), error, {m_dialect.relationParam(storedTable)}))
        return false;
    while (q.next()) out->push_back({q.value(0).toString(), q.value(1).toString()});
    return true;
}

int SchemaInspector::schemaVersion(QString* error) const {
    QSqlQuery q(m_db);
    if (!runStatement(q, m_dialect.schemaVersionPresentSql(), error) || !q.next()) return -1;
    // The version record is checked for first; a database without it reports 0 rather than
    // failing.
    if (!q.value(0).toBool()) return 0;
    if (!runStatement(q, m_dialect.schemaVersionSql(), error) || !q.next()) return -1;
    return q.value(0).toInt();
}

bool SchemaInspector::setSchemaVersion(int version, QString* error) {
    QSqlQuery q(m_db);
    // Statements run in order with no transaction here; the first failure stops the rest.
    for (const QString& sql : m_dialect.setSchemaVersionSql(version))
        if (!runStatement(q, sql, error)) return false;
    return true;
}

}  // namespace trelvax
