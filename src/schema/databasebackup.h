#pragma once

#include <QString>

#include "connection.h"
#include "home.h"
#include "maintenanceprogress.h"

namespace trelvax {

// The backup copy of the data directory in its "backup" subdirectory: a consistent copy of the
// live database, taken through the store's own backup (never a byte copy of an open file), and
// copies of every other file of the data directory (templates, documents).
class DatabaseBackup {
public:
    DatabaseBackup(QString dataDir, ConnectionSettings settings);
    explicit DatabaseBackup(const Home& home);

    QString backupDir() const;
    // Where the backup puts the database copy: "trelvax.db" for the embedded store, a server
    // dump "trelvax.dump" otherwise.
    QString databaseCopyPath() const;

    // Takes the backup; a previous copy is replaced only by a complete, checked one.
    bool backup(MaintenanceProgress* progress, QString* error);

    // Replaces the database by a copy made by backup(). Refused while anyone else has the
    // database open; the database as it was is kept beside the backup first.
    bool restore(const QString& copyPath, MaintenanceProgress* progress, QString* error);

    // True when another connection has the database open. False with *error set when that
    // cannot be told.
    bool inUse(QString* error) const;

    int filesCopied() const { return m_filesCopied; }

private:
    bool backupSqlite(MaintenanceProgress* progress, QString* error);
    bool backupServer(const QString& target, QString* error);
    bool restoreSqlite(const QString& copyPath, MaintenanceProgress* progress, QString* error);
    bool restoreServer(const QString& copyPath, MaintenanceProgress* progress, QString* error);
    bool copyDataFiles(MaintenanceProgress* progress, QString* error);
    QString serverConnectionString() const;

    QString m_dataDir;
    ConnectionSettings m_settings;
    int m_filesCopied = 0;
};

}  // namespace trelvax
