#include "schemabuilder.h"

#include <QSqlError>
#include <QSqlQuery>

#include "ddl.h"

namespace trelvax {

SchemaBuilder::SchemaBuilder(QSqlDatabase db, Dialect dialect) : m_db(std::move(db)), m_dialect(dialect) {}

QStringList SchemaBuilder::existingTables() const {
    QSqlQuery q(m_db);
    q.exec(m_dialect.isSqlite()
               ? u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_qs
               : u"SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                 "AND table_type = 'BASE TABLE' ORDER BY table_name"_qs);
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

bool SchemaBuilder::tableExists(const QString& name) const {
    for (const QString& t : existingTables())
        if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList SchemaBuilder::columns(const QString& table) const {
    QSqlQuery q(m_db);
    if (m_dialect.isSqlite()) {
        q.prepare(u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_qs);
        q.addBindValue(table);
    } else {
        // Resolved through the search path, so session tables are found too.
        q.prepare(u"SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 "
                  "AND NOT attisdropped ORDER BY attnum"_qs);
        q.addBindValue(table.toLower());
    }
    q.exec();
    QStringList names;
    while (q.next()) {
        const QString n = q.value(0).toString();
        if (n.compare(m_dialect.rowKey(), Qt::CaseInsensitive) != 0) names << n;
    }
    return names;
}

QStringList SchemaBuilder::indexNames(const QString& table) const {
    QSqlQuery q(m_db);
    if (m_dialect.isSqlite()) {
        q.prepare(u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE "
                  "AND sql IS NOT NULL ORDER BY name"_qs);
        q.addBindValue(table);
    } else {
        q.prepare(u"SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ? "
                  "AND indexname NOT LIKE '%_pkey' ORDER BY indexname"_qs);
        q.addBindValue(table.toLower());
    }
    q.exec();
    QStringList names;
    while (q.next()) names << q.value(0).toString();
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
    return q.value(0).toInt() > 0 || exec(insert, error);
}

bool SchemaBuilder::createMissingTables(QString* error, const std::function<void(const QString&)>& onTable) {
    const QStringList present = existingTables();
    auto has = [&](const QString& name) {
        for (const QString& t : present)
            if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    for (const TableDef& t : catalogue()) {
        if (has(t.name)) continue;
        if (onTable) onTable(t.name);
        if (!createTable(t, error)) return false;
    }
    return ensureSingleRow(u"NextNums"_qs,
                           u"INSERT INTO NextNums (Invoice, PONumber, StockNo, SRNumber) VALUES (1, 1, 1, 1)"_qs,
                           error) &&
           ensureSingleRow(u"RecordIDS"_qs,
                           u"INSERT INTO RecordIDS (ResourceID, EventID, TaskID, ContactID) VALUES (0, 0, 0, 0)"_qs,
                           error);
}

}  // namespace trelvax
