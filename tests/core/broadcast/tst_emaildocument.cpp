// The broadcast e-mail document in both layouts, through the data module on both stores.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

#include "broadcastemaildocument.h"
#include "inifile.h"
#include "listinghost.h"
#include "makertexts.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {

// Fields on a detail line are joined with four non-breaking spaces when all three parts (maker and
// model, serial, age) appear, and with six when only two appear. In every row below, the maker and
// model inside their own part are four apart.
const QString kNbsp4 = u"&nbsp;&nbsp;&nbsp;&nbsp;"_qs;
const QString kNbsp6 = u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"_qs;

// Builds the exact bytes expected on disk: each line is converted to Latin-1 and ended by CR LF,
// including the last line. A generated file that lacks the final line break, or uses bare LF,
// therefore fails the comparison.
QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) out += l.toLatin1() + "\r\n";
    return out;
}

// Returns an empty array when the file can't be opened, so a missing document shows up as a failed
// comparison against the expected bytes.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets up one home per test: a settings file with the dealer's site, e-mail, address and broadcast
// style, plus a data module on the test database. The detail test passes style 0 and the list
// tests pass 1. The dm field stays null if creation fails, which every test checks before use.
struct Fixture {
    ScriptedUi ui;
    std::unique_ptr<TTrelvaxDM> dm;
    Home home;
    explicit Fixture(const test::TestDatabase& tdb, int style) : home(tdb.home()) {
        // Deleting the user store first means each fixture starts without one left behind by an
        // earlier test.
        QFile::remove(Home::userStorePath());
        IniFile ini(home.settingsPath());
        // Each tuple is section, key and value. The expected page lines in pageStart and pageEnd
        // are written from these same values, so a change here needs a matching change there.
        for (const auto& [s, k, v] : std::initializer_list<std::tuple<const char*, const char*, QString>>{
                 {"Website", "URL", u"http://dealer.test"_qs},
                 {"Email", "Address", u"sales@dealer.test"_qs},
                 {"Address", "Company", u"Acme Machinery"_qs},
                 {"Address", "Street", u"1 Main St"_qs},
                 {"Address", "City", u"Springfield"_qs},
                 {"Address", "State", u"OH"_qs},
                 {"Address", "Zip", u"45501"_qs},
                 {"Address", "Phone", u"555-0100"_qs},
                 {"Address", "Fax", u"555-0101"_qs},
                 {"Broadcast Email Prefs", "Style", QString::number(style)}})
            ini.writeString(QString::fromLatin1(s), QString::fromLatin1(k), v);
        QString error;
        // On failure the error is only logged; the test then stops at its QVERIFY(f.dm).
        dm = TTrelvaxDM::create(home, ui, &error);
        if (!dm)
            qWarning("%s", qPrintable(error));
        else
            dm->beginBulkInsert();
    }
    // Appends and posts one Machine row from the field map, then one Specs row per specification
    // and description pair. It returns false at the first step that fails, so the caller's QVERIFY
    // stops the test.
    bool machine(const QVariantMap& fields, const QList<QPair<QString, QString>>& specs = {}) {
        DataView& m = dm->MachTB();
        if (!m.append()) return false;
        for (auto it = fields.begin(); it != fields.end(); ++it) m.setValue(it.key(), it.value());
        if (!m.post()) return false;
        DataView& s = dm->SpecsTB();
        for (const auto& [spec, value] : specs)
            if (!(s.append() && s.setValue(u"Specification"_qs, spec) &&
                  s.setValue(u"Description"_qs, value) && s.post()))
                return false;
        return true;
    }
    // Opens the categories view on first use, then adds one row. Dir becomes the folder in listing
    // links in lower case, so "Lathes" gives ".../lathes/m1.htm".
    bool category(const QString& name, const QString& dir) {
        DataView& c = dm->CatsTB();
        if (!c.isOpen()) c.open();
        return c.append() && c.setValue(u"Category"_qs, name) && c.setValue(u"Dir"_qs, dir) && c.post();
    }
    // Keeps a single NextNum row: it appends when the table is empty and edits the existing row
    // otherwise, so a second call overwrites the first. A header with CR LF comes out as one
    // output line per part.
    bool headerFooter(const QString& header, const QString& footer) {
        DataView& n = dm->NextNumTB();
        if (!n.isOpen()) n.open();
        if (!(n.isEmpty() ? n.append() : n.edit())) return false;
        return n.setValue(u"BroadcastEmailHeader"_qs, header) &&
               n.setValue(u"BroadcastEmailFooter"_qs, footer) && n.post();
    }
    QString path(const QString& relative) const { return home.path(relative); }
};

