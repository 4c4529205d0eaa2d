// Merging two contacts on both stores: the values that survive, every row that points at the
// removed contact moved to the survivor, twins joined, and nothing changed at all when the merge
// fails half-way, by a refusing trigger or a killed process.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include "contactmerge.h"
#include "contactreferences.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
// Contact 1 survives, contact 2 is merged into it, and contact 3 is a bystander whose rows must
// never move.
constexpr int kKeep = 1, kRemove = 2, kOther = 3;

// A contact's number, its company number, and the company name that machine rows copy as text.
struct Contact {
    int id;
    int company;
    const char* companyName;
};
// Company numbers 10, 11 and 12. After the merge, moved rows must carry 10.
const Contact kContacts[] = {
    {kKeep, 10, "Acme Tool & Die Inc."}, {kRemove, 11, "ACME Tool and Die"}, {kOther, 12, "Keystone Gear"}};

// Makes an SQL string literal by doubling single quotes, for example it's becomes 'it''s'.
QString quoted(const QString& v) {
    return u"'"_qs + QString(v).replace(u'\'', u"''"_qs) + u"'"_qs;
}

// Contacts 1 and 2 are near duplicates: company name, phone format and e-mail case differ. Contact
// 2 adds a mobile phone, User1, more SIC codes, a later LastContact and an opt-out. NoEmail goes
// through the dialect's boolean literal because the backends spell booleans differently.
bool addContacts(const test::TestDatabase& tdb) {
    const Dialect d = tdb.dialect();
    return tdb.exec(
               u"INSERT INTO Customer (CustID, CompanyName, Fname, Lname, City, Phone, Email, MailingList, "
               u"NoEmail, "
               "Notes, CustomerSICs, LastContact, CompID) VALUES (1, 'Acme Tool & Die Inc.', 'John', "
               "'Smith', "
               "'Cleveland', '(216) 555-1234', 'jsmith@acme.example', 'N', "_qs +
               d.boolLiteral(false) + u", 'Prefers calls.', ' 3541', '2023-01-01', 10)"_qs) &&
           tdb.exec(
               u"INSERT INTO Customer (CustID, CompanyName, Fname, Lname, City, Phone, MobilePhone, Email, "
               "MailingList, NoEmail, Notes, CustomerSICs, User1, LastContact, CompID) VALUES (2, 'ACME Tool "
               "and "
               "Die', 'Johnny', 'Smith', 'Cleveland', '216.555.1234', '(216) 555-9999', "
               "'JSmith@Acme.example', "
               "'Y', "_qs +
               d.boolLiteral(true) +
               u", 'Met at IMTS 2022.', ' 3541 3599', '2 Shifts', '2024-02-02', 11)"_qs) &&
           tdb.exec(
               u"INSERT INTO Customer (CustID, CompanyName, Fname, Lname, CompID) VALUES (3, 'Keystone "
               u"Gear', "
               "'Mary', 'Kowalski', 12)"_qs);
}

// One row pointing at `c` through `ref`; n keeps keys apart.
bool addPointing(const test::TestDatabase& tdb, const ContactReference& ref, const Contact& c, int n) {
    // The column and value lists are kept in step. A company column is added only when the
    // reference has one.
    QStringList cols{ref.contactField};
    QStringList values{QString::number(c.id)};
    if (!ref.companyField.isEmpty()) {
        cols << ref.companyField;
        values << QString::number(c.company);
    }
    const QString t = ref.table;
    if (t == u"Quotes") {
        cols << u"MachID"_qs << u"DocFileName"_qs << u"Note"_qs;
        // MachID, DocFileName and the SIC, code and stock numbers all come from n. This keeps
        // every row distinct, so mergeMovesEverything finds no twins to join and each table's row
        // count stays the same.
        values << QString::number(n) << quoted(QStringLiteral("doc-%1.docx").arg(n)) << quoted(u"quoted"_qs);
    } else if (t == u"Wanted") {
        cols << u"Date"_qs << u"Description"_qs << u"Fulfilled"_qs;
        values << u"'2024-05-01'"_qs << quoted(QStringLiteral("wanted %1").arg(n)) << u"'N'"_qs;
    } else if (t == u"CustSics" || t == u"CustMUsed") {
        cols << (t == u"CustSics" ? u"SICCode"_qs : u"MUCode"_qs);
        values << quoted(QStringLiteral("C%1").arg(n));
    } else if (t == u"Machine" || t == u"MachSold") {
        // The name of the company-name column depends on which field of the machine row points at
        // the contact: CustMachID pairs with PurchasedFrom, and every other field pairs with
        // SoldTo.
        cols << u"StockNo"_qs << (ref.contactField == u"CustMachID" ? u"PurchasedFrom"_qs : u"SoldTo"_qs)
             << u"JointVentureWith"_qs;
        values << quoted(QStringLiteral("S%1").arg(n)) << quoted(QString::fromUtf8(c.companyName))
               << quoted(QString::fromUtf8(c.companyName));
        if (t == u"MachSold") {
            cols << u"MachID"_qs;
            values << QString::number(1000 + n);
        }
    } else {
        // Any other table gets its own number column, filled with n.
        cols << (t == u"Invoice" ? u"InvoiceNo"_qs : t == u"Po" ? u"PONo"_qs : u"SRNo"_qs);
        values << QString::number(n);
    }
    return tdb.exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, cols.join(u", "_qs), values.join(u", "_qs)));
}

