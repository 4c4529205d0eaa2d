// Mirror listing, eBay listing, XML feeds, specifications XML, HanDBase files and the ad line,
// through the data module on both stores. Expected files are written out from the element
// texts the generators must produce.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include "adline.h"
#include "ansitextwriter.h"
#include "ebaylisting.h"
#include "fixedadvertiser.h"
#include "inifile.h"
#include "listingcommands.h"
#include "listinghost.h"
#include "makertexts.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"
#include "xmltext.h"

using namespace trelvax;

namespace {

// Every expected line, the last included, ends in CR LF, so the result can be compared byte for
// byte with the generators' files; toLatin1 suits the ASCII expectations used here.
QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) out += l.toLatin1() + "\r\n";
    return out;
}

// A missing or unreadable file gives an empty array, so the comparison fails with a diff instead
// of the test stopping.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the whole document with a strict parser; the error text, or empty when well-formed.
QString xmlError(const QByteArray& bytes) {
    // Reading to the end brings out any well-formedness or encoding error; the line number points
    // at the offending place in a failed check's message.
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) r.readNext();
    return r.hasError() ? r.errorString() + u" at line "_qs + QString::number(r.lineNumber()) : QString();
}

// The text of every element with this name, in document order.
QStringList elementTexts(const QByteArray& bytes, const QString& name) {
    // readElementText returns decoded text, with entities resolved and CDATA unwrapped, and takes
    // in nested child text; it consumes the element, so a same-named element nested inside is not
    // listed separately.
    QXmlStreamReader r(bytes);
    QStringList out;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == name)
            out << r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return out;
}

// Each triple is section, key and value, written as a string; a later call overwrites keys an
// earlier one set, which is how a test's own settings replace kDealer's.
void writeSettings(const Home& home, const QList<std::tuple<QString, QString, QString>>& values) {
    IniFile ini(home.settingsPath());
    for (const auto& [section, key, value] : values) ini.writeString(section, key, value);
}

// Dealer details that show up in the page title and footer, the image addresses and the feed URLs
// below.
const QList<std::tuple<QString, QString, QString>> kDealer = {
    {u"Website"_qs, u"URL"_qs, u"http://dealer.test"_qs},
    {u"Email"_qs, u"Address"_qs, u"sales@dealer.test"_qs},
    {u"Address"_qs, u"Company"_qs, u"Acme Machinery"_qs},
    {u"Address"_qs, u"Street"_qs, u"1 Main St"_qs},
    {u"Address"_qs, u"City"_qs, u"Springfield"_qs},
    {u"Address"_qs, u"State"_qs, u"OH"_qs},
    {u"Address"_qs, u"Zip"_qs, u"45501"_qs},
    {u"Address"_qs, u"Phone"_qs, u"555-0100"_qs},
    {u"Address"_qs, u"Fax"_qs, u"555-0101"_qs},
};

// Holds one test's data module on a test database, with the dealer settings written before the
// module is created so that it sees them.
struct Fixture {
    ScriptedUi ui;
    std::unique_ptr<TTrelvaxDM> dm;
    Home home;
    explicit Fixture(const test::TestDatabase& tdb,
                     const QList<std::tuple<QString, QString, QString>>& settings = {})
        : home(tdb.home()) {
        // Removes any store file in the user location so nothing saved there by an earlier run
        // carries into this one.
        QFile::remove(Home::userStorePath());
        writeSettings(home, kDealer);
        writeSettings(home, settings);
        QString error;
        // create returns null and fills error on failure; the warning carries the reason, and the
        // tests then fail on QVERIFY(f.dm).
        dm = TTrelvaxDM::create(home, ui, &error);
        if (!dm)
            qWarning("%s", qPrintable(error));
        else
            dm->beginBulkInsert();
    }
    // Appends and posts one machine, then its specifications through SpecsTB, which the expected
    // XML shows filed under this machine's MachID. Returns that MachID, or 0 as soon as any step
    // fails, so callers verify the result.
    qint64 machine(const QVariantMap& fields, const QList<QPair<QString, QString>>& specs = {}) {
        DataView& m = dm->MachTB();
        if (!m.append()) return 0;
        // A QVariantMap iterates in key order, so fields are set alphabetically, not in the order
        // listed.
        for (auto it = fields.begin(); it != fields.end(); ++it) m.setValue(it.key(), it.value());
        if (!m.post()) return 0;
        DataView& s = dm->SpecsTB();
        for (const auto& [spec, value] : specs) {
            if (!(s.append() && s.setValue(u"Specification"_qs, spec) &&
                  s.setValue(u"Description"_qs, value) && s.post()))
                return 0;
        }
        return m.asInt(u"MachID"_qs);
    }
    // Opens the category table on first use; the && chain stops at the first failing step.
    bool category(const QString& name, const QString& dir) {
        DataView& c = dm->CatsTB();
        if (!c.isOpen()) c.open();
        return c.append() && c.setValue(u"Category"_qs, name) && c.setValue(u"Dir"_qs, dir) && c.post();
    }
    QString path(const QString& relative) const { return home.path(relative); }
};

// Builds the field map from Latin-1 names; a repeated name keeps its last value.
QVariantMap fields(std::initializer_list<std::pair<const char*, QVariant>> list) {
    QVariantMap m;
    for (const auto& [k, v] : list) m.insert(QString::fromLatin1(k), v);
    return m;
}

// The feeds list ten image slots whatever photos exist: the bare stock number, then stock_1 to
// stock_9, each source line wrapped in image tags.
QStringList images(const QString& base, const QString& stock) {
    QStringList out{u"     <images>"_qs};
    for (int n = 0; n < 10; ++n) {
        out << u"       <image>"_qs
            << u"       <source>"_qs + base + stock + (n ? u"_"_qs + QString::number(n) : QString()) +
                   u".jpg</source>"_qs
            << u"       </image>"_qs;
    }
    return out << u"     </images>"_qs;
}

// Creates the parent folder first; a 60 by 40 red JPEG is enough for the listing to find the file.
bool makePhoto(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img.save(path, "JPG");
}

}  // namespace

