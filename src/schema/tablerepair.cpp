/*
 * Checks and repairs every table of the database, one at a time, on either store. repairTable
 * checks a table, rebuilds its indexes, on the server also rewrites it with VACUUM FULL, and
 * checks again only if the first check found something; remakeSqliteIndexes is its fallback when
 * the embedded store cannot reindex damaged pages. On the embedded store run ends with
 * compactDatabase, which rewrites the whole file and reads its structure once more. Each step
 * fills a TableRepairReport, and RepairResult reads those reports to say whether all went well and
 * whether a salvage is advised.
 */
#include "tablerepair.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "catalogue.h"
#include "connection.h"
#include "schemabuilder.h"
#include "schemainspector.h"

namespace trelvax {

namespace {

// Hides the gauge and clears the status line however the table's repair ends.
class GaugeScope {
public:
    // Shows the status and the gauge at 0; the destructor hides the gauge with -1 and clears the
    // status on every return path.
    GaugeScope(MaintenanceProgress* p, const QString& status) : m_p(p) {
        if (!m_p) return;
        m_p->status(status);
        m_p->gauge(0);
    }
    ~GaugeScope() {
        if (!m_p) return;
        m_p->gauge(-1);
        m_p->status(QString());
    }
    void set(int percent) {
        if (m_p) m_p->gauge(percent);
    }

private:
    MaintenanceProgress* m_p;
};

}  // namespace

bool RepairResult::ok() const {
    for (const TableRepairReport& t : tables)
        if (t.failed) return false;
    return true;
}

// Damage is flagged from the store's message when a step fails.
bool RepairResult::salvageAdvised() const {
    for (const TableRepairReport& t : tables)
        if (t.damaged) return true;
    return false;
}

bool RepairResult::problemsFound() const {
    for (const TableRepairReport& t : tables)
        if (!t.problems.isEmpty() || t.failed) return true;
    return false;
}

// Only failed or repaired tables get a line; an empty text means nothing was wrong.
QString RepairResult::summary() const {
    QStringList lines;
    for (const TableRepairReport& t : tables) {
        if (t.failed)
            lines << t.table + u": could not be repaired: "_qs + t.error;
        else if (!t.problems.isEmpty())
            lines << t.table + u": repaired ("_qs + t.problems.join(u"; "_qs) + u')';
    }
    return lines.join(u'\n');
}

TableRepair::TableRepair(QSqlDatabase db, Dialect dialect) : m_db(std::move(db)), m_dialect(dialect) {}

QString TableRepair::statusText(const QString& shownName) {
    return u" Repairing "_qs + shownName + u"..."_qs;
}

QString TableRepair::shownName(const QString& table) {
    const TableDef* t = findTable(table);
    // A table outside the catalogue shows as its lower-case name plus .dat.
    return t ? t->fileName() : table.toLower() + u".dat"_qs;
}

QStringList TableRepair::tables() const {
    return SchemaBuilder(m_db, m_dialect).existingTables();
}

QStringList TableRepair::check(const QString& table, QString* error) const {
    // One line per problem; {"?"} with error set means the check itself could not run.
    QStringList problems;
    QSqlQuery q(m_db);
    if (m_dialect.isSqlite()) {
        // integrity_check gives the single row ok for a sound table, otherwise one row per fault.
        if (!runStatement(q, u"PRAGMA integrity_check("_qs + quotedName(table) + u')', error))
            return {u"?"_qs};
        while (q.next()) {
            const QString line = q.value(0).toString();
            if (line != u"ok") problems << line;
        }
        return problems;
    }
    // Reading every row surfaces damage in the table itself.
    QString scanError;
    // A scan error counts as a problem, not as an error, so the index checks still run.
    if (!runStatement(q, u"SELECT COUNT(*) FROM "_qs + quotedName(table), &scanError)) problems << scanError;
    if (!runStatement(
            q,
            u"SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
            "WHERE i.indrelid = to_regclass(?) AND NOT (i.indisvalid AND i.indisready) ORDER BY 1"_qs,
            error, {quotedName(table)}))
        return {u"?"_qs};
    while (q.next()) problems << u"index "_qs + q.value(0).toString() + u" is not valid"_qs;
    // The server's own index checker, where the administrator has installed it.
    if (!runStatement(q, u"SELECT COUNT(*) FROM pg_extension WHERE extname = 'amcheck'"_qs, error) ||
        !q.next())
        return {u"?"_qs};
    // Only valid btree indexes are checked; a separate query ix keeps its rows while q runs each
    // check, and each failure is listed with the checker's message.
    if (q.value(0).toInt() > 0) {
        QSqlQuery ix(m_db);
        if (!runStatement(
                ix,
                u"SELECT i.indexrelid, c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                "JOIN pg_am a ON a.oid = c.relam WHERE a.amname = 'btree' AND i.indisvalid "
                "AND i.indrelid = to_regclass(?)"_qs,
                error, {quotedName(table)}))
            return {u"?"_qs};
        while (ix.next()) {
            QString checkError;
            if (!runStatement(q, u"SELECT bt_index_check(?::oid::regclass)"_qs, &checkError, {ix.value(0)}))
                problems << u"index "_qs + ix.value(1).toString() + u": "_qs + checkError;
        }
    }
    return problems;
}

TableRepairReport TableRepair::repairTable(const QString& table, MaintenanceProgress* progress) {
    TableRepairReport r;
    r.table = shownName(table);
    GaugeScope gauge(progress, statusText(r.table));
    // Returns a copy of r marked failed, advising a salvage when the message is one of damage.
    auto fail = [&](const QString& error) {
        r.failed = true;
        r.error = error;
        r.damaged = isDamageMessage(error);
        return r;
    };

    QString error;
    r.problems = check(table, &error);
    // A check that breaks off on the damage has found a problem too; the rebuild may still mend it.
    if (!error.isEmpty()) r.problems = QStringList{error};
    error.clear();
    gauge.set(30);

    QSqlQuery q(m_db);
    if (!runStatement(q, (m_dialect.isSqlite() ? u"REINDEX "_qs : u"REINDEX TABLE "_qs) + quotedName(table),
                      &error)) {
        // The embedded store cannot rebuild an index whose pages are destroyed: it reads them to
        // free them. Such indexes are made anew from the table's rows instead.
        q.finish();
        // Only the embedded store with a damage message tries remaking; any other failure ends the
        // repair.
        if (!m_dialect.isSqlite() || !isDamageMessage(error) || !remakeSqliteIndexes(table, &error))
            return fail(error);
        error.clear();
    }
    gauge.set(60);
    if (m_dialect.isPostgres() && !runStatement(q, u"VACUUM (FULL, ANALYZE) "_qs + quotedName(table), &error))
        return fail(error);
    gauge.set(90);

    // The second check runs only when the first found something, so a sound table costs one check.
    if (!r.problems.isEmpty()) {
        const QStringList left = check(table, &error);
        if (!error.isEmpty()) return fail(error);
        if (!left.isEmpty()) return fail(left.join(u"; "_qs));
    }
    gauge.set(100);
    return r;
}

bool TableRepair::remakeSqliteIndexes(const QString& table, QString* error) {
    // error is written without a check and must point to a string.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Only the indexes can be made again: every row of the table itself must still read.
    QString readError;
    // NOT INDEXED makes the store read the table's own pages rather than an index.
    if (!runStatement(q, u"SELECT * FROM "_qs + quotedName(table) + u" NOT INDEXED"_qs, &readError)) {
        *error = readError;
        return false;
    }
    while (q.next()) {
    }
    // next stops on a read error as at the end; lastError tells the two apart.
    if (q.lastError().isValid()) {
        *error = q.lastError().text() +
                 u"; the table's own pages are damaged: the salvage recovers its readable rows "
                 "into a new database"_qs;
        return false;
    }
    q.finish();
    QStringList definitions;
    // Only indexes with SQL text are made again; entries without it are left in the schema.
    if (!runStatement(q,
                      u"SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE "
                      "AND sql IS NOT NULL"_qs,
                      error, {table}))
        return false;
    while (q.next()) definitions << q.value(0).toString();
    q.finish();
    // The entries go from the schema without touching their pages; the pages left over are
    // dropped by the compaction that ends the pass.
    if (!runStatement(q, u"PRAGMA writable_schema = ON"_qs, error)) return false;
    const bool removed =
        m_db.transaction() &&
        runStatement(
            q,
            u"DELETE FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"_qs,
            error, {table}) &&
        m_db.commit();
    if (!removed) m_db.rollback();
    runStatement(q, u"PRAGMA writable_schema = RESET"_qs, nullptr);
    if (!removed) return false;
    QStringList failed;
    // The others are still tried when one fails; all failures are joined into error.
    for (const QString& sql : definitions) {
        QString why;
        if (!runStatement(q, sql, &why)) failed << why;
    }
    if (!failed.isEmpty()) *error = failed.join(u"; "_qs);
    return failed.isEmpty();
}

TableRepairReport TableRepair::compactDatabase(MaintenanceProgress* progress) {
    TableRepairReport r;
    r.table = QFileInfo(m_db.databaseName()).fileName();
    GaugeScope gauge(progress, statusText(r.table));
    QSqlQuery q(m_db);
    QString error;
    // Rewriting the file drops free pages and puts each table's pages together again.
    if (!runStatement(q, u"VACUUM"_qs, &error)) {
        r.failed = true;
        r.error = error;
        r.damaged = isDamageMessage(error);
        return r;
    }
    gauge.set(60);
    // The tables and their indexes were checked one by one; the new file needs its structure read.
    if (!runStatement(q, u"PRAGMA quick_check"_qs, &error)) {
        r.failed = true;
        r.error = error;
        return r;
    }
    QStringList left;
    while (q.next())
        if (q.value(0).toString() != u"ok") left << q.value(0).toString();
    // Any row other than ok fails the report; damaged is set only when VACUUM fails.
    if (!left.isEmpty()) {
        r.failed = true;
        r.error = left.join(u"; "_qs);
    }
    gauge.set(100);
    return r;
}

RepairResult TableRepair::run(MaintenanceProgress* progress) {
    RepairResult result;
    // Every table is repaired even after one fails; the compaction comes last because
    // remakeSqliteIndexes relies on it to drop the left-over pages.
    for (const QString& t : tables()) result.tables.push_back(repairTable(t, progress));
    if (m_dialect.isSqlite()) result.tables.push_back(compactDatabase(progress));
    return result;
}

}  // namespace trelvax
