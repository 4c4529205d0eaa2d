// Matching wanteds and equipment both ways, through the data module's panels, on both stores.
#include <QProcess>
#include <QSignalSpy>

#include "datamodulefixture.h"
#include "matchwatch.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"
#include "wantedmatching.h"

using namespace trelvax;

// Seeds a test database with stock machines, one sold machine and a set of wanteds, on both the
// sqlite and postgres backends, then checks matching between wanteds and equipment in both
// directions. Each test builds its own fixture, opens one of the two match panels on the data
// module and applies an option with applyMatchOption. It then compares the rows the panel shows
// with the expected stock numbers or descriptions, and with the standalone counting functions.
// Further tests cover panels following their master rows, MatchWatch notices on save, the
// listMatches report and the trelvax-cli matches command. The metatype declaration lets QSignalSpy
// arguments be read back as MatchNotice.
Q_DECLARE_METATYPE(trelvax::MatchNotice)

namespace {
// Takes every DataModuleFixture constructor unchanged, so Fixture f(tdb) builds a data module on
// the row's test database; each test checks f.dm before using it.
struct Fixture : test::DataModuleFixture {
    using DataModuleFixture::DataModuleFixture;
};

// Fields come in the order stock number, category, subcategory, manufacturer, code. The && chain
// stops at the first failing step and returns false, so post is reached only when every value was
// set.
bool addMachine(DataView& m, const QStringList& f) {
    return m.append() && m.setValue(u"StockNo"_qs, f[0]) && m.setValue(u"Category"_qs, f[1]) &&
           m.setValue(u"SubCategory"_qs, f[2]) && m.setValue(u"Manufacturer"_qs, f[3]) &&
           m.setValue(u"MCode"_qs, f[4]) && m.post();
}

// Description comes first, then the same four match fields. Every wanted belongs to customer 1,
// which the command line prints as "contact 1". done defaults to "N"; the tests treat "Y" as
// fulfilled, which drops the wanted from every match.
bool addWanted(DataView& w, const QStringList& f, const QDate& date, const QString& done = u"N"_qs) {
    return w.append() && w.setValue(u"CustID"_qs, 1) && w.setValue(u"Description"_qs, f[0]) &&
           w.setValue(u"Category"_qs, f[1]) && w.setValue(u"SubCategory"_qs, f[2]) &&
           w.setValue(u"Manufacturer"_qs, f[3]) && w.setValue(u"MCode"_qs, f[4]) &&
           w.setValue(u"Date"_qs, date) && w.setValue(u"Fulfilled"_qs, done) && w.post();
}

// Reads one column of every record as strings, in view order, so a comparison checks ordering as
// well as membership.
QStringList column(DataView& v, const QString& name) {
    QStringList out;
    for (int r = 0; r < v.recordCount(); ++r) out << v.valueAt(r, name).toString();
    return out;
}

// Stock: every way a machine can differ from a CNC lathe by Acme with code LCA.
void addStock(TTrelvaxDM& dm, test::TestDatabase& tdb) {
    // The inserts are wrapped in a bulk insert; liveCount shows with AB-13 that machines added
    // this way raise no match notice.
    dm.beginBulkInsert();
    // Against the reference L1: L2 differs in manufacturer and code, L3 in subcategory and code,
    // and L4 only in letter case. L5 has no manufacturer or code, and M1 differs in category. No
    // expected list contains L4, so comparisons are case-sensitive.
    for (const QStringList& m : {QStringList{u"L1"_qs, u"Lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA"_qs},
                                 {u"L2"_qs, u"Lathes"_qs, u"CNC"_qs, u"Bolt"_qs, u"LCB"_qs},
                                 {u"L3"_qs, u"Lathes"_qs, u"Manual"_qs, u"Acme"_qs, u"LMA"_qs},
                                 {u"L4"_qs, u"lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"lca"_qs},
                                 {u"L5"_qs, u"Lathes"_qs, u"CNC"_qs, QString(), QString()},
                                 {u"M1"_qs, u"Mills"_qs, u"CNC"_qs, u"Acme"_qs, u"MCA"_qs}})
        QVERIFY(addMachine(dm.MachTB(), m));
    dm.endBulkInsert();
    // Sold: in the history, never offered.
    QVERIFY(
        tdb.exec(u"INSERT INTO MachSold (MachID, StockNo, Category, SubCategory, Manufacturer, MCode) "
                 "VALUES (900, 'S1', 'Lathes', 'CNC', 'Acme', 'LCA')"_qs));
}

void addWanteds(TTrelvaxDM& dm) {
    dm.beginBulkInsert();
    DataView& w = dm.WantedTB();
    QVERIFY(addWanted(w, {u"W1"_qs, u"Lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA"_qs}, {2026, 1, 1}));
    QVERIFY(addWanted(w, {u"W2"_qs, u"Lathes"_qs, u"CNC"_qs, u"Bolt"_qs, u"LCB"_qs}, {2026, 2, 1}));
    QVERIFY(addWanted(w, {u"W3"_qs, u"Lathes"_qs, u"Manual"_qs, u"Acme"_qs, u"LMA"_qs}, {2026, 3, 1}));
    // W4 matches the reference exactly but is fulfilled, so it is neither counted as open nor
    // matched anywhere.
    QVERIFY(addWanted(w, {u"W4"_qs, u"Lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA"_qs}, {2026, 5, 1}, u"Y"_qs));
    // W5 is dated before W4 although it is added after it, so newest-first ordering differs from
    // insertion order.
    QVERIFY(addWanted(w, {u"W5"_qs, u"Lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA"_qs}, {2026, 4, 1}));
    // W6 differs from W1 only by an upper-case category and a trailing space in the code. No
    // expected list includes it, so neither difference is normalised away.
    QVERIFY(addWanted(w, {u"W6"_qs, u"LATHES"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA "_qs}, {2026, 6, 1}));
    dm.endBulkInsert();
}

// Repeats every case once per backend, naming rows "sqlite/<case>" and "postgres/<case>". Each
// tuple holds the case name, the fields, the option and the expected list.
void addCases(const QList<std::tuple<const char*, QStringList, int, QStringList>>& cases) {
    for (const char* backend : {"sqlite", "postgres"})
        for (const auto& [name, fields, option, expected] : cases)
            QTest::newRow(qPrintable(QString::fromLatin1(backend) + u'/' + QString::fromLatin1(name)))
                << QString::fromLatin1(backend) << fields << option << expected;
}
}  // namespace

class TestWantedMatching : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void equipmentForWanted_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("wanted");  // description, category, subcategory, manufacturer, code
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("stock");
        const QStringList full{u"w"_qs, u"Lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA"_qs};
        const QStringList noMaker{u"w"_qs, u"Lathes"_qs, u"CNC"_qs, QString(), QString()};
        // With a full wanted, option 2 ignores manufacturer and code and finds L1, L2 and L5, but
        // not L4 with its lower-case category. With no manufacturer, options 1, 3 and 8 find
        // nothing: an empty field on the wanted matches no machine, not even L5's empty ones.
        addCases({{"all three", full, 1, {u"L1"_qs}},
                  {"category and subcategory", full, 2, {u"L1"_qs, u"L2"_qs, u"L5"_qs}},
                  {"category and manufacturer", full, 3, {u"L1"_qs, u"L3"_qs}},
                  {"code", full, 8, {u"L1"_qs}},
                  {"no manufacturer, all three", noMaker, 1, {}},
                  {"no manufacturer, category and subcategory", noMaker, 2, {u"L1"_qs, u"L2"_qs, u"L5"_qs}},
                  {"no manufacturer, category and manufacturer", noMaker, 3, {}},
                  {"no code", noMaker, 8, {}}});
    }
    // The single wanted added here is the equipment panel's master row. The test checks that the
    // panel rows, the option the panel reports and countEquipmentMatching all agree.
    void equipmentForWanted() {
        QFETCH(QString, backend);
        QFETCH(QStringList, wanted);
        QFETCH(int, option);
        QFETCH(QStringList, stock);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        addStock(*f.dm, tdb);
        f.dm->beginBulkInsert();
        QVERIFY(addWanted(f.dm->WantedTB(), wanted, {2026, 1, 1}));
        f.dm->endBulkInsert();
        DataView& panel = f.dm->MatchWantedSQL();
        QVERIFY(panel.open());
        // applyMatchOption takes the data module, not the panel; currentMatchOption must then read
        // the same number back from the panel.
        QVERIFY(applyMatchOption(*f.dm, option));
        QCOMPARE(currentMatchOption(panel), option);
        QCOMPARE(column(panel, u"STOCKNO"_qs), stock);
        // matchOption maps the panel option to a MatchBasis, so the standalone count applies the
        // panel's rule and must equal its row count.
        const auto basis = matchOption(option)->basis;
        QCOMPARE(countEquipmentMatching(f.dm->database(), MatchFields::of(f.dm->WantedTB()), basis),
                 stock.size());
    }

    void wantedsForEquipment_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("machine");  // stock number, category, subcategory, manufacturer, code
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("wanteds");  // newest first; done ones never
        const QStringList lathe{u"X1"_qs, u"Lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA"_qs};
        const QStringList bare{u"X2"_qs, u"Lathes"_qs, QString(), QString(), QString()};
        // Options 4 to 7 drive the machine-side panel. For the CNC lathe, option 4 finds W5 then
        // W1: W4 is done, and W6 differs in case and spacing. The bare machine has an empty
        // subcategory and code, so it matches nothing under option 5 or 7.
        addCases({{"all three", lathe, 4, {u"W5"_qs, u"W1"_qs}},
                  {"category and subcategory", lathe, 5, {u"W5"_qs, u"W2"_qs, u"W1"_qs}},
                  {"category and manufacturer", lathe, 6, {u"W5"_qs, u"W3"_qs, u"W1"_qs}},
                  {"code", lathe, 7, {u"W5"_qs, u"W1"_qs}},
                  {"empty fields", bare, 5, {}},
                  {"empty code", bare, 7, {}}});
    }
    void wantedsForEquipment() {
        QFETCH(QString, backend);
        QFETCH(QStringList, machine);
        QFETCH(int, option);
        QFETCH(QStringList, wanteds);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        addWanteds(*f.dm);
        // Showing done wanteds on the list changes nothing here.
        f.dm->WantedTB().setFilter({});
        f.dm->beginBulkInsert();
        QVERIFY(addMachine(f.dm->MachTB(), machine));
        f.dm->endBulkInsert();
        DataView& panel = f.dm->MatchMachSQL();
        QVERIFY(panel.open());
        QVERIFY(applyMatchOption(*f.dm, option));
        QCOMPARE(column(panel, u"DESCRIPTION"_qs), wanteds);
        const auto basis = matchOption(option)->basis;
        QCOMPARE(countOpenWantedsMatching(f.dm->database(), MatchFields::of(f.dm->MachTB()), basis),
                 wanteds.size());
    }

    // The panels follow their master row, and a wanted ticked done or a machine sold drops out.
    void panelsFollowChanges_data() { test::addBackendColumn(); }
    void panelsFollowChanges() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        addStock(*f.dm, tdb);
        addWanteds(*f.dm);
        DataView& equipment = f.dm->MatchWantedSQL();
        DataView& wanteds = f.dm->MatchMachSQL();
        QVERIFY(equipment.open() && wanteds.open());
        // Moving the wanted list's current row changes the equipment panel without a refresh.
        // Under the default option W3 (Manual) shows only L3, and W1 shows only L1.
        QVERIFY(f.dm->WantedTB().locate(u"Description"_qs, u"W3"_qs));
        QCOMPARE(column(equipment, u"STOCKNO"_qs), QStringList{u"L3"_qs});
        QVERIFY(f.dm->WantedTB().locate(u"Description"_qs, u"W1"_qs));
        QCOMPARE(column(equipment, u"STOCKNO"_qs), QStringList{u"L1"_qs});

        QVERIFY(f.dm->MachTB().locate(u"StockNo"_qs, u"L1"_qs));
        QCOMPARE(column(wanteds, u"DESCRIPTION"_qs), (QStringList{u"W5"_qs, u"W1"_qs}));
        DataView& w = f.dm->WantedTB();
        QVERIFY(w.locate(u"Description"_qs, u"W5"_qs));
        QVERIFY(w.setValue(u"Fulfilled"_qs, u"Y"_qs) && w.post());
        // The machine-side panel is refreshed after the post and before it is read; W5, now
        // fulfilled, is gone from it.
        QVERIFY(wanteds.refresh());
        QCOMPARE(column(wanteds, u"DESCRIPTION"_qs), QStringList{u"W1"_qs});

        QVERIFY(w.locate(u"Description"_qs, u"W1"_qs));
        QCOMPARE(column(equipment, u"STOCKNO"_qs), QStringList{u"L1"_qs});
        // L1 is deleted straight through SQL, outside the data views, and the equipment panel sees
        // this only after its refresh.
        QVERIFY(tdb.exec(u"DELETE FROM Machine WHERE StockNo = 'L1'"_qs));
        QVERIFY(equipment.refresh());
        QVERIFY(column(equipment, u"STOCKNO"_qs).isEmpty());
    }

