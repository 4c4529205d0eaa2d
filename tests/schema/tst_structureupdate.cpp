// Bringing a database of an older layout up to date: rows and values survive, new fields start
// with their defaults, numbering carries on, and a second run has nothing to do.
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "catalogue.h"
#include "ddl.h"
#include "passwordhash.h"
#include "schemabuilder.h"
#include "schemainspector.h"
#include "structureupdate.h"
#include "testsupport.h"

using namespace trelvax;

namespace {

// Collects what StructureUpdate reports: every table label in order, but only the last overall
// position, maximum and percent.
struct Recorder : MaintenanceProgress {
    QStringList labels;
    int overallPos = -1, overallMax = -1, lastPercent = -1;
    void overall(int position, int maximum) override {
        overallPos = position;
        overallMax = maximum;
    }
    void tableLabel(const QString& text) override { labels << text; }
    void tablePercent(int percent) override { lastPercent = percent; }
};

// Returns a query's rows as strings, with cells joined by | and NULL shown as <null>, so whole
// tables can be compared before and after an update. A failed query only warns and returns no
// rows, which then fails any comparison with a non-empty list.
QStringList dump(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? u"<null>"_qs : q.value(i).toString());
        rows << cells.join(u'|');
    }
    return rows;
}

// PostgreSQL folds unquoted names to lower case, so names are lowered before lists of columns and
// indexes are compared across backends.
QStringList lowered(QStringList names) {
    for (QString& n : names) n = n.toLower();
    return names;
}

