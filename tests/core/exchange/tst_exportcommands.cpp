// The File > Export commands over the data module's views.
#include <QFile>
#include <QStandardPaths>

#include "exportcommands.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
// Reads the export as Latin-1 and splits on CR LF, so "a\r\nb\r\n" gives two lines: the empty
// piece after the final CR LF is dropped. A file that cannot be opened gives an empty list, which
// fails the size checks below.
QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out = QString::fromLatin1(f.readAll()).split(u"\r\n"_qs);
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}
}  // namespace

class TestExportCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void exportsTheListsAsShown_data() { test::addBackendColumn(); }
    void exportsTheListsAsShown() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // Machines 1 and 2 are current, machine 3 exists only in MachSold, and each current
        // machine has one cost. The company name holds a comma so the contacts export has to quote
        // it.
        for (const char* sql : {"INSERT INTO Machine (MachID, StockNo, Category) VALUES (1, 'A1', 'Lathes')",
                                "INSERT INTO Machine (MachID, StockNo, Category) VALUES (2, 'B2', 'Mills')",
                                "INSERT INTO MachSold (MachID, StockNo, Status) VALUES (3, 'C3', 'S')",
                                "INSERT INTO Costs (MachID, Amount) VALUES (1, 12345000)",
                                "INSERT INTO Costs (MachID, Amount) VALUES (2, 5000)",
                                "INSERT INTO Customer (CompanyName) VALUES ('Smith, Jones & Co')"})
            QVERIFY(tdb.exec(QString::fromLatin1(sql)));
        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));
        ExportCommands ex(*dm);
        const QString data = tdb.home().dataDir() + u'/';

        // With the criterion applied, only B2 is in the view, so the file holds the header and one
        // row.
        dm->MachTB().setCriteria({{u"Category"_qs, Criterion::Equal, u"Mills"_qs}});
        QVERIFY(ex.equipment(ExportCommands::Format::Csv, u"Equipment.csv"_qs));
        QStringList l = lines(data + u"Equipment.csv"_qs);
        QCOMPARE(l.size(), 2);
        QVERIFY(l[0].startsWith(u"MachID,StockNo,Category,"_qs));
        QVERIFY(l[0].contains(u",PFromContactInfo,"_qs));  // calculated and looked-up columns are written too
        QVERIFY(l[1].startsWith(u"2,B2,Mills,"_qs));
        // The confirmation names the DATA folder under the home directory, written with native
        // separators.
        QVERIFY(ui.wasShown(u"Equipment.csv has been created in "_qs +
                            QDir::toNativeSeparators(tdb.home().dir() + u'/') + u"DATA"_qs));
        dm->MachTB().setCriteria({});
        // Showing history switches the equipment export to the sold machines, so the only row is
        // machine 3 from MachSold.
        dm->setHistoryShown(true);
        QVERIFY(ex.equipment(ExportCommands::Format::Csv, u"Sold.csv"_qs));
        l = lines(data + u"Sold.csv"_qs);
        QCOMPARE(l.size(), 2);
        QVERIFY(l[1].startsWith(u"3,C3,"_qs));
        dm->setHistoryShown(false);

        // All costs in the comma-separated file; the equipment stays attached to its own afterwards.
        QVERIFY(dm->MachTB().locate(u"StockNo"_qs, u"A1"_qs));
        // Locating A1 narrows the costs view to A1's single cost. The export must still write both
        // costs, and the view must hold one record again afterwards.
        QCOMPARE(dm->CostsTB().recordCount(), 1);
        QVERIFY(ex.jobCosts(ExportCommands::Format::Csv));
        l = lines(data + u"Costs.csv"_qs);
        QCOMPARE(l.size(), 3);
        // The raw amount 12345000 is written as 1234.5.
        QVERIFY(l.join(u'\n').contains(u",1234.5,"_qs));
        QCOMPARE(dm->CostsTB().recordCount(), 1);
        // This message names the file in upper case, COSTS.CSV.
        QVERIFY(ui.wasShown(u"COSTS.CSV has been created in "_qs +
                            QDir::toNativeSeparators(tdb.home().dir() + u'/') + u"DATA"_qs));

        // The spreadsheet shows MachID and AdLine for the export only.
        const bool machIdShown = dm->MachTB().column(u"MachID"_qs)->visible;
        dm->MachTB().setColumnVisible(u"AdLine"_qs, false);
        QVERIFY(ex.equipment(ExportCommands::Format::Spreadsheet, u"Equipment.xlsx"_qs));
        QVERIFY(QFile::exists(data + u"Equipment.xlsx"_qs));
        QCOMPARE(dm->MachTB().column(u"MachID"_qs)->visible, machIdShown);
        QVERIFY(!dm->MachTB().column(u"AdLine"_qs)->visible);

        // The contacts: a company name with a comma is quoted.
        QVERIFY(ex.contacts(ExportCommands::Format::Csv, u"Contacts.csv"_qs));
        // value(1) gives an empty string when the file has fewer than two lines, so a short file
        // fails the check instead of indexing past the end.
        QVERIFY(lines(data + u"Contacts.csv"_qs).value(1).contains(u",\"Smith, Jones & Co\","_qs));

        // Names are plain file names; Cancel exports nothing.
        ui.clear();
        // After the clear, the rejected name must produce exactly one message and no file outside
        // the data folder.
        QVERIFY(!ex.contacts(ExportCommands::Format::Csv, u"../outside.csv"_qs));
        QVERIFY(!QFile::exists(tdb.home().dir() + u"/outside.csv"_qs));
        QCOMPARE(ui.shown().size(), 1);
        // wanteds is given no name, so the name comes from the scripted input, and nullopt answers
        // that prompt as Cancel.
        ui.answerInput(std::nullopt);
        QVERIFY(!ex.wanteds(ExportCommands::Format::Spreadsheet));
        QVERIFY(!QFile::exists(data + u"Wanteds.xlsx"_qs));
    }
};

QTEST_GUILESS_MAIN(TestExportCommands)
#include "tst_exportcommands.moc"
