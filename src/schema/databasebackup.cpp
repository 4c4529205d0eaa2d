/*
 * Backs up and restores the database and the data directory around it. For SQLite it uses the C
 * library directly: SqliteHandle owns one connection, copyDatabase runs the online backup, and
 * each finished copy is built in a ".part" file that replaceFile moves into place. For a server it
 * runs pg_dump and pg_restore found on the search path, with a connection string built from the
 * settings. backup copies the database first, then any data files that changed, into the "backup"
 * folder. restore checks the copy, makes sure no one else is connected, and keeps the database as
 * it stands as a ".before-restore" file before overwriting it; progress goes from 0 up and ends
 * with -1.
 */
#include "databasebackup.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>
#include <algorithm>

#include "catalogue.h"
#include "safefile.h"

namespace trelvax {

namespace {

// Both the SQLite lock check and the server check report this same text.
const QString kInUse =
    u"The database is in use: every other user must close Trelvax before a backup can be restored."_qs;

// Owns one sqlite3 connection; copying is deleted so the connection is closed exactly once, by
// close or by the destructor.
class SqliteHandle {
public:
    SqliteHandle() = default;
    ~SqliteHandle() { close(); }
    SqliteHandle(const SqliteHandle&) = delete;
    SqliteHandle& operator=(const SqliteHandle&) = delete;

    // Any earlier connection is closed first. On failure the message comes from the connection
    // when SQLite made one, else from the result code. The handle is then closed, because SQLite
    // can allocate a connection even when opening fails.
    bool open(const QString& path, int flags, QString* error) {
        close();
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            if (error) *error = path + u": "_qs + (m_db ? message() : QString::fromUtf8(sqlite3_errstr(rc)));
            close();
            return false;
        }
        // Each handle waits up to five seconds on a lock before reporting busy; lockExclusively
        // lowers this to one second.
        sqlite3_busy_timeout(m_db, 5000);
        return true;
    }
    void close() {
        if (m_db) sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    sqlite3* get() const { return m_db; }
    QString message() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

    // Runs one or more statements with no row callback and returns the full result code, so
    // callers can mask it.
    int exec(const char* sql, QString* error) {
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && error) *error = message();
        return rc;
    }
    // The first column of every row a statement returns.
    bool lines(const char* sql, QStringList* out, QString* error) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            if (error) *error = message();
            return false;
        }
        int rc;
        // Stops at the first result that is not a row; anything but SQLITE_DONE is an error, and
        // rows read before it stay in out.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            *out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // The statement is finalized before rc is examined, so it is freed on both paths.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            if (error) *error = message();
            return false;
        }
        return true;
    }
    // Whether the file is a sound Trelvax database this program can take: every page and record
    // checks out, its layout is not newer than ours, and it holds the core tables with the fields
    // its layout version gives them.
    bool isTrelvaxDatabase(QString* why) {
        QStringList result;
        if (!lines("PRAGMA integrity_check", &result, why)) return false;
        // integrity_check returns the single row "ok" when sound, otherwise one row per problem;
        // only the first five go into the message.
        if (result != QStringList{u"ok"_qs}) {
            *why = result.mid(0, 5).join(u"; "_qs);
            return false;
        }
        result.clear();
        // user_version is the layout number; a file that never set it reads 0 and passes the
        // version test.
        if (!lines("PRAGMA user_version", &result, why) || result.isEmpty()) return false;
        const int version = result.first().toInt();
        if (version > kSchemaVersion) {
            *why = QStringLiteral("it was made by a newer version of Trelvax (layout %1)").arg(version);
            return false;
        }
        QStringList missing;
        for (const QString& name : coreTableNames()) {
            QStringList columns;
            // Column names are lowered so the check ignores case; the table name is spliced in
            // from the catalogue's own list.
            const QByteArray sql = "SELECT lower(name) FROM pragma_table_info('" + name.toUtf8() + "')";
            if (!lines(sql.constData(), &columns, why)) return false;
            // A table with no columns does not exist, so it is reported once and its fields are
            // not listed.
            if (columns.isEmpty()) {
                missing << u"table "_qs + name;
                continue;
            }
            // Only fields added at or before the file's layout are required, with layout 0 treated
            // as 1. Example: a layout-3 file must have a field whose since is 2, but not one whose
            // since is 4.
            for (const FieldDef& f : findTable(name)->fields)
                if (f.since <= std::max(1, version) && !columns.contains(f.name.toLower()))
                    missing << name + u'.' + f.name;
        }
        if (missing.isEmpty()) return true;
        *why = u"it lacks "_qs + missing.mid(0, 5).join(u", "_qs) +
               (missing.size() > 5 ? u", ..."_qs : QString());
        return false;
    }
    // quick_check: every page and record readable and well formed.
    bool sound(QString* error) {
        QStringList result;
        if (!lines("PRAGMA quick_check", &result, error)) return false;
        if (result == QStringList{u"ok"_qs}) return true;
        if (error) *error = result.join(u"; "_qs);
        return false;
    }

