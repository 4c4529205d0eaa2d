#include "connection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <sys/vfs.h>

#include "inifile.h"

namespace trelvax {

ConnectionSettings ConnectionSettings::sqlite(const QString& path) {
    ConnectionSettings s;
    s.sqlitePath = path;
    return s;
}

ConnectionSettings ConnectionSettings::forHome(const Home& home) {
    ConnectionSettings s = sqlite(home.databasePath());
    const IniFile ini(home.settingsPath());
    const QString driver = ini.readString(u"Database"_qs, u"Driver"_qs).trimmed();
    if (driver.compare(u"PostgreSQL", Qt::CaseInsensitive) == 0 || driver.compare(u"QPSQL", Qt::CaseInsensitive) == 0) {
        s.kind = DbKind::PostgreSQL;
        s.host = ini.readString(u"Database"_qs, u"Host"_qs);
        s.port = ini.readInteger(u"Database"_qs, u"Port"_qs, 5432);
        s.database = ini.readString(u"Database"_qs, u"Name"_qs, u"trelvax"_qs);
        s.user = ini.readString(u"Database"_qs, u"User"_qs);
        s.options = ini.readString(u"Database"_qs, u"Options"_qs);
    }
    return s;
}

bool ConnectionSettings::saveTo(const QString& settingsPath) const {
    IniFile ini(settingsPath);
    ini.setAutoFlush(false);
    const QString sec = u"Database"_qs;
    if (kind == DbKind::SQLite) {
        ini.eraseSection(sec);
    } else {
        ini.writeString(sec, u"Driver"_qs, u"PostgreSQL"_qs);
        ini.writeString(sec, u"Host"_qs, host);
        ini.writeInteger(sec, u"Port"_qs, port);
        ini.writeString(sec, u"Name"_qs, database);
        ini.writeString(sec, u"User"_qs, user);
        ini.writeString(sec, u"Options"_qs, options);
    }
    return ini.flush();
}

QString ConnectionSettings::describe() const {
    if (kind == DbKind::SQLite) return sqlitePath;
    return QStringLiteral("PostgreSQL database \"%1\" on %2:%3")
        .arg(database, host.isEmpty() ? QStringLiteral("localhost") : host)
        .arg(port);
}

bool isOnNetworkFileSystem(const QString& path) {
    struct statfs fs {};
    QFileInfo fi(path);
    const QByteArray dir = QFile::encodeName(fi.exists() ? fi.absoluteFilePath() : fi.absolutePath());
    if (statfs(dir.constData(), &fs) != 0) return false;
    switch (quint32(fs.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x65735546:  // FUSE (sshfs and friends)
            return true;
        default:
            return false;
    }
}

OpenedDatabase openDatabase(const ConnectionSettings& s, const QString& connectionName) {
    OpenedDatabase out;
    const Dialect dialect(s.kind);
    out.db = QSqlDatabase::addDatabase(dialect.driverName(), connectionName);
    if (!out.db.isValid()) {
        out.error = QStringLiteral("The database driver %1 is not installed.").arg(dialect.driverName());
        return out;
    }
    if (s.kind == DbKind::SQLite) {
        out.db.setDatabaseName(s.sqlitePath);
        out.db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!out.db.open()) {
            out.error = out.db.lastError().text();
            return out;
        }
        out.networkFileSystem = isOnNetworkFileSystem(s.sqlitePath);
        QSqlQuery q(out.db);
        // WAL needs shared memory that network file systems do not provide.
        q.exec(out.networkFileSystem ? u"PRAGMA journal_mode=DELETE"_qs : u"PRAGMA journal_mode=WAL"_qs);
        q.exec(u"PRAGMA synchronous=NORMAL"_qs);
        // Room for the indexes of a large contact table without holding much memory.
        q.exec(u"PRAGMA cache_size=-16384"_qs);
        q.exec(u"PRAGMA foreign_keys=OFF"_qs);
        return out;
    }
    out.db.setHostName(s.host);
    out.db.setPort(s.port);
    out.db.setDatabaseName(s.database);
    out.db.setUserName(s.user);
    QString options = s.options;
    if (!options.contains(u"connect_timeout")) options += (options.isEmpty() ? u""_qs : u";"_qs) + u"connect_timeout=10"_qs;
    out.db.setConnectOptions(options);
    if (!out.db.open()) {
        out.error = out.db.lastError().text();
        return out;
    }
    QSqlQuery q(out.db);
    q.exec(u"SET client_min_messages TO WARNING"_qs);
    // A row held by another workstation is reported after a short wait instead of freezing the window.
    q.exec(u"SET lock_timeout = '5s'"_qs);
    return out;
}

}  // namespace trelvax
