#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "connection.h"
#include "maintenanceprogress.h"

namespace trelvax {

struct SalvageResult {
    struct TableCount {
        QString table;
        qint64 recovered = 0;
        qint64 before = -1;  // rows the damaged file still counted; -1 when it could not count them
    };

    bool ok = false;
    QString error;
    QString databasePath;  // the recovered database, now in the database's place
    QString damagedPath;   // where the damaged file is kept
    std::vector<TableCount> counts;
    QStringList notRecovered;  // tables, indexes and triggers that could not be made again, and why

    // One line per table, then where the files are.
    QString summary() const;
};

// The way out for an embedded database whose table pages are damaged, which no repair in place can
// mend: every row that can still be read goes into a new database beside the old one, table by
// table, going round the destroyed pages; the indexes and triggers are made again from the rows.
// The new file is checked before it takes the database's place; the damaged file is kept under a
// name of its own, so nothing is lost that a specialist might still get back.
//
// (The store's own recovery, which reads the file page by page, needs a part of the store that the
// system's library is built without; this reads through the store's ordinary queries instead.)
class DatabaseSalvage {
public:
    explicit DatabaseSalvage(ConnectionSettings settings);

    SalvageResult run(MaintenanceProgress* progress = nullptr);

private:
    ConnectionSettings m_settings;
};

}  // namespace trelvax