class TestListings : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // Fields are stock, maker, model, description, age and code. Layout 0 joins stock to age with
    // commas, 1 puts the code first and drops the stock, 2 reads code, description, Mdl. model,
    // (age), #stock, and an empty model still leaves "Mdl. ,". Any other layout returns the third
    // argument unchanged.
    void adLineLayouts_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("expected");
        QTest::newRow("vorla") << 0 << u"1340"_qs << u"L100, Monarch, 1340, Engine Lathe, 1978"_qs;
        QTest::newRow("scs+vorla") << 1 << u"1340"_qs << u"A1 Monarch, 1340, Engine Lathe, 1978"_qs;
        QTest::newRow("other") << 2 << u"1340"_qs << u"A1 Engine Lathe, Mdl. 1340, (1978) #L100"_qs;
        QTest::newRow("other, no model") << 2 << QString() << u"A1 Engine Lathe, Mdl. , (1978) #L100"_qs;
        QTest::newRow("unknown layout keeps the line") << 3 << u"1340"_qs << u"kept"_qs;
    }
    void adLineLayouts() {
        QFETCH(int, layout);
        QFETCH(QString, model);
        QFETCH(QString, expected);
        const AdLine::Fields f{u"L100"_qs, u"Monarch"_qs, model, u"Engine Lathe"_qs, u"1978"_qs, u"A1"_qs};
        QCOMPARE(AdLine::compose(f, layout, u"kept"_qs), expected);
    }

    // Escaping covers & < > but leaves quotes alone; C0 controls other than tab, and U+FFFE and
    // U+FFFF, are dropped; in ]]> only the > is escaped. Characters beyond Latin-1 pass through
    // xmlEscaped untouched.
    void xmlText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("markup") << u"A & B <new> \"q\" 'a'"_qs << u"A &amp; B &lt;new&gt; \"q\" 'a'"_qs
                                << u"A & B <new> \"q\" 'a'"_qs;
        QTest::newRow("controls dropped")
            << u"a"_qs + QChar(1) + u"b"_qs + QChar(0x0B) + u"\tc"_qs << u"ab\tc"_qs << u"ab\tc"_qs;
        QTest::newRow("non-characters dropped") << u"x\uFFFEy\uFFFF"_qs << u"xy"_qs << u"xy"_qs;
        QTest::newRow("cdata end inside") << u"X]]>Y & Z"_qs << u"X]]&gt;Y &amp; Z"_qs << u"X]]>Y & Z"_qs;
        QTest::newRow("outside the code page")
            << u"\u0141\u00f3d\U0001F600"_qs << u"\u0141\u00f3d\U0001F600"_qs
            << u"\u0141\u00f3d\U0001F600"_qs;
    }
    void xmlText() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QFETCH(QString, readBack);
        QCOMPARE(xmlEscaped(text), escaped);
        // Both forms read back as the text, written as the feeds write them.
        for (const QString& body : {xmlEscaped(text), xmlCdata(text)}) {
            // The prolog declares ISO-8859-1 and AnsiTextWriter::encode makes the bytes, as in the
            // feeds, so the last row passes only if what encode writes for Ł and the emoji parses
            // back to those characters.
            const QByteArray doc = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<v>" +
                                   AnsiTextWriter::encode(body) + "</v>\r\n";
            QVERIFY2(xmlError(doc).isEmpty(), qPrintable(xmlError(doc) + u": "_qs + body));
            // In the CDATA form the row with ]]> inside must still read back whole, which holds
            // only if xmlCdata does not leave that sequence inside one section.
            QCOMPARE(elementTexts(doc, u"v"_qs), QStringList{readBack});
        }
    }

    // addBackendColumn adds one row per store, so each listing test runs on both.
    void mirrorListing_data() { test::addBackendColumn(); }
    void mirrorListing() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        // Categories are added Lathes, then Mills; the page's headings follow the machines' order,
        // not this one.
        QVERIFY(f.category(u"Lathes"_qs, u"lathes"_qs) && f.category(u"Mills"_qs, u"mills"_qs));
        QVERIFY(f.machine(
            fields({{"StockNo", u"A100"_qs}, {"Category", u"Lathes"_qs}, {"AdLine", u"A100 ad"_qs}})));
        QVERIFY(f.machine(fields({{"StockNo", u"B200"_qs},
                                  {"Category", u"Mills"_qs},
                                  {"Manufacturer", u"Bridgeport"_qs},
                                  {"Model", u"Series I"_qs},
                                  {"MachDescrip", u"Vertical Mill"_qs},
                                  {"Age", u"1985"_qs}})));
        QVERIFY(f.machine(
            fields({{"StockNo", u"C300"_qs}, {"Category", u"Lathes"_qs}, {"AdLine", u"C300 ad"_qs}})));
        // D400 has WebGen off: it is left off the page but stays in the table.
        QVERIFY(f.machine(fields({{"StockNo", u"D400"_qs},
                                  {"Category", u"Mills"_qs},
                                  {"AdLine", u"not on the web"_qs},
                                  {"WebGen", false}})));
        DataView& m = f.dm->MachTB();
        // By stock number the page runs A100, B200, C300, with a category change before each, so
        // LATHES appears twice both in the type menu and as a heading. The order is checked
        // afterwards to be unchanged.
        QVERIFY(m.setOrder(u"StockNoSI"_qs));
        // The commands report through the host; lastShown and inSelectionMode are read from it
        // below.
        ListingHost host(*f.dm);

        QVERIFY(generateMirrorListing(*f.dm, f.ui, host));
        const QStringList comments = MakerTexts::mirrorComments();
        QStringList expected = {
            u"<html>"_qs,
            u"<head>"_qs,
            u"<meta http-equiv=\"resource-type\" content=\"document\">"_qs,
            u"<meta http-equiv=\"Pragma\" content=\"no-cache\">"_qs,
            u"<meta name=\"generator\" content=\"Trelvax 7.9.0.4\">"_qs,
            u"<meta name=\"description\" content=\"For sale by Acme Machinery\">"_qs,
            u"<meta name=\"keywords\" content=\"trelvax, machines\">"_qs,
            u"<meta http-equiv=\"copyright\" content=\""_qs + MakerTexts::copyright() + u"\">"_qs,
            u"<meta name=\"robots\" content=\"follow, index\">"_qs,
            QString()};
        // Each maker comment becomes its own comment line, with no space before the closing -->.
        for (const QString& c : comments) expected << u"<!-- "_qs + c + u"-->"_qs;
        // B200 has no ad line, so its heading is built from stock, maker, model, description and
        // age; page links use the category's Dir and the stock number in lower case.
        expected
            << QString() << u"<title>Acme Machinery</title>"_qs << u"</head>"_qs
            << u"<body background=\"http://dealer.test/bground.gif\" bgcolor=#FFFFFF text=#000000 link=#000080 vlink=#505050>"_qs
            << u"<p align=center>"_qs
            << u"<a href=\"http://dealer.test\"><img src=\"http://dealer.test/banner.gif\" border=0 alt=\"Acme Machinery\" align=left></a>"_qs
            << u"</p>"_qs << u"<br>"_qs << u"<br>"_qs << u"<br>"_qs << u"<br>"_qs << u"<br>"_qs << u"<br>"_qs
            << u"<a href=\"site_map.htm\" name=\"site map\"><img src=\""_qs + MakerTexts::siteMapImage() +
                   u"\" border=0></a>"_qs
            << u"<font size=+1 face=\"Arial\">"_qs << u"<h1></h1>"_qs << u"<h2></h2>"_qs << u"<h3></h3>"_qs
            << u"<table border=\"0\" cellpadding=\"0\" cell spacing=\"0\" width=\"380\"><tr>"_qs
            << u"<td><form><p><b>Equipment Type:   </b>"_qs
            << u"<select name=\"intraJump\" size=\"1\" onchange=\"location.href=this.options[this.selectedIndex].value\">"_qs
            << u"<option value=\"#here\">SELECT A TYPE</option><br>"_qs
            << u"<option value=\"#lathes\">LATHES</option><br>"_qs
            << u"<option value=\"#mills\">MILLS</option><br>"_qs
            << u"<option value=\"#lathes\">LATHES</option><br>"_qs
            << u"</select></p></form></td></tr></table>"_qs
            << u"<table border=1 width=630 cellpadding=15 bgcolor=#FFFFFF>"_qs << u"<tr>"_qs << u"<td>"_qs
            << u"<a name=\"lathes\"></a>"_qs << u"<h4 align=left>***LATHES***</h4>"_qs
            << u"<a href=\"http://dealer.test/lathes/a100.htm\">"_qs << u"<h5 align=left>A100 ad</h5>"_qs
            << u"</a>"_qs << u"<a name=\"mills\"></a>"_qs << u"<h4 align=left>***MILLS***</h4>"_qs
            << u"<a href=\"http://dealer.test/mills/b200.htm\">"_qs
            << u"<h5 align=left>B200, Bridgeport, Series I, Vertical Mill, 1985</h5>"_qs << u"</a>"_qs
            << u"<a name=\"lathes\"></a>"_qs << u"<h4 align=left>***LATHES***</h4>"_qs
            << u"<a href=\"http://dealer.test/lathes/c300.htm\">"_qs << u"<h5 align=left>C300 ad</h5>"_qs
            << u"</a>"_qs << u"</td>"_qs << u"</tr>"_qs << u"</table>"_qs << u"<p align=center>"_qs
            << u"<br>"_qs
            << u"<a href=\"http://dealer.test\"><img src=\"http://dealer.test/logo.gif\" border=0 alt=\"Machinery\" align=middle></a><br>"_qs
            << u"Acme Machinery<br>"_qs << u"1 Main St<br>"_qs << u"Springfield, OH 45501<br>"_qs
            << u"Phone: 555-0100<br>"_qs << u"Fax: 555-0101<br>"_qs << u"Email: sales@dealer.test<br>"_qs
            << u"</p>"_qs << u"</font><br>"_qs << u"<br>"_qs << u"<p align=center>"_qs
            << u"<font size=1><b><i><a href=\""_qs + MakerTexts::website() + u"\">"_qs +
                   MakerTexts::credit() + u"</a></i></b></font>"_qs
            << u"</p>"_qs << u"</body>"_qs << u"</html>"_qs;
        // Byte comparison: every tag, blank line and CR LF must match.
        QCOMPARE(readFile(f.path(u"mirror/index.htm"_qs)), crlf(expected));
        QCOMPARE(host.lastShown(), f.path(u"mirror/index.htm"_qs));
        // Making the mirror also creates the photos_th folder and the mirror folder, each
        // announced; the last message reports success.
        QVERIFY(f.ui.wasShown(u"New Feature!  photos_th subdirectory created"_qs));
        QVERIFY(f.ui.wasShown(QDir::toNativeSeparators(f.path(u"mirror"_qs)) + u" directory created"_qs));
        QCOMPARE(f.ui.texts().last(), u"Mirror Generated!"_qs);
        // The built ad line is stored; the list is back as it was, out of selection mode.
        QCOMPARE(tdb.scalar(u"SELECT AdLine FROM Machine WHERE StockNo = 'B200'"_qs).toString(),
                 u"B200, Bridgeport, Series I, Vertical Mill, 1985"_qs);
        // Afterwards all four machines are back in the list, D400 included, in the same order,
        // with no selection and selection mode ended.
        QCOMPARE(m.recordCount(), 4);
        QCOMPARE(m.order(), u"StockNoSI"_qs);
        QVERIFY(m.selection().isEmpty());
        QVERIFY(!host.inSelectionMode());
    }

    void mirrorCancelledOrRefused_data() { test::addBackendColumn(); }
    void mirrorCancelledOrRefused() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        ListingHost host(*f.dm);
        // Selection mode on with a record selected, then the name prompt cancelled: all of it must
        // be undone and nothing written.
        host.beginSelectionMode(true);
        f.dm->MachTB().setSelected(1, true);
        // nullopt answers the next input prompt as Cancel.
        f.ui.answerInput(std::nullopt);
        QVERIFY(!generateMirrorListing(*f.dm, f.ui, host));
        QCOMPARE(f.ui.texts().last(), u"Mirror Cancelled!"_qs);
        QVERIFY(!host.inSelectionMode());
        QVERIFY(f.dm->MachTB().selection().isEmpty());
        QVERIFY(QDir(f.path(u"mirror"_qs)).isEmpty());
        // A name that would leave the mirror folder is refused.
        QVERIFY(!generateMirrorListing(*f.dm, f.ui, host, u"../escape"_qs));
        QVERIFY(!QFile::exists(f.path(u"escape.htm"_qs)));
        QVERIFY(QDir(f.path(u"mirror"_qs)).isEmpty());
    }

    void ebayListing_data() { test::addBackendColumn(); }
    void ebayListing() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // The URL setting here ends in "/", overriding kDealer's.
        Fixture f(tdb, {{u"Website"_qs, u"URL"_qs, u"http://dealer.test/"_qs}});
        QVERIFY(f.dm);
        QVERIFY(f.machine(fields({{"StockNo", u"E500"_qs},
                                  {"MachDescrip", u"Surface Grinder"_qs},
                                  {"Model", u"6x18"_qs},
                                  {"Age", u"1990"_qs},
                                  {"Condition", u"Good"_qs},
                                  {"IndepthDescrip", u"Hand feed"_qs},
                                  {"EquipedWith", u"Magnetic chuck"_qs}})));
        ListingHost host(*f.dm);
        // Head and tail are shared by both passes; specification rows go between them, and the
        // policy and photos after.
        const QStringList head = {
            u"<html>"_qs,
            u"<head>"_qs,
            u"<title>Surface Grinder</title>"_qs,
            u"</head>"_qs,
            u"<table border=\"2\" cellspacing=\"1\" cellpadding=\"10\">"_qs,
            u"  <tr>"_qs,
            u"    <td width=\"22%\" align=\"center\" bgcolor=\"#006889\">"_qs,
            u"    <p align=\"center\"><b><font size=\"5\" face=\"Arial\">Item Description</font></b></td>"_qs,
            u"    <td width=\"69%\" bgcolor=\"FDEAD7\">"_qs,
            u"    <div align=\"center\">"_qs,
            u"    <font size=\"3\" face=\"Arial\">"_qs,
            u"    <h1>Surface Grinder</h1>"_qs,
            u"    <h3>Stock Number: E500</h3>"_qs,
            u"    <h3>6x18</h3>"_qs,
            u"    <h3>Age: 1990</h3>"_qs,
            u"    <h3>Condition: Good</h3>"_qs,
            u"    </div>"_qs,
            u"    <hr><strong>Hand feed</strong>"_qs,
            u"    <br><br><hr>"_qs,
            u"<table border=\"2\" width=\"80%\" bgcolor=#FFFFFF>"_qs,
            u"<tr bgcolor =#006889><th align=\"left\">Specification</th><th align=\"left\">Description</th></tr>"_qs};
        const QStringList tail = {u"    </table><br>"_qs,
                                  u"    <strong><u>Equipped With:</u></strong><br>"_qs,
                                  u"    <strong>Magnetic chuck</strong>"_qs,
                                  u"    <br><br>"_qs,
                                  u"    </font>"_qs,
                                  u"    </td>"_qs,
                                  u"  </tr>"_qs};

        // No specifications, no photos: the header row alone and no image lines.
        QVERIFY(writeEbayListing(*f.dm, f.ui, host));
        // The page is written to ebay/ under the stock number as stored.
        QCOMPARE(host.lastShown(), f.path(u"ebay/E500.htm"_qs));
        QCOMPARE(readFile(host.lastShown()),
                 crlf(head + tail + QStringList{u"<br>"_qs, u"</body>"_qs, u"</HTML>"_qs}));
        QVERIFY(f.ui.wasShown(QDir::toNativeSeparators(f.path(u"ebay"_qs)) + u" directory created"_qs));

        // Specifications, a policy and extra photos 1 and 3 of four; the URL without its "/" is
        // used as it is.
        writeSettings(f.home, {{u"Website"_qs, u"URL"_qs, u"http://dealer.test"_qs},
                               {u"HTML"_qs, u"WebPhotos"_qs, u"4"_qs}});
        // Added now, the specification appears as a row in E500's table.
        DataView& specs = f.dm->SpecsTB();
        QVERIFY(specs.append() && specs.setValue(u"Specification"_qs, u"Table"_qs) &&
                specs.setValue(u"Description"_qs, u"6 x 18"_qs) && specs.post());
        // Photos 1 and 3 of the four WebPhotos slots exist, one under a lower-case name; both are
        // listed with the stock number's case and slot 2 is skipped. The address is the URL, then
        // photos/ and the name with no separator added, hence dealer.testphotos.
        QVERIFY(makePhoto(f.path(u"html/photos/e500_1.jpg"_qs)) &&
                makePhoto(f.path(u"html/photos/E500_3.jpg"_qs)));
        // policy.txt in the home is copied in after the equipped-with block; its CR LF ending
        // matches the rest.
        QFile policy(f.path(u"policy.txt"_qs));
        QVERIFY(policy.open(QIODevice::WriteOnly) && policy.write("<p>Terms: cash</p>\r\n") > 0);
        policy.close();
        QVERIFY(writeEbayListing(*f.dm, f.ui, host));
        QCOMPARE(
            readFile(host.lastShown()),
            crlf(head +
                 QStringList{u"    <tr><td align=\"left\">Table</td><td align=\"left\">6 x 18</td></tr>"_qs} +
                 tail +
                 QStringList{
                     u"<p>Terms: cash</p>"_qs, u"<br>"_qs,
                     u"<img src=\"http://dealer.testphotos/E500_1.jpg\" alt=\"\" border=0 /><br><br>"_qs,
                     u"<img src=\"http://dealer.testphotos/E500_3.jpg\" alt=\"\" border=0 /><br><br>"_qs,
                     u"</body>"_qs, u"</HTML>"_qs}));
        // codeText finds the page from a lower-case stock number and returns its text; nullopt
        // would make the comparison fail.
        QCOMPARE(EbayListing::codeText(f.home, u"e500"_qs).value_or(QString()).left(6), u"<html>"_qs);
    }

    void equipmentExport_data() { test::addBackendColumn(); }
    void equipmentExport() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.category(u"Lathes"_qs, u"lathes"_qs));
        // L100 carries an & and markup in the description and an & in the video URL, which come
        // out escaped; its two specifications keep the order they were added.
        const qint64 a = f.machine(fields({{"StockNo", u"L100"_qs},
                                           {"MachDescrip", u"A & B <new>"_qs},
                                           {"AdLine", u"Ad"_qs},
                                           {"Manufacturer", u"Monarch"_qs},
                                           {"Model", u"1340"_qs},
                                           {"Category", u"Lathes"_qs},
                                           {"SubCategory", u"Engine"_qs},
                                           {"Location", u"Dock 2"_qs},
                                           {"AskingPrice", u"12500"_qs},
                                           {"SerialNo", u"S-1"_qs},
                                           {"MCode", u"LA"_qs},
                                           {"EquipedWith", u"Chuck"_qs},
                                           {"Age", u"1978"_qs},
                                           {"YouTubeURL", u"https://video.test/watch?v=1&t=2"_qs}}),
                                   {{u"Swing"_qs, u"13\""_qs}, {u"Centers"_qs, u"40"_qs}});
        const qint64 b = f.machine(fields({{"StockNo", u"X9"_qs}, {"Category", u"Unlisted"_qs}}));
        QVERIFY(a && b);
        QVERIFY(exportEquipmentXml(*f.dm, f.ui));
        // The message names the folder as the home directory plus XML, with native separators.
        QCOMPARE(f.ui.texts().last(), u"Equipment_Export.xml has been created in "_qs +
                                          QDir::toNativeSeparators(f.home.dir() + u"/"_qs) + u"XML"_qs);
        QVERIFY(f.ui.wasShown(u"XML subdirectory created"_qs));
        // Country code us and currency usd are fixed. The spec sheet is EQUIPPED WITH, the
        // equipped text, a line of eleven spaces, SPECIFICATIONS and one line per specification,
        // each indented ten spaces.
        QStringList expected = {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_qs,
                                u" <feed>"_qs,
                                u"   <listing>"_qs,
                                u"     <machid>"_qs + QString::number(a) + u"</machid>"_qs,
                                u"     <stock-number>L100</stock-number>"_qs,
                                u"     <description>A &amp; B &lt;new&gt;</description>"_qs,
                                u"     <adline>Ad</adline>"_qs,
                                u"     <manufacturer>Monarch</manufacturer>"_qs,
                                u"     <model>1340</model>"_qs,
                                u"     <category>Lathes</category>"_qs,
                                u"     <subcategory>Engine</subcategory>"_qs,
                                u"     <location>Dock 2</location>"_qs,
                                u"     <country>"_qs,
                                u"          <code>us</code>"_qs,
                                u"     </country>"_qs,
                                u"     <currency>usd</currency>"_qs,
                                u"     <price>12500</price>"_qs,
                                u"     <serial-number>S-1</serial-number>"_qs,
                                u"     <umcc>LA</umcc>"_qs,
                                u"     <specs>"_qs,
                                u"          Swing: 13\""_qs,
                                u"          Centers: 40"_qs,
                                u"     </specs>"_qs,
                                u"     <equippedwith>Chuck</equippedwith>"_qs,
                                u"     <spec-sheet>"_qs,
                                u"          EQUIPPED WITH"_qs,
                                u"          Chuck"_qs,
                                u"           "_qs,
                                u"          SPECIFICATIONS"_qs,
                                u"          Swing: 13\""_qs,
                                u"          Centers: 40"_qs,
                                u"     </spec-sheet>"_qs,
                                u"     <year>1978</year>"_qs,
                                u"     <pageurl>http://dealer.test/lathes/l100.htm</pageurl>"_qs,
                                u"     <youtubeurl>https://video.test/watch?v=1&amp;t=2</youtubeurl>"_qs,
                                u"     <brochureurl></brochureurl>"_qs};
        // X9 has no equipped text, so its spec-sheet line is ten spaces alone; both listings get
        // all ten image slots under photos/.
        expected << images(u"http://dealer.test/photos/"_qs, u"L100"_qs) << u"   </listing>"_qs
                 << u"   <listing>"_qs << u"     <machid>"_qs + QString::number(b) + u"</machid>"_qs
                 << u"     <stock-number>X9</stock-number>"_qs << u"     <description></description>"_qs
                 << u"     <adline></adline>"_qs << u"     <manufacturer></manufacturer>"_qs
                 << u"     <model></model>"_qs << u"     <category>Unlisted</category>"_qs
                 << u"     <subcategory></subcategory>"_qs << u"     <location></location>"_qs
                 << u"     <country>"_qs << u"          <code>us</code>"_qs << u"     </country>"_qs
                 << u"     <currency>usd</currency>"_qs << u"     <price></price>"_qs
                 << u"     <serial-number></serial-number>"_qs << u"     <umcc></umcc>"_qs
                 << u"     <specs>"_qs << u"     </specs>"_qs << u"     <equippedwith></equippedwith>"_qs
                 << u"     <spec-sheet>"_qs << u"          EQUIPPED WITH"_qs << u"          "_qs
                 << u"           "_qs << u"          SPECIFICATIONS"_qs << u"     </spec-sheet>"_qs
                 << u"     <year></year>"_qs << u"     <pageurl>http://dealer.test//x9.htm</pageurl>"_qs
                 << u"     <youtubeurl></youtubeurl>"_qs << u"     <brochureurl></brochureurl>"_qs
                 << images(u"http://dealer.test/photos/"_qs, u"X9"_qs) << u"   </listing>"_qs
                 << u" </feed>"_qs;
        const QByteArray xml = readFile(f.path(u"XML/Equipment_Export.xml"_qs));
        QCOMPARE(xml, crlf(expected));
        // Beyond the exact bytes, the strict parser must accept the file.
        QVERIFY2(xmlError(xml).isEmpty(), qPrintable(xmlError(xml)));
    }

    void listingFeeds_data() { test::addBackendColumn(); }
    void listingFeeds() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // ShowPrice No empties price in the publication and web feeds, and the Web Photos path
        // replaces photos/ in image addresses.
        Fixture f(tdb,
                  {{u"HTML"_qs, u"ShowPrice"_qs, u"No"_qs}, {u"Web Photos"_qs, u"Path"_qs, u"/img/"_qs}});
        QVERIFY(f.dm);
        // The & in this category name reaches the feed inside CDATA in cat, not escaped.
        QVERIFY(f.category(u"Saws & Blades"_qs, u"saws"_qs));
        const qint64 a = f.machine(fields({{"StockNo", u"S7"_qs},
                                           {"MachDescrip", u"Band <Saw>"_qs},
                                           {"Manufacturer", u"DoAll"_qs},
                                           {"Model", u"V-36"_qs},
                                           {"Condition", u"Fair"_qs},
                                           {"Category", u"Saws & Blades"_qs},
                                           {"SubCategory", u"Band"_qs},
                                           {"Location", u"Bay 1"_qs},
                                           {"AskingPrice", u"900.5"_qs},
                                           {"SerialNo", u"77"_qs},
                                           {"MCode", u"SB"_qs},
                                           {"EquipedWith", u"Blade"_qs},
                                           {"Age", u"1960"_qs}}));
        QVERIFY(a);
        // N1 is off the web and has no link to publication MT.
        QVERIFY(
            f.machine(fields({{"StockNo", u"N1"_qs}, {"Category", u"Saws & Blades"_qs}, {"WebGen", false}})));
        DataView& pubs = f.dm->PubsTB();
        if (!pubs.isOpen()) pubs.open();
        QVERIFY(pubs.append() && pubs.setValue(u"PubCode"_qs, u"MT"_qs) &&
                pubs.setValue(u"PubDescription"_qs, u"Machine Trader"_qs) && pubs.post());
        // Only S7 is linked to MT.
        QVERIFY(tdb.exec(u"INSERT INTO MPubs (MachID, PubCode, Book, Web) VALUES ("_qs + QString::number(a) +
                         u", 'MT', 'Y', 'Y')"_qs));

        // The two feeds write the same record with model and condition swapped, and only the
        // publication feed adds a URL element, built from the category folder and the stock number
        // as stored. Category reads "used" and price and price-max stay empty.
        auto record = [&](bool select) {
            QStringList l = {u"   <listing>"_qs, u"     <guid>"_qs + QString::number(a) + u"</guid>"_qs,
                             u"     <manufacturer>DoAll</manufacturer>"_qs};
            if (select)
                l << u"     <model>V-36</model>"_qs << u"     <condition>Fair</condition>"_qs;
            else
                l << u"     <condition>Fair</condition>"_qs << u"     <model>V-36</model>"_qs;
            l << u"     <category>used</category>"_qs << u"     <cat><![CDATA[Saws & Blades]]></cat>"_qs
              << u"     <subcat><![CDATA[Band]]></subcat>"_qs << u"     <city>Bay 1</city>"_qs
              << u"     <country>"_qs << u"          <code>us</code>"_qs << u"     </country>"_qs
              << u"     <currency>usd</currency>"_qs << u"     <description>Band &lt;Saw&gt;</description>"_qs
              << u"     <in-stock></in-stock>"_qs << u"     <original-dimensions></original-dimensions>"_qs
              << u"     <original-weight></original-weight>"_qs << u"     <price></price>"_qs
              << u"     <price-max></price-max>"_qs << u"     <quantity-in-stock></quantity-in-stock>"_qs
              << u"     <serial-number>77</serial-number>"_qs
              << u"     <show-serial-number></show-serial-number>"_qs << u"     <umcc>SB</umcc>"_qs
              << u"     <spec-sheet>"_qs << u"          EQUIPPED WITH"_qs << u"          Blade"_qs
              << u"           "_qs << u"          SPECIFICATIONS"_qs << u"     </spec-sheet>"_qs
              << u"     <stock-number>S7</stock-number>"_qs << u"     <year>1960</year>"_qs;
            if (select) l << u"     <URL>http://dealer.test/saws/S7.htm</URL>"_qs;
            return l << images(u"http://dealer.test/img/"_qs, u"S7"_qs) << u"   </listing>"_qs;
        };
        const QStringList head = {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_qs, u" <feed>"_qs};

        // FixedAdvertiser supplies code MT in place of a choice; chosen receives the advertiser
        // found, whose description is checked.
        FixedAdvertiser mt(u"MT"_qs);
        std::optional<Advertiser> chosen;
        QVERIFY(exportListingFeed(*f.dm, f.ui, mt, &chosen));
        QCOMPARE(chosen.value_or(Advertiser{}).description, u"Machine Trader"_qs);
        QByteArray xml = readFile(f.path(u"XML/listings.xml"_qs));
        // Only S7, the machine linked to MT, is written.
        QCOMPARE(xml, crlf(head + record(true) + QStringList{u" </feed>"_qs}));
        QVERIFY2(xmlError(xml).isEmpty(), qPrintable(xmlError(xml)));
        QCOMPARE(f.ui.texts().last(), u"listings.xml has been created in "_qs +
                                          QDir::toNativeSeparators(f.home.dir() + u"/"_qs) + u"XML"_qs);

        // The web inventory: the machine off the web is left out, and the list's filter is back.
        QVERIFY(exportListingFeedAll(*f.dm, f.ui));
        xml = readFile(f.path(u"XML/listings.xml"_qs));
        QCOMPARE(xml, crlf(head + record(false) + QStringList{u" </feed>"_qs}));
        QCOMPARE(f.dm->MachTB().recordCount(), 2);
        QVERIFY(f.dm->MachTB().criteria().isEmpty());

        // The other feeds keep their prices; an unknown or missing advertiser writes nothing.
        QVERIFY(exportInventoryXml(*f.dm, f.ui));
        const QByteArray inventory = readFile(f.path(u"XML/inventory.xml"_qs));
        QVERIFY2(xmlError(inventory).isEmpty(), qPrintable(xmlError(inventory)));
        // In the listing's default order: by category, then sub-category (N1 has none).
        QCOMPARE(elementTexts(inventory, u"price"_qs), (QStringList{QString(), u"900.5"_qs}));
        QCOMPARE(elementTexts(inventory, u"web"_qs), (QStringList{u"False"_qs, u"True"_qs}));
        // Removed so the refusals below are shown to write no new file.
        QVERIFY(QFile::remove(f.path(u"XML/listings.xml"_qs)));
        FixedAdvertiser none{QString()}, unknown{u"ZZ"_qs};
        // An empty code asks for a publication; an unknown one fails and writes no file.
        QVERIFY(!exportListingFeed(*f.dm, f.ui, none));
        QCOMPARE(f.ui.texts().last(), u"Please select a publication"_qs);
        QVERIFY(!exportListingFeed(*f.dm, f.ui, unknown));
        QVERIFY(!QFile::exists(f.path(u"XML/listings.xml"_qs)));
    }

    // Text XML cannot hold, and a CDATA end inside a category, still give well-formed files.
    void feedsStayWellFormed_data() { test::addBackendColumn(); }
    void feedsStayWellFormed() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // ReducePhotos on makes image sources point at the bg_ reduced copies.
        Fixture f(tdb, {{u"HTML"_qs, u"ReducePhotos"_qs, u"1"_qs}});
        QVERIFY(f.dm);
        // Stock Q<1> and fields with controls, markup, a CDATA end and characters beyond Latin-1,
        // plus a CR LF inside equipped-with.
        QVERIFY(f.machine(fields({{"StockNo", u"Q<1>"_qs},
                                  {"MachDescrip", u"Bad\x01 title\x1F"_qs},
                                  {"Category", u"X]]>Y"_qs},
                                  {"SubCategory", u"\u0141\u00f3d\x0B"_qs},
                                  {"EquipedWith", u"line 1\r\nline 2"_qs},
                                  {"Location", u"a\x02<b>"_qs}}),
                          {{u"Spec\x07"_qs, u"a<b"_qs}}));
        QVERIFY(exportEquipmentXml(*f.dm, f.ui) && exportInventoryXml(*f.dm, f.ui) &&
                exportListingFeedAll(*f.dm, f.ui));
        for (const char* name : {"Equipment_Export.xml", "inventory.xml", "listings.xml"}) {
            const QByteArray xml = readFile(f.path(u"XML/"_qs + QString::fromLatin1(name)));
            QVERIFY2(xmlError(xml).isEmpty(),
                     qPrintable(QString::fromLatin1(name) + u": "_qs + xmlError(xml)));
            // In all three files the description loses its control characters and nothing else.
            QCOMPARE(elementTexts(xml, u"description"_qs), QStringList{u"Bad title"_qs});
        }
        const QByteArray listings = readFile(f.path(u"XML/listings.xml"_qs));
        // Decoded values: the CDATA end survives in cat, the vertical tab is dropped from subcat
        // while Ł and ó stay, and city loses its control but keeps its markup as text.
        QCOMPARE(elementTexts(listings, u"cat"_qs), QStringList{u"X]]>Y"_qs});
        QCOMPARE(elementTexts(listings, u"subcat"_qs), QStringList{u"\u0141\u00f3d"_qs});
        QCOMPARE(elementTexts(listings, u"city"_qs), QStringList{u"a<b>"_qs});
        // The stock's < and > are escaped in the file and decoded by the reader, so the last
        // slot's source reads bg_Q<1>_9.jpg.
        QVERIFY(elementTexts(listings, u"source"_qs).contains(u"http://dealer.test/photos/bg_Q<1>_9.jpg"_qs));
    }

    void specificationsXml_data() { test::addBackendColumn(); }
    void specificationsXml() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        const qint64 id = f.machine(fields({{"StockNo", u"P1"_qs}}),
                                    {{u"Swing"_qs, u"13\""_qs}, {u"Bore & <stroke>"_qs, u"2\x01"_qs}});
        QVERIFY(id);
        // With the name given, the file is written to data/P1.xml.
        QVERIFY(exportSpecificationsXml(*f.dm, f.ui, u"P1.xml"_qs));
        const QByteArray xml = readFile(f.path(u"data/P1.xml"_qs));
        const QString m = QString::number(id);
        // One RECORD per specification, numbered from 1 in the order added; & < > are escaped, the
        // quote is not, and the control character is dropped.
        QCOMPARE(xml, crlf({u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_qs, u"<RECORDS>"_qs,
                            u"  <RECORD>"_qs, u"    <MachID>"_qs + m + u"</MachID>"_qs,
                            u"    <Spec_No>1</Spec_No>"_qs, u"    <Specification>Swing</Specification>"_qs,
                            u"    <Description>13\"</Description>"_qs, u"  </RECORD>"_qs, u"  <RECORD>"_qs,
                            u"    <MachID>"_qs + m + u"</MachID>"_qs, u"    <Spec_No>2</Spec_No>"_qs,
                            u"    <Specification>Bore &amp; &lt;stroke&gt;</Specification>"_qs,
                            u"    <Description>2</Description>"_qs, u"  </RECORD>"_qs, u"</RECORDS>"_qs}));
        QVERIFY2(xmlError(xml).isEmpty(), qPrintable(xmlError(xml)));
        QCOMPARE(f.ui.texts().last(), u"P1.xml has been created in "_qs +
                                          QDir::toNativeSeparators(f.home.dir() + u"/"_qs) + u"DATA"_qs);
        // Cancel ends silently; a name with a folder part is refused.
        const qsizetype shown = f.ui.shown().size();
        f.ui.answerInput(std::nullopt);
        QVERIFY(!exportSpecificationsXml(*f.dm, f.ui));
        // Cancelling adds exactly one shown entry, the one with the command's caption, and no
        // further message.
        QCOMPARE(f.ui.shown().size(), shown + 1);
        QCOMPARE(f.ui.shown().last().caption, u"Export Specifications to XML"_qs);
        // A file name with a folder part is refused and nothing lands outside data/.
        QVERIFY(!exportSpecificationsXml(*f.dm, f.ui, u"../P1.xml"_qs));
        QVERIFY(!QFile::exists(f.path(u"P1.xml"_qs)));
    }

    void handbaseFiles_data() { test::addBackendColumn(); }
    void handbaseFiles() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        const qint64 id = f.machine(fields({{"StockNo", u"H1"_qs},
                                            {"MachDescrip", u"Press, 50 ton"_qs},
                                            {"AskingPrice", u"1500.25"_qs},
                                            {"IndepthDescrip", u"Air, clutch"_qs},
                                            {"Status", u"A"_qs},
                                            {"WebGen", true}}),
                                    {{u"Tonnage"_qs, u"50"_qs}});
        QVERIFY(id);
        // The export makes the PDB folder with a message and ends by naming it.
        QVERIFY(exportHandbase(*f.dm, f.ui));
        QVERIFY(f.ui.wasShown(u"PDB subdirectory created"_qs));
        QCOMPARE(f.ui.texts().last(), u"CSV files for HanDBase Import have been created in "_qs +
                                          QDir::toNativeSeparators(f.home.dir() + u"/"_qs) + u"PDB"_qs);
        // First line of a CSV file; splitting on \n leaves the \r of CR LF on it, hence the \r in
        // every expectation below.
        auto header = [&](const char* file) {
            return readFile(f.path(u"PDB/"_qs + QString::fromLatin1(file))).split('\n').value(0);
        };
        QCOMPARE(header("customer.csv"),
                 QByteArray("CustID,Company Name,First Name,Last Name,Address,City,State,Zip,Phone,Mobile "
                            "Phone,Email,Website,,"
                            "Category,Industry,Machines Used,Manufacturers Used,Products,,Notes,,Quoted\r"));
        QCOMPARE(
            header("machine.csv"),
            QByteArray(
                "MachID,Stock #,Machine Description,Category,Subcategory,Subcategory "
                "Sort,Status,Manufacturer,"
                "Model,Serial Number,Age,Indepth Description,Specifications,Equipped With,Purchase Price,"
                "Selling Price,Condition,Location,,Joint Venture With,Percent Ownership,,URL,,Quoted\r"));
        QCOMPARE(header("quotes.csv"),
                 QByteArray("CustID,MachID,Quote Date,Machine Quoted,Quote Amount,Company Name,"
                            "First Name,Last Name,Sales Person,Note\r"));
        QCOMPARE(header("specifications.csv"), QByteArray("MachID,Order,Specification,Value\r"));
        QCOMPARE(header("categories.csv"), QByteArray("Category,Subcategory,UMCC\r"));
        const QList<QByteArray> machine = readFile(f.path(u"PDB/machine.csv"_qs)).split('\n');
        // The description with a comma is quoted, while the in-depth text has its comma dropped
        // instead; 1500.25 lands in Selling Price and Percent Ownership reads 100.
        QCOMPARE(machine.value(1), QByteArray::number(id) +
                                       ",H1,\"Press, 50 ton\",,,,A,,,,,Air clutch,,,,1500.25,,,,,100,,,,\r");
        QCOMPARE(readFile(f.path(u"PDB/specifications.csv"_qs)).split('\n').value(1),
                 QByteArray::number(id) + ",1,Tonnage,50\r");
    }

    // The command line over a demo home: the feeds parse and the e-mail takes the stock numbers given.
    void commandLine() {
        test::TempHome home;
        // Runs the command-line tool on the temporary home and returns its exit code, or -1 if it
        // crashed or was killed, after waiting up to two minutes.
        auto cli = [&](const QStringList& args) {
            QProcess p;
            p.start(QStringLiteral(TRELVAX_BIN_DIR) + u"/trelvax-cli"_qs,
                    QStringList{u"--home"_qs, home.path(u"h"_qs)} + args);
            p.waitForFinished(120000);
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        // A demo home with five contacts and six machines, no photos.
        QCOMPARE(cli({u"demo"_qs, u"--contacts"_qs, u"5"_qs, u"--equipment"_qs, u"6"_qs, u"--no-photos"_qs}),
                 0);
        for (const char* feed : {"equipment", "inventory", "listings"})
            QCOMPARE(cli({u"xml"_qs, QString::fromLatin1(feed)}), 0);
        for (const char* file : {"Equipment_Export.xml", "inventory.xml", "listings.xml"}) {
            const QByteArray xml = readFile(home.path(u"h/XML/"_qs + QString::fromLatin1(file)));
            QVERIFY2(!xml.isEmpty() && xmlError(xml).isEmpty(), file);
        }
        // An unknown publication exits with 1.
        QCOMPARE(cli({u"xml"_qs, u"listings"_qs, u"--pub"_qs, u"NO-SUCH"_qs}), 1);
        QCOMPARE(cli({u"email-doc"_qs, u"Two"_qs, u"--style"_qs, u"list"_qs, u"--stock"_qs, u"1002,1001"_qs}),
                 0);
        const QByteArray doc = readFile(home.path(u"h/email/Two.htm"_qs));
        // Two stock numbers given, two entries in the e-mail page, one h5 heading each.
        QCOMPARE(doc.count("<h5 align=left>"), 2);
        // A stock number not in the demo data exits with 1.
        QCOMPARE(cli({u"email-doc"_qs, u"--stock"_qs, u"NOPE"_qs}), 1);
        QCOMPARE(cli({u"handbase"_qs}), 0);
        QVERIFY(QFile::exists(home.path(u"h/PDB/categories.csv"_qs)));
    }
};

// QCoreApplication-based main; these tests need no GUI.
QTEST_GUILESS_MAIN(TestListings)
#include "tst_listings.moc"
