// The building blocks of generated pages: Windows-1252 output with CR LF, the HTML writer's
// element forms, prices, specification cells, the website settings and case-blind file look-up.
#include <QFile>
#include <QTest>

#include "ansitextwriter.h"
#include "fileindex.h"
#include "htmlwriter.h"
#include "includefiles.h"
#include "inifile.h"
#include "testsupport.h"
#include "webformat.h"
#include "websitesettings.h"
#include "websitesource.h"

using namespace trelvax;

// Each slot compares one helper of page generation with exact expected text or bytes, so any
// change to spacing, case or line ends fails a row.
class TestWebText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the text and its bytes in both unmappable modes. By default a character
    // outside Windows-1252 becomes a decimal character reference, and with QuestionMark it becomes
    // one '?'. A character the code page holds, including those in its 0x80–0x9F range, is one
    // byte in both modes.
    void encodesWindows1252_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("ascii") << u"Lathe 12\""_qs << QByteArray("Lathe 12\"") << QByteArray("Lathe 12\"");
        QTest::newRow("latin-1") << u"M\u00fcller \u00e9t\u00e9"_qs << QByteArray("M\xfcller \xe9t\xe9")
                                 << QByteArray("M\xfcller \xe9t\xe9");
        QTest::newRow("code page extras")
            << u"\u20ac 5 \u2013 \u201cnew\u201d \u2122"_qs << QByteArray("\x80 5 \x96 \x93new\x94 \x99")
            << QByteArray("\x80 5 \x96 \x93new\x94 \x99");
        // U+0141 is not in the code page, so it becomes &#321; because 0x141 is 321. U+017A
        // becomes &#378; in the same way, while U+00F3 keeps its single byte 0xF3.
        QTest::newRow("outside") << u"\u0141\u00f3d\u017a"_qs
                                 << QByteArray(
                                        "&#321;\xf3"
                                        "d&#378;")
                                 << QByteArray(
                                        "?\xf3"
                                        "d?");
        // A character beyond the BMP gives one reference from its full code point, 128512 for
        // U+1F600, and not two from its surrogate halves. In plain mode it gives one '?'.
        QTest::newRow("beyond the BMP")
            << u"a\U0001F600b"_qs << QByteArray("a&#128512;b") << QByteArray("a?b");
        // Every CR LF, lone LF and lone CR comes out as CR LF, so this input gives three CR LF
        // pairs.
        QTest::newRow("line breaks") << u"a\r\nb\nc\rd"_qs << QByteArray("a\r\nb\r\nc\r\nd")
                                     << QByteArray("a\r\nb\r\nc\r\nd");
    }
    void encodesWindows1252() {
        QFETCH(QString, text);
        QFETCH(QByteArray, html);
        QFETCH(QByteArray, plain);
        QCOMPARE(AnsiTextWriter::encode(text), html);
        QCOMPARE(AnsiTextWriter::encode(text, AnsiTextWriter::Unmappable::QuestionMark), plain);
    }

    // writeLine ends a line with CR LF, and writeRawLine passes its bytes through unencoded, so
    // 0xE9 and 0xFF stay as they are. write adds no line end, and a bare writeLine() closes the
    // line that write began.
    void writesLinesWithCrLfAndRawBytes() {
        AnsiTextWriter w;
        w.writeLine(u"<HTML>");
        w.writeRawLine(QByteArray("caf\xe9 \xff"));
        w.write(u"x");
        w.writeLine();
        QCOMPARE(w.bytes(), QByteArray("<HTML>\r\ncaf\xe9 \xff\r\nx\r\n"));
    }

    // Block elements here (heading, paragraph start and end, rule, line break) end with CR LF, and
    // inline ones do not. In this output both images carry border=0, an empty alt is left out, and
    // true adds align=middle to an image or target="_blank" to a link. A font writes only the
    // attributes it was given.
    void htmlWriterElementForms() {
        AnsiTextWriter out;
        HtmlWriter w(out);
        w.heading(1, u"Lathe"_qs);
        w.beginParagraph();
        w.beginLink(u"http://a.example/"_qs);
        w.image(u"../logo.gif"_qs, u"Logo"_qs, true);
        w.endLink();
        w.lineBreak();
        w.beginLink(u"v.htm"_qs, true);
        w.image(u"x.gif"_qs, QString());
        w.endLink();
        w.beginFont(u"1"_qs, u"Arial"_qs, u"#0000FF"_qs);
        w.beginItalic();
        w.text(u"t"_qs);
        w.endItalic();
        w.endFont();
        w.beginFont(u"+1"_qs);
        w.endFont();
        w.rule();
        w.endParagraph();
        // finish succeeds here because every element opened was closed in reverse order.
        QVERIFY(w.finish());
        QCOMPARE(
            out.bytes(),
            QByteArray("<h1 align=center>Lathe</h1>\r\n"
                       "<p align=center>\r\n"
                       "<a href=\"http://a.example/\"><img src=\"../logo.gif\" border=0 alt=\"Logo\" "
                       "align=middle></a><br>\r\n"
                       "<a href=\"v.htm\" target=\"_blank\"><img src=\"x.gif\" border=0></a>"
                       "<font size=1 face=\"Arial\" color=#0000FF><i>t</i></font><font size=+1></font>\r\n"
                       "<hr>\r\n"
                       "</p>\r\n"));
    }

    // Closing the font while the link opened inside it is still open is refused, and the error
    // names both elements.
    void htmlWriterRefusesBadNesting() {
        AnsiTextWriter out;
        HtmlWriter w(out);
        w.beginFont(u"3"_qs);
        w.beginLink(u"a"_qs);
        w.endFont();
        QVERIFY(!w.ok());
        QVERIFY2(w.error().contains(u"font"_qs) && w.error().contains(u"link"_qs), qPrintable(w.error()));

        AnsiTextWriter out2;
        HtmlWriter unclosed(out2);
        // A paragraph left open makes finish report failure.
        unclosed.beginParagraph();
        QVERIFY(!unclosed.finish());
    }

    // Amounts are rounded to cents and get thousands commas, while zero cents and a zero whole
    // part are left out. So 0.5 gives "$.5", 0 gives "$", and 999.995 rounds half up to 1000.00,
    // written "$1,000". 0.004 rounds to nothing and gives "$", and a minus sign goes before the
    // dollar sign.
    void formatsPrices_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << u"0"_qs << u"$"_qs;
        QTest::newRow("half") << u"0.5"_qs << u"$.5"_qs;
        QTest::newRow("one decimal") << u"1234.5"_qs << u"$1,234.5"_qs;
        QTest::newRow("whole") << u"1234"_qs << u"$1,234"_qs;
        QTest::newRow("cents") << u"1234567.89"_qs << u"$1,234,567.89"_qs;
        QTest::newRow("rounded half up") << u"999.995"_qs << u"$1,000"_qs;
        QTest::newRow("below a cent") << u"0.004"_qs << u"$"_qs;
        QTest::newRow("hundreds") << u"100"_qs << u"$100"_qs;
        QTest::newRow("negative") << u"-1234.5"_qs << u"-$1,234.5"_qs;
    }
    void formatsPrices() {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        Money m;
        // Money::parse must accept every amount, or the row fails before formatting.
        QVERIFY(Money::parse(amount, &m));
        QCOMPARE(formatWebPrice(m), text);
    }

    // specCellHtml escapes <, >, & and ". It turns an empty cell or one of a single space into a
    // non-breaking space, but returns two spaces unchanged.
    void specCellsAndNames() {
        QCOMPARE(specCellHtml(u"a<b"_qs), u"a&lt;b"_qs);
        QCOMPARE(specCellHtml(u"12\" & >"_qs), u"12&quot; &amp; &gt;"_qs);
        QCOMPARE(specCellHtml(QString()), u"&#160;"_qs);
        QCOMPARE(specCellHtml(u" "_qs), u"&#160;"_qs);
        QCOMPARE(specCellHtml(u"  "_qs), u"  "_qs);
        // Every double quote is removed, so the inch mark after 12 goes too.
        QCOMPARE(withoutDoubleQuotes(u"12\" \"Lathe\""_qs), u"12 Lathe"_qs);
        // Each line end becomes <br> followed by CR LF, whatever its original form.
        QCOMPARE(lineBreaksToHtml(u"a\r\nb\nc"_qs), u"a<br>\r\nb<br>\r\nc"_qs);
        // Refused: the empty name, "." and "..", a leading "../", and any forward or back slash.
        // Dots inside a name such as "a..b" are allowed, and true as the second argument accepts
        // the empty name.
        for (const char* bad : {"..", ".", "a/b", "a\\b", "../x", ""})
            QVERIFY2(!isPlainFileName(QString::fromLatin1(bad)), bad);
        QVERIFY(isPlainFileName(u"AB-12"_qs));
        QVERIFY(isPlainFileName(u"a..b"_qs));
        QVERIFY(isPlainFileName(QString(), true));
    }

    // Only sort order 1 depends on the ad-line flag, ordering by Adline instead of MachDescrip.
    // Orders 0 and 2 ignore the flag, and 3 and -1 give an empty string.
    void categoryOrder_data() {
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<bool>("adLine");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("0") << 0 << false << u"ORDER BY Category, SubCategory, SubCatSort"_qs;
        QTest::newRow("0 ad line") << 0 << true << u"ORDER BY Category, SubCategory, SubCatSort"_qs;
        QTest::newRow("1") << 1 << false << u"ORDER BY Category, SubCategory, MachDescrip"_qs;
        QTest::newRow("1 ad line") << 1 << true << u"ORDER BY Category, SubCategory, Adline"_qs;
        QTest::newRow("2") << 2 << false << u"ORDER BY Category, SubCategory, Manufacturer, Age desc"_qs;
        QTest::newRow("2 ad line") << 2 << true
                                   << u"ORDER BY Category, SubCategory, Manufacturer, Age desc"_qs;
        QTest::newRow("3") << 3 << false << QString();
        QTest::newRow("-1 ad line") << -1 << true << QString();
    }
    void categoryOrder() {
        QFETCH(int, sortOrder);
        QFETCH(bool, adLine);
        QFETCH(QString, orderBy);
        QCOMPARE(categoryOrderBy(sortOrder, adLine), orderBy);
    }

    // Colours are integers with red in the low byte. 8388608 is 0x800000, so red 00, green 00 and
    // blue 80 give #000080. 9005056 is 0x896800, giving #006889, and 255 is pure red.
    void colourIsWrittenRedFirst() {
        QCOMPARE(colourToHtml(8388608), u"#000080"_qs);
        QCOMPARE(colourToHtml(9005056), u"#006889"_qs);
        QCOMPARE(colourToHtml(255), u"#FF0000"_qs);
    }

    // With nothing written to the settings file, every field takes its default. The warranty URL
    // falls back to the site URL, and output goes to the home's html folder.
    void settingsDefaults() {
        test::TempHome home;
        const WebsiteSettings s = WebsiteSettings::read(IniFile(home.home().settingsPath()));
        QCOMPARE(s.content, u"machines"_qs);
        QCOMPARE(s.keywords(), u"trelvax, machines"_qs);
        QCOMPARE(s.miscPage, u"misc. page"_qs);
        QCOMPARE(s.videoExtension, u"mpg"_qs);
        // This default is the 9005056 that the colour test writes as #006889.
        QCOMPARE(s.headerColour, 9005056);
        QCOMPARE(s.linkColour, 8388608);
        QCOMPARE(s.warrantyUrl, s.url);
        QVERIFY(s.genCategories && s.lightbox && s.photoLink && s.youTubeLink && s.youTubeEmbed &&
                s.creditLink);
        QVERIFY(!s.reducePhotos && !s.formMail && !s.shoppingCart && !s.useWebDrive);
        QVERIFY(s.formMailUrl.isEmpty());
        QCOMPARE(s.photoWidth, 400);
        QCOMPARE(s.photoHeight, 300);
        QCOMPARE(s.webPhotos, 1);
        QCOMPARE(s.photosPerMachine, 10);
        QVERIFY(s.indexPrefs.company && !s.indexPrefs.miscButton && !s.machinePrefs.miscButton);
        QCOMPARE(s.outputDir(home.home()), home.home().htmlDir());
    }

    void settingsAsWritten() {
        test::TempHome home;
        {
            IniFile ini(home.home().settingsPath());
            // Auto-flush off gathers the writes so that one flush saves them. The block then ends
            // before read opens the file again.
            ini.setAutoFlush(false);
            ini.writeString(u"Website"_qs, u"URL"_qs, u"https://dealer.example"_qs);
            ini.writeString(u"HTML"_qs, u"ShowSort"_qs, u"yes"_qs);  // not exactly "Yes": off
            ini.writeString(u"HTML"_qs, u"ShowModel"_qs, u"Yes"_qs);
            ini.writeString(u"HTML"_qs, u"ReducePhotos"_qs, u"0x1"_qs);  // a flag read as a number
            ini.writeString(u"HTML"_qs, u"Lightbox"_qs, u"Yes"_qs);      // not a number: the default
            // Keys match regardless of case, so this "lightbox" = 0 is what Lightbox reads as.
            ini.writeString(u"HTML"_qs, u"lightbox"_qs, u"0"_qs);        // the same key, other case
            // The "Cat Prefs" section feeds categoryPrefs.
            ini.writeString(u"Cat Prefs"_qs, u"Miscbut"_qs, u"Yes"_qs);
            // 250 is read back as 99.
            ini.writeString(u"HTML"_qs, u"WebPhotos"_qs, u"250"_qs);
            // Section names ignore case too. "WebDrive" and "webdrive" together switch on the web
            // drive and name its folder, and outputDir then resolves that folder under the home.
            ini.writeString(u"WebDrive"_qs, u"Use"_qs, u"1"_qs);
            ini.writeString(u"webdrive"_qs, u"Drive"_qs, u"site"_qs);
            QVERIFY(ini.flush());
        }
        const WebsiteSettings s = WebsiteSettings::read(IniFile(home.home().settingsPath()));
        QVERIFY(!s.showSort);
        QVERIFY(s.showModel);
        QVERIFY(s.reducePhotos);
        QVERIFY(!s.lightbox);
        QVERIFY(s.categoryPrefs.miscButton);
        QCOMPARE(s.warrantyUrl, u"https://dealer.example"_qs);
        QCOMPARE(s.webPhotos, 99);
        QCOMPARE(s.outputDir(home.home()), home.path(u"site"_qs));
    }

    // FileIndex matches names regardless of case and returns each as spelled on disk.
    void fileIndexIgnoresCase() {
        test::TempHome home;
        QDir().mkpath(home.path(u"p"_qs));
        for (const char* name : {"AB-12.JPG", "ab-12_1.jpg", "Th_X.jpg"}) {
            QFile f(home.path(u"p/"_qs + QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FileIndex idx(home.path(u"p"_qs));
        QCOMPARE(idx.find(u"ab-12.jpg"_qs), u"AB-12.JPG"_qs);
        QCOMPARE(idx.path(u"AB-12_1.JPG"_qs), home.path(u"p/ab-12_1.jpg"_qs));
        QVERIFY(!idx.contains(u"ab-12_2.jpg"_qs));
        QCOMPARE(idx.targetPath(u"th_x.jpg"_qs), home.path(u"p/Th_X.jpg"_qs));
        // targetPath gives the stored spelling for a file that exists, and the spelling asked for
        // when none exists.
        QCOMPARE(idx.targetPath(u"th_y.jpg"_qs), home.path(u"p/th_y.jpg"_qs));
        // add records a name without touching the disk, so later look-ups find it.
        idx.add(u"New.jpg"_qs);
        QVERIFY(idx.contains(u"new.JPG"_qs));
        // A folder that does not exist gives an empty index.
        QVERIFY(FileIndex(home.path(u"missing"_qs)).size() == 0);
    }

    // Lines are split on both CR LF and lone LF with the line ends removed. Their bytes are kept
    // as stored, so 0xE9 is unchanged, and a last line without a line end is kept. File names
    // match regardless of case.
    void includeFilesAreCopiedAsBytes() {
        test::TempHome home;
        QFile f(home.path(u"CSS_D.TXT"_qs));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<style>\r\np { font: caf\xe9 }\nlast");
        f.close();
        IncludeFiles inc(home.path(QString()));
        // lines returns a pointer, which must be non-null for a file that exists.
        const auto* lines = inc.lines(u"css_d.txt"_qs);
        QVERIFY(lines);
        QCOMPARE(*lines, (QList<QByteArray>{"<style>", "p { font: caf\xe9 }", "last"}));
        QVERIFY(!inc.exists(u"header_d.txt"_qs));
    }
};

QTEST_GUILESS_MAIN(TestWebText)
#include "tst_webtext.moc"