    // Saving a machine or an open wanted counts its matches; other saves say nothing.
    void liveCount_data() { test::addBackendColumn(); }
    void liveCount() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        addStock(*f.dm, tdb);
        addWanteds(*f.dm);
        MatchWatch watch(*f.dm);
        QSignalSpy spy(&watch, &MatchWatch::matched);
        // Removes the newest emission from the spy and converts its first argument to MatchNotice.
        auto last = [&] { return spy.takeLast().first().value<MatchNotice>(); };

        DataView& m = f.dm->MachTB();
        // Under the default basis AB-12 finds W1 and W5: W4 is done and W6 differs in case.
        QVERIFY(addMachine(m, {u"AB-12"_qs, u"Lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA"_qs}));
        // (The new-record rule may post the empty row first: that one matches nothing.)
        QVERIFY(spy.size() >= 1);
        MatchNotice n = last();
        spy.clear();
        QCOMPARE(n.text(), u"2 open wanteds match AB-12"_qs);
        // For a machine notice, the key is a one-element list holding its MachID.
        QCOMPARE(n.key, QVariantList{m.value(u"MachID"_qs)});

        // Location is not a match field, and posting a change to it emits nothing.
        QVERIFY(m.setValue(u"Location"_qs, u"Bay 3"_qs) && m.post());
        QCOMPARE(spy.size(), 0);
        // With manufacturer Bolt only W2 still matches, and the text switches to the singular.
        QVERIFY(m.setValue(u"Manufacturer"_qs, u"Bolt"_qs) && m.post());
        QCOMPARE(last().text(), u"1 open wanted matches AB-12"_qs);
        // Counted by the panel's option.
        QVERIFY(applyMatchOption(*f.dm, 5));
        // Option 5 (category and subcategory) ignores the manufacturer, so W1, W2 and W5 still
        // match after the change to Nobody, giving 3.
        QVERIFY(m.setValue(u"Manufacturer"_qs, u"Nobody"_qs) && m.post());
        QCOMPARE(last().count, 3);

