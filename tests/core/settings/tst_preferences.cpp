// The preferences' load and confirm rules, the window settings and the grid layout store.
#include <QFile>
#include <QTest>

#include "gridlayout.h"
#include "inifile.h"
#include "preferences.h"
#include "testsupport.h"
#include "windowsettings.h"

using namespace trelvax;

namespace {
// Each test gets a fresh temporary home holding a shared file and a per-user file. file() and
// user() open a new IniFile on each call, so a later call reads what earlier writes left on disk.
struct Stores {
    test::TempHome temp;
    QString filePath() const { return temp.path(u"trelvaxall.ini"_qs); }
    QString userPath() const { return temp.path(u"trelvaxone.ini"_qs); }
    IniFile file() const { return IniFile(filePath()); }
    IniFile user() const { return IniFile(userPath()); }
    // The two system colours get distinct values so a test can tell which one a default came from.
    // Non-inventory takes light3d and history takes infoTip.
    PrefsModel load() const {
        PrefsModel m;
        PrefsContext c;
        c.colours.light3d = 0x101010;
        c.colours.infoTip = 0x202020;
        m.load(file(), user(), c);
        return m;
    }
    // Gives an empty array when the file can't be opened, so the raw-text checks simply fail.
    QByteArray bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
}  // namespace

class TestPreferences : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultsShownWithEmptyStores_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("company") << u"editComp"_qs << QVariant(u"company name"_qs);
        QTest::newRow("home page") << u"editMainPage"_qs << QVariant(u"index.htm"_qs);
        QTest::newRow("keywords") << u"editContent"_qs << QVariant(u"used machinery, used equipment"_qs);
        QTest::newRow("header colour") << u"pnlHeaderColor"_qs << QVariant(13018772);
        QTest::newRow("link colour") << u"pnlLinksColor"_qs << QVariant(8388608);
        QTest::newRow("index misc button") << u"cbMiscI"_qs << QVariant(false);
        QTest::newRow("index company") << u"cbCompI"_qs << QVariant(true);
        QTest::newRow("photo link") << u"PhotoLinkCB"_qs << QVariant(true);
        QTest::newRow("form mail") << u"UseFormMailCB"_qs << QVariant(false);
        QTest::newRow("form mail url") << u"FormMailURLEdit"_qs << QVariant(PrefsModel::placeholderUrl());
        QTest::newRow("photos") << u"PhotoQtyEdit"_qs << QVariant(10);
        QTest::newRow("call back") << u"EditCallInc"_qs << QVariant(14);
        QTest::newRow("wanted rows") << u"RequestsRowEdit"_qs << QVariant(2);
        QTest::newRow("tax") << u"InvTaxPercentEdit"_qs << QVariant(5.5);
        QTest::newRow("margin") << u"TopMarginEdit"_qs << QVariant(0.5);
        QTest::newRow("auto edit") << u"AutoEditCB"_qs << QVariant(true);
        QTest::newRow("history colour") << u"HistoryColorCombo"_qs << QVariant(0x202020);
        QTest::newRow("non-inventory colour") << u"NonInvColorCombo"_qs << QVariant(0x101010);
        QTest::newRow("pending colour") << u"PendingColorCombo"_qs << QVariant(255);
        QTest::newRow("contact sort") << u"ContDefKey"_qs << QVariant(u"CNameSI"_qs);
        QTest::newRow("warranty text")
            << u"WarrantyMemo"_qs << QVariant(u"Write warranty information here..."_qs);
        QTest::newRow("quote spaces") << u"QSpacesRB"_qs << QVariant(false);
        QTest::newRow("reuse") << u"DRReuseCB"_qs << QVariant(true);
        QTest::newRow("video ext") << u"VideoExtEdit"_qs << QVariant(u"mpg"_qs);
    }
    // A new Stores per row, so neither file exists when the defaults are read.
    void defaultsShownWithEmptyStores() {
        QFETCH(QString, control);
        QFETCH(QVariant, expected);
        Stores s;
        const PrefsModel m = s.load();
        QCOMPARE(m.value(control), expected);
    }

    void checkListsShowTheirDefaults() {
        Stores s;
        const PrefsModel m = s.load();
        const QStringList cust = PrefsModel::checkListCaptions(u"CustCheckList"_qs);
        // Of the 48 customer captions, the first is off, the second on, the fifth from the end on,
        // and the last four off.
        QCOMPARE(cust.size(), 48);
        QVERIFY(!m.checked(u"CustCheckList"_qs, cust.first()));
        QVERIFY(m.checked(u"CustCheckList"_qs, cust[1]));
        QVERIFY(m.checked(u"CustCheckList"_qs, cust[cust.size() - 5]));
        for (int i = 1; i <= 4; ++i) QVERIFY(!m.checked(u"CustCheckList"_qs, cust[cust.size() - i]));
        const QStringList byMach = PrefsModel::checkListCaptions(u"ByMachCheckList"_qs);
        QCOMPARE(byMach.size(), 26);
        QVERIFY(!m.checked(u"ByMachCheckList"_qs, byMach.first()));
        QVERIFY(m.checked(u"ByMachCheckList"_qs, byMach.last()));
        QCOMPARE(PrefsModel::checkListCaptions(u"WordPrefs"_qs).size(), 54);
        QCOMPARE(PrefsModel::checkListCaptions(u"FaxCoverPrefs"_qs).size(), 16);
        QCOMPARE(PrefsModel::checkListCaptions(u"SpecsPrefs"_qs).size(), 50);
        // The fax cover list shows unset items off, the others on.
        QVERIFY(!m.checked(u"FaxCoverPrefs"_qs, u"FCDate"_qs));
        QVERIFY(m.checked(u"WordPrefs"_qs, u"StockNumber2"_qs));
        // A stored flag wins over the dialog's default.
        IniFile f = s.file();
        QVERIFY(f.writeFlag(u"Fax Cover Preferences"_qs, u"FCDate"_qs, true));
        QVERIFY(s.load().checked(u"FaxCoverPrefs"_qs, u"FCDate"_qs));
    }

    void loadRulesOfDependentFields() {
        Stores s;
        IniFile f = s.file();
        // With auto-flush off the writes are held until flush, which must succeed before load
        // reads the file.
        f.setAutoFlush(false);
        f.writeFlag(u"HTML"_qs, u"FormMail"_qs, true);
        f.writeFlag(u"HTML"_qs, u"ShoppingCart"_qs, true);
        f.writeString(u"HTML"_qs, u"FormMailURL"_qs, u"http://dealer.test/form"_qs);
        f.writeString(u"HTML"_qs, u"WarrantyURL"_qs, u"http://dealer.test/warranty"_qs);
        // The drive is stored but the web drive flag is not, so WebDirEdit shows nothing.
        f.writeString(u"WebDrive"_qs, u"Drive"_qs, u"/srv/www"_qs);
        // "abc" is no number, so the photo count falls back to its default of 10.
        f.writeString(u"HTML"_qs, u"Photos"_qs, u"abc"_qs);
        QVERIFY(f.flush());
        PrefsModel m = s.load();
        // Form mail wins over the cart and keeps its address.
        QCOMPARE(m.value(u"UseShoppingCartCB"_qs).toBool(), false);
        QCOMPARE(m.value(u"FormMailURLEdit"_qs).toString(), u"http://dealer.test/form"_qs);
        QVERIFY(m.formMailUrlEnabled());
        // Warranty and web drive off: their fields show the placeholder and nothing.
        QCOMPARE(m.value(u"WarrantyURLEdit"_qs).toString(), PrefsModel::placeholderUrl());
        QVERIFY(!m.warrantyUrlEnabled());
        QCOMPARE(m.value(u"WebDirEdit"_qs).toString(), QString());
        QCOMPARE(m.value(u"PhotoQtyEdit"_qs).toInt(), 10);
        // Checking the cart clears form mail and its field.
        m.setShoppingCart(true);
        QVERIFY(!m.value(u"UseFormMailCB"_qs).toBool());
        QVERIFY(!m.formMailUrlEnabled());
        m.setFormMail(true);
        QVERIFY(!m.value(u"UseShoppingCartCB"_qs).toBool());
    }

    void confirmWritesEveryKeyAndReadsBackTheSame() {
        Stores s;
        IniFile f0 = s.file();
        QVERIFY(f0.writeFlag(u"Company"_qs, u"Overview"_qs, true));
        PrefsModel m = s.load();
        m.setValue(u"editComp"_qs, u"Acme Machinery"_qs);
        m.setValue(u"editMainPage"_qs, u"start.htm"_qs);
        m.setValue(u"cbMiscC"_qs, true);
        m.setValue(u"cbShowModel"_qs, false);
        m.setValue(u"LightboxCB"_qs, false);
        m.setValue(u"VideoExtEdit"_qs, u"mp4"_qs);
        m.setValue(u"TabStyleRG"_qs, 1);
        m.setValue(u"InvTaxPercentEdit"_qs, 7.25);
        m.setValue(u"CU1Caption"_qs, u"Shifts"_qs);
        m.setValue(u"WarrantyMemo"_qs, u"One year\nparts and labour"_qs);
        m.setValue(u"QSpacesRB"_qs, true);
        m.setChecked(u"FaxCoverPrefs"_qs, u"FCFax"_qs, true);
        m.setChecked(u"CustCheckList"_qs, u"Division"_qs, false);
        IniFile f = s.file(), u = s.user();
        // An empty string means success; confirm writes each store it was given.
        QCOMPARE(m.confirm(f, u), QString());

        const IniFile file = s.file(), user = s.user();
        // The company name goes to the Address section, and PhotoWidth is written as 400 though
        // never changed, since every key is written. Tab style and the customer fields go to the
        // user file, the rest to the shared one. Flags appear as Yes/No in some sections and 0/1
        // in others.
        QCOMPARE(file.readString(u"Address"_qs, u"Company"_qs), u"Acme Machinery"_qs);
        QCOMPARE(file.readString(u"Company"_qs, u"Overview"_qs), u"0"_qs);
        QCOMPARE(file.readString(u"HTML"_qs, u"ShowModel"_qs), u"No"_qs);
        QCOMPARE(file.readString(u"Cat Prefs"_qs, u"MiscBut"_qs), u"Yes"_qs);
        QCOMPARE(file.readString(u"Invoice"_qs, u"Percent"_qs), u"7.25"_qs);
        QCOMPARE(file.readString(u"Word Preferences"_qs, u"Spaces"_qs), u"Yes"_qs);
        QCOMPARE(file.readString(u"User Captions"_qs, u"CU1"_qs), u"Shifts"_qs);
        QCOMPARE(file.readString(u"User Captions"_qs, u"CU2"_qs), QString());
        QCOMPARE(file.readFlag(u"Fax Cover Preferences"_qs, u"FCFax"_qs, false), true);
        QCOMPARE(file.readFlag(u"Fax Cover Preferences"_qs, u"FCDate"_qs, true), false);
        QCOMPARE(file.readString(u"HTML"_qs, u"PhotoWidth"_qs), u"400"_qs);
        QCOMPARE(user.readString(u"Tabs"_qs, u"Style"_qs), u"1"_qs);
        QCOMPARE(user.readFlag(u"Cust Fields"_qs, u"Division"_qs, true), false);
        QCOMPARE(user.readFlag(u"Cust Fields"_qs, u"Company Name"_qs, false), true);
        // The dialog's own spellings are found by the readers' spellings.
        QCOMPARE(file.readString(u"Main Page"_qs, u"Home"_qs), u"start.htm"_qs);
        QCOMPARE(file.readFlag(u"HTML"_qs, u"Lightbox"_qs, true), false);
        QCOMPARE(file.readString(u"HTML"_qs, u"VideoExtention"_qs), u"mp4"_qs);
        const QByteArray raw = s.bytes(s.filePath());
        QVERIFY(raw.contains("Miscbut=Yes"));
        QVERIFY(raw.contains("home=start.htm"));

        // Loading again shows what was confirmed.
        const PrefsModel again = s.load();
        // Every value item must read back equal; check lists are compared item by item below, and
        // constants are skipped.
        for (const PrefItem& i : PrefsModel::items()) {
            const QString c = QString::fromLatin1(i.control);
            if (i.kind == PrefItem::CheckList || i.kind == PrefItem::Constant) continue;
            QCOMPARE(again.value(c), m.value(c));
        }
        QVERIFY(again.checked(u"FaxCoverPrefs"_qs, u"FCFax"_qs));
        QVERIFY(!again.checked(u"CustCheckList"_qs, u"Division"_qs));
    }

    void confirmRefusesBadInput_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("message");
        // Each row makes one of the two size fields fail integer parsing and gives the message
        // confirm returns.
        QTest::newRow("width") << u"40x"_qs << u"300"_qs << u"'40x' is not a valid integer value"_qs;
        QTest::newRow("height") << u"400"_qs << u""_qs << u"'' is not a valid integer value"_qs;
    }
    void confirmRefusesBadInput() {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, message);
        Stores s;
        PrefsModel m = s.load();
        m.setValue(u"editComp"_qs, u"Changed"_qs);
        m.setValue(u"PWidth"_qs, width);
        m.setValue(u"Pheight"_qs, height);
        IniFile f = s.file(), u = s.user();
        QCOMPARE(m.confirm(f, u), message);
        // editComp changed as well, yet no file was created, so confirm checks all input before
        // writing anything.
        QVERIFY(!QFile::exists(s.filePath()));
    }

    void confirmReportsAStoreItCannotWrite() {
        Stores s;
        // With a folder at the file's path the write fails, and confirm returns the message with
        // that path.
        QVERIFY(QDir().mkpath(s.filePath()));  // a folder where the file should be
        PrefsModel m = s.load();
        IniFile f = s.file(), u = s.user();
        QCOMPARE(m.confirm(f, u), u"Unable to write to "_qs + s.filePath());
    }

    void contactSortKeptWhileASelectionIsShown() {
        Stores s;
        IniFile u0 = s.user();
        QVERIFY(u0.writeString(u"DefaultSort"_qs, u"contacts"_qs, u"CityStateSI"_qs));
        PrefsModel m;
        PrefsContext c;
        // While a selection is shown, the contact sort field loads empty; confirm must not write
        // that empty value over the stored sort.
        c.broadcastSelection = true;
        m.load(s.file(), s.user(), c);
        QCOMPARE(m.value(u"ContDefKey"_qs).toString(), QString());
        IniFile f = s.file(), u = s.user();
        QCOMPARE(m.confirm(f, u), QString());
        QCOMPARE(s.user().readString(u"DefaultSort"_qs, u"contacts"_qs), u"CityStateSI"_qs);
    }

    void windowSettingsDefaults() {
        Stores s;
        SystemColours colours;
        colours.light3d = 0x111111;
        colours.infoTip = 0x222222;
        // With empty stores every value is a default. Highlight takes light3d and history takes
        // infoTip from the colours passed.
        WindowSettings w = readWindowSettings(s.file(), s.user(), colours);
        QCOMPARE(w.invoiceTax, 5.5);
        QCOMPARE(w.poTax, 5.5);
        QCOMPARE(w.contactTabCaption, QString());
        QCOMPARE(w.contactsSort, u"CNameSI"_qs);
        QCOMPARE(w.equipmentSort, u"CategorySI"_qs);
        QCOMPARE(w.filterLocation, u"C:"_qs);
        // The fourth argument changes the default filter location from "C:" to "C:\\".
        QCOMPARE(readWindowSettings(s.file(), s.user(), colours, true).filterLocation, u"C:\\"_qs);
        QCOMPARE(w.highlightColour, 0x111111);
        QCOMPARE(w.historyColour, 0x222222);
        QCOMPARE(w.pendingColour, 255);
        QVERIFY(w.autoEdit);
        QVERIFY(w.updateCallback);
        QCOMPARE(w.photos, 10);
        QCOMPARE(w.photoWidth, 400);
        // The range ends on the date given and starts 14 days before it, crossing back into
        // February.
        const DateRange r = activitiesRange(QDate(2026, 3, 10));
        QCOMPARE(r.from, QDate(2026, 2, 24));
        QCOMPARE(r.to, QDate(2026, 3, 10));
    }

    void gridLayoutRoundTrip() {
        Stores s;
        IniFile u = s.user();
        GridLayout g;
        // A zero width is stored and read back as zero, not dropped.
        g.columns = {{u"Lname"_qs, 120}, {u"CompanyName"_qs, 300}, {u"City"_qs, 0}};
        QVERIFY(g.save(u, u"BrowserCListGD"_qs));
        const GridLayout back = GridLayout::load(s.user(), u"BrowserCListGD"_qs);
        QCOMPARE(back.names(), (QStringList{u"Lname"_qs, u"CompanyName"_qs, u"City"_qs}));
        // The width lookup ignores the case of the column name.
        QCOMPARE(back.width(u"companyname"_qs), 300);
        QCOMPARE(back.width(u"City"_qs), 0);
        // Saving again replaces the section rather than merging into it.
        GridLayout shorter;
        shorter.columns = {{u"City"_qs, 80}};
        // Saving a one-column layout leaves only that column, so save replaces the whole section.
        QVERIFY(shorter.save(u, u"BrowserCListGD"_qs));
        QCOMPARE(GridLayout::load(s.user(), u"BrowserCListGD"_qs).names(), QStringList{u"City"_qs});
        // A section never saved loads as an empty layout.
        QVERIFY(GridLayout::load(s.user(), u"CMasterGrid"_qs).isEmpty());
        QCOMPARE(restorableGridSections().size(), 14);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
