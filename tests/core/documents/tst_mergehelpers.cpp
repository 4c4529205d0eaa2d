// The values and rules of the merges that need no document: dates, prices, names, folders,
// separators, photos and bookmark switches.
#include <QTemporaryDir>
#include <QTest>

#include "bookmarkswitches.h"
#include "documentfiles.h"
#include "docxtestkit.h"
#include "mergelines.h"
#include "mergetext.h"
#include "scriptedui.h"

using namespace trelvax;

namespace {
// Checks, without building a document, the helpers the merges use: MergeText's date, time, field
// and price texts, DocumentFiles' names and folders, MergeLines' separator choices and piece
// lists, and BookmarkSwitches' defaults, settings and tables. Piece lists are compared through
// describe, which flattens them into one string so each expectation reads as a single line. Every
// test that touches files or settings works in its own QTemporaryDir, so no test sees another's
// state. kDollars is the one currency format shared by every money expectation.
const CurrencyFormat kDollars;  // the default: "$1,250.00", negatives in parentheses

// Renders pieces as space-separated tokens: text inside double quotes, with any quotes in it left
// as they are, TAB, PARA, and PIC: followed by only the picture's file name so the temporary
// folder never appears; an empty list gives an empty string.
QString describe(const DocPieces& pieces) {
    QStringList out;
    for (const DocPiece& p : pieces) {
        switch (p.kind) {
            case DocPiece::Text:
                out << u'"' + p.value + u'"';
                break;
            case DocPiece::Tab:
                out << u"TAB"_qs;
                break;
            case DocPiece::Paragraph:
                out << u"PARA"_qs;
                break;
            case DocPiece::Picture:
                out << u"PIC:"_qs + QFileInfo(p.value).fileName();
                break;
        }
    }
    return out.join(u' ');
}
}  // namespace

class TestMergeHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // longDate pads the day to two digits and faxDate drops the blank after the comma; fieldText
    // prints a date month first with zeros, money and doubles without trailing zeros, and an
    // invalid variant as a null string, while fieldMoney formats through the given currency format
    // and also gives a null string for no value.
    void datesTimesAndFieldTexts() {
        const QDate d(2003, 7, 3);
        QCOMPARE(MergeText::longDate(d), u"July 03, 2003"_qs);
        QCOMPARE(MergeText::faxDate(d), u"July 03,2003"_qs);
        QCOMPARE(MergeText::time(QTime(14, 5)), u"14:05"_qs);
        QCOMPARE(MergeText::time(QTime(9, 30)), u"09:30"_qs);
        QCOMPARE(MergeText::fieldText(d), u"07/03/2003"_qs);
        QCOMPARE(MergeText::fieldText(QVariant::fromValue(Money::fromUnits(1250))), u"1250"_qs);
        // fromCents(125050) is 1250 units and 50 cents, so it prints as 1250.5 while
        // fromUnits(1250) prints as 1250.
        QCOMPARE(MergeText::fieldText(QVariant::fromValue(Money::fromCents(125050))), u"1250.5"_qs);
        QCOMPARE(MergeText::fieldText(50.0), u"50"_qs);
        QCOMPARE(MergeText::fieldText(12.5), u"12.5"_qs);
        QCOMPARE(MergeText::fieldText(QVariant()), QString());
        QCOMPARE(MergeText::fieldMoney(QVariant::fromValue(Money::fromUnits(1250)), kDollars),
                 u"$1,250.00"_qs);
        QCOMPARE(MergeText::fieldMoney(QVariant(), kDollars), QString());
    }

    // Each row goes through toMoney, then quotePrice multiplies by the rate; with a code the
    // amount gets two decimals and the code after it, and with no code the kDollars format
    // applies. For example, 1000 at 0.9 gives 900.00 EUR, and 1 at 0.125 gives 0.125, which rounds
    // half away to 0.13. A zero Money is still a price, and only an invalid amount gives Please
    // Call, even when a code and rate are set.
    void quotePrices_data() {
        QTest::addColumn<QVariant>("amount");  // invalid: no price
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("printed");
        QTest::newRow("system currency")
            << QVariant::fromValue(Money::fromUnits(12345)) << QString() << 1.0 << u"$12,345.00"_qs;
        QTest::newRow("EUR at 0.9") << QVariant::fromValue(Money::fromUnits(1000)) << u"EUR"_qs << 0.9
                                    << u"900.00 EUR"_qs;
        QTest::newRow("rounds half away")
            << QVariant::fromValue(Money::fromUnits(1)) << u"GBP"_qs << 0.125 << u"0.13 GBP"_qs;
        QTest::newRow("zero is a price") << QVariant::fromValue(Money()) << QString() << 1.0 << u"$0.00"_qs;
        QTest::newRow("negative") << QVariant::fromValue(Money::fromUnits(-5)) << QString() << 1.0
                                  << u"($5.00)"_qs;
        QTest::newRow("no price") << QVariant() << u"EUR"_qs << 0.9 << u"Please Call"_qs;
    }
    void quotePrices() {
        QFETCH(QVariant, amount);
        QFETCH(QString, code);
        QFETCH(double, rate);
        QFETCH(QString, printed);
        QCOMPARE(MergeText::quotePrice(MergeText::toMoney(amount), {code, rate}, kDollars), printed);
    }

    // The names join the numbers around Q, or put C after the number, then month, day and year
    // with no leading zeros, an underscore, then hour and minute, also unpadded. So 7/3/2003 14:05
    // gives 732003_145 and midnight gives 00.
    void documentNames() {
        const QDateTime when(QDate(2003, 7, 3), QTime(14, 5));
        QCOMPARE(DocumentFiles::quoteName(12, 345, when), u"12Q345_732003_145.docx"_qs);
        QCOMPARE(DocumentFiles::letterName(12, when), u"12C732003_145.docx"_qs);
        QCOMPARE(DocumentFiles::letterName(7, QDateTime(QDate(2010, 12, 25), QTime(0, 0))),
                 u"7C12252010_00.docx"_qs);
        QString error;
        QCOMPARE(DocumentFiles::detailName(u"A-100"_qs, &error), u"A-100.docx"_qs);
        // detailName turns a part number into its .docx name; an empty or blank one, or one
        // holding a slash, a backslash or two dots in a row, gives an empty name and sets the
        // error, even when the dots sit between letters.
        for (const QString& bad : {u""_qs, u"  "_qs, u"12/3"_qs, u"..\\x"_qs, u"a..b"_qs}) {
            error.clear();
            QVERIFY2(DocumentFiles::detailName(bad, &error).isEmpty(), qPrintable(bad));
            QVERIFY(!error.isEmpty());
        }
    }

    // Only the first Docs call and the MachineDocs call add a message, so a repeated call returns
    // true silently; the EquipmentDocs call also returns true without a message. MachineDocs is
    // made as the MachDocs folder under the data path, and the first message shown is of
    // Information kind.
    void foldersAreCreatedWithTheirMessages() {
        QTemporaryDir data;
        ScriptedUi ui;
        QString error;
        QVERIFY(DocumentFiles::ensureFolder(data.path(), DocumentFiles::Folder::Docs, ui, &error));
        QVERIFY(DocumentFiles::ensureFolder(data.path(), DocumentFiles::Folder::Docs, ui, &error));
        QVERIFY(DocumentFiles::ensureFolder(data.path(), DocumentFiles::Folder::MachineDocs, ui, &error));
        QVERIFY(DocumentFiles::ensureFolder(data.path(), DocumentFiles::Folder::EquipmentDocs, ui, &error));
        QCOMPARE(ui.texts(),
                 (QStringList{u"Documents subdirectory created within data subdirectory"_qs,
                              u"Machine documents subdirectory created within data subdirectory"_qs}));
        QVERIFY(QFileInfo(data.filePath(u"MachDocs"_qs)).isDir());
        QCOMPARE(ui.shown().first().kind, int(MsgKind::Information));
    }

    // A null spaces value means the Spaces key is never written. With no key, format two uses
    // spaces in both places and format one only when the third argument is true; once the key is
    // set, only the exact text Yes turns spaces on, for both places and either format, so yes and
    // No both turn them off. quoteUsesSpaces stays false in every row.
    void separatorsFollowTheSettings_data() {
        QTest::addColumn<QString>("spaces");  // null: key absent
        QTest::addColumn<bool>("formatTwo");
        QTest::addColumn<bool>("inLine");
        QTest::addColumn<bool>("around");
        QTest::newRow("one, no setting") << QString() << false << false << true;
        QTest::newRow("two, no setting") << QString() << true << true << true;
        QTest::newRow("one, Yes") << u"Yes"_qs << false << true << true;
        QTest::newRow("two, No") << u"No"_qs << true << false << false;
        QTest::newRow("two, yes is not Yes") << u"yes"_qs << true << false << false;
    }
    void separatorsFollowTheSettings() {
        QFETCH(QString, spaces);
        QFETCH(bool, formatTwo);
        QFETCH(bool, inLine);
        QFETCH(bool, around);
        QTemporaryDir dir;
        IniFile ini(dir.filePath(u"trelvaxall.ini"_qs));
        if (!spaces.isNull()) ini.writeString(u"Specifications Doc Preferences"_qs, u"Spaces"_qs, spaces);
        QCOMPARE(MergeLines::detailUsesSpaces(ini, formatTwo, false), inLine);
        QCOMPARE(MergeLines::detailUsesSpaces(ini, formatTwo, true), around);
        QCOMPARE(MergeLines::quoteUsesSpaces(ini), false);
    }

    // specifications ends every name and value pair with a paragraph, splitting the pair with a
    // tab when its flag is false and with a three-blank text when true; an empty list gives no
    // pieces. jobCosts prints each line's date month first, its code, its formatted amount and its
    // text, joined by tabs, and then always adds the underline block and the formatted total, even
    // with no lines.
    void specAndJobCostLines() {
        QCOMPARE(
            describe(MergeLines::specifications({{u"Swing"_qs, u"20\""_qs}, {u"Bed"_qs, u"6'"_qs}}, false)),
            u"\"Swing\" TAB \"20\"\" PARA \"Bed\" TAB \"6'\" PARA"_qs);
        QCOMPARE(describe(MergeLines::specifications({{u"Swing"_qs, u"20\""_qs}}, true)),
                 u"\"Swing\" \"   \" \"20\"\" PARA"_qs);
        QCOMPARE(describe(MergeLines::specifications({}, true)), QString());
        // No costs: only the underline and a formatted zero, blanks around them.
        QCOMPARE(describe(MergeLines::jobCosts({}, Money(), false, true, kDollars)),
                 u"\"   \" \"   \" \"__________\" PARA \"   \" \"   \" \"$0.00\""_qs);
        const QList<JobCostLine> costs = {
            {QDate(2003, 7, 3), u"FRT"_qs, Money::fromUnits(1250), u"Freight"_qs}};
        QCOMPARE(describe(MergeLines::jobCosts(costs, Money::fromUnits(1250), false, true, kDollars)),
                 u"\"07/03/2003\" TAB \"FRT\" TAB \"$1,250.00\" TAB \"Freight\" PARA "
                 "\"   \" \"   \" \"__________\" PARA \"   \" \"   \" \"$1,250.00\""_qs);
    }

    // Four 8 by 8 pictures are written: the plain stock name, the _2 and _5 numbered ones, and a
    // bg_ one.
    void quotePhotoNumbering() {
        QTemporaryDir photos;
        for (const char* name : {"S1.jpg", "S1_2.jpg", "S1_5.jpg", "bg_S1.jpg"})
            QVERIFY(trelvax::test::writeJpeg(photos.filePath(QString::fromLatin1(name)), 8, 8));
        // With a count of 3 the plain photo and _2 are placed with two paragraphs between them,
        // and _5 lies past the count; a count of 1 gives the plain one alone. The true flag gives
        // only the bg_ picture. An unknown stock number, or one holding ../, gives a single
        // paragraph.
        QCOMPARE(describe(MergeLines::quotePhotos(photos.path(), u"S1"_qs, false, 3)),
                 u"PIC:S1.jpg PARA PARA PIC:S1_2.jpg"_qs);
        QCOMPARE(describe(MergeLines::quotePhotos(photos.path(), u"S1"_qs, false, 1)), u"PIC:S1.jpg"_qs);
        QCOMPARE(describe(MergeLines::quotePhotos(photos.path(), u"S1"_qs, true, 3)), u"PIC:bg_S1.jpg"_qs);
        QCOMPARE(describe(MergeLines::quotePhotos(photos.path(), u"S9"_qs, false, 3)), u"PARA"_qs);
        QCOMPARE(describe(MergeLines::quotePhotos(photos.path(), u"../S1"_qs, false, 3)), u"PARA"_qs);
    }

    // With an empty ini every quote bookmark is on except StockNumber2, MachineTitle2 and AdLine.
    void bookmarkSwitches() {
        QTemporaryDir dir;
        IniFile ini(dir.filePath(u"trelvaxall.ini"_qs));
        const BookmarkSwitches quote(ini, MergeKind::Quote);
        for (const BookmarkDef& b : BookmarkSwitches::quoteContact() + BookmarkSwitches::quoteEquipment()) {
            const bool offUnlessSet =
                b.name == u"StockNumber2" || b.name == u"MachineTitle2" || b.name == u"AdLine";
            QCOMPARE(quote.isOn(b.name), !offUnlessSet);
        }
        QVERIFY(BookmarkSwitches(ini, MergeKind::FaxCover).isOn(u"FCDate"_qs));
        // The quote object was built before these writes and still reports them, so isOn follows
        // the ini as it stands when called. The lowercase section and key still turn Price off, so
        // both names match without regard to case, and the non-flag junk value leaves Letter's
        // Date on.
        ini.writeFlag(u"Word Preferences"_qs, u"AdLine"_qs, true);
        ini.writeFlag(u"word preferences"_qs, u"price"_qs, false);
        ini.writeString(u"Letter Preferences"_qs, u"Date"_qs, u"junk"_qs);
        QVERIFY(quote.isOn(u"AdLine"_qs));
        QVERIFY(!quote.isOn(u"Price"_qs));
        QVERIFY(BookmarkSwitches(ini, MergeKind::Letter).isOn(u"Date"_qs));
        // The tables hold what the preferences dialog lists.
        QCOMPARE(BookmarkSwitches::keys(MergeKind::Quote).size(), 54);
        QCOMPARE(BookmarkSwitches::keys(MergeKind::FaxCover).size(), 16);
        QCOMPARE(BookmarkSwitches::keys(MergeKind::Letter).size(), 21);
        QCOMPARE(BookmarkSwitches::keys(MergeKind::Detail).size(), 50);
        QCOMPARE(BookmarkSwitches::keys(MergeKind::ForSale).size(), 27);
        // detail(false) holds the same 50 entries as Detail's keys, and detail(true) holds 10
        // fewer.
        QCOMPARE(BookmarkSwitches::detail(false).size(), 50);
        QCOMPARE(BookmarkSwitches::detail(true).size(), 40);
        QCOMPARE(BookmarkSwitches::quoteContact().size() + BookmarkSwitches::quoteEquipment().size(), 54);
        QCOMPARE(BookmarkSwitches::faxCover()[5].warning,
                 u"Fax Cover Address Line 1 bookmark is missing."_qs);
    }
};

QTEST_GUILESS_MAIN(TestMergeHelpers)
#include "tst_mergehelpers.moc"
