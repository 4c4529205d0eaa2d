// The website run end to end over an in-memory source: every page compared byte for byte with
// the page put together here from the literal texts of the page layouts.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <functional>

#include "inifile.h"
#include "makertexts.h"
#include "memorywebsitesource.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "websitegenerator.h"

using namespace trelvax;

namespace {

using Lines = QList<QByteArray>;

// First line of every expected page, in both the list layouts and the equipment layout.
const QByteArray kDoctype =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
    "\"https://www.w3.org/TR/html4/loose.dtd\">";
// The company name as single-byte text, matching the value Site writes into the settings. Pages
// are compared byte for byte, so the generator must write this name in that same single-byte
// encoding rather than as UTF-8.
const QByteArray kCompany = "M\xfcller Machinery";
const QByteArray kUrl = "https://www.mueller.example";
// Eight non-breaking spaces separate the fields of a list-style row. The six in kNb6 separate
// photo links on equipment pages, and also serial number from age.
const QByteArray kS8 = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
const QByteArray kNb6 = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
// The date Site::run hands to setToday, in the form the "Last Updated On" lines print it.
const QByteArray kDate = "03/07/2026";

// Converts the maker texts the same way the expected pages need them, so the tests never hard-code
// those texts.
QByteArray latin1(const QString& s) {
    return s.toLatin1();
}

// Joins the lines with CRLF and also ends the last line with CRLF, so the generator must terminate
// every line, the final one included. Example: {"a", "b"} becomes "a\r\nb\r\n".
QByteArray page(const Lines& lines) {
    return lines.join("\r\n") + "\r\n";
}

// Reports the first line where the two texts differ.
bool sameText(const QByteArray& actual, const QByteArray& expected, QByteArray* why) {
    if (actual == expected) return true;
    // Splitting on '\n' alone leaves each '\r' on its line, so a line that differs only in its
    // ending still shows up as a difference. The trailing CRLF leaves one empty last piece on each
    // side.
    const Lines a = actual.split('\n'), e = expected.split('\n');
    // Walks to the longer of the two lists. Where one text has run out, its side reads "<end of
    // file>", so a missing or extra tail is reported at its first line.
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QByteArray la = i < a.size() ? a[i] : QByteArray("<end of file>");
        const QByteArray le = i < e.size() ? e[i] : QByteArray("<end of file>");
        if (la != le) {
            *why = "line " + QByteArray::number(i + 1) + "\n  actual:   " + la + "\n  expected: " + le;
            return false;
        }
    }
    *why = "the texts differ";
    return false;
}
// Wrapped in do/while(0) so the macro acts as a single statement after an if. QVERIFY2 returns
// from the enclosing function on failure, so this macro fits only in void test slots. On failure
// the message is the first differing line with both versions.
#define COMPARE_TEXT(actual, expected)                                     \
    do {                                                                   \
        QByteArray why_;                                                   \
        QVERIFY2(sameText((actual), (expected), &why_), why_.constData()); \
    } while (0)

