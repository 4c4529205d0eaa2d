#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <vector>

#include "dialect.h"
#include "maintenanceprogress.h"

namespace trelvax {

struct TableRepairReport {
    QString table;         // the name shown: "customer.dat"
    QStringList problems;  // what the check found before the repair
    bool failed = false;
    QString error;         // the store's message when the table could not be repaired
    bool damaged = false;  // the failure is damage to the file's pages, which only a salvage gets past
};

struct RepairResult {
    std::vector<TableRepairReport> tables;

    bool ok() const;
    bool problemsFound() const;
    // A table failed on damaged pages: DatabaseSalvage is the way on.
    bool salvageAdvised() const;
    // One line per table that had problems or failed; empty when every table was sound.
    QString summary() const;
};

// Checks and repairs every table of the database: an integrity check of the table and its
// indexes, a rebuild of every index (made anew from the table's rows where its pages are
// destroyed), and a compaction (per table on the server, of the whole file for the embedded
// store, after the last table). A table that fails does not stop the pass. Damage to a table's own
// pages cannot be repaired in place: DatabaseSalvage recovers what can be read into a new file.
class TableRepair {
public:
    TableRepair(QSqlDatabase db, Dialect dialect);

    // Every table of the database, in the order the store lists them.
    QStringList tables() const;
    TableRepairReport repairTable(const QString& table, MaintenanceProgress* progress = nullptr);
    RepairResult run(MaintenanceProgress* progress = nullptr);

    // The status line while a table is repaired.
    static QString statusText(const QString& shownName);
    // The name a table is shown under: its file name, as older installations knew it.
    static QString shownName(const QString& table);

private:
    QStringList check(const QString& table, QString* error) const;
    // Embedded store: drops the table's index entries from the schema and creates the indexes again.
    bool remakeSqliteIndexes(const QString& table, QString* error);
    TableRepairReport compactDatabase(MaintenanceProgress* progress);

    QSqlDatabase m_db;
    Dialect m_dialect;
};

}  // namespace trelvax
