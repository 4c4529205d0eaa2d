/*
 * Finds, saves and opens the program's database, which is either an embedded SQLite file or a
 * PostgreSQL server, and explains in plain words why a SQLite file could not be used. forHome
 * starts from the SQLite file in the home and switches to the server only when the settings file's
 * "Database" section names that driver; saveTo writes the same keys back or erases the section.
 * openDatabase registers a named Qt connection, and for SQLite forces a first read, because
 * failures only show there. It then passes the store's message through isDamageMessage and
 * explainSqliteFailure, and lets isOnNetworkFileSystem pick the dialect's session statements.
 */
#include "connection.h"

#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>

#include "inifile.h"

namespace trelvax {

ConnectionSettings ConnectionSettings::sqlite(const QString& path) {
    ConnectionSettings s;
    s.sqlitePath = path;
    return s;
}

ConnectionSettings ConnectionSettings::forHome(const Home& home) {
    // Begins as SQLite on the home's database file, so a missing or unknown Driver key keeps the
    // embedded store; sqlitePath stays set even when a server is chosen.
    ConnectionSettings s = sqlite(home.databasePath());
    const IniFile ini(home.settingsPath());
    const QString driver = ini.readString(u"Database"_qs, u"Driver"_qs).trimmed();
    // Both the readable name and the Qt driver name are accepted, in any case; Port falls back to
    // 5432 and Name to "trelvax" when absent.
    if (driver.compare(u"PostgreSQL", Qt::CaseInsensitive) == 0 ||
        driver.compare(u"QPSQL", Qt::CaseInsensitive) == 0) {
        s.kind = DbKind::PostgreSQL;
        s.host = ini.readString(u"Database"_qs, u"Host"_qs);
        s.port = ini.readInteger(u"Database"_qs, u"Port"_qs, 5432);
        s.database = ini.readString(u"Database"_qs, u"Name"_qs, u"trelvax"_qs);
        s.user = ini.readString(u"Database"_qs, u"User"_qs);
        s.options = ini.readString(u"Database"_qs, u"Options"_qs);
    }
    return s;
}

bool ConnectionSettings::fileMissing() const {
    return kind == DbKind::SQLite && !QFileInfo(sqlitePath).isFile();
}

bool ConnectionSettings::saveTo(const QString& settingsPath) const {
    IniFile ini(settingsPath);
    // With auto flushing off, the erase or all six writes reach the file together at the final
    // flush, whose result is returned.
    ini.setAutoFlush(false);
    const QString sec = u"Database"_qs;
    if (kind == DbKind::SQLite) {
        // Erasing the section removes the Driver key, which is what makes forHome fall back to
        // SQLite next time.
        ini.eraseSection(sec);
    } else {
        // The driver is always written as "PostgreSQL", whatever spelling was read.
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
    // Example: database "trelvax", empty host and port 5432 give PostgreSQL database "trelvax" on
    // localhost:5432.
    return QStringLiteral("PostgreSQL database \"%1\" on %2:%3")
        .arg(database, host.isEmpty() ? QStringLiteral("localhost") : host)
        .arg(port);
}

namespace {
// The store's own words, without the driver's "Unable to execute statement".
QString storeText(const QSqlError& e) {
    // The whole error text is used only when the store's own text is empty.
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}
}  // namespace

bool isOnNetworkFileSystem(const QString& path) {
    struct statfs fs {};
    QFileInfo fi(path);
    // For a path that does not exist yet, the folder that would hold it is checked instead, so a
    // database about to be created is judged by where it will lie; a failing statfs counts as not
    // networked.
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

// "not a database" and "malformed" match case-sensitively, "corrupt" in any case.
bool isDamageMessage(const QString& storeMessage) {
    return storeMessage.contains(u"not a database"_qs) || storeMessage.contains(u"malformed"_qs) ||
           storeMessage.contains(u"corrupt"_qs, Qt::CaseInsensitive);
}

QString explainSqliteFailure(const QString& path, const QString& storeMessage) {
    const QFileInfo file(path);
    const QString dir = file.absolutePath();
    const QString nativeDir = QDir::toNativeSeparators(dir),
                  nativeFile = QDir::toNativeSeparators(file.absoluteFilePath());
    // Causes are tried from the folder to the file to the store's message, and the first that
    // applies gives the text, so a file system cause wins over the store's wording.
    if (!QFileInfo(dir).isDir()) return u"The folder "_qs + nativeDir + u" does not exist."_qs;
    struct statvfs fs {};
    // If statvfs itself fails, the read-only and full checks are skipped rather than reported.
    if (::statvfs(QFile::encodeName(dir).constData(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY)
            return u"The folder "_qs + nativeDir +
                   u" is on a read-only disk; the database cannot be written there."_qs;
        // f_bavail counts blocks free to unprivileged users, so a disk with only reserved blocks
        // left is reported full.
        if (fs.f_bavail == 0) return u"The disk holding "_qs + nativeDir + u" is full."_qs;
    }
    // Creating or writing the database needs write and search rights on the folder, because
    // journal files are made beside it; errno is read straight after the failing access call.
    if (::access(QFile::encodeName(dir).constData(), W_OK | X_OK) != 0)
        return u"The folder "_qs + nativeDir + u" cannot be written: "_qs +
               QString::fromLocal8Bit(std::strerror(errno)) + u'.';
    // The file's own rights matter only when it exists; a missing file in a writable folder can
    // still be created.
    if (file.exists() && ::access(QFile::encodeName(path).constData(), R_OK | W_OK) != 0)
        return nativeFile + u" cannot be opened: "_qs + QString::fromLocal8Bit(std::strerror(errno)) + u'.';
    const QString store = storeMessage.trimmed();
    if (isDamageMessage(store))
        return nativeFile + u" is damaged ("_qs + store +
               u"). Schemora's repair rebuilds damaged indexes, and its salvage recovers the readable rows into a new file."_qs;
    // With no other cause found, the path and the store's message are shown as they are.
    return nativeFile + u": "_qs + store;
}

OpenedDatabase openDatabase(const ConnectionSettings& s, const QString& connectionName) {
    OpenedDatabase out;
    const Dialect dialect(s.kind);
    // An invalid result means the driver plugin could not be loaded, so nothing further is tried.
    out.db = QSqlDatabase::addDatabase(dialect.driverName(), connectionName);
    if (!out.db.isValid()) {
        out.error = QStringLiteral("The database driver %1 is not installed.").arg(dialect.driverName());
        return out;
    }
    if (s.kind == DbKind::SQLite) {
        out.db.setDatabaseName(s.sqlitePath);
        // A locked file is waited on for up to 5000 ms before a statement fails as busy.
        out.db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!out.db.open()) {
            out.error = explainSqliteFailure(s.sqlitePath, storeText(out.db.lastError()));
            return out;
        }
        // Checked only after a successful open; the result chooses the session statements run
        // below.
        out.networkFileSystem = isOnNetworkFileSystem(s.sqlitePath);
        QSqlQuery q(out.db);
        // The store opens lazily: a damaged or unreachable file shows only at the first read.
        if (!q.exec(u"SELECT COUNT(*) FROM sqlite_master"_qs)) {
            // damaged can only be set here, from the first read's error; a failure at open leaves
            // it false.
            out.damaged = isDamageMessage(storeText(q.lastError()));
            out.error = explainSqliteFailure(s.sqlitePath, storeText(q.lastError()));
            return out;
        }
        // The results of the session statements are ignored, so a failing one does not fail the
        // open.
        for (const QString& sql : dialect.sessionSetupSql(out.networkFileSystem)) q.exec(sql);
        return out;
    }
    out.db.setHostName(s.host);
    out.db.setPort(s.port);
    out.db.setDatabaseName(s.database);
    out.db.setUserName(s.user);
    QString options = s.options;
    // A 10 second connect time-out is added unless the options already name one, joined with a
    // semicolon. Example: "sslmode=require" becomes "sslmode=require;connect_timeout=10".
    if (!options.contains(u"connect_timeout"))
        options += (options.isEmpty() ? u""_qs : u";"_qs) + u"connect_timeout=10"_qs;
    out.db.setConnectOptions(options);
    if (!out.db.open()) {
        // Server failures give the driver's text only, without the file system checks used for
        // SQLite.
        out.error = out.db.lastError().text();
        return out;
    }
    QSqlQuery q(out.db);
    for (const QString& sql : dialect.sessionSetupSql(false)) q.exec(sql);
    return out;
}

}  // namespace trelvax
