// The merges on the shipped templates: quote, fax quote, letter, for-sale letter and both
// equipment detail formats, read back with an independent unzip and XML parser; and the
// documents opened by a real word processor when one is installed.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "defaulttemplates.h"
#include "detaildocumentmerge.h"
#include "docxtestkit.h"
#include "forsaledocumentmerge.h"
#include "letterdocumentmerge.h"
#include "quotedocumentmerge.h"
#include "scriptedui.h"
#include "storeddocuments.h"
#include "templatelocator.h"
#include "testsupport.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {

// The company name holds an ampersand, so the header check below looks for it escaped as &amp;.
DealerLetterhead dealer() {
    DealerLetterhead d;
    d.company = u"Smith & Sons Machinery"_qs;
    d.street = u"12 Mill Road"_qs;
    d.city = u"Dayton"_qs;
    d.state = u"OH"_qs;
    d.zip = u"45402"_qs;
    d.phone = u"(937) 555-0100"_qs;
    d.fax = u"(937) 555-0101"_qs;
    return d;
}

// Markup characters in the company name must come out unchanged. The empty Salutation makes the
// quote's name line start with a blank.
QVariantMap contact() {
    return {{u"CustID"_qs, 12},
            {u"CompanyName"_qs, u"Acme <Tools> & Co"_qs},
            {u"Fname"_qs, u"John"_qs},
            {u"Lname"_qs, u"Smith"_qs},
            {u"Salutation"_qs, QString()},
            {u"Title"_qs, u"Buyer"_qs},
            {u"Address1"_qs, u"1 Main St"_qs},
            {u"City"_qs, u"Springfield"_qs},
            {u"State"_qs, u"IL"_qs},
            {u"Zip"_qs, u"62701"_qs},
            {u"Phone"_qs, u"555-1234"_qs},
            {u"Email"_qs, u"john@acme.test"_qs}};
}

// The CR LF in IndepthDescrip shows in the quote as one paragraph with a plain line feed.
QVariantMap machine(int id, const QString& stock, const QString& title) {
    return {{u"MachID"_qs, id},
            {u"StockNo"_qs, stock},
            {u"MachDescrip"_qs, title},
            {u"Category"_qs, u"Lathes"_qs},
            {u"Manufacturer"_qs, u"Monarch"_qs},
            {u"IndepthDescrip"_qs, u"Rebuilt 2001.\r\nUnder power."_qs}};
}

// Index of the first paragraph containing the text, or -1; used for order checks.
int indexOf(const QStringList& paras, const QString& text) {
    for (qsizetype i = 0; i < paras.size(); ++i)
        if (paras[i].contains(text)) return int(i);
    return -1;
}

}  // namespace

// Slots run in declaration order and share m_home, m_ui and m_produced. initTestCase installs the
// templates, each merge test appends its documents, and wordProcessorOpensEveryKind runs last and
// expects exactly six, in the order of its expect list.
class TestDocumentMerges : public QObject {
    Q_OBJECT

    TempHome m_home;
    ScriptedUi m_ui;
    QStringList m_produced;  // one document of each kind, for the word-processor check