private:
    sqlite3* m_db = nullptr;
};

// The store's online backup: one read transaction on the source, so the copy is one consistent
// moment of the database however busy other writers are.
bool copyDatabase(SqliteHandle& from, SqliteHandle& to, QString* error) {
    // The destination comes first in the call, so a failure to start is read from the destination
    // connection.
    sqlite3_backup* b = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!b) {
        if (error) *error = to.message();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    int rc;
    for (;;) {
        // -1 copies all remaining pages in one step; a busy or locked source is retried every 50
        // ms for up to a minute, after which that busy code becomes the error.
        rc = sqlite3_backup_step(b, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited.elapsed() > 60000) break;
        QThread::msleep(50);
    }
    // finish always runs to release the backup, and the last step's code alone decides success.
    sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE) return true;
    if (error) *error = QString::fromUtf8(sqlite3_errstr(rc));
    return false;
}

void removeSqliteFile(const QString& path) {
    // The empty suffix is the database itself; its WAL, shared memory and journal go with it, so
    // none can be applied to a new file at this path.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// Puts a finished file in place in one step, so a reader never sees half of it.
bool replaceFile(const QString& from, const QString& to, QString* error) {
    QString why;
    // SafeFile's reason is reported together with the target path.
    if (SafeFile::replaceWith(from, to, &why)) return true;
    if (error) *error = u"Unable to write "_qs + QDir::toNativeSeparators(to) + u": "_qs + why;
    return false;
}

// A copy of a file that replaces the target only when complete, with the source's time, so that
// the next backup can tell it is current.
bool copyFile(const QFileInfo& from, const QString& to, QString* error) {
    QFile in(from.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    // The source is read in 1 MiB blocks; a read error or short write returns before commit, so
    // the previous target is left as it was.
    SafeFile out(to, SafeFile::Durability::Synced);
    if (!out.open()) {
        *error = out.errorString();
        return false;
    }
    QByteArray block;
    while (!in.atEnd()) {
        block = in.read(1 << 20);
        // An empty block with no error is just the end of the file, not a failure.
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            *error = in.errorString();
            return false;
        }
        if (out.write(block) != block.size()) {
            *error = out.errorString();
            return false;
        }
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    // The modification time is set after commit, and a failure here is ignored; copyDataFiles
    // compares size and time, so it only causes a repeat copy next time.
    QFile done(to);
    if (done.open(QIODevice::ReadWrite))
        done.setFileTime(from.lastModified(), QFileDevice::FileModificationTime);
    return true;
}

// Takes the database for this connection alone; `busy` tells whether someone else has it open.
bool lockExclusively(SqliteHandle& h, bool* busy, QString* error) {
    *busy = false;
    // One second instead of five, so a database held by someone else is reported quickly.
    sqlite3_busy_timeout(h.get(), 1000);
    QString message;
    // Exclusive locking mode keeps the lock taken by BEGIN EXCLUSIVE after COMMIT, so this handle
    // holds the database until it closes; restoreSqlite relies on that while it copies.
    const int rc = h.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", &message);
    if (rc == SQLITE_OK) return true;
    // The low byte is the primary result code, so extended busy and locked codes also count as in
    // use; any other failure passes on the store's message.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        *busy = true;
        if (error) *error = kInUse;
    } else if (error) {
        *error = message;
    }
    return false;
}

QString quoteConnValue(QString v) {
    // Quotes a libpq connection value, escaping backslash and single quote with a backslash.
    // Example: O'Neil becomes 'O\'Neil'.
    return u'\'' + v.replace(u'\\', u"\\\\"_qs).replace(u'\'', u"\\'"_qs) + u'\'';
}

// Runs a server program to its end, reporting progress while it works.
bool runProgram(const QString& name, const QStringList& args, MaintenanceProgress* progress, int percent,
                QString* error, QString* output = nullptr) {
    // Only a program found on the search path is run; otherwise the error names it as not
    // installed.
    const QString exe = QStandardPaths::findExecutable(name);
    if (exe.isEmpty()) {
        if (error) *error = u"The PostgreSQL program "_qs + name + u" is not installed."_qs;
        return false;
    }
    QProcess p;
    p.setProgram(exe);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    if (!p.waitForStarted()) {
        if (error) *error = name + u": "_qs + p.errorString();
        return false;
    }
    QByteArray out;
    // Waits in 200 ms slices, draining standard output each time and repeating the same percent so
    // the caller sees the work is still going on.
    while (!p.waitForFinished(200)) {
        out += p.readAllStandardOutput();
        if (progress) progress->gauge(percent);
    }
    out += p.readAllStandardOutput();
    if (output) *output = QString::fromLocal8Bit(out);
    // Success needs a normal exit with code 0; otherwise the error is the program's standard error
    // or, when that is empty, its exit code.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    if (error) {
        const QString out = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        *error =
            name + u": "_qs + (out.isEmpty() ? QStringLiteral("ended with code %1").arg(p.exitCode()) : out);
    }
    return false;
}

}  // namespace

