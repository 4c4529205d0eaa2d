// The settings stores: Windows profile semantics, value kinds, defaults and safe writes.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "inifile.h"

using namespace trelvax;

// The temporary folder lives as long as the test object, so every file a test writes is removed
// when the run ends.
class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the bytes exactly as given and returns the path. The static counter gives each call
    // its own name (f1.ini, f2.ini, ...), so files from different tests and data rows never
    // overwrite each other.
    QString write(const QByteArray& content) {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("f%1.ini").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

private Q_SLOTS:
    // Sections and keys are written in one case and read in another, and every lookup must still
    // find them. A stored 0 makes readFlag return false even though its default is true.
    void namesMatchWithoutRegardToCase() {
        const IniFile ini(
            write("[main page]\r\nhome=start.htm\r\n[HTML]\r\nlightbox=0\r\nvideoextention=avi\r\n"));
        QCOMPARE(ini.readString(u"Main Page"_qs, u"Home"_qs), u"start.htm"_qs);
        QCOMPARE(ini.readFlag(u"html"_qs, u"Lightbox"_qs, true), false);
        QCOMPARE(ini.readString(u"HTML"_qs, u"VideoExtention"_qs, u"mpg"_qs), u"avi"_qs);
    }

    // Each row gives a raw value and what three readers return for it: readYesNo with default
    // true, readFlag with default false, and readInteger with default 7. Only the exact text Yes
    // reads as yes; yes, YES, No and even an empty value read as false, not as the default. Flags
    // and integers take decimal and 0x or 0X hex, so 0X1F is 31 and -3 is a set flag. Text that is
    // not a whole number, such as 12abc or an empty value, gives 7.
    void valueKinds_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("yesNoDefaultOn");
        QTest::addColumn<bool>("flagDefaultOff");
        QTest::addColumn<int>("integerDefault7");
        QTest::newRow("Yes") << QByteArray("Yes") << true << false << 7;
        QTest::newRow("yes") << QByteArray("yes") << false << false << 7;
        QTest::newRow("YES") << QByteArray("YES") << false << false << 7;
        QTest::newRow("No") << QByteArray("No") << false << false << 7;
        QTest::newRow("0x1") << QByteArray("0x1") << false << true << 1;
        QTest::newRow("0X1F") << QByteArray("0X1F") << false << true << 31;
        QTest::newRow("0") << QByteArray("0") << false << false << 0;
        QTest::newRow("-3") << QByteArray("-3") << false << true << -3;
        QTest::newRow("empty") << QByteArray("") << false << false << 7;
        QTest::newRow("12abc") << QByteArray("12abc") << false << false << 7;
    }
    // Each row gets its own file holding one key K in section S, so all three readers see the same
    // text.
    void valueKinds() {
        QFETCH(QByteArray, value);
        QFETCH(bool, yesNoDefaultOn);
        QFETCH(bool, flagDefaultOff);
        QFETCH(int, integerDefault7);
        const IniFile ini(write("[S]\r\nK=" + value + "\r\n"));
        QCOMPARE(ini.readYesNo(u"S"_qs, u"K"_qs, true), yesNoDefaultOn);
        QCOMPARE(ini.readFlag(u"S"_qs, u"K"_qs, false), flagDefaultOff);
        QCOMPARE(ini.readInteger(u"S"_qs, u"K"_qs, 7), integerDefault7);
        // A flag holding text that is not a number reads as its default, whichever it is.
        if (value == "Yes") QCOMPARE(ini.readFlag(u"S"_qs, u"K"_qs, true), true);
    }

    // A missing file and a missing section both give back the caller's default. For readYesNo an
    // absent key returns the default true, whereas a present value other than Yes reads as false.
    void missingFileSectionOrKeyGivesTheDefault() {
        const IniFile none(m_dir.filePath(u"absent.ini"_qs));
        QVERIFY(!none.exists());
        QCOMPARE(none.readString(u"Address"_qs, u"Company"_qs, u"company name"_qs), u"company name"_qs);
        QCOMPARE(none.readYesNo(u"Index Prefs"_qs, u"MiscBut"_qs, false), false);
        QCOMPARE(none.readYesNo(u"Index Prefs"_qs, u"Company"_qs, true), true);
        QCOMPARE(none.readNumber(u"Invoice"_qs, u"Percent"_qs, 5.5), 5.5);
        const IniFile some(write("[Invoice]\r\nPercent=7.25\r\n"));
        QCOMPARE(some.readNumber(u"Invoice"_qs, u"Percent"_qs, 5.5), 7.25);
        QCOMPARE(some.readNumber(u"PO"_qs, u"Percent"_qs, 5.5), 5.5);
    }

    // colourToHtml takes the red byte from the low end of the integer and blue from the high end,
    // and writes #RRGGBB. For example, 8388608 is 0x800000, which is blue 0x80 and gives #000080;
    // 13018772 is 0xC6A694, which gives #94A6C6.
    void coloursAreWrittenRedFirst() {
        QCOMPARE(colourToHtml(8388608), u"#000080"_qs);
        QCOMPARE(colourToHtml(255), u"#FF0000"_qs);
        QCOMPARE(colourToHtml(13018772), u"#94A6C6"_qs);
        QCOMPARE(colourToHtml(9005056), u"#006889"_qs);
        QCOMPARE(colourToHtml(16777215), u"#FFFFFF"_qs);
    }

    // The expected bytes show the rules a write keeps. The comment line and the blank line stay.
    // An existing key keeps its stored spelling (Company) and takes the new value. A new key goes
    // after its section's last key and before the section's trailing blank line. A new section is
    // appended after a blank line. Yes/no values are written as Yes and flags as 0 or 1.
    void writesKeepTheRestOfTheFile() {
        const QString path =
            write("; dealer settings\r\n[Address]\r\nCompany=Old Co\r\n\r\n[HTML]\r\nfont=Arial\r\n");
        {
            IniFile ini(path);
            QVERIFY(ini.writeString(u"address"_qs, u"company"_qs, u"New Co"_qs));
            QVERIFY(ini.writeString(u"Address"_qs, u"Street"_qs, u"1 Main St"_qs));
            QVERIFY(ini.writeYesNo(u"Index Prefs"_qs, u"Miscbut"_qs, true));
            QVERIFY(ini.writeFlag(u"HTML"_qs, u"Lightbox"_qs, false));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(),
                 QByteArray("; dealer settings\r\n[Address]\r\nCompany=New Co\r\nStreet=1 Main St\r\n\r\n"
                            "[HTML]\r\nfont=Arial\r\nLightbox=0\r\n\r\n[Index Prefs]\r\nMiscbut=Yes\r\n"));
        // A key written as Miscbut is found when asked for as MiscBut. keys lists names as they
        // are stored, in file order.
        const IniFile again(path);
        QCOMPARE(again.readYesNo(u"Index Prefs"_qs, u"MiscBut"_qs, false), true);
        QCOMPARE(again.keys(u"address"_qs), (QStringList{u"Company"_qs, u"Street"_qs}));
    }

    // A value with line breaks must not become new lines in the file, or the embedded [Database]
    // header would appear as a section. writeMultiline keeps the breaks so readMultiline can
    // return them, giving \r\n back as \n. A literal backslash followed by n comes back as those
    // two characters, not as a break.
    void valuesCannotInjectLines() {
        const QString path = write("");
        {
            IniFile ini(path);
            QVERIFY(
                ini.writeString(u"Address"_qs, u"Company"_qs, u"Acme\r\n[Database]\r\nDriver=PostgreSQL"_qs));
            QVERIFY(ini.writeMultiline(u"Quote"_qs, u"WarrantyInfo"_qs,
                                       u"90 days\r\nparts and labor\\no returns"_qs));
        }
        const IniFile ini(path);
        QVERIFY(!ini.hasSection(u"Database"_qs));
        QCOMPARE(ini.readMultiline(u"Quote"_qs, u"WarrantyInfo"_qs),
                 u"90 days\nparts and labor\\no returns"_qs);
    }

    // Section names are matched without regard to case when erasing too. Erasing a key that is not
    // there still returns true, and the other section keeps its value.
    void eraseSectionAndKey() {
        const QString path = write("[BrowserMasterGD]\r\nA=1\r\nB=2\r\n[Keep]\r\nC=3\r\n");
        IniFile ini(path);
        QVERIFY(ini.eraseSection(u"browsermastergd"_qs));
        QVERIFY(ini.eraseKey(u"Keep"_qs, u"Missing"_qs));
        const IniFile after(path);
        QCOMPARE(after.sections(), QStringList{u"Keep"_qs});
        QCOMPARE(after.readInteger(u"Keep"_qs, u"C"_qs, 0), 3);
    }

    // A file without a BOM whose bytes are not valid UTF-8 (here 0xFC for ü) is read in the
    // Windows code page. A file that starts with the UTF-8 BOM is read as UTF-8, and the BOM does
    // not become part of the first section's name.
    void olderFilesInTheWindowsCodePageAreRead() {
        const IniFile ini(write("[Address]\r\nCompany=M\xfcller Maschinen\r\n"));
        QCOMPARE(ini.readString(u"Address"_qs, u"Company"_qs), QString::fromUtf8("M\u00fcller Maschinen"));
        const IniFile bom(write("\xef\xbb\xbf[Address]\r\nCompany=Caf\xc3\xa9\r\n"));
        QCOMPARE(bom.readString(u"Address"_qs, u"Company"_qs), QString::fromUtf8("Caf\u00e9"));
    }

    // The path lies under folders that do not exist, so the write returns false and errorString
    // then holds a message.
    void aWriteThatFailsSaysSo() {
        IniFile ini(m_dir.filePath(u"no/such/dir/trelvaxall.ini"_qs));
        QVERIFY(!ini.writeString(u"Address"_qs, u"Company"_qs, u"x"_qs));
        QVERIFY(!ini.errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
