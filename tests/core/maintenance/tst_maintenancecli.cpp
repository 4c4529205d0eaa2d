// The command lines of the maintenance runs, end to end on a throw-away home:
// schemora --cli update|repair|copy-staff and trelvax-cli backup / restore.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include "catalogue.h"
#include "connection.h"
#include "testsupport.h"

using namespace trelvax;

namespace {

// Result of one child run; code stays -1, with out and err empty, when the program did not finish
// within the wait.
struct Run {
    int code = -1;
    QString out, err;
};

// Starts the named program from the build's binary folder and waits up to two minutes. The write
// channel is closed at once, so a program that asks a question on standard input reads end of
// input instead of waiting; the restore test without --yes depends on this.
Run run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TRELVAX_BIN_DIR) + u'/' + program, args);
    p.closeWriteChannel();
    Run r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A connection to the home's database under a fresh UUID name, so several of these can exist in
// one test without clashing in Qt's table of named connections.
class HomeDb {
public:
    explicit HomeDb(const Home& home) : m_name(QUuid::createUuid().toString()) {
        m_db = openDatabase(ConnectionSettings::forHome(home), m_name).db;
    }
    // The handle is reset before removeDatabase because Qt expects no QSqlDatabase copy to be in
    // use under a name when it is removed.
    ~HomeDb() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // exec and scalar reopen the connection after close(), so one HomeDb can be closed before a
    // child run and used again afterwards.
    bool exec(const QString& sql) {
        if (!m_db.isOpen()) m_db.open();
        return QSqlQuery(m_db).exec(sql);
    }
    QVariant scalar(const QString& sql) {
        if (!m_db.isOpen()) m_db.open();
        QSqlQuery q(m_db);
        // Gives an invalid QVariant when the query fails or returns no row; toInt() on that yields
        // 0.
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    void close() { m_db.close(); }
    QSqlDatabase db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

}  // namespace

class TestMaintenanceCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Builds old-style Machine and Staff tables by hand in a fresh home. It then drives update,
    // copy-staff and repair through the command line and checks that each second run finds nothing
    // left to do.
    void schemoraUpdatesRepairsAndCopies() {
        test::TempHome temp;
        const QString home = temp.home().dir();
        QString error;
        QVERIFY(temp.home().ensureDirectories(&error));
        {
            HomeDb db(temp.home());
            QVERIFY(db.exec(u"CREATE TABLE Machine (MachID INTEGER PRIMARY KEY, StockNo TEXT)"_qs));
            QVERIFY(db.exec(u"INSERT INTO Machine VALUES (9, 'L-1')"_qs));
            QVERIFY(db.exec(
                u"CREATE TABLE Staff (SPID TEXT, SalesPerson TEXT, Password TEXT, SalesPersonEmail TEXT)"_qs));
            QVERIFY(
                db.exec(u"INSERT INTO Staff VALUES ('A', 'Ann', 'a1', NULL), ('B', 'Bo', 'b2', NULL)"_qs));
        }

        // The update reports eight tables, numbered 1/8 to 8/8. It repairs machine.dat only after
        // 'Restructure done.', and it points to copy-staff for the Staff rows.
        Run r = run(u"schemora"_qs, {u"--cli"_qs, u"update"_qs, u"--home"_qs, home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList lines = r.out.split(u'\n');
        QCOMPARE(lines.first(), u"Table : cats.dat  (1/8)"_qs);
        QVERIFY(lines.contains(u"Table : specstemp.dat  (8/8)"_qs));
        QVERIFY(lines.contains(u"Restructure done."_qs));
        QVERIFY(lines.contains(u" Repairing machine.dat..."_qs));
        QVERIFY(lines.indexOf(u"Restructure done."_qs) < lines.indexOf(u" Repairing machine.dat..."_qs));
        QVERIFY(r.out.contains(u"schemora --cli copy-staff"_qs));

        r = run(u"schemora"_qs, {u"--cli"_qs, u"update"_qs, u"--home"_qs, home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(u"The database already has the current layout."_qs));

        // Both Staff rows, A and B, are copied, giving 2 persons with 2 as the last number; a
        // second copy then finds nothing new.
        r = run(u"schemora"_qs, {u"--cli"_qs, u"copy-staff"_qs, u"--home"_qs, home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(u"Copied 2 sales persons; the last number is 2."_qs), qPrintable(r.out));
        r = run(u"schemora"_qs, {u"--cli"_qs, u"copy-staff"_qs, u"--home"_qs, home});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(u"Nothing to copy"_qs));

        r = run(u"schemora"_qs, {u"--cli"_qs, u"repair"_qs, u"--home"_qs, home});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(u"Every table is sound."_qs));
        {
            // Repair must leave the hand-made Machine row 9 with its StockNo intact.
            HomeDb db(temp.home());
            QCOMPARE(db.scalar(u"SELECT StockNo FROM Machine WHERE MachID = 9"_qs).toString(), u"L-1"_qs);
        }

        // An unknown command exits with 2, while update on a folder the test never set up as a
        // home exits with 1.
        QCOMPARE(run(u"schemora"_qs, {u"--cli"_qs, u"frobnicate"_qs, u"--home"_qs, home}).code, 2);
        QCOMPARE(
            run(u"schemora"_qs, {u"--cli"_qs, u"update"_qs, u"--home"_qs, temp.path(u"elsewhere"_qs)}).code,
            1);
    }

    // A database whose table pages are damaged: the repair says so and points to the salvage, which
    // recovers the rows that can be read into a new database and keeps the damaged file.
    void damagedDatabaseIsSalvaged() {
        test::TempHome temp;
        const QString home = temp.home().dir();
        QVERIFY2(run(u"trelvax-cli"_qs, {u"init"_qs, u"--home"_qs, home}).code == 0, "init");
        {
            HomeDb db(temp.home());
            // 3000 customers spread the Customer table over many pages, so zeroing one leaf page
            // loses only part of the table.
            QVERIFY(db.exec(
                u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO Customer (CompanyName, City) SELECT 'Company ' || i, 'Dayton' FROM n"_qs));
            QVERIFY(db.exec(u"INSERT INTO Machine (StockNo) VALUES ('L-1'), ('L-2')"_qs));
            QVERIFY(test::zeroLeafPage(db.db(), u"Customer"_qs));
        }

        // Repair exits with 1, names customer.dat on the error stream and points to the salvage
        // command.
        Run r = run(u"schemora"_qs, {u"--cli"_qs, u"repair"_qs, u"--home"_qs, home});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"customer.dat: could not be repaired"_qs), qPrintable(r.err));
        QVERIFY(r.err.contains(u"schemora --cli salvage"_qs));

        r = run(u"schemora"_qs, {u"--cli"_qs, u"salvage"_qs, u"--home"_qs, home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        static const QRegularExpression customers(u"^Customer: (\\d+) rows recovered"_qs,
                                                  QRegularExpression::MultilineOption);
        const auto m = customers.match(r.out);
        QVERIFY2(m.hasMatch(), qPrintable(r.out));
        // The rows on the zeroed page are lost and the rest survive, hence a count strictly
        // between 2500 and 3000; both Machine rows come back.
        QVERIFY(m.captured(1).toInt() > 2500 && m.captured(1).toInt() < 3000);
        QVERIFY(r.out.contains(u"Machine: 2 rows recovered"_qs));
        // Exactly one trelvax.damaged-*.db file stays in the data folder, and the salvage output
        // names it.
        const QStringList kept =
            QDir(temp.home().dataDir()).entryList({u"trelvax.damaged-*.db"_qs}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(r.out.contains(kept.first()));

        // After the salvage, repair passes and the new database carries the current schema
        // version.
        r = run(u"schemora"_qs, {u"--cli"_qs, u"repair"_qs, u"--home"_qs, home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(u"Every table is sound."_qs));
        HomeDb db(temp.home());
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM Machine"_qs).toInt(), 2);
        QCOMPARE(db.scalar(u"PRAGMA user_version"_qs).toInt(), kSchemaVersion);
    }

    // Marks the database as one schema version ahead. Update must stop with exit 1 before it
    // restructures any table, so no 'Table :' line may appear.
    void updateRefusesANewerDatabase() {
        test::TempHome temp;
        const QString home = temp.home().dir();
        QVERIFY2(run(u"trelvax-cli"_qs, {u"init"_qs, u"--home"_qs, home}).code == 0, "init");
        {
            HomeDb db(temp.home());
            QVERIFY(db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion + 1)));
        }
        const Run r = run(u"schemora"_qs, {u"--cli"_qs, u"update"_qs, u"--home"_qs, home});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"made by a newer version of Trelvax"_qs), qPrintable(r.err));
        QVERIFY(!r.out.contains(u"Table :"_qs));
    }

    // Backs up with one customer and adds a second. A restore is refused while a connection is
    // open or while no one confirms; with --yes it returns to the single 'Before' row.
    void cliBackupAndRestore() {
        test::TempHome temp;
        const QString home = temp.home().dir();
        QVERIFY2(run(u"trelvax-cli"_qs, {u"init"_qs, u"--home"_qs, home}).code == 0, "init");
        HomeDb db(temp.home());
        QVERIFY(db.exec(u"INSERT INTO Customer (CompanyName) VALUES ('Before')"_qs));
        // Closed so the backup runs without another connection; the exec below reopens it.
        db.close();

        Run r = run(u"trelvax-cli"_qs, {u"backup"_qs, u"--home"_qs, home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The backup is expected at data/backup/trelvax.db, and the first output line names that
        // path.
        const QString copy = temp.home().dataDir() + u"/backup/trelvax.db"_qs;
        QVERIFY(r.out.startsWith(u"Backup saved: "_qs + copy));

        QVERIFY(db.exec(u"INSERT INTO Customer (CompanyName) VALUES ('After')"_qs));
        // Still open here: the restore is refused and nothing changes.
        r = run(u"trelvax-cli"_qs, {u"restore"_qs, copy, u"--yes"_qs, u"--home"_qs, home});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"The database is in use"_qs), qPrintable(r.err));
        db.close();

        // Nobody to answer the question: no restore.
        r = run(u"trelvax-cli"_qs, {u"restore"_qs, copy, u"--home"_qs, home});
        QCOMPARE(r.code, 1);
        // The question goes to the error stream. With standard input closed there is no answer, so
        // the count stays at 2, Before and After.
        QVERIFY(r.err.contains(u"Restore the database from "_qs + copy));
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 2);
        // scalar reopened the connection, so it is closed again; otherwise the restore would be
        // refused as in use.
        db.close();

        r = run(u"trelvax-cli"_qs, {u"restore"_qs, copy, u"--yes"_qs, u"--home"_qs, home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The restore with --yes drops the 'After' row, leaving one customer named Before.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 1);
        QCOMPARE(db.scalar(u"SELECT CompanyName FROM Customer"_qs).toString(), u"Before"_qs);
    }

    void lockedDatabaseEndsTheRunWithItsReason() {
        // Another workstation holds the write lock: --yes retries twice, then the run ends with
        // exit 1 and says so, rather than asking for ever or failing without a word.
        test::TempHome temp;
        const QString home = temp.home().dir();
        QVERIFY2(run(u"trelvax-cli"_qs, {u"init"_qs, u"--home"_qs, home}).code == 0, "init");
        HomeDb db(temp.home());
        QVERIFY(
            db.exec(u"INSERT INTO Customer (CompanyName, Fname, Lname) VALUES ('Acme', 'Ann', 'Lee')"_qs));
        QVERIFY(db.exec(u"INSERT INTO Machine (StockNo, MachDescrip) VALUES ('L1', 'Lathe')"_qs));
        const QString custId = db.scalar(u"SELECT CustID FROM Customer"_qs).toString();
        // BEGIN IMMEDIATE takes the write lock on this connection and holds it until the ROLLBACK
        // below, so every write by a child meets a locked database.
        QVERIFY(db.exec(u"BEGIN IMMEDIATE"_qs));

        Run r =
            run(u"trelvax-cli"_qs, {u"letter"_qs, u"--contact"_qs, custId, u"--yes"_qs, u"--home"_qs, home});
        QCOMPARE(r.code, 1);
        // '[yes]' appears once for each automatic answer, two in all.
        QVERIFY2(r.err.count(u"[yes]"_qs) == 2, qPrintable(r.err));
        QVERIFY2(r.err.contains(u"Error: letter did not complete."_qs), qPrintable(r.err));
        r = run(u"trelvax-cli"_qs, {u"quote"_qs, u"--contact"_qs, custId, u"--stock"_qs, u"L1"_qs,
                                    u"--yes"_qs, u"--home"_qs, home});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"The quote could not be saved: database is locked"_qs), qPrintable(r.err));
        // An import of two files stops at the first refused record and names the file not read.
        const QString first = temp.home().dir() + u"/one.csv"_qs, second = temp.home().dir() + u"/two.csv"_qs;
        // Both files hold the same two rows, North and South. The first refused record ends the
        // import, so 'could not be saved' appears once and the second file is listed as not
        // imported.
        for (const QString& path : {first, second}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("CompanyName\nNorth\nSouth\n");
        }
        r = run(u"trelvax-cli"_qs, {u"import"_qs, u"companies"_qs, first, second, u"--home"_qs, home});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.count(u"could not be saved"_qs), 1);
        QVERIFY2(r.err.contains(u"These files were not imported:\n"_qs + second), qPrintable(r.err));
        // Once the lock is released, there is no quote row and no file in Docs: the failed quote
        // left neither a record nor a document.
        QVERIFY(db.exec(u"ROLLBACK"_qs));
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM Quotes"_qs).toInt(), 0);
        QCOMPARE(QDir(temp.home().dataDir() + u"/Docs"_qs).entryList(QDir::Files).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMaintenanceCli)
#include "tst_maintenancecli.moc"