// Turns the Latin-1 key literals into a QVariantMap. The map is ordered by key, so machine() sets
// fields alphabetically rather than in the order listed.
QVariantMap fields(std::initializer_list<std::pair<const char*, QVariant>> list) {
    QVariantMap m;
    for (const auto& [k, v] : list) m.insert(QString::fromLatin1(k), v);
    return m;
}

// Expected opening lines of a generated page. The list layout puts the banner on the left and adds
// six line breaks and a site map link; the detail layout centres the banner. Both end with the
// empty h1 to h3 headings.
QStringList pageStart(const QString& title, bool list) {
    QStringList l = {
        u"<html>"_qs,
        u"<head>"_qs,
        u"<title>"_qs + title + u"</title>"_qs,
        u"</head>"_qs,
        u"<body background=\"http://dealer.test/bground.gif\" bgcolor=#FFFFFF text=#000000 link=#000080 vlink=#505050>"_qs,
        u"<p align=center>"_qs,
        u"<a href=\"http://dealer.test\"><img src=\"http://dealer.test/banner.gif\" border=0 alt=\"Acme Machinery\" align="_qs +
            (list ? u"left"_qs : u"middle"_qs) + u"></a>"_qs,
        u"</p>"_qs};
    if (list)
        l << u"<br>"_qs << u"<br>"_qs << u"<br>"_qs << u"<br>"_qs << u"<br>"_qs << u"<br>"_qs
          << u"<a href=\"site_map.htm\" name=\"site map\"><img src=\""_qs + MakerTexts::siteMapImage() +
                 u"\" border=0></a>"_qs;
    return l << u"<font size=+1 face=\"Arial\">"_qs << u"<h1></h1>"_qs << u"<h2></h2>"_qs << u"<h3></h3>"_qs;
}

// Expected closing lines: the contact block built from the Fixture settings, then the removal
// notice. Only the list layout labels the phone and fax numbers with "Phone: " and "Fax: ".
QStringList pageEnd(bool list) {
    return {
        u"<p align=center>"_qs,
        u"<br>"_qs,
        u"<a href=\"http://dealer.test\"><img src=\"http://dealer.test/logo.gif\" border=0 alt=\"Machinery\" align=middle></a><br>"_qs,
        u"Acme Machinery<br>"_qs,
        u"1 Main St<br>"_qs,
        u"Springfield, OH 45501<br>"_qs,
        (list ? u"Phone: "_qs : QString()) + u"555-0100<br>"_qs,
        (list ? u"Fax: "_qs : QString()) + u"555-0101<br>"_qs,
        u"Email: sales@dealer.test<br>"_qs,
        u"</p>"_qs,
        u"</font><br>"_qs,
        u"<br>"_qs,
        u"<p align=center>"_qs,
        u"<font size=3 face=\"Arial\">Acme Machinery respects the rights of our customers<br>"_qs,
        u"If you do not wish to receive updated inventory e-mails, <br>"_qs,
        u"<a href=\"Mailto:sales@dealer.test?Subject=Please remove from email list\">please reply to sales@dealer.test</a><br>"_qs,
        u"</font>"_qs,
        u"</p>"_qs,
        u"</body>"_qs,
        u"</html>"_qs};
}

}  // namespace

