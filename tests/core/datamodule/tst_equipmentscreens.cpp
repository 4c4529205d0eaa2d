// The rules behind the equipment screens, through the data module's views, on both stores: the
// stock-number check, the modification date, moving and copying specification lines, the
// projected asking price and the equipment templates.
#include <QSqlQuery>

#include "datamodulefixture.h"
#include "equipmentrules.h"
#include "equipmenttemplates.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
struct Fixture : test::DataModuleFixture {
    using DataModuleFixture::DataModuleFixture;
    // A machine saved without the insert rule's question, with its spec lines.
    bool addMachine(const QString& stock, const QStringList& specs = {}) {
        DataView& m = dm->MachTB();
        dm->beginBulkInsert();
        const bool ok = m.append() && m.setValue(u"StockNo"_qs, stock) && m.post();
        dm->endBulkInsert();
        if (!ok) return false;
        for (const QString& s : specs)
            if (!(dm->SpecsTB().append() && dm->SpecsTB().setValue(u"Specification"_qs, s) &&
                  dm->SpecsTB().setValue(u"Description"_qs, s.toUpper()) && dm->SpecsTB().post()))
                return false;
        return true;
    }
};

QStringList column(DataView& v, const QString& name) {
    QStringList out;
    for (int r = 0; r < v.recordCount(); ++r) out << v.valueAt(r, name).toString();
    return out;
}
QStringList numbers(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i) out << QString::number(i);
    return out;
}
}  // namespace

class TestEquipmentScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stockNumberCheck_data() { test::addBackendColumn(); }
    void stockNumberCheck() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addMachine(u"A100"_qs) && f.addMachine(u"B200"_qs));
        DataView& m = f.dm->MachTB();
        QVERIFY(m.locate(u"StockNo"_qs, u"B200"_qs));
        // Its own number again: no warning; another record's (in any letter case): one warning.
        QVERIFY(m.setValue(u"StockNo"_qs, u"B200"_qs));
        f.ui.clear();
        QVERIFY(!checkStockNumber(*f.dm, m));
        f.ui.answer(MsgButton::Ok);  // keep the changed number
        QVERIFY(m.setValue(u"StockNo"_qs, u"a100"_qs));
        f.ui.clear();
        QVERIFY(checkStockNumber(*f.dm, m));
        QCOMPARE(f.ui.texts(), QStringList(u"Stock number exists in another equipment record!"_qs));
        QCOMPARE(f.ui.shown().first().kind, int(MsgKind::Warning));
        // The value stays and the record can be saved.
        QCOMPARE(m.asString(u"StockNo"_qs), u"a100"_qs);
        QVERIFY(m.post());
        // Not while the record is only shown; a new record not saved yet meets every number.
        f.ui.clear();
        QVERIFY(!checkStockNumber(*f.dm, m));
        QVERIFY(f.ui.texts().isEmpty());
        QVERIFY(stockNumberTaken(f.dm->database(), u"B200"_qs, QVariant()) == false);
        QVERIFY(stockNumberTaken(f.dm->database(), u"A100"_qs, QVariant()));
        QVERIFY(!stockNumberTaken(f.dm->database(), QString(), QVariant()));
    }

    void modificationDate_data() { test::addBackendColumn(); }
    void modificationDate() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addMachine(u"A100"_qs));
        QVERIFY(tdb.exec(u"UPDATE Machine SET DateModified = NULL"_qs));
        DataView& m = f.dm->MachTB();
        QVERIFY(m.refresh());
        // A description field does not stamp the date; a buy/sell field does.
        QVERIFY(m.setValue(u"Model"_qs, u"X1"_qs) && m.post());
        QVERIFY(m.asDate(u"DateModified"_qs).isNull());
        QVERIFY(m.setValue(u"PurchasePrice"_qs, QVariant::fromValue(Money::fromCents(1000000))) && m.post());
        QCOMPARE(m.asDate(u"DateModified"_qs), QDate::currentDate());
        // With "Auto Update" off nothing is stamped.
        QVERIFY(tdb.exec(u"UPDATE Machine SET DateModified = NULL"_qs));
        QVERIFY(m.refresh());
        f.dm->setUpdateCallback(false);
        QVERIFY(m.setValue(u"Location"_qs, u"Yard 2"_qs) && m.post());
        QVERIFY(m.asDate(u"DateModified"_qs).isNull());
        f.dm->setUpdateCallback(true);
        QVERIFY(m.setValue(u"WebGen"_qs, false) && m.post());
        QCOMPARE(tdb.scalar(u"SELECT DateModified FROM Machine"_qs).toDate(), QDate::currentDate());
    }

    void moveSpecLines_data() { test::addBackendColumn(); }
    void moveSpecLines() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addMachine(u"A100"_qs, {u"a"_qs, u"b"_qs, u"c"_qs}));
        DataView& s = f.dm->SpecsTB();
        Database& db = f.dm->database();
        // The first up and the last down change nothing.
        QVERIFY(s.first() && moveSpec(db, s, true));
        QVERIFY(s.last() && moveSpec(db, s, false));
        QCOMPARE(column(s, u"Specification"_qs), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
        // The third moved up twice is first, the old first second; numbers stay 1..3, nothing parked.
        QVERIFY(s.last() && moveSpec(db, s, true));
        QCOMPARE(s.asString(u"Specification"_qs), u"c"_qs);
        QVERIFY(moveSpec(db, s, true));
        QCOMPARE(column(s, u"Specification"_qs), (QStringList{u"c"_qs, u"a"_qs, u"b"_qs}));
        QCOMPARE(column(s, u"Spec_No"_qs), numbers(3));
        QCOMPARE(s.asString(u"Specification"_qs), u"c"_qs);
        QVERIFY(moveSpec(db, s, false));
        QCOMPARE(column(s, u"Specification"_qs), (QStringList{u"a"_qs, u"c"_qs, u"b"_qs}));
        // A list that already uses 2000 parks above it instead of colliding.
        QVERIFY(tdb.exec(u"UPDATE Specs SET Spec_No = 2000 WHERE Specification = 'b'"_qs));
        QVERIFY(s.refresh());
        QCOMPARE(specParkingNumber(db, u"Specs"_qs, s.value(u"MachID"_qs)), 2001);
        QVERIFY(s.last() && moveSpec(db, s, true));
        QCOMPARE(column(s, u"Specification"_qs), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
        QCOMPARE(column(s, u"Spec_No"_qs), (QStringList{u"1"_qs, u"2"_qs, u"2000"_qs}));
        // One line moves neither way.
        QVERIFY(f.addMachine(u"B200"_qs, {u"only"_qs}));
        QVERIFY(moveSpec(db, s, true) && moveSpec(db, s, false));
        QCOMPARE(column(s, u"Spec_No"_qs), numbers(1));
    }

    void copySpecsKeepOrderAndExistingLines_data() { test::addBackendColumn(); }
    void copySpecsKeepOrderAndExistingLines() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addMachine(u"SRC"_qs, {u"a"_qs, u"b"_qs, u"c"_qs}));
        const QVariant source = f.dm->MachTB().value(u"MachID"_qs);
        QVERIFY(f.addMachine(u"EMPTY"_qs));
        DataView& s = f.dm->SpecsTB();
        QVERIFY(copySpecsFrom(*f.dm, source));
        QCOMPARE(column(s, u"Specification"_qs), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
        QCOMPARE(column(s, u"Description"_qs), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        QCOMPARE(column(s, u"Spec_No"_qs), numbers(3));
        // Into a record with lines: before the selected line, nothing overwritten.
        QVERIFY(f.addMachine(u"HAS"_qs, {u"x"_qs, u"y"_qs}));
        QVERIFY(s.locate(u"Specification"_qs, u"y"_qs));
        QVERIFY(copySpecsFrom(*f.dm, source));
        QCOMPARE(column(s, u"Specification"_qs), (QStringList{u"x"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"y"_qs}));
        QCOMPARE(column(s, u"Spec_No"_qs), numbers(5));
        // From a record without lines: unchanged.
        QVERIFY(f.dm->MachTB().locate(u"StockNo"_qs, u"SRC"_qs));
        QVERIFY(tdb.exec(u"DELETE FROM Specs WHERE MachID = "_qs + source.toString()));
        QVERIFY(f.dm->MachTB().locate(u"StockNo"_qs, u"HAS"_qs));
        QVERIFY(copySpecsFrom(*f.dm, source));
        QCOMPARE(s.recordCount(), 5);
    }

    void projectedAskingPrice_data() { test::addBackendColumn(); }
    void projectedAskingPrice() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addMachine(u"A100"_qs));
        DataView& a = f.dm->AskingTB();
        // Cancel drops the new row: nothing is stored.
        QVERIFY(beginAskingPrice(*f.dm));
        QVERIFY(a.setValue(u"QuotedPrice"_qs, QVariant::fromValue(Money::fromCents(1000000))));
        cancelAskingPrice(*f.dm);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Asking"_qs).toInt(), 0);
        // 10,000 at 10 % projected at 12,000.
        QVERIFY(beginAskingPrice(*f.dm));
        QVERIFY(a.setValue(u"QuotedPrice"_qs, QVariant::fromValue(Money::fromCents(1000000))));
        QVERIFY(a.setValue(u"CommissionPercent"_qs, 10));
        QVERIFY(a.setValue(u"ProjectedAsking"_qs, QVariant::fromValue(Money::fromCents(1200000))));
        QCOMPARE(a.asMoney(u"CommissionNet"_qs).toPlainString(), u"1000.00"_qs);
        QCOMPARE(a.asMoney(u"SellerNet"_qs).toPlainString(), u"9000.00"_qs);
        QCOMPARE(a.asMoney(u"ProjectedNet"_qs).toPlainString(), u"3000.00"_qs);
        QVERIFY(acceptAskingPrice(*f.dm));
        QCOMPARE(f.dm->MachTB().asMoney(u"AskingPrice"_qs).toPlainString(), u"12000.00"_qs);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Asking"_qs).toInt(), 1);
        // OK without a change leaves the asking price alone.
        QVERIFY(tdb.exec(u"UPDATE Machine SET AskingPrice = 50000"_qs));
        QVERIFY(f.dm->MachTB().refresh());
        QVERIFY(beginAskingPrice(*f.dm) && acceptAskingPrice(*f.dm));
        QCOMPARE(f.dm->MachTB().asMoney(u"AskingPrice"_qs).toPlainString(), u"5.00"_qs);
    }

    void templateRoundTrip_data() { test::addBackendColumn(); }
    void templateRoundTrip() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addMachine(u"A100"_qs, {u"a"_qs, u"b"_qs, u"c"_qs}));
        DataView& m = f.dm->MachTB();
        QVERIFY(m.setValue(u"MachDescrip"_qs, u"Engine Lathe"_qs) &&
                m.setValue(u"Category"_qs, u"Lathes"_qs) && m.setValue(u"Model"_qs, u"T-6"_qs) &&
                m.setValue(u"EquipedWith"_qs, u"Chuck\nSteady rest"_qs) && m.post());
        QVERIFY(addMachineToTemplate(*f.dm));
        QCOMPARE(f.dm->MachTempTB().asString(u"MachDescrip"_qs), u"Engine Lathe"_qs);
        QCOMPARE(column(f.dm->SpecsTempTB(), u"Specification"_qs), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
        QCOMPARE(column(f.dm->SpecsTempTB(), u"Spec_No"_qs), numbers(3));
        // A new machine from it: no copy question even with machines there, lines 1..3, no fourth.
        f.ui.clear();
        const int before = m.recordCount();
        QVERIFY(createEquipmentFromTemplate(*f.dm));
        QVERIFY(f.ui.texts().isEmpty());
        QCOMPARE(m.recordCount(), before + 1);
        QCOMPARE(m.asString(u"Model"_qs), u"T-6"_qs);
        QCOMPARE(m.asString(u"EquipedWith"_qs), u"Chuck\nSteady rest"_qs);
        QCOMPARE(m.asString(u"ListedBy"_qs), u"jd"_qs);
        QVERIFY(m.value(u"MachID"_qs) != tdb.scalar(u"SELECT MIN(MachID) FROM Machine"_qs));
        QCOMPARE(column(f.dm->SpecsTB(), u"Specification"_qs), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
        QCOMPARE(column(f.dm->SpecsTB(), u"Spec_No"_qs), numbers(3));
        // A template without lines gives a machine without lines.
        QVERIFY(tdb.exec(u"DELETE FROM SpecsTemp"_qs));
        QVERIFY(f.dm->SpecsTempTB().refresh());
        QVERIFY(createEquipmentFromTemplate(*f.dm));
        QCOMPARE(f.dm->SpecsTB().recordCount(), 0);
        // Never into the history.
        f.dm->setHistoryShown(true);
        QVERIFY(!createEquipmentFromTemplate(*f.dm));
        QVERIFY(f.ui.wasShown(u"You cannot insert equipment into history."_qs));
        f.dm->setHistoryShown(false);
    }
};

QTEST_MAIN(TestEquipmentScreens)
#include "tst_equipmentscreens.moc"
