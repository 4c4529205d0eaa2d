// The repair pass finds damaged indexes, rebuilds them, and reports what it cannot mend without
// stopping at it.
#include <QSqlError>
#include <QSqlQuery>

#include "catalogue.h"
#include "ddl.h"
#include "tablerepair.h"
#include "testsupport.h"

using namespace trelvax;

namespace {

struct Recorder : MaintenanceProgress {
    QStringList statuses;
    QList<int> gauges;
    void status(const QString& text) override { statuses << text; }
    void gauge(int percent) override { gauges << percent; }
};

bool exec(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Gives an index entries built from other values than its definition names, the way a torn write
// or a bad disk leaves it: the store keeps using the index and answers wrongly.
bool damageSqliteIndex(QSqlDatabase db, const QString& index, const QString& builtFrom,
                       const QString& definition) {
    if (!exec(db, u"DROP INDEX IF EXISTS "_qs + index) || !exec(db, builtFrom) ||
        !exec(db, u"PRAGMA writable_schema = ON"_qs))
        return false;
    QSqlQuery q(db);
    q.prepare(u"UPDATE sqlite_master SET sql = ? WHERE type = 'index' AND name = ?"_qs);
    q.addBindValue(definition);
    q.addBindValue(index);
    if (!q.exec() || q.numRowsAffected() != 1) return false;
    if (!exec(db, u"PRAGMA writable_schema = OFF"_qs)) return false;
    db.close();  // the next open reads the changed definition
    return db.open();
}

// Fills Customer with enough rows that it and its city index span several pages.
bool fillCustomers(QSqlDatabase db, int rows) {
    QSqlQuery q(db);
    return q.exec(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Customer (CompanyName, City) SELECT 'Company ' || i, 'City ' || (i % 97) FROM n")
            .arg(rows));
}

const TableRepairReport* reportFor(const RepairResult& r, const QString& table) {
    for (const TableRepairReport& t : r.tables)
        if (t.table == table) return &t;
    return nullptr;
}

}  // namespace

class TestTableRepair : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void damagedIndexIsReportedAndRepaired_data() { test::addBackendColumn(); }
    void damagedIndexIsReportedAndRepaired() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(
            tdb.exec(u"INSERT INTO Customer (CompanyName, City, Zip) VALUES ('Acme', 'Dayton', '45402'), "
                     "('Delta', 'Toledo', '43604'), ('Best', 'Akron', '44308')"_qs));
        const Dialect d = tdb.dialect();
        const TableDef& customer = *findTable(u"Customer");
        const QString citySi = d.physicalIndexName(u"Customer"_qs, u"CitySI"_qs);
        const QString byCity = u"SELECT CompanyName FROM Customer WHERE "_qs + d.ciExpr(u"City"_qs) +
                               u" = "_qs + d.ciExpr(u"'toledo'"_qs);
        if (d.isSqlite()) {
            QVERIFY(damageSqliteIndex(tdb.db(), citySi,
                                      u"CREATE INDEX "_qs + citySi + u" ON Customer (Zip COLLATE NOCASE)"_qs,
                                      ddl::createIndex(customer, *customer.index(u"CitySI"), d)));
            // The damage shows: the index answers the look-up, and answers it wrongly.
            QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer INDEXED BY "_qs + citySi +
                                u" WHERE City = 'Toledo' COLLATE NOCASE"_qs)
                         .toInt(),
                     0);
        } else {
            QVERIFY(tdb.exec(u"UPDATE pg_index SET indisvalid = FALSE WHERE indexrelid = '"_qs + citySi +
                             u"'::regclass"_qs));
        }

        TableRepair repair(tdb.db(), d);
        Recorder progress;
        const RepairResult r = repair.run(&progress);
        QVERIFY2(r.ok(), qPrintable(r.summary()));
        QVERIFY(r.problemsFound());
        const TableRepairReport* rep = reportFor(r, u"customer.dat"_qs);
        QVERIFY(rep);
        QVERIFY2(!rep->problems.isEmpty() && rep->problems.join(u' ').contains(citySi),
                 qPrintable(rep->problems.join(u'\n')));
        QVERIFY(r.summary().startsWith(u"customer.dat: repaired ("_qs));
        QCOMPARE(r.summary().count(u'\n'), 0);  // no other table had anything wrong

        // Every table of the database was worked on, each with its status line and gauge.
        QVERIFY(progress.statuses.contains(u" Repairing customer.dat..."_qs));
        QVERIFY(progress.statuses.contains(u" Repairing machtemp.dat..."_qs));
        QCOMPARE(progress.statuses.count(QString()), progress.statuses.size() / 2);
        QCOMPARE(progress.gauges.last(), -1);
        QVERIFY(progress.gauges.contains(100));

        if (d.isSqlite()) {
            QCOMPARE(tdb.scalar(u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
            QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer INDEXED BY "_qs + citySi +
                                u" WHERE City = 'Toledo' COLLATE NOCASE"_qs)
                         .toInt(),
                     1);
        } else {
            QVERIFY(tdb.scalar(u"SELECT indisvalid FROM pg_index WHERE indexrelid = '"_qs + citySi +
                               u"'::regclass"_qs)
                        .toBool());
        }
        QCOMPARE(tdb.scalar(byCity).toString(), u"Delta"_qs);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 3);

        // A second pass finds nothing.
        const RepairResult again = repair.run();
        QVERIFY(again.ok() && !again.problemsFound());
    }

    // An index page destroyed on the disk: the store cannot rebuild such an index in place, so it is
    // made anew from the table's rows, and the pages left over go with the compaction.
    void zeroedIndexPageIsRebuilt() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(fillCustomers(tdb.db(), 3000));
        const QString citySi = tdb.dialect().physicalIndexName(u"Customer"_qs, u"CitySI"_qs);
        QVERIFY(test::zeroLeafPage(tdb.db(), citySi));
        QVERIFY(tdb.scalar(u"PRAGMA integrity_check"_qs).toString() != u"ok"_qs);

        const RepairResult r = TableRepair(tdb.db(), tdb.dialect()).run();
        QVERIFY2(r.ok(), qPrintable(r.summary()));
        QVERIFY(r.summary().startsWith(u"customer.dat: repaired ("_qs));
        QCOMPARE(tdb.scalar(u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 3000);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer INDEXED BY "_qs + citySi +
                            u" WHERE City = 'City 5' COLLATE NOCASE"_qs)
                     .toInt(),
                 31);
        QVERIFY(!TableRepair(tdb.db(), tdb.dialect()).run().problemsFound());
    }

    // A destroyed page of the table itself cannot be repaired in place: the pass says so and
    // points to the salvage.
    void zeroedTablePageAdvisesTheSalvage() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(fillCustomers(tdb.db(), 3000));
        QVERIFY(test::zeroLeafPage(tdb.db(), u"Customer"_qs));
        const RepairResult r = TableRepair(tdb.db(), tdb.dialect()).run();
        QVERIFY(!r.ok());
        QVERIFY(r.salvageAdvised());
        QVERIFY2(r.summary().contains(u"customer.dat: could not be repaired: "_qs), qPrintable(r.summary()));
    }

    // Two quotes under one key cannot be put back under a unique index: the store says so, the
    // rows stay, and the other tables are still repaired.
    void unrepairableTableIsReportedAndThePassGoesOn_data() { test::addBackendColumn(); }
    void unrepairableTableIsReportedAndThePassGoesOn() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        const Dialect d = tdb.dialect();
        const TableDef& quotes = *findTable(u"Quotes");
        const QString pk = d.physicalIndexName(u"Quotes"_qs, QString());
        QVERIFY(tdb.exec(u"DROP INDEX "_qs + pk));
        QVERIFY(tdb.exec(
            u"INSERT INTO Quotes (CustID, MachID, DocFileName) VALUES (1, 2, 'q.docx'), (1, 2, 'q.docx')"_qs));
        if (d.isSqlite()) {
            QVERIFY(damageSqliteIndex(tdb.db(), pk, u"CREATE INDEX "_qs + pk + u" ON Quotes (CustID)"_qs,
                                      ddl::createIndex(quotes, *quotes.primaryIndex(), d)));
        } else {
            // A unique index whose building failed is left behind, not valid.
            QString error;
            QVERIFY(!tdb.exec(ddl::createIndex(quotes, *quotes.primaryIndex(), d)
                                  .replace(u"INDEX"_qs, u"INDEX CONCURRENTLY"_qs),
                              &error));
        }

        TableRepair repair(tdb.db(), d);
        const RepairResult r = repair.run();
        QVERIFY(!r.ok());
        const TableRepairReport* rep = reportFor(r, u"quotes.dat"_qs);
        QVERIFY(rep && rep->failed);
        QVERIFY2(rep->error.contains(u"unique"_qs, Qt::CaseInsensitive), qPrintable(rep->error));
        QVERIFY(r.summary().contains(u"quotes.dat: could not be repaired: "_qs));
        QVERIFY(reportFor(r, u"specstemp.dat"_qs) && !reportFor(r, u"specstemp.dat"_qs)->failed);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Quotes"_qs).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTableRepair)
#include "tst_tablerepair.moc"
