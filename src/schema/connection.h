#pragma once

#include <QSqlDatabase>
#include <QString>

#include "dialect.h"
#include "home.h"

namespace trelvax {

// Where the database lives. The embedded file in the home is the default; section "Database" of
// the settings file points at a server instead. No password is ever kept here: the server's
// client library finds it in ~/.pgpass or a service file.
struct ConnectionSettings {
    DbKind kind = DbKind::SQLite;
    QString sqlitePath;
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString options;  // further client options, for example "service=trelvax" or "sslmode=require"

    static ConnectionSettings forHome(const Home& home);
    static ConnectionSettings sqlite(const QString& path);
    // Writes the server keys into section "Database" of a settings file.
    bool saveTo(const QString& settingsPath) const;
    QString describe() const;
    // The embedded database file is not there (a server is always taken to be).
    bool fileMissing() const;
};

struct OpenedDatabase {
    QSqlDatabase db;
    QString error;                   // empty when open
    bool networkFileSystem = false;  // the embedded file lies on NFS/SMB: no WAL, sharing is unsafe
    bool damaged = false;            // the embedded file is damaged (see DatabaseSalvage)

    bool ok() const { return error.isEmpty(); }
};

// Opens a named connection and prepares it (journal mode, busy time-out, session settings).
OpenedDatabase openDatabase(const ConnectionSettings& settings, const QString& connectionName);

// True when the path lies on a network file system where SQLite's locking cannot be trusted.
bool isOnNetworkFileSystem(const QString& path);

// Why the embedded database at `path` cannot be used, in the user's words: what the file system
// says of it and its folder (missing, read-only, full) or, failing that, the store's own message,
// which names a damaged file.
QString explainSqliteFailure(const QString& path, const QString& storeMessage);
// Whether a message of the embedded store says that the file's pages are damaged.
bool isDamageMessage(const QString& storeMessage);

}  // namespace trelvax
