// The address-book card of a contact: every property of the contact record checked against the
// card text, the text rules (escapes, folding, CR LF), and the file read back by a real vCard
// reader (Debian's python3-vobject) as an address book would.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

#include "vcard.h"

using namespace trelvax;

namespace {
// The record sets every field that the card maps, plus Notes, which must not appear on the card.
// CustID 12 becomes the card's UID.
QVariantMap fullContact() {
    return {{u"CustID"_qs, 12},
            {u"Salutation"_qs, u"Mr."_qs},
            {u"Fname"_qs, u"John"_qs},
            {u"Lname"_qs, u"Smith"_qs},
            {u"Title"_qs, u"Plant Manager"_qs},
            {u"CompanyName"_qs, u"Smith, Jones & Co"_qs},
            {u"Email"_qs, u"john@smith.example"_qs},
            {u"Address1"_qs, u"100 Main St"_qs},
            {u"Address2"_qs, u"Suite 4"_qs},
            {u"City"_qs, u"Springfield"_qs},
            {u"State"_qs, u"OH"_qs},
            {u"Zip"_qs, u"45501"_qs},
            {u"Country"_qs, u"USA"_qs},
            {u"MobilePhone"_qs, u"555-0101"_qs},
            {u"Phone"_qs, u"(555) 010-0100"_qs},
            {u"Fax"_qs, u"555-0102"_qs},
            {u"AltPhone"_qs, u"555-0103"_qs},
            {u"Pager"_qs, u"555-0104"_qs},
            {u"WebsiteURL"_qs, u"www.smith.example"_qs},
            {u"CustomerCategory"_qs, u"Machine Shop"_qs},
            {u"AssistantName"_qs, u"Pat Lee"_qs},
            {u"AssistantPhone"_qs, u"555-0105"_qs},
            {u"HomeAddr1"_qs, u"2 Dock Rd"_qs},
            {u"HomeAddr2"_qs, u"Gate B"_qs},
            {u"HomeCity"_qs, u"Dayton"_qs},
            {u"HomeState"_qs, u"OH"_qs},
            {u"HomeZip"_qs, u"45402"_qs},
            {u"HomePhone"_qs, u"555-0106"_qs},
            {u"LastContact"_qs, QDate(2003, 7, 1)},
            {u"NextContact"_qs, QDate(2003, 7, 15)},
            {u"Notes"_qs, u"not on the card"_qs}};
}
}  // namespace

class TestVCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The card's moment depends on the local time zone; fix one with summer time.
        qputenv("TZ", "America/New_York");
        // tzset makes the C library reread TZ, so local-time conversions in this process use New
        // York from the first test on.
        tzset();
    }

    void cardCarriesTheContactRecord() {
        // Splitting on CR LF and skipping empty parts drops the empty item after the final CR LF.
        // Any other bare LF or folded line would show up as a mismatch.
        const QStringList lines = vcard::card(fullContact()).split(u"\r\n"_qs, Qt::SkipEmptyParts);
        // One line per property of the record, written by hand from the table.
        const QStringList expected{
            u"BEGIN:VCARD"_qs,
            u"VERSION:3.0"_qs,
            u"FN:John Smith"_qs,                                                // Fullname and FileAs
            u"N:Smith;John;;Mr.;"_qs,                                           // LastName, FirstName, Title
            u"ORG:Smith\\, Jones & Co"_qs,                                      // CompanyName
            u"TITLE:Plant Manager"_qs,                                          // JobTitle
            u"EMAIL;TYPE=INTERNET,PREF:john@smith.example"_qs,                  // Email1Address
            u"ADR;TYPE=WORK:Suite 4;;100 Main St;Springfield;OH;45501;USA"_qs,  // business address
            u"ADR;TYPE=POSTAL,PARCEL,PREF:Gate B;;2 Dock Rd;Dayton;OH;45402;"_qs,  // other = mailing
            u"TEL;TYPE=WORK,VOICE,PREF:(555) 010-0100"_qs,                         // BusinessTelephoneNumber
            u"TEL;TYPE=WORK,VOICE:555-0103"_qs,                                    // Business2Phone
            u"TEL;TYPE=CELL:555-0101"_qs,                                          // MobileTelephoneNumber
            u"TEL;TYPE=WORK,FAX:555-0102"_qs,                                      // BusinessFaxNumber
            u"TEL;TYPE=PAGER:555-0104"_qs,                                         // Pager
            u"TEL;TYPE=VOICE:555-0106"_qs,                                         // OtherPhone
            u"URL;TYPE=WORK:www.smith.example"_qs,                                 // WebPage
            u"URL;TYPE=HOME:www.smith.example"_qs,                                 // PersonalHomePage
            u"X-FTP-SITE:www.smith.example"_qs,                                    // FTPSite
            u"CATEGORIES:Machine Shop"_qs,                                         // Categories
            u"X-ASSISTANT:Pat Lee"_qs,                                             // AssistantsName
            u"X-ASSISTANT-TEL:555-0105"_qs,                                        // AssistantsPhone
            u"NOTE:Next Contact: 07/15/2003"_qs,                                   // Callback
            u"REV:2003-07-01T04:00:00Z"_qs,  // LastModifiedTime: local midnight in New York
            u"UID:trelvax-contact-12"_qs,
            u"END:VCARD"_qs};
        // The comparison is ordered: the card must list its properties in exactly this sequence.
        QCOMPARE(lines, expected);
    }

    void sparseContactsAndTextRules() {
        // Only a last name: filed under it; an empty address writes no ADR line.
        QString card = vcard::card({{u"Lname"_qs, u"Lee"_qs}, {u"Salutation"_qs, u"Dr."_qs}});
        // With no first name, the formatted name falls back to the last name alone.
        QVERIFY(card.contains(u"\r\nFN:Lee\r\n"_qs));
        // The N components are family;given;additional;prefix;suffix, so the salutation lands in
        // the fourth slot.
        QVERIFY(card.contains(u"\r\nN:Lee;;;Dr.;\r\n"_qs));
        QVERIFY(!card.contains(u"ADR"_qs));
        QVERIFY(!card.contains(u"TEL"_qs));
        // Known only by the company: the card is filed under it.
        card = vcard::card({{u"CompanyName"_qs, u"Acme"_qs}});
        // With no personal name at all, the company name becomes the formatted name.
        QVERIFY(card.contains(u"\r\nFN:Acme\r\n"_qs));
        // A last contact that carries its time of day keeps it.
        card =
            vcard::card({{u"Lname"_qs, u"Lee"_qs}, {u"LastContact"_qs, QDateTime({2003, 12, 1}, {14, 30})}});
        // 14:30 on 1 December 2003 is winter time in New York (UTC-5), giving 19:30Z. Together
        // with the July case, both offsets are tested.
        QVERIFY(card.contains(u"\r\nREV:2003-12-01T19:30:00Z\r\n"_qs));
        // Escapes of text values.
        QCOMPARE(vcard::escapeText(u"a;b,c\\d\r\ne\nf"_qs), u"a\\;b\\,c\\\\d\\ne\\nf"_qs);
        // Lines longer than 75 octets are folded, never inside a UTF-8 character.
        const QByteArray line = "NOTE:" + QString(100, QChar(0x00E9)).toUtf8();
        const QByteArray folded = vcard::fold(line);
        // Splitting on LF leaves each CR on its piece, so 76 allows 75 octets of content plus that
        // CR.
        for (const QByteArray& part : folded.split('\n')) QVERIFY(part.size() <= 76);
        // Removing every CR LF followed by a space, and then the final CR LF, must give back the
        // unfolded line exactly. So folding adds nothing but the breaks and the closing line end.
        QCOMPARE(QString::fromUtf8(QByteArray(folded).replace("\r\n ", "").chopped(2)),
                 QString::fromUtf8(line));
        // A file name from the contact's name, never a path.
        QCOMPARE(vcard::fileName({{u"Fname"_qs, u"John"_qs}, {u"Lname"_qs, u"../Smith/x"_qs}}),
                 u"John .._Smith_x.vcf"_qs);
        // With no name fields, the file name falls back to "Contact" and the CustID.
        QCOMPARE(vcard::fileName({{u"CustID"_qs, 7}}), u"Contact 7.vcf"_qs);
    }

    void addressBookReadsTheFile() {
        const QString python = u"/usr/bin/python3"_qs;
        // The test is skipped, not failed, when the vobject module cannot be imported.
        if (QProcess::execute(python, {u"-c"_qs, u"import vobject"_qs}) != 0)
            QSKIP("python3-vobject is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"contacts.vcf"_qs);
        // The second contact brings non-ASCII names, a semicolon inside the company name that must
        // survive escaping, and a 90-character street that forces the line to fold.
        QVariantMap second{{u"Fname"_qs, u"Zoë"_qs},
                           {u"Lname"_qs, u"Müller"_qs},
                           {u"CompanyName"_qs, u"Werkzeug; Maschinen"_qs},
                           {u"Email"_qs, u"zoe@werk.example"_qs},
                           {u"Address1"_qs, QString(90, u'x')}};
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Both cards go into one file, in the given order, as an address book would import them.
        f.write(vcard::file({fullContact(), second}));
        f.close();
        // For each card, the script prints the parsed values and ends the card with "--". Address
        // parts are printed as box|street|city|region|code|country, so Address2 shows up in the
        // box slot.
        const QString script =
            uR"(
import sys, vobject
cards = list(vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()))
for c in cards:
    n = c.n.value
    print('FN=' + c.fn.value)
    print('N=' + n.family + '|' + n.given + '|' + (n.prefix or ''))
    print('ORG=' + ';'.join(c.org.value))
    print('EMAIL=' + c.email.value)
    for a in c.contents.get('adr', []):
        v = a.value
        print('ADR ' + ','.join(a.params.get('TYPE', [])) + '=' + '|'.join([v.box, v.street, v.city, v.region, v.code, v.country]))
    for t in c.contents.get('tel', []):
        print('TEL ' + ','.join(t.params.get('TYPE', [])) + '=' + t.value)
    print('--')
)"_qs;
        QProcess p;
        p.start(python, {u"-c"_qs, script, path});
        QVERIFY(p.waitForFinished(30000));
        // The reader's error output becomes the failure message when the script fails.
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // The reader has undone the escapes: ORG shows a plain comma, and the second card's
        // company keeps its semicolon whole. The second card has no TEL lines and one work
        // address, whose street is the 90 x's rejoined after folding.
        const QStringList expected{u"FN=John Smith"_qs,
                                   u"N=Smith|John|Mr."_qs,
                                   u"ORG=Smith, Jones & Co"_qs,
                                   u"EMAIL=john@smith.example"_qs,
                                   u"ADR WORK=Suite 4|100 Main St|Springfield|OH|45501|USA"_qs,
                                   u"ADR POSTAL,PARCEL,PREF=Gate B|2 Dock Rd|Dayton|OH|45402|"_qs,
                                   u"TEL WORK,VOICE,PREF=(555) 010-0100"_qs,
                                   u"TEL WORK,VOICE=555-0103"_qs,
                                   u"TEL CELL=555-0101"_qs,
                                   u"TEL WORK,FAX=555-0102"_qs,
                                   u"TEL PAGER=555-0104"_qs,
                                   u"TEL VOICE=555-0106"_qs,
                                   u"--"_qs,
                                   u"FN=Zoë Müller"_qs,
                                   u"N=Müller|Zoë|"_qs,
                                   u"ORG=Werkzeug; Maschinen"_qs,
                                   u"EMAIL=zoe@werk.example"_qs,
                                   u"ADR WORK=|"_qs + QString(90, u'x') + u"||||"_qs,
                                   u"--"_qs};
        QCOMPARE(out, expected);
    }
};

QTEST_MAIN(TestVCard)
#include "tst_vcard.moc"
