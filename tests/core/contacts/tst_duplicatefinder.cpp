// The duplicate rules pair by pair, the grouping of a whole contact list, the look-up of one
// contact through the database on both stores, and the note after a contact is saved.
#include <QSignalSpy>

#include "duplicatefinder.h"
#include "duplicatewatch.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

// Registers ContactCard with Qt's meta-type system so a QVariant can carry it. The spy in the note
// test reads the saved card back out of the checked signal's first argument with
// value<ContactCard>().
Q_DECLARE_METATYPE(trelvax::ContactCard)

namespace {
// "company|first|last|city|phone|mobile|email"
ContactCard card(const QString& spec, int id = 0) {
    // Fields are read by position. QStringList::value gives an empty string past the end, so a
    // short spec such as "||Smith" yields last name Smith and leaves every later field empty.
    const QStringList p = spec.split(u'|');
    ContactCard c;
    c.id = id;
    c.company = p.value(0);
    c.firstName = p.value(1);
    c.lastName = p.value(2);
    c.city = p.value(3);
    c.phone = p.value(4);
    c.mobilePhone = p.value(5);
    c.email = p.value(6);
    return c;
}

// Builds a literal INSERT so rows reach the store without going through the data module; each
// row's CustID is written explicitly.
QString insertSql(const ContactCard& c) {
    auto q = [](const QString& v) {
        // Empty fields become SQL NULL rather than an empty string, and each single quote is
        // doubled, so O'Brien is written as 'O''Brien'.
        return v.isEmpty() ? u"NULL"_qs : u"'"_qs + QString(v).replace(u'\'', u"''"_qs) + u"'"_qs;
    };
    // The id fills %1 first; the seven quoted values then fill %2 to %8 in a single multi-argument
    // pass.
    return QStringLiteral(
               "INSERT INTO Customer (CustID, CompanyName, Fname, Lname, City, Phone, MobilePhone, Email) "
               "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
        .arg(c.id)
        .arg(q(c.company), q(c.firstName), q(c.lastName), q(c.city), q(c.phone), q(c.mobilePhone),
             q(c.email));
}

// Keeps the match order, so comparing against a list checks both which contacts were found and the
// order they came in.
QList<int> ids(const QList<DuplicateMatch>& matches) {
    QList<int> out;
    for (const DuplicateMatch& m : matches) out << m.contact.id;
    return out;
}

// Flattens a report into member ids per group, in the report's group and member order, so a whole
// grouping compares as one nested list.
QList<QList<int>> groupIds(const DuplicateReport& r) {
    QList<QList<int>> out;
    for (const DuplicateGroup& g : r.groups) {
        QList<int> m;
        for (const ContactCard& c : g.members) m << c.id;
        out << m;
    }
    return out;
}
}  // namespace

class TestDuplicateFinder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives two card specs and the exact reason text expected for the pair; an empty text
    // means the pair is not a duplicate.
    void pairRules_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("reasons");
        // company|first|last|city|phone|mobile|email
        QTest::newRow("e-mail, case and blanks") << "||Smith|||| John.Smith@Acme.com "
                                                 << "|||||| john.smith@ acme.com"
                                                 << "same e-mail";
        // A one-letter difference in the domain keeps two addresses apart, even with the same last
        // name.
        QTest::newRow("e-mail differs") << "||Smith||||jsmith@acme.com"
                                        << "||Smith||||jsmith@acme.co"
                                        << "";
        // Values that are not e-mail addresses give no e-mail reason, although n/a and N/A would
        // be equal once case is ignored.
        QTest::newRow("not an address") << "||Smith||||n/a"
                                        << "||Jones||||N/A"
                                        << "";
        // Punctuation and spacing in a number are ignored, so both sides compare as the same ten
        // digits.
        QTest::newRow("phone formats") << "||Smith||(216) 555-1234||"
                                       << "||Smith||216.555.1234||"
                                       << "same phone";
        // A leading country code 1 is dropped before the numbers are compared.
        QTest::newRow("phone country code 1") << "||Smith||+1 216 555 1234||"
                                              << "||Smith||1-216-555-1234||"
                                              << "same phone";
        // An extension written after the number does not stop it matching the bare ten digits.
        QTest::newRow("phone extension") << "||Smith||216-555-1234 x12||"
                                         << "||Smith||2165551234||"
                                         << "same phone";
        // The phone field of one contact is compared with the cell phone field of the other.
        QTest::newRow("phone against cell") << "||Smith||216-555-1234||"
                                            << "||Smith|||(216)555-1234|"
                                            << "same phone";
        // A shared phone is enough even when one side has only a company and city and the other
        // only a last name.
        QTest::newRow("phone one name missing") << "Acme|||Toledo|216-555-1234||"
                                                << "||Smith||216-555-1234||"
                                                << "same phone";
        // Two swapped digits make a different number; phones get no near match.
        QTest::newRow("phone one digit off") << "||Smith||216-555-1234||"
                                             << "||Smith||216-555-1243||"
                                             << "";
        // Same company and same number but different people: a shared switchboard number alone
        // does not make them duplicates.
        QTest::newRow("switchboard, colleagues") << "Acme|Ann|Lee||216-555-1000||"
                                                 << "Acme|Bob|Kay||216-555-1000||"
                                                 << "";
        // A number of all zeros counts as no number, whatever its format.
        QTest::newRow("placeholder number") << "||Smith||000-000-0000||"
                                            << "||Smith||0000000000||"
                                            << "";
        // Numbers with too few digits are ignored even when their digits agree.
        QTest::newRow("too short a number") << "||Smith||555-12||"
                                            << "||Smith||55512||"
                                            << "";
        // Company names match once case, punctuation, "&" against "and" and a trailing legal form
        // are set aside; last names match regardless of case.
        QTest::newRow("company forms and last name") << "Acme Tool & Die, Inc.||Smith||||"
                                                     << "ACME Tool and Die|Jo|SMITH||||"
                                                     << "same company and last name";
        // Different legal forms (Corp. against Co) and an apostrophe in the last name do not stop
        // the match.
        QTest::newRow("company Corp. and Co") << "Acme Corp.||O'Brien||||"
                                              << "Acme Co||OBrien||||"
                                              << "same company and last name";
        // Dotted initials in a company name compare equal to the same letters written together.
        QTest::newRow("company initials") << "A.B.C. Machine L.L.C.||Novak||||"
                                          << "ABC Machine||Novak||||"
                                          << "same company and last name";
        // A company entered without any person matches a named contact of that company in the same
        // city.
        QTest::newRow("company typed alone, same city") << "Acme LLC|||Cleveland|||"
                                                        << "Acme|John|Smith|Cleveland|||"
                                                        << "same company and city";
        // An initial with a period is accepted against a first name that begins with that letter.
        QTest::newRow("initial and first name") << "Acme|J.|Smith||216-555-1234||"
                                                << "ACME Inc|John|Smith||||"
                                                << "same company and last name";
        // Same company, last name, city and phone, but different first names: no reason applies,
        // not even the shared phone.
        QTest::newRow("father and son, one firm") << "Acme|Richard|Scott|Erie|814-555-7879||"
                                                  << "Acme|Michael|Scott|Erie|814-555-7879||"
                                                  << "";
        // Same company and last name in different cities gives no reason, unlike the rows where
        // neither city is filled in.
        QTest::newRow("the firm's other branch") << "Acme||Smith|Cleveland|||"
                                                 << "Acme||Smith|Dayton|||"
                                                 << "";
        // Same company and city with two differently named people is not a duplicate.
        QTest::newRow("colleagues in one plant") << "Acme|Ann|Lee|Cleveland|||"
                                                 << "Acme|Bob|Kay|Cleveland|||"
                                                 << "";
        // Company names must be equal after normalizing; a longer word sharing a prefix does not
        // count.
        QTest::newRow("similar company") << "Acme Tool||Smith||||"
                                         << "Acme Tooling||Smith||||"
                                         << "";
        // A shared last name and city give no reason when the companies differ.
        QTest::newRow("same name elsewhere") << "Acme||Smith|Cleveland|||"
                                             << "Summit||Smith|Cleveland|||"
                                             << "";
        // With no company, neither company rule applies, so an identical last name and city are
        // still no match.
        QTest::newRow("no company at all") << "||Smith|Cleveland|||"
                                           << "||Smith|Cleveland|||"
                                           << "";
        // A company name that is nothing but a legal form counts as no company.
        QTest::newRow("company is only its form") << "Inc.||Smith||||"
                                                  << "Co.||Smith||||"
                                                  << "";
        // When several rules hold, the text lists every reason in the fixed order e-mail, phone,
        // company.
        QTest::newRow("several reasons") << "Acme||Smith||216-555-1234||js@acme.com"
                                         << "ACME INC||Smith||2165551234||JS@acme.com"
                                         << "same e-mail, same phone, same company and last name";
    }
    // Computes each card's hashes once and checks the reasons in both argument orders, so every
    // rule must give the same answer whichever card comes first.
    void pairRules() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, reasons);
        const ContactHashes ka = ContactHashes::of(card(a)), kb = ContactHashes::of(card(b));
        QCOMPARE(duplicateReasonText(DuplicateFinder::reasons(ka, kb)), reasons);
        QCOMPARE(duplicateReasonText(DuplicateFinder::reasons(kb, ka)), reasons);
    }

    // Builds three chains of matches, one loner and a run of contacts sharing one mailbox. It then
    // checks the grouping, each member's reason and the shared-value report.
    void groupsOfAList() {
        std::vector<ContactCard> cards = {
            card(u"Acme||Smith|||555-0001-22|js@acme.com"_qs, 10),
            card(u"|||||216-555-0001|js@acme.com"_qs, 11),  // e-mail with 10
            card(u"Summit||||216 555 0001||"_qs, 12),       // cell of 11, no last name: chained
            card(u"Keystone||Novak|Erie|||"_qs, 20),
            card(u"Keystone Co.||NOVAK|erie|||"_qs, 21),  // company and last name with 20
            card(u"Liberty|Ray|Cole|Erie|||"_qs, 30),
            card(u"Liberty|Ann|Lutz|Erie|||"_qs, 31),  // a colleague: not with 30
            card(u"Liberty Inc.|||ERIE|||"_qs, 32),    // the firm typed alone: with both
            card(u"Summit|Al|Ray|Erie|||"_qs, 40),     // alone
        };
        // A mailbox on more contacts than the limit makes no group.
        for (int i = 0; i <= DuplicateFinder::kSharedLimit; ++i)
            cards.push_back(card(QStringLiteral("Firm %1||Last%1||||info@firms.example").arg(i), 100 + i));
        // findAll works on the in-memory list, so no database is involved. Every card counts in
        // contactsRead, including the ones that end up in no group.
        const DuplicateReport r = DuplicateFinder::findAll(cards);
        QCOMPARE(r.contactsRead, int(cards.size()));
        // In company order, members by number.
        QCOMPARE(groupIds(r), (QList<QList<int>>{{10, 11, 12}, {20, 21}, {30, 31, 32}}));
        // A group's reasons are the union of its links: e-mail from 10 and 11, phone from 11 and
        // 12.
        QCOMPARE(duplicateReasonText(r.groups[0].reasons()), u"same e-mail, same phone"_qs);
        // A group's first member has no reason. Each later member names the earlier members it is
        // linked to, so 12 is tied to 11 and not to 10.
        QCOMPARE(r.groups[0].reasonFor(0), QString());
        QCOMPARE(r.groups[0].reasonFor(1), u"same e-mail as 10"_qs);
        QCOMPARE(r.groups[0].reasonFor(2), u"same phone as 11"_qs);
        QCOMPARE(r.groups[1].reasonFor(1), u"same company and last name as 20"_qs);
        // 30 and 31 are not linked to each other; the group holds together only through 32, which
        // links to both, so its reason lists both ids.
        QCOMPARE(r.groups[2].links.size(), 2);
        QCOMPARE(r.groups[2].reasonFor(2), u"same company and city as 30 and 31"_qs);
        // The kSharedLimit+1 contacts on one mailbox are kept out of the groups. They are reported
        // once as a shared value, with the reason, the value as stored and how many contacts carry
        // it.
        QCOMPARE(r.shared.size(), 1);
        QCOMPARE(r.shared[0].reason, unsigned(SameEmail));
        QCOMPARE(r.shared[0].value, u"info@firms.example"_qs);
        QCOMPARE(r.shared[0].contacts, DuplicateFinder::kSharedLimit + 1);
    }

    void throughTheDatabase_data() { test::addBackendColumn(); }
    // Runs on each store. Rows go in as raw SQL; a Database opened on the same settings is then
    // searched, first as a whole and then for one unsaved card at a time.
    void throughTheDatabase() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        const QList<ContactCard> stored = {
            card(u"Acme Tool & Die, Inc.|John|O'Brien|Cleveland|(216) 555-1234||John.OBrien@Acme.example"_qs,
                 1),
            card(u"Acme Tool and Die|Ann|Lee|Cleveland|(216) 555-1000||"_qs, 2),
            card(u"Keystone Gear|Mary|Kowalski|St. Louis|||mk@keystone.example"_qs, 3),
            card(u"Keystone Gear LLC|||St Louis|||"_qs, 4),
            card(u"Summit|Ray|Young|Erie|(814) 555-7777|814-555-8888|"_qs, 5),
        };
        // Rows written through tdb bypass the data module, so no duplicate watch runs while they
        // are stored.
        for (const ContactCard& c : stored) QVERIFY(tdb.exec(insertSql(c)));
        Database* db = nullptr;
        QString error;
        auto opened = Database::open(tdb.settings(), &error);
        QVERIFY2(opened, qPrintable(error));
        // The raw pointer borrows from opened, which keeps owning the Database until the function
        // ends.
        db = opened.get();

        // Contacts 1 and 2 share company, city and switchboard but are different people. The only
        // group is therefore 3 and 4, where St. Louis and St Louis count as one city.
        const DuplicateReport all = DuplicateFinder::findAll(*db);
        QVERIFY(all.ok);
        QCOMPARE(groupIds(all), (QList<QList<int>>{{3, 4}}));

        // Each case pairs an unsaved card with the ids it should match, in order; an empty list
        // means no match.
        struct Case {
            const char* spec;
            QList<int> expected;
        } cases[] = {
            // e-mail typed in capitals with a blank, by someone else
            {"|Johnny|Obrien||||JOHN.OBRIEN @acme.example", {1}},
            // the phone written another way, with an extension, in the cell phone field
            {"||Young|||814.555.7777 ext 4|", {5}},
            {"Other Firm||Young||1 (814) 555-8888||", {5}},
            // the company with another legal form and a last name written without the apostrophe
            {"ACME TOOL AND DIE CO|J.|OBrien||||", {1}},
            // a company typed alone matches everybody of it in the city
            {"Keystone Gear Corp.|||st. louis|||", {3, 4}},
            // colleagues at the same switchboard are not duplicates
            {"Acme Tool & Die|Bob|Kay|Cleveland|216-555-1000||", {}},
        };
        // ok reports whether the look-up ran. It is checked on its own so that a failed query
        // cannot pass as an empty result.
        for (const Case& c : cases) {
            bool ok = false;
            const QList<DuplicateMatch> found =
                DuplicateFinder::findFor(*db, card(QString::fromUtf8(c.spec)), &ok);
            QVERIFY(ok);
            QCOMPARE(ids(found), c.expected);
        }
        // A stored contact is never its own duplicate.
        QCOMPARE(ids(DuplicateFinder::findFor(*db, stored[2])), QList<int>{4});
    }

    void noteAfterSaving_data() { test::addBackendColumn(); }
    // Drives the data module's customer view as a user would and listens to the watch's checked
    // signal, which carries the saved card first and its matches second.
    void noteAfterSaving() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // Contact 1 is the one the new contact is later matched against by e-mail.
        QVERIFY(
            tdb.exec(insertSql(card(u"Acme|John|Smith|Cleveland|(216) 555-1234||js@acme.example"_qs, 1))));
        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));
        // Contact 1 was inserted with its CustID given directly; syncAutoIncrement is called on
        // Customer.CustID before the view adds customers of its own.
        QVERIFY(dm->database().syncAutoIncrement(u"Customer"_qs, u"CustID"_qs));
        DuplicateWatch watch(*dm);
        // The spy must exist before the first post so that no checked signal is missed.
        QSignalSpy spy(&watch, &DuplicateWatch::checked);
        DataView& cust = dm->CustTB();

        // A new contact: the rule posts it at once, copying the previous contact's company and
        // phone on Yes; nothing is said until the person is typed in.
        ui.answer(MsgButton::Yes);
        // The Yes queued above answers the copy question raised while appending. wait(200)
        // returning false shows that appending alone emits nothing.
        QVERIFY(cust.append());
        QVERIFY(!spy.wait(200));
        // && stops at the first failing call, so a false result does not say which step failed.
        QVERIFY(cust.setValue(u"Fname"_qs, u"Ann"_qs) && cust.setValue(u"Lname"_qs, u"Lee"_qs) &&
                cust.post());
        QCOMPARE(spy.count(), 0);  // once the save is done
        // The signal arrives after post returns, which is why the count is still zero right after
        // it. wait runs the event loop until the signal comes or five seconds pass.
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        // The first save of the new contact carries an empty list of matches.
        QVERIFY(spy.last().at(1).value<QList<DuplicateMatch>>().isEmpty());
        // The e-mail of another contact, typed differently.
        QVERIFY(cust.setValue(u"Email"_qs, u"JS@Acme.example"_qs) && cust.post());
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 2);
        const auto matches = spy.last().at(1).value<QList<DuplicateMatch>>();
        QCOMPARE(ids(matches), QList<int>{1});
        QCOMPARE(duplicateReasonText(matches[0].reasons), u"same e-mail"_qs);
        // The card in the signal is the row as saved, still holding the last name typed earlier.
        const ContactCard saved = spy.last().at(0).value<ContactCard>();
        QCOMPARE(saved.lastName, u"Lee"_qs);
        // As a group for the window: the older contact first.
        const DuplicateReport one = DuplicateFinder::reportFor(saved, matches);
        QCOMPARE(groupIds(one), (QList<QList<int>>{{1, saved.id}}));
        QCOMPARE(one.groups[0].reasonFor(1), u"same e-mail as 1"_qs);
        // Other fields are not watched.
        QVERIFY(cust.setValue(u"Notes"_qs, u"called"_qs) && cust.post());
        QVERIFY(!spy.wait(200));
        // Imports are not watched.
        dm->beginBulkInsert();
        QVERIFY(cust.append() && cust.setValue(u"Lname"_qs, u"Smith"_qs) &&
                cust.setValue(u"CompanyName"_qs, u"Acme"_qs) && cust.post());
        dm->endBulkInsert();
        QVERIFY(!spy.wait(200));
        // The rules' own handlers on the view still run beside the watch.
        QVERIFY(ui.wasShown(u"Copy info from Acme to new record?"_qs));
    }
};

QTEST_GUILESS_MAIN(TestDuplicateFinder)
#include "tst_duplicatefinder.moc"
