// The rules of the contact screens and the contact actions over a real data module, on both
// stores: defaults and case of the boxes, the date shortcuts, e-mail with its question and the
// call-back, the website check, the sales person chosen in a grid, an empty new contact, the
// companies' contacts and the way from a contact's equipment to the inventory.
#include <QSignalSpy>
#include <QTest>

#include "contactactions.h"
#include "contactlinks.h"
#include "contactrules.h"
#include "datamodulefixture.h"
#include "daterules.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
struct Fixture : test::DataModuleFixture {
    using DataModuleFixture::DataModuleFixture;
    // A contact saved without the record rules' questions; its fields as given.
    bool addContact(const QVariantMap& fields) {
        DataView& c = dm->CustTB();
        dm->beginBulkInsert();
        bool ok = c.append();
        for (auto it = fields.begin(); ok && it != fields.end(); ++it) ok = c.setValue(it.key(), it.value());
        ok = ok && c.post();
        dm->endBulkInsert();
        return ok;
    }
};

QString stored(const test::TestDatabase& tdb, const QString& sql) {
    return tdb.scalar(sql).toString();
}
}  // namespace

class TestContactRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boxesDefaultsCaseAndDates_data() { test::addBackendColumn(); }
    void boxesDefaultsCaseAndDates() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addContact({{u"CompanyName"_qs, u"Acme"_qs},
                              {u"City"_qs, u"Springfield"_qs},
                              {u"Phone"_qs, u"555-0100"_qs}}));
        DataView& c = f.dm->CustTB();
        // Entering the empty shipping city copies the city and saves; entering it again changes nothing.
        QVERIFY(copyShippingDefault(c, u"HomeCity"_qs));
        QVERIFY(!c.isEditing());
        QCOMPARE(stored(tdb, u"SELECT HomeCity FROM Customer"_qs), u"Springfield"_qs);
        QVERIFY(c.setValue(u"City"_qs, u"Shelbyville"_qs) && c.post());
        QVERIFY(!copyShippingDefault(c, u"HomeCity"_qs));
        QCOMPARE(stored(tdb, u"SELECT HomeCity FROM Customer"_qs), u"Springfield"_qs);
        QVERIFY(copyShippingDefault(c, u"HomePhone"_qs));
        QCOMPARE(stored(tdb, u"SELECT HomePhone FROM Customer"_qs), u"555-0100"_qs);
        // An empty business value gives nothing to copy; a field that is not a shipping one is left alone.
        QVERIFY(!copyShippingDefault(c, u"HomeZip"_qs));
        QVERIFY(!copyShippingDefault(c, u"Fax"_qs));

        // Typed addresses are stored in lower case when the box is left with changes.
        QVERIFY(c.setValue(u"Email"_qs, u"Sales@ACME.example"_qs));
        QVERIFY(c.setValue(u"AssistantEmail"_qs, u"Pat@ACME.example"_qs));
        lowerCaseEmails(c);
        QVERIFY(c.setValue(u"WebsiteURL"_qs, u"WWW.Acme.Example"_qs));
        lowerCaseWebsite(c);
        QVERIFY(c.post());
        QCOMPARE(stored(tdb, u"SELECT Email FROM Customer"_qs), u"sales@acme.example"_qs);
        QCOMPARE(stored(tdb, u"SELECT AssistantEmail FROM Customer"_qs), u"pat@acme.example"_qs);
        QCOMPARE(stored(tdb, u"SELECT WebsiteURL FROM Customer"_qs), u"www.acme.example"_qs);
        // A stored address that was not changed is left as it is (nothing to save).
        QVERIFY(tdb.exec(u"UPDATE Customer SET Email = 'Kept@X.example'"_qs));
        c.refresh();
        lowerCaseEmails(c);
        QVERIFY(!c.isEditing());

        // Next contact = last contact + the call-back days, or the message when there is no last date.
        f.dm->setCallbackIncrement(14);
        QVERIFY(!setFollowingDate(c, u"LastContact"_qs, u"NextContact"_qs, 14, f.ui,
                                  u"You did not specify the last contact date!"_qs));
        QCOMPARE(f.ui.shown().last().text, u"You did not specify the last contact date!"_qs);
        QVERIFY(c.setValue(u"LastContact"_qs, QDate(2003, 7, 1)));
        QVERIFY(setFollowingDate(c, u"LastContact"_qs, u"NextContact"_qs, 14, f.ui, {}));
        QCOMPARE(c.asDate(u"NextContact"_qs), QDate(2003, 7, 15));
        QVERIFY(c.post());
    }

    void emailQuestionAndCallback_data() { test::addBackendColumn(); }
    void emailQuestionAndCallback() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addContact({{u"CompanyName"_qs, u"Acme"_qs},
                              {u"Email"_qs, u"buyer@acme.example?bcc=x@evil.example"_qs},
                              {u"AssistantEmail"_qs, u"pat@acme.example"_qs},
                              {u"AssistantNoEmail"_qs, true}}));
        QVERIFY(f.addContact({{u"CompanyName"_qs, u"Bolt Works"_qs}}));
        f.dm->setCallbackIncrement(14);
        f.dm->setUpdateCallback(true);
        DataView& c = f.dm->CustTB();
        QVERIFY(c.locate(u"CompanyName"_qs, u"Acme"_qs));
        ContactActions actions(*f.dm, f.ui);
        // The assistant does not want e-mail: Cancel leaves everything as it was.
        f.ui.answer(MsgButton::Cancel);
        QVERIFY(!actions.sendEmail(EmailTarget::Assistant, nullptr, QDate(2003, 7, 1)));
        QCOMPARE(f.ui.shown().last().text, u"Assistant does not wish to recieve email, continue anyway?"_qs);
        QVERIFY(f.ui.openedDocuments().isEmpty());
        QVERIFY(tdb.scalar(u"SELECT LastContact FROM Customer WHERE CompanyName = 'Acme'"_qs).isNull());
        // OK goes on: the mail program opens and the dates move on (2003-07-01 + 14 days).
        f.ui.answer(MsgButton::Ok);
        QVERIFY(actions.sendEmail(EmailTarget::Assistant, nullptr, QDate(2003, 7, 1)));
        QCOMPARE(f.ui.openedDocuments().last(), u"mailto:pat@acme.example"_qs);
        QCOMPARE(c.asDate(u"LastContact"_qs), QDate(2003, 7, 1));
        QCOMPARE(c.asDate(u"NextContact"_qs), QDate(2003, 7, 15));
        QVERIFY(!c.isEditing());
        // A stored address cannot add headers to the message.
        QVERIFY(actions.sendEmail(EmailTarget::Contact, nullptr, QDate(2003, 7, 2)));
        QCOMPARE(f.ui.openedDocuments().last(), u"mailto:buyer@acme.example%3Fbcc=x@evil.example"_qs);
        // No address: the mail program still opens, without a recipient, and the dates still move.
        QVERIFY(actions.sendEmail(EmailTarget::Secondary, nullptr, QDate(2003, 7, 3)));
        QCOMPARE(f.ui.openedDocuments().last(), u"mailto:"_qs);
        QCOMPARE(c.asDate(u"LastContact"_qs), QDate(2003, 7, 3));
        // From another listing (the broadcast selection) the contact table first goes to that contact.
        DataView& list = f.dm->CustSQL();
        QVERIFY(list.open() && list.locate(u"CompanyName"_qs, u"Bolt Works"_qs));
        QVERIFY(actions.sendEmail(EmailTarget::Contact, &list, QDate(2003, 8, 1)));
        QCOMPARE(c.asString(u"CompanyName"_qs), u"Bolt Works"_qs);
        QCOMPARE(
            stored(tdb, u"SELECT NextContact FROM Customer WHERE CompanyName = 'Bolt Works'"_qs).left(10),
            u"2003-08-15"_qs);
        // The address-book card goes to the session's folder and opens in the contacts program.
        const QString card = actions.exportCard();
        QVERIFY(QFile(card).open(QIODevice::ReadOnly));
        QVERIFY(card.startsWith(f.dm->privateDir()));
        QCOMPARE(f.ui.openedDocuments().last(), card);
        // With the update off the dates stay.
        f.dm->setUpdateCallback(false);
        QVERIFY(actions.sendEmail(EmailTarget::Contact, nullptr, QDate(2004, 1, 1)));
        QCOMPARE(c.asDate(u"LastContact"_qs), QDate(2003, 8, 1));
    }

    void websiteAddressesAreChecked_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opened");  // empty: refused or none
        QTest::addColumn<bool>("refused");
        QTest::newRow("bare host") << u"www.acme.example"_qs << u"http://www.acme.example"_qs << false;
        QTest::newRow("https kept") << u" https://acme.example/shop "_qs << u"https://acme.example/shop"_qs
                                    << false;
        QTest::newRow("host and port")
            << u"acme.example:8080/x"_qs << u"http://acme.example:8080/x"_qs << false;
        QTest::newRow("empty") << QString() << QString() << false;
        QTest::newRow("blanks inside") << u"www.acme .example"_qs << QString() << true;
        QTest::newRow("script") << u"javascript:alert(1)"_qs << QString() << true;
        QTest::newRow("script in capitals") << u"JavaScript:alert(1)"_qs << QString() << true;
        QTest::newRow("local file") << u"file:///etc/passwd"_qs << QString() << true;
        QTest::newRow("no host") << u"http://"_qs << QString() << true;
    }
    void websiteAddressesAreChecked() {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        QFETCH(bool, refused);
        const WebsiteLink link = websiteLink(stored);
        QCOMPARE(link.url.toString(), opened);
        QCOMPARE(!link.error.isEmpty(), refused);
        if (refused) QVERIFY2(link.error.contains(stored.trimmed()), qPrintable(link.error));
    }

    void salesPersonChosenInAGridBecomesTheUser_data() { test::addBackendColumn(); }
    void salesPersonChosenInAGridBecomesTheUser() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& staff = f.dm->StaffTB();
        QVERIFY(staff.append() && staff.setValue(u"ResourceID"_qs, 7) &&
                staff.setValue(u"SPID"_qs, u"MK"_qs) &&
                staff.setValue(u"SalesPerson"_qs, u"Mary Keller"_qs) &&
                staff.setValue(u"SalesPersonEmail"_qs, u"mary@dealer.example"_qs) && staff.post());
        QVERIFY(makeCurrentSalesPerson(*f.dm, u"Mary Keller"_qs));
        QCOMPARE(f.dm->currentSalesPerson().id, u"MK"_qs);
        QCOMPARE(f.dm->currentSalesPerson().email, u"mary@dealer.example"_qs);
        QCOMPARE(f.dm->currentSalesPerson().resourceId, 7);
        // Nobody of that name: the user stays.
        QVERIFY(!makeCurrentSalesPerson(*f.dm, u"Nobody"_qs));
        QCOMPARE(f.dm->currentSalesPerson().name, u"Mary Keller"_qs);
        // A new communication is then stamped with her name.
        QVERIFY(f.addContact({{u"CompanyName"_qs, u"Acme"_qs}}));
        QVERIFY(f.dm->CommTB().append() &&
                f.dm->CommTB().setValue(u"DocFileName"_qs, u"1C7012003_1.doc"_qs) && f.dm->CommTB().post());
        QCOMPARE(stored(tdb, u"SELECT SalesPerson FROM Quotes"_qs), u"Mary Keller"_qs);
    }

    void emptyNewContactIsOfferedForDiscard_data() { test::addBackendColumn(); }
    void emptyNewContactIsOfferedForDiscard() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addContact({{u"CompanyName"_qs, u"Acme"_qs}}));
        NewContactGuard guard(*f.dm, f.ui);
        DataView& c = f.dm->CustTB();
        // "+", then No to copying the previous contact: the rule saves an empty contact at once.
        f.ui.answer(MsgButton::No);
        QVERIFY(c.insert());
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 2);
        QVERIFY(guard.watched() > 0);
        // Moving off it without typing anything offers to discard it; Yes removes it.
        f.ui.clear();
        f.ui.answer(MsgButton::Yes);
        QVERIFY(c.locate(u"CompanyName"_qs, u"Acme"_qs));
        QTRY_VERIFY2(
            tdb.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt() == 1,
            qPrintable(f.ui.texts().join(u'|') + u" watched "_qs + QString::number(guard.watched())));
        QCOMPARE(f.ui.shown().size(), 1);
        QCOMPARE(f.ui.shown().first().text, NewContactGuard::question());
        QCOMPARE(c.asString(u"CompanyName"_qs), u"Acme"_qs);
        // A new contact with a name typed into it is kept, and nobody is asked.
        f.ui.answer(MsgButton::No);
        QVERIFY(c.insert() && c.setValue(u"Lname"_qs, u"Lee"_qs) && c.post());
        f.ui.clear();
        QVERIFY(c.locate(u"CompanyName"_qs, u"Acme"_qs));
        QTest::qWait(20);
        QVERIFY(f.ui.shown().isEmpty());
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 2);
        // Only a city typed, or only a code row pointing at it: not empty either.
        f.ui.answer(MsgButton::No);
        QVERIFY(c.insert() && c.setValue(u"City"_qs, u"Dayton"_qs) && c.post());
        f.ui.answer(MsgButton::No);
        QVERIFY(c.insert());
        QVERIFY(tdb.exec(u"INSERT INTO CustSics (CustID, SICCode) VALUES ("_qs + c.asString(u"CustID"_qs) +
                         u", '3541')"_qs));
        f.ui.clear();
        QVERIFY(c.locate(u"CompanyName"_qs, u"Acme"_qs));
        QTest::qWait(20);
        QVERIFY(f.ui.shown().isEmpty());
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 4);
        // No to the offer keeps the empty contact; leaving the page asks about it too.
        f.ui.answer(MsgButton::No);
        QVERIFY(c.insert());
        f.ui.answer(MsgButton::No);
        QVERIFY(!guard.check(true));
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 5);
        QCOMPARE(guard.watched(), 0);
    }

    void companyContactsAndInventoryLocate_data() { test::addBackendColumn(); }
    void companyContactsAndInventoryLocate() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        for (const QString& name : {u"Acme"_qs, u"Bolt Works"_qs, u"Crane Co"_qs})
            QVERIFY(f.addContact({{u"CompanyName"_qs, name}}));
        DataView& comps = f.dm->CompsTB();
        QVERIFY(comps.append() && comps.setValue(u"CompanyName"_qs, u"Holding"_qs) && comps.post());
        const int compId = comps.asInt(u"CompID"_qs);
        // "Select Contacts": the selected contacts join the company.
        DataView& all = f.dm->CustAllTB();
        QVERIFY(all.open());
        for (int row = 0; row < all.recordCount(); ++row)
            if (all.valueAt(row, u"CompanyName"_qs).toString() != u"Bolt Works")
                all.setSelected(all.keyAt(row), true);
        QCOMPARE(assignContactsToCompany(all, compId), 2);
        QCOMPARE(
            tdb.scalar(u"SELECT COUNT(*) FROM Customer WHERE CompID = "_qs + QString::number(compId)).toInt(),
            2);
        QVERIFY(tdb.scalar(u"SELECT CompID FROM Customer WHERE CompanyName = 'Bolt Works'"_qs).isNull());
        QVERIFY(f.dm->CompContTB().refresh());
        QCOMPARE(f.dm->CompContTB().recordCount(), 2);

        // A contact's equipment for sale is shown in the inventory: no filter, by stock number.
        DataView& mach = f.dm->MachTB();
        f.dm->beginBulkInsert();
        for (const QString& s : {u"B200"_qs, u"A100"_qs, u"C300"_qs})
            QVERIFY(mach.append() && mach.setValue(u"StockNo"_qs, s) &&
                    mach.setValue(u"Status"_qs, u"A"_qs) && mach.post());
        f.dm->endBulkInsert();
        mach.setFilter(u"StockNo = 'A100'"_qs);
        QSignalSpy page(f.dm.get(), &TTrelvaxDM::showPage);
        QVERIFY(showEquipmentInInventory(*f.dm, u"C300"_qs));
        QCOMPARE(mach.asString(u"StockNo"_qs), u"C300"_qs);
        QCOMPARE(mach.recordCount(), 3);
        QCOMPARE(mach.order(), u"StockNoSI"_qs);
        QCOMPARE(page.size(), 1);
        QVERIFY(!showEquipmentInInventory(*f.dm, u"ZZ9"_qs));
    }
};

QTEST_MAIN(TestContactRules)
#include "tst_contactrules.moc"