// The beginning of the index (category empty) and category pages.
Lines listPageBeginning(const QByteArray& category, const Lines& css = {}, const Lines& header = {}) {
    const bool index = category.isEmpty();
    const QByteArray p = index ? "" : "../";
    // This same text fills the description meta, and on category pages the title as well.
    const QByteArray inventory = index ? kCompany + " Inventory" : kCompany + ": " + category + " Inventory";
    Lines l{kDoctype, "<HTML>", "<HEAD>",
            "<TITLE>" + (index ? kCompany + " Inventory Index" : inventory) + "</TITLE>",
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"};
    l += css;
    l += Lines{"<meta HTTP-EQUIV=\"resource-type\" content=\"document\">",
               "<meta HTTP-EQUIV=\"Pragma\" content=\"no-cache\">",
               "<meta HTTP-EQUIV=\"expires\" content=\"-1\">",
               "<meta name=\"description\" content=\"" + inventory + "\">",
               "<meta name=\"keywords\" content=\"" + kCompany + ", " +
                   (index ? QByteArray() : category + ", ") + "trelvax, used lathes\">",
               "<meta name=\"generator\" content=\"Trelvax 7.9.2.8\">",
               "<meta name=\"copyright\" content=\"" + latin1(MakerTexts::copyright()) + "\">",
               "<meta name=\"robots\" content=\"follow, index\">",
               ""};
    // One comment line per maker text, with five spaces after "<!--". Equipment pages use a
    // different spacing for the same texts.
    for (const QString& c : MakerTexts::comments()) l += "<!--     " + latin1(c) + " -->";
    l += Lines{"", "</HEAD>",
               "<BODY TEXT=\"#000000\" LINK=\"#FF0000\" VLINK=\"#505050\" BGCOLOR=\"#FFFFFF\" BACKGROUND=\"" +
                   p + "bground.gif\">"};
    // The two layouts place the header fragment on opposite sides of the FONT tag: the index puts
    // it after, category pages put it before.
    if (index) {
        l += "<FONT FACE=\"Verdana\">";
        l += header;
    } else {
        l += header;
        l += "<FONT FACE=\"Verdana\">";
    }
    // The banner alt text ends in ":" on the index and in ": <category>" on category pages; "
    // inventory" follows in both.
    const QByteArray alt = index ? kCompany + ":" : kCompany + ": " + category;
    l += Lines{"<CENTER><A HREF=\"" + kUrl + "\">",
               "<IMG BORDER=\"0\" SRC=\"" + p + "banner.gif\" ALT=\"" + alt + " inventory\"></A></CENTER>"};
    return l;
}

// The six address lines in the order the settings describe them: company, street, city with state
// and zip, phone, fax, email. Tests drop entries by position: index 3 is the phone, index 4 the
// fax.
const Lines kAllAddressLines{
    "<Center>" + kCompany + "</Center>",
    "<Center>1 Mill Road</Center>",
    "<Center>Springfield, IL 62701</Center>",
    "<Center>(217) 555-0100</Center>",
    "<Center>(217) 555-0101</Center>",
    "<Center><a href=\"mailto:sales@mueller.example\">sales@mueller.example</a></Center>"};

// Builds the tail shared by index and category pages: button bar, logo, address, credit line, then
// a second HEAD block after BODY. Pass creditLink false when the HTML/link setting is "No"; the
// credit then appears as plain text.
Lines listPageEnding(const QByteArray& category, const QByteArray& buttonBar,
                     const Lines& address = kAllAddressLines, bool creditLink = true) {
    const bool index = category.isEmpty();
    const QByteArray p = index ? "" : "../";
    const QByteArray alt = index ? kCompany + ":" : kCompany + ": " + category;
    Lines l{buttonBar, "<CENTER><A HREF=\"" + kUrl + "\"><IMG BORDER=\"0\" SRC=\"" + p + "logo.gif\" ALT=\"" +
                           alt + " inventory\"></A></CENTER>"};
    l += address;
    l += "<Br><Br>";
    const QByteArray credit = latin1(MakerTexts::credit());
    l +=
        "<p align=\"center\"><font size=\"1\"><b><i>" +
        (creditLink ? "<a href=\"" + latin1(MakerTexts::website()) + "\" TARGET=\"_blank\">" + credit + "</a>"
                    : credit) +
        "</i></b></font></p>";
    l += Lines{"</BODY>",
               "<HEAD>",
               "<meta HTTP-EQUIV=\"Pragma\" content=\"no-cache\">",
               "<meta HTTP-EQUIV=\"expires\" content=\"-1\">",
               "</HEAD>",
               "</HTML>"};
    return l;
}

// Category-page buttons, all relative to the parent folder. The closing "</P><CENTER>" is the
// anchor that detailStyleCategoryPage replaces to insert its cart and misc buttons.
const QByteArray kCategoryButtons =
    "<P><CENTER><A HREF=" + kUrl +
    "><img alt=Home align=bottom src=../home.gif BORDER=0></A>"
    "<A href=../contact.htm><img alt=Contact align=bottom src=../contact.gif BORDER=0></A>"
    "<A href=../machines.htm><img alt=Index align=bottom src=../index.gif BORDER=0></A></P><CENTER>";

// The cart script block. It appears before every quote form: once per row on cart-enabled detail
// pages, and before each cart form on equipment pages.
const Lines kCartScript{"<SCRIPT SRC=\"../language-en.js\"></SCRIPT>",
                        "<SCRIPT SRC=\"../nopcart.js\">",
                        "//=====================================================================||",
                        "//               NOP Design JavaScript Shopping Cart                   ||",
                        "//---------------------------------------------------------------------||",
                        latin1(MakerTexts::cartCreditLine()),
                        "//=====================================================================||",
                        "</SCRIPT>",
                        "<!--Shopping Cart Begin-->"};

// The stock text fills both machId and stockNo. sort becomes subCatSort, which list-style rows
// print as their size field, for example "10 x 54".
WebEquipment machine(const QString& stock, const QString& category, const QString& sub, const QString& title,
                     const QString& mfr = {}, const QString& model = {}, const QString& sort = {}) {
    WebEquipment m;
    m.machId = stock;
    m.stockNo = stock;
    m.category = category;
    m.subCategory = sub;
    m.machDescrip = title;
    m.manufacturer = mfr;
    m.model = model;
    m.subCatSort = sort;
    return m;
}

// A dealer's home with its settings, photo store and an in-memory inventory.
class Site {
public:
    // Settings are buffered with auto flush off and written with a single flush at the end. Tests
    // then override single keys through set().
    Site() {
        IniFile ini(path(u"trelvaxall.ini"_qs));
        ini.setAutoFlush(false);
        ini.writeString(u"Address"_qs, u"Company"_qs, u"M\u00fcller Machinery"_qs);
        ini.writeString(u"Address"_qs, u"Street"_qs, u"1 Mill Road"_qs);
        ini.writeString(u"Address"_qs, u"City"_qs, u"Springfield"_qs);
        ini.writeString(u"Address"_qs, u"State"_qs, u"IL"_qs);
        ini.writeString(u"Address"_qs, u"Zip"_qs, u"62701"_qs);
        ini.writeString(u"Address"_qs, u"Phone"_qs, u"(217) 555-0100"_qs);
        ini.writeString(u"Address"_qs, u"Fax"_qs, u"(217) 555-0101"_qs);
        ini.writeString(u"Email"_qs, u"Address"_qs, u"sales@mueller.example"_qs);
        // The home link target for banners, logos and the Home button, and the base of the page
        // addresses recorded in youTubeEmbedded.
        ini.writeString(u"Website"_qs, u"URL"_qs, QString::fromLatin1(kUrl));
        ini.writeString(u"HTML"_qs, u"content"_qs, u"used lathes"_qs);
        ini.writeString(u"HTML"_qs, u"font"_qs, u"Verdana"_qs);
        // Target of the misc button, which appears when a layout's MiscBut preference is "Yes".
        ini.writeString(u"HTML"_qs, u"miscpage"_qs, u"specials.htm"_qs);
        ini.writeInteger(u"Color"_qs, u"Lcolor"_qs, 255);
        ini.flush();
    }

    // path is relative to the temporary home. out is relative to its html folder, where pages land
    // unless the WebDrive settings move them; detailStyleCategoryPage reads "../site/..." through
    // out for that reason.
    QString path(const QString& rel) const { return m_home.path(rel); }
    QString out(const QString& rel) const { return m_home.path(u"html/"_qs + rel); }
    // Opens the settings file afresh on each call, so the value is on disk before run(). A failing
    // QVERIFY here returns from this helper only; QTest still records the failure.
    void set(const QString& section, const QString& key, const QString& value) {
        QVERIFY(IniFile(path(u"trelvaxall.ini"_qs)).writeString(section, key, value));
    }
    // Writes a solid-colour JPEG of the given size into the output photos folder, creating the
    // folder first. The default size is 64 by 48.
    void photo(const QString& name, QSize size = QSize(64, 48)) {
        QDir().mkpath(out(u"photos"_qs));
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        QVERIFY(img.save(out(u"photos/"_qs + name), "JPEG"));
    }
    // Writes raw bytes under the home folder, creating parent folders first. Tests use it for
    // layout fragments, fake videos and a photo that is not an image.
    void file(const QString& rel, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path(rel)).path());
        QFile f(path(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing page yields a marker naming it, so COMPARE_TEXT reports the absent file on its
    // first line instead of comparing against empty text.
    QByteArray read(const QString& outRel) const {
        QFile f(out(outRel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + outRel.toLatin1() + ">");
    }
    // Each call builds a new generator on the same source and ui, so their counters and recorded
    // texts accumulate across runs. Fixing today keeps "Last Updated On" equal to kDate.
    WebsiteRunResult run() {
        WebsiteGenerator g(m_home.home(), source, ui);
        g.setToday(QDate(2026, 3, 7));
        return g.run();
    }

    // Public so tests can fill categories, equipment and specs before run() and read the calls and
    // addresses it recorded afterwards.
    MemoryWebsiteSource source;
    ScriptedUi ui;

private:
    // The temporary home holding the settings file, layout fragments and output folders for this
    // Site.
    test::TempHome m_home;
};

}  // namespace

class TestWebsitePages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void indexPage();
    void listStyleCategoryPage_data();
    void listStyleCategoryPage();
    void adLineCategoryPage_data();
    void adLineCategoryPage();
    void detailStyleCategoryPage_data();
    void detailStyleCategoryPage();
    void equipmentPageWithPhotosLightboxAndMailLink();
    void equipmentPageWithFormMailWithoutLightbox();
    void equipmentPageWithCartOutsideAnyCategory();
    void runStopsOnErrors_data();
    void runStopsOnErrors();
    void unsafeNamesAreRefused();
    void secondRunInsideTheFirstDoesNothing();
};

// With gencategories "0" the index is expected in delete_me.htm and machines.htm must not exist,
// while category and equipment pages are still written.
void TestWebsitePages::indexPage() {
    Site site;
    site.set(u"HTML"_qs, u"gencategories"_qs, u"0"_qs);
    // Fax "No" drops the fax line from the index address; MiscBut "Yes" adds the specials button,
    // which has no alt text.
    site.set(u"Index Prefs"_qs, u"Fax"_qs, u"No"_qs);
    site.set(u"Index Prefs"_qs, u"MiscBut"_qs, u"Yes"_qs);
    // The style fragment has CRLF lines, and each becomes its own line on the page. Its non-ASCII
    // byte must come through unchanged.
    site.file(u"css_i.txt"_qs, "<style>\r\nbody { font-family: caf\xe9; }\r\n</style>");
    // This fragment ends in a bare LF. It is expected as one line between the centred paragraph
    // tags, with no empty line for its trailing newline.
    site.file(u"Middle_I.txt"_qs, "<b>Open Saturdays</b>\n");
    // Each pair is a category name and its directory. The directory "Lasers" is used as stored for
    // the folder, while the index link to it is lowercased.
    site.source.cats = {
        {u"3D Printers"_qs, u"printers"_qs}, {u"Lasers"_qs, u"Lasers"_qs}, {u"Lathes"_qs, u"lathes"_qs}};
    // M-1's category "Mills" has no entry in cats, so it appears on no list, though its equipment
    // page is still written.
    site.source.equipment = {machine(u"L-1"_qs, u"Lasers"_qs, u"CO2"_qs, u"Laser"_qs),
                             machine(u"T-1"_qs, u"Lathes"_qs, u"Engine"_qs, u"Lathe"_qs),
                             machine(u"P-1"_qs, u"3D Printers"_qs, u"FDM"_qs, u"Printer"_qs),
                             machine(u"M-1"_qs, u"Mills"_qs, u"Vertical"_qs, u"Mill"_qs)};
    const WebsiteRunResult r = site.run();
    QVERIFY2(r.ok, qPrintable(r.error));

    // The letter bar runs from A through W whatever categories exist. Each letter links to its
    // lowercase anchor: char(c + 32) turns 'A' (65) into 'a' (97).
    QByteArray letters = "<p><center>";
    for (char c = 'A'; c <= 'W'; ++c) {
        if (c != 'A') letters += " | ";
        letters += "<a href=#" + QByteArray(1, char(c + 32)) + ">" + QByteArray(1, c) + "</a>";
    }
    letters += "</center></p>";
    Lines expected = listPageBeginning({}, {"<style>", "body { font-family: caf\xe9; }", "</style>"});
    // Each category's anchor is its first character lowercased: "3" for "3D Printers", "l" for
    // both Lasers and Lathes, so two anchors share one name.
    expected += Lines{"<CENTER><H3>Last Updated On " + kDate + "</H3></CENTER>",
                      letters,
                      "<p align=\"center\"><br>",
                      "<b>Open Saturdays</b>",
                      "</p>",
                      "<P><H3>Please take a few moments to explore our machinery inventory:</H3></P>",
                      "<UL>",
                      "<P><H4><IMG SRC=bullet.gif ALT=\"\">&nbsp;&nbsp;&nbsp;<A name=3></A><A "
                      "HREF=\"printers/printers.htm\">3D Printers</A></H4></P>",
                      "<P><H4><IMG SRC=bullet.gif ALT=\"\">&nbsp;&nbsp;&nbsp;<A name=l></A><A "
                      "HREF=\"lasers/lasers.htm\">Lasers</A></H4></P>",
                      "<P><H4><IMG SRC=bullet.gif ALT=\"\">&nbsp;&nbsp;&nbsp;<A name=l></A><A "
                      "HREF=\"lathes/lathes.htm\">Lathes</A></H4></P>",
                      "</UL>"};
    Lines address = kAllAddressLines;
    address.removeAt(4);  // no fax
    expected +=
        listPageEnding({},
                       "<P><CENTER><A HREF=" + kUrl +
                           "><img alt=Home align=bottom src=home.gif BORDER=0></A>"
                           "<A href=contact.htm><img alt=Contact align=bottom src=contact.gif BORDER=0></A>"
                           "<A href=specials.htm><img align=bottom src=miscbut.gif BORDER=0></A></P><CENTER>",
                       address);
    COMPARE_TEXT(site.read(u"delete_me.htm"_qs), page(expected));
    QVERIFY(!QFile::exists(site.out(u"machines.htm"_qs)));

    // Category pages are written into their folders as stored; the machine whose category has
    // no directory is on no list, its page lands in the output folder itself.
    for (const char* f :
         {"printers/printers.htm", "Lasers/Lasers.htm", "lathes/lathes.htm", "Lasers/l-1.htm", "m-1.htm"}) {
        QVERIFY2(QFile::exists(site.out(QString::fromLatin1(f))), f);
    }
    // Three category pages and four equipment pages, so M-1 counts even though no list shows it.
    QCOMPARE(r.categoryPages, 3);
    QCOMPARE(r.equipmentPages, 4);
    // Category buttons still point at machines.htm, even though this run wrote the index under
    // another name.
    QVERIFY(site.read(u"lathes/lathes.htm"_qs).contains("<A href=../machines.htm>"));
    // The page address recorded per machine is URL + "/" + directory + "/" + file. With no
    // directory the two slashes meet: "//m-1.htm".
    QCOMPARE(site.source.youTubeEmbedded.value(u"M-1"_qs), QString::fromLatin1(kUrl + "//m-1.htm"));
    QCOMPARE(site.source.youTubeEmbedded.value(u"L-1"_qs), QString::fromLatin1(kUrl + "/Lasers/l-1.htm"));

    // out(QString()) ends in a separator; chopped(1) drops it to give the output folder as the
    // first message prints it.
    const QString html = QDir::toNativeSeparators(site.out(QString()).chopped(1));
    // Expected message order: the output folder by full path, then each category subfolder by
    // directory name, photos and videos by full path, and Photos_th by name alone. The end message
    // comes last.
    QCOMPARE(site.ui.texts(),
             (QStringList{html + u" directory created"_qs, u"printers subdirectory created"_qs,
                          u"Lasers subdirectory created"_qs, u"lathes subdirectory created"_qs,
                          QDir::toNativeSeparators(html + u"/photos"_qs) + u" subdirectory created"_qs,
                          u"Photos_th subdirectory created"_qs,
                          QDir::toNativeSeparators(html + u"/videos"_qs) + u" subdirectory created"_qs,
                          u"HTML Files Generated!"_qs}));
    // The expected progress maximum of six, written as four equipment pages plus three categories
    // less one.
    QCOMPARE(site.ui.progressMax(), 4 + 3 - 1);
    // After the run the progress bar is back at zero, busy markers are balanced, and the source
    // was opened and closed once.
    QVERIFY(site.ui.progressResets() >= 1);
    QCOMPARE(site.ui.progressPosition(), 0);
    QCOMPARE(site.ui.busyDepth(), 0);
    QCOMPARE(site.source.beginCalls, 1);
    QCOMPARE(site.source.endCalls, 1);

    // A second run finds everything in place and announces nothing but the end.
    site.ui.clear();
    QVERIFY(site.run().ok);
    QCOMPARE(site.ui.texts(), QStringList{u"HTML Files Generated!"_qs});
}

// The list style: rows T-1 and T-3 have a photo on the site (camera), T-2 has none.
void TestWebsitePages::listStyleCategoryPage_data() {
    // ShowSort and ShowModel are "Yes"/"No" texts, and reduce selects ReducePhotos. rows holds the
    // three expected row lines in page order: T-1, T-2, T-3.
    QTest::addColumn<QString>("showSort");
    QTest::addColumn<QString>("showModel");
    QTest::addColumn<bool>("reduce");
    QTest::addColumn<Lines>("rows");
    // The start of each row, up to the title inside the page link. Each row then decides where the
    // link closes.
    const QByteArray start1 =
        "<P><H5>" + kS8 +
        "<IMG SRC=../bullet.gif ALT=\"\">&nbsp;&nbsp;&nbsp;<A HREF=\"t-1.htm\">20\" Engine Lathe";
    const QByteArray start2 =
        "<P><H5>" + kS8 +
        "<IMG SRC=../bullet.gif ALT=\"\">&nbsp;&nbsp;&nbsp;<A HREF=\"t-2.htm\">Toolroom Lathe";
    const QByteArray start3 =
        "<P><H5>" + kS8 +
        "<IMG SRC=../bullet.gif ALT=\"\">&nbsp;&nbsp;&nbsp;<A HREF=\"t-3.htm\">Turret Lathe";
    // Photo links are lowercased whatever the stored file's case: T-1.JPG is linked as "t-1.jpg".
    // With reduced photos the target gains a "bg_" prefix.
    auto camera = [&](const QByteArray& photo) {
        return kS8 + "<A HREF=\"../photos/" + photo +
               "\"><IMG SRC=../photo.gif ALT=\"view a photo\" Border=\"0\"></A></H5></P>";
    };
    // Row fields appear in the order manufacturer, model, sort text, then the stock number in
    // "(#...)". Rows without a photo close with "</H5></P>" directly.
    QTest::newRow("sort and model") << u"Yes"_qs << u"Yes"_qs << false
                                    << Lines{start1 + "</A>" + kS8 + "LeBlond" + kS8 + "Regal" + kS8 +
                                                 "10 x 54" + kS8 + "(#T-1)" + camera("t-1.jpg"),
                                             start2 + "</A>" + kS8 + "Monarch" + kS8 + "10EE" + kS8 +
                                                 "16 x 30" + kS8 + "(#T-2)</H5></P>",
                                             start3 + "</A>" + kS8 + "Warner" + kS8 + "No. 3" + kS8 + "3" +
                                                 kS8 + "(#T-3)" + camera("t-3.jpg")};
    QTest::newRow("sort only") << u"Yes"_qs << u"No"_qs << false
                               << Lines{
                                      start1 + "</A>" + kS8 + "10 x 54" + kS8 + "(#T-1)" + camera("t-1.jpg"),
                                      start2 + "</A>" + kS8 + "16 x 30" + kS8 + "(#T-2)</H5></P>",
                                      start3 + "</A>" + kS8 + "3" + kS8 + "(#T-3)" + camera("t-3.jpg")};
    // Only this row closes T-2's link after the stock number instead of after the title: the
    // photo-less row under reduced photos with the sort hidden.
    QTest::newRow("model only, reduced photos")
        << u"No"_qs << u"Yes"_qs << true
        << Lines{start1 + "</A>" + kS8 + "LeBlond" + kS8 + "Regal" + kS8 + "(#T-1)" + camera("bg_t-1.jpg"),
                 start2 + kS8 + "Monarch" + kS8 + "10EE" + kS8 + "(#T-2)</A></H5></P>",
                 start3 + "</A>" + kS8 + "Warner" + kS8 + "No. 3" + kS8 + "(#T-3)" + camera("bg_t-3.jpg")};
    QTest::newRow("neither") << u"No"_qs << u"No"_qs << false
                             << Lines{start1 + "</A>" + kS8 + "(#T-1)" + camera("t-1.jpg"),
                                      start2 + "</A>" + kS8 + "(#T-2)</H5></P>",
                                      start3 + "</A>" + kS8 + "(#T-3)" + camera("t-3.jpg")};
}

void TestWebsitePages::listStyleCategoryPage() {
    QFETCH(QString, showSort);
    QFETCH(QString, showModel);
    QFETCH(bool, reduce);
    QFETCH(Lines, rows);
    Site site;
    // Phone "No" under Cat Prefs drops the phone line, and link "No" makes the credit plain text;
    // both are reflected in listPageEnding's arguments.
    site.set(u"HTML"_qs, u"ShowSort"_qs, showSort);
    site.set(u"HTML"_qs, u"ShowModel"_qs, showModel);
    site.set(u"HTML"_qs, u"ReducePhotos"_qs, reduce ? u"1"_qs : u"0"_qs);
    site.set(u"Cat Prefs"_qs, u"Phone"_qs, u"No"_qs);
    site.set(u"HTML"_qs, u"link"_qs, u"No"_qs);
    // The two photos differ in case, and both must still be found for T-1 and T-3.
    site.photo(u"T-1.JPG"_qs);
    site.photo(u"t-3.jpg"_qs);
    // The category header fragment is spliced before the FONT tag.
    site.file(u"header_c.txt"_qs, "<div class=top>");
    site.source.cats = {{u"Lathes"_qs, u"lathes"_qs}};
    // The source lists T-3, T-2, T-1, but the page groups rows by subcategory, Engine before
    // Turret, with T-1 ahead of T-2.
    site.source.equipment = {machine(u"T-3"_qs, u"Lathes"_qs, u"Turret"_qs, u"Turret Lathe"_qs, u"Warner"_qs,
                                     u"No. 3"_qs, u"3"_qs),
                             machine(u"T-2"_qs, u"Lathes"_qs, u"Engine"_qs, u"Toolroom Lathe"_qs,
                                     u"Monarch"_qs, u"10EE"_qs, u"16 x 30"_qs),
                             machine(u"T-1"_qs, u"Lathes"_qs, u"Engine"_qs, u"20\" Engine Lathe"_qs,
                                     u"LeBlond"_qs, u"Regal"_qs, u"10 x 54"_qs)};
    QVERIFY(site.run().ok);

    Lines expected = listPageBeginning("Lathes", {}, {"<div class=top>"});
    // The subcategory index links lowercase anchors and ends with an HR line in this style; the
    // detail style has no HR there.
    expected += Lines{
        "<Center><H1>Lathes</H1></Center>",
        "<Center><H3>Last Updated On " + kDate + "</H3></Center>",
        "<P><NOBR><H4>",
        "<A HREF=\"#engine\">Engine</A><BR>",
        "<A HREF=\"#turret\">Turret</A><BR>",
        "<HR>",
        "</H4></NOBR></P>",
        "<P><H4><IMG SRC=../tbullet.gif ALT=\"\"><A name=\"engine\"></A>&nbsp;&nbsp;&nbsp;Engine</H4></P>",
        rows[0],
        rows[1],
        "<P><H4><IMG SRC=../tbullet.gif ALT=\"\"><A name=\"turret\"></A>&nbsp;&nbsp;&nbsp;Turret</H4></P>",
        rows[2]};
    Lines address = kAllAddressLines;
    address.removeAt(3);  // no phone
    expected += listPageEnding("Lathes", kCategoryButtons, address, false);
    COMPARE_TEXT(site.read(u"lathes/lathes.htm"_qs), page(expected));
}

void TestWebsitePages::adLineCategoryPage_data() {
    // PhotoLink and ShowCamera select the three forms of T-1's ending; T-2 has no photo, so its
    // ending is fixed.
    QTest::addColumn<QString>("photoLink");
    QTest::addColumn<QString>("showCamera");
    QTest::addColumn<QByteArray>("camera1");  // tail of T-1's line
    const QByteArray none = "</A></td></H5></P></tr>";
    // PhotoLink "1": the page link closes after the ad line, and the camera links the photo on its
    // own.
    QTest::newRow("camera links the photo")
        << u"1"_qs << u"Yes"_qs
        << QByteArray(
               "</A>&nbsp;&nbsp;<A HREF=\"../photos/t-1.jpg\"><IMG SRC=../photo.gif ALT=\"view a photo\" "
               "Border=\"0\"></A></td></H5></P></tr>");
    // PhotoLink "0": the camera sits inside the page link, with a details alt text, and no photo
    // link is written.
    QTest::newRow("camera inside the page link")
        << u"0"_qs << u"Yes"_qs
        << QByteArray(
               "&nbsp;&nbsp;<IMG SRC=../photo.gif ALT=\"view machine details\" "
               "Border=\"0\"></A></td></H5></P></tr>");
    QTest::newRow("no camera") << u"1"_qs << u"No"_qs << none;
}

void TestWebsitePages::adLineCategoryPage() {
    QFETCH(QString, photoLink);
    QFETCH(QString, showCamera);
    QFETCH(QByteArray, camera1);
    Site site;
    // UseAdLine replaces the title with the ad line and puts each subcategory's rows in a table
    // closed by two breaks. LastupCat "No" removes the "Last Updated" line.
    site.set(u"HTML"_qs, u"UseAdLine"_qs, u"1"_qs);
    site.set(u"HTML"_qs, u"PhotoLink"_qs, photoLink);
    site.set(u"HTML"_qs, u"ShowCamera"_qs, showCamera);
    site.set(u"HTML"_qs, u"LastupCat"_qs, u"No"_qs);
    site.photo(u"t-1.jpg"_qs);
    site.source.cats = {{u"Lathes"_qs, u"lathes"_qs}};
    WebEquipment t1 = machine(u"T-1"_qs, u"Lathes"_qs, u"Engine"_qs, u"Lathe one"_qs);
    t1.adLine = u"1979 LeBlond 20x54 lathe"_qs;
    WebEquipment t2 = machine(u"T-2"_qs, u"Lathes"_qs, u"Turret"_qs, u"Lathe two"_qs);
    t2.adLine = u"Warner No. 3 turret"_qs;
    site.source.equipment = {t1, t2};
    QVERIFY(site.run().ok);

    const QByteArray rowStart =
        "<tr><td width=\"5%\" valign=\"top\">&nbsp;&nbsp;&nbsp;&nbsp;<IMG SRC=../bullet.gif "
        "ALT=\"\"></td><td><P><H5><A HREF=\"";
    Lines expected = listPageBeginning("Lathes");
    expected += Lines{
        "<Center><H1>Lathes</H1></Center>",
        "<P><NOBR><H4>",
        "<A HREF=\"#engine\">Engine</A><BR>",
        "<A HREF=\"#turret\">Turret</A><BR>",
        "<HR>",
        "</H4></NOBR></P>",
        "<P><H4><IMG SRC=../tbullet.gif ALT=\"\"><A name=\"engine\"></A>&nbsp;&nbsp;&nbsp;Engine</H4></P>",
        "<table border=\"0\" width=\"100%\">",
        rowStart + "t-1.htm\">1979 LeBlond 20x54 lathe" + camera1,
        "</table><br><br>",
        "<P><H4><IMG SRC=../tbullet.gif ALT=\"\"><A name=\"turret\"></A>&nbsp;&nbsp;&nbsp;Turret</H4></P>",
        "<table border=\"0\" width=\"100%\">",
        rowStart + "t-2.htm\">Warner No. 3 turret</A></td></H5></P></tr>",
        "</table><br><br>"};
    expected += listPageEnding("Lathes", kCategoryButtons);
    COMPARE_TEXT(site.read(u"lathes/lathes.htm"_qs), page(expected));
}

// The detail style. T-1, T-3 and T-4 have photos in the store; T-2 and T-5 have none.
void TestWebsitePages::detailStyleCategoryPage_data() {
    // cart switches between two settings sets in detailStyleCategoryPage; rows holds the full
    // expected body between the subcategory index and the ending.
    QTest::addColumn<bool>("cart");
    QTest::addColumn<Lines>("rows");
    // Each subcategory opens with a one-pixel coloured table bar that holds its anchor and bold
    // name.
    const Lines bar = {"<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"1\">",
                       "<tr>", "<td width=\"100%\" height=\"1\" bgcolor=\"#006889\">"};
    const Lines barEnd = {"</tr>", "</table>"};
    const QByteArray tableStart =
        "<P><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">";
    const QByteArray cell = "<tr><td width=\"27%\"><p align=\"center\">";
    const QByteArray right = "<td width=\"73%\" valign=\"top\">";
    const Lines rowEnd = {"</p></td>", "</tr></table></P><hr>"};
    // The details form posts to the machine's page, named by the lowercase stock number.
    auto details = [](const QByteArray& stock) {
        return Lines{"<br>",
                     "&nbsp;<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: "
                     "collapse\" bordercolor=\"#111111\" width=\"100%\">",
                     "<tr>",
                     "<td width=\"22%\">",
                     "<FORM NAME=specs ACTION=\"" + stock + ".htm\"><p>",
                     "<input type=submit value=\"Click here for details\"></p>",
                     "</form>",
                     "</td>"};
    };
    // Without the cart, the details form closes its table at once.
    auto plainForms = [&](const QByteArray& stock) { return details(stock) + Lines{"</tr>", "</table>"}; };
    // The cart form keeps the stock number's case in ID_NUM, while the details form gets it
    // lowercased. NAME is "<category>: <title>" with the title's double quote dropped, for example
    // "Lathes: 20 Engine Lathe".
    auto cartForms = [&](const QByteArray& stock, const QByteArray& name) {
        return kCartScript + details(stock.toLower()) +
               Lines{"<td width=\"68%\">",
                     "<FORM NAME=order ACTION=\"../cart.htm\" onSubmit=\"return AddToCart(this);\">",
                     "<input type=submit value=\"Click here to request a quote\">",
                     "<input type=hidden name=QUANTITY value=\"1\">",
                     "<input type=hidden name=ID_NUM value=\"" + stock + "\">",
                     "<input type=hidden name=NAME value=\"" + name + "\">",
                     "<input type=hidden name=SHIPPING value=\"0.00\">",
                     "<input type=hidden name=PRICE value=\"0.00\">",
                     "</FORM>",
                     "<!-- Shopping Cart End -->",
                     "</td>",
                     "</tr>",
                     "</table>"};
    };

    // Photo link on, reduced photos, titles, manufacturer and model, prices.
    Lines rows = bar + Lines{"<A name=\"engine\"></A>&nbsp;&nbsp;&nbsp;<b>Engine</b></td>"} + barEnd;
    // A row with a photo links the reduced photo around its thumbnail and lists Mfg, Model and
    // Stock# in that order, leaving out empty ones (T-3 has no Model, T-4 no Mfg).
    rows +=
        Lines{tableStart,
              cell,
              "<A HREF=\"../photos/bg_t-1.jpg\"><img border=\"0\" src=\"../photos_th/th_t-1.jpg\" ALT=\"view "
              "photo\"></A></td>",
              right,
              "<A HREF=\"t-1.htm\"><H4>20\" Engine Lathe</H4></a><p>",
              "<b>Mfg:</b> LeBlond&nbsp;&nbsp;&nbsp;<b>Model:</b> Regal&nbsp;&nbsp;&nbsp;<b>Stock#:</b> T-1"};
    rows += plainForms("t-1") + rowEnd;
    // A row without a photo has an empty left cell, shows the price, and lists Stock#, Mfg and
    // Model, printing them even when empty (see T-5).
    rows +=
        Lines{tableStart,
              cell,
              "</td>",
              right,
              "<A HREF=\"t-2.htm\"><H4>Toolroom Lathe</H4></a><p>",
              "<b>Price: </b>$12,500.5<br><br>",
              "<b>Stock#:</b> T-2&nbsp;&nbsp;&nbsp;<b>Mfg:</b> Monarch&nbsp;&nbsp;&nbsp;<b>Model:</b> 10EE"};
    rows += plainForms("t-2") + rowEnd;
    rows += bar + Lines{"<A name=\"turret\"></A>&nbsp;&nbsp;&nbsp;<b>Turret</b></td>"} + barEnd;
    rows += Lines{tableStart,
                  cell,
                  "<A HREF=\"../photos/bg_t-3.jpg\"><img border=\"0\" src=\"../photos_th/th_t-3.jpg\" "
                  "ALT=\"view photo\"></A></td>",
                  right,
                  "<A HREF=\"t-3.htm\"><H4>Turret Lathe</H4></a><p>",
                  "<b>Mfg:</b> Warner&nbsp;&nbsp;&nbsp;<b>Stock#:</b> T-3"};
    rows += plainForms("t-3") + rowEnd;
    rows += Lines{tableStart,
                  cell,
                  "<A HREF=\"../photos/bg_t-4.jpg\"><img border=\"0\" src=\"../photos_th/th_t-4.jpg\" "
                  "ALT=\"view photo\"></A></td>",
                  right,
                  "<A HREF=\"t-4.htm\"><H4>Chucker</H4></a><p>",
                  "<b>Model:</b> W-3&nbsp;&nbsp;&nbsp;<b>Stock#:</b> T-4"};
    rows += plainForms("t-4") + rowEnd;
    // T-5's default Money prints "$" with no amount, and its empty manufacturer and model still
    // get their labels.
    rows += Lines{tableStart,
                  cell,
                  "</td>",
                  right,
                  "<A HREF=\"t-5.htm\"><H4>Bench Lathe</H4></a><p>",
                  "<b>Price: </b>$<br><br>",
                  "<b>Stock#:</b> T-5&nbsp;&nbsp;&nbsp;<b>Mfg:</b> &nbsp;&nbsp;&nbsp;<b>Model:</b> "};
    rows += plainForms("t-5") + rowEnd;
    QTest::newRow("photo links, model, prices") << false << rows;

    // The quote cart, thumbnails linking the page, ad lines as titles, no model, no prices.
    rows = bar + Lines{"<A name=\"engine\"></A>&nbsp;&nbsp;&nbsp;<b>Engine</b></td>"} + barEnd;
    // With PhotoLink off the thumbnail links the machine's page, with a specs alt text. The ad
    // line is the title, and only the stock number follows.
    rows += Lines{
        tableStart,
        cell,
        "<A HREF=\"t-1.htm\"><img border=\"0\" src=\"../photos_th/th_t-1.jpg\" ALT=\"view specs\"></A></td>",
        right,
        "<A HREF=\"t-1.htm\"><H4>Ad T-1</H4></a><p>",
        "<b>Stock#:</b> T-1"};
    rows += cartForms("T-1", "Lathes: 20 Engine Lathe") + rowEnd;
    rows += Lines{tableStart,          cell, "</td>", right, "<A HREF=\"t-2.htm\"><H4>Ad T-2</H4></a><p>",
                  "<b>Stock#:</b> T-2"};
    rows += cartForms("T-2", "Lathes: Toolroom Lathe") + rowEnd;
    rows += bar + Lines{"<A name=\"turret\"></A>&nbsp;&nbsp;&nbsp;<b>Turret</b></td>"} + barEnd;
    rows += Lines{
        tableStart,
        cell,
        "<A HREF=\"t-3.htm\"><img border=\"0\" src=\"../photos_th/th_t-3.jpg\" ALT=\"view specs\"></A></td>",
        right,
        "<A HREF=\"t-3.htm\"><H4>Ad T-3</H4></a><p>",
        "<b>Stock#:</b> T-3"};
    rows += cartForms("T-3", "Lathes: Turret Lathe") + rowEnd;
    rows += Lines{
        tableStart,
        cell,
        "<A HREF=\"t-4.htm\"><img border=\"0\" src=\"../photos_th/th_t-4.jpg\" ALT=\"view specs\"></A></td>",
        right,
        "<A HREF=\"t-4.htm\"><H4>Ad T-4</H4></a><p>",
        "<b>Stock#:</b> T-4"};
    rows += cartForms("T-4", "Lathes: Chucker") + rowEnd;
    rows += Lines{tableStart,          cell, "</td>", right, "<A HREF=\"t-5.htm\"><H4>Ad T-5</H4></a><p>",
                  "<b>Stock#:</b> T-5"};
    rows += cartForms("T-5", "Lathes: Bench Lathe") + rowEnd;
    QTest::newRow("cart, page links, ad lines") << true << rows;
}

void TestWebsitePages::detailStyleCategoryPage() {
    QFETCH(bool, cart);
    QFETCH(Lines, rows);
    Site site;
    // CategoryIndex "1" selects the detail layout for the category page.
    site.set(u"HTML"_qs, u"CategoryIndex"_qs, u"1"_qs);
    if (cart) {
        site.set(u"HTML"_qs, u"ShoppingCart"_qs, u"1"_qs);
        site.set(u"HTML"_qs, u"PhotoLink"_qs, u"0"_qs);
        site.set(u"HTML"_qs, u"UseAdLine"_qs, u"1"_qs);
        site.set(u"HTML"_qs, u"ShowModel"_qs, u"No"_qs);
        site.set(u"HTML"_qs, u"ShowPrice"_qs, u"No"_qs);
        // MiscBut under Cat Prefs adds the specials button to the category bar, next to the cart
        // button.
        site.set(u"Cat Prefs"_qs, u"MiscBut"_qs, u"Yes"_qs);
    } else {
        // Without the cart, reduced photos make the photo links point at "bg_" copies.
        site.set(u"HTML"_qs, u"ReducePhotos"_qs, u"1"_qs);
    }
    site.set(u"WebDrive"_qs, u"Use"_qs, u"1"_qs);  // the site elsewhere: photos are looked up in the store
    site.set(u"WebDrive"_qs, u"Drive"_qs, u"site"_qs);
    // Photos go into the home's html/photos folder, while output is written to site, so they must
    // be found in the store despite case differences.
    for (const QString& p : {u"t-1.jpg"_qs, u"T-3.jpg"_qs, u"t-4.JPG"_qs}) site.photo(p);
    site.source.cats = {{u"Lathes"_qs, u"lathes"_qs}};
    QList<WebEquipment> list{
        machine(u"T-1"_qs, u"Lathes"_qs, u"Engine"_qs, u"20\" Engine Lathe"_qs, u"LeBlond"_qs, u"Regal"_qs,
                u"1"_qs),
        machine(u"T-2"_qs, u"Lathes"_qs, u"Engine"_qs, u"Toolroom Lathe"_qs, u"Monarch"_qs, u"10EE"_qs,
                u"2"_qs),
        machine(u"T-3"_qs, u"Lathes"_qs, u"Turret"_qs, u"Turret Lathe"_qs, u"Warner"_qs, QString(), u"1"_qs),
        machine(u"T-4"_qs, u"Lathes"_qs, u"Turret"_qs, u"Chucker"_qs, QString(), u"W-3"_qs, u"2"_qs),
        machine(u"T-5"_qs, u"Lathes"_qs, u"Turret"_qs, u"Bench Lathe"_qs, QString(), QString(), u"3"_qs)};
    // T-2 is expected to print as "$12,500.5". T-3's price is set to show that rows with a photo
    // omit it.
    list[1].askingPrice = Money::fromRaw(125005000);
    list[2].askingPrice = Money::fromUnits(9000);  // rows with a photo carry no price
    list[4].askingPrice = Money();
    // Every machine gets an ad line, but only the cart case sets UseAdLine and shows them.
    for (WebEquipment& m : list) m.adLine = u"Ad "_qs + m.stockNo;
    site.source.equipment = list;
    QVERIFY(site.run().ok);

    Lines expected = listPageBeginning("Lathes");
    expected += Lines{"<Center><H1>Lathes</H1></Center>",
                      "<Center><H3>Last Updated On " + kDate + "</H3></Center>",
                      "<P><NOBR><H4>",
                      "<A HREF=\"#engine\">Engine</A><BR>",
                      "<A HREF=\"#turret\">Turret</A><BR>",
                      "</H4></NOBR></P>"};
    expected += rows;
    QByteArray buttons = kCategoryButtons;
    // The cart and misc buttons go after Index, before the bar closes.
    if (cart) {
        buttons.replace(
            "</P><CENTER>",
            "<A href=../cart.htm><img alt=View Cart align=bottom src=../cart.gif BORDER=0></A>"
            "<A href=../specials.htm><img align=bottom src=../miscbut.gif BORDER=0></A></P><CENTER>");
    }
    expected += listPageEnding("Lathes", buttons);
    // read() is relative to html, so "../site" reaches the WebDrive output folder; thumbnails are
    // made there too.
    COMPARE_TEXT(site.read(u"../site/lathes/lathes.htm"_qs), page(expected));
    QVERIFY(QFile::exists(site.path(u"site/photos_th/th_t-4.jpg"_qs)));
}

void TestWebsitePages::equipmentPageWithPhotosLightboxAndMailLink() {
    Site site;
    // Three photos per page, reduced copies at 200 by 150, a warranty image link, line breaks in
    // the in-depth text turned into <br>, no street line, and the misc button.
    site.set(u"HTML"_qs, u"WebPhotos"_qs, u"3"_qs);
    site.set(u"HTML"_qs, u"ReducePhotos"_qs, u"1"_qs);
    site.set(u"HTML"_qs, u"PhotoWidth"_qs, u"200"_qs);
    site.set(u"HTML"_qs, u"PhotoHeight"_qs, u"150"_qs);
    site.set(u"HTML"_qs, u"WarrantyCB"_qs, u"1"_qs);
    site.set(u"HTML"_qs, u"WarrantyURL"_qs, u"https://www.mueller.example/warranty.htm"_qs);
    site.set(u"HTML"_qs, u"IndepthCR"_qs, u"1"_qs);
    site.set(u"Mach Prefs"_qs, u"Street"_qs, u"No"_qs);
    site.set(u"Mach Prefs"_qs, u"MiscBut"_qs, u"Yes"_qs);
    // Photos 1 and 3 (2 missing), one beyond the count, a video spelled in capitals.
    site.photo(u"T-1.jpg"_qs, QSize(320, 240));
    site.photo(u"t-1_2.jpg"_qs, QSize(240, 320));
    site.photo(u"T-1_3.jpg"_qs);
    // A local video with an uppercase name is linked in lowercase as "t-1.mpg".
    site.file(u"html/videos/T-1.MPG"_qs, "video");
    site.source.cats = {{u"Lathes"_qs, u"lathes"_qs}};
    // The title holds characters the single-byte output can store and some it cannot.
    WebEquipment m = machine(u"T-1"_qs, u"Lathes"_qs, u"Engine"_qs,
                             u"20\" Engine Lathe \u2013 \u0141\u00f3d\u017a"_qs, u"LeBlond"_qs, u"Regal"_qs);
    m.serialNo = u"SN-77"_qs;
    m.age = u"1979"_qs;
    m.condition = u"Good"_qs;
    m.askingPrice = Money::fromRaw(125005000);
    // Each CRLF becomes "<br>" and a line break, so the text spans two page lines.
    m.indepthDescrip = u"Rebuilt 2020.\r\nNew ways."_qs;
    // EquippedWithCR is unset here, so the list keeps its plain line breaks without <br>.
    m.equippedWith = u"Chuck\r\nSteady rest"_qs;
    m.warranty = true;
    m.youTubeUrl = u"https://www.youtube.com/watch?v=abc123"_qs;
    m.brochureUrl = u"https://www.mueller.example/t1.pdf"_qs;
    site.source.equipment = {m};
    // Spec values are HTML-escaped (", <, &), and an empty value or blank name becomes "&#160;".
    site.source.specsByStock.insert(u"T-1"_qs, {{u"Swing"_qs, u"20\""_qs},
                                                {u"Ways"_qs, u"a<b"_qs},
                                                {u"Spindle bore"_qs, QString()},
                                                {u" "_qs, u"R&D"_qs}});
    const WebsiteRunResult r = site.run();
    QVERIFY2(r.ok, qPrintable(r.error));

    // Characters the output cannot store appear as numeric character references, the rest as
    // single bytes. M is the same text with the double quote dropped; it fills the description,
    // keywords and alt texts.
    const QByteArray title =
        "20\" Engine Lathe \x96 &#321;\xf3"
        "d&#378;";
    const QByteArray M =
        "20 Engine Lathe \x96 &#321;\xf3"
        "d&#378;";
    Lines expected{
        kDoctype,
        "<html>",
        "<head>",
        "<title>Lathes: " + title + "</title>",
        "<meta http-equiv=\"resource-type\" content=\"document\">",
        "<meta http-equiv=\"Pragma\" content=\"no-cache\">",
        "<meta http-equiv=\"Expires\" content=\"-1\">",
        "<meta name=\"generator\" content=\"Trelvax 7.9.2.8\">",
        "<meta name=\"description\" content=\"" + M + " - For sale by " + kCompany +
            ": Lathes/Engine (#T-1)\">",
        "<meta name=\"keywords\" content=\"" + M +
            ", Lathes, Engine, LeBlond, Regal, 1979, trelvax, used lathes\">",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "<link rel=\"stylesheet\" href=\"../css/slimbox2.css\" type=\"text/css\" media=\"screen\" />",
        "<script type=\"text/javascript\" src=\"../js/jquery.min.js\"></script>",
        "<script type=\"text/javascript\" src=\"../js/slimbox2.js\"></script>",
        "<meta http-equiv=\"copyright\" content=\"" + latin1(MakerTexts::copyright()) + "\">",
        "<meta name=\"robots\" content=\"follow, index\">"};
    // Equipment pages frame the maker comments as "<!-- " plus text plus "-->", with no space
    // before the close.
    for (const QString& c : MakerTexts::comments()) expected += "<!-- " + latin1(c) + "-->";
    const QByteArray warranty = "https://www.mueller.example/warranty.htm";
    expected += Lines{
        "</head>",
        "<body background=\"../bground.gif\" bgcolor=#FFFFFF text=#000000 link=#FF0000 vlink=#505050>",
        "<p align=center>",
        "<br>",
        "<a href=\"" + kUrl + "\"><img src=\"../banner.gif\" border=0 alt=\"" + M +
            "\" align=middle></a><br>",
        "</p>",
        "<hr>",
        "<font size=+1 face=\"Verdana\">",
        "<h1 align=center>" + title + "</h1>",
        "<h2 align=center></h2>",
        "<h3 align=center>LeBlond Regal</h3>",
        "<h3 align=center>Serial No. SN-77" + kNb6 + "Age: 1979</h3>",
        "<h3 align=center>Condition: Good</h3>",
        "<h3 align=center>Stock Number: T-1</h3>",
        "<h3 align=center>Price: $12,500.5</h3>",
        "<hr>",
        "<font size=3 face=\"Verdana\">Rebuilt 2020.<br>",
        "New ways.<br>",
        "<br>",
        "</font><a href=\"" + warranty + "\"><img src=\"../warranty.gif\" border=0 alt=\"" + warranty +
            "\"></a><br>",
        "<br>",
        "<a href=\"../photos/bg_t-1.jpg\" rel=\"lightbox-machine\" title=\"Stock#: T-1 - " + M +
            "\"><img src=\"../photos_th/th_t-1.jpg\" alt=\"\" border=0 /></a>" + kNb6 + " " +
            "<a href=\"../photos/bg_t-1_2.jpg\" rel=\"lightbox-machine\" title=\"Stock#: T-1 - " + M +
            "\"><img src=\"../photos_th/th_t-1_2.jpg\" alt=\"\" border=0 /></a>" + kNb6 + " " +
            "<a href=\"../videos/t-1.mpg\"><img src=\"../video.gif\" border=0 alt=\"View a video of " + M +
            "\"></a>" + kNb6 + " " +
            "<a href=\"https://www.youtube.com/watch?v=abc123\" target=\"_blank\"><img src=\"../video.gif\" "
            "border=0 alt=\"View a video of " +
            M + "\"></a>" +
            "<a href=\"https://www.mueller.example/t1.pdf\" target=\"_blank\"><img src=\"../brochure.gif\" "
            "border=0 alt=\"Additional Info on " +
            M + "\"></a><br>",
        "<font size=1 face=\"Verdana\" color=#0000FF>Click to view larger photo<br>",
        "</font><br>",
        "<a href=\"mailto:sales@mueller.example?Subject=Inquiry About Stock Number: T-1&amp;Body=Please Send "
        "a quote on stock number: T-1"
        "%0D%0A%0D%0AMy name%3A%0D%0ACompany%3A%0D%0AAddress%3A%0D%0ACity%3A%0D%0AState%3A%0D%0A"
        "Zip%3A%0D%0APhone%3A%0D%0AEmail%3A%0D%0A\"><img src=\"../email.gif\" border=0 alt=\"Request A Quote "
        "On Our Stock Number: T-1 " +
            M + "\"></a>Request a quote on stock# T-1",
        "<hr>",
        "<table border=2 width=80% bgcolor=#FFFFFF>",
        "<tr bgcolor=#006889><th align=left>Specification</th><th align=left>Description</th></tr>",
        "<tr><td align=left>Swing</td><td align=left>20&quot;</td></tr>",
        "<tr><td align=left>Ways</td><td align=left>a&lt;b</td></tr>",
        "<tr><td align=left>Spindle bore</td><td align=left>&#160;</td></tr>",
        "<tr><td align=left>&#160;</td><td align=left>R&amp;D</td></tr>",
        "</table>",
        "<br>",
        "<b><u>Equipped With:</u></b><br>",
        "<font size=3 face=\"Verdana\">Chuck",
        "Steady rest</font>",
        "<p align=center>",
        "<br>",
        "<iframe width=\"425\" height=\"344\" src=\"https://www.youtube.com/embed/abc123\" frameborder=\"0\" "
        "gesture=\"media\" allow=\"encrypted media\" allowfullscreen></iframe>",
        "</p>",
        "<br>",
        "<p align=center>",
        "<br>",
        "<a href=\"" + kUrl +
            "\"><img src=\"../home.gif\" border=0 alt=\"Home\" align=middle></a>"
            "<a href=\"../machines.htm\"><img src=\"../index.gif\" border=0 alt=\"Index\" align=middle></a>"
            "<a href=\"../contact.htm\"><img src=\"../contact.gif\" border=0 alt=\"Contact\" "
            "align=middle></a>"
            "<a href=\"../specials.htm\"><img src=\"../miscbut.gif\" border=0 align=middle></a><br>",
        "<br>",
        "<br>",
        "<a href=\"" + kUrl + "\"><img src=\"../logo.gif\" border=0 alt=\"" + M + "\" align=middle></a><br>",
        kCompany + "<br>",
        "Springfield, IL 62701<br>",
        "(217) 555-0100<br>",
        "(217) 555-0101<br>",
        "<a href=\"mailto:sales@mueller.example\">sales@mueller.example</a><br>",
        "</p>",
        "<br>",
        "<br>",
        "<p align=center>",
        "<font size=1><i><a href=\"" + latin1(MakerTexts::website()) + "\" target=\"_blank\">" +
            latin1(MakerTexts::credit()) + "</a></i></font>",
        "</p>",
        "</font>",
        "</body>",
        "</html>"};
    COMPARE_TEXT(site.read(u"lathes/t-1.htm"_qs), page(expected));

    // Thumbnails and reduced copies of photos 1 and 3 only, made once.
    QCOMPARE(QDir(site.out(u"photos_th"_qs)).entryList(QDir::Files),
             (QStringList{u"th_t-1.jpg"_qs, u"th_t-1_2.jpg"_qs}));
    // The portrait photo's thumbnail is expected at 150 by 100, and the reduced copy of the 320 by
    // 240 photo at the configured 200 by 150.
    QCOMPARE(QImage(site.out(u"photos_th/th_t-1_2.jpg"_qs)).size(), QSize(150, 100));
    QCOMPARE(QImage(site.out(u"photos/bg_t-1.jpg"_qs)).size(), QSize(200, 150));
    QCOMPARE(r.thumbnails, 2);
    QCOMPARE(r.reducedCopies, 2);
    QCOMPARE(site.source.youTubeEmbedded.value(u"T-1"_qs), QString::fromLatin1(kUrl + "/lathes/t-1.htm"));

    // A second run keeps the pictures it finds; lightbox off links the thumbnails instead.
    site.set(u"HTML"_qs, u"Lightbox"_qs, u"0"_qs);
    QVERIFY(QImage(10, 10, QImage::Format_RGB32).save(site.out(u"photos_th/th_t-1.jpg"_qs), "JPEG"));
    const WebsiteRunResult again = site.run();
    QCOMPARE(again.thumbnails, 0);
    QCOMPARE(again.reducedCopies, 0);
    QCOMPARE(QImage(site.out(u"photos_th/th_t-1.jpg"_qs)).size(), QSize(10, 10));
    const QByteArray photos =
        "<a href=\"../photos/bg_t-1.jpg\"><img src=\"../photos_th/th_t-1.jpg\" border=0 alt=\"" + M +
        ", Click to view larger photo...\"></a>" + kNb6 + " " +
        "<a href=\"../photos/bg_t-1_2.jpg\"><img src=\"../photos_th/th_t-1_2.jpg\" border=0 alt=\"" + M +
        ", Click to view larger photo...\"></a>" + kNb6 + " <a href=\"../videos/t-1.mpg\">";
    // The leading CRLF ties the match to the start of a line. Without the lightbox each thumbnail
    // links its reduced photo, with an alt text.
    QVERIFY2(site.read(u"lathes/t-1.htm"_qs).contains("\r\n" + photos), "photos without the lightbox");
}

void TestWebsitePages::equipmentPageWithFormMailWithoutLightbox() {
    Site site;
    // FormMail turns the quote link into a link to the form-mail address; the cart form still
    // appears later on the page.
    site.set(u"HTML"_qs, u"FormMail"_qs, u"1"_qs);
    site.set(u"HTML"_qs, u"ShoppingCart"_qs, u"1"_qs);  // form mail comes first
    site.set(u"HTML"_qs, u"FormMailURL"_qs, u"https://www.mueller.example/cgi-bin/formmail.pl"_qs);
    site.set(u"HTML"_qs, u"Lightbox"_qs, u"0"_qs);
    // No in-depth text leaves an empty font block. No condition line is written. The credit is
    // unlinked, YouTube embedding is off but the video link remains, and Zip "No" drops the whole
    // city line.
    site.set(u"HTML"_qs, u"ShowIndepth"_qs, u"No"_qs);
    site.set(u"HTML"_qs, u"ShowCond"_qs, u"No"_qs);
    site.set(u"HTML"_qs, u"link"_qs, u"No"_qs);
    site.set(u"HTML"_qs, u"YouTubeEmbed"_qs, u"0"_qs);
    site.set(u"Mach Prefs"_qs, u"Zip"_qs, u"No"_qs);
    site.photo(u"m-2.jpg"_qs);
    site.photo(u"m-2_1.jpg"_qs);  // one photo per page: not shown
    site.source.cats = {{u"Mills"_qs, u"mills"_qs}};
    WebEquipment m =
        machine(u"M-2"_qs, u"Mills"_qs, u"Vertical"_qs, u"Vertical Mill"_qs, u"Bridgeport"_qs, QString());
    m.serialNo = u"123"_qs;
    m.condition = u"Fair"_qs;
    // A video address on another host is linked as given.
    m.youTubeUrl = u"https://video.example/m2"_qs;
    site.source.equipment = {m};
    QVERIFY(site.run().ok);

    const QByteArray M = "Vertical Mill";
    Lines expected{
        kDoctype,
        "<html>",
        "<head>",
        "<title>Mills: Vertical Mill</title>",
        "<meta http-equiv=\"resource-type\" content=\"document\">",
        "<meta http-equiv=\"Pragma\" content=\"no-cache\">",
        "<meta http-equiv=\"Expires\" content=\"-1\">",
        "<meta name=\"generator\" content=\"Trelvax 7.9.2.8\">",
        "<meta name=\"description\" content=\"Vertical Mill - For sale by " + kCompany +
            ": Mills/Vertical (#M-2)\">",
        "<meta name=\"keywords\" content=\"Vertical Mill, Mills, Vertical, Bridgeport, , , trelvax, used "
        "lathes\">",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "<link rel=\"stylesheet\" href=\"../css/slimbox2.css\" type=\"text/css\" media=\"screen\" />",
        "<script type=\"text/javascript\" src=\"../js/jquery.min.js\"></script>",
        "<script type=\"text/javascript\" src=\"../js/slimbox2.js\"></script>",
        "<meta http-equiv=\"copyright\" content=\"" + latin1(MakerTexts::copyright()) + "\">",
        "<meta name=\"robots\" content=\"follow, index\">"};
    for (const QString& c : MakerTexts::comments()) expected += "<!-- " + latin1(c) + "-->";
    expected += Lines{
        "</head>",
        "<body background=\"../bground.gif\" bgcolor=#FFFFFF text=#000000 link=#FF0000 vlink=#505050>",
        "<p align=center>",
        "<br>",
        "<a href=\"" + kUrl + "\"><img src=\"../banner.gif\" border=0 alt=\"" + M +
            "\" align=middle></a><br>",
        "</p>",
        "<hr>",
        "<font size=+1 face=\"Verdana\">",
        "<h1 align=center>Vertical Mill</h1>",
        "<h2 align=center></h2>",
        "<h3 align=center>Mfg: Bridgeport</h3>",
        "<h3 align=center>Serial No. 123</h3>",
        "<h3 align=center>Stock Number: M-2</h3>",
        "<hr>",
        "<a href=\"../photos/m-2.jpg\"><img src=\"../photos_th/th_m-2.jpg\" border=0 alt=\"" + M +
            ", Click to view larger photo...\"></a>" + kNb6 + " " +
            "<a href=\"https://video.example/m2\" target=\"_blank\"><img src=\"../video.gif\" border=0 "
            "alt=\"View a video of " +
            M + "\"></a><br>",
        "<font size=1 face=\"Verdana\" color=#0000FF>Click to view larger photo<br>",
        "</font><br>",
        "<a href=\"https://www.mueller.example/cgi-bin/formmail.pl?StockNo=M-2&Manf=Bridgeport&ModelNo=\">"
        "<img src=\"../email.gif\" border=0 alt=\"Request A Quote On Our Stock Number: " +
            M + "\"></a>Request A Quote On This Item",
        "<hr>",
        "<br>",
        "<br>",
        "<font size=3 face=\"Verdana\"></font><br>"};
    expected += kCartScript;
    expected += Lines{
        "<center>",
        "<FORM NAME=order ACTION=\"../cart.htm\" onSubmit=\"return AddToCart(this);\">",
        "<input type=submit value=\"CLICK HERE TO REQUEST A QUOTE. (RFQ)\">",
        "<input type=hidden name=QUANTITY value=\"1\">",
        "<input type=hidden name=ID_NUM value=\"M-2\">",
        "<input type=hidden name=NAME value=\"Vertical Mill\">",
        "<input type=hidden name=SHIPPING value=\"0.00\">",
        "<input type=hidden name=PRICE value=\"0.00\">",
        "</FORM>",
        "</center>",
        "<!-- Shopping Cart End -->",
        "<p align=center>",
        "<br>",
        "<a href=\"" + kUrl +
            "\"><img src=\"../home.gif\" border=0 alt=\"Home\" align=middle></a>"
            "<a href=\"../machines.htm\"><img src=\"../index.gif\" border=0 alt=\"Index\" align=middle></a>"
            "<a href=\"../contact.htm\"><img src=\"../contact.gif\" border=0 alt=\"Contact\" "
            "align=middle></a>"
            "<a href=\"../cart.htm\"><img src=\"../cart.gif\" border=0 alt=\"View Cart\" "
            "align=middle></a><br>",
        "<br>",
        "<br>",
        "<a href=\"" + kUrl + "\"><img src=\"../logo.gif\" border=0 alt=\"" + M + "\" align=middle></a><br>",
        kCompany + "<br>",
        "1 Mill Road<br>",
        "(217) 555-0100<br>",
        "(217) 555-0101<br>",
        "<a href=\"mailto:sales@mueller.example\">sales@mueller.example</a><br>",
        "</p>",
        "<br>",
        "<br>",
        "<p align=center>",
        "<font size=1><i>" + latin1(MakerTexts::credit()) + "</i></font>",
        "</p>",
        "</font>",
        "</body>",
        "</html>"};
    COMPARE_TEXT(site.read(u"mills/m-2.htm"_qs), page(expected));
    // With the default of one photo per page, the _1 photo gets no thumbnail.
    QVERIFY(!QFile::exists(site.out(u"photos_th/th_m-2_1.jpg"_qs)));
}

void TestWebsitePages::equipmentPageWithCartOutsideAnyCategory() {
    Site site;
    site.set(u"HTML"_qs, u"ShoppingCart"_qs, u"1"_qs);
    // The YouTube and brochure links are turned off, along with serial number, equipped list and
    // specs. Every address line under Mach Prefs is off, so only the logo remains in the ending.
    site.set(u"HTML"_qs, u"YouTubeLink"_qs, u"0"_qs);
    site.set(u"HTML"_qs, u"BrochureLink"_qs, u"0"_qs);
    site.set(u"HTML"_qs, u"ShowSN"_qs, u"No"_qs);
    site.set(u"HTML"_qs, u"ShowEquipped"_qs, u"No"_qs);
    site.set(u"HTML"_qs, u"ShowSpecs"_qs, u"No"_qs);
    site.set(u"HTML"_qs, u"EquippedWithCR"_qs, u"1"_qs);
    site.set(u"Mach Prefs"_qs, u"Company"_qs, u"No"_qs);
    site.set(u"Mach Prefs"_qs, u"Street"_qs, u"No"_qs);
    site.set(u"Mach Prefs"_qs, u"City"_qs, u"No"_qs);
    site.set(u"Mach Prefs"_qs, u"Phone"_qs, u"No"_qs);
    site.set(u"Mach Prefs"_qs, u"Fax"_qs, u"No"_qs);
    site.set(u"Mach Prefs"_qs, u"Email"_qs, u"No"_qs);
    // Each layout fragment is a comment naming its own file, so the expected page shows where each
    // one lands: style after the title, header after BODY, middle after the banner, lower after
    // the logo, script and footer before the closing tags.
    for (const char* name :
         {"css_d.txt", "header_d.txt", "middle_d.txt", "lower_d.txt", "javascript.txt", "footer_d.txt"}) {
        site.file(QString::fromLatin1(name), "<!-- " + QByteArray(name) + " -->");
    }
    // "Grinders" has no entry in cats, so the page goes to the output root; its links still start
    // with "../".
    WebEquipment m = machine(u"G-9"_qs, u"Grinders"_qs, u"Surface"_qs, u"Surface Grinder"_qs);
    m.age = u"5 years"_qs;
    m.serialNo = u"hidden"_qs;
    m.youTubeUrl = u"https://video.example/g9"_qs;  // no "=": the whole address is the id
    // A wide video is embedded at 640 by 360.
    m.wideVideo = true;
    m.brochureUrl = u"https://www.mueller.example/g9.pdf"_qs;
    m.indepthDescrip = u"Tight."_qs;
    site.source.equipment = {m};
    site.source.specsByStock.insert(u"G-9"_qs, {{u"Table"_qs, u"6 x 18"_qs}});
    QVERIFY(site.run().ok);

    const QByteArray M = "Surface Grinder";
    Lines expected{
        kDoctype,
        "<html>",
        "<head>",
        "<title>Grinders: Surface Grinder</title>",
        "<!-- css_d.txt -->",
        "<meta http-equiv=\"resource-type\" content=\"document\">",
        "<meta http-equiv=\"Pragma\" content=\"no-cache\">",
        "<meta http-equiv=\"Expires\" content=\"-1\">",
        "<meta name=\"generator\" content=\"Trelvax 7.9.2.8\">",
        "<meta name=\"description\" content=\"Surface Grinder - For sale by " + kCompany +
            ": Grinders/Surface (#G-9)\">",
        "<meta name=\"keywords\" content=\"Surface Grinder, Grinders, Surface, , , 5 years, trelvax, used "
        "lathes\">",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "<link rel=\"stylesheet\" href=\"../css/slimbox2.css\" type=\"text/css\" media=\"screen\" />",
        "<script type=\"text/javascript\" src=\"../js/jquery.min.js\"></script>",
        "<script type=\"text/javascript\" src=\"../js/slimbox2.js\"></script>",
        "<meta http-equiv=\"copyright\" content=\"" + latin1(MakerTexts::copyright()) + "\">",
        "<meta name=\"robots\" content=\"follow, index\">"};
    for (const QString& c : MakerTexts::comments()) expected += "<!-- " + latin1(c) + "-->";
    expected +=
        Lines{"</head>",
              "<body background=\"../bground.gif\" bgcolor=#FFFFFF text=#000000 link=#FF0000 vlink=#505050>",
              "<!-- header_d.txt -->",
              "<p align=center>",
              "<br>",
              "<a href=\"" + kUrl + "\"><img src=\"../banner.gif\" border=0 alt=\"" + M +
                  "\" align=middle></a><br>",
              "</p>",
              "<!-- middle_d.txt -->",
              "<hr>",
              "<font size=+1 face=\"Verdana\">",
              "<h1 align=center>Surface Grinder</h1>",
              "<h2 align=center></h2>",
              "<h3 align=center>Model: </h3>",
              "<h3 align=center>Age: 5 years</h3>",
              "<h3 align=center>Stock Number: G-9</h3>",
              "<hr>",
              "<font size=3 face=\"Verdana\">Tight.<br>",
              "<br>",
              "</font><br>",
              "<br>"};
    // The cart script and form are expected twice: after the description and again after the
    // video.
    expected += kCartScript;
    const Lines cart{"<center>",
                     "<FORM NAME=order ACTION=\"../cart.htm\" onSubmit=\"return AddToCart(this);\">",
                     "<input type=submit value=\"CLICK HERE TO REQUEST A QUOTE. (RFQ)\">",
                     "<input type=hidden name=QUANTITY value=\"1\">",
                     "<input type=hidden name=ID_NUM value=\"G-9\">",
                     "<input type=hidden name=NAME value=\"Surface Grinder\">",
                     "<input type=hidden name=SHIPPING value=\"0.00\">",
                     "<input type=hidden name=PRICE value=\"0.00\">",
                     "</FORM>",
                     "</center>",
                     "<!-- Shopping Cart End -->"};
    expected += cart;
    expected += Lines{
        "<hr>",
        "<br>",
        "<p align=center>",
        "<br>",
        "<iframe width=\"640\" height=\"360\" src=\"https://www.youtube.com/embed/https://video.example/g9\" "
        "frameborder=\"0\" gesture=\"media\" allow=\"encrypted media\" allowfullscreen></iframe>",
        "</p>",
        "<br>"};
    expected += kCartScript;
    expected += cart;
    expected += Lines{
        "<p align=center>",
        "<br>",
        "<a href=\"" + kUrl +
            "\"><img src=\"../home.gif\" border=0 alt=\"Home\" align=middle></a>"
            "<a href=\"../machines.htm\"><img src=\"../index.gif\" border=0 alt=\"Index\" align=middle></a>"
            "<a href=\"../contact.htm\"><img src=\"../contact.gif\" border=0 alt=\"Contact\" "
            "align=middle></a>"
            "<a href=\"../cart.htm\"><img src=\"../cart.gif\" border=0 alt=\"View Cart\" "
            "align=middle></a><br>",
        "<br>",
        "<br>",
        "<a href=\"" + kUrl + "\"><img src=\"../logo.gif\" border=0 alt=\"" + M + "\" align=middle></a><br>",
        "</p>",
        "<!-- lower_d.txt -->",
        "<br>",
        "<br>",
        "<p align=center>",
        "<font size=1><i><a href=\"" + latin1(MakerTexts::website()) + "\" target=\"_blank\">" +
            latin1(MakerTexts::credit()) + "</a></i></font>",
        "</p>",
        "</font>",
        "<!-- javascript.txt -->",
        "<!-- footer_d.txt -->",
        "</BODY>",
        "<HEAD>",
        "<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">",
        "<META HTTP-EQUIV=\"Expires\" CONTENT=\"-1\">",
        "</HEAD>",
        "</HTML>"};
    COMPARE_TEXT(site.read(u"g-9.htm"_qs), page(expected));
    // The machine has no category directory, so its recorded address has the doubled slash.
    QCOMPARE(site.source.youTubeEmbedded.value(u"G-9"_qs), QString::fromLatin1(kUrl + "//g-9.htm"));
    // No category had a directory: the index lists nothing and no category page is written.
    QVERIFY(site.read(u"machines.htm"_qs).contains("<UL>\r\n</UL>\r\n"));
}

void TestWebsitePages::runStopsOnErrors_data() {
    // fault selects which failure to arrange; message is text the error must contain.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");  // the start of the error shown
    QTest::newRow("index page cannot be written") << u"index"_qs << u"Cannot write "_qs;
    QTest::newRow("photo cannot be read") << u"photo"_qs << QDir::toNativeSeparators(u"/photos/"_qs);
    QTest::newRow("reduced size 0") << u"size"_qs << u"Invalid Width"_qs;
}

void TestWebsitePages::runStopsOnErrors() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    Site site;
    site.source.cats = {{u"Lathes"_qs, u"lathes"_qs}};
    site.source.equipment = {machine(u"T-1"_qs, u"Lathes"_qs, u"Engine"_qs, u"Lathe"_qs),
                             machine(u"T-2"_qs, u"Lathes"_qs, u"Engine"_qs, u"Lathe"_qs)};
    site.photo(u"t-1.jpg"_qs);
    // A folder sitting at the index's path makes writing the index fail.
    if (fault == u"index") QVERIFY(QDir().mkpath(site.out(u"machines.htm"_qs)));
    // T-2's photo is not an image, so making its thumbnail fails after T-1's page is done.
    if (fault == u"photo") site.file(u"html/photos/t-2.jpg"_qs, "not a picture");
    // Reduced photos with width 0 are refused with an "Invalid Width" error.
    if (fault == u"size") {
        site.set(u"HTML"_qs, u"ReducePhotos"_qs, u"1"_qs);
        site.set(u"HTML"_qs, u"PhotoWidth"_qs, u"0"_qs);
    }
    const WebsiteRunResult r = site.run();
    // On failure the error is the last message shown, of error kind, and the end message never
    // appears. The source is still closed once, progress is reset, busy markers are balanced, and
    // no run is left marked as running.
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    QCOMPARE(site.ui.shown().last().text, r.error);
    QCOMPARE(site.ui.shown().last().kind, int(MsgKind::Error));
    QVERIFY(!site.ui.wasShown(u"HTML Files Generated!"_qs));
    QCOMPARE(site.source.endCalls, 1);
    QCOMPARE(site.ui.progressPosition(), 0);
    QVERIFY(site.ui.progressResets() >= 1);
    QCOMPARE(site.ui.busyDepth(), 0);
    QVERIFY(!WebsiteGenerator::isRunning());
    // Pages written before the fault stay.
    if (fault == u"photo") QVERIFY(QFile::exists(site.out(u"lathes/t-1.htm"_qs)));
}

