/*
 * Rebuilds a damaged embedded database file into a fresh file beside it and swaps that file into
 * place. run refuses a server database, a missing file and a file another connection has open. It
 * then opens the damaged file and a new ".salvage.db" through thin sqlite handles, and recover
 * copies into one transaction the tables, each table's readable rows, the AUTOINCREMENT counters,
 * the other schema objects and user_version. After an integrity check the damaged file is renamed
 * with a timestamp and the new file takes the live path; a failure before that deletes the partial
 * file.
 */
#include "databasesalvage.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <optional>

#include "databasebackup.h"
#include "safefile.h"

namespace trelvax {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Embedded double quotes are doubled, so a name like a"b becomes "a""b" and is read as one
// identifier.
QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', u"\"\""_qs) + u'"';
}

// A plain handle on a database file with the few calls the salvage needs.
class Handle {
public:
    // A failed open may still return a handle that has to be closed; close() drops it, so ok()
    // reports false. The five-second busy timeout lets statements wait on another connection's
    // lock instead of failing at once.
    Handle(const QString& path, int flags) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) close();
        if (m_db) sqlite3_busy_timeout(m_db, 5000);
    }
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool ok() const { return m_db != nullptr; }
    sqlite3* get() const { return m_db; }
    QString message() const {
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"cannot be opened"_qs;
    }

    bool exec(const QString& sql) {
        return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The first column of every row; false when the statement fails part way.
    bool lines(const QString& sql, QStringList* out) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            *out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        // SQLITE_DONE separates a full read from one stopped by an error such as a corrupt page;
        // rows read before the error stay in *out.
        return rc == SQLITE_DONE;
    }
    // Returns -1 when the count cannot be read, for instance over damaged pages; summary() then
    // leaves out the "of" figure.
    qint64 count(const QString& table) {
        QStringList n;
        return lines(u"SELECT COUNT(*) FROM "_qs + quoted(table), &n) && !n.isEmpty() ? n.first().toLongLong()
                                                                                      : -1;
    }

private:
    void close() {
        if (m_db) sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    sqlite3* m_db = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const QString& sql) {
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_st, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_st; }
    bool ok() const { return m_st != nullptr; }

private:
    sqlite3_stmt* m_st = nullptr;
};

// The rows of one table, read in row-number order. Where a page cannot be read the scan starts
// again past it: the table's upper pages still lead to every leaf that is whole, and only the rows
// of the destroyed pages are lost.
class RowCopier {
public:
    RowCopier(Handle& from, Handle& to, const QString& table, int columns)
        : m_from(from), m_to(to), m_table(table), m_columns(columns) {}

