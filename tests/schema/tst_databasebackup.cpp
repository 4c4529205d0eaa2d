// The backup copies a live database while another program writes to it; the copy restores to a
// sound database with every row committed before the backup began. Restoring needs the database
// to itself.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include "catalogue.h"
#include "databasebackup.h"
#include "schemabuilder.h"
#include "testsupport.h"

using namespace trelvax;

namespace {

// The second program of the test: this executable started with --writer. It inserts one row per
// transaction and prints each number once its transaction is committed.
int runWriter(int argc, char** argv) {
    // The arguments are argv[1] --writer, then "sqlite" and the file path, or the server's host,
    // port, user and database. The writer exits 3 if the database does not open and 4 on a failed
    // insert.
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    ConnectionSettings s;
    if (a.value(2) == u"sqlite") {
        s = ConnectionSettings::sqlite(a.value(3));
    } else {
        s.kind = DbKind::PostgreSQL;
        s.host = a.value(3);
        s.port = a.value(4).toInt();
        s.user = a.value(5);
        s.database = a.value(6);
    }
    OpenedDatabase o = openDatabase(s, u"writer"_qs);
    if (!o.ok()) return 3;
    QTextStream out(stdout);
    QSqlQuery q(o.db);
    // CompID carries the row's number, so the restored rows can be checked for gaps.
    q.prepare(u"INSERT INTO Customer (CompanyName, CompID) VALUES ('writer', ?)"_qs);
    // The limit is far above what the test waits for; the parent kills the writer long before it
    // is reached.
    for (int n = 1; n <= 200000; ++n) {
        q.bindValue(0, n);
        if (!q.exec()) {
            QTextStream(stderr) << q.lastError().text() << Qt::endl;
            return 4;
        }
        // A number is printed only after exec returns, and endl flushes it, so the parent never
        // sees a number whose row is not yet committed.
        out << n << Qt::endl;
    }
    return 0;
}

// Runs this executable as a child writer and tracks the last number it printed. Because the
// numbers rise by one from 1, that number is also the count of rows the child has committed.
class Writer {
public:
    // Passes the settings in the order runWriter reads them back.
    explicit Writer(const ConnectionSettings& s) {
        QStringList args{u"--writer"_qs};
        if (s.kind == DbKind::SQLite)
            args << u"sqlite"_qs << s.sqlitePath;
        else
            args << u"postgres"_qs << s.host << QString::number(s.port) << s.user << s.database;
        m_p.start(QCoreApplication::applicationFilePath(), args);
    }
    ~Writer() { stop(); }
    // Waits until the writer has committed at least n rows; returns the last number seen.
    int waitFor(int n) {
        // At most 600 rounds of up to 100 ms, about a minute, then returns whatever was seen, even
        // if it is below n.
        for (int i = 0; i < 600 && read() < n; ++i) m_p.waitForReadyRead(100);
        return m_last;
    }
    int read() {
        m_p.waitForReadyRead(50);  // take in what the pipe holds by now
        while (m_p.canReadLine()) m_last = m_p.readLine().trimmed().toInt();
        return m_last;
    }
    // After the kill, the loop drains the lines already in the pipe, so m_last counts every row
    // announced before the process died.
    void stop() {
        if (m_p.state() == QProcess::NotRunning) return;
        m_p.kill();
        m_p.waitForFinished();
        while (m_p.canReadLine()) m_last = m_p.readLine().trimmed().toInt();
    }
    QString errors() { return QString::fromLocal8Bit(m_p.readAllStandardError()); }

private:
    QProcess m_p;
    int m_last = 0;
};

// For SQLite the data folder is the one holding the database file, and for the server it is a data
// folder under scratch.
QString dataDirOf(const test::TestDatabase& tdb, const QTemporaryDir& scratch) {
    return tdb.settings().kind == DbKind::SQLite ? QFileInfo(tdb.settings().sqlitePath).absolutePath()
                                                 : scratch.path() + u"/data"_qs;
}

// Creates any missing parent folders, and returns true only when every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as an empty array.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestDatabaseBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backupWhileWritingRestoresEveryCommittedRow_data() { test::addBackendColumn(); }
    void backupWhileWritingRestoresEveryCommittedRow() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QTemporaryDir scratch;
        const QString data = dataDirOf(tdb, scratch);
        // Enough data that the copy takes a while, and the other files of the data directory.
        QVERIFY(tdb.db().transaction());
        {
            QSqlQuery q(tdb.db());
            q.prepare(u"INSERT INTO Customer (CompanyName, Notes) VALUES (?, ?)"_qs);
            for (int i = 0; i < 20000; ++i) {
                q.bindValue(0, QStringLiteral("Seed %1").arg(i));
                q.bindValue(1, QString(800, QChar(u'a' + i % 26)));
                QVERIFY(q.exec());
            }
        }
        QVERIFY(tdb.db().commit());
        // A TRUNCATE checkpoint moves the write-ahead log into the main file and empties the log.
        if (tdb.settings().kind == DbKind::SQLite) tdb.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_qs);
        // Two other files, one in a subfolder with a space in its name, must be copied alongside
        // the database.
        QVERIFY(writeFile(data + u"/Quote.docx"_qs, "template bytes"));
        QVERIFY(writeFile(data + u"/Docs/Letter 1.docx"_qs, "letter bytes"));

        Writer writer(tdb.settings());
        // Fifty committed rows show that the writer is running before the backup starts.
        QVERIFY2(writer.waitFor(50) >= 50, qPrintable(writer.errors()));
        // Every row up to committedBefore was committed before the backup began, so the restore
        // must bring back at least this many.
        const int committedBefore = writer.read();
        DatabaseBackup backup(data, tdb.settings());
        QString error;
        QVERIFY2(backup.backup(nullptr, &error), qPrintable(error));
        const int after = writer.read();
        // Waiting for 30 more rows, and then requiring committedInAll > after, shows that rows
        // were committed after the backup, so their absence from the restore can be checked.
        writer.waitFor(after + 30);
        writer.stop();
        const int committedInAll = writer.read();
        QVERIFY(committedInAll > after);

        QVERIFY(QFileInfo::exists(backup.databaseCopyPath()));
        QCOMPARE(readFile(backup.backupDir() + u"/Quote.docx"_qs), QByteArray("template bytes"));
        QCOMPARE(readFile(backup.backupDir() + u"/Docs/Letter 1.docx"_qs), QByteArray("letter bytes"));
        // The backup folder is not copied into itself, and filesCopied counts only the two
        // non-database files.
        QVERIFY(!QFileInfo::exists(backup.backupDir() + u"/backup"_qs));
        QCOMPARE(backup.filesCopied(), 2);

        // Restore into the same database, which has gone on since.
        tdb.db().close();
        QVERIFY2(backup.restore(backup.databaseCopyPath(), nullptr, &error), qPrintable(error));
        QVERIFY(tdb.db().open());
        if (tdb.settings().kind == DbKind::SQLite)
            QCOMPARE(tdb.scalar(u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer WHERE CompanyName LIKE 'Seed %'"_qs).toInt(),
                 20000);
        // The writer's rows form one unbroken run: every row committed before the backup began,
        // perhaps some committed while it ran, none from after it ended.
        const int restored =
            tdb.scalar(u"SELECT COUNT(*) FROM Customer WHERE CompanyName = 'writer'"_qs).toInt();
        // A maximum CompID equal to the count means the writer's rows are exactly 1 to restored,
        // with no gap. COALESCE makes the no-row case compare as 0.
        QCOMPARE(tdb.scalar(u"SELECT COALESCE(MAX(CompID), 0) FROM Customer WHERE CompanyName = 'writer'"_qs)
                     .toInt(),
                 restored);
        QVERIFY2(restored >= committedBefore,
                 qPrintable(QStringLiteral("%1 < %2").arg(restored).arg(committedBefore)));
        QVERIFY(restored < committedInAll);
        // The database as it was before the restore was kept.
        QVERIFY(QDir(backup.backupDir()).entryList({u"*before-restore*"_qs}, QDir::Files).size() == 1);
    }

    void restoreIsRefusedWhileTheDatabaseIsInUse_data() { test::addBackendColumn(); }
    void restoreIsRefusedWhileTheDatabaseIsInUse() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QTemporaryDir scratch;
        const QString data = dataDirOf(tdb, scratch);
        QVERIFY(tdb.exec(u"INSERT INTO Customer (CompanyName) VALUES ('Kept')"_qs));
        DatabaseBackup backup(data, tdb.settings());
        QString error;
        QVERIFY2(backup.backup(nullptr, &error), qPrintable(error));
        // Newer is added after the backup, so a restore that went through would leave only Kept.
        QVERIFY(tdb.exec(u"INSERT INTO Customer (CompanyName) VALUES ('Newer')"_qs));

        // Another workstation has the database open.
        QSqlDatabase other = tdb.openAnother(u"workstation"_qs);
        QVERIFY(other.isOpen());
        // Closing the test's own connection leaves the other workstation as the only user.
        tdb.db().close();
        QVERIFY(backup.inUse(&error));
        QVERIFY(!backup.restore(backup.databaseCopyPath(), nullptr, &error));
        QCOMPARE(
            error,
            u"The database is in use: every other user must close Trelvax before a backup can be restored."_qs);
        other.close();
        // Once the other connection closes, the database is no longer in use.
        QVERIFY(!backup.inUse(&error));

        // A file that is no backup is refused before anything is touched.
        const QString bogus = scratch.path() + u"/bogus.db"_qs;
        QVERIFY(writeFile(bogus, "not a database"));
        error.clear();
        QVERIFY(!backup.restore(bogus, nullptr, &error));
        QVERIFY2(error.contains(u"bogus.db"_qs), qPrintable(error));

        QVERIFY(tdb.db().open());
        // Two rows show that neither refused restore replaced the database, since the backup held
        // only Kept.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 2);
    }

    // Only a sound Trelvax database replaces the dealer's; anything else is refused before the
    // database is touched.
    void foreignFilesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text file") << u"text"_qs << u"not a database"_qs;
        QTest::newRow("another program's database") << u"other"_qs << u"it lacks table Cats"_qs;
        QTest::newRow("contacts without their fields") << u"fields"_qs << u"it lacks Customer.Division"_qs;
        QTest::newRow("damaged copy") << u"damaged"_qs << u"malformed"_qs;
        QTest::newRow("newer layout") << u"newer"_qs << u"newer version of Trelvax"_qs;
    }
    // Each row builds a different unusable SQLite file and expects the shared refusal message plus
    // its own reason.
    void foreignFilesAreRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QTemporaryDir scratch;
        QVERIFY(tdb.exec(u"INSERT INTO Customer (CompanyName) VALUES ('Kept')"_qs));
        const QString file = scratch.path() + u"/candidate.db"_qs;
        if (kind == u"text") {
            // 8192 bytes of 'x' form a file of no known format.
            QVERIFY(writeFile(file, QByteArray(8192, 'x')));
        } else {
            const QString name = u"candidate-"_qs + kind;
            {
                OpenedDatabase o = openDatabase(ConnectionSettings::sqlite(file), name);
                QVERIFY2(o.ok(), qPrintable(o.error));
                QSqlQuery q(o.db);
                if (kind == u"other") {
                    // This file holds only a Notes table.
                    QVERIFY(q.exec(u"CREATE TABLE Notes (Body TEXT)"_qs));
                } else if (kind == u"fields") {
                    // The full layout is built, then Customer is replaced by a two-column table,
                    // so Customer.Division is missing.
                    QVERIFY(SchemaBuilder(o.db, Dialect()).createMissingTables(nullptr));
                    QVERIFY(q.exec(u"DROP TABLE Customer"_qs));
                    QVERIFY(
                        q.exec(u"CREATE TABLE Customer (CustID INTEGER PRIMARY KEY, CompanyName TEXT)"_qs));
                } else {
                    QVERIFY(SchemaBuilder(o.db, Dialect()).createMissingTables(nullptr));
                    // A recursive query inserts Company 1 to Company 3000 into Customer.
                    QVERIFY(q.exec(
                        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO Customer (CompanyName) SELECT 'Company ' || i FROM n"_qs));
                    if (kind == u"newer")
                        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion + 1)));
                    // The query is finished so that no statement stays active on the connection
                    // before it is damaged and closed.
                    q.finish();
                    if (kind == u"damaged") QVERIFY(test::zeroLeafPage(o.db, u"Customer"_qs));
                }
                o.db.close();
            }
            // The connection is removed only after the block, when no QSqlDatabase for that name
            // is still alive, as Qt requires.
            QSqlDatabase::removeDatabase(name);
        }
        tdb.db().close();
        // The backup folder lies under a data folder that does not exist yet, which the check
        // below relies on.
        DatabaseBackup backup(scratch.path() + u"/data"_qs, tdb.settings());
        QString error;
        QVERIFY(!backup.restore(file, nullptr, &error));
        QVERIFY2(error.contains(u"is not a sound copy of a Trelvax database"_qs) && error.contains(reason),
                 qPrintable(error));
        QVERIFY(!QDir(backup.backupDir()).exists());  // not even the database as it stood was copied
        QVERIFY(tdb.db().open());
        QCOMPARE(tdb.scalar(u"SELECT CompanyName FROM Customer"_qs).toString(), u"Kept"_qs);
    }

    void foreignServerDumpIsRefused() {
        TRELVAX_TEST_DB(tdb, u"postgres"_qs);
        // other is a second server database; its dump, holding only the notes table made next,
        // must be refused for lacking Cats.
        TRELVAX_TEST_DB(other, u"postgres"_qs, false);
        QVERIFY(other.exec(u"CREATE TABLE notes (body TEXT)"_qs));
        QTemporaryDir scratch;
        QString error;
        DatabaseBackup dump(scratch.path() + u"/other"_qs, other.settings());
        QVERIFY2(dump.backup(nullptr, &error), qPrintable(error));
        QVERIFY(tdb.exec(u"INSERT INTO Customer (CompanyName) VALUES ('Kept')"_qs));
        tdb.db().close();
        DatabaseBackup backup(scratch.path() + u"/data"_qs, tdb.settings());
        QVERIFY(!backup.restore(dump.databaseCopyPath(), nullptr, &error));
        QVERIFY2(error.contains(u"is not a backup of a Trelvax database: it lacks the table Cats"_qs),
                 qPrintable(error));
        QVERIFY(tdb.db().open());
        QCOMPARE(tdb.scalar(u"SELECT CompanyName FROM Customer"_qs).toString(), u"Kept"_qs);
    }
};

int main(int argc, char** argv) {
    // The writer branch runs before any QCoreApplication or test starts, so the child process
    // never runs the tests.
    if (argc > 1 && qstrcmp(argv[1], "--writer") == 0) return runWriter(argc, argv);
    QCoreApplication app(argc, argv);
    TestDatabaseBackup tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_databasebackup.moc"