DatabaseBackup::DatabaseBackup(QString dataDir, ConnectionSettings settings)
    : m_dataDir(QDir::cleanPath(std::move(dataDir))), m_settings(std::move(settings)) {}

DatabaseBackup::DatabaseBackup(const Home& home)
    : DatabaseBackup(home.dataDir(), ConnectionSettings::forHome(home)) {}

QString DatabaseBackup::backupDir() const {
    return m_dataDir + u"/backup"_qs;
}

QString DatabaseBackup::databaseCopyPath() const {
    // The SQLite copy keeps the live file's name; a server dump always goes to trelvax.dump in the
    // backup folder.
    if (m_settings.kind == DbKind::SQLite)
        return backupDir() + u'/' + QFileInfo(m_settings.sqlitePath).fileName();
    return backupDir() + u"/trelvax.dump"_qs;
}

QString DatabaseBackup::serverConnectionString() const {
    QStringList parts;
    auto add = [&](const QString& key, const QString& value) {
        // Empty values are left out; the port is always present because it is a number.
        if (!value.isEmpty()) parts << key + u'=' + quoteConnValue(value);
    };
    add(u"host"_qs, m_settings.host);
    add(u"port"_qs, QString::number(m_settings.port));
    add(u"dbname"_qs, m_settings.database);
    add(u"user"_qs, m_settings.user);
    // Only keys of lowercase letters and underscores pass. Example: options
    // "sslmode=require;password=x;Bad=1" add only sslmode='require', followed by
    // connect_timeout='10'.
    static const QRegularExpression key(u"^[a-z_]+$"_qs);
    bool timeout = false;
    for (const QString& opt : m_settings.options.split(u';', Qt::SkipEmptyParts)) {
        const QString k = opt.section(u'=', 0, 0).trimmed();
        // A password never goes on a command line, where every user of the machine can read it.
        if (!key.match(k).hasMatch() || k == u"password") continue;
        timeout |= k == u"connect_timeout";
        // Everything after the first '=' is the value, so a value may itself contain '='.
        add(k, opt.section(u'=', 1).trimmed());
    }
    if (!timeout) add(u"connect_timeout"_qs, u"10"_qs);
    return parts.join(u' ');
}