    qint64 copy() {
        QStringList marks;
        // There is one mark more than the column count, for the rowid: with 3 columns the insert
        // has 4 marks.
        for (int i = 0; i <= m_columns; ++i) marks << u"?"_qs;
        Statement insertWithKey(m_to.get(), u"INSERT INTO "_qs + quoted(m_table) + u" (rowid, "_qs +
                                                columnList() + u") VALUES ("_qs + marks.join(u", "_qs) +
                                                u')');
        Statement scan(m_from.get(),
                       u"SELECT rowid, * FROM "_qs + quoted(m_table) + u" WHERE rowid > ? ORDER BY rowid"_qs);
        if (!scan.ok() || !insertWithKey.ok()) return 0;
        // Starting below every possible rowid means negative row numbers are read too.
        qint64 from = std::numeric_limits<qint64>::min();
        qint64 copied = 0;
        for (;;) {
            sqlite3_reset(scan.get());
            sqlite3_bind_int64(scan.get(), 1, from);
            int rc;
            while ((rc = sqlite3_step(scan.get())) == SQLITE_ROW) {
                from = sqlite3_column_int64(scan.get(), 0);
                for (int i = 0; i <= m_columns; ++i)
                    sqlite3_bind_value(insertWithKey.get(), i + 1, sqlite3_column_value(scan.get(), i));
                // A row the new table rejects, such as one that breaks a constraint, is skipped
                // and not counted.
                if (sqlite3_step(insertWithKey.get()) == SQLITE_DONE) ++copied;
                sqlite3_reset(insertWithKey.get());
            }
            // Any other code means a page could not be read; the scan resumes past it.
            if (rc == SQLITE_DONE) return copied;
            // A damaged page: go on from the first row number whose rows can be read again.
            const std::optional<qint64> next = readableAfter(from);
            if (!next) return copied;
            from = *next;
        }
    }

private:
    QString columnList() const {
        QStringList names;
        sqlite3_stmt* st = nullptr;
        // Names come from the target table in cid order, which matches SELECT * on the source,
        // since the target was created from the source's own SQL.
        sqlite3_prepare_v2(m_to.get(),
                           (u"SELECT name FROM pragma_table_info("_qs + u'\'' +
                            QString(m_table).replace(u'\'', u"''"_qs) + u"') ORDER BY cid"_qs)
                               .toUtf8()
                               .constData(),
                           -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            names << quoted(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        return names.join(u", "_qs);
    }

    // Whether the rows after `key` can be read, and are any: nullopt for a damaged page.
    std::optional<bool> probe(qint64 key) {
        Statement s(m_from.get(), u"SELECT rowid FROM "_qs + quoted(m_table) +
                                      u" WHERE rowid > ? ORDER BY rowid LIMIT 1"_qs);
        sqlite3_bind_int64(s.get(), 1, key);
        // A row or a clean end means the path to the next row read without error; any error code
        // means the probe hit a damaged page.
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        return std::nullopt;
    }

    // The smallest row number past `failed` after which the table reads again; nullopt when nothing
    // readable follows.
    std::optional<qint64> readableAfter(qint64 failed) {
        constexpr qint64 kMax = std::numeric_limits<qint64>::max();
        qint64 bad = failed, good = failed;
        std::optional<bool> found;
        // Probes at failed+1, +2, +4, +8 and so on until one reads cleanly, capping step and key
        // at the int64 maximum so neither overflows. For example, failed 100 probes 101, 102, 104,
        // 108; if only 108 reads, the gap from 104 to 108 is narrowed next.
        for (qint64 step = 1;; step = step > kMax / 2 ? kMax : step * 2) {
            good = failed > kMax - step ? kMax : failed + step;
            found = probe(good);
            if (found) break;
            bad = good;
            if (good == kMax) return std::nullopt;
        }
        // The probe read cleanly but found no later rows, so nothing is left to copy.
        if (!*found) return std::nullopt;
        // Narrow the gap, so that no row of a whole page after the damage is skipped.
        while (good - bad > 1) {
            // The test is whether the probe read cleanly, not whether rows follow: an optional
            // holding false still moves good. With bad 104 and good 108, mid 106 is probed, then
            // 105 or 107, and the search ends when good is bad + 1.
            const qint64 mid = bad + (good - bad) / 2;
            if (probe(mid))
                good = mid;
            else
                bad = mid;
        }
        return good;
    }

    Handle& m_from;
    Handle& m_to;
    QString m_table;
    int m_columns;
};

void removeDatabaseFiles(const QString& path) {
    // The write-ahead, shared-memory and rollback journal files go too, so a stale journal is
    // never left paired with a new file.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

struct SchemaEntry {
    QString type, name, sql;
};

// Reads what the damaged file can still give into the new one: its tables with every readable
// row, then its indexes, triggers and views, its numbering and its layout version.
bool recover(Handle& from, Handle& to, SalvageResult* r, QString* error) {
    std::vector<SchemaEntry> schema;
    {
        // Tables sort first, so their rows are copied before indexes, triggers and views exist.
        // Entries without SQL and internal sqlite_ objects are skipped, because sqlite creates
        // those itself.
        Statement s(from.get(),
                    u"SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                    "AND name NOT LIKE 'sqlite_%' ORDER BY type = 'table' DESC, rowid"_qs);
        int rc = SQLITE_ERROR;
        while (s.ok() && (rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            auto text = [&](int i) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), i)));
            };
            schema.push_back({text(0), text(1), text(2)});
        }
        // Without the schema list nothing can be rebuilt, so this is the one read failure that
        // stops the salvage.
        if (rc != SQLITE_DONE) {
            *error = u"The list of the database's tables cannot be read ("_qs + from.message() +
                     u"); nothing can be recovered from this file."_qs;
            return false;
        }
    }
    // With the journal and syncing off and one transaction, no journal write or sync happens per
    // insert; the file is discarded on any failure anyway.
    if (!to.exec(u"PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN"_qs)) {
        *error = to.message();
        return false;
    }
    QStringList lost;
    for (const SchemaEntry& e : schema) {
        if (e.type != u"table") continue;
        if (!to.exec(e.sql)) {
            lost << e.name + u" ("_qs + to.message() + u')';
            continue;
        }
        QStringList columns;
        to.lines(
            u"SELECT name FROM pragma_table_info('"_qs + QString(e.name).replace(u'\'', u"''"_qs) + u"')"_qs,
            &columns);
        const qint64 recovered = RowCopier(from, to, e.name, int(columns.size())).copy();
        // The damaged file's count is read after the copy and is -1 when that table cannot be
        // counted there.
        r->counts.push_back({e.name, recovered, from.count(e.name)});
    }
    {
        // Numbers drawn before are never drawn again, even those of rows that were lost.
        Statement seq(from.get(), u"SELECT name, seq FROM sqlite_sequence"_qs);
        Statement raise(to.get(), u"UPDATE sqlite_sequence SET seq = MAX(seq, ?2) WHERE name = ?1"_qs);
        Statement put(to.get(), u"INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"_qs);
        // Each counter raises the existing row, keeping the larger value, or is inserted when the
        // update matched no row, so a counter never goes down.
        while (seq.ok() && raise.ok() && put.ok() && sqlite3_step(seq.get()) == SQLITE_ROW) {
            for (sqlite3_stmt* st : {raise.get(), put.get()}) {
                sqlite3_bind_value(st, 1, sqlite3_column_value(seq.get(), 0));
                sqlite3_bind_value(st, 2, sqlite3_column_value(seq.get(), 1));
            }
            sqlite3_step(raise.get());
            sqlite3_reset(raise.get());
            if (sqlite3_changes(to.get()) == 0) {
                sqlite3_step(put.get());
                sqlite3_reset(put.get());
            }
        }
    }
    // These objects are created after the rows, so each index is built once over the copied data
    // and no trigger fires during the copy.
    for (const SchemaEntry& e : schema)
        if (e.type != u"table" && !to.exec(e.sql)) lost << e.name + u" ("_qs + to.message() + u')';
    QStringList version;
    if (from.lines(u"PRAGMA user_version"_qs, &version) && !version.isEmpty())
        to.exec(u"PRAGMA user_version = "_qs + QString::number(version.first().toInt()));
    if (!to.exec(u"COMMIT"_qs)) {
        *error = to.message();
        return false;
    }
    r->notRecovered = lost;
    return true;
}

}  // namespace