// Every contact gets a row in every place that points at contacts, the removed one two.
bool addEverything(const test::TestDatabase& tdb) {
    // n runs across all references and contacts, so every inserted row gets its own number. Each
    // reference receives four rows: one for contact 1, two for contact 2 and one for contact 3.
    int n = 1;
    for (const ContactReference& ref : contactReferences())
        for (const Contact& c : kContacts)
            for (int i = 0; i < (c.id == kRemove ? 2 : 1); ++i)
                if (!addPointing(tdb, ref, c, n++)) return false;
    return true;
}

int count(const test::TestDatabase& tdb, const QString& sql) {
    return tdb.scalar(sql).toInt();
}

// Every row of every table, to compare before and after.
QStringList dump(const test::TestDatabase& tdb) {
    // Legacy tables are skipped. Rows are ordered by the dialect's row key so that two dumps of
    // the same data compare equal line by line. A table that cannot be read is left out of the
    // dump.
    QStringList out;
    for (const TableDef& t : catalogue()) {
        if (t.group == TableGroup::Legacy) continue;
        QSqlQuery q(tdb.db());
        if (!q.exec(u"SELECT * FROM "_qs + tdb.dialect().ident(t.name) + u" ORDER BY "_qs +
                    tdb.dialect().rowKey()))
            continue;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            // Each row becomes "Table: v1|v2|..." with values in column order.
            out << t.name + u": "_qs + values.join(u'|');
        }
    }
    return out;
}

struct Module {
    ScriptedUi ui;
    std::unique_ptr<TTrelvaxDM> dm;
    // Builds the program's data module over the test home with the scripted UI. On failure dm
    // stays null and the error is logged, so each test checks m.dm before using it.
    explicit Module(const test::TestDatabase& tdb) {
        QString error;
        dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        if (!dm) qWarning("%s", qPrintable(error));
    }
};

// The last message shown, of the kind given.
QString lastMessage(const ScriptedUi& ui, MsgKind kind) {
    // Walks the shown list backwards, so the most recent message of that kind wins. It returns an
    // empty string when there is none.
    for (auto it = ui.shown().crbegin(); it != ui.shown().crend(); ++it)
        if (it->type == ScriptedUi::Shown::Message && it->kind == int(kind)) return it->text;
    return {};
}

// Returns false only when the command does not finish within 120 seconds. Its error output and
// exit code are handed back only through the pointers given.
bool runCli(const QStringList& args, QString* err = nullptr, int* code = nullptr) {
    QProcess p;
    p.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"), args);
    // Closing the input means any confirmation prompt reads end of input. That is the "nobody to
    // answer" case checked in commandLine.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return false;
    if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
    if (code) *code = p.exitCode();
    return true;
}
}  // namespace

