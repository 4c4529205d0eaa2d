// Prospecting into the contacts query, the pages' Clear rules, the fields each filter dialog
// offers, and the command lines that run a saved filter or a prospect.
#include <QFile>
#include <QProcess>

#include "filterkinds.h"
#include "prospecting.h"
#include "savedfilters.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {

// Collects the CustID of each record in the view's current order, so comparing the result against
// a list checks the order as well as the membership.
QList<int> contactIds(DataView& v) {
    QList<int> out;
    for (int r = 0; r < v.recordCount(); ++r) out << v.valueAt(r, u"CustID"_qs).toInt();
    return out;
}

// Inserts the shared fixture rows and stops at the first statement that fails, so any later tables
// stay empty. The Void flags use the backend dialect's own boolean literals, so the same
// statements run on every backend.
bool fill(const test::TestDatabase& tdb) {
    const QString yes = tdb.dialect().boolLiteral(true), no = tdb.dialect().boolLiteral(false);
    for (
        const QString& sql :
        {u"INSERT INTO Customer (CustID, CompanyName) VALUES (1, 'Alpha'), (2, 'Bravo'), (3, 'Charlie'), "
         "(4, 'Delta'), (5, 'Echo')"_qs,
         // Contact 99 does not exist: its code row must not add an empty contact.
         u"INSERT INTO CustSics (CustID, SICCode) VALUES (1, '3541'), (1, '3542'), (2, '3541'), (99, "
         u"'3541'), "
         "(3, '3599')"_qs,
         u"INSERT INTO CustMUsed (CustID, MUCode) VALUES (3, 'LA'), (4, 'LA'), (4, 'MI')"_qs,
         u"INSERT INTO Machine (MachID, StockNo, Category, SubCategory, Status, CustSoldID, SoldPrice, "
         "PurchasePrice) VALUES (1, 'L-1', 'Lathes', 'Engine Lathes', 'I', NULL, NULL, 4000000), "
         "(2, 'M-2', 'Mills', 'Vertical', 'S', 5, 10000000, 4000000)"_qs,
         u"INSERT INTO MachSold (MachID, StockNo, Category, SubCategory, Status, CustSoldID) VALUES "
         "(3, 'L-3', 'Lathes', 'Engine Lathes', 'S', 4), (4, 'L-4', 'Lathes', 'Engine Lathes', 'S', 4), "
         "(5, 'L-5', 'Lathes', 'CNC Lathes', 'S', 1)"_qs,
         u"INSERT INTO Costs (MachID, ExpDate, Amount) VALUES (2, '2024-01-01', 1000000)"_qs,
         u"INSERT INTO Quotes (CustID, MachID, DocFileName) VALUES (1, 1, 'q1'), (1, 3, 'q2'), (2, 3, 'q3'), "
         "(3, 2, 'q4'), (5, 5, 'q5')"_qs,
         u"INSERT INTO Wanted (CustID, Date, Description, Fulfilled) VALUES "
         "(3, '2024-02-01', 'CNC LATHE 20 in.', 'N'), (3, '2024-03-01', 'engine lathe', 'N'), "
         "(3, '2024-04-01', 'Lathe, toolroom', 'N'), (4, '2024-05-01', 'Big lathe', 'Y'), "
         "(5, '2023-01-01', 'lathe', 'N'), (2, '2024-06-01', 'LATHE chuck', NULL), (1, '2024-06-01', 'Mill', 'N')"_qs,
         u"INSERT INTO Subcats (Category, SubCategory) VALUES ('Lathes', 'Engine Lathes'), ('Lathes', 'CNC "
         u"Lathes'), "
         "('O''Neil Tools', 'Presses')"_qs,
         u"INSERT INTO Invoice (InvoiceNo, Void) VALUES (1, "_qs + no + u"), (2, "_qs + yes + u")"_qs})
        if (!tdb.exec(sql)) return false;
    return true;
}

// A code of -1 marks a run that did not finish within the wait, and its output and error text then
// stay empty.
struct Run {
    int code = -1;
    QString out, err;
};

// Runs the built command-line tool with the given arguments. Closing standard input first means a
// command that reads it sees end of file rather than waiting. The wait is 120000 ms, which is two
// minutes.
Run cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"), args);
    p.closeWriteChannel();
    Run r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Fills only the fields that the kind uses. For code kinds, a is the code. For the two category