QString SalvageResult::summary() const {
    QStringList lines;
    for (const TableCount& c : counts) {
        QString line = c.table + u": "_qs + QString::number(c.recovered) + u" rows recovered"_qs;
        // For example, "orders: 950 rows recovered of 1000"; the "of" part appears only when the
        // old count was readable and differs.
        if (c.before >= 0 && c.before != c.recovered) line += u" of "_qs + QString::number(c.before);
        lines << line;
    }
    if (!notRecovered.isEmpty()) lines << u"Not recovered: "_qs + notRecovered.join(u", "_qs);
    lines << u"The recovered database is "_qs + native(databasePath) + u"; the damaged file is kept as "_qs +
                 native(damagedPath) + u'.';
    return lines.join(u'\n');
}

DatabaseSalvage::DatabaseSalvage(ConnectionSettings settings) : m_settings(std::move(settings)) {}

SalvageResult DatabaseSalvage::run(MaintenanceProgress* progress) {
    SalvageResult r;
    if (m_settings.kind != DbKind::SQLite) {
        r.error =
            u"The salvage is for the embedded database; a PostgreSQL server is mended with its own tools."_qs;
        return r;
    }
    const QString live = QFileInfo(m_settings.sqlitePath).absoluteFilePath();
    if (!QFileInfo(live).isFile()) {
        r.error = u"There is no database at "_qs + native(live) + u'.';
        return r;
    }
    QString message;
    // The salvage goes ahead only when no other connection has the file open. When inUse cannot
    // tell, it returns false and the salvage proceeds.
    if (DatabaseBackup(QFileInfo(live).absolutePath(), m_settings).inUse(&message)) {
        r.error =
            u"The database is in use: every other user must close Trelvax before it can be salvaged."_qs;
        return r;
    }
    if (progress) progress->gauge(0);
    const QFileInfo info(live);
    // For example, data/trelvax.db gives data/trelvax.salvage.db; any leftover from an earlier run
    // is deleted first.
    const QString part = info.absolutePath() + u'/' + info.completeBaseName() + u".salvage.db"_qs;
    removeDatabaseFiles(part);
    {
        // Both handles live in this block, so both files are closed before they are renamed or
        // removed below.
        Handle from(live, SQLITE_OPEN_READWRITE);
        Handle to(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!from.ok() || !to.ok()) {
            r.error =
                native(from.ok() ? part : live) + u": "_qs + (from.ok() ? to.message() : from.message());
        } else if (recover(from, to, &r, &r.error)) {
            if (progress) progress->gauge(80);
            QStringList check;
            // Only a single "ok" row passes. Otherwise up to five problem lines go into the error,
            // or sqlite's message when no lines came back.
            if (!to.lines(u"PRAGMA integrity_check"_qs, &check) || check != QStringList{u"ok"_qs})
                r.error = u"The recovered database does not pass its check: "_qs +
                          (check.isEmpty() ? to.message() : check.mid(0, 5).join(u"; "_qs));
        }
    }
    if (!r.error.isEmpty()) {
        removeDatabaseFiles(part);
        if (progress) progress->gauge(-1);
        return r;
    }

    // The damaged file, with its journal, keeps a name of its own; the new one takes its place.
    r.damagedPath = info.absolutePath() + u'/' + info.completeBaseName() + u".damaged-"_qs +
                    QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_qs) + u".db"_qs;
    // Each side file moves under the same yyyyMMdd-HHmmss name plus its suffix. Only a failed move
    // of the main file stops the salvage; a side file that will not move stays where it is.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString from = live + QLatin1String(suffix);
        if (QFileInfo::exists(from) && !QFile::rename(from, r.damagedPath + QLatin1String(suffix)) &&
            *suffix == 0) {
            r.error = u"The damaged database could not be moved aside; the recovered one is "_qs +
                      native(part) + u'.';
            return r;
        }
    }
    QString why;
    // On failure only the main damaged file is renamed back to the live name; its moved side files
    // keep the damaged name.
    if (!SafeFile::replaceWith(part, live, &why)) {
        QFile::rename(r.damagedPath, live);
        r.error = u"The recovered database could not take the damaged one's place: "_qs + why;
        return r;
    }
    r.databasePath = live;
    if (progress) progress->gauge(-1);
    r.ok = true;
    return r;
}

}  // namespace trelvax