bool DatabaseBackup::backup(MaintenanceProgress* progress, QString* error) {
    // Counts the data files copied by this run only.
    m_filesCopied = 0;
    if (!QDir().mkpath(backupDir())) {
        if (error) *error = u"Unable to create "_qs + QDir::toNativeSeparators(backupDir());
        return false;
    }
    if (progress) progress->gauge(0);
    bool ok;
    if (m_settings.kind == DbKind::SQLite) {
        ok = backupSqlite(progress, error);
    } else {
        const QString target = databaseCopyPath();
        // The dump goes to a ".part" file and replaces the target only after pg_restore can list
        // it; the part file is removed in every case, which does nothing once it has been moved.
        ok = backupServer(target + u".part"_qs, error) && replaceFile(target + u".part"_qs, target, error);
        QFile::remove(target + u".part"_qs);
    }
    // Data files are copied only after the database copy succeeded, and they fill progress from 70
    // to 100.
    ok = ok && copyDataFiles(progress, error);
    if (progress) progress->gauge(-1);
    return ok;
}

bool DatabaseBackup::backupSqlite(MaintenanceProgress* progress, QString* error) {
    const QString source = m_settings.sqlitePath;
    if (!QFileInfo::exists(source)) {
        if (error) *error = u"There is no database at "_qs + QDir::toNativeSeparators(source);
        return false;
    }
    const QString target = databaseCopyPath();
    const QString part = target + u".part"_qs;
    // Clears a part file and its journals left by an interrupted run.
    removeSqliteFile(part);
    {
        SqliteHandle from, to;
        if (!from.open(source, SQLITE_OPEN_READWRITE, error) ||
            !to.open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
            return false;
        if (progress) progress->gauge(10);
        QString message;
        // The copy is kept only if quick_check passes on it; on failure it is closed before its
        // files are removed.
        if (!copyDatabase(from, to, &message) || !to.sound(&message)) {
            if (error) *error = u"The database could not be copied: "_qs + message;
            to.close();
            removeSqliteFile(part);
            return false;
        }
    }
    if (progress) progress->gauge(70);
    // Journal files of an earlier copy would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) QFile::remove(target + QLatin1String(suffix));
    return replaceFile(part, target, error);
}

bool DatabaseBackup::backupServer(const QString& target, QString* error) {
    // Any earlier file at target is removed first. pg_restore then lists the new dump, which
    // checks that it can be read back; neither step reports progress.
    QFile::remove(target);
    return runProgram(u"pg_dump"_qs,
                      {u"--format=custom"_qs, u"--no-password"_qs, u"--file="_qs + target,
                       u"--dbname="_qs + serverConnectionString()},
                      nullptr, 0, error) &&
           runProgram(u"pg_restore"_qs, {u"--list"_qs, target}, nullptr, 0, error);
}

bool DatabaseBackup::copyDataFiles(MaintenanceProgress* progress, QString* error) {
    // Everything under the data directory but the backup itself and the live database files.
    QStringList skip;
    const QFileInfo db(m_settings.sqlitePath);
    // Live files are skipped only when the SQLite file sits directly in the data directory;
    // otherwise nothing needs skipping.
    if (m_settings.kind == DbKind::SQLite && QDir(db.absolutePath()) == QDir(m_dataDir))
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            skip << db.fileName() + QLatin1String(suffix);

    QStringList files;
    // Walks the tree in name order, building paths relative to the data directory. Symbolic links
    // are neither followed nor copied, and the top-level "backup" folder is left out so a backup
    // never copies itself.
    std::function<void(const QString&)> collect = [&](const QString& rel) {
        const QDir dir(rel.isEmpty() ? m_dataDir : m_dataDir + u'/' + rel);
        for (const QFileInfo& fi :
             dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (fi.isSymLink()) continue;
            const QString path = rel.isEmpty() ? fi.fileName() : rel + u'/' + fi.fileName();
            if (fi.isDir()) {
                if (!(rel.isEmpty() && fi.fileName() == u"backup")) collect(path);
            } else if (!(rel.isEmpty() && skip.contains(fi.fileName()))) {
                files << path;
            }
        }
    };
    collect(QString());

    QStringList failed;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QFileInfo from(m_dataDir + u'/' + files[i]);
        const QString to = backupDir() + u'/' + files[i];
        const QFileInfo old(to);
        // A copy with the same size and modification time counts as current and is skipped;
        // copyFile sets that time.
        if (old.exists() && old.size() == from.size() && old.lastModified() == from.lastModified()) continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        QString why;
        if (copyFile(from, to, &why))
            ++m_filesCopied;
        else
            failed << QDir::toNativeSeparators(files[i]) + u" ("_qs + why + u')';
        // Example: the 3rd of 10 files gives 70 + 30*3/10 = 79. A failed file does not stop the
        // loop; every failure is named at the end.
        if (progress) progress->gauge(70 + int(30 * (i + 1) / files.size()));
    }
    if (failed.isEmpty()) return true;
    if (error) *error = u"These files could not be copied: "_qs + failed.join(u", "_qs);
    return false;
}

