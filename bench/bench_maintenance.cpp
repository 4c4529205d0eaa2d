// Times the maintenance runs on a large embedded database of an older layout: the structure
// update (a rebuild of Customer), the repair pass, and the backup, the last beside the sqlite3
// command line's own backup of the same file.
//   bench_maintenance [contacts]   (default 200000)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "connection.h"
#include "databasebackup.h"
#include "structureupdate.h"
#include "tablerepair.h"

using namespace trelvax;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int contacts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    QTextStream out(stdout);
    QTemporaryDir dir;
    // Setting a non-empty KEEP environment variable keeps the directory and prints its path, so
    // the database can be inspected after the run.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP"));
    if (!dir.autoRemove()) out << dir.path() << Qt::endl;
    const QString dbPath = dir.path() + u"/data/trelvax.db"_qs;
    // The data directory is created first because SQLite does not create missing directories, and
    // the backup below is pointed at this directory.
    QDir().mkpath(dir.path() + u"/data"_qs);
    const ConnectionSettings settings = ConnectionSettings::sqlite(dbPath);
    {
        // The inner scope makes sure the query and connection are gone before removeDatabase is
        // called under the same name.
        OpenedDatabase o = openDatabase(settings, u"bench"_qs);
        if (!o.ok()) {
            out << o.error << Qt::endl;
            return 1;
        }
        QSqlQuery q(o.db);
        // An older-layout Customer table with only a few columns, which the structure update below
        // has to rebuild.
        q.exec(
            u"CREATE TABLE Customer (CustID INTEGER PRIMARY KEY AUTOINCREMENT, CompanyName TEXT, Fname TEXT, "
            "Lname TEXT, City TEXT, State TEXT, Zip TEXT, Email TEXT, Notes TEXT, MailingList TEXT DEFAULT 'N')"_qs);
        // One transaction around all the inserts; without it, each insert would commit on its own
        // and filling 200000 rows would take far longer.
        o.db.transaction();
        q.prepare(
            u"INSERT INTO Customer (CompanyName, Fname, Lname, City, State, Zip, Email, Notes) "
            "VALUES (?, 'Ann', 'Archer', ?, 'OH', ?, 'ann@example.com', ?)"_qs);
        for (int i = 0; i < contacts; ++i) {
            q.bindValue(0, QStringLiteral("Company %1").arg(i));
            // Cities repeat every 500 contacts, and Zip runs from 10000 to 99998 (i % 89999 added
            // to 10000).
            q.bindValue(1, QStringLiteral("City %1").arg(i % 500));
            q.bindValue(2, QString::number(10000 + i % 89999));
            q.bindValue(
                3, QStringLiteral("Called about the lathe; wants a quote for tooling. Visit %1.").arg(i));
            q.exec();
        }
        o.db.commit();
        // Releases the insert statement before the maintenance passes work on the same connection.
        q.finish();
        out << "contacts: " << contacts << ", database " << QFileInfo(dbPath).size() / (1024 * 1024) << " MiB"
            << Qt::endl;

        QElapsedTimer t;
        t.start();
        const StructureUpdateResult r = StructureUpdate(o.db, Dialect()).run();
        out << "structure update (rebuild of Customer, every other table created): " << t.elapsed() << " ms"
            << (r.ok ? "" : " FAILED") << Qt::endl;
        t.restart();
        // A second run on the already updated database measures what the update costs when there
        // is nothing left to change.
        StructureUpdate(o.db, Dialect()).run();
        out << "second update (nothing to do): " << t.elapsed() << " ms" << Qt::endl;
        t.restart();
        const RepairResult rr = TableRepair(o.db, Dialect()).run();
        out << "repair pass (check, reindex, compaction): " << t.elapsed() << " ms"
            << (rr.ok() ? "" : " FAILED") << Qt::endl;
        o.db.close();
    }
    QSqlDatabase::removeDatabase(u"bench"_qs);

    QElapsedTimer t;
    t.start();
    // The backup runs only after the bench connection has been closed and removed.
    DatabaseBackup backup(dir.path() + u"/data"_qs, settings);
    QString error;
    const bool ok = backup.backup(nullptr, &error);
    out << "backup: " << t.elapsed() << " ms" << (ok ? "" : " FAILED") << Qt::endl;
    const QString sqlite3 = QStandardPaths::findExecutable(u"sqlite3"_qs);
    if (!sqlite3.isEmpty()) {
        t.restart();
        // QProcess::execute blocks until sqlite3 exits; its exit code is not checked, so only the
        // time is reported.
        QProcess::execute(sqlite3, {dbPath, u".backup '"_qs + dir.path() + u"/cli-copy.db'"_qs});
        out << "sqlite3 .backup of the same file: " << t.elapsed() << " ms" << Qt::endl;
    }
    return 0;
}