// kinds, a is the category and b the subcategory. For Wanted, a is an ISO date and b the text. An
// empty or malformed date string gives an invalid QDate, which the missing-input checks report as
// a missing date.
ProspectRequest request(ProspectKind kind, const QString& a = {}, const QString& b = {}) {
    ProspectRequest r;
    r.kind = kind;
    if (kind == ProspectKind::SicCode || kind == ProspectKind::MachineryUsedCode) r.code = a;
    if (kind == ProspectKind::TypesQuoted || kind == ProspectKind::TypesPurchased) {
        r.category = a;
        r.subcategory = b;
    }
    if (kind == ProspectKind::Wanted) {
        r.since = QDate::fromString(a, Qt::ISODate);
        r.text = b;
    }
    return r;
}

}  // namespace

class TestProspecting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Adds the backend column, so the test below runs once for each database backend.
    void prospectsListEachContactOnce_data() { test::addBackendColumn(); }
    void prospectsListEachContactOnce() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(fill(tdb));
        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));
        // The contacts query that each prospect replaces. The reference stays valid, so it shows
        // each run's result in turn.
        DataView& list = dm->CustSQL();

        const struct {
            ProspectRequest r;
            QList<int> ids;
        } cases[] = {
            {request(ProspectKind::SicCode, u"3541"_qs), {1, 2}},
            {request(ProspectKind::MachineryUsedCode, u"LA"_qs), {3, 4}},
            // Quoted equipment that has been sold since is in the history.
            {request(ProspectKind::TypesQuoted, u"Lathes"_qs, u"Engine Lathes"_qs), {1, 2}},
            {request(ProspectKind::TypesPurchased, u"Lathes"_qs, u"Engine Lathes"_qs), {4}},
            {request(ProspectKind::TypesPurchased, u"Mills"_qs, u"Vertical"_qs), {5}},
            // Open wanteds from the date on, any letter case; a wanted without the flag is open.
            {request(ProspectKind::Wanted, u"2024-01-01"_qs, u"lathe"_qs), {2, 3}},
            {request(ProspectKind::Wanted, u"2024-01-01"_qs, u"20 in."_qs), {3}},
            {request(ProspectKind::Wanted, u"2024-01-01"_qs, u"lathe%room"_qs), {3}},
            {request(ProspectKind::Wanted, u"2024-01-01"_qs, u"' OR '1'='1"_qs), {}},
            {request(ProspectKind::SicCode, u"' OR 1=1 --"_qs), {}},
        };
        // Code 99 has no customer and quotes repeat contact 1, yet each contact is listed once.
        // For Wanted, contact 4's fulfilled row and contact 5's 2023 row drop out, while contact
        // 2's NULL flag counts as open. The % in "lathe%room" spans ", tool", and quote characters
        // are matched as plain text, so those cases find nothing.
        for (const auto& c : cases) {
            QCOMPARE(runProspect(*dm, c.r), c.ids.size());
            QCOMPARE(contactIds(list), c.ids);
            // A depth of zero means every busy indicator begun during the run was ended.
            QCOMPARE(ui.busyDepth(), 0);
        }
        QCOMPARE(ui.progressMax(), 10);
        // Each prospect run resets the progress display at least once.
        QVERIFY(ui.progressResets() >= int(std::size(cases)));
        // No message was shown, not even for the inputs that contain quote characters.
        QVERIFY(ui.shown().isEmpty());

        // Back to every contact by company name.
        restoreContactsQuery(*dm);
        // Restoring lists all five contacts again; the company names sort Alpha to Echo, which is
        // also id order.
        QCOMPARE(contactIds(list), (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(list.order(), u"CNameSI"_qs);

        // The subcategory drop-down of the category prospects.
        QCOMPARE(subcategoriesFor(*dm, u"Lathes"_qs).subcategories,
                 (QStringList{u"CNC Lathes"_qs, u"Engine Lathes"_qs}));
        // The category name contains an apostrophe, and it is still looked up correctly.
        QCOMPARE(subcategoriesFor(*dm, u"O'Neil Tools"_qs).subcategories, QStringList{u"Presses"_qs});
        // The message uses the category name in lower case.
        QCOMPARE(subcategoriesFor(*dm, u"Mills"_qs).message,
                 u"There are no subcategories created for mills"_qs);
        QCOMPARE(subcategoriesFor(*dm, {}).message, u"You must first identify the category!"_qs);
    }

    void missingInputs_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("message");
        // Each row leaves out one input and expects the message for it. The category row has a
        // subcategory but no category, so the category is what gets reported.
        QTest::newRow("sic") << int(ProspectKind::SicCode) << QString() << QString()
                             << u"Please select a code"_qs;
        QTest::newRow("used") << int(ProspectKind::MachineryUsedCode) << QString() << QString()
                              << u"Please select a code"_qs;
        QTest::newRow("category") << int(ProspectKind::TypesQuoted) << QString() << u"x"_qs
                                  << u"Please select a category"_qs;
        QTest::newRow("subcategory") << int(ProspectKind::TypesPurchased) << u"Lathes"_qs << QString()
                                     << u"Please select a subcategory"_qs;
        QTest::newRow("date") << int(ProspectKind::Wanted) << QString() << u"lathe"_qs
                              << u"Please select a date"_qs;
        // A description made only of spaces counts as missing.
        QTest::newRow("text") << int(ProspectKind::Wanted) << u"2024-01-01"_qs << u"  "_qs
                              << u"Please enter a description"_qs;
        // With every input present, the message is empty.
        QTest::newRow("complete") << int(ProspectKind::Wanted) << u"2024-01-01"_qs << u"lathe"_qs
                                  << QString();
    }
    void missingInputs() {
        QFETCH(int, kind);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, message);
        // The kind travels through the data table as an int and is cast back here.
        QCOMPARE(prospectInputMessage(request(ProspectKind(kind), a, b)), message);
    }

    void clearingFollowsThePage() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(fill(tdb));
        // Two dated quotes for machine 2, one open and one done. They give the activities range
        // something to show.
        QVERIFY(
            tdb.exec(u"INSERT INTO Quotes (CustID, MachID, DocFileName, QuoteDate, Done) VALUES "
                     "(1, 2, 'open', '2024-06-01', 0), (2, 2, 'done', '2024-06-02', 1)"_qs));
        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));
        FilterCriteriaStore store;
        // Builds a one-criterion list with an exact match on the given field.
        auto exact = [](const char* field, const QString& value) {
            FilterCriterion c;
            c.field = QString::fromLatin1(field);
            c.matchType = FilterCriterion::Exact;
            c.value = value;
            return FilterCriteria{c};
        };

        // Invoices: the void invoice shows after clearing although voids are not asked for.
        QCOMPARE(dm->InvoiceTB().recordCount(), 1);
        // Invoice 3 does not exist, so the filter leaves nothing visible.
        store.apply(FilterKind::Invoices, exact("InvoiceNo", u"3"_qs), *dm);
        QCOMPARE(dm->InvoiceTB().recordCount(), 0);
        // Clearing the Invoices page returns false; only Contacts and Equipment return true below.
        QVERIFY(!clearPageFilters(MainPage::Invoices, true, false, store, *dm));
        QCOMPARE(dm->InvoiceTB().recordCount(), 2);
        QVERIFY(!store.isFiltered(FilterKind::Invoices));

        // Wanteds: fulfilled ones show.
        QCOMPARE(dm->WantedTB().recordCount(), 5);
        QVERIFY(!clearPageFilters(MainPage::Wanteds, true, false, store, *dm));
        // After clearing, all seven wanted rows from the fixture show.
        QCOMPARE(dm->WantedTB().recordCount(), 7);

        // Activities: done ones show.
        dm->openActivities(QDate(2024, 5, 1), QDate(2024, 6, 30));
        QCOMPARE(dm->QuotesSQL().recordCount(), 1);
        // The open quote belongs to Alpha, so a Bravo filter hides it.
        store.apply(FilterKind::Activities, exact("CompanyName", u"bravo"_qs), *dm);
        QCOMPARE(dm->QuotesSQL().recordCount(), 0);
        QVERIFY(!clearPageFilters(MainPage::Activities, true, false, store, *dm));
        QCOMPARE(dm->QuotesSQL().recordCount(), 2);

        // Quotations: the master always, the quotes detail only while Show Matching is ticked.
        store.apply(FilterKind::Contacts, exact("CompanyName", u"alpha"_qs), *dm);
        store.apply(FilterKind::QuotesByContact, exact("DocFileName", u"q1"_qs), *dm);
        QCOMPARE(dm->CustTB().recordCount(), 1);
        // With the third argument false, only the master contacts filter is cleared. The quotes
        // filter is still set afterwards.
        QVERIFY(!clearPageFilters(MainPage::Quotations, true, false, store, *dm));
        QCOMPARE(dm->CustTB().recordCount(), 5);
        QVERIFY(store.isFiltered(FilterKind::QuotesByContact));
        // With the third argument true, the quotes filter is cleared as well, and the quotes view
        // is left with no user filter.
        QVERIFY(!clearPageFilters(MainPage::Quotations, true, true, store, *dm));
        QVERIFY(!store.isFiltered(FilterKind::QuotesByContact));
        QVERIFY(dm->CustSMachSQL().userFilter().isEmpty());

        // Contacts and Equipment end broadcast selection mode.
        QVERIFY(clearPageFilters(MainPage::Contacts, true, false, store, *dm));
        QVERIFY(clearPageFilters(MainPage::Equipment, true, false, store, *dm));
        // The Browser page's rule does not clear a master filter.
        QVERIFY(!clearFiltersRule(MainPage::Browser, true).master);

        // The equipment's net is filtered like a stored field: 1,000 sold - (400 bought + 100 costs).
        FilterCriterion net;
        net.field = u"Net"_qs;
        net.matchType = FilterCriterion::Range;
        net.minimum = u"500"_qs;
        store.apply(FilterKind::Equipment, {net}, *dm);
        QCOMPARE(dm->MachTB().recordCount(), 1);
        QCOMPARE(dm->MachTB().valueAt(0, u"StockNo"_qs).toString(), u"M-2"_qs);
    }

    // Every field a dialog offers is a column its lists can filter on.
    void dialogsOfferFilterableFields() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));
        // The activities query is opened with some range, so its columns can be checked below.
        dm->openActivities(QDate(2024, 1, 1), QDate(2024, 1, 2));
        // Covers every filter kind, from 0 up to kFilterKindCount.
        for (int k = 0; k < kFilterKindCount; ++k) {
            const FilterKind kind = FilterKind(k);
            const QList<FilterField> fields = filterFields(kind, *dm);
            QVERIFY(!fields.isEmpty());
            for (DataView* v : filterTargets(kind, *dm)) {
                // A target that is not open yet is opened first, so its column details are
                // available.
                if (!v->isOpen()) QVERIFY2(v->open(), qPrintable(v->name()));
                for (const FilterField& f : fields) {
                    const ViewColumn* c = v->column(f.name);
                    // Each offered field must be a column that the view fetches, and its type must
                    // match the type the dialog offers.
                    QVERIFY2(c && c->fetched(), qPrintable(v->name() + u": "_qs + f.name));
                    QCOMPARE(c->type, f.type);
                }
            }
        }
        // The second field offered for contacts is labelled "Company Name".
        QCOMPARE(filterFields(FilterKind::Contacts, *dm).at(1).label, u"Company Name"_qs);
        QCOMPARE(defaultFilterField(FilterKind::Activities, filterFields(FilterKind::Activities, *dm)),
                 u"QuoteDate"_qs);
        QCOMPARE(filterCaption(FilterKind::PurchaseOrders), u"Filter Purchase Orders"_qs);
    }

    // A saved filter and a prospect from the command line, ready for the mail sender.
    void commandLine() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(fill(tdb));
        test::TempHome files;
        const QString path = files.path(u"TrelvaxCustFilters.txt"_qs);
        SavedFilterFile saved(path);
        FilterCriterion c;
        c.label = u"Company Name"_qs;
        c.field = u"CompanyName"_qs;
        // "or" joins alternatives. The lower-case names still match Alpha and Charlie.
        c.value = u"alpha or charlie"_qs;
        saved.append(u"Two"_qs, {c});
        QVERIFY(saved.write());
        const QString home = tdb.home().dir();

        Run r = cli({u"filter"_qs, u"contacts"_qs, u"Two"_qs, u"--home"_qs, home, u"--file"_qs, path});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Output lines end in CRLF: one header line, then one line for each matching contact.
        QStringList lines = r.out.split(u"\r\n"_qs, Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(u"CustID,CompanyName,"_qs));
        QVERIFY(lines[1].startsWith(u"1,Alpha,"_qs));
        QVERIFY(lines[2].startsWith(u"3,Charlie,"_qs));

        // --ids prints only the matching ids, joined by commas.
        r = cli({u"prospect"_qs, u"sic"_qs, u"3541"_qs, u"--ids"_qs, u"--home"_qs, home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), u"1,2"_qs);

        const QString csv = files.path(u"wanted.csv"_qs);
        // --out writes the CSV to a file. It holds three CRLF lines: the header and contacts 2 and
        // 3, as in the Wanted case above.
        r = cli({u"prospect"_qs, u"wanted"_qs, u"2024-01-01"_qs, u"lathe"_qs, u"--out"_qs, csv, u"--home"_qs,
                 home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n"), 3);

        r = cli({u"filter"_qs, u"contacts"_qs, u"Nope"_qs, u"--home"_qs, home, u"--file"_qs, path});
        // An unknown filter name exits with code 2 and explains the problem on standard error.
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(u"there is no saved filter \"Nope\""_qs));
        // An empty subcategory is rejected with the same message that prospectInputMessage gives.
        // It also exits with code 2.
        r = cli({u"prospect"_qs, u"quoted"_qs, u"Lathes"_qs, u""_qs, u"--home"_qs, home});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(u"Please select a subcategory"_qs));
    }
};

QTEST_GUILESS_MAIN(TestProspecting)
#include "tst_prospecting.moc"