void TestWebsitePages::unsafeNamesAreRefused() {
    Site site;
    // The directory "../outside" and the stock number "../../M-1" would both escape the output
    // folder.
    site.source.cats = {{u"Lathes"_qs, u"../outside"_qs}, {u"Mills"_qs, u"mills"_qs}};
    site.source.equipment = {machine(u"T-1"_qs, u"Lathes"_qs, u"Engine"_qs, u"Lathe"_qs),
                             machine(u"../../M-1"_qs, u"Mills"_qs, u"Vertical"_qs, u"Mill"_qs),
                             machine(u"M-2"_qs, u"Mills"_qs, u"Vertical"_qs, u"Mill"_qs)};
    const WebsiteRunResult r = site.run();
    // The run still succeeds: only M-2's page is written. T-1 is skipped along with its refused
    // folder.
    QVERIFY(r.ok);
    QVERIFY(!QDir(site.path(u"outside"_qs)).exists());
    QVERIFY(!QFile::exists(site.path(u"m-1.htm"_qs)));
    QCOMPARE(r.equipmentPages, 1);
    QVERIFY(QFile::exists(site.out(u"mills/m-2.htm"_qs)));
    int warnings = 0;
    // Exactly two warnings are expected, counted by message kind.
    for (const auto& s : site.ui.shown()) warnings += s.kind == int(MsgKind::Warning);
    QCOMPARE(warnings, 2);  // the folder once, the stock number once
}

