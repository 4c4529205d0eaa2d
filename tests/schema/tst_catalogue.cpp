// The catalogue turned into tables: layout, defaults, required fields, keys and index orders,
// on both stores.
#include <QSqlError>
#include <QSqlQuery>

#include "catalogue.h"
#include "ddl.h"
#include "schemabuilder.h"
#include "testsupport.h"

using namespace trelvax;

// Most slots run once per back end through addBackendColumn, each against the test database
// TRELVAX_TEST_DB opens for that back end.
class TestCatalogue : public QObject {
    Q_OBJECT

private:
    // Runs sql and returns its first column as strings. A failing query only logs a warning and
    // yields an empty list, so the caller's comparison reports it.
    static QStringList column(QSqlDatabase db, const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql)) qWarning() << q.lastError().text();
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    }

private Q_SLOTS:
    // Checks the catalogue without any database. Table names must be unique regardless of case,
    // every index field must be a field of its table, each table may have at most one primary
    // index, and every string field must have a positive size.
    void catalogueIsConsistent() {
        QStringList seen;
        for (const TableDef& t : catalogue()) {
            QVERIFY2(!seen.contains(t.name.toLower()), qPrintable(t.name));
            seen << t.name.toLower();
            int primaries = 0;
            for (const IndexDef& ix : t.indexes) {
                primaries += ix.isPrimary();
                for (const QString& f : ix.fields) QVERIFY2(t.field(f), qPrintable(t.name + u'.' + f));
            }
            QVERIFY2(primaries <= 1, qPrintable(t.name));
            for (const FieldDef& f : t.fields)
                if (f.type == FieldType::String) QVERIFY2(f.size > 0, qPrintable(t.name + u'.' + f.name));
        }
        QCOMPARE(coreTableNames(), (QStringList{u"Cats"_qs, u"Customer"_qs, u"Machine"_qs, u"MachSold"_qs,
                                                u"MachTemp"_qs, u"Quotes"_qs, u"Specs"_qs, u"SpecsTemp"_qs}));
        // findTable ignores case and also accepts the name written as a .dat file.
        QCOMPARE(findTable(u"customer.dat")->name, u"Customer"_qs);
        QCOMPARE(findTable(u"CUSTOMER")->fields.size(), size_t(63));
        // Machine's primary key is MachID alone.
        QCOMPARE(findTable(u"Machine")->index(u"PrimaryKey")->fields, QStringList{u"MachID"_qs});
        QVERIFY(findTable(u"Quotes")->index(u"descsi")->descending());
        // The status code J names a joint venture.
        QCOMPARE(equipmentStatusName(u"J"_qs), u"Joint Venture"_qs);
    }

    void initCreatesEveryTableInOrder_data() { test::addBackendColumn(); }
    void initCreatesEveryTableInOrder() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        SchemaBuilder b(tdb.db(), tdb.dialect());
        for (const TableDef& t : catalogue()) {
            QVERIFY2(b.tableExists(t.name), qPrintable(t.name));
            QStringList cols = b.columns(t.name);
            QStringList expected = t.fieldNames();
            // The server folds names to lower case; order and spelling otherwise match.
            for (QString& c : cols) c = c.toLower();
            for (QString& c : expected) c = c.toLower();
            QCOMPARE(cols, expected);
            QStringList indexes = b.indexNames(t.name);
            for (const IndexDef& ix : t.indexes) {
                // A primary index is skipped when autoIncIsRowKey holds for the table under this
                // dialect. Every other index must exist under its physical name, matched
                // regardless of case.
                if (ix.isPrimary() && ddl::autoIncIsRowKey(t, tdb.dialect())) continue;
                QVERIFY2(
                    indexes.contains(tdb.dialect().physicalIndexName(t.name, ix.name), Qt::CaseInsensitive),
                    qPrintable(t.name + u' ' + ix.name));
            }
        }
        // Each counter table holds exactly one row after creation.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM NextNums"_qs).toInt(), 1);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM RecordIDS"_qs).toInt(), 1);
        // Completing an existing database adds nothing and keeps the single counter row.
        QString error;
        QVERIFY2(b.createMissingTables(&error), qPrintable(error));
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM NextNums"_qs).toInt(), 1);
    }

    void newRowsTakeTheirDefaults_data() { test::addBackendColumn(); }
    // Each insert names as few columns as the table needs, so every other column shows its
    // default.
    void newRowsTakeTheirDefaults() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(tdb.exec(u"INSERT INTO Customer (CompanyName) VALUES ('Acme')"_qs));
        QSqlQuery q(tdb.db());
        QVERIFY(q.exec(
            u"SELECT MailingList, NoFax, NoEmail, AssistantNoEmail, A2ndContactNoEmail, CustID FROM Customer"_qs));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u"N"_qs);
        // Columns 1 to 4 are the four "no" flags, and all read false.
        for (int i = 1; i <= 4; ++i) QCOMPARE(q.value(i).toBool(), false);
        // The first row inserted is numbered 1.
        QCOMPARE(q.value(5).toInt(), 1);

        QVERIFY(tdb.exec(u"INSERT INTO Machine (StockNo) VALUES ('A1')"_qs));
        QVERIFY(q.exec(
            u"SELECT Status, JointVenturePercent, WebGen, Warranty, WideVideo, MachID FROM Machine"_qs));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u"I"_qs);
        QCOMPARE(q.value(1).toDouble(), 100.0);
        QCOMPARE(q.value(2).toBool(), true);
        QCOMPARE(q.value(3).toBool(), false);
        QCOMPARE(q.value(4).toBool(), false);
        QCOMPARE(q.value(5).toInt(), 1);

        // MachSold shares Machine's defaults for Status and JointVenturePercent, but WebGen and
        // Warranty stay null there.
        QVERIFY(tdb.exec(u"INSERT INTO MachSold (MachID, StockNo) VALUES (7, 'A1')"_qs));
        QVERIFY(q.exec(u"SELECT Status, JointVenturePercent, WebGen, Warranty FROM MachSold"_qs));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u"I"_qs);
        QCOMPARE(q.value(1).toDouble(), 100.0);
        QVERIFY(q.value(2).isNull());
        QVERIFY(q.value(3).isNull());

        // A number field that is not the key is still numbered by the store.
        QVERIFY(tdb.exec(u"INSERT INTO Costs (MachID, Amount) VALUES (1, 10000)"_qs));
        QVERIFY(tdb.exec(u"INSERT INTO Costs (MachID, Amount) VALUES (1, 20000)"_qs));
        // Two inserts give CostID 1 and then 2.
        QCOMPARE(column(tdb.db(), u"SELECT CostID FROM Costs ORDER BY CostID"_qs),
                 (QStringList{u"1"_qs, u"2"_qs}));
    }

    void requiredFieldsAndKeysAreEnforced_data() { test::addBackendColumn(); }
    void requiredFieldsAndKeysAreEnforced() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // Each statement must be refused, each lacking some field its table requires.
        const QStringList refused = {
            u"INSERT INTO Cats (Category) VALUES ('Lathes')"_qs,
            u"INSERT INTO Quotes (CustID, MachID) VALUES (1, 1)"_qs,
            u"INSERT INTO Subcats (Category) VALUES ('Lathes')"_qs,
            u"INSERT INTO Wanted (Date, Description) VALUES ('2026-01-02', 'x')"_qs,
            u"INSERT INTO Wanted (CustID, Description) VALUES (1, 'x')"_qs,
            u"INSERT INTO Wanted (CustID, Date) VALUES (1, '2026-01-02')"_qs,
            u"INSERT INTO Resources (SPID, SalesPerson) VALUES ('jd', 'John')"_qs,
            u"INSERT INTO Resources (ResourceID, SalesPerson) VALUES (1, 'John')"_qs,
            u"INSERT INTO Resources (ResourceID, SPID) VALUES (1, 'jd')"_qs,
            u"INSERT INTO Expenses (ExpDescrip) VALUES ('Freight')"_qs,
        };
        for (const QString& sql : refused) {
            QString error;
            QVERIFY2(!tdb.exec(sql, &error), qPrintable(sql));
        }
        // With every field given, the Quotes row goes in. The same CustID, MachID and DocFileName
        // again is refused, and so is a repeated Wanted row with the same CustID, Date and
        // Description.
        QVERIFY(tdb.exec(u"INSERT INTO Quotes (CustID, MachID, DocFileName) VALUES (1, 2, 'q.docx')"_qs));
        QString error;
        QVERIFY(!tdb.exec(u"INSERT INTO Quotes (CustID, MachID, DocFileName) VALUES (1, 2, 'q.docx')"_qs,
                          &error));
        QVERIFY(
            tdb.exec(u"INSERT INTO Wanted (CustID, Date, Description) VALUES (1, '2026-01-02', 'lathe')"_qs));
        QVERIFY(!tdb.exec(
            u"INSERT INTO Wanted (CustID, Date, Description) VALUES (1, '2026-01-02', 'lathe')"_qs, &error));
    }

    void indexOrdersHonourTheirOptions_data() { test::addBackendColumn(); }
    // orderTerm builds one ORDER BY term from its flags. The rows it returns are checked, never
    // the SQL text.
    void indexOrdersHonourTheirOptions() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        const Dialect d = tdb.dialect();
        for (const char* name : {"cherry", "Banana", "apple"})
            QVERIFY(tdb.exec(
                QStringLiteral("INSERT INTO Customer (CompanyName) VALUES ('%1')").arg(QLatin1String(name))));
        // The null name sorts first, and the rest are ordered regardless of case: apple, Banana,
        // cherry.
        QVERIFY(tdb.exec(u"INSERT INTO Customer (CompanyName) VALUES (NULL)"_qs));
        QCOMPARE(column(tdb.db(), u"SELECT CompanyName FROM Customer ORDER BY "_qs +
                                      d.orderTerm(u"CompanyName"_qs, true, true, false)),
                 (QStringList{QString(), u"apple"_qs, u"Banana"_qs, u"cherry"_qs}));
        // A case-sensitive index sorts capitals first; a descending one puts the latest first.
        for (const char* model : {"b200", "B100", "a300"})
            QVERIFY(tdb.exec(
                QStringLiteral("INSERT INTO MachTemp (Model) VALUES ('%1')").arg(QLatin1String(model))));
        // With these flags the order keeps case, so B100 precedes a300 and b200.
        QCOMPARE(column(tdb.db(), u"SELECT Model FROM MachTemp ORDER BY "_qs +
                                      d.orderTerm(u"Model"_qs, true, false, false)),
                 (QStringList{u"B100"_qs, u"a300"_qs, u"b200"_qs}));
        QVERIFY(tdb.exec(u"UPDATE Customer SET NextContact = '2026-03-01' WHERE CompanyName = 'apple'"_qs));
        QVERIFY(tdb.exec(u"UPDATE Customer SET NextContact = '2026-05-01' WHERE CompanyName = 'cherry'"_qs));
        // These flags give descending order, so the later date, cherry's, comes first.
        QCOMPARE(
            column(tdb.db(), u"SELECT CompanyName FROM Customer WHERE NextContact IS NOT NULL ORDER BY "_qs +
                                 d.orderTerm(u"NextContact"_qs, false, true, true)),
            (QStringList{u"cherry"_qs, u"apple"_qs}));
        // A stock number typed in small letters finds the one stored in capitals.
        QVERIFY(tdb.exec(u"INSERT INTO Machine (StockNo) VALUES ('AB-100')"_qs));
        QSqlQuery q(tdb.db());
        // ciExpr wraps both the column and the placeholder, so the comparison ignores case on each
        // store.
        q.prepare(u"SELECT COUNT(*) FROM Machine WHERE "_qs + d.ciExpr(u"StockNo"_qs) + u" = "_qs +
                  d.ciExpr(u"?"_qs));
        q.addBindValue(u"ab-100"_qs);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    void reservedNamesAreQuoted_data() { test::addBackendColumn(); }
    void reservedNamesAreQuoted() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // ident quotes User so the reserved word can serve as a column name on both stores.
        const QString user = tdb.dialect().ident(u"User"_qs);
        QVERIFY(tdb.exec(u"INSERT INTO CUser1 ("_qs + user + u") VALUES ('2 Shifts')"_qs));
        QCOMPARE(tdb.scalar(u"SELECT "_qs + user + u" FROM CUser1"_qs).toString(), u"2 Shifts"_qs);
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