// A database as an earlier version left it: Customer without the no-mail flags and ListedBy (and
// with a field of the dealer's own), Machine without WideVideo, no MachTemp, passwords in plain
// text in a narrow column, and numbers already drawn past the last row.
QStringList olderLayout(const QString& backend) {
    QStringList sql;
    if (backend == u"sqlite") {
        sql << u"CREATE TABLE Customer (CustID INTEGER PRIMARY KEY AUTOINCREMENT, CompanyName TEXT, Fname "
               u"TEXT, "
               "Lname TEXT, City TEXT, State TEXT, Zip TEXT, Email TEXT, LastContact TEXT, MailingList TEXT "
               "DEFAULT 'N', "
               "Notes TEXT, User4 TEXT, CompID INTEGER, Region TEXT)"_qs
            << u"CREATE TABLE Machine (MachID INTEGER PRIMARY KEY AUTOINCREMENT, StockNo TEXT, MachDescrip "
               u"TEXT, "
               "Status TEXT DEFAULT 'I', AskingPrice BIGINT, JointVenturePercent DOUBLE PRECISION DEFAULT "
               "100, "
               "WebGen BOOLEAN DEFAULT 1, DateListed TEXT, Notes TEXT)"_qs
            << u"CREATE TABLE Resources (ResourceID INTEGER NOT NULL, Description TEXT, ResourceActive "
               u"BOOLEAN, "
               "SPID TEXT NOT NULL, SalesPerson TEXT NOT NULL, Password TEXT, SalesPersonEmail TEXT)"_qs
            << u"CREATE TABLE Events (RecordID INTEGER NOT NULL, ResourceID INTEGER NOT NULL, StartTime "
               u"TEXT, "
               "EndTime TEXT, Description TEXT)"_qs;
    } else {
        sql << u"CREATE TABLE customer (custid SERIAL PRIMARY KEY, companyname VARCHAR(40), fname "
               u"VARCHAR(25), "
               "lname VARCHAR(25), city VARCHAR(40), state VARCHAR(2), zip VARCHAR(11), email VARCHAR(50), "
               "lastcontact DATE, mailinglist VARCHAR(1) DEFAULT 'N', notes TEXT, user4 VARCHAR(60), compid "
               "INTEGER, "
               "region VARCHAR(30))"_qs
            << u"CREATE TABLE machine (machid SERIAL PRIMARY KEY, stockno VARCHAR(20), machdescrip "
               u"VARCHAR(80), "
               "status VARCHAR(1) DEFAULT 'I', askingprice BIGINT, jointventurepercent DOUBLE PRECISION "
               "DEFAULT 100, "
               "webgen BOOLEAN DEFAULT TRUE, datelisted DATE, notes TEXT)"_qs
            << u"CREATE TABLE resources (resourceid INTEGER NOT NULL, description VARCHAR(250), "
               u"resourceactive BOOLEAN, "
               "spid VARCHAR(4) NOT NULL, salesperson VARCHAR(30) NOT NULL, password VARCHAR(10), "
               "salespersonemail VARCHAR(60))"_qs
            << u"CREATE TABLE events (recordid INTEGER NOT NULL, resourceid INTEGER NOT NULL, starttime "
               u"TIMESTAMP, "
               "endtime TIMESTAMP, description VARCHAR(255))"_qs;
    }
    // The rest is shared by both backends. customer_oldzipsi is an old index the update must drop.
    // Customer row 2 holds non-ASCII text and doubled single quotes, and row 1 holds a line break
    // in Notes.
    sql << u"CREATE INDEX customer_citysi ON Customer (City)"_qs
        << u"CREATE INDEX customer_oldzipsi ON Customer (Zip)"_qs
        << u"INSERT INTO Customer (CustID, CompanyName, Fname, Lname, City, State, Zip, Email, LastContact, "
           "MailingList, Notes, User4, CompID, Region) VALUES "
           "(1, 'Acme Tooling', 'Ann', 'Archer', 'Dayton', 'OH', '45402', 'ann@acme.example', '2024-03-01', "
           "'Y', "
           "'line one\nline two', 'two shifts', 10, 'North'), "
           "(2, 'B\u00fcro G\u00e4rtner ''GmbH''', NULL, 'G\u00e4rtner', 'Berlin', NULL, '10115', NULL, "
           "NULL, 'N', "
           "NULL, NULL, NULL, NULL), "
           "(5, 'Delta Press', 'Dan', 'Dyer', 'Toledo', 'OH', '43604', 'dan@delta.example', '2023-12-31', "
           "'Y', '', "
           "NULL, 11, 'West')"_qs
        << u"INSERT INTO Machine (MachID, StockNo, MachDescrip, Status, AskingPrice, JointVenturePercent, "
           u"WebGen, "
           "DateListed, Notes) VALUES "
           "(3, 'L-100', '14 x 40 Engine Lathe', 'I', 125000000, 50, TRUE, '2024-01-15', 'tailstock new'), "
           "(4, 'P-7', 'OBI Press 60 Ton', 'S', 79999999, 100, FALSE, NULL, NULL)"_qs
        << u"INSERT INTO Resources (ResourceID, Description, ResourceActive, SPID, SalesPerson, Password, "
           "SalesPersonEmail) VALUES (1, 'Ann Archer', TRUE, 'AA', 'Ann Archer', 'Tiger9', "
           "'ann@dealer.example'), "
           "(2, 'Bo Bell', TRUE, 'BB', 'Bo Bell', '', NULL)"_qs
        << u"INSERT INTO Events (RecordID, ResourceID, StartTime, EndTime, Description) VALUES "
           "(1, 2, '2024-03-12 09:00:00', '2024-03-12 10:00:00', 'Call Acme')"_qs
        // The old sales-person table, copied long ago, still holding a password in clear.
        << u"CREATE TABLE Staff (SPID VARCHAR(4), SalesPerson VARCHAR(30), Password VARCHAR(10), "
           "SalesPersonEmail VARCHAR(60))"_qs
        << u"INSERT INTO Staff VALUES ('AA', 'Ann Archer', 'Tiger9', NULL)"_qs;
    // The sequences are pushed past the rows. Customer's goes to 7 on both backends, so the next
    // insert after the update gets 8. On PostgreSQL, Machine's is set to 4, its highest MachID. On
    // SQLite, the explicit inserts have already left Machine's counter at 4.
    if (backend == u"sqlite")
        sql << u"UPDATE sqlite_sequence SET seq = 7 WHERE name = 'Customer'"_qs;
    else
        sql << u"SELECT setval('customer_custid_seq', 7)"_qs << u"SELECT setval('machine_machid_seq', 4)"_qs;
    return sql;
}

// These queries name only fields of the older layout, so dumps taken before and after the update
// can be compared line for line.
const QString kCustomerRows =
    u"SELECT CustID, CompanyName, Fname, Lname, City, State, Zip, Email, LastContact, MailingList, Notes, "
    u"User4, "
    "CompID, Region FROM Customer ORDER BY CustID"_qs;
const QString kMachineRows =
    u"SELECT MachID, StockNo, MachDescrip, Status, AskingPrice, JointVenturePercent, WebGen, DateListed, "
    u"Notes "
    "FROM Machine ORDER BY MachID"_qs;
