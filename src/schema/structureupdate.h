#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <vector>

#include "catalogue.h"
#include "dialect.h"
#include "maintenanceprogress.h"

namespace trelvax {

// What the update did to one table.
struct TableUpdate {
    enum Action { Current, Created, Rebuilt, IndexesChanged };

    QString table;
    Action action = Current;
    QStringList addedFields;
    QStringList changedFields;  // widened, or given the layout's type, default or required flag
    QStringList keptFields;     // stored fields the layout does not know; kept with their values
    QStringList createdIndexes;
    QStringList droppedIndexes;  // indexes of an older layout
    QStringList keptIndexes;     // the dealer's own indexes and triggers, made again after a rebuild
    QStringList keptTriggers;
    qint64 rows = 0;  // rows carried over by a rebuild

    QString describe() const;
};

struct StructureUpdateResult {
    bool ok = false;
    QString error;        // the store's message
    QString failedTable;  // the table that stopped the run
    std::vector<TableUpdate> tables;
    int passwordsHashed = 0;
    int staffPasswordsCleared = 0;  // clear-text passwords of the old sales-person table, already copied
    int storedVersion = 0;          // the layout version the database recorded before the run

    // True when the database already had the current layout.
    bool nothingToDo() const;
};

// Brings a database up to the catalogue's layout without losing a row. Each core table is checked
// against its definition; a table that differs is rebuilt (new table, rows copied, old one dropped,
// new one renamed, all in one transaction), so fields end up in layout order, new fields start with
// their defaults and widened fields keep their values. Every index of the layout is (re)created.
class StructureUpdate {
public:
    StructureUpdate(QSqlDatabase db, Dialect dialect);

    // The eight core tables in order, then the sales-person table and the planner's own tables, any missing
    // table of the catalogue, and the hashing of passwords an older version stored in plain text; finally the
    // database records the layout version. Stops at the first table that fails; the tables done before it
    // stay done. A database of a newer layout is refused before anything is touched.
    StructureUpdateResult run(MaintenanceProgress* progress = nullptr);

    // One table; creates it when missing. `report` says what was done.
    bool updateTable(const TableDef& table, TableUpdate* report, QString* error,
                     MaintenanceProgress* progress = nullptr);

    // Replaces plain-text Resources passwords by their hashes; returns how many, -1 on error.
    int hashPlainPasswords(QString* error);
    // Empties the clear-text passwords of the old Staff table once Resources holds the sales
    // persons (the login reads only Resources); returns how many, -1 on error.
    int clearCopiedStaffPasswords(QString* error);

    // The refusal of a database made by a newer version.
    static QString newerDatabaseText(int version);

private:
    QSqlDatabase m_db;
    Dialect m_dialect;
};

}  // namespace trelvax
