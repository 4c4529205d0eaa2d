/*
 * Answers which tables, columns and indexes a database holds by asking a new SchemaInspector on
 * each call. It creates missing catalogue tables with their indexes through the dialect's DDL.
 * Statements run through exec(), or through execAll() inside one transaction.
 * createMissingTables() then stamps the schema version on a fresh database and seeds the two
 * single-row counter tables.
 */
#include "schemabuilder.h"

#include <QSqlError>
#include <QSqlQuery>

#include "ddl.h"
#include "schemainspector.h"

namespace trelvax {

SchemaBuilder::SchemaBuilder(QSqlDatabase db, Dialect dialect) : m_db(std::move(db)), m_dialect(dialect) {}

QStringList SchemaBuilder::existingTables() const {
    return SchemaInspector(m_db, m_dialect).tables();
}

bool SchemaBuilder::tableExists(const QString& name) const {
    return SchemaInspector(m_db, m_dialect).tableExists(name);
}

QStringList SchemaBuilder::columns(const QString& table) const {
    StoredTable stored;
    SchemaInspector(m_db, m_dialect).table(table, &stored, nullptr);
    QStringList names;
    for (const StoredColumn& c : stored.columns)
        if (c.name.compare(m_dialect.rowKey(), Qt::CaseInsensitive) != 0) names << c.name;
    return names;
}

QStringList SchemaBuilder::indexNames(const QString& table) const {
    const SchemaInspector inspect(m_db, m_dialect);
    StoredTable stored;
    std::vector<StoredIndex> indexes;
    QStringList names;
    // Indexes are looked up by the stored name, in the case the server keeps; a missing table or a
    // failed query gives an empty list.
    if (!inspect.table(table, &stored, nullptr) || !stored.exists() ||
        !inspect.indexes(stored.name, &indexes, nullptr))
        return names;
    for (const StoredIndex& ix : indexes) names << ix.name;
    return names;
}

bool SchemaBuilder::exec(const QString& statement, QString* error) {
    QSqlQuery q(m_db);
    if (q.exec(statement)) return true;
    if (error) *error = q.lastError().text();
    return false;
}

bool SchemaBuilder::execAll(const QStringList& statements, QString* error) {
    if (!m_db.transaction()) {
        if (error) *error = m_db.lastError().text();
        return false;
    }
    for (const QString& s : statements) {
        // The first failing statement rolls back everything before it and leaves its own message
        // in *error.
        if (!exec(s, error)) {
            m_db.rollback();
            return false;
        }
    }
    if (m_db.commit()) return true;
    if (error) *error = m_db.lastError().text();
    m_db.rollback();
    return false;
}

bool SchemaBuilder::createTable(const TableDef& table, QString* error) {
    return execAll(ddl::createTable(table, m_dialect) + ddl::createIndexes(table, m_dialect), error);
}

bool SchemaBuilder::ensureSingleRow(const QString& table, const QString& insert, QString* error) {
    QSqlQuery q(m_db);
    if (!q.exec(u"SELECT COUNT(*) FROM "_qs + table) || !q.next()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    // A table with any rows is left alone; an empty one gets the insert.
    return q.value(0).toInt() > 0 || exec(insert, error);
}

bool SchemaBuilder::createMissingTables(QString* error, const std::function<void(const QString&)>& onTable) {
    const QStringList present = existingTables();
    auto has = [&](const QString& name) {
        for (const QString& t : present)
            if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    // Stays true only while no catalogue table is present. A database that already has one of them
    // keeps its recorded version.
    bool fresh = true;
    for (const TableDef& t : catalogue()) {
        if (has(t.name)) {
            fresh = false;
            continue;
        }
        if (onTable) onTable(t.name);
        // Each table has its own transaction, so tables created before a failing one remain.
        if (!createTable(t, error)) return false;
    }
    // A database made now has the layout of this version; an older one keeps its number until the
    // structure update has brought it up to date.
    if (fresh && !SchemaInspector(m_db, m_dialect).setSchemaVersion(kSchemaVersion, error)) return false;
    return ensureSingleRow(
               u"NextNums"_qs,
               u"INSERT INTO NextNums (Invoice, PONumber, StockNo, SRNumber) VALUES (1, 1, 1, 1)"_qs,
               error) &&
           ensureSingleRow(
               u"RecordIDS"_qs,
               u"INSERT INTO RecordIDS (ResourceID, EventID, TaskID, ContactID) VALUES (0, 0, 0, 0)"_qs,
               error);
}

}  // namespace trelvax