const QString kResourceRows =
    u"SELECT ResourceID, Description, ResourceActive, SPID, SalesPerson, SalesPersonEmail FROM Resources "
    "ORDER BY ResourceID"_qs;

}  // namespace

class TestStructureUpdate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void olderLayoutIsBroughtUpToDate_data() { test::addBackendColumn(); }
    void olderLayoutIsBroughtUpToDate() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend, false);
        for (const QString& s : olderLayout(backend)) QVERIFY2(tdb.exec(s), qPrintable(s));
        // A table already in the current layout is left alone.
        SchemaBuilder builder(tdb.db(), tdb.dialect());
        QString error;
        // Quotes is created straight from the catalogue and given one row, so the update should
        // report it as Current and keep the row.
        QVERIFY2(builder.createTable(*findTable(u"Quotes"), &error), qPrintable(error));
        QVERIFY(tdb.exec(u"INSERT INTO Quotes (CustID, MachID, DocFileName) VALUES (1, 3, 'q1.docx')"_qs));

        const QStringList customers = dump(tdb.db(), kCustomerRows);
        const QStringList machines = dump(tdb.db(), kMachineRows);
        const QStringList resources = dump(tdb.db(), kResourceRows);
        QCOMPARE(customers.size(), 3);

        StructureUpdate update(tdb.db(), tdb.dialect());
        Recorder progress;
        const StructureUpdateResult r = update.run(&progress);
        QVERIFY2(r.ok, qPrintable(r.failedTable + u": "_qs + r.error));
        QVERIFY(!r.nothingToDo());
        // Tables are reported under their .dat names, in the order shown, and the last label is
        // Restructure done. The last overall report is position 0 of 8, and the last percent is 0.
        QCOMPARE(progress.labels.mid(0, 8),
                 (QStringList{u"cats.dat"_qs, u"customer.dat"_qs, u"machine.dat"_qs, u"machsold.dat"_qs,
                              u"machtemp.dat"_qs, u"quotes.dat"_qs, u"specs.dat"_qs, u"specstemp.dat"_qs}));
        QCOMPARE(progress.labels.last(), u"Restructure done."_qs);
        QCOMPARE(progress.overallPos, 0);
        QCOMPARE(progress.overallMax, 8);
        QCOMPARE(progress.lastPercent, 0);
        // Only three tables' actions are checked. Quotes is Current and MachTemp is Created.
        // Customer is Rebuilt, with the new fields added, Region kept as its one extra field, and
        // its 3 rows carried over.
        for (const TableUpdate& t : r.tables) {
            if (t.table == u"Quotes") QCOMPARE(t.action, TableUpdate::Current);
            if (t.table == u"MachTemp") QCOMPARE(t.action, TableUpdate::Created);
            if (t.table == u"Customer") {
                QCOMPARE(t.action, TableUpdate::Rebuilt);
                QVERIFY(t.addedFields.contains(u"NoFax"_qs) && t.addedFields.contains(u"ListedBy"_qs));
                QCOMPARE(t.keptFields.size(), 1);
                QCOMPARE(t.rows, 3);
            }
        }
        // Ann's plain password in Resources is hashed; Bo's empty one is not counted. The one
        // Staff password is set to NULL.
        QCOMPARE(r.passwordsHashed, 1);
        QCOMPARE(r.staffPasswordsCleared, 1);
        QVERIFY(tdb.scalar(u"SELECT Password FROM Staff"_qs).isNull());
        QCOMPARE(SchemaInspector(tdb.db(), tdb.dialect()).schemaVersion(), kSchemaVersion);

        // Every row and value is still there; new fields hold their defaults.
        QCOMPARE(dump(tdb.db(), kCustomerRows), customers);
        QCOMPARE(dump(tdb.db(), kMachineRows), machines);
        QCOMPARE(dump(tdb.db(), kResourceRows), resources);
        // On every old row, the new flags start as false and ListedBy starts as NULL.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer WHERE NoFax = FALSE AND NoEmail = FALSE AND "
                            "AssistantNoEmail = FALSE AND A2ndContactNoEmail = FALSE AND ListedBy IS NULL"_qs)
                     .toInt(),
                 3);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Machine WHERE WideVideo = FALSE"_qs).toInt(), 2);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM MachTemp"_qs).toInt(), 0);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Quotes"_qs).toInt(), 1);
        QCOMPARE(dump(tdb.db(), u"SELECT RecordID, ResourceID, Description, UID FROM Events"_qs),
                 QStringList{u"1|2|Call Acme|<null>"_qs});

        // The layout is the catalogue's, field for field; the dealer's own field stays at the end.
        QCOMPARE(lowered(builder.columns(u"Customer"_qs)),
                 lowered(findTable(u"Customer")->fieldNames() << u"Region"_qs));
        // The planner's events table grows like the core tables, its rows kept.
        for (const char* name : {"Machine", "MachTemp", "Resources", "Events"})
            QCOMPARE(lowered(builder.columns(QString::fromLatin1(name))),
                     lowered(findTable(QString::fromLatin1(name))->fieldNames()));
        // Every catalogue index of each core table must exist under the dialect's physical name. A
        // primary key is skipped when ddl::autoIncIsRowKey holds for the table.
        for (const QString& name : coreTableNames()) {
            const TableDef& t = *findTable(name);
            const QStringList indexes = lowered(builder.indexNames(name));
            for (const IndexDef& ix : t.indexes) {
                if (ix.isPrimary() && ddl::autoIncIsRowKey(t, tdb.dialect())) continue;
                QVERIFY2(indexes.contains(tdb.dialect().physicalIndexName(t.name, ix.name)),
                         qPrintable(name));
            }
        }
        // The update drops the old Zip index.
        QVERIFY(!lowered(builder.indexNames(u"Customer"_qs)).contains(u"customer_oldzipsi"_qs));
        // The old index compared case; the layout's ignores it.
        QCOMPARE(dump(tdb.db(), u"SELECT CustID FROM Customer WHERE "_qs + tdb.dialect().ciExpr(u"City"_qs) +
                                    u" = "_qs + tdb.dialect().ciExpr(u"'DAYTON'"_qs)),
                 QStringList{u"1"_qs});

        // Numbers drawn before the update are not drawn again; widened fields take longer values.
        QVERIFY(tdb.exec(
            u"INSERT INTO Customer (CompanyName) VALUES ('Midwest Machinery Exchange of Greater Ohio and Indiana')"_qs));
        // The new row gets 8, not 6: the sequence stood at 7 before the update, and the rebuild
        // kept it. The long company name fits because the column was widened.
        QCOMPARE(tdb.scalar(u"SELECT MAX(CustID) FROM Customer"_qs).toInt(), 8);
        QVERIFY(tdb.exec(u"INSERT INTO Machine (StockNo) VALUES ('M-1')"_qs));
        // On both backends MachID carries on from the highest number drawn, 4, to 5.
        QCOMPARE(tdb.scalar(u"SELECT MachID FROM Machine WHERE StockNo = 'M-1'"_qs).toInt(), 5);
        // A new row without MailingList takes the default N.
        QCOMPARE(
            tdb.scalar(
                   u"SELECT COUNT(*) FROM Customer WHERE MailingList = 'N' AND CompanyName LIKE 'Midwest%'"_qs)
                .toInt(),
            1);

        // Passwords: the plain one became a hash that still logs in; the empty one stays empty.
        const QString stored = tdb.scalar(u"SELECT Password FROM Resources WHERE SPID = 'AA'"_qs).toString();
        // The stored value is now a hash that accepts Tiger9 and refuses tiger9.
        QVERIFY(isPasswordHash(stored));
        QVERIFY(verifyPassword(stored, u"Tiger9"_qs));
        QVERIFY(!verifyPassword(stored, u"tiger9"_qs));
        QCOMPARE(tdb.scalar(u"SELECT Password FROM Resources WHERE SPID = 'BB'"_qs).toString(), QString());

        // Every other table of the catalogue exists now.
        for (const TableDef& t : catalogue()) QVERIFY2(builder.tableExists(t.name), qPrintable(t.name));

        // A second run should find nothing to change. If it does find something, the message lists
        // each table with its describe text.
        Recorder again;
        const StructureUpdateResult second = update.run(&again);
        QVERIFY2(second.ok, qPrintable(second.error));
        QVERIFY2(second.nothingToDo(), qPrintable([&] {
                     QStringList s;
                     for (const TableUpdate& t : second.tables) s << t.table + u": "_qs + t.describe();
                     return s.join(u'\n');
                 }()));
        QCOMPARE(again.labels.last(), u"Restructure done."_qs);
        // Only the first two rows are compared, because M-1 was added since the first dump.
        QCOMPARE(dump(tdb.db(), kMachineRows).mid(0, 2), machines);
    }

    void freshDatabaseIsAlreadyCurrent_data() { test::addBackendColumn(); }
    void freshDatabaseIsAlreadyCurrent() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // A database made now says so.
        QCOMPARE(SchemaInspector(tdb.db(), tdb.dialect()).schemaVersion(), kSchemaVersion);
        // run is called here without a progress object.
        StructureUpdate update(tdb.db(), tdb.dialect());
        const StructureUpdateResult r = update.run();
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.nothingToDo());
    }

    // A database of a newer layout is refused before anything is touched: what this program does
    // not know would be lost.
    void newerDatabaseIsRefused_data() { test::addBackendColumn(); }
    void newerDatabaseIsRefused() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // The version is set one above the current one and MachTemp is dropped. The refusal must
        // come from the version alone: no tables reported, MachTemp still missing, and the version
        // unchanged.
        SchemaInspector inspect(tdb.db(), tdb.dialect());
        QString error;
        QVERIFY2(inspect.setSchemaVersion(kSchemaVersion + 1, &error), qPrintable(error));
        QVERIFY(tdb.exec(u"DROP TABLE MachTemp"_qs));
        const StructureUpdateResult r = StructureUpdate(tdb.db(), tdb.dialect()).run();
        QVERIFY(!r.ok);
        QCOMPARE(r.error, StructureUpdate::newerDatabaseText(kSchemaVersion + 1));
        QVERIFY(r.error.contains(u"newer version of Trelvax"_qs));
        QVERIFY(r.tables.empty());
        QVERIFY(!SchemaBuilder(tdb.db(), tdb.dialect()).tableExists(u"MachTemp"_qs));
        QCOMPARE(inspect.schemaVersion(), kSchemaVersion + 1);
    }

    // A rebuild keeps what the dealer added to a table: fields with their defaults, indexes and
    // triggers. Indexes of an older layout of the program's own go.
    void dealersOwnObjectsSurviveARebuild_data() { test::addBackendColumn(); }
    void dealersOwnObjectsSurviveARebuild() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend, false);
        const bool sqlite = backend == u"sqlite";
        // Customer here has fields of the dealer's own: Region with NOT NULL DEFAULT 'North', and
        // Visits with the expression default 2 + 3. It also has the dealer's index ix_region, the
        // old customer_oldzipsi, and an update trigger that writes to Audit.
        QStringList sql{
            sqlite ? u"CREATE TABLE Customer (CustID INTEGER PRIMARY KEY AUTOINCREMENT, CompanyName TEXT, "
                     u"Zip TEXT, "
                     "Region TEXT NOT NULL DEFAULT 'North', Visits INTEGER DEFAULT (2 + 3))"_qs
                   : u"CREATE TABLE customer (custid SERIAL PRIMARY KEY, companyname VARCHAR(40), zip "
                     u"VARCHAR(11), "
                     "region VARCHAR(30) NOT NULL DEFAULT 'North', visits INTEGER DEFAULT (2 + 3))"_qs,
            u"CREATE TABLE Audit (CustID INTEGER)"_qs, u"CREATE INDEX ix_region ON Customer (Region)"_qs,
            u"CREATE INDEX customer_oldzipsi ON Customer (Zip)"_qs,
            u"INSERT INTO Customer (CompanyName, Zip) VALUES ('Acme', '45402')"_qs};
        if (sqlite) {
            sql << u"CREATE TRIGGER audit_customer AFTER UPDATE ON Customer BEGIN "
                   "INSERT INTO Audit VALUES (OLD.CustID); END"_qs;
        } else {
            // PostgreSQL triggers run a function, so a plpgsql function is made first to insert
            // the old custid into audit.
            sql << u"CREATE FUNCTION audit_fn() RETURNS trigger LANGUAGE plpgsql AS "
                   "$$ BEGIN INSERT INTO audit VALUES (OLD.custid); RETURN NEW; END $$"_qs
                << u"CREATE TRIGGER audit_customer AFTER UPDATE ON customer FOR EACH ROW EXECUTE FUNCTION audit_fn()"_qs;
        }
        for (const QString& s : sql) QVERIFY2(tdb.exec(s), qPrintable(s));

        StructureUpdate update(tdb.db(), tdb.dialect());
        const StructureUpdateResult r = update.run();
        QVERIFY2(r.ok, qPrintable(r.error));
        const auto customer = std::find_if(r.tables.begin(), r.tables.end(),
                                           [](const TableUpdate& t) { return t.table == u"Customer"; });
        QVERIFY(customer != r.tables.end());
        QCOMPARE(customer->action, TableUpdate::Rebuilt);
        // Only ix_region is kept; customer_oldzipsi is not. The trigger is carried over under its
        // own name.
        QCOMPARE(lowered(customer->keptIndexes), QStringList{u"ix_region"_qs});
        QCOMPARE(lowered(customer->keptTriggers), QStringList{u"audit_customer"_qs});

        const QStringList indexes =
            lowered(SchemaBuilder(tdb.db(), tdb.dialect()).indexNames(u"Customer"_qs));
        QVERIFY(indexes.contains(u"ix_region"_qs));
        QVERIFY(!indexes.contains(u"customer_oldzipsi"_qs));
        // The defaults and the trigger work on the new table.
        QVERIFY(tdb.exec(u"INSERT INTO Customer (CompanyName) VALUES ('Best')"_qs));
        QCOMPARE(tdb.scalar(u"SELECT Region FROM Customer WHERE CompanyName = 'Best'"_qs).toString(),
                 u"North"_qs);
        // The expression default 2 + 3 still gives 5 on the rebuilt table.
        QCOMPARE(tdb.scalar(u"SELECT Visits FROM Customer WHERE CompanyName = 'Best'"_qs).toInt(), 5);
        QVERIFY(tdb.exec(u"UPDATE Customer SET Zip = '1' WHERE CompanyName = 'Acme'"_qs));
        // One update fires the kept trigger once, which writes one Audit row.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Audit"_qs).toInt(), 1);

        // A second run has nothing to do and leaves ix_region in place.
        const StructureUpdateResult again = update.run();
        QVERIFY2(again.ok && again.nothingToDo(), qPrintable(again.error));
        QVERIFY(lowered(SchemaBuilder(tdb.db(), tdb.dialect()).indexNames(u"Customer"_qs))
                    .contains(u"ix_region"_qs));
    }

    // A table whose rows the layout refuses stops the run: the tables before it are done, it keeps
    // its rows and old layout, and nothing after it is touched.
    void refusedTableStopsTheRun_data() { test::addBackendColumn(); }
    void refusedTableStopsTheRun() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend, false);
        QVERIFY(tdb.exec(u"CREATE TABLE Customer (CustID INTEGER, CompanyName VARCHAR(70))"_qs));
        QVERIFY(tdb.exec(u"INSERT INTO Customer VALUES (1, 'Acme')"_qs));
        QVERIFY(
            tdb.exec(u"CREATE TABLE Quotes (CustID INTEGER, MachID INTEGER, DocFileName VARCHAR(250))"_qs));
        QVERIFY(tdb.exec(u"INSERT INTO Quotes VALUES (1, 2, NULL)"_qs));
        QVERIFY(tdb.exec(u"INSERT INTO Quotes VALUES (1, 3, 'q.docx')"_qs));

        // Tables are handled in the order the progress labels show, so Customer and MachTemp are
        // done before Quotes. The run stops at Quotes, which keeps its three old columns and both
        // rows, and Specs, which comes after Quotes, is never created.
        StructureUpdate update(tdb.db(), tdb.dialect());
        const StructureUpdateResult r = update.run();
        QVERIFY(!r.ok);
        QCOMPARE(r.failedTable, u"Quotes"_qs);
        QVERIFY(!r.error.isEmpty());
        SchemaBuilder b(tdb.db(), tdb.dialect());
        QVERIFY(b.columns(u"Customer"_qs).contains(u"NoFax"_qs, Qt::CaseInsensitive));
        QVERIFY(b.tableExists(u"MachTemp"_qs));
        QCOMPARE(lowered(b.columns(u"Quotes"_qs)),
                 (QStringList{u"custid"_qs, u"machid"_qs, u"docfilename"_qs}));
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Quotes"_qs).toInt(), 2);
        QVERIFY(!b.tableExists(u"Specs"_qs));
    }
};

QTEST_GUILESS_MAIN(TestStructureUpdate)
#include "tst_structureupdate.moc"
