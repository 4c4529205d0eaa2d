// The report catalogue over the data module on both stores: what the reports print, read back
// from the PDF, and the views put back as they were afterwards.
#include <QSqlQuery>
#include <QStandardPaths>

#include "advertiserchooser.h"
#include "inifile.h"
#include "labelsheet.h"
#include "pdftext.h"
#include "plannerstore.h"
#include "reportcatalog.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {

// Stored amounts are ten-thousandths.
QString amount(double units) {
    // The cast truncates toward zero. For example, 10263.75 becomes "102637500" and 13.75 becomes
    // "137500".
    return QString::number(qint64(units * 10000));
}

// Sets up one data module over a test database, with company settings written first so that the
// printed headings can be checked against them.
struct Fixture {
    // Records the texts the data module shows. Tests read ui.texts().last() to check the message
    // given when a report is refused.
    ScriptedUi ui;
    // Stays null if creation fails, so every test checks it before calling build or text.
    std::unique_ptr<TTrelvaxDM> dm;
    Home home;
    // Holds the PDFs that text() writes, for as long as the fixture lives.
    QTemporaryDir out;

    explicit Fixture(const TestDatabase& tdb, const QString& url = u"http://www.midwestmachinery.com"_qs)
        : home(tdb.home()) {
        // Removes the per-user store before the module is created, so a store left over from an
        // earlier test is not reused.
        QFile::remove(Home::userStorePath());
        IniFile ini(home.settingsPath());
        ini.writeString(u"Address"_qs, u"Company"_qs, u"Midwest Machinery Sales"_qs);
        ini.writeString(u"Address"_qs, u"Street"_qs, u"1200 Industrial Pkwy"_qs);
        ini.writeString(u"Address"_qs, u"City"_qs, u"Rockford"_qs);
        ini.writeString(u"Address"_qs, u"State"_qs, u"IL"_qs);
        ini.writeString(u"Address"_qs, u"Zip"_qs, u"61109"_qs);
        ini.writeString(u"Address"_qs, u"Phone"_qs, u"(815) 555-0100"_qs);
        ini.writeString(u"Address"_qs, u"Fax"_qs, u"(815) 555-0101"_qs);
        ini.writeString(u"Website"_qs, u"URL"_qs, url);
        // The settings are flushed to disk before TTrelvaxDM::create is called.
        ini.flush();
        QString error;
        dm = TTrelvaxDM::create(home, ui, &error);
        // A failed creation only logs the error text; the caller's QVERIFY(f.dm) makes the test
        // fail.
        if (!dm) qWarning("%s", qPrintable(error));
    }

    std::optional<ReportDocument> build(const QString& id, const ReportOptions& o = {},
                                        AdvertiserChooser* chooser = nullptr) {
        // dm is dereferenced without a check, so build must only be called after dm has been
        // verified. chooser may be null.
        return ReportCatalog::build(id, o, *dm, ui, chooser);
    }
    // The report's text with blanks squeezed and blank lines left out; empty when it was not made.
    QString text(const QString& id, const ReportOptions& o = {}, AdvertiserChooser* chooser = nullptr) {
        const std::optional<ReportDocument> doc = build(id, o, chooser);
        if (!doc) return {};
        QStringList lines =
            squeezed(pdfPages(writePdf(*doc, out, id + u".pdf"_qs)).join(u"\n"_qs)).split(u'\n');
        lines.removeAll(QString());
        return lines.join(u'\n');
    }
};

// The text lines inside one label of the sheet, top to bottom.
QStringList labelText(const QList<PdfWord>& words, const QRectF& label) {
    // Keyed by the rounded top of each word. Because QMap iterates keys in ascending order, the
    // lines come out top to bottom.
    QMap<int, QStringList> lines;
    for (const PdfWord& w : words)
        if (w.page == 1 && label.contains(w.box.center())) lines[qRound(w.box.top())].append(w.text);
    QStringList out;
    for (const QStringList& l : std::as_const(lines)) out.append(l.join(u' '));
    return out;
}

// Three machines and two job costs on A-100 (1,000 + 500). For example, A-100's cost is 10,000
// purchase + 1,500 job costs + 500 delivery = 12,000, and at 50 percent its share is 6,000.
void insertEquipment(const TestDatabase& tdb) {
    for (const QString& sql : {
             u"INSERT INTO Machine (MachID, StockNo, Category, SubCategory, MachDescrip, Manufacturer, "
             u"Status, "
             "AskingPrice, PurchasePrice, DeliveryCost, JointVenturePercent, JointVentureWith) VALUES "
             "(1, 'A-100', 'Lathes', 'Engine', 'Engine Lathe', 'Monarch', 'I', "_qs +
                 amount(18000) + u", "_qs + amount(10000) + u", "_qs + amount(500) +
                 u", 50, 'Smith Tools')"_qs,
             u"INSERT INTO Machine (MachID, StockNo, Category, SubCategory, MachDescrip, Manufacturer, "
             u"Status, "
             "AskingPrice, PurchasePrice, DeliveryCost, SoldPrice, JointVenturePercent) VALUES "
             "(2, 'B-200', 'Mills', 'Vertical', 'Vertical Mill', 'Bridgeport', 'P', "_qs +
                 amount(4500) + u", "_qs + amount(2000) + u", 0, "_qs + amount(3000) + u", 100)"_qs,
             u"INSERT INTO Machine (MachID, StockNo, Category, SubCategory, MachDescrip, Manufacturer, "
             u"Status, "
             "AskingPrice, PurchasePrice, JointVenturePercent) VALUES "
             "(3, 'C-300', 'Lathes', 'Toolroom', 'Toolroom Lathe', 'Hardinge', 'I', "_qs +
                 amount(9000) + u", "_qs + amount(6000) + u", 100)"_qs,
             u"INSERT INTO Expenses (ExpID, ExpDescrip) VALUES ('RIG', 'Rigging')"_qs,
             u"INSERT INTO Expenses (ExpID, ExpDescrip) VALUES ('TRK', 'Trucking')"_qs,
             u"INSERT INTO Costs (MachID, ExpDate, ExpID, CostDescrip, Amount) VALUES "
             "(1, '2024-03-05', 'RIG', 'Load out', "_qs +
                 amount(1000) + u")"_qs,
             u"INSERT INTO Costs (MachID, ExpDate, ExpID, CostDescrip, Amount) VALUES "
             "(1, '2024-04-02', 'TRK', 'Haul to yard', "_qs +
                 amount(500) + u")"_qs,
         })
        QVERIFY2(tdb.exec(sql), qPrintable(sql));
}

}  // namespace

class TestReportCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // find() must return the very entry held in commands(), not a copy, so pointer equality is
    // checked for each command.
    void everyCommandBuilds() {
        // Each entry of the menus has a report behind it, and the ids the command line takes are unique.
        QSet<QString> ids;
        for (const ReportCommand& c : ReportCatalog::commands()) {
            QVERIFY2(!ids.contains(c.id), qPrintable(c.id));
            ids.insert(c.id);
            QVERIFY(ReportCatalog::find(c.id) == &c);
        }
        for (ReportPage p : {ReportPage::QuotesByContact, ReportPage::QuotesByEquipment,
                             ReportPage::Activities, ReportPage::Contacts, ReportPage::Equipment,
                             ReportPage::Wanteds, ReportPage::Invoices, ReportPage::PurchaseOrders})
            QVERIFY(ids.contains(ReportCatalog::pageReport(p)));
        // Passing true for the contacts page picks the prospect list instead of the usual contacts
        // report.
        QCOMPARE(ReportCatalog::pageReport(ReportPage::Contacts, true), u"prospect-list"_qs);
        QVERIFY(ReportCatalog::find(u"job-costs-by-date"_qs)->needsDateRange);
        QVERIFY(ReportCatalog::find(u"ad-listing"_qs)->needsAdvertiser);
    }

    // Supplies the backend column, so the test runs once per store.
    void mailingLabelsFromStoredContacts_data() { addBackendColumn(); }
    void mailingLabelsFromStoredContacts() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // Acme has no Address2 and should fill four label lines. Bolt Works has Suite 5 and should
        // fill five.
        for (const char* sql : {"INSERT INTO Customer (CustID, CompanyName, Salutation, Fname, Lname, "
                                "Address1, City, State, Country, "
                                "Zip) VALUES (1, 'Acme Tool', 'Mr.', 'John', 'Smith', '1 Main St', "
                                "'Springfield', 'IL', 'USA', '62701')",
                                "INSERT INTO Customer (CustID, CompanyName, Salutation, Fname, Lname, "
                                "Address1, Address2, City, State, "
                                "Country, Zip) VALUES (2, 'Bolt Works', 'Ms.', 'Ann', 'Lee', '9 Dock Rd', "
                                "'Suite 5', 'Dayton', 'OH', "
                                "'USA', '45402')"})
            QVERIFY(tdb.exec(QString::fromLatin1(sql)));
        Fixture f(tdb);
        QVERIFY(f.dm);
        const std::optional<ReportDocument> doc = f.build(u"labels"_qs);
        QVERIFY(doc);
        const QList<PdfWord> words = pdfWords(writePdf(*doc, f.out, u"labels.pdf"_qs));
        const LabelSheet sheet;
        // labelText joins words with single spaces, so the city line's double blanks do not show
        // in the expected text.
        QCOMPARE(labelText(words, sheet.labelRect(0)),
                 (QStringList{u"Acme Tool"_qs, u"Attn. Mr. John Smith"_qs, u"1 Main St"_qs,
                              u"Springfield, IL USA 62701"_qs}));
        QCOMPARE(labelText(words, sheet.labelRect(1)),
                 (QStringList{u"Bolt Works"_qs, u"Attn. Ms. Ann Lee"_qs, u"9 Dock Rd"_qs, u"Suite 5"_qs,
                              u"Dayton, OH USA 45402"_qs}));
        // Only two contacts were stored, so the third slot stays empty.
        QVERIFY(labelText(words, sheet.labelRect(2)).isEmpty());
    }

    void equipmentMoneyReports_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("lines");
        // Profit-loss worked through: B-200 sold 3,000 against a cost of 2,000 gives a gross of
        // 1,000, at 100 percent. C-300's net is -6,000 at 100 percent. The net total is -6,000 +
        // 1,000 - 6,000 = -11,000.
        const QList<std::pair<const char*, QStringList>> cases{
            // No sold price: gross profit 0, net profit minus the cost times the share.
            {"equipment-profit-loss",
             {u"Stock # Description Status Cost Sold Gross Profit JV% Net Profit"_qs,
              u"A-100 Engine Lathe I 12,000.00 0.00 0.00 50 -6,000.00"_qs,
              u"B-200 Vertical Mill P 2,000.00 3,000.00 1,000.00 100 1,000.00"_qs,
              u"C-300 Toolroom Lathe I 6,000.00 0.00 0.00 100 -6,000.00"_qs,
              u"Totals: 20,000.00 3,000.00 -11,000.00"_qs}},
            {"equipment-financial-summary",
             {u"A-100 Engine Lathe 6,000.00"_qs, u"B-200 Vertical Mill 2,000.00"_qs,
              u"Total Investment: 14,000.00"_qs}},
            {"equipment-costs",
             {u"Stock # Description Status Purchase Job Costs Delivery Cost"_qs,
              u"A-100 Engine Lathe I 10,000.00 1,500.00 500.00 12,000.00"_qs,
              u"Totals: 18,000.00 1,500.00 500.00 20,000.00"_qs}},
            {"equipment-value",
             {u"Lathes Engine Engine Lathe 18,000.00 10,000.00 50 5,000.00"_qs,
              u"Category Totals: 18,000.00 10,000.00 5,000.00"_qs,
              u"Inventory Totals: 31,500.00 18,000.00 13,000.00"_qs}},
            {"selling-prices", {u"A-100 Engine Lathe 18,000.00"_qs, u"Total: 31,500.00"_qs}},
            {"joint-ventures",
             {u"Smith Tools"_qs, u"A-100 Engine Lathe 10,000.00 50 5,000.00 18,000.00"_qs,
              u"Totals: 10,000.00 5,000.00 18,000.00"_qs, u"Totals: 18,000.00 13,000.00 31,500.00"_qs}},
        };
        // Every report case is repeated for both stores, and each row is named after its store and
        // report.
        for (const QString& backend : {u"sqlite"_qs, u"postgres"_qs})
            for (const auto& [report, lines] : cases)
                QTest::newRow(qPrintable(backend + u" "_qs + QString::fromLatin1(report)))
                    << backend << QString::fromLatin1(report) << lines;
    }
    void equipmentMoneyReports() {
        QFETCH(QString, backend);
        QFETCH(QString, report);
        QFETCH(QStringList, lines);
        TRELVAX_TEST_DB(tdb, backend);
        insertEquipment(tdb);
        Fixture f(tdb);
        QVERIFY(f.dm);
        // The machine view is put on stock-number order before the report is built.
        QVERIFY(f.dm->MachTB().setOrder(u"StockNoSI"_qs));
        const QString page = f.text(report);
        // Each expected line is matched as a substring of the squeezed page, and the whole page is
        // printed when one is missing.
        for (const QString& l : lines) QVERIFY2(page.contains(l), qPrintable(l + u"\n----\n"_qs + page));
    }

    void equipmentByCategoryPutsTheViewBack_data() { addBackendColumn(); }
    void equipmentByCategoryPutsTheViewBack() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        insertEquipment(tdb);
        // D-400 is the only Presses machine, and its status X is the one the criterion below
        // leaves out.
        QVERIFY(
            tdb.exec(u"INSERT INTO Machine (MachID, StockNo, Category, MachDescrip, Status) VALUES "
                     "(4, 'D-400', 'Presses', 'Punch Press', 'X')"_qs));
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& mach = f.dm->MachTB();
        const QList<Criterion> criteria{{u"Status"_qs, Criterion::NotEqual, u"X"_qs}};
        QVERIFY(mach.setOrder(u"DescripSI"_qs));
        mach.setCriteria(criteria);
        // In description order the rows are Engine Lathe (A-100), Toolroom Lathe (C-300) and
        // Vertical Mill (B-200), so row 1 is C-300.
        QVERIFY(mach.moveTo(1));
        auto state = [&] {
            QStringList rows;
            for (int r = 0; r < mach.recordCount(); ++r) rows << mach.valueAt(r, u"StockNo"_qs).toString();
            // Order, rows in view order, current key and criteria count together are what the
            // report must leave unchanged.
            return QVariantList{mach.order(), rows, mach.currentKey(), mach.criteria().size()};
        };
        const QVariantList before = state();
        QCOMPARE(before.at(1).toStringList(), (QStringList{u"A-100"_qs, u"C-300"_qs, u"B-200"_qs}));

        const QString page = f.text(u"equipment-by-category"_qs);
        for (const QString& l :
             {u"Stock # Description Manufacturer Model Condition Status Purchased Age"_qs,
              u"Lathes\nA-100 Engine Lathe Monarch I"_qs, u"C-300 Toolroom Lathe Hardinge I"_qs,
              u"Count of Lathes: 2\nMills"_qs, u"Count of Mills: 1"_qs, u"Total Inventory: 3"_qs})
            QVERIFY2(page.contains(l), qPrintable(l + u"\n----\n"_qs + page));
        // D-400 was left out by the view's criterion, so no Presses group is printed.
        QVERIFY(!page.contains(u"Presses"_qs));
        QCOMPARE(state(), before);

        // Job costs of the current equipment: the view shows that piece alone while it prints.
        QVERIFY(mach.moveTo(0));
        const QVariantList onFirst = state();
        const QString costs = f.text(u"job-costs-by-equipment"_qs);
        for (const QString& l :
             {u"Job Costs"_qs, u"A-100 Engine Lathe"_qs, u"Date Expense Type Cost Description"_qs,
              u"03/05/2024 Rigging 1,000.00 Load out"_qs, u"04/02/2024 Trucking 500.00 Haul to yard"_qs,
              u"Total: 1,500.00"_qs})
            QVERIFY2(costs.contains(l), qPrintable(l + u"\n----\n"_qs + costs));
        QCOMPARE(state(), onFirst);

        // A stock number given beforehand; the view still comes back to its row.
        ReportOptions o;
        // The lower-case "c-300" still finds C-300. It has no job costs, so its total is 0.00.
        o.stock = u"c-300"_qs;
        const QString other = f.text(u"job-costs-by-equipment"_qs, o);
        QVERIFY2(other.contains(u"C-300 Toolroom Lathe"_qs) && other.contains(u"Total: 0.00"_qs),
                 qPrintable(other));
        QCOMPARE(state(), onFirst);
        o.stock = u"Z-999"_qs;
        // An unknown stock number makes build return nothing and show a message. The view state is
        // checked to be unchanged afterwards as well.
        QVERIFY(!f.build(u"job-costs-by-equipment"_qs, o));
        QCOMPARE(f.ui.texts().last(), u"There is no equipment with the stock number Z-999."_qs);
        QCOMPARE(state(), onFirst);
    }

    void jobCostsOfEquipmentInHistory_data() { addBackendColumn(); }
    void jobCostsOfEquipmentInHistory() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        insertEquipment(tdb);
        // S-700's costs are inserted out of date order: one in January, before the March range;
        // two inside it; and one in June, after it.
        for (const QString& sql : {u"INSERT INTO Machine (MachID, StockNo, Category, MachDescrip, Status, "
                                   u"JointVenturePercent) VALUES "
                                   "(7, 'S-700', 'Presses', 'Sold Press', 'I', 25)"_qs,
                                   u"INSERT INTO Costs (MachID, ExpDate, ExpID, CostDescrip, Amount) VALUES "
                                   u"(7, '2024-01-10', 'RIG', "
                                   "'Before', "_qs +
                                       amount(100) + u")"_qs,
                                   u"INSERT INTO Costs (MachID, ExpDate, ExpID, CostDescrip, Amount) VALUES "
                                   u"(7, '2024-03-20', 'TRK', "
                                   "'Inside', "_qs +
                                       amount(600) + u")"_qs,
                                   u"INSERT INTO Costs (MachID, ExpDate, ExpID, CostDescrip, Amount) VALUES "
                                   u"(7, '2024-03-01', 'RIG', "
                                   "'First day', "_qs +
                                       amount(400) + u")"_qs,
                                   u"INSERT INTO Costs (MachID, ExpDate, ExpID, CostDescrip, Amount) VALUES "
                                   u"(7, '2024-06-01', 'TRK', "
                                   "'After', "_qs +
                                       amount(50) + u")"_qs})
            QVERIFY2(tdb.exec(sql), qPrintable(sql));
        Fixture f(tdb);
        QVERIFY(f.dm);
        // The press is sold and moves to the history with its costs.
        DataView& mach = f.dm->MachTB();
        // The view must sit on machine 7 before MoveToHistory, which moves that machine out of
        // Machine and into MachSold.
        QVERIFY(mach.locate(u"MachID"_qs, 7));
        QVERIFY(f.dm->MoveToHistory());
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Machine WHERE MachID = 7"_qs).toInt(), 0);
        QCOMPARE(tdb.scalar(u"SELECT StockNo FROM MachSold WHERE MachID = 7"_qs).toString(), u"S-700"_qs);

        ReportOptions o;
        o.from = QDate(2024, 3, 1);
        o.to = QDate(2024, 3, 31);
        // Worked shares at 25 percent: 400 gives 100 and 600 gives 150, so current costs are 1,000
        // and 250. Prior 100 plus current 1,000 plus post 50 gives the total of 1,150.
        const QString page = f.text(u"job-costs-by-date"_qs, o);
        for (
            const QString& l :
            {u"Job Costs"_qs, u"03/01/2024 - 03/31/2024"_qs,
             // Inventory equipment: its costs in the range, and before and after it.
             u"A-100 Engine Lathe Percent: 50"_qs, u"03/05/2024 Rigging 1,000.00 Load out 500.00"_qs,
             u"Current Costs: 1,000.00 500.00\nPrior Costs: 0.00\nPost Costs: 500.00\nTotal Costs: 1,500.00"_qs,
             // Equipment in the history, under its stock number, title and share.
             u"S-700 Sold Press Percent: 25"_qs, u"03/01/2024 Rigging 400.00 First day 100.00"_qs,
             u"03/20/2024 Trucking 600.00 Inside 150.00"_qs,
             u"Current Costs: 1,000.00 250.00\nPrior Costs: 100.00\nPost Costs: 50.00\nTotal Costs: 1,150.00"_qs})
            QVERIFY2(page.contains(l), qPrintable(l + u"\n----\n"_qs + page));
        // Costs outside the range appear only in the prior and post totals, never as lines.
        QVERIFY(!page.contains(u"Before"_qs));
        QVERIFY(!page.contains(u"Haul to yard"_qs));

        o.to = QDate(2024, 2, 1);
        // An end date before the start date refuses the report. Empty options fail first on the
        // missing start date.
        QVERIFY(!f.build(u"job-costs-by-date"_qs, o));
        QCOMPARE(f.ui.texts().last(), u"End date is earlier than start date!"_qs);
        QVERIFY(!f.build(u"job-costs-by-date"_qs, {}));
        QCOMPARE(f.ui.texts().last(), u"Start Date is empty!"_qs);
    }

    void invoiceFromTheViews_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("shipping");
        for (const QString& b : {u"sqlite"_qs, u"postgres"_qs}) {
            QTest::newRow(qPrintable(b + u" without shipping data"_qs)) << b << false;
            QTest::newRow(qPrintable(b + u" with shipping data"_qs)) << b << true;
        }
    }
    void invoiceFromTheViews() {
        QFETCH(QString, backend);
        QFETCH(bool, shipping);
        TRELVAX_TEST_DB(tdb, backend);
        // The five values fill PONo, STerms, SDate, SFOB and SMethod, either all set or all NULL.
        const QString ship = shipping ? u"'A-7781', 'Net 30', '2024-05-20', 'Rockford', 'Flatbed'"_qs
                                      : u"NULL, NULL, NULL, NULL, NULL"_qs;
        for (const QString& sql :
             {u"INSERT INTO Invoice (InvoiceNo, InvoiceDate, BCompanyName, BContactName, BAddressLine1, "
              u"BCSZ, "
              "SCompanyName, SAddressLine1, SCSZ, InvoiceTotal, Memo, PONo, STerms, SDate, SFOB, SMethod) "
              "VALUES "
              "(10452, '2024-05-14', 'Acme Tool & Die', 'John Smith', '45 Foundry Rd', 'Dayton, OH  45402', "
              "'Acme Plant 2', '900 River St', 'Dayton, OH  45403', "_qs +
                  amount(10263.75) + u", 'Thank you for your business.', "_qs + ship + u")"_qs,
              u"INSERT INTO Invoice (InvoiceNo, InvoiceDate, BCompanyName, InvoiceTotal) VALUES "
              "(10453, '2024-05-15', 'Later Buyer', "_qs +
                  amount(99) + u")"_qs,
              u"INSERT INTO InvMachItem (InvoiceNo, LineItem, StockNo, SerialNo, MachDescrip, Price) VALUES "
              "(10452, 1, 'M-2231', '48213-A', 'Vertical Milling Machine', "_qs +
                  amount(10000) + u")"_qs,
              u"INSERT INTO LineItem (InvoiceNo, LineItem, ExpDescrip, ItemQty, ItemPrice, ItemTaxed, "
              u"ItemTax, "
              "ItemTotal) VALUES (10452, 1, 'Rigging and loading', 2, "_qs +
                  amount(125) + u", TRUE, "_qs + amount(13.75) + u", "_qs + amount(250) + u")"_qs})
            QVERIFY2(tdb.exec(sql), qPrintable(sql));
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& inv = f.dm->InvoiceTB();
        // The page view is ordered newest first, so invoice 10453 is current before the print.
        QCOMPARE(inv.order(), u"InvoiceNoDesc"_qs);
        QCOMPARE(inv.asInt(u"InvoiceNo"_qs), 10453);

        ReportOptions o;
        // The invoice to print is chosen by number, not by the view's current row.
        o.invoice = 10452;
        const QString page = f.text(u"invoice"_qs, o);
        for (const QString& s :
             {u"Midwest Machinery Sales"_qs, u"Invoice # 10452"_qs, u"Date 05/14/2024"_qs,
              u"Acme Tool & Die Acme Plant 2"_qs, u"M-2231 48213-A Vertical Milling Machine 10,000.00"_qs,
              u"Rigging and loading 2 125.00 250.00 13.75 263.75"_qs, u"Tax: 13.75"_qs,
              u"Total: 10,263.75"_qs, u"Thank you for your business."_qs})
            QVERIFY2(page.contains(s), qPrintable(s + u"\n----\n"_qs + page));
        const QString headings = u"P.O. Number Terms Ship Date Location Ship Via"_qs;
        // The shipping heading row is printed only when the invoice has shipping data.
        QCOMPARE(page.contains(headings), shipping);
        if (shipping)
            QVERIFY2(page.contains(headings + u"\nA-7781 Net 30 05/20/2024 Rockford Flatbed"_qs),
                     qPrintable(page));
        // The page's invoice view is back newest first, on the invoice it showed.
        QCOMPARE(inv.order(), u"InvoiceNoDesc"_qs);
        QCOMPARE(inv.recordCount(), 2);
        QCOMPARE(inv.asInt(u"InvoiceNo"_qs), 10453);

        // The list prints both in number order with the lines of each.
        const QString list = f.text(u"invoice-list"_qs);
        for (const QString& s :
             {u"Number Date Buyer Invoice Total Paid"_qs,
              u"10452 05/14/2024 Acme Tool & Die 10,263.75\nM-2231 Vertical Milling Machine "
              "10,000.00\nRigging and loading 263.75\n10453 05/15/2024 Later Buyer 99.00"_qs,
              u"Total: 10,362.75"_qs})
            QVERIFY2(list.contains(s), qPrintable(s + u"\n----\n"_qs + list));
        QCOMPARE(inv.order(), u"InvoiceNoDesc"_qs);
        QCOMPARE(inv.asInt(u"InvoiceNo"_qs), 10453);

        o.invoice = 999;
        // An unknown number refuses the print with a message and leaves the view with both
        // invoices.
        QVERIFY(!f.build(u"invoice"_qs, o));
        QCOMPARE(f.ui.texts().last(), u"There is no invoice number 999."_qs);
        QCOMPARE(inv.recordCount(), 2);
    }

    void subListsFollowEachRow_data() { addBackendColumn(); }
    void subListsFollowEachRow() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        insertEquipment(tdb);
        for (
            const QString& sql :
            {u"INSERT INTO Customer (CustID, CompanyName, Fname, Lname, Address1, City, State, Zip, Phone) "
             u"VALUES "
             "(1, 'Acme Tool', 'John', 'Smith', '1 Main St', 'Springfield', 'IL', '62701', '555-0101')"_qs,
             u"INSERT INTO Customer (CustID, CompanyName, Fname, Lname) VALUES (2, 'Bolt Works', 'Ann', 'Lee')"_qs,
             u"INSERT INTO Customer (CustID, CompanyName) VALUES (3, 'Cog Co')"_qs,
             u"INSERT INTO Quotes (CustID, MachID, DocFileName, SalesPerson, QuoteAmount, Note, QuoteDate) "
             u"VALUES "
             "(1, 1, 'q1.docx', 'Pat', "_qs +
                 amount(17500) + u", 'Wants it by June', '2024-05-01')"_qs,
             u"INSERT INTO Quotes (CustID, MachID, DocFileName, SalesPerson, QuoteAmount, QuoteDate) VALUES "
             "(2, 2, 'q2.docx', 'Lou', "_qs +
                 amount(4200) + u", '2024-05-02')"_qs,
             u"INSERT INTO Wanted (CustID, Date, Description, Fulfilled, SalesPerson) VALUES "
             "(2, '2024-04-01', 'Surface grinder', 'N', 'Lou')"_qs,
             u"INSERT INTO Wanted (CustID, Date, Description, Fulfilled, SalesPerson) VALUES "
             "(2, '2024-04-02', 'Old bandsaw', 'Y', 'Lou')"_qs,
             u"INSERT INTO Wanted (CustID, Date, Description, Fulfilled, SalesPerson) VALUES "
             "(1, '2024-04-03', 'Radial drill', 'N', 'Pat')"_qs})
            QVERIFY2(tdb.exec(sql), qPrintable(sql));
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& cust = f.dm->CustTB();
        QVERIFY(cust.setOrder(u"CNameSI"_qs));
        // In company-name order row 2 is Cog Co, whose key must still be current after both quote
        // reports.
        QVERIFY(cust.moveTo(2));
        const qint64 key = cust.currentKey();

        const QString quotes = f.text(u"contact-quotes"_qs);
        // Acme's empty Address2 still takes its place, which leaves ", ," in the address line.
        // Each quote line also carries the machine's asking price.
        for (const QString& s :
             {u"Acme Tool 555-0101\nJohn Smith\n1 Main St, , Springfield, IL 62701\nMachines Quoted:"_qs,
              u"Engine Lathe 05/01/2024 17,500.00 Pat 18,000.00\nWants it by June\n"_qs,
              u"Bolt Works\nAnn Lee"_qs, u"Vertical Mill 05/02/2024 4,200.00 Lou 4,500.00"_qs, u"Cog Co"_qs})
            QVERIFY2(quotes.contains(s), qPrintable(s + u"\n----\n"_qs + quotes));
        // Only Acme and Bolt Works have quotes, so the "Machines Quoted:" heading appears twice
        // even though Cog Co is printed too.
        QCOMPARE(quotes.count(u"Machines Quoted:"_qs), 2);
        QCOMPARE(cust.currentKey(), key);

        const QString byMachine = f.text(u"equipment-quotes"_qs);
        QVERIFY2(byMachine.contains(u"Customers Quoted:"_qs) &&
                     byMachine.contains(
                         u"1 John Smith Acme Tool 555-0101 05/01/2024 17,500.00 Pat\nWants it by June"_qs),
                 qPrintable(byMachine));

        // The wanteds of one contact: the contacts view is limited to it while it prints.
        ReportOptions o;
        // The report covers contact 2 only. Its fulfilled 'Y' wanted is left out, and so is
        // Acme's.
        o.contact = 2;
        const QString wanted = f.text(u"machines-wanted"_qs, o);
        QVERIFY2(wanted.contains(u"Machines Wanted"_qs) && wanted.contains(u"Bolt Works"_qs) &&
                     wanted.contains(u"04/01/2024 Surface grinder Lou"_qs),
                 qPrintable(wanted));
        QVERIFY(!wanted.contains(u"Old bandsaw"_qs));
        QVERIFY(!wanted.contains(u"Acme Tool"_qs));
        // After the print the contacts view has its order, all three rows and its current contact
        // back.
        QCOMPARE(cust.order(), u"CNameSI"_qs);
        QCOMPARE(cust.recordCount(), 3);
        QCOMPARE(cust.currentKey(), key);
    }

    void catalogueHeading_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("printed");
        for (const QString& b : {u"sqlite"_qs, u"postgres"_qs}) {
            QTest::newRow(qPrintable(b + u" full address"_qs))
                << b << u"http://www.midwestmachinery.com"_qs << u"www.midwestmachinery.com"_qs;
            // Seven characters go whatever they are.
            QTest::newRow(qPrintable(b + u" without the scheme"_qs))
                << b << u"www.midwestmachinery.com"_qs << u"westmachinery.com"_qs;
        }
    }
    void catalogueHeading() {
        QFETCH(QString, backend);
        QFETCH(QString, url);
        QFETCH(QString, printed);
        TRELVAX_TEST_DB(tdb, backend);
        insertEquipment(tdb);
        // Every machine gets its description as its ad line and is flagged for the web except
        // B-200, so "Vertical Mill" must never be printed.
        QVERIFY(tdb.exec(u"UPDATE Machine SET AdLine = MachDescrip, WebGen = TRUE"_qs));
        QVERIFY(tdb.exec(u"UPDATE Machine SET WebGen = FALSE WHERE MachID = 2"_qs));
        Fixture f(tdb, url);
        QVERIFY(f.dm);
        // No "logo.bmp" in the home: the catalogue prints without it.
        for (const char* id : {"catalog", "catalog-subcategory", "catalog-subcategory-no-price"}) {
            const QString page = f.text(QString::fromLatin1(id));
            for (const QString& s : {u"Midwest Machinery Sales\n1200 Industrial Pkwy, Rockford, IL 61109\n"
                                     "(815) 555-0100 (815) 555-0101\n"_qs +
                                         printed + u"\n"_qs,
                                     u"Lathes\n"_qs})
                QVERIFY2(page.contains(s), qPrintable(s + u"\n----\n"_qs + page));
            QVERIFY(!page.contains(u"Vertical Mill"_qs));
            // Only the no-price variant leaves out A-100's 18,000.00.
            QCOMPARE(page.contains(u"18,000.00"_qs), QByteArrayView(id) != "catalog-subcategory-no-price");
            // Only the subcategory variants print a subcategory heading such as "Engine" on its
            // own line.
            QCOMPARE(page.contains(u"Engine\n"_qs), QByteArrayView(id) != "catalog");
        }
    }

    void adListingForAPublication_data() { addBackendColumn(); }
    void adListingForAPublication() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        insertEquipment(tdb);
        // A-100 is listed in TJ only, and B-200 in MW only. The UPDATE has no WHERE, so every
        // machine gets the same ad line.
        for (const char* sql : {"INSERT INTO Cats (Category, Dir) VALUES ('Lathes', 'lathes')",
                                "INSERT INTO Cats (Category, Dir) VALUES ('Mills', 'mills')",
                                "INSERT INTO Pubs (PubCode, PubDescription) VALUES ('TJ', 'Trade Journal')",
                                "INSERT INTO Pubs (PubCode, PubDescription) VALUES ('MW', 'Machine Weekly')",
                                "INSERT INTO MPubs (MachID, PubCode, Book, Web) VALUES (1, 'TJ', 'Y', 'N')",
                                "INSERT INTO MPubs (MachID, PubCode, Book, Web) VALUES (2, 'MW', 'N', 'Y')",
                                "UPDATE Machine SET AdLine = 'Monarch 14x40 engine lathe'"})
            QVERIFY(tdb.exec(QString::fromLatin1(sql)));
        Fixture f(tdb);
        QVERIFY(f.dm);
        ReportOptions o;
        o.pub = u"TJ"_qs;
        const QString page = f.text(u"ad-listing"_qs, o);
        for (const QString& s : {u"Midwest Machinery Sales"_qs, u"Trade Journal Advertising"_qs,
                                 u"Stock # Ad Line Book Web Image"_qs,
                                 u"Lathes\nA-100 Monarch 14x40 engine lathe Y N A-100.jpg"_qs})
            QVERIFY2(page.contains(s), qPrintable(s + u"\n----\n"_qs + page));
        QVERIFY(!page.contains(u"B-200"_qs));

        // A chooser that is cancelled: the listing shows what was last chosen.
        struct Cancelled : AdvertiserChooser {
            // Returns no advertiser, as a cancelled dialog would.
            std::optional<Advertiser> choose(TTrelvaxDM&) override { return std::nullopt; }
        } cancelled;
        // With the chooser cancelled, the detail listing falls back to the TJ publication chosen
        // by the previous build.
        const QString again = f.text(u"ad-listing-detail"_qs, {}, &cancelled);
        QVERIFY2(again.contains(u"Trade Journal Advertising"_qs) &&
                     again.contains(u"Monarch 14x40 engine lathe"_qs),
                 qPrintable(again));

        o.pub = u"XX"_qs;
        // An unknown publication code refuses the report and shows the code in quotes.
        QVERIFY(!f.build(u"ad-listing"_qs, o));
        QCOMPARE(f.ui.texts().last(), u"There is no publication with the code \"XX\"."_qs);
    }

    void emptyViewsPrintHeadingsAndZeroTotals_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("lines");
        // On an empty database each report still prints its heading and column titles, and every
        // total is zero.
        const QList<std::pair<const char*, QStringList>> cases{
            {"contact-list", {u"Contact List"_qs, u"Contacts: 0"_qs, u"Page 1 of 1"_qs}},
            {"equipment-by-category",
             {u"Equipment By Category"_qs, u"Stock # Description Manufacturer"_qs, u"Total Inventory: 0"_qs}},
            {"equipment-profit-loss",
             {u"Stock # Description Status Cost Sold Gross Profit JV% Net Profit"_qs,
              u"Totals: 0.00 0.00 0.00"_qs}},
            {"equipment-value", {u"Inventory Totals: 0.00 0.00 0.00"_qs}},
            {"invoice-list", {u"Number Date Buyer Invoice Total Paid"_qs, u"Total: 0.00"_qs}},
            {"wanted-list",
             {u"Wanted List"_qs, u"Date Company Description Done Sales Person Call Record"_qs}},
        };
        for (const QString& backend : {u"sqlite"_qs, u"postgres"_qs})
            for (const auto& [report, lines] : cases)
                QTest::newRow(qPrintable(backend + u" "_qs + QString::fromLatin1(report)))
                    << backend << QString::fromLatin1(report) << lines;
    }
    void emptyViewsPrintHeadingsAndZeroTotals() {
        QFETCH(QString, backend);
        QFETCH(QString, report);
        QFETCH(QStringList, lines);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        const QString page = f.text(report);
        for (const QString& l : lines) QVERIFY2(page.contains(l), qPrintable(l + u"\n----\n"_qs + page));
    }

    void pendingEditIsSavedFirst_data() { addBackendColumn(); }
    void pendingEditIsSavedFirst() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        insertEquipment(tdb);
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& mach = f.dm->MachTB();
        QVERIFY(mach.locate(u"StockNo"_qs, u"A-100"_qs));
        // Setting a value leaves the view in edit mode, with the change not yet stored.
        QVERIFY(mach.setValue(u"MachDescrip"_qs, u"Heavy Engine Lathe"_qs));
        QVERIFY(mach.isEditing());
        const QString page = f.text(u"equipment-list"_qs);
        QVERIFY2(page.contains(u"Heavy Engine Lathe"_qs), qPrintable(page));
        // Building the report stored the pending edit and ended edit mode, and the database now
        // holds the new description.
        QVERIFY(!mach.isEditing());
        QCOMPARE(tdb.scalar(u"SELECT MachDescrip FROM Machine WHERE MachID = 1"_qs).toString(),
                 u"Heavy Engine Lathe"_qs);
    }

    // Only the SQLite store is used. Events are placed around the day: one before it, one spanning
    // it, one on it, one on the 30th day after it, one on the 31st, and one for another resource.
    void schedulePrintFromTheSelectedDay() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(tdb.exec(
            u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson) VALUES (4, 'Ann Baker', 'AB', 'Ann Baker')"_qs));
        QVERIFY(tdb.exec(
            u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson) VALUES (9, 'Carl Diaz', 'CD', 'Carl Diaz')"_qs));
        Fixture f(tdb);
        QVERIFY(f.dm);
        PlannerStore& p = f.dm->planner();
        const QDate d(2024, 3, 12);
        auto add = [&](int rid, const QString& what, const QDateTime& s, const QDateTime& e) {
            PlannerEvent ev;
            ev.resourceId = rid;
            ev.description = what;
            ev.start = s;
            ev.end = e;
            // The helper returns true only when the store reports the event as saved.
            return p.saveEvent(ev) == PlannerStore::SaveResult::Saved;
        };
        QVERIFY(add(4, u"Before the day"_qs, QDateTime(d.addDays(-1), QTime(9, 0)),
                    QDateTime(d.addDays(-1), QTime(10, 0))));
        QVERIFY(add(4, u"Trade show running"_qs, QDateTime(d.addDays(-1), QTime(8, 0)),
                    QDateTime(d.addDays(1), QTime(17, 0))));
        QVERIFY(add(4, u"Visit Acme"_qs, QDateTime(d, QTime(14, 30)), QDateTime(d, QTime(15, 0))));
        QVERIFY(add(4, u"Last day call"_qs, QDateTime(d.addDays(30), QTime(9, 0)),
                    QDateTime(d.addDays(30), QTime(9, 15))));
        QVERIFY(add(4, u"Beyond the print"_qs, QDateTime(d.addDays(31), QTime(9, 0)),
                    QDateTime(d.addDays(31), QTime(9, 15))));
        QVERIFY(add(9, u"Carl's visit"_qs, QDateTime(d, QTime(10, 0)), QDateTime(d, QTime(11, 0))));
        // The schedule shown is Ann's; the print starts at the day the month view selects.
        p.setResourceId(4);
        ReportOptions o;
        o.from = d;
        const QString page = f.text(u"schedule"_qs, o);
        // The printed range runs from the day through 30 days later, 03/12 to 04/11. That is why
        // the event 30 days out is shown and the one 31 days out is not.
        QVERIFY2(page.contains(u"03/12/2024 - 04/11/2024 Ann Baker"_qs), qPrintable(page));
        for (const QString& shown :
             {u"Trade show running"_qs, u"2:30 PM - 3:00 PM Visit Acme"_qs, u"Last day call"_qs})
            QVERIFY2(page.contains(shown), qPrintable(shown + u"\n"_qs + page));
        for (const QString& left : {u"Before the day"_qs, u"Beyond the print"_qs, u"Carl's visit"_qs})
            QVERIFY2(!page.contains(left), qPrintable(left));
    }
};

QTEST_MAIN(TestReportCatalog)
#include "tst_reportcatalog.moc"