// Checks the broadcast document builder in three ways: the per-machine detail line on its own,
// both page layouts against each database backend, and the cancelled and refused cases.
class TestEmailDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // The letters M, S and A in the switches column turn on model, serial and age. An empty
    // expected value means detailLine returns no value. The M part needs a model: "M no model"
    // yields nothing even with a serial, and "MA no model" yields only the age.
    void detailLine_data() {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("expected");  // empty: no line
        const QString mfg = u"Manufacturer: Mf"_qs + kNbsp4 + u"Model: Md"_qs;
        QTest::newRow("MSA") << u"MSA"_qs << u"Md"_qs << u"S1"_qs << u"1990"_qs
                             << mfg + kNbsp4 + u"Serial No. S1"_qs + kNbsp4 + u"Age: 1990"_qs;
        QTest::newRow("MSA no model") << u"MSA"_qs << QString() << u"S1"_qs << u"1990"_qs
                                      << u"Serial No. S1"_qs + kNbsp6 + u"Age: 1990"_qs;
        QTest::newRow("MSA age only") << u"MSA"_qs << QString() << QString() << u"1990"_qs << u"Age: 1990"_qs;
        QTest::newRow("MSA nothing") << u"MSA"_qs << QString() << QString() << QString() << QString();
        QTest::newRow("MS") << u"MS"_qs << u"Md"_qs << u"S1"_qs << u"1990"_qs
                            << mfg + kNbsp6 + u"Serial No. S1"_qs;
        QTest::newRow("MS no model") << u"MS"_qs << QString() << u"S1"_qs << u"1990"_qs
                                     << u"Serial No. S1"_qs;
        QTest::newRow("MA") << u"MA"_qs << u"Md"_qs << u"S1"_qs << u"1990"_qs
                            << mfg + kNbsp6 + u"Age: 1990"_qs;
        QTest::newRow("MA no model") << u"MA"_qs << QString() << u"S1"_qs << u"1998"_qs << u"Age: 1998"_qs;
        QTest::newRow("SA") << u"SA"_qs << u"Md"_qs << u"S1"_qs << u"1990"_qs
                            << u"Serial No. S1"_qs + kNbsp6 + u"Age: 1990"_qs;
        QTest::newRow("SA no serial") << u"SA"_qs << u"Md"_qs << QString() << u"1990"_qs << u"Age: 1990"_qs;
        QTest::newRow("M") << u"M"_qs << u"Md"_qs << u"S1"_qs << u"1990"_qs << mfg;
        QTest::newRow("M no model") << u"M"_qs << QString() << u"S1"_qs << u"1990"_qs << QString();
        QTest::newRow("S") << u"S"_qs << u"Md"_qs << u"S1"_qs << u"1990"_qs << u"Serial No. S1"_qs;
        QTest::newRow("A") << u"A"_qs << u"Md"_qs << u"S1"_qs << u"1990"_qs << u"Age: 1990"_qs;
        QTest::newRow("none") << QString() << u"Md"_qs << u"S1"_qs << u"1990"_qs << QString();
    }
    void detailLine() {
        QFETCH(QString, switches);
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QFETCH(QString, age);
        QFETCH(QString, expected);
        EmailPrefs p;
        p.model = switches.contains(u'M');
        p.serial = switches.contains(u'S');
        p.age = switches.contains(u'A');
        ListingRow m;
        m.manufacturer = u"Mf"_qs;
        m.model = model;
        m.serialNo = serial;
        m.age = age;
        // value_or(QString()) maps "no line" to an empty string, so it can be compared with the
        // empty expected column.
        QCOMPARE(BroadcastEmailDocument::detailLine(p, m).value_or(QString()), expected);
    }

    // Adds one row per store, so each layout test runs once against each backend.
    void detailLayout_data() { test::addBackendColumn(); }
    void detailLayout() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb, 0);
        QVERIFY(f.dm);
        QVERIFY(f.category(u"Lathes"_qs, u"Lathes"_qs));
        QVERIFY(f.machine(fields({{"StockNo", u"M1"_qs},
                                  {"Category", u"Lathes"_qs},
                                  {"MachDescrip", u"Engine Lathe"_qs},
                                  {"Manufacturer", u"Monarch"_qs},
                                  {"Model", u"1340"_qs},
                                  {"SerialNo", u"123"_qs},
                                  {"Age", u"1978"_qs},
                                  {"AskingPrice", u"12500"_qs},
                                  {"IndepthDescrip", u"Good\r\nshape"_qs},
                                  {"EquipedWith", u"Chuck"_qs}}),
                          {{u"Swing"_qs, u"13\""_qs}}));
        QVERIFY(f.machine(fields({{"StockNo", u"M2"_qs},
                                  {"Category", u"Mills"_qs},
                                  {"MachDescrip", u"Old Mill"_qs},
                                  {"Age", u"1998"_qs}})));
        // M3 is never selected, so it must not appear anywhere in the output.
        QVERIFY(f.machine(fields({{"StockNo", u"M3"_qs}, {"MachDescrip", u"Not selected"_qs}})));
        QVERIFY(f.headerFooter(u"Spring sale\r\nCall now"_qs, u"Thanks"_qs));
        // Only M1 gets a photo, 300 by 200. Generation writes a 150 by 100 thumbnail of it into
        // photos_th, which the test checks after the page comparison.
        QDir().mkpath(f.path(u"html/photos"_qs));
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QVERIFY(photo.save(f.path(u"html/photos/M1.jpg"_qs), "JPG"));
        ListingHost host(*f.dm);
        DataView& m = f.dm->MachTB();
        // Returns the stock numbers it could not find. Matching ignores case: "m2" selects M2, and
        // only "Z9" comes back.
        QCOMPARE(BroadcastEmailDocument::selectStockNumbers(m, {u"M1"_qs, u"m2"_qs, u"Z9"_qs}),
                 QStringList{u"Z9"_qs});

        // Without a name argument, the document is written to email/Email.htm with the title
        // "Email".
        QVERIFY(generateBroadcastEmail(*f.dm, f.ui, host));
        QStringList expected = pageStart(u"Email"_qs, false);
        // In the first block, "12500" becomes "$12,500", the inch mark in the spec is escaped as
        // &quot;, and the stock number appears in lower case in links and file names.
        expected
            << u"<h4 align=left>Spring sale<br>"_qs << u"Call now</h4>"_qs
            << u"<table border=1 width=630 cellpadding=15 bgcolor=#FFFFFF>"_qs << u"<tr>"_qs << u"<td>"_qs
            << u"<a href=\"http://dealer.test/lathes/m1.htm\">"_qs << u"<h3 align=center>Engine Lathe</h3>"_qs
            << u"<h4 align=center></h4>"_qs << u"</a>"_qs
            << u"<h5 align=center>Manufacturer: Monarch"_qs + kNbsp4 + u"Model: 1340"_qs + kNbsp4 +
                   u"Serial No. 123"_qs + kNbsp4 + u"Age: 1978</h5>"_qs
            << u"<h4 align=center><i>Price: $12,500</i></h4>"_qs
            << u"<a href=\"http://dealer.test/photos/m1.jpg\"><img "
               u"src=\"http://dealer.test/photos_th/th_m1.jpg\" border=0 "
               "alt=\"Click to view larger photo...\"></a>"_qs +
                   kNbsp6 +
                   u"<a href=\"Mailto:sales@dealer.test?Subject=Inquiry about Stock Number: m1\"><img "
                   "src=\"http://dealer.test/email.gif\" border=0 alt=\"Request a quote on Stock Number: "
                   "m1\"></a>"
                   "Request A Quote On This Item<br>"_qs
            << u"<br>"_qs << u"<b><u>Indepth Description:</u></b>"_qs << u"<h5>Good"_qs << u"shape</h5>"_qs
            << u"<br>"_qs << u"<b><u>Equipped With:</u></b>"_qs << u"<h5>Chuck</h5>"_qs
            << u"<table border=2 width=80% bgcolor=#FFFFFF>"_qs
            << u"<tr bgcolor=#006889><th align=left>Specification</th><th align=left>Description</th></tr>"_qs
            << u"<tr><td align=left>Swing</td><td align=left>13&quot;</td></tr>"_qs << u"</table>"_qs
            << u"</td>"_qs << u"</tr>"_qs << u"</table>"_qs
            << u"<br>"_qs
            // No "Cats" row: an empty folder. No photo: no picture and no request link.
            << u"<table border=1 width=630 cellpadding=15 bgcolor=#FFFFFF>"_qs << u"<tr>"_qs << u"<td>"_qs
            << u"<a href=\"http://dealer.test//m2.htm\">"_qs << u"<h3 align=center>Old Mill</h3>"_qs
            << u"<h4 align=center></h4>"_qs << u"</a>"_qs << u"<h5 align=center>Age: 1998</h5>"_qs
            << u"<b><u>Indepth Description:</u></b>"_qs << u"<h5></h5>"_qs << u"<br>"_qs
            << u"<b><u>Equipped With:</u></b>"_qs << u"<h5></h5>"_qs << u"</td>"_qs << u"</tr>"_qs
            << u"</table>"_qs << u"<br>"_qs << u"<h4 align=left>Thanks</h4>"_qs << pageEnd(false);
        QCOMPARE(readFile(f.path(u"email/Email.htm"_qs)), crlf(expected));
        QVERIFY(QFile::exists(f.path(u"html/photos_th/th_m1.jpg"_qs)));
        QCOMPARE(QImage(f.path(u"html/photos_th/th_m1.jpg"_qs)).size(), QSize(150, 100));
        QCOMPARE(f.ui.texts().last(), u"Email Generated!"_qs);
        // Both folders are reported as created because neither existed in the fresh home.
        QVERIFY(f.ui.wasShown(u"New Feature!  photos_th subdirectory created"_qs));
        QVERIFY(f.ui.wasShown(QDir::toNativeSeparators(f.path(u"email"_qs)) + u" directory created"_qs));
        QCOMPARE(host.lastShown(), f.path(u"email/Email.htm"_qs));

        // The blocks follow the order the machines were picked in, not the list's.
        m.clearSelection();
        QVERIFY(BroadcastEmailDocument::selectStockNumbers(m, {u"M2"_qs, u"M1"_qs}).isEmpty());
        QVERIFY(generateBroadcastEmail(*f.dm, f.ui, host));
        const QByteArray again = readFile(f.path(u"email/Email.htm"_qs));
        // The presence check comes first because indexOf returns -1 when nothing is found, and -1
        // would pass the ordering check on its own.
        QVERIFY(again.indexOf("/m2.htm") >= 0);
        QVERIFY(again.indexOf("/m2.htm") < again.indexOf("/m1.htm"));
    }

    void listLayout_data() { test::addBackendColumn(); }
    // Here the sections come out Lathes then Mills although M3 was picked first, so unlike the
    // detail layout, list order is not pick order. Within Lathes, L1 precedes L2.
    void listLayout() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb, 1);
        QVERIFY(f.dm);
        // Mills is given a lower-case Dir and Lathes a capitalised one; both links and anchors
        // still come out in lower case.
        QVERIFY(f.category(u"Lathes"_qs, u"Lathes"_qs) && f.category(u"Mills"_qs, u"mills"_qs));
        QVERIFY(
            f.machine(fields({{"StockNo", u"M3"_qs}, {"Category", u"Mills"_qs}, {"AdLine", u"M3 ad"_qs}})));
        QVERIFY(f.machine(fields({{"StockNo", u"L1"_qs},
                                  {"Category", u"Lathes"_qs},
                                  {"SubCatSort", u"1"_qs},
                                  {"AdLine", u"L1 ad"_qs}})));
        QVERIFY(f.machine(fields({{"StockNo", u"L2"_qs},
                                  {"Category", u"Lathes"_qs},
                                  {"SubCatSort", u"2"_qs},
                                  {"Manufacturer", u"Warner"_qs},
                                  {"Model", u"3A"_qs},
                                  {"MachDescrip", u"Turret Lathe"_qs},
                                  {"Age", u"1950"_qs}})));
        ListingHost host(*f.dm);
        host.beginSelectionMode(true);
        QVERIFY(BroadcastEmailDocument::selectStockNumbers(f.dm->MachTB(), {u"M3"_qs, u"L2"_qs, u"L1"_qs})
                    .isEmpty());

        // A name argument sets both the file name, Weekly.htm, and the page title.
        QVERIFY(generateBroadcastEmail(*f.dm, f.ui, host, u"Weekly"_qs));
        QStringList expected = pageStart(u"Weekly"_qs, true);
        expected
            << u"<table border=\"0\" cellpadding=\"0\" cell spacing=\"0\" width=\"380\"><tr>"_qs
            << u"<td><form><p><b>Equipment Type:   </b>"_qs
            << u"<select name=\"intraJump\" size=\"1\" onchange=\"location.href=this.options[this.selectedIndex].value\">"_qs
            << u"<option value=\"#here\">SELECT A TYPE</option><br>"_qs
            << u"<option value=\"#lathes\">LATHES</option><br>"_qs
            << u"<option value=\"#mills\">MILLS</option><br>"_qs
            << u"</select></p></form></td></tr></table>"_qs
            << u"<table border=1 width=630 cellpadding=15 bgcolor=#FFFFFF>"_qs << u"<tr>"_qs << u"<td>"_qs
            << u"<a name=\"lathes\"></a>"_qs << u"<h4 align=left>***LATHES***</h4>"_qs
            << u"<a href=\"http://dealer.test/lathes/l1.htm\">"_qs << u"<h5 align=left>L1 ad</h5>"_qs
            << u"</a>"_qs << u"<a href=\"http://dealer.test/lathes/l2.htm\">"_qs
            << u"<h5 align=left>L2, Warner, 3A, Turret Lathe, 1950</h5>"_qs << u"</a>"_qs
            << u"<a name=\"mills\"></a>"_qs << u"<h4 align=left>***MILLS***</h4>"_qs
            << u"<a href=\"http://dealer.test/mills/m3.htm\">"_qs << u"<h5 align=left>M3 ad</h5>"_qs
            << u"</a>"_qs << u"</td>"_qs << u"</tr>"_qs << u"</table>"_qs << pageEnd(true);
        QCOMPARE(readFile(f.path(u"email/Weekly.htm"_qs)), crlf(expected));
        // L2 had no AdLine, so generation joins stock number, manufacturer, model, description and
        // age with ", ". It also stores the result back in the Machine table, which the query
        // confirms.
        QCOMPARE(tdb.scalar(u"SELECT AdLine FROM Machine WHERE StockNo = 'L2'"_qs).toString(),
                 u"L2, Warner, 3A, Turret Lathe, 1950"_qs);
        // The list layout makes no thumbnails; selection mode stays on for the sender.
        QVERIFY(!f.ui.wasShown(u"New Feature!  photos_th subdirectory created"_qs));
        QVERIFY(host.inSelectionMode());
        QCOMPARE(f.dm->MachTB().selection().size(), 3);
    }

    void cancelledOrRefused_data() { test::addBackendColumn(); }
    // answerInput(std::nullopt) plays a dismissed name prompt. The run must then return false and
    // say "Email Cancelled!". It must also clear the selection made by selectWebInventory, keep
    // the sort order set beforehand, leave selection mode off, and write nothing.
    void cancelledOrRefused() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb, 1);
        QVERIFY(f.dm);
        QVERIFY(f.machine(fields({{"StockNo", u"A1"_qs}})));
        ListingHost host(*f.dm);
        f.dm->MachTB().setOrder(u"StockNoSI"_qs);
        BroadcastEmailDocument::selectWebInventory(f.dm->MachTB());
        QCOMPARE(f.dm->MachTB().selection().size(), 1);
        f.ui.answerInput(std::nullopt);
        QVERIFY(!generateBroadcastEmail(*f.dm, f.ui, host));
        QCOMPARE(f.ui.texts().last(), u"Email Cancelled!"_qs);
        // The prompt is the second-to-last item shown, because the cancel message comes after it.
        const auto& prompt = f.ui.shown()[f.ui.shown().size() - 2];
        QCOMPARE(prompt.caption, u"Broadcast Email"_qs);
        QCOMPARE(prompt.text, u"Name of email document:"_qs);
        QVERIFY(!host.inSelectionMode());
        QVERIFY(f.dm->MachTB().selection().isEmpty());
        QCOMPARE(f.dm->MachTB().order(), u"StockNoSI"_qs);
        QVERIFY(QDir(f.path(u"email"_qs)).isEmpty());
        // A name that climbs out of the email folder is refused. Nothing is written beside the
        // folder or inside it.
        QVERIFY(!generateBroadcastEmail(*f.dm, f.ui, host, u"../outside"_qs));
        QVERIFY(!QFile::exists(f.path(u"outside.htm"_qs)));
        QVERIFY(QDir(f.path(u"email"_qs)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEmailDocument)
#include "tst_emaildocument.moc"