class TestContactMerge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches an optional leading capital, "Cust", any letters and a final "ID", such
    // as CustID or CustMachID. Every integer field of that shape outside Customer must be in the
    // reference list.
    void everyFieldThatPointsAtAContactIsMoved() {
        // A new field holding a contact's number must join the list, or a merge would leave it
        // pointing at a contact that no longer exists.
        static const QRegularExpression contactField(u"^[A-Z]?Cust[A-Za-z]*ID$"_qs);
        QStringList found;
        for (const TableDef& t : catalogue())
            for (const FieldDef& f : t.fields)
                if (t.name != u"Customer" && f.type == FieldType::Integer &&
                    contactField.match(f.name).hasMatch())
                    found << t.name + u'.' + f.name;
        QStringList listed;
        for (const ContactReference& r : contactReferences()) {
            const TableDef* t = findTable(r.table);
            // Each listed reference must name a table and a field that exist in the catalogue.
            QVERIFY2(t && t->field(r.contactField), qPrintable(r.table + u'.' + r.contactField));
            QVERIFY(r.companyField.isEmpty() || t->field(r.companyField));
            listed << t->name + u'.' + r.contactField;
        }
        found.sort();
        listed.sort();
        // Comparing the sorted lists catches both directions: a field that points at contacts but
        // is not listed, and a listed field that no longer exists.
        QCOMPARE(listed, found);
    }

    void survivingValues() {
        // CustID is passed among the fields, but the plan must leave it out (checked next): the
        // survivor keeps its own number.
        const QStringList fields{u"CustID"_qs,      u"Fname"_qs,  u"Email"_qs,        u"NoEmail"_qs,
                                 u"MailingList"_qs, u"Notes"_qs,  u"CustomerSICs"_qs, u"User1"_qs,
                                 u"LastContact"_qs, u"CompID"_qs, u"Phone"_qs,        u"User2"_qs};
        const QVariantMap keep{{u"Fname"_qs, u"John"_qs},
                               {u"Email"_qs, u"jsmith@acme.example"_qs},
                               {u"NoEmail"_qs, false},
                               {u"MailingList"_qs, u"N"_qs},
                               {u"Notes"_qs, u"Prefers calls.\r\nNo Fridays."_qs},
                               {u"CustomerSICs"_qs, u" 3541"_qs},
                               {u"User1"_qs, u"2 Shifts"_qs},
                               {u"LastContact"_qs, QDate(2023, 1, 1)},
                               {u"CompID"_qs, 0},
                               {u"Phone"_qs, QVariant(QMetaType(QMetaType::QString))},
                               {u"User2"_qs, QString(55, u'k')}};
        const QVariantMap remove{{u"Fname"_qs, u"Johnny"_qs},
                                 {u"Lname"_qs, u"Smith"_qs},
                                 {u"CompanyName"_qs, u"Acme"_qs},
                                 {u"Email"_qs, u"js@acme.example"_qs},
                                 {u"NoEmail"_qs, true},
                                 {u"MailingList"_qs, u"Y"_qs},
                                 {u"Notes"_qs, u"Met at IMTS."_qs},
                                 {u"CustomerSICs"_qs, u" 3541 3599"_qs},
                                 {u"User1"_qs, u"3 Shifts"_qs},
                                 {u"LastContact"_qs, QDate(2024, 2, 2)},
                                 {u"CompID"_qs, 11},
                                 {u"Phone"_qs, u"216-555-1234"_qs},
                                 {u"User2"_qs, u"more"_qs}};
        // The plan is built from plain maps for contacts 7 and 9, with no database, so the merge
        // rules are tested on their own.
        ContactMergePlan plan(7, keep, 9, remove, fields);
        QVERIFY(!plan.fields().contains(u"CustID"_qs));
        using P = ContactMergePlan::Pick;
        const struct {
            const char* field;
            P pick;
            QVariant value;
        } expected[] = {
            {"Fname", P::Keep, u"John"_qs},  // both filled: the survivor's
            {"Email", P::Keep, u"jsmith@acme.example"_qs},
            {"NoEmail", P::Remove, true},         // an opt-out is never lost
            {"MailingList", P::Remove, u"Y"_qs},  // "N" is what a record gets by itself
            {"Notes", P::Join, u"Prefers calls.\r\nNo Fridays.\r\nMet at IMTS."_qs},
            {"CustomerSICs", P::Join, u" 3541 3599"_qs},    // each code once
            {"User1", P::Keep, u"2 Shifts"_qs},             // may be joined, but not by default
            {"LastContact", P::Remove, QDate(2024, 2, 2)},  // the later contact
            {"CompID", P::Remove, 11},                      // 0 is no company
            {"Phone", P::Remove, u"216-555-1234"_qs},       // a value wins over none
            {"User2", P::Keep, QString(55, u'k')},
        };
        // Each field is checked for both the pick the plan chose and the value that pick yields.
        for (const auto& e : expected) {
            const QString f = QString::fromLatin1(e.field);
            QCOMPARE(plan.pick(f), e.pick);
            QCOMPARE(plan.value(f), e.value);
        }
        QVERIFY(plan.setPick(u"User1"_qs, P::Join));
        // The two values are joined with a single space.
        QCOMPARE(plan.value(u"User1"_qs), QVariant(u"2 Shifts 3 Shifts"_qs));
        QVERIFY(!plan.setPick(u"Email"_qs, P::Join));  // only notes and lists join
        QVERIFY(!plan.setPick(u"User2"_qs, P::Join));  // 55 + 1 + 4 would fill the field
        // Any field can be switched to the removed contact's value.
        QVERIFY(plan.setPick(u"Fname"_qs, P::Remove));
        QCOMPARE(plan.value(u"Fname"_qs), QVariant(u"Johnny"_qs));
        // The merge line is the date as MM/dd/yyyy, then the removed contact's number, name and
        // company from its record.
        QCOMPARE(plan.mergeLine(QDate(2025, 3, 4)),
                 u"03/04/2025 - Merged from contact 9 (Johnny Smith, Acme)"_qs);
        // The surviving notes are the joined notes followed by CR LF and the merge line.
        QCOMPARE(
            plan.survivingNotes(QDate(2025, 3, 4)),
            u"Prefers calls.\r\nNo Fridays.\r\nMet at IMTS.\r\n03/04/2025 - Merged from contact 9 (Johnny Smith, Acme)"_qs);
        // After the swap, contact 9 survives. Fname still reads 9's value, because that choice
        // follows the contact. User1's join does not carry over, so it reads 9's own value.
        const ContactMergePlan other = plan.swapped();
        QCOMPARE(other.keepId(), 9);
        QCOMPARE(other.value(u"Fname"_qs), QVariant(u"Johnny"_qs));
        QCOMPARE(other.value(u"User1"_qs), QVariant(u"3 Shifts"_qs));
    }

    // One data row per database backend, so each merge test runs on both stores.
    void mergeMovesEverything_data() { test::addBackendColumn(); }
    void mergeMovesEverything() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(addContacts(tdb) && addEverything(tdb));
        QHash<QString, int> tableCounts;
        // The array is indexed by contact number 1 to 3 (slot 0 is unused). Each slot is keyed by
        // table plus field, because one table can have more than one reference.
        QHash<QString, int> before[4];
        for (const ContactReference& r : contactReferences()) {
            tableCounts.insert(r.table, count(tdb, u"SELECT COUNT(*) FROM "_qs + r.table));
            for (int c = 1; c <= 3; ++c)
                before[c].insert(r.table + r.contactField,
                                 count(tdb, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                                .arg(r.table, r.contactField)
                                                .arg(c)));
        }
        // The merge is prepared on the module's own database connection, and mergeContacts then
        // asks the scripted UI for confirmation before running it.
        Module m(tdb);
        QVERIFY(m.dm);
        ContactMerge merge(m.dm->database());
        QString error;
        const auto plan = merge.prepare(kKeep, kRemove, &error);
        QVERIFY2(plan, qPrintable(error));
        QVERIFY(mergeContacts(*m.dm, *plan));
        // The first thing shown is the confirmation question, naming both contacts from their
        // records.
        QCOMPARE(m.ui.shown().first().text,
                 u"Merge contact 2 (Johnny Smith, ACME Tool and Die) into contact 1 (John Smith, Acme Tool & "
                 u"Die Inc.)? "
                 "Contact 2 is removed; this cannot be undone."_qs);
        // Contact 2 had two rows in every place, so two correspondence items and two wanteds are
        // reported as moved.
        QVERIFY(
            lastMessage(m.ui, MsgKind::Information)
                .startsWith(u"Contact 2 was merged into contact 1. Moved: 2 correspondence, 2 wanteds"_qs));

        for (const ContactReference& r : contactReferences()) {
            const QString key = r.table + r.contactField;
            auto at = [&](int c) {
                return count(tdb, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                      .arg(r.table, r.contactField)
                                      .arg(c));
            };
            // Rows are moved, not copied or deleted, so each table keeps its row count.
            QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM "_qs + r.table), tableCounts.value(r.table));
            QCOMPARE(at(kRemove), 0);
            // Contact 1 ends up with its own rows plus all of contact 2's, and contact 3's count
            // is untouched.
            QCOMPARE(at(kKeep), before[kKeep].value(key) + before[kRemove].value(key));
            QCOMPARE(at(kOther), before[kOther].value(key));
            // The rows carried the removed contact's company; they carry the survivor's now.
            if (!r.companyField.isEmpty())
                QCOMPARE(count(tdb, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 1 AND %3 = 10")
                                        .arg(r.table, r.contactField, r.companyField)),
                         at(kKeep));
        }
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM Customer"_qs), 2);
        // The company name copies follow; another firm's stay.
        for (const char* t : {"Machine", "MachSold"}) {
            const QString table = QString::fromLatin1(t);
            QCOMPARE(
                count(tdb, u"SELECT COUNT(*) FROM "_qs + table +
                               u" WHERE PurchasedFrom = 'ACME Tool and Die' OR SoldTo = 'ACME Tool and Die' "
                               "OR JointVentureWith = 'ACME Tool and Die'"_qs),
                0);
            QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM "_qs + table +
                                    u" WHERE JointVentureWith = 'Acme Tool & Die Inc.'"_qs),
                     6);
            QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM "_qs + table +
                                    u" WHERE JointVentureWith = 'Keystone Gear'"_qs),
                     2);
        }
        QSqlQuery q(tdb.db());
        QVERIFY(q.exec(u"SELECT Email, NoEmail, MailingList, Notes, CustomerSICs, User1, MobilePhone, "
                       u"LastContact, CompID, "
                       "Fname FROM Customer WHERE CustID = 1"_qs) &&
                q.next());
        QCOMPARE(q.value(0).toString(), u"jsmith@acme.example"_qs);
        QCOMPARE(q.value(1).toBool(), true);
        QCOMPARE(q.value(2).toString(), u"Y"_qs);
        // The stored notes join the two contacts' notes and today's merge line with LF.
        QCOMPARE(q.value(3).toString(), u"Prefers calls.\nMet at IMTS 2022.\n"_qs +
                                            QDate::currentDate().toString(u"MM/dd/yyyy"_qs) +
                                            u" - Merged from contact 2 (Johnny Smith, ACME Tool and Die)"_qs);
        QCOMPARE(q.value(4).toString(), u" 3541 3599"_qs);
        QCOMPARE(q.value(5).toString(), u"2 Shifts"_qs);
        // Contact 1 had no mobile phone, so contact 2's fills it.
        QCOMPARE(q.value(6).toString(), u"(216) 555-9999"_qs);
        // Only the date part is compared, because a backend may return the date with a time
        // attached.
        QCOMPARE(q.value(7).toString().left(10), u"2024-02-02"_qs);
        // Both company numbers are non-zero, so the survivor keeps its own, 10.
        QCOMPARE(q.value(8).toInt(), 10);
        QCOMPARE(q.value(9).toString(), u"John"_qs);
        // The program's views show the result, on the survivor.
        QCOMPARE(m.dm->CustTB().recordCount(), 2);
        QCOMPARE(m.dm->CustTB().asInt(u"CustID"_qs), kKeep);
        // The correspondence view shows every quote row that contact 1 now owns.
        QCOMPARE(m.dm->CommTB().recordCount(),
                 before[kKeep].value(u"QuotesCustID"_qs) + before[kRemove].value(u"QuotesCustID"_qs));
    }

    void twinsAreJoined_data() { test::addBackendColumn(); }
    void twinsAreJoined() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(addContacts(tdb));
        // Contacts 1 and 2 share SIC 3541, a wanted for the same item on the same day, and a quote
        // for machine 7 with the same document. These three pairs are twins; everything else only
        // moves.
        for (const char* sql : {
                 "INSERT INTO CustSics (CustID, SICCode) VALUES (1, '3541'), (2, '3541'), (2, '3599')",
                 "INSERT INTO CustMUsed (CustID, MUCode) VALUES (2, 'LATHE')",
                 "INSERT INTO Wanted (CustID, Date, Description, CallRecord, Fulfilled) VALUES "
                 "(1, '2024-03-01', 'Lathe', 'asked the price', 'N')",
                 "INSERT INTO Wanted (CustID, Date, Description, CallRecord, Fulfilled, SalesPerson) VALUES "
                 "(2, '2024-03-01', 'Lathe', 'wants 20 inch swing', 'N', 'Ann Lee'), "
                 "(2, '2024-03-02', 'Mill', NULL, 'N', 'Ann Lee')",
                 "INSERT INTO Quotes (CustID, MachID, DocFileName, QuoteAmount) VALUES (1, 7, 'Q7.docx', "
                 "50000000)",
                 "INSERT INTO Quotes (CustID, MachID, DocFileName, Note, QuoteAmount) VALUES "
                 "(2, 7, 'Q7.docx', 'sent twice', 40000000), (2, NULL, 'letter.docx', NULL, NULL)",
             })
            QVERIFY(tdb.exec(QString::fromLatin1(sql)));
        QString error;
        // A separate connection with no UI runs the merge directly, with a fixed date for the
        // merge line.
        auto db = Database::open(tdb.settings(), &error);
        QVERIFY2(db, qPrintable(error));
        ContactMerge merge(*db);
        const auto plan = merge.prepare(kKeep, kRemove, &error);
        QVERIFY(plan);
        QVERIFY2(merge.run(*plan, QDate(2025, 1, 2), &error), qPrintable(error));
        // The three joined pairs are SIC 3541, the wanted item on the same day, and the quote for
        // machine 7.
        QCOMPARE(merge.joined(), 3);
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM CustSics WHERE CustID = 1"_qs), 2);
        // The shared code is stored once, so only 3541 and 3599 remain.
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM CustSics"_qs), 2);
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM CustMUsed WHERE CustID = 1"_qs), 1);
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM Wanted WHERE CustID = 1"_qs), 2);
        QCOMPARE(tdb.scalar(u"SELECT CallRecord FROM Wanted WHERE Description = 'Lathe'"_qs).toString(),
                 u"asked the price\nwants 20 inch swing"_qs);
        QCOMPARE(tdb.scalar(u"SELECT SalesPerson FROM Wanted WHERE Description = 'Lathe'"_qs).toString(),
                 u"Ann Lee"_qs);
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM Quotes WHERE CustID = 1"_qs), 2);
        // The joined quote takes the note from contact 2 because contact 1's was empty, but keeps
        // contact 1's amount. The letter without a machine simply moves.
        QCOMPARE(tdb.scalar(u"SELECT Note FROM Quotes WHERE MachID = 7"_qs).toString(), u"sent twice"_qs);
        QCOMPARE(tdb.scalar(u"SELECT QuoteAmount FROM Quotes WHERE MachID = 7"_qs).toLongLong(), 50000000);
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM Customer WHERE CustID = 2"_qs), 0);
    }

    void failureHalfWayChangesNothing_data() { test::addBackendColumn(); }
    void failureHalfWayChangesNothing() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(addContacts(tdb) && addEverything(tdb));
        // The store refuses the last step, when everything else has been moved.
        if (tdb.dialect().isSqlite()) {
            QVERIFY(
                tdb.exec(u"CREATE TRIGGER refuse_delete BEFORE DELETE ON Customer "
                         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"_qs));
        } else {
            QVERIFY(
                tdb.exec(u"CREATE FUNCTION refuse_delete() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"_qs));
            QVERIFY(
                tdb.exec(u"CREATE TRIGGER refuse_delete BEFORE DELETE ON customer FOR EACH ROW "
                         "EXECUTE FUNCTION refuse_delete()"_qs));
        }
        const QStringList before = dump(tdb);
        Module m(tdb);
        QVERIFY(m.dm);
        ContactMerge merge(m.dm->database());
        QString error;
        auto plan = merge.prepare(kKeep, kRemove, &error);
        QVERIFY(plan);
        // mergeContacts reports failure. The dump comparison below shows that every move before
        // the refused delete was rolled back.
        QVERIFY(!mergeContacts(*m.dm, *plan));
        const QString shown = lastMessage(m.ui, MsgKind::Error);
        QVERIFY2(shown.startsWith(u"The contacts could not be merged; nothing was changed."_qs),
                 qPrintable(shown));
        // The store's own error text is passed on in the message shown.
        QVERIFY2(shown.contains(u"refused by the test"_qs), qPrintable(shown));
        QCOMPARE(dump(tdb), before);
        QCOMPARE(m.dm->CustTB().recordCount(), 3);
        // A depth of zero shows that no transaction was left open after the failure.
        QCOMPARE(m.dm->database().transactionDepth(), 0);

        // Someone else changed a contact after the merge was prepared.
        QVERIFY(tdb.exec(u"UPDATE Customer SET Title = 'Owner' WHERE CustID = 1"_qs));
        const QStringList changed = dump(tdb);
        QVERIFY(!merge.run(*plan, QDate::currentDate(), &error));
        QCOMPARE(error,
                 u"Contact 1 was changed on another workstation while the merge was being prepared; nothing "
                 "was merged. Open the merge again."_qs);
        QCOMPARE(dump(tdb), changed);
        // prepare rejects a contact that does not exist and a merge of a contact with itself, each
        // with its own message.
        QVERIFY(!merge.prepare(kKeep, 99, &error));
        QCOMPARE(error, u"There is no contact 99."_qs);
        QVERIFY(!merge.prepare(kKeep, kKeep, &error));
        QCOMPARE(error, u"A contact cannot be merged with itself."_qs);
    }

    void killedProcessChangesNothing_data() { test::addBackendColumn(); }
    void killedProcessChangesNothing() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(addContacts(tdb) && addEverything(tdb));
        const bool sqlite = tdb.dialect().isSqlite();
        // The last step of the merge takes long enough to kill the program in the middle of it.
        if (sqlite) {
            // A cross join of three copies of a 3000-row table gives 27 billion rows to count,
            // which keeps the delete trigger busy long enough to kill the process.
            QVERIFY(tdb.exec(u"CREATE TABLE filler (x INTEGER)"_qs));
            QVERIFY(
                tdb.exec(u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
                         "INSERT INTO filler SELECT x FROM n"_qs));
            QVERIFY(
                tdb.exec(u"CREATE TRIGGER slow_delete BEFORE DELETE ON Customer "
                         "BEGIN SELECT COUNT(*) FROM filler a, filler b, filler c; END"_qs));
        } else {
            QVERIFY(
                tdb.exec(u"CREATE FUNCTION slow_delete() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN PERFORM pg_sleep(120); RETURN OLD; END $$"_qs));
            QVERIFY(
                tdb.exec(u"CREATE TRIGGER slow_delete BEFORE DELETE ON customer FOR EACH ROW "
                         "EXECUTE FUNCTION slow_delete()"_qs));
        }
        const QStringList before = dump(tdb);
        QSqlDatabase probe = tdb.openAnother(u"probe"_qs);
        QSqlQuery p(probe);
        // With a busy timeout of zero, BEGIN IMMEDIATE fails at once while another connection
        // holds the write lock, instead of waiting for it.
        if (sqlite) QVERIFY(p.exec(u"PRAGMA busy_timeout = 0"_qs));
        // Inside the merge: the write lock is held (SQLite), or the server sleeps in the trigger.
        auto inside = [&] {
            if (!sqlite)
                return p.exec(
                           u"SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                           "AND datname = current_database()"_qs) &&
                       p.next() && p.value(0).toInt() > 0;
            // Getting the write lock means nobody else is inside a write, so it is rolled back at
            // once and the probe reports "not inside".
            if (p.exec(u"BEGIN IMMEDIATE"_qs)) {
                p.exec(u"ROLLBACK"_qs);
                return false;
            }
            return true;
        };
        QProcess cli;
        cli.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"),
                  {u"merge"_qs, u"1"_qs, u"2"_qs, u"--yes"_qs, u"--home"_qs, tdb.home().dir()});
        QVERIFY(cli.waitForStarted());
        QElapsedTimer t;
        t.start();
        // Held for half a second on end: the merge, not a moment of the program's start.
        int held = 0;
        // The probe polls every 50 ms. Ten hits in a row (half a second) are needed, and a miss
        // resets the count. The loop gives up after 60 seconds or when the command exits on its
        // own.
        while (held < 10 && t.elapsed() < 60000 && cli.state() == QProcess::Running) {
            held = inside() ? held + 1 : 0;
            QThread::msleep(50);
        }
        // If the command already ended, its error output explains why it never reached the slow
        // step.
        QVERIFY2(cli.state() == QProcess::Running, cli.readAllStandardError().constData());
        QCOMPARE(held, 10);
        // The kill lands in the middle of the open transaction, so nothing it did may remain.
        cli.kill();
        QVERIFY(cli.waitForFinished(10000));
        if (!sqlite) {
            // The server notices the lost client when the trigger wakes; end it now.
            QVERIFY(
                p.exec(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                       "AND datname = current_database()"_qs));
            t.restart();
            while (inside() && t.elapsed() < 20000) QThread::msleep(50);
        }
        // The probe's last result is released before the dump reads the tables.
        p.finish();
        QCOMPARE(dump(tdb), before);

        // With the step quick again, the same command merges.
        QVERIFY(
            tdb.exec(sqlite ? u"DROP TRIGGER slow_delete"_qs : u"DROP TRIGGER slow_delete ON customer"_qs));
        QString err;
        int code = -1;
        // The command-line run now completes, removing contact 2 and moving its quotes.
        QVERIFY(runCli({u"merge"_qs, u"1"_qs, u"2"_qs, u"--yes"_qs, u"--home"_qs, tdb.home().dir()}, &err,
                       &code));
        QVERIFY2(code == 0, qPrintable(err));
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM Customer"_qs), 2);
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM Quotes WHERE CustID = 2"_qs), 0);
    }

    // The duplicates report and the merge command are checked on SQLite only.
    void commandLine() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(addContacts(tdb));
        const QString home = tdb.home().dir();
        const QString csv = tdb.home().path(u"dups.csv"_qs);
        QProcess p;
        p.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"),
                {u"duplicates"_qs, u"--home"_qs, home, u"--csv"_qs, csv});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        // Contacts 1 and 2 form group 1. The second line names the contact it matches and the
        // reasons.
        QVERIFY2(
            out.startsWith(
                u"Group 1: same e-mail, same phone, same company and last name\n"
                "  1 | John Smith | Acme Tool & Die Inc. | Cleveland | (216) 555-1234 | jsmith@acme.example\n"
                "  2 | Johnny Smith | ACME Tool and Die | Cleveland | 216.555.1234 | JSmith@Acme.example  "
                "(same e-mail, same phone, same company and last name as 1)\n"_qs),
            qPrintable(out));
        QVERIFY(out.contains(u"1 groups of likely duplicates, 2 contacts in them, among 3 contacts."_qs));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // The file's lines end in CR LF, so splitting on LF leaves a CR at the end of each line.
        QCOMPARE(lines.value(0),
                 QByteArray(
                     "Group,CustID,CompanyName,Fname,Lname,City,Phone,AltPhone,MobilePhone,Email,Reason\r"));
        QVERIFY(lines.value(2).startsWith(
            "1,2,ACME Tool and Die,Johnny,Smith,Cleveland,216.555.1234,,(216) 555-9999,"));

        // Nobody at the terminal to say yes: nothing happens.
        QString err;
        int code = -1;
        // Without --yes, the prompt reads end of input, so the command answers no, exits with 1,
        // and all three contacts remain.
        QVERIFY(runCli({u"merge"_qs, u"1"_qs, u"2"_qs, u"--home"_qs, home}, &err, &code));
        QCOMPARE(code, 1);
        QVERIFY2(err.contains(u"[no: nobody to answer; use --yes]"_qs), qPrintable(err));
        QCOMPARE(count(tdb, u"SELECT COUNT(*) FROM Customer"_qs), 3);
        QVERIFY(runCli({u"merge"_qs, u"1"_qs, u"x"_qs, u"--home"_qs, home}, &err, &code));
        // A contact number that is not a number gives exit code 2.
        QCOMPARE(code, 2);
        // A missing contact gives exit code 1 and the same message that prepare produces.
        QVERIFY(runCli({u"merge"_qs, u"1"_qs, u"7"_qs, u"--yes"_qs, u"--home"_qs, home}, &err, &code));
        QCOMPARE(code, 1);
        QVERIFY2(err.contains(u"There is no contact 7."_qs), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestContactMerge)
#include "tst_contactmerge.moc"
