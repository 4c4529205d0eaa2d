// The record rules, through the data module's views, on both stores.
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>

#include "datamodulefixture.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
struct Fixture : test::DataModuleFixture {
    using DataModuleFixture::DataModuleFixture;
};

// Reads one column from every record of the view, as strings, in the view's current order.
QStringList column(DataView& v, const QString& name) {
    QStringList out;
    for (int r = 0; r < v.recordCount(); ++r) out << v.valueAt(r, name).toString();
    return out;
}

// Returns false at the first step that fails, because && stops there; the remaining steps are then
// skipped.
bool addMachine(DataView& m, const QString& stock) {
    return m.append() && m.setValue(u"StockNo"_qs, stock) && m.post();
}

// Builds the arguments the helper program uses to reach the same database as the test: the file
// path for SQLite, or host, port, user and database name for PostgreSQL.
QStringList counterArgs(const test::TestDatabase& tdb) {
    const ConnectionSettings& s = tdb.settings();
    if (s.kind == DbKind::SQLite) return {u"sqlite"_qs, s.sqlitePath};
    return {u"postgres"_qs, s.host, QString::number(s.port), s.user, s.database};
}
}  // namespace

class TestRecordRules : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void specNumbering_data() { test::addBackendColumn(); }
    // Spec numbers stay 1..n with no gaps as specs are appended, inserted and deleted.
    void specNumbering() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        f.dm->beginBulkInsert();
        QVERIFY(addMachine(f.dm->MachTB(), u"L100"_qs));
        f.dm->endBulkInsert();
        DataView& specs = f.dm->SpecsTB();
        // insert() places the new spec before the current one and append() places it at the end;
        // the lambda returns false at the first step that fails.
        auto add = [&](const QString& text, bool append) {
            return (append ? specs.append() : specs.insert()) && specs.setValue(u"Specification"_qs, text) &&
                   specs.post();
        };
        QVERIFY(add(u"a"_qs, false));
        QCOMPARE(column(specs, u"Spec_No"_qs), QStringList{u"1"_qs});
        QVERIFY(add(u"b"_qs, true) && add(u"c"_qs, true));
        QVERIFY(add(u"d"_qs, true));
        QCOMPARE(column(specs, u"Spec_No"_qs), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}));
        QVERIFY(specs.locate(u"Specification"_qs, u"d"_qs));
        // Deleting "d" leaves 1, 2, 3.
        QVERIFY(specs.deleteRecord());
        // Inserting before spec 2 of 1, 2, 3.
        QVERIFY(specs.locate(u"Spec_No"_qs, 2));
        // "new" goes in before "b", and the specs after it are renumbered: b becomes 3 and c
        // becomes 4, so the numbers stay 1 to 4.
        QVERIFY(add(u"new"_qs, false));
        QCOMPARE(column(specs, u"Specification"_qs), (QStringList{u"a"_qs, u"new"_qs, u"b"_qs, u"c"_qs}));
        QCOMPARE(column(specs, u"Spec_No"_qs), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}));
    }

    void linesAmountsAndTotals_data() { test::addBackendColumn(); }
    // Line amounts, invoice totals, invoice numbering and deletion of an invoice's lines.
    void linesAmountsAndTotals() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& inv = f.dm->InvoiceTB();
        // The appended invoice takes its number from NextNums, so seeding 5001 fixes the number
        // expected below.
        QVERIFY(tdb.exec(u"UPDATE NextNums SET Invoice = 5001"_qs));
        QVERIFY(inv.append());
        QCOMPARE(inv.asInt(u"InvoiceNo"_qs), 5001);
        QCOMPARE(inv.asDate(u"InvoiceDate"_qs), QDate::currentDate());
        QVERIFY(inv.post());
        DataView& lines = f.dm->InvExpItemTB();
        QVERIFY(lines.append());
        QCOMPARE(lines.asInt(u"LineItem"_qs), 1);
        lines.setValue(u"ItemQty"_qs, 2);
        lines.setValue(u"ItemPrice"_qs, u"100.00"_qs);
        lines.setValue(u"ItemTaxed"_qs, true);
        // 2 × 100.00 is 200.00, and 5.5 % of that is 11.00; LineTotal is 200.00 + 11.00 = 211.00.
        QCOMPARE(lines.asMoney(u"ItemTax"_qs).toPlainString(), u"11.00"_qs);
        QCOMPARE(lines.asMoney(u"ItemTotal"_qs).toPlainString(), u"200.00"_qs);
        QCOMPARE(lines.asMoney(u"LineTotal"_qs).toPlainString(), u"211.00"_qs);
        QVERIFY(lines.post());
        // The invoice total follows the posted line without the invoice itself being posted again.
        QCOMPARE(inv.asMoney(u"InvoiceTotal"_qs).toPlainString(), u"211.00"_qs);
        lines.setValue(u"ItemTaxed"_qs, false);
        QCOMPARE(lines.asMoney(u"ItemTax"_qs).toPlainString(), u"0.00"_qs);
        QVERIFY(lines.post());
        QVERIFY(lines.append());
        // LineItem counts on from the existing line; cancel throws the unposted line away, so only
        // the first line remains.
        QCOMPARE(lines.asInt(u"LineItem"_qs), 2);
        lines.cancel();
        // Sums round to cents, halves away from zero, in both directions.
        QVERIFY(lines.deleteRecord());
        DataView& mach = f.dm->InvMachItemTB();
        QVERIFY(mach.append());
        mach.setValue(u"Price"_qs, u"10.005"_qs);
        QVERIFY(mach.post());
        QCOMPARE(inv.asMoney(u"InvoiceTotal"_qs).toPlainString(), u"10.01"_qs);
        mach.setValue(u"Price"_qs, u"-10.005"_qs);
        QVERIFY(mach.post());
        QCOMPARE(inv.asMoney(u"InvoiceTotal"_qs).toPlainString(), u"-10.01"_qs);
        // The stored total is the rounded one in ten-thousandths: -10.01 × 10000 = -100100, not
        // the unrounded -100050.
        QCOMPARE(tdb.scalar(u"SELECT InvoiceTotal FROM Invoice"_qs).toLongLong(), -100100);
        // A second invoice takes the next number; deleting an invoice takes its lines along.
        QVERIFY(inv.append() && inv.post());
        QCOMPARE(inv.asInt(u"InvoiceNo"_qs), 5002);
        QVERIFY(inv.locate(u"InvoiceNo"_qs, 5001));
        // Only invoice 5001 had a machine line, so a count of 0 shows that its lines went with it.
        QVERIFY(inv.deleteRecord());
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM InvMachItem"_qs).toInt(), 0);
    }

    void equipmentMoneyColumns_data() { test::addBackendColumn(); }
    // Traced values: job costs 150 + 50 = 200; Net = 3000 sold - 1000 purchase - 200 costs = 1800;
    // at 50 % joint venture, each "Ours" column is half of its source: 900, 500, 100 and 1500.
    void equipmentMoneyColumns() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& m = f.dm->MachTB();
        f.dm->beginBulkInsert();
        QVERIFY(m.append());
        m.setValue(u"StockNo"_qs, u"J1"_qs);
        m.setValue(u"JointVenturePercent"_qs, 50);
        m.setValue(u"PurchasePrice"_qs, u"1000"_qs);
        m.setValue(u"SoldPrice"_qs, u"3000"_qs);
        QVERIFY(m.post());
        f.dm->endBulkInsert();
        DataView& costs = f.dm->CostsTB();
        // Both costs are posted while J1 is the current machine.
        for (const char* amount : {"150", "50"}) {
            QVERIFY(costs.append());
            costs.setValue(u"Amount"_qs, QString::fromLatin1(amount));
            QVERIFY(costs.post());
        }
        // The equipment follows its job costs.
        QCOMPARE(m.asMoney(u"JobCosts"_qs).toPlainString(), u"200.00"_qs);
        QCOMPARE(m.asMoney(u"Net"_qs).toPlainString(), u"1800.00"_qs);
        QCOMPARE(m.asMoney(u"NetOurs"_qs).toPlainString(), u"900.00"_qs);
        QCOMPARE(m.asMoney(u"PPriceOurs"_qs).toPlainString(), u"500.00"_qs);
        QCOMPARE(m.asMoney(u"JobCostsOurs"_qs).toPlainString(), u"100.00"_qs);
        QCOMPARE(m.asMoney(u"SoldPriceOurs"_qs).toPlainString(), u"1500.00"_qs);
        // The current cost is the last one posted, 50, so Net becomes 3000 - 1000 - 150 = 1850.
        QVERIFY(costs.deleteRecord());
        QCOMPARE(m.asMoney(u"Net"_qs).toPlainString(), u"1850.00"_qs);
    }

    void saleMovesToHistoryAndBack_data() { test::addBackendColumn(); }
    void saleMovesToHistoryAndBack() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& m = f.dm->MachTB();
        f.dm->beginBulkInsert();
        QVERIFY(addMachine(m, u"A1"_qs) && addMachine(m, u"S1"_qs));
        f.dm->endBulkInsert();
        // S1 was appended last, so it is the current machine and the one that will be moved.
        const int id = m.asInt(u"MachID"_qs);
        QVERIFY(f.dm->SpecsTB().append() && f.dm->SpecsTB().setValue(u"Specification"_qs, u"Swing"_qs) &&
                f.dm->SpecsTB().post());
        // A quote that refers to the machine, to check that it is kept across the move.
        QVERIFY(tdb.exec(
            QStringLiteral("INSERT INTO Quotes (CustID, MachID, DocFileName) VALUES (1, %1, 'q')").arg(id)));
        // Cancel leaves the status change in the edit.
        f.ui.answer(MsgButton::Cancel);
        QVERIFY(m.setValue(u"Status"_qs, u"S"_qs));
        QVERIFY(f.ui.wasShown(u"Copy to history?"_qs));
        QVERIFY(m.isEditing());
        m.cancel();
        // With no Cancel queued, the second status change carries out the move.
        QVERIFY(m.setValue(u"Status"_qs, u"S"_qs));
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM Machine WHERE MachID = %1").arg(id)).toInt(),
                 0);
        QCOMPARE(
            tdb.scalar(QStringLiteral("SELECT Status FROM MachSold WHERE MachID = %1").arg(id)).toString(),
            u"S"_qs);
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM Specs WHERE MachID = %1").arg(id)).toInt(),
                 1);
        QCOMPARE(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM Quotes WHERE MachID = %1").arg(id)).toInt(),
                 1);
        // Only A1 is left in the active view.
        QCOMPARE(m.recordCount(), 1);
        // Back to the inventory under the same number.
        f.dm->setHistoryShown(true);
        QVERIFY(m.locate(u"MachID"_qs, id));
        QVERIFY(m.setValue(u"Status"_qs, u"I"_qs));
        QVERIFY(f.ui.wasShown(u"Copy to active inventory?"_qs));
        QCOMPARE(
            tdb.scalar(QStringLiteral("SELECT Status FROM Machine WHERE MachID = %1").arg(id)).toString(),
            u"I"_qs);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM MachSold"_qs).toInt(), 0);
        // Inserting into the history is refused.
        QVERIFY(!m.append());
        QVERIFY(f.ui.wasShown(u"You cannot insert equipment into history."_qs));
    }

    void aFailedMoveLeavesTheRowInOneTable_data() { test::addBackendColumn(); }
    // Every DELETE on Machine fails, so the copy into MachSold succeeds but the delete that should
    // follow it does not. The checks below require the copy to be undone, leaving the row only in
    // Machine. The trigger is created before the data module is built.
    void aFailedMoveLeavesTheRowInOneTable() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // The disk fails after the copy: the delete from the inventory is refused.
        if (backend == u"sqlite") {
            QVERIFY(tdb.exec(
                u"CREATE TRIGGER fail_delete BEFORE DELETE ON Machine BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"_qs));
        } else {
            QVERIFY(tdb.exec(
                u"CREATE FUNCTION fail_delete() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disk I/O error'; END $$ LANGUAGE plpgsql"_qs));
            QVERIFY(tdb.exec(
                u"CREATE TRIGGER fail_delete BEFORE DELETE ON Machine FOR EACH ROW EXECUTE FUNCTION fail_delete()"_qs));
        }
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& m = f.dm->MachTB();
        f.dm->beginBulkInsert();
        QVERIFY(addMachine(m, u"X1"_qs));
        f.dm->endBulkInsert();
        m.setValue(u"Status"_qs, u"S"_qs);
        QVERIFY(f.ui.wasShown(u"Unable to copy to history!"_qs));
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Machine"_qs).toInt(), 1);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM MachSold"_qs).toInt(), 0);
        // After the failure, interactive edits are on and the view still shows the machine.
        QVERIFY(f.dm->InteractiveEdits());
        QCOMPARE(m.recordCount(), 1);
    }

    void contactRules_data() { test::addBackendColumn(); }
    // Contact rules: copying from the previous contact, cascading delete behind two prompts, and
    // contact dates moved on by new correspondence.
    void contactRules() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& c = f.dm->CustTB();
        QVERIFY(c.append());  // an empty table asks nothing
        c.setValue(u"CompanyName"_qs, u"Acme"_qs);
        c.setValue(u"City"_qs, u"Dayton"_qs);
        QVERIFY(c.post());
        // ListedBy is filled in although the test never sets it.
        QCOMPARE(c.asString(u"ListedBy"_qs), u"jd"_qs);
        QVERIFY(f.ui.shown().isEmpty());
        // With Yes queued, the second append offers to copy from Acme; City is copied, and the
        // view is no longer in edit afterwards.
        f.ui.answer(MsgButton::Yes);
        QVERIFY(c.append());
        QVERIFY(f.ui.wasShown(u"Copy info from Acme to new record?"_qs));
        QCOMPARE(c.asString(u"City"_qs), u"Dayton"_qs);
        QVERIFY(!c.isEditing());
        const int id = c.asInt(u"CustID"_qs);
        // Child rows for the new contact: a quote, a SIC code, a machine-used code, one open
        // wanted and one fulfilled wanted.
        for (const QString& sql :
             {QStringLiteral("INSERT INTO Quotes (CustID, MachID, DocFileName) VALUES (%1, 0, 'x.docx')"),
              QStringLiteral("INSERT INTO CustSics (CustID, SICCode) VALUES (%1, '3541')"),
              QStringLiteral("INSERT INTO CustMUsed (CustID, MUCode) VALUES (%1, 'LA')"),
              QStringLiteral("INSERT INTO Wanted (CustID, Date, Description, Fulfilled) VALUES (%1, "
                             "'2026-01-01', 'open', 'N')"),
              QStringLiteral("INSERT INTO Wanted (CustID, Date, Description, Fulfilled) VALUES (%1, "
                             "'2026-01-01', 'done', 'Y')")})
            QVERIFY(tdb.exec(sql.arg(id)));
        // Cancel keeps everything; OK deletes the contact with its correspondence, codes and open wanteds.
        f.ui.answer(MsgButton::Cancel);
        // Cancel at the confirmation refuses the delete, and the quote is still there.
        QVERIFY(!c.deleteRecord());
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Quotes"_qs).toInt(), 1);
        QVERIFY(c.gotoKey(c.currentKey()));
        // With no Cancel queued, the delete goes through after the "absolutely sure" prompt.
        QVERIFY(c.deleteRecord());
        QVERIFY(f.ui.wasShown(u"Are you absolutely sure you want to delete this contact?"_qs));
        for (const char* t : {"Quotes", "CustSics", "CustMUsed"})
            QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM "_qs + QString::fromLatin1(t)).toInt(), 0);
        // Only the fulfilled wanted ("done") survives; the open one goes with the contact.
        QCOMPARE(tdb.scalar(u"SELECT Description FROM Wanted"_qs).toString(), u"done"_qs);
        // New correspondence moves the contact's dates on.
        QVERIFY(c.first());
        // With an increment of 5, new correspondence sets CallBack to today + 5, and the contact
        // takes NextContact = today + 5 and LastContact = today.
        f.dm->setCallbackIncrement(5);
        QVERIFY(f.dm->CommTB().append());
        QCOMPARE(f.dm->CommTB().asString(u"SalesPerson"_qs), u"John Dalton"_qs);
        QCOMPARE(f.dm->CommTB().asDate(u"CallBack"_qs), QDate::currentDate().addDays(5));
        QCOMPARE(c.asDate(u"NextContact"_qs), QDate::currentDate().addDays(5));
        QCOMPARE(c.asDate(u"LastContact"_qs), QDate::currentDate());
        f.dm->CommTB().cancel();
    }

    void guardsAndStockNumbers_data() { test::addBackendColumn(); }
    // Stock numbers drawn from NextNums, confirmation before a stored stock number changes, and
    // views that refuse certain inserts or deletes.
    void guardsAndStockNumbers() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(tdb.exec(u"UPDATE NextNums SET StockNo = 700"_qs));
        f.dm->setAutoStockNumbers(true);
        DataView& m = f.dm->MachTB();
        // With automatic numbers, append takes 700 and today's listing date, and the view is not
        // in edit afterwards.
        QVERIFY(m.append());
        QCOMPARE(m.asString(u"StockNo"_qs), u"700"_qs);
        QCOMPARE(m.asDate(u"DateListed"_qs), QDate::currentDate());
        QVERIFY(!m.isEditing());
        // Changing a stored stock number asks; Cancel puts the old one back.
        f.ui.answer(MsgButton::Cancel);
        m.setValue(u"StockNo"_qs, u"701X"_qs);
        QVERIFY(f.ui.wasShown(u"Do you want to keep the changes to the Stock Number?"_qs));
        QCOMPARE(m.asString(u"StockNo"_qs), u"700"_qs);
        m.cancel();
        // The second machine offers to copy the first one's description.
        f.ui.answer(MsgButton::No);
        QVERIFY(m.append());
        QVERIFY(f.ui.wasShown(u"Copy info from 700 to new record?"_qs));
        // The next draw gives 701, one past the first machine's number.
        QCOMPARE(m.asString(u"StockNo"_qs), u"701"_qs);

        DataView& cust = f.dm->CustTB();
        f.dm->beginBulkInsert();
        QVERIFY(cust.append() && cust.setValue(u"CompanyName"_qs, u"Seller"_qs) && cust.post());
        f.dm->endBulkInsert();
        // A for-sale record appended under customer Seller takes status B, takes Seller as
        // PurchasedFrom and CustMachID = CustID, and draws 702 from the same stock counter as the
        // machines.
        DataView& fs = f.dm->CForSaleTB();
        QVERIFY(fs.append());
        QCOMPARE(fs.asString(u"Status"_qs), u"B"_qs);
        QCOMPARE(fs.asString(u"PurchasedFrom"_qs), u"Seller"_qs);
        QCOMPARE(fs.asString(u"StockNo"_qs), u"702"_qs);
        QCOMPARE(fs.asInt(u"CustMachID"_qs), cust.asInt(u"CustID"_qs));
        QVERIFY(!fs.deleteRecord());
        QVERIFY(f.ui.wasShown(u"Please delete equipment from the equipment tab."_qs));

        // The activities query refuses any append and stays out of edit.
        f.dm->openActivities(QDate(2020, 1, 1), QDate(2030, 1, 1));
        QVERIFY(f.dm->QuotesSQL().append());
        QVERIFY(f.ui.wasShown(u"You cannot insert activities."_qs));
        QVERIFY(!f.dm->QuotesSQL().isEditing());
    }

    // Sales-person numbers come from one draw under the lock of the planner's number row.
    void twoWorkstationsDrawDistinctSalesPersonNumbers_data() { test::addBackendColumn(); }
    // Two helper processes each draw 300 resource numbers at the same time. ResourceID 5 already
    // exists past the counter, so the draws start at 6. Expected: 600 distinct numbers, 6 to 605,
    // with RecordIDS holding the last number drawn, 605.
    void twoWorkstationsDrawDistinctSalesPersonNumbers() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // A sales person copied in by the update tool, past the counter.
        QVERIFY(
            tdb.exec(u"INSERT INTO Resources (ResourceID, SPID, SalesPerson) VALUES (5, 'JD', 'John')"_qs));
        const QString helper = QStringLiteral(TRELVAX_TEST_HELPERS "/helper_counterdraw");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TRELVAX_DRAW"_qs, u"resource"_qs);
        QProcess a, b;
        a.setProcessEnvironment(env);
        b.setProcessEnvironment(env);
        // The first argument is the number of draws; the rest locate the database, as counterArgs
        // builds them.
        a.start(helper, QStringList{u"300"_qs} + counterArgs(tdb));
        b.start(helper, QStringList{u"300"_qs} + counterArgs(tdb));
        QVERIFY(a.waitForFinished(300000) && b.waitForFinished(300000));
        // If either helper fails, both error outputs are shown.
        QVERIFY2(a.exitCode() == 0 && b.exitCode() == 0,
                 (a.readAllStandardError() + b.readAllStandardError()).constData());
        QSet<int> seen;
        for (QProcess* p : {&a, &b})
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (!line.isEmpty()) seen.insert(line.toInt());
        QCOMPARE(seen.size(), 600);
        QCOMPARE(*std::min_element(seen.begin(), seen.end()), 6);
        QCOMPARE(*std::max_element(seen.begin(), seen.end()), 605);
        QCOMPARE(tdb.scalar(u"SELECT ResourceID FROM RecordIDS"_qs).toInt(), 605);
    }

    void twoWorkstationsDrawDistinctNumbers_data() { test::addBackendColumn(); }
    // Two helpers draw 1000 invoice numbers each, starting from 1. 2000 lines with 2000 distinct
    // values means no duplicates, and a range of 1 to 2000 means no gaps; NextNums holds the next
    // number, 2001.
    void twoWorkstationsDrawDistinctNumbers() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(tdb.exec(u"UPDATE NextNums SET Invoice = 1"_qs));
        const QString helper = QStringLiteral(TRELVAX_TEST_HELPERS "/helper_counterdraw");
        QProcess a, b;
        a.start(helper, QStringList{u"1000"_qs} + counterArgs(tdb));
        b.start(helper, QStringList{u"1000"_qs} + counterArgs(tdb));
        QVERIFY(a.waitForFinished(300000) && b.waitForFinished(300000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QSet<int> seen;
        int total = 0;
        for (QProcess* p : {&a, &b})
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (!line.isEmpty()) {
                    seen.insert(line.toInt());
                    ++total;
                }
        QCOMPARE(total, 2000);
        QCOMPARE(seen.size(), 2000);
        QCOMPARE(*std::min_element(seen.begin(), seen.end()), 1);
        QCOMPARE(*std::max_element(seen.begin(), seen.end()), 2000);
        QCOMPARE(tdb.scalar(u"SELECT Invoice FROM NextNums"_qs).toInt(), 2001);

        // A workstation killed in the middle of drawing leaves a consistent counter.
        QProcess killed;
        // This helper asks for 100000 draws; it is killed 200 ms after its first output, in the
        // middle of drawing.
        killed.start(helper, QStringList{u"100000"_qs} + counterArgs(tdb));
        QVERIFY(killed.waitForReadyRead(30000));
        QTest::qWait(200);
        killed.kill();
        killed.waitForFinished(30000);
        int last = 0;
        for (const QByteArray& line : killed.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) last = std::max(last, line.toInt());
        QVERIFY(last > 2000);
        const int next = tdb.scalar(u"SELECT Invoice FROM NextNums"_qs).toInt();
        // The counter must be past every printed number; the bound last + 2 allows one number
        // drawn but not yet printed.
        QVERIFY(next > last && next <= last + 2);
        // SQLite must also report an intact file after the kill.
        if (backend == u"sqlite") QCOMPARE(tdb.scalar(u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
    }
};

QTEST_GUILESS_MAIN(TestRecordRules)
#include "tst_recordrules.moc"