bool DatabaseBackup::inUse(QString* error) const {
    if (m_settings.kind == DbKind::SQLite) {
        // With no file there is nothing to be busy; an open failure is reported through error but
        // returns false.
        if (!QFileInfo::exists(m_settings.sqlitePath)) return false;
        SqliteHandle h;
        if (!h.open(m_settings.sqlitePath, SQLITE_OPEN_READWRITE, error)) return false;
        bool busy = false;
        QString message;
        // A failure that is not busy is passed on, so a caller can tell "free" from "could not
        // tell"; the lock is released when h goes out of scope.
        if (!lockExclusively(h, &busy, &message) && !busy && error) *error = message;
        return busy;
    }
    // A fresh unique connection name keeps this check from clashing with any other connection.
    const QString name = u"in-use-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool busy = false;
    {
        OpenedDatabase o = openDatabase(m_settings, name);
        if (!o.ok()) {
            if (error) *error = o.error;
        } else {
            QSqlQuery q(o.db);
            // Counts other client sessions on the same database, leaving out this check's own
            // session.
            if (q.exec(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND pid <> pg_backend_pid() AND backend_type = 'client backend'"_qs) &&
                q.next())
                busy = q.value(0).toInt() > 0;
            else if (error)
                *error = q.lastError().text();
        }
        // The connection is closed and o leaves scope before removeDatabase, because the name must
        // no longer be in use when it is removed.
        o.db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return busy;
}

bool DatabaseBackup::restore(const QString& copyPath, MaintenanceProgress* progress, QString* error) {
    if (!QFileInfo(copyPath).isFile()) {
        if (error) *error = u"There is no backup at "_qs + QDir::toNativeSeparators(copyPath);
        return false;
    }
    if (progress) progress->gauge(0);
    const bool ok = m_settings.kind == DbKind::SQLite ? restoreSqlite(copyPath, progress, error)
                                                      : restoreServer(copyPath, progress, error);
    if (progress) progress->gauge(-1);
    return ok;
}

bool DatabaseBackup::restoreSqlite(const QString& copyPath, MaintenanceProgress* progress, QString* error) {
    const QString live = m_settings.sqlitePath;
    // Resolved paths are compared, so a link or a relative path to the live file is caught too.
    if (QFileInfo(copyPath).canonicalFilePath() == QFileInfo(live).canonicalFilePath()) {
        if (error) *error = u"The backup to restore is the database itself."_qs;
        return false;
    }
    // Checked before the database is touched: only a sound Trelvax database replaces it.
    SqliteHandle copy;
    QString message;
    // Opened read-only, so checking cannot alter the backup.
    if (!copy.open(copyPath, SQLITE_OPEN_READONLY, &message) || !copy.isTrelvaxDatabase(&message)) {
        if (error)
            *error = QDir::toNativeSeparators(copyPath) + u" is not a sound copy of a Trelvax database"_qs +
                     (message.isEmpty() ? u"."_qs : u": "_qs + message + u'.');
        return false;
    }
    if (progress) progress->gauge(10);

    QDir().mkpath(QFileInfo(live).absolutePath());
    SqliteHandle target;
    bool busy = false;
    // The live file is created if missing, then locked exclusively, and stays locked through both
    // copies below, so no one can open it in the middle of the restore.
    if (!target.open(live, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error) ||
        !lockExclusively(target, &busy, error))
        return false;

    // The database as it stands goes beside the backup first: a restore loses nothing for good.
    QDir().mkpath(backupDir());
    // Example: a live trelvax.db is kept as backup/trelvax.before-restore.db; completeBaseName
    // drops only the last suffix.
    const QString before =
        backupDir() + u"/"_qs + QFileInfo(live).completeBaseName() + u".before-restore.db"_qs;
    removeSqliteFile(before + u".part"_qs);
    {
        SqliteHandle keep;
        if (!keep.open(before + u".part"_qs, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)) return false;
        // The state to keep is copied through the locked target connection itself.
        if (!copyDatabase(target, keep, &message)) {
            if (error) *error = u"The database as it stands could not be kept: "_qs + message;
            keep.close();
            removeSqliteFile(before + u".part"_qs);
            return false;
        }
    }
    // Journals of an earlier kept copy are removed before the new one takes its name.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) QFile::remove(before + QLatin1String(suffix));
    if (!replaceFile(before + u".part"_qs, before, error)) return false;
    if (progress) progress->gauge(40);

    // The backup is written into the live file through the held connection; if this fails, the
    // kept file still holds the previous state.
    if (!copyDatabase(copy, target, &message) || !target.sound(&message)) {
        if (error) *error = u"The backup could not be restored: "_qs + message;
        return false;
    }
    if (progress) progress->gauge(100);
    return true;
}

bool DatabaseBackup::restoreServer(const QString& copyPath, MaintenanceProgress* progress, QString* error) {
    QString message, listing;
    // The listing both shows that the file is a pg_restore archive and names its tables for the
    // check below.
    if (!runProgram(u"pg_restore"_qs, {u"--list"_qs, copyPath}, nullptr, 0, &message, &listing)) {
        if (error) *error = QDir::toNativeSeparators(copyPath) + u" is not a database backup: "_qs + message;
        return false;
    }
    // A dump of some other database never replaces the dealer's.
    QStringList missing;
    for (const QString& name : coreTableNames()) {
        // The lowered table name must appear as a whole word after "TABLE" and one more word.
        const QRegularExpression table(u"\\bTABLE \\S+ "_qs + name.toLower() + u"\\b"_qs);
        if (!table.match(listing).hasMatch()) missing << name;
    }
    if (!missing.isEmpty()) {
        if (error)
            *error = QDir::toNativeSeparators(copyPath) +
                     u" is not a backup of a Trelvax database: it lacks the table "_qs +
                     missing.join(u", "_qs) + u'.';
        return false;
    }
    message.clear();
    // An error from the check itself also stops the restore, since it is then unknown whether
    // others are connected.
    if (inUse(&message)) {
        if (error) *error = kInUse;
        return false;
    }
    if (!message.isEmpty()) {
        if (error) *error = message;
        return false;
    }
    QDir().mkpath(backupDir());
    const QString before = backupDir() + u"/trelvax.before-restore.dump"_qs;
    // backupServer removes any earlier before-restore dump and writes the current state in its
    // place.
    if (!backupServer(before, &message)) {
        if (error) *error = u"The database as it stands could not be kept: "_qs + message;
        return false;
    }
    // The restore below drops existing objects before recreating them, skips ownership changes,
    // stops at the first error, and reports 60 percent while it runs.
    if (progress) progress->gauge(40);
    // One transaction: the database is either wholly the backup's or left as it was.
    return runProgram(
        u"pg_restore"_qs,
        {u"--clean"_qs, u"--if-exists"_qs, u"--no-owner"_qs, u"--single-transaction"_qs,
         u"--exit-on-error"_qs, u"--no-password"_qs, u"--dbname="_qs + serverConnectionString(), copyPath},
        progress, 60, error);
}

}  // namespace trelvax