    // Same fixed time as the commands test. The default CurrencyFormat prints dollars.
    MergeContext context() {
        MergeContext ctx{m_home.home(), m_ui, QDateTime(QDate(2003, 7, 3), QTime(14, 5)), CurrencyFormat()};
        return ctx;
    }
    // Every XML and relationship part is checked for well-formedness, but problems only produce
    // warnings. The returned text comes from the main document part.
    DocText textOf(const QString& path) {
        const auto parts = readZip(path);
        for (auto it = parts.begin(); it != parts.end(); ++it)
            if (it.key().endsWith(u".xml"_qs) || it.key().endsWith(u".rels"_qs)) {
                QString err;
                if (!wellFormed(it.value(), &err)) qWarning() << it.key() << err;
            }
        return DocText::read(parts.value(u"word/document.xml"_qs));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.home().ensureDirectories(nullptr));
        QString error;
        // Six templates are created in the empty data folder: the six checked in the next slot.
        QCOMPARE(DefaultTemplates::installMissing(m_home.home().dataDir(), dealer(), &error).size(), 6);
        QVERIFY(QDir().mkpath(m_home.path(u"html/photos"_qs)));
        // S1 has a main photo and photo 2 but no photo 1, so with QuotePhotos at 3 the quote
        // carries two pictures. M-1.jpg gives the detail document its single picture.
        QVERIFY(writeJpeg(m_home.path(u"html/photos/S1.jpg"_qs), 1600, 1200));
        QVERIFY(writeJpeg(m_home.path(u"html/photos/S1_2.jpg"_qs), 800, 600));
        QVERIFY(writeJpeg(m_home.path(u"html/photos/M-1.jpg"_qs), 1200, 900));
        IniFile ini(m_home.home().settingsPath());
        ini.writeString(u"HTML"_qs, u"QuotePhotos"_qs, u"3"_qs);
        // The website URL setting feeds the quote's more-photos link.
        ini.writeString(u"Website"_qs, u"URL"_qs, u"http://www.Smith.test"_qs);
    }

    void shippedTemplatesCarryEveryBookmarkAndTheLetterhead() {
        const QString data = m_home.home().dataDir();
        // The quote and fax templates share one bookmark list.
        const QList<BookmarkDef> quote = BookmarkSwitches::quoteContact() + BookmarkSwitches::faxCover() +
                                         BookmarkSwitches::quoteEquipment();
        const QList<std::pair<QString, QList<BookmarkDef>>> expected = {
            {u"QUOTE.dotx"_qs, quote},
            {u"FAX.dotx"_qs, quote},
            {u"Comm.dotx"_qs, BookmarkSwitches::letter()},
            {u"forsale.dotx"_qs, BookmarkSwitches::forSaleContact() + BookmarkSwitches::forSaleEquipment()},
            {u"machine.dotx"_qs, BookmarkSwitches::detail(false)},
            {u"machineA.dotx"_qs, BookmarkSwitches::detail(true)},
        };
        for (const auto& [file, defs] : expected) {
            const auto parts = readZip(QDir(data).filePath(file));
            const DocText t = DocText::read(parts.value(u"word/document.xml"_qs));
            QSet<QString> want;
            for (const BookmarkDef& b : defs) want.insert(b.name);
            // These three templates also carry Body and End, which are not in the definitions.
            if (file.startsWith(u"QUOTE") || file.startsWith(u"FAX") || file.startsWith(u"forsale"))
                want += QSet<QString>{u"Body"_qs, u"End"_qs};
            QCOMPARE(QSet<QString>(t.bookmarks.begin(), t.bookmarks.end()), want);
            // Equal sizes rule out a bookmark repeated in a template.
            QCOMPARE(t.bookmarks.size(), want.size());
            QVERIFY(parts.value(u"word/header1.xml"_qs).contains("Smith &amp; Sons Machinery"));
            QVERIFY(parts.value(u"[Content_Types].xml"_qs).contains("template.main+xml"));
        }
        // A template the dealer has made is never replaced.
        QFile own(QDir(data).filePath(u"FAX.dotx"_qs));
        QVERIFY(own.remove());
        // While the dealer's own fax.docx is present, installMissing creates nothing. Once that
        // file is gone, FAX.dotx is created again.
        QVERIFY(writeZip(QDir(data).filePath(u"fax.docx"_qs), packageParts(para(run(u"own"_qs)))));
        QString error;
        QVERIFY(DefaultTemplates::installMissing(data, dealer(), &error).isEmpty());
        QVERIFY(QFile::remove(QDir(data).filePath(u"fax.docx"_qs)));
        QCOMPARE(DefaultTemplates::installMissing(data, dealer(), &error).size(), 1);
        // An empty template (what a full disk used to leave) counts as missing and is made again.
        QFile empty(QDir(data).filePath(u"Comm.dotx"_qs));
        QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
        empty.close();
        QVERIFY(!TemplateLocator::find(data, u"Comm.dot"_qs).ok());
        QCOMPARE(DefaultTemplates::installMissing(data, dealer(), &error),
                 QStringList{QDir(data).filePath(u"Comm.dotx"_qs)});
        QVERIFY(TemplateLocator::find(data, u"Comm.dot"_qs).ok());
    }

    void quoteByContactWritesEveryLineInOrder() {
        m_ui.clear();
        QuoteRequest req;
        req.contact = contact();
        req.salesPerson = u"Mary Jones"_qs;
        req.salesPersonEmail = u"mary@smith.test"_qs;
        req.note = u"Offer valid 30 days"_qs;
        req.currency = {u"EUR"_qs, 0.9};
        // Four lines: 345 at 1000 units, 99 unknown to equipment(), 346 with no amount, and 347
        // with a zero Money. 99 is reported and skipped, so three lines are written, with 346
        // second.
        req.lines = {
            {345, Money::fromUnits(1000)}, {99, Money::fromUnits(5)}, {346, std::nullopt}, {347, Money()}};
        req.equipment = [](int id) -> std::optional<QuoteEquipment> {
            if (id == 345) {
                QVariantMap m = machine(345, u"S1"_qs, u"Lathe 20\""_qs);
                m.insert(u"Warranty"_qs, true);
                return QuoteEquipment{
                    m, u"Lathes"_qs, {{u"Swing"_qs, u"20\""_qs}, {u"Centers"_qs, u"80\""_qs}}};
            }
            if (id == 346) return QuoteEquipment{machine(346, u"S2"_qs, u"Mill"_qs), u"Mills"_qs, {}};
            if (id == 347) return QuoteEquipment{machine(347, u"S3"_qs, u"Press"_qs), u"Presses"_qs, {}};
            return std::nullopt;
        };
        // The warranty text comes from settings and is printed because machine 345 has Warranty
        // set.
        IniFile(m_home.home().settingsPath())
            .writeString(u"Quote"_qs, u"WarrantyInfo"_qs, u"90 days parts & labor"_qs);

        const QuoteResult r = QuoteDocumentMerge::run(context(), req);
        QVERIFY(r.ok);
        // The name is built from contact 12, Q, the first line's 345 and the fixed time.
        QCOMPARE(r.documentName, u"12Q345_732003_145.docx"_qs);
        QCOMPARE(m_ui.texts(), (QStringList{u"Documents subdirectory created within data subdirectory"_qs,
                                            u"Equipment ID 99 is missing."_qs}));
        QCOMPARE(r.written.size(), 3);
        QCOMPARE(r.written[1].machId, 346);
        // 1000 × 0.9 gives 900.00 EUR, the missing amount gives Please Call, and the zero amount
        // gives 0.00 EUR.
        QCOMPARE(
            r.summary,
            u"Quoted: \n\n#S1 - Lathe 20\"  900.00 EUR\n#S2 - Mill  Please Call\n#S3 - Press  0.00 EUR\n"_qs);
        QCOMPARE(m_ui.openedDocuments(), QStringList{r.path});
        // The busy indicator is back to zero after the merge.
        QCOMPARE(m_ui.busyDepth(), 0);

        const DocText t = textOf(r.path);
        const QStringList& p = t.paragraphs;
        QVERIFY(p.contains(u"July 03, 2003"_qs));
        QVERIFY(p.contains(u" John Smith"_qs));  // no salutation: the name starts with a blank
        QVERIFY(p.contains(u"Acme <Tools> & Co"_qs));
        const int s1 = indexOf(p, u"Stock # S1   Lathe 20\""_qs), s2 = indexOf(p, u"Stock # S2   Mill"_qs),
                  s3 = indexOf(p, u"Stock # S3   Press"_qs);
        QVERIFY(s1 >= 0 && s1 < s2 && s2 < s3);
        QVERIFY(p.indexOf(u"900.00 EUR"_qs) > s1 && p.indexOf(u"Please Call"_qs) > s2 &&
                p.indexOf(u"0.00 EUR"_qs) > s3);
        QVERIFY(p.contains(u"Swing\t20\""_qs) && p.contains(u"Centers\t80\""_qs));
        QVERIFY(p.contains(u"Rebuilt 2001.\nUnder power."_qs));
        QVERIFY(p.contains(u"90 days parts & labor"_qs));
        // The link is built lowercased from the URL setting, the category and the stock number.
        QVERIFY(p.contains(u"More photos and details: http://www.smith.test/lathes/s1.htm"_qs));
        QCOMPARE(t.pictureRels.size(), 2);  // the main photo and number 2; number 1 does not exist
        QVERIFY(indexOf(p, u"[picture"_qs) > s1 && indexOf(p, u"[picture"_qs) < s2);
        QVERIFY(p.contains(u"Offer valid 30 days"_qs));
        QVERIFY(indexOf(p, u"12Q345_732003_145.docx"_qs) > s3);
        // The End bookmark is gone from the finished document.
        QVERIFY(!t.bookmarks.contains(u"End"_qs));
        m_produced << r.path;

        // Asking again for the stored document opens it; a vanished one is reported for clearing.
        QVERIFY(StoredDocuments::openQuote(context(), r.documentName));
        QVERIFY(!StoredDocuments::openQuote(context(), u"gone.docx"_qs));
        QVERIFY(!StoredDocuments::viewQuote(context(), u"../trelvaxall.ini"_qs));
        QCOMPARE(m_ui.texts().mid(2),
                 (QStringList{u"File is missing!  Clearing document name, please requote"_qs,
                              u"Quote document is missing!"_qs}));
    }

    void faxQuoteFillsTheCover() {
        m_ui.clear();
        QuoteRequest req;
        req.contact = contact();
        req.salesPerson = u"Mary Jones"_qs;
        req.fax = true;
        req.allLines = false;
        req.lines = {{500, Money::fromUnits(1250)}};
        req.equipment = [](int id) {
            return std::optional<QuoteEquipment>(
                QuoteEquipment{machine(id, u"S9"_qs, u"Drill"_qs), u"Drills"_qs, {}});
        };
        const QuoteResult r = QuoteDocumentMerge::run(context(), req);
        QVERIFY(r.ok);
        QVERIFY(m_ui.texts().isEmpty());
        const QStringList p = textOf(r.path).paragraphs;
        // The fax cover prints the date with the time, and the amount comes after it.
        QVERIFY(indexOf(p, u"July 03,2003  14:05"_qs) >= 0);
        QVERIFY(indexOf(p, u"$1,250.00"_qs) > indexOf(p, u"July 03,2003"_qs));
        QVERIFY(indexOf(p, u"Stock # S9   Drill"_qs) >= 0);
        m_produced << r.path;
    }

    void templateWithoutFaxCoverWarnsPerBookmark() {
        // A separate home whose QUOTE.dotx has every quote contact and equipment bookmark except
        // StockNumber2, MachineTitle2 and AdLine. It also has a Body bookmark around one run and
        // an End, but no fax cover bookmarks.
        QTemporaryDir other;
        Home home(other.path());
        QVERIFY(home.ensureDirectories(nullptr));
        QString body;
        int id = 1;
        for (const BookmarkDef& b : BookmarkSwitches::quoteContact() + BookmarkSwitches::quoteEquipment())
            if (b.name != u"StockNumber2" && b.name != u"MachineTitle2" && b.name != u"AdLine")
                body += para(bm(id++, b.name));
        body += para(u"<w:bookmarkStart w:id=\"900\" w:name=\"Body\"/>"_qs + run(u"x"_qs) +
                     u"<w:bookmarkEnd w:id=\"900\"/>"_qs);
        body += para(bm(901, u"End"_qs));
        QVERIFY(writeZip(QDir(home.dataDir()).filePath(u"QUOTE.dotx"_qs), packageParts(body)));
        // Docs is made beforehand, so the only texts shown are the warnings.
        QVERIFY(QDir().mkpath(QDir(home.dataDir()).filePath(u"Docs"_qs)));
        ScriptedUi ui;
        QuoteRequest req;
        req.contact = contact();
        req.lines = {{1, Money()}};
        req.equipment = [](int id) {
            return std::optional<QuoteEquipment>(QuoteEquipment{machine(id, u"Z"_qs, u"Z"_qs), {}, {}});
        };
        QVERIFY(QuoteDocumentMerge::run(MergeContext{home, ui}, req).ok);
        QStringList expected;
        for (const BookmarkDef& b : BookmarkSwitches::faxCover()) expected << b.warning;
        // One warning per fax cover bookmark, in list order; the three bookmarks left out raise
        // none.
        QCOMPARE(ui.texts(), expected);
    }

    void legacyTemplateIsReportedWithItsReason() {
        QTemporaryDir other;
        Home home(other.path());
        QVERIFY(home.ensureDirectories(nullptr));
        // Only a QUOTE.DOT with these leading bytes exists. The merge fails with an information
        // message naming the file, writes nothing into Docs, and leaves the busy indicator at
        // zero.
        QFile dot(QDir(home.dataDir()).filePath(u"QUOTE.DOT"_qs));
        QVERIFY(dot.open(QIODevice::WriteOnly));
        dot.write(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(512, '\0'));
        dot.close();
        ScriptedUi ui;
        QuoteRequest req;
        req.contact = contact();
        req.lines = {{1, Money()}};
        QVERIFY(!QuoteDocumentMerge::run(MergeContext{home, ui}, req).ok);
        QCOMPARE(ui.shown().size(), 2);  // the Docs folder, then the failure
        QCOMPARE(ui.shown()[1].kind, int(MsgKind::Information));
        QCOMPARE(ui.shown()[1].text,
                 u"Error loading MS Word!\nQUOTE.DOT is a Word 97-2003 template, which cannot be "
                 "filled. Open it in your word processor and save it as QUOTE.dotx in the data folder."_qs);
        QVERIFY(QDir(QDir(home.dataDir()).filePath(u"Docs"_qs)).isEmpty());
        QCOMPARE(ui.busyDepth(), 0);
    }

    void letterAndForSaleLetter() {
        m_ui.clear();
        const LetterResult letter =
            LetterDocumentMerge::run(context(), {contact(), u"Mary Jones"_qs, u"mary@smith.test"_qs});
        QVERIFY(letter.ok);
        QCOMPARE(letter.documentName, u"12C732003_145.docx"_qs);
        const QStringList lp = textOf(letter.path).paragraphs;
        QVERIFY(lp.contains(u"Dear John,"_qs));
        QVERIFY(lp.contains(u"Springfield, IL 62701"_qs));
        // The file line holds the last name, the first name and the context's time.
        QVERIFY(lp.contains(u"File: Smith,   John   \u00b7   14:05"_qs));
        m_produced << letter.path;

        ForSaleRequest fs{contact(),
                          u"Mary Jones"_qs,
                          u"mary@smith.test"_qs,
                          {machine(1, u"F1"_qs, u"Lathe"_qs), machine(2, u"F2"_qs, u"Mill"_qs),
                           machine(3, u"F3"_qs, u"Saw"_qs)}};
        // Only F2 has User1, so the paragraph after F2's line shows it.
        fs.equipment[1].insert(u"User1"_qs, u"Bay 4"_qs);
        // The for-sale letter goes under the scratch folder; an empty path means failure.
        const QString path = ForSaleDocumentMerge::run(context(), fs, m_home.path(u"scratch"_qs));
        QVERIFY(!path.isEmpty());
        const QStringList p = textOf(path).paragraphs;
        // Whole paragraphs with a tab between stock number and title, in the order the machines
        // were given.
        const int f1 = p.indexOf(u"Stock # F1\tLathe"_qs), f2 = p.indexOf(u"Stock # F2\tMill"_qs),
                  f3 = p.indexOf(u"Stock # F3\tSaw"_qs);
        QVERIFY(f1 >= 0 && f1 < f2 && f2 < f3);
        QCOMPARE(p.value(f2 + 1), u"Bay 4         "_qs);  // empty user fields are single blanks
        QVERIFY(m_ui.texts().isEmpty());
        m_produced << path;
    }

    void detailDocumentsInBothFormats() {
        m_ui.clear();
        DetailRequest req;
        req.machine = machine(77, u"M-1"_qs, u"Press brake"_qs);
        req.machine.insert(u"DeliveryCost"_qs, QVariant::fromValue(Money::fromUnits(1250)));
        req.machine.insert(u"AskingPrice"_qs, QVariant::fromValue(Money::fromUnits(1250)));
        req.machine.insert(u"Notes"_qs, u"Internal notes"_qs);
        // 50.0 prints as at 50 %.
        req.machine.insert(u"JointVenturePercent"_qs, 50.0);
        req.specs = {{u"Tonnage"_qs, u"100"_qs}};
        const QString scratch = m_home.path(u"scratch"_qs);

        const auto one = DetailDocumentMerge::run(context(), req, scratch);
        QCOMPARE(one.outcome, DetailDocumentMerge::Outcome::Built);
        QCOMPARE(QFileInfo(one.path).fileName(), u"M-1.docx"_qs);
        QCOMPARE(m_ui.texts(),
                 QStringList{u"Equipment documents subdirectory created within data subdirectory"_qs});
        const DocText t1 = textOf(one.path);
        QVERIFY(t1.paragraphs.contains(u"Tonnage\t100"_qs));      // tab inside the lines
        QVERIFY(t1.paragraphs.contains(u"      __________"_qs));  // blanks around the underline
        QVERIFY(t1.paragraphs.contains(u"      $0.00"_qs));
        QVERIFY(t1.paragraphs.contains(u"1250"_qs));       // delivery cost: plain text
        QVERIFY(t1.paragraphs.contains(u"$1,250.00"_qs));  // asking price: money
        QVERIFY(t1.paragraphs.contains(u"Internal notes"_qs));
        QVERIFY(indexOf(t1.paragraphs, u"at 50 %"_qs) >= 0);
        // M-1.jpg gives the single picture.
        QCOMPARE(t1.pictureRels.size(), 1);
        QVERIFY(t1.bookmarks.isEmpty());
        m_produced << one.path;

        // The stored document is what both formats show from now on, whatever the settings say.
        IniFile(m_home.home().settingsPath())
            .writeString(u"Specifications Doc Preferences"_qs, u"Reuse"_qs, u"No"_qs);
        req.formatTwo = true;
        const auto again = DetailDocumentMerge::run(context(), req, scratch);
        QCOMPARE(again.outcome, DetailDocumentMerge::Outcome::Reopened);
        QCOMPARE(again.path, one.path);

        // Format Two without its own template uses machine and leaves the Format One bookmarks be.
        QVERIFY(QFile::remove(QDir(m_home.home().dataDir()).filePath(u"machineA.dotx"_qs)));
        // A new stock number matches nothing stored. With Reuse off, the build lands in scratch.
        req.machine.insert(u"StockNo"_qs, u"M-2"_qs);
        const auto two = DetailDocumentMerge::run(context(), req, scratch);
        QCOMPARE(two.outcome, DetailDocumentMerge::Outcome::Built);
        QVERIFY2(two.path.startsWith(scratch), qPrintable(two.path));  // "Reuse" is off: not stored
        QVERIFY(!QFile::exists(QDir(m_home.home().dataDir()).filePath(u"MachDocs/M-2.docx"_qs)));
        const DocText t2 = textOf(two.path);
        // Format two prints the spec with three blanks instead of a tab. Since a spec exists, no
        // Specifications bookmark is left.
        QVERIFY(t2.paragraphs.contains(u"Tonnage   100"_qs));
        QVERIFY(!t2.paragraphs.contains(u"Internal notes"_qs));
        QCOMPARE(QSet<QString>(t2.bookmarks.begin(), t2.bookmarks.end()),
                 (QSet<QString>{u"Notes"_qs, u"DateListed"_qs, u"PFromFName"_qs, u"PFromLName"_qs,
                                u"PFromAddress"_qs, u"PFromCity"_qs, u"PFromState"_qs, u"PFromZip"_qs,
                                u"PFromPhone"_qs, u"PFromEmail"_qs}));
        QCOMPARE(t2.pictureRels.size(), 0);  // no photo for M-2
        m_produced << two.path;

        // A stock number with a parent-folder step makes the build fail, with a message naming
        // that number.
        req.machine.insert(u"StockNo"_qs, u"../M-3"_qs);
        m_ui.clear();
        QCOMPARE(DetailDocumentMerge::run(context(), req, scratch).outcome,
                 DetailDocumentMerge::Outcome::Failed);
        QVERIFY(m_ui.texts().value(0).startsWith(u"A bookmark was missing.\nThe stock number \"../M-3\""_qs));
    }

    void wordProcessorOpensEveryKind() {
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_qs);
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed; install libreoffice-writer-nogui");
        // The six documents from the earlier slots, in the same order as expect below.
        QCOMPARE(m_produced.size(), 6);
        const QString out = m_home.path(u"pdf"_qs);
        QProcess p;
        // A profile folder under the temp home keeps soffice off the user's own profile.
        p.start(soffice, QStringList{u"-env:UserInstallation=file://"_qs + m_home.path(u"lo-profile"_qs),
                                     u"--headless"_qs, u"--convert-to"_qs, u"pdf"_qs, u"--outdir"_qs, out} +
                             m_produced);
        QVERIFY(p.waitForFinished(300000));
        QCOMPARE(p.exitCode(), 0);
        // TRELVAX_DOCS_OUT=dir keeps the documents and their PDFs for a look.
        if (const QString keep = qEnvironmentVariable("TRELVAX_DOCS_OUT"); !keep.isEmpty()) {
            QDir().mkpath(keep);
            for (const QString& f : m_produced + QDir(out).entryList(QDir::Files))
                QFile::copy(QFileInfo(f).isAbsolute() ? f : QDir(out).filePath(f),
                            QDir(keep).filePath(QFileInfo(f).fileName()));
        }
        const QStringList expect = {u"Stock # S1"_qs, u"July 03,2003"_qs, u"Dear John,"_qs,
                                    u"Stock # F3"_qs, u"Stock # M-1"_qs,  u"Stock # M-2"_qs};
        for (qsizetype i = 0; i < m_produced.size(); ++i) {
            // Each PDF is named after its document's base name in out. Over 1000 bytes counts as a
            // rendered file.
            const QString pdf = QDir(out).filePath(QFileInfo(m_produced[i]).completeBaseName() + u".pdf"_qs);
            QVERIFY2(QFileInfo(pdf).size() > 1000, qPrintable(pdf));
            // The text checks run only when pdftotext is found.
            if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty()) continue;
            QProcess t;
            t.start(u"pdftotext"_qs, {pdf, u"-"_qs});
            QVERIFY(t.waitForFinished(60000));
            const QString text = QString::fromUtf8(t.readAllStandardOutput());
            QVERIFY2(text.contains(expect[i]), qPrintable(pdf + u'\n' + text));
            // Every kind of document carries the letterhead.
            QVERIFY(text.contains(u"Smith & Sons Machinery"_qs));
        }
    }
};

QTEST_GUILESS_MAIN(TestDocumentMerges)
#include "tst_documentmerges.moc"