void TestWebsitePages::secondRunInsideTheFirstDoesNothing() {
    // The window keeps processing events during a run; a second start must not nest.
    struct Reentrant : MemoryWebsiteSource {
        std::function<void()> onBegin;
        // Calls the base first so beginCalls counts this start, then runs the hook while the outer
        // run is active.
        void beginRun() override {
            MemoryWebsiteSource::beginRun();
            if (onBegin) onBegin();
        }
    };
    test::TempHome home;
    Reentrant source;
    ScriptedUi ui;
    WebsiteRunResult inner;
    inner.ok = true;
    source.onBegin = [&] {
        // A QVERIFY failure here returns from the lambda only; the test records it and goes on.
        QVERIFY(WebsiteGenerator::isRunning());
        WebsiteGenerator nested(home.home(), source, ui);
        // The nested generator shares the same home, source and ui as the outer one.
        inner = nested.run();
    };
    WebsiteGenerator outer(home.home(), source, ui);
    QVERIFY(outer.run().ok);
    // The nested run reports failure with an empty error and shows no message. beginCalls stays at
    // 1, which shows it never opened the source.
    QVERIFY(!inner.ok);
    QVERIFY(inner.error.isEmpty());
    QCOMPARE(source.beginCalls, 1);
    QCOMPARE(ui.texts().count(u"HTML Files Generated!"_qs), 1);
    QVERIFY(!WebsiteGenerator::isRunning());
}

// Runs the private slots in declaration order under a core application. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestWebsitePages)
#include "tst_websitepages.moc"