        DataView& w = f.dm->WantedTB();
        // The new wanted is counted under the equipment panel's own option, still the default.
        // That finds only L1, because AB-12's manufacturer is now Nobody.
        QVERIFY(addWanted(w, {u"W9"_qs, u"Lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA"_qs}, {2026, 7, 1}));
        n = last();
        spy.clear();
        QCOMPARE(n.kind, MatchNotice::EquipmentForWanted);
        QCOMPARE(n.count, 1);
        // For a wanted notice, the key list holds the description at index 2.
        QCOMPARE(n.key.value(2).toString(), u"W9"_qs);
        QVERIFY(applyMatchOption(*f.dm, 2));
        QVERIFY(w.setValue(u"Manufacturer"_qs, u"Zed"_qs) && w.post());
        QCOMPARE(last().count, 4);  // L1, L2, L5, AB-12
        // A wanted ticked done is no longer looked for.
        QVERIFY(w.setValue(u"Fulfilled"_qs, u"Y"_qs) && w.setValue(u"MCode"_qs, u"LCB"_qs) && w.post());
        QCOMPARE(spy.size(), 0);

        f.dm->beginBulkInsert();
        // Added inside a bulk insert, so no notice is expected even though AB-13 matches W9.
        QVERIFY(addMachine(m, {u"AB-13"_qs, u"Lathes"_qs, u"CNC"_qs, u"Acme"_qs, u"LCA"_qs}));
        f.dm->endBulkInsert();
        QCOMPARE(spy.size(), 0);
        // Nor is a machine being sold.
        QVERIFY(m.locate(u"StockNo"_qs, u"AB-12"_qs));
        // Status "S" goes with the sale. The manufacturer goes back to Acme in the same post, yet
        // nothing is emitted.
        QVERIFY(m.setValue(u"Manufacturer"_qs, u"Acme"_qs) && m.setValue(u"Status"_qs, u"S"_qs) && m.post());
        QCOMPARE(spy.size(), 0);
    }

    // Every open wanted with its machines, newest wanted first, for the report and the command line.
    void listMatches_data() { test::addBackendColumn(); }
    void listMatches() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        addStock(*f.dm, tdb);
        addWanteds(*f.dm);
        // Under CategorySubcategory five wanteds are open (all but W4). W6 counts as open but
        // matches no machine, so it is absent from matched, which runs newest first.
        MatchesList all = trelvax::listMatches(f.dm->database(), MatchBasis::CategorySubcategory);
        QVERIFY2(all.ok, qPrintable(all.error));
        QCOMPARE(all.openWanteds, 5);
        QStringList got;
        for (const WantedWithMatches& w : all.matched) {
            QStringList stock;
            for (const QVariantMap& m : w.equipment) stock << m.value(u"StockNo"_qs).toString();
            got << w.wanted.value(u"Description"_qs).toString() + u':' + stock.join(u',');
        }
        QCOMPARE(got, (QStringList{u"W5:L1,L2,L5"_qs, u"W3:L3"_qs, u"W2:L1,L2,L5"_qs, u"W1:L1,L2,L5"_qs}));

        // The date bound is inclusive: W3, dated exactly on it, is open along with W5 and W6,
        // giving 3. Only W5 and W3 have machines, and W5 is newer.
        const MatchesList recent =
            trelvax::listMatches(f.dm->database(), MatchBasis::CategorySubcategoryManufacturer, {2026, 3, 1});
        QVERIFY(recent.ok);
        QCOMPARE(recent.openWanteds, 3);
        QCOMPARE(recent.matched.size(), 2);
        QCOMPARE(recent.matched[0].wanted.value(u"Date"_qs).toDate(), QDate(2026, 4, 1));
        QCOMPARE(recent.matched[1].equipment.first().value(u"StockNo"_qs).toString(), u"L3"_qs);
    }

    // trelvax-cli matches prints each matched wanted with its machines, and a summary.
    void commandLine_data() { test::addBackendColumn(); }
    void commandLine() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        {
            Fixture f(tdb);
            QVERIFY(f.dm);
            addStock(*f.dm, tdb);
            addWanteds(*f.dm);
        }
        QProcess cli;
        // --since is given as month/day/year. With no --option, the report uses category,
        // subcategory and manufacturer, as the summary line states.
        cli.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"),
                  {u"matches"_qs, u"--home"_qs, tdb.home().dir(), u"--since"_qs, u"03/01/2026"_qs});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        // Each matched wanted prints its date, customer, description and [code / category /
        // subcategory / manufacturer]. Then comes one indented line per machine with stock number
        // and manufacturer, and finally a count of matched against open wanteds.
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()),
                 u"04/01/2026  contact 1: W5  [LCA / Lathes / CNC / Acme]\n"
                 "    L1 | Acme\n"
                 "03/01/2026  contact 1: W3  [LMA / Lathes / Manual / Acme]\n"
                 "    L3 | Acme\n"
                 "2 of 3 open wanteds since 03/01/2026 match equipment in stock (Category, Subcategory & "
                 "Manufacturer).\n"_qs);
        // Option 4 drives the machine-side panel in the tests above. Given to matches, it ends the
        // process with exit code 2 and nothing on standard output.
        cli.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"),
                  {u"matches"_qs, u"--home"_qs, tdb.home().dir(), u"--option"_qs, u"4"_qs});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(cli.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWantedMatching)
#include "tst_wantedmatching.moc"
