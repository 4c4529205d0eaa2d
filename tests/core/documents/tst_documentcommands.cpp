// Quotes, letters, for-sale letters, activity documents and detail documents through the data
// module on both stores, read back from the database and from the produced packages; and the
// command-line commands over a home.
#include <QProcess>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>

#include "defaulttemplates.h"
#include "documentcommands.h"
#include "docxtestkit.h"
#include "followuptask.h"
#include "plannerids.h"
#include "quoteeditor.h"
#include "scriptedui.h"
#include "stores.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {

// Amounts in the plain dollar format whatever the machine's language.
const bool kPlainLocale = (qputenv("LC_ALL", "C"), qputenv("LANG", "C"), true);

// Fixed clock handed to the editors and commands through setNow. Document names are built from it:
// month 7, day 3 and year 2003 run together unpadded as 732003, and hour 14 with minute 5 as 145,
// so a quote is named contact id, Q, machine id, then _732003_145.docx.
const QDateTime kNow(QDate(2003, 7, 3), QTime(14, 5));

// Appends one row, sets each field and posts it, all inside one beginBulkInsert/endBulkInsert pair
// that is closed on every path. The loop stops at the first field the view refuses. Any failure
// returns 0, which commandLine catches with QVERIFY on the id; otherwise the id column is read
// back from the posted row.
int addRow(TTrelvaxDM& dm, DataView& v, const QVariantMap& fields, const char* idField) {
    dm.beginBulkInsert();
    bool ok = v.append();
    for (auto it = fields.begin(); ok && it != fields.end(); ++it) ok = v.setValue(it.key(), it.value());
    ok = ok && v.post();
    dm.endBulkInsert();
    return ok ? v.asInt(QString::fromLatin1(idField)) : 0;
}
// CustID and MachID are the id columns read back after posting.
int addContact(TTrelvaxDM& dm, const QVariantMap& f) {
    return addRow(dm, dm.CustTB(), f, "CustID");
}
int addMachine(TTrelvaxDM& dm, const QVariantMap& f) {
    return addRow(dm, dm.MachTB(), f, "MachID");
}

// Creates a TTrelvaxDM over a test home with a scripted UI. The pointer stays null when creation
// fails, so each test checks it with QVERIFY before use.
struct Fixture {
    ScriptedUi ui;
    std::unique_ptr<TTrelvaxDM> dm;
    explicit Fixture(const Home& home) {
        // Removing the user store first keeps settings such as Quote/ToTask, written by an earlier
        // test, from carrying over.
        QFile::remove(Home::userStorePath());
        QString error;
        // The program's start installs them; the data module does not.
        DefaultTemplates::installMissing(home.dataDir(), DealerLetterhead::read(settingsFile(home)), &error);
        // A creation error only reaches the warning log; the test then fails on QVERIFY(f.dm).
        dm = TTrelvaxDM::create(home, ui, &error);
        if (!dm)
            qWarning("%s", qPrintable(error));
        else
            dm->setCurrentSalesPerson({u"md"_qs, u"Mary Dale"_qs, u"mary@dealer.test"_qs, 7});
    }
    int contact(const QVariantMap& f) { return addContact(*dm, f); }
    int machine(const QVariantMap& f) { return addMachine(*dm, f); }
};

// Wraps Money::fromUnits for the field maps. The Quotes checks show how amounts are stored: 1000
// units become 10000000 and 1250 become 12500000.
QVariant money(qint64 units) {
    return QVariant::fromValue(Money::fromUnits(units));
}

// Runs the SQL on the test database and returns each row's columns in SELECT order. A failing
// statement is only logged and yields an empty list, which the following QCOMPARE then reports.
QList<QVariantList> rows(const TestDatabase& tdb, const QString& sql) {
    QList<QVariantList> out;
    QSqlQuery q(tdb.db());
    if (!q.exec(sql)) qWarning() << sql << q.lastError().text();
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i) r << q.value(i);
        out << r;
    }
    return out;
}

// Paragraph texts of the package's main document part. A package without that part reads as an
// empty value.
QStringList paragraphs(const QString& path) {
    return DocText::read(readZip(path).value(u"word/document.xml"_qs)).paragraphs;
}

// Matches a substring, unlike QStringList::contains, which needs a whole paragraph to be equal.
bool anyContains(const QStringList& paras, const QString& text) {
    return std::any_of(paras.begin(), paras.end(), [&](const QString& p) { return p.contains(text); });
}

}  // namespace

class TestDocumentCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Referencing kPlainLocale keeps the variable in use. Its initializer already set LC_ALL and
    // LANG during static initialization, before main runs.
    void initTestCase() { Q_UNUSED(kPlainLocale); }

    // Two quotes for one contact and machine in the same minute: each keeps its own document, and a
    // name a stored quote still refers to is not given again even when its file is gone.
    void quotesOfOneMinuteKeepTheirDocuments_data() { addBackendColumn(); }
    void quotesOfOneMinuteKeepTheirDocuments() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb.home());
        QVERIFY(f.dm);
        TTrelvaxDM& dm = *f.dm;
        const int cust = f.contact({{u"Fname"_qs, u"John"_qs}, {u"Lname"_qs, u"Smith"_qs}});
        const int lathe = f.machine({{u"StockNo"_qs, u"S1"_qs}, {u"MachDescrip"_qs, u"Lathe"_qs}});
        // 2 makes produceDocument ask whether to add a task, as quoteByEquipment shows.
        // quoteByContact uses 1, which adds the task without a question.
        QVERIFY(userStore().writeInteger(u"Quote"_qs, u"ToTask"_qs, 2));
        // openNew takes its contact from CustTB's current row, so the contact is located first.
        QVERIFY(dm.CustTB().locate(u"CustID"_qs, cust));

        // Each call opens a fresh QuoteEditor with the lathe as its only line. It returns the
        // saved document's name, or an empty string at the first step that fails.
        auto quote = [&](const QString& note) {
            QuoteEditor e(dm, f.ui);
            e.setNow(kNow);
            if (!e.openNew() || !e.selectEquipment(lathe)) return QString();
            e.setNote(note);
            if (!e.produceDocument() || !e.save()) return QString();
            return e.documentName();
        };
        const QString first = quote(u"First offer"_qs);
        QCOMPARE(first, u"%1Q%2_732003_145.docx"_qs.arg(cust).arg(lathe));
        const QString firstPath = tdb.home().path(u"data/Docs/"_qs + first);
        const QByteArray firstText = readZip(firstPath).value(u"word/document.xml"_qs);
        const QString second = quote(u"Second offer"_qs);
        // Same contact, machine and minute: the second document gets -2 rather than overwriting
        // the first. The first document's main part is compared byte for byte on the next line.
        QCOMPARE(second, u"%1Q%2_732003_145-2.docx"_qs.arg(cust).arg(lathe));
        QCOMPARE(readZip(firstPath).value(u"word/document.xml"_qs), firstText);
        QVERIFY(anyContains(paragraphs(tdb.home().path(u"data/Docs/"_qs + second)), u"Second offer"_qs));
        QCOMPARE(rows(tdb, u"SELECT DocFileName, Note FROM Quotes ORDER BY Note"_qs),
                 (QList<QVariantList>{{first, u"First offer"_qs}, {second, u"Second offer"_qs}}));

        // With the -2 file deleted, its Quotes row still holds the name, so the third quote skips
        // it and takes -3.
        QVERIFY(QFile::remove(tdb.home().path(u"data/Docs/"_qs + second)));
        QCOMPARE(quote(u"Third offer"_qs), u"%1Q%2_732003_145-3.docx"_qs.arg(cust).arg(lathe));
    }

    // A quote row the database refuses leaves no rows and no document behind.
    void refusedQuoteRowLeavesNoDocument_data() { addBackendColumn(); }
    void refusedQuoteRowLeavesNoDocument() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb.home());
        QVERIFY(f.dm);
        TTrelvaxDM& dm = *f.dm;
        const int cust = f.contact({{u"Fname"_qs, u"John"_qs}, {u"Lname"_qs, u"Smith"_qs}});
        const int lathe = f.machine({{u"StockNo"_qs, u"S1"_qs}, {u"MachDescrip"_qs, u"Lathe"_qs}});
        const int mill = f.machine({{u"StockNo"_qs, u"S2"_qs}, {u"MachDescrip"_qs, u"Mill"_qs}});
        // Each backend needs its own trigger syntax: SQLite raises inside the trigger, while
        // PostgreSQL needs a plpgsql function that the trigger calls. Both refuse only the mill's
        // MachID, so the lathe's row on its own would be accepted.
        if (backend == u"sqlite") {
            QVERIFY(
                tdb.exec(u"CREATE TRIGGER refuse_mill BEFORE INSERT ON Quotes WHEN NEW.MachID = %1 "
                         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"_qs.arg(mill)));
        } else {
            QVERIFY(tdb.exec(
                u"CREATE FUNCTION refuse_mill() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF NEW.machid = %1 THEN RAISE EXCEPTION 'refused by the test'; END IF; RETURN NEW; END $$"_qs
                    .arg(mill)));
            QVERIFY(tdb.exec(
                u"CREATE TRIGGER refuse_mill BEFORE INSERT ON quotes FOR EACH ROW EXECUTE FUNCTION refuse_mill()"_qs));
        }
        QVERIFY(userStore().writeInteger(u"Quote"_qs, u"ToTask"_qs, 2));
        QVERIFY(dm.CustTB().locate(u"CustID"_qs, cust));

        QuoteEditor e(dm, f.ui);
        e.setNow(kNow);
        QVERIFY(e.openNew());
        // The lathe comes first and the mill second, so the lathe's row can be written before the
        // mill's is refused. The checks below require that neither row, nor any file, remains.
        QVERIFY(e.selectEquipment(lathe) && e.selectEquipment(mill));
        // Clearing here limits the checked texts to what produceDocument shows.
        f.ui.clear();
        QVERIFY(!e.produceDocument());
        // The database's own error text must reach the UI; the joined list is printed when it does
        // not.
        QVERIFY2(f.ui.texts().join(u' ').contains(u"refused by the test"_qs),
                 qPrintable(f.ui.texts().join(u'|')));
        const QDir docs(tdb.home().path(u"data/Docs"_qs));
        // Hidden is included so that a leftover temporary file would also fail the comparison.
        QCOMPARE(docs.entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(f.ui.openedDocuments().isEmpty());
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Quotes"_qs).toInt(), 0);
        QVERIFY(e.documentName().isEmpty());
    }

    void quoteByContact_data() { addBackendColumn(); }
    void quoteByContact() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb.home());
        QVERIFY(f.dm);
        TTrelvaxDM& dm = *f.dm;
        // CompID 4 is copied into every quote row and checked as the eighth column below.
        const int cust = f.contact({{u"CompanyName"_qs, u"Acme Tools"_qs},
                                    {u"Fname"_qs, u"John"_qs},
                                    {u"Lname"_qs, u"Smith"_qs},
                                    {u"Phone"_qs, u"555-1234"_qs},
                                    {u"CompID"_qs, 4}});
        const int lathe = f.machine({{u"StockNo"_qs, u"S1"_qs},
                                     {u"MachDescrip"_qs, u"Lathe"_qs},
                                     {u"AskingPrice"_qs, money(1000)},
                                     {u"PurchasePrice"_qs, money(600)}});
        const int mill = f.machine({{u"StockNo"_qs, u"S2"_qs}, {u"MachDescrip"_qs, u"Mill"_qs}});
        const int press = f.machine(
            {{u"StockNo"_qs, u"S3"_qs}, {u"MachDescrip"_qs, u"Press"_qs}, {u"AskingPrice"_qs, money(0)}});
        const int saw = f.machine(
            {{u"StockNo"_qs, u"S4"_qs}, {u"MachDescrip"_qs, u"Saw"_qs}, {u"AskingPrice"_qs, money(500)}});
        const int own = f.machine({{u"StockNo"_qs, u"S5"_qs}, {u"CustMachID"_qs, cust}});
        // The row is inserted behind the view, so CurrencyTB is refreshed before setCurrency can
        // find EUR at exchange rate 0.9.
        QVERIFY(tdb.exec(u"INSERT INTO Currency (Currency, Exchange) VALUES ('EUR', 0.9)"_qs));
        QVERIFY(dm.CurrencyTB().refresh());
        QVERIFY(userStore().writeInteger(u"Quote"_qs, u"ToTask"_qs, 1));
        QVERIFY(dm.CustTB().locate(u"CustID"_qs, cust));

        QuoteEditor e(dm, f.ui);
        e.setNow(kNow);
        QVERIFY(e.openNew());
        QVERIFY(e.allLines() && e.contactFixed());
        QCOMPARE(e.companyName(), u"Acme Tools"_qs);
        QVERIFY(e.selectEquipment(saw));
        e.startEquipmentSelection();  // starting again drops what was chosen
        // Four lines in this order. The lathe is first, so the document name carries the lathe's
        // MachID.
        for (int id : {lathe, mill, press, saw}) QVERIFY(e.selectEquipment(id));
        // A machine already on the quote is refused.
        QVERIFY(!e.selectEquipment(lathe));
        // Cancel answers the question raised for the contact's own machine.
        f.ui.answer(MsgButton::Cancel);
        QVERIFY(!e.selectEquipment(own));  // its seller is the contact: declined
        QCOMPARE(e.quoteLines().size(), 4);
        // The mill has no asking price, so its line has no amount; the document later prints
        // Please Call for it.
        QCOMPARE(e.quoteLines()[1].quoteAmount, std::nullopt);
        // A lowercase code still matches EUR; a code not in Currency is refused.
        QVERIFY(e.setCurrency(u"eur"_qs));
        QVERIFY(!e.setCurrency(u"XYZ"_qs));
        e.setNote(u"Offer valid 30 days"_qs);
        // The saw is deleted after it was selected. This produces the missing-equipment message
        // and drops the saw from both the document and the rows, which leaves three.
        QVERIFY(tdb.exec(u"DELETE FROM Machine WHERE MachID = %1"_qs.arg(saw)));
        f.ui.clear();

        QVERIFY(e.produceDocument());
        QCOMPARE(e.documentName(), u"%1Q%2_732003_145.docx"_qs.arg(cust).arg(lathe));
        // The first message appears because data/Docs did not yet exist in this home.
        QCOMPARE(f.ui.texts(), (QStringList{u"Documents subdirectory created within data subdirectory"_qs,
                                            u"Equipment ID %1 is missing."_qs.arg(saw)}));
        // Exchange rate 0.9 is applied only for display: 1000 × 0.9 = 900.00 EUR. The press's zero
        // asking price prints 0.00 EUR, not Please Call.
        QCOMPARE(e.summary(),
                 u"Quoted: \n\n#S1 - Lathe  900.00 EUR\n#S2 - Mill  Please Call\n#S3 - Press  0.00 EUR\n"_qs);
        const QString path = tdb.home().path(u"data/Docs/"_qs + e.documentName());
        QCOMPARE(f.ui.openedDocuments(), QStringList{path});
        const QStringList p = paragraphs(path);
        QVERIFY(anyContains(p, u"900.00 EUR"_qs) && anyContains(p, u"Please Call"_qs) &&
                anyContains(p, u"0.00 EUR"_qs));
        QVERIFY(anyContains(p, u"Stock # S3"_qs) && !anyContains(p, u"Stock # S4"_qs));

        // Asking again opens the document made and writes nothing more.
        QVERIFY(e.produceDocument());
        QCOMPARE(f.ui.openedDocuments(), (QStringList{path, path}));
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Quotes"_qs).toInt(), 3);  // stored with their document
        QVERIFY(e.save());

        const auto quotes =
            rows(tdb,
                 u"SELECT MachID, QuoteAmount, CustID, DocFileName, Note, QuoteDate, CallBack, "
                 "CompID, SalesPerson FROM Quotes ORDER BY MachID"_qs);
        QCOMPARE(quotes.size(), 3);
        // Expected amounts in MachID order: the lathe's 1000 units stored as 10000000, a null for
        // the mill, and 0 for the press.
        const QList<std::pair<int, QVariant>> lines = {{lathe, 10000000}, {mill, QVariant()}, {press, 0}};
        for (qsizetype i = 0; i < quotes.size(); ++i) {
            const QVariantList& r = quotes[i];
            QCOMPARE(r[0].toInt(), lines[i].first);
            QCOMPARE(r[1].isNull(), lines[i].second.isNull());
            QCOMPARE(r[1].toLongLong(), lines[i].second.toLongLong());  // stored as quoted, never converted
            QCOMPARE(r[2].toInt(), cust);
            QCOMPARE(r[3].toString(), e.documentName());
            QCOMPARE(r[4].toString(), u"Offer valid 30 days"_qs);
            // The quote and callback dates follow the real current date, not kNow. The task's due
            // date below is derived from kNow instead.
            QCOMPARE(r[5].toDate(), QDate::currentDate());
            QCOMPARE(r[6].toDate(), QDate::currentDate().addDays(dm.CallbackIncrement()));
            QCOMPARE(r[7].toInt(), 4);
            QCOMPARE(r[8].toString(), u"Mary Dale"_qs);
        }

        // The follow-up task, numbered by the schedule's counter; the contact's dates moved on.
        DataView& tasks = dm.TasksTB();
        QVERIFY(tasks.refresh());
        QCOMPARE(tasks.recordCount(), 1);
        // RecordID is drawn from the TaskID counter in RecordIDS, which now reads 1. The next task
        // draw therefore gives 2, as checked at the end of this block.
        QCOMPARE(tasks.asInt(u"RecordID"_qs), 1);
        QCOMPARE(tdb.scalar(u"SELECT TaskID FROM RecordIDS"_qs).toInt(), 1);
        // 7 is the resource number set for the sales person in Fixture.
        QCOMPARE(tasks.asInt(u"ResourceID"_qs), 7);
        // The description is the company, a colon, first and last name, a dash and the phone
        // number.
        QCOMPARE(tasks.asString(u"Description"_qs), u"Acme Tools: John Smith - 555-1234"_qs);
        QCOMPARE(tasks.asString(u"Details"_qs), e.summary());
        QCOMPARE(tasks.value(u"DueDate"_qs).toDateTime(), kNow.addDays(dm.CallbackIncrement()));
        QVERIFY(!tasks.asBool(u"Complete"_qs));
        QCOMPARE(dm.CustTB().asDate(u"LastContact"_qs), QDate::currentDate());
        QCOMPARE(dm.CustTB().asDate(u"NextContact"_qs), QDate::currentDate().addDays(dm.CallbackIncrement()));
        QCOMPARE(drawPlannerIds(dm.database(), PlannerKind::Task), std::optional<int>(2));

        // The quote lists open the quote's document.
        DocumentCommands dc(dm, f.ui);
        // The detail view holds one row per written line. viewQuote opens its current row's
        // document, which is the one made above.
        QVERIFY(dm.detailView() && dm.detailView()->open());
        QCOMPARE(dm.detailView()->recordCount(), 3);
        QVERIFY(dc.viewQuote());
        QCOMPARE(f.ui.openedDocuments().last(), path);
    }

    void quoteByEquipment_data() { addBackendColumn(); }
    void quoteByEquipment() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb.home());
        QVERIFY(f.dm);
        TTrelvaxDM& dm = *f.dm;
        const int cust =
            f.contact({{u"CompanyName"_qs, u"Beta Works"_qs}, {u"Fname"_qs, u"Ann"_qs}, {u"CompID"_qs, 9}});
        const int drill = f.machine(
            {{u"StockNo"_qs, u"D1"_qs}, {u"MachDescrip"_qs, u"Drill"_qs}, {u"AskingPrice"_qs, money(1250)}});
        QVERIFY(userStore().writeInteger(u"Quote"_qs, u"ToTask"_qs, 2));
        // With the update callback off, the contact's LastContact stays null, as checked after
        // saving.
        dm.setUpdateCallback(false);
        // With equipment as master and the drill located, openNew starts from that machine: one
        // line, no fixed contact, no further equipment choice.
        dm.SetEquipmentMaster();
        QVERIFY(dm.MachTB().locate(u"MachID"_qs, drill));

        QuoteEditor e(dm, f.ui);
        e.setNow(kNow);
        QVERIFY(e.openNew());
        QVERIFY(!e.allLines() && !e.contactFixed() && !e.canChooseEquipment());
        QCOMPARE(e.quoteLines().size(), 1);
        // No document yet: the row lacks its name and the database says so; nothing is lost.
        f.ui.clear();
        // Saving before any document exists fails on the required DocFileName. The row stays
        // inserting, so nothing entered is lost.
        QVERIFY(!e.save());
        QCOMPARE(f.ui.texts(), QStringList{u"Field 'DocFileName' must have a value."_qs});
        QVERIFY(e.quoteRow().isInserting());
        QVERIFY(!e.produceDocument());  // no contact chosen yet
        QVERIFY(e.setContact(cust));
        // The contact has no last name, so the name ends in a blank.
        QCOMPARE(e.contactName(), u"Ann "_qs);
        // The fax form prints its date without a blank after the comma, unlike the quote form in
        // tst_documentmerges.
        e.setFax(true);
        f.ui.clear();
        // Cancel declines the reminder question, which is why no Tasks row exists below.
        f.ui.answer(MsgButton::Cancel);
        QVERIFY(e.produceDocument());
        QCOMPARE(f.ui.texts().last(), u"Add a task list reminder?"_qs);
        const QStringList p = paragraphs(f.ui.openedDocuments().last());
        QVERIFY(anyContains(p, u"July 03,2003"_qs));
        // No currency was chosen, so the amount prints in dollars.
        QVERIFY(anyContains(p, u"$1,250.00"_qs));
        QVERIFY(e.save());

        const auto quotes =
            rows(tdb, u"SELECT MachID, CustID, QuoteAmount, CompID, DocFileName FROM Quotes"_qs);
        QCOMPARE(quotes.size(), 1);
        QCOMPARE(quotes[0][0].toInt(), drill);
        QCOMPARE(quotes[0][1].toInt(), cust);
        // 1250 units are stored as 12500000.
        QCOMPARE(quotes[0][2].toLongLong(), 12500000);
        QCOMPARE(quotes[0][3].toInt(), 9);
        QCOMPARE(quotes[0][4].toString(), e.documentName());
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Tasks"_qs).toInt(), 0);
        QVERIFY(tdb.scalar(u"SELECT LastContact FROM Customer"_qs).isNull());  // "Update" is off

        // The callback shortcut needs a quote date.
        QVERIFY(e.openNew());
        // setCallbackFromQuoteDate sets CallBack to QuoteDate plus CallbackIncrement. A null
        // QuoteDate instead shows a message and returns false.
        e.quoteRow().setValue(u"QuoteDate"_qs, QDate(2003, 7, 1));
        QVERIFY(e.setCallbackFromQuoteDate());
        QCOMPARE(e.quoteRow().asDate(u"CallBack"_qs), QDate(2003, 7, 1).addDays(dm.CallbackIncrement()));
        e.quoteRow().setValue(u"QuoteDate"_qs, QVariant());
        f.ui.clear();
        QVERIFY(!e.setCallbackFromQuoteDate());
        QCOMPARE(f.ui.texts(), QStringList{u"You did not specify the quote date!"_qs});

        // The matching lists quote a wanted's contact; nobody is quoted while the history is shown.
        dm.setHistoryShown(true);
        f.ui.clear();
        // Both openNew and openForWanted are called and both refuse; the UI holds a single message
        // for the pair.
        QVERIFY(!e.openNew() && !e.openForWanted(cust));
        QCOMPARE(f.ui.texts(), QStringList{u"You cannot quote while in viewing history mode"_qs});
        dm.setHistoryShown(false);
        QVERIFY(dm.MachTB().locate(u"MachID"_qs, drill));
        // openForWanted fixes the given contact on the located machine and allows no other
        // equipment.
        QVERIFY(e.openForWanted(cust));
        QVERIFY(e.allLines() && e.contactFixed() && !e.canChooseEquipment());
        QCOMPARE(e.contactId(), cust);
        QCOMPARE(e.quoteLines().size(), 1);
        // cancel writes nothing, so the count stays at the one quote saved earlier.
        e.cancel();
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Quotes"_qs).toInt(), 1);
    }

    void lettersAndActivities_data() { addBackendColumn(); }
    void lettersAndActivities() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb.home());
        QVERIFY(f.dm);
        TTrelvaxDM& dm = *f.dm;
        const int cust = f.contact(
            {{u"CompanyName"_qs, u"Acme Tools"_qs}, {u"Fname"_qs, u"John"_qs}, {u"Lname"_qs, u"Smith"_qs}});
        for (const auto& [stock, status] : {std::pair{"F1", "A"}, {"F2", "I"}, {"F3", "B"}})
            f.machine({{u"StockNo"_qs, QString::fromLatin1(stock)},
                       {u"Status"_qs, QString::fromLatin1(status)},
                       {u"CustMachID"_qs, cust},
                       {u"MachDescrip"_qs, u"Item "_qs + QString::fromLatin1(stock)}});
        QVERIFY(dm.CustTB().locate(u"CustID"_qs, cust));
        DocumentCommands dc(dm, f.ui);
        dc.setNow(kNow);

        DataView& comm = dm.CommTB();
        // The communication row is put into insert mode first; letter() posts it, so it is no
        // longer editing afterwards.
        QVERIFY(comm.append());
        QVERIFY(dc.letter());
        QVERIFY(!comm.isEditing());
        // Letter names carry C and no machine id: the contact id, then C, then the kNow digits.
        const QString name = u"%1C732003_145.docx"_qs.arg(cust);
        // Letters are stored in Quotes too; commandLine shows that such a row has a null MachID.
        const auto stored = rows(tdb, u"SELECT DocFileName, SalesPerson, CustID FROM Quotes"_qs);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0][0].toString(), name);
        QCOMPARE(stored[0][1].toString(), u"Mary Dale"_qs);
        QCOMPARE(stored[0][2].toInt(), cust);
        const QString path = tdb.home().path(u"data/Docs/"_qs + name);
        QVERIFY(paragraphs(path).contains(u"Dear John,"_qs));

        // The row's letter is opened again; once its file is gone the name is cleared for a new one.
        QVERIFY(dc.letter());
        QCOMPARE(f.ui.openedDocuments(), (QStringList{path, path}));
        QVERIFY(QFile::remove(path));
        f.ui.clear();
        // A missing file returns false and puts the row back into editing with DocFileName null.
        // The next letter() writes a fresh document under the same name.
        QVERIFY(!dc.letter());
        QCOMPARE(f.ui.texts(), QStringList{u"File is missing!  Clearing document name, please rewrite"_qs});
        QVERIFY(comm.isEditing() && comm.isNull(u"DocFileName"_qs));
        QVERIFY(dc.letter());
        QVERIFY(QFile::exists(path));
        QCOMPARE(tdb.scalar(u"SELECT DocFileName FROM Quotes"_qs).toString(), name);

        // Activities open their documents from the list.
        dm.openActivities(QDate::currentDate().addDays(-1), QDate::currentDate().addDays(1));
        QCOMPARE(dm.QuotesSQL().recordCount(), 1);
        f.ui.clear();
        // Without an argument, openActivity opens the current activity's document.
        QVERIFY(dc.openActivity());
        QCOMPARE(f.ui.openedDocuments().last(), path);
        // An empty name and a name without a file are refused with different messages, in that
        // order.
        QVERIFY(!dc.openActivity(QString()) && !dc.openActivity(u"gone.docx"_qs));
        QCOMPARE(f.ui.texts(), (QStringList{u"There is no document identified"_qs, u"File is missing!"_qs}));

        // The for-sale letter lists what the contact has for sale, in the list's order.
        const QString forSale = dc.forSaleLetter();
        // The for-sale letter is written into privateDir, not data/Docs, and is removed
        // afterwards.
        QVERIFY(forSale.startsWith(dm.privateDir()));
        const QStringList p = paragraphs(forSale);
        QVERIFY(anyContains(p, u"Stock # F1"_qs) && anyContains(p, u"Stock # F3"_qs));
        QVERIFY(!anyContains(p, u"Stock # F2"_qs));
        QFile::remove(forSale);
    }

    void detailDocuments_data() { addBackendColumn(); }
    void detailDocuments() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb.home());
        QVERIFY(f.dm);
        TTrelvaxDM& dm = *f.dm;
        // The seller's City appears in format one and is absent from format two.
        const int seller =
            f.contact({{u"Fname"_qs, u"Sam"_qs}, {u"Lname"_qs, u"Seller"_qs}, {u"City"_qs, u"Dayton"_qs}});
        // M-1's values feed the money lines of format one: purchase 1000, delivery 1250 printed as
        // plain text, asking 1250 printed as $1,250.00, and a 50 percent joint venture.
        f.machine({{u"StockNo"_qs, u"M-1"_qs},
                   {u"MachDescrip"_qs, u"Press brake"_qs},
                   {u"Notes"_qs, u"Inside notes"_qs},
                   {u"PurchasePrice"_qs, money(1000)},
                   {u"DeliveryCost"_qs, money(1250)},
                   {u"AskingPrice"_qs, money(1250)},
                   {u"JointVenturePercent"_qs, 50},
                   {u"CustMachID"_qs, seller}});
        DataView& specs = dm.SpecsTB();
        // Two specification rows, which format one prints as name, tab, value.
        for (const auto& [spec, value] : {std::pair{"Tonnage", "100"}, {"Bed", "10 ft"}}) {
            QVERIFY(specs.append());
            specs.setValue(u"Specification"_qs, QString::fromLatin1(spec));
            specs.setValue(u"Description"_qs, QString::fromLatin1(value));
            QVERIFY(specs.post());
        }
        // Counts showPage emissions. The first build emits once with Equipment, and the three
        // detailDocument calls together emit three.
        QSignalSpy pages(&dm, &TTrelvaxDM::showPage);
        DocumentCommands dc(dm, f.ui);
        f.ui.clear();

        // No settings: tabs inside the lines, blanks around the underline, every bookmark filled.
        const auto one = dc.detailDocument(false);
        QCOMPARE(one.outcome, DetailDocumentMerge::Outcome::Built);
        // Built documents are stored in data/MachDocs under the stock number. That directory is
        // created on first use, hence the message.
        QCOMPARE(one.path, tdb.home().path(u"data/MachDocs/M-1.docx"_qs));
        QCOMPARE(f.ui.texts(),
                 QStringList{u"Equipment documents subdirectory created within data subdirectory"_qs});
        const DocText t = DocText::read(readZip(one.path).value(u"word/document.xml"_qs));
        // Every bookmark was filled and removed, so none is left.
        QVERIFY(t.bookmarks.isEmpty());
        for (const QString& text :
             {u"Tonnage\t100"_qs, u"Bed\t10 ft"_qs, u"      __________"_qs, u"      $0.00"_qs})
            QVERIFY2(t.paragraphs.contains(text), qPrintable(text));
        for (const QString& text :
             {u"Press brake"_qs, u"Inside notes"_qs, u"Sam"_qs, u"Dayton"_qs, u"1250"_qs, u"$1,250.00"_qs,
              u"($2,250.00)"_qs, u"($1,125.00)"_qs, u"$500.00"_qs})
            QVERIFY2(anyContains(t.paragraphs, text), qPrintable(text));
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages[0][0].toString(), u"Equipment"_qs);

        // Asked again, in either format: the stored document.
        const auto again = dc.detailDocument(true);
        QCOMPARE(again.outcome, DetailDocumentMerge::Outcome::Reopened);
        QCOMPARE(again.path, one.path);
        QCOMPARE(f.ui.openedDocuments(), (QStringList{one.path, one.path}));

        // Format Two without its own template: built from machine, its own bookmarks only (and
        // the specifications, of which this one has none).
        QVERIFY(QFile::remove(tdb.home().path(u"data/machineA.dotx"_qs)));
        f.machine(
            {{u"StockNo"_qs, u"M-2"_qs}, {u"Notes"_qs, u"Inside notes"_qs}, {u"CustMachID"_qs, seller}});
        const auto two = dc.detailDocument(true);
        QCOMPARE(two.outcome, DetailDocumentMerge::Outcome::Built);
        const DocText t2 = DocText::read(readZip(two.path).value(u"word/document.xml"_qs));
        // Specifications is among the bookmarks left because M-2 has no specification rows; in
        // tst_documentmerges, the M-2 with a spec lacks that bookmark.
        QCOMPARE(QSet<QString>(t2.bookmarks.begin(), t2.bookmarks.end()),
                 (QSet<QString>{u"Notes"_qs, u"DateListed"_qs, u"PFromFName"_qs, u"PFromLName"_qs,
                                u"PFromAddress"_qs, u"PFromCity"_qs, u"PFromState"_qs, u"PFromZip"_qs,
                                u"PFromPhone"_qs, u"PFromEmail"_qs, u"Specifications"_qs}));
        // Format two fills neither the notes nor the seller's details.
        QVERIFY(!anyContains(t2.paragraphs, u"Inside notes"_qs) && !anyContains(t2.paragraphs, u"Dayton"_qs));
        QCOMPARE(pages.count(), 3);
    }

    // The command line over a home: templates installed by init, then quote, letter and detail
    // documents written and recorded.
    void commandLine() {
        // TRELVAX_BIN_DIR is a compile-time string. The test is skipped when the binary is absent.
        const QString cli = QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli");
        if (!QFileInfo(cli).isExecutable()) QSKIP("trelvax-cli is not built");
        TempHome home;
        // Puts the subcommand first, then --home with the temp home, then the remaining arguments.
        // Returns the exit code, or -1 after a 120-second timeout, and logs stderr on a nonzero
        // exit.
        auto run = [&](const QStringList& args, QString* out = nullptr) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"XDG_CONFIG_HOME"_qs, home.path(u"config"_qs));  // not the user's own settings
            p.setProcessEnvironment(env);
            p.start(cli, QStringList{args.first(), u"--home"_qs, home.path(QString())} + args.mid(1));
            if (!p.waitForFinished(120000)) return -1;
            if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
            if (p.exitCode() != 0) qWarning().noquote() << p.readAllStandardError();
            return p.exitCode();
        };
        // init installs the templates into the home's data folder.
        QCOMPARE(run({u"init"_qs}), 0);
        QVERIFY(QFile::exists(home.path(u"data/QUOTE.dotx"_qs)));
        QVERIFY(QFile::exists(home.path(u"data/machineA.dotx"_qs)));

        int cust = 0;
        {
            // The block ends the Fixture, and its TTrelvaxDM, before the command line opens the
            // same home.
            Fixture f(home.home());
            QVERIFY(f.dm);
            cust = f.contact({{u"CompanyName"_qs, u"Gamma"_qs}, {u"Fname"_qs, u"Lee"_qs}});
            // The id is verified because addRow returns 0 on failure.
            QVERIFY(f.machine({{u"StockNo"_qs, u"C1"_qs}, {u"AskingPrice"_qs, money(10)}}));
            QVERIFY(f.machine({{u"StockNo"_qs, u"C2"_qs}, {u"AskingPrice"_qs, money(20)}}));
        }
        QString out;
        // Comma-separated stock numbers make one document, and stdout carries its path.
        QCOMPARE(run({u"quote"_qs, u"--contact"_qs, QString::number(cust), u"--stock"_qs, u"C1,C2"_qs}, &out),
                 0);
        const QString quotePath = out.trimmed();
        QVERIFY2(quotePath.startsWith(home.path(u"data/Docs/"_qs)) && QFile::exists(quotePath),
                 qPrintable(out));
        // An unknown stock number exits with 1; a missing --contact exits with 2.
        QCOMPARE(run({u"quote"_qs, u"--contact"_qs, QString::number(cust), u"--stock"_qs, u"C9"_qs}), 1);
        QCOMPARE(run({u"quote"_qs, u"--stock"_qs, u"C1"_qs}), 2);
        QCOMPARE(run({u"letter"_qs, u"--contact"_qs, QString::number(cust)}, &out), 0);
        QVERIFY(QFile::exists(out.trimmed()));
        // Format two, then the default format: both print the same stored path, so the first build
        // is reused.
        QCOMPARE(run({u"detail-doc"_qs, u"C1"_qs, u"--format"_qs, u"two"_qs}, &out), 0);
        QCOMPARE(out.trimmed(), home.path(u"data/MachDocs/C1.docx"_qs));
        QCOMPARE(run({u"detail-doc"_qs, u"C1"_qs}, &out), 0);
        QCOMPARE(out.trimmed(), home.path(u"data/MachDocs/C1.docx"_qs));

        ScriptedUi ui;
        QString error;
        // A new TTrelvaxDM reads what the separate processes wrote.
        auto dm = TTrelvaxDM::create(home.home(), ui, &error);
        QVERIFY(dm);
        QSqlQuery q(dm->database().sql());
        // The quote's two machine rows share one document name, and the letter is the only row
        // without a MachID.
        QVERIFY(
            q.exec(u"SELECT COUNT(*), COUNT(DISTINCT DocFileName) FROM Quotes WHERE MachID IS NOT NULL"_qs) &&
            q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toInt(), 1);
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM Quotes WHERE MachID IS NULL"_qs) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);  // the letter
    }
};

QTEST_GUILESS_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
