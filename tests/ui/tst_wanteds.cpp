// The Wanteds page and the matching panels driven through their widgets on a small demo home:
// the option buttons, quoting several selected machines at once, the shared code pickers, and the
// note in the status bar when a save has matches.
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include "browserfixture.h"
#include "taddquotedlg.h"
#include "tdatagrid.h"
#include "tequipmentpage.h"
#include "tmatchoptionbar.h"
#include "trelvaxdm.h"
#include "twantedspage.h"

using namespace trelvax;

namespace {
// Shared by every test: created in initTestCase and deleted only in cleanupTestCase, so all tests
// open browsers on the same demo home and see the rows changed there.
test::Demo* g_demo = nullptr;
int g_custId = 0;
QList<int> g_alike;  // two machines alike in all three, and one of another manufacturer

// Runs one statement on the browser's own connection, binding the values positionally in the order
// given; it returns false if either prepare or exec fails, so callers wrap it in QVERIFY.
bool exec(TBrowser& b, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(b.dm().database().sql());
    if (!q.prepare(sql)) return false;
    for (const QVariant& v : values) q.addBindValue(v);
    return q.exec();
}

// Collects one field of every record as strings, in record order, so a whole result can be
// compared with a single QStringList.
QStringList column(const DataView& v, const QString& name) {
    QStringList out;
    for (int r = 0; r < v.recordCount(); ++r) out << v.valueAt(r, name).toString();
    return out;
}

// Clicks the centre of the row's cell in column 1; passing Qt::ControlModifier adds the row to the
// selection instead of replacing it.
void clickRow(TDataGrid* g, int row, Qt::KeyboardModifiers mods = {}) {
    const QRect r = g->visualRect(g->model()->index(row, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, r.center());
}
}  // namespace

class TestWanteds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Takes the three lowest MachIDs and gives them the same Category, SubCategory and MCode, with
    // Matchco on the first two and Otherco on the third. It then adds one open wanted for the
    // lowest CustID that agrees with the first two on all four fields.
    void initTestCase() {
        g_demo = new test::Demo;
        QVERIFY2(g_demo->ok, qPrintable(g_demo->result.error));
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        QSqlQuery q(b->dm().database().sql());
        QVERIFY(q.exec(u"SELECT MachID FROM Machine ORDER BY MachID"_qs));
        while (q.next() && g_alike.size() < 3) g_alike << q.value(0).toInt();
        QCOMPARE(g_alike.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(
                exec(*b,
                     u"UPDATE Machine SET Category = 'Lathes', SubCategory = 'Match CNC', Manufacturer = ?, "
                     "MCode = 'ZZ9' WHERE MachID = ?"_qs,
                     {i < 2 ? u"Matchco"_qs : u"Otherco"_qs, g_alike[i]}));
        QVERIFY(q.exec(u"SELECT MIN(CustID) FROM Customer"_qs) && q.next());
        g_custId = q.value(0).toInt();
        QVERIFY(exec(
            *b,
            u"INSERT INTO Wanted (CustID, Date, Category, SubCategory, Manufacturer, MCode, Fulfilled, "
            "Description) VALUES (?, ?, 'Lathes', 'Match CNC', 'Matchco', 'ZZ9', 'N', 'Matching lathe')"_qs,
            {g_custId, QDate::currentDate().addYears(1)}));
    }
    void cleanupTestCase() { delete g_demo; }
    // Removing the user store before each test means each browser opens without anything an
    // earlier test saved there.
    void init() { QFile::remove(Home::userStorePath()); }

    void optionButtonsRewriteTheirPanel() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        TTrelvaxDM& dm = b->dm();
        b->showPage(MainPage::Wanteds);
        QVERIFY(dm.WantedTB().locate(u"Description"_qs, u"Matching lathe"_qs));
        TMatchOptionBar* options = b->wantedsPage()->matchOptions();
        const DataView& equipment = dm.MatchWantedSQL();
        // With the default button 1 only the two Matchco machines match. Button 2 also admits the
        // Otherco one (3), button 8 keeps all 3, and going back to button 1 gives 2 again.
        QVERIFY(options->button(1)->isChecked());
        QCOMPARE(equipment.recordCount(), 2);
        options->button(2)->click();
        QCOMPARE(equipment.recordCount(), 3);
        options->button(8)->click();
        QCOMPARE(equipment.recordCount(), 3);
        options->button(1)->click();
        QCOMPARE(equipment.recordCount(), 2);

        // The reverse panel on the Otherco machine finds nothing by default, finds the one wanted
        // under button 5, and loses it again under button 4.
        b->showPage(MainPage::Equipment);
        QVERIFY(dm.MachTB().locate(u"MachID"_qs, g_alike[2]));
        TMatchOptionBar* reverse = b->equipmentPage()->matchOptions();
        QCOMPARE(dm.MatchMachSQL().recordCount(), 0);
        reverse->button(5)->click();
        QCOMPARE(column(dm.MatchMachSQL(), u"DESCRIPTION"_qs), QStringList{u"Matching lathe"_qs});
        reverse->button(4)->click();
        QCOMPARE(dm.MatchMachSQL().recordCount(), 0);
    }

    // The quote button stays disabled until rows are selected; a plain click and then a Ctrl+click
    // select both matching machines.
    void twoSelectedMachinesGoIntoOneQuote() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        TTrelvaxDM& dm = b->dm();
        b->showPage(MainPage::Wanteds);
        QVERIFY(dm.WantedTB().locate(u"Description"_qs, u"Matching lathe"_qs));
        TDataGrid* grid = b->wantedsPage()->matchingGrid();
        QToolButton* quote = grid->cornerButton();
        QCOMPARE(grid->view()->recordCount(), 2);
        QVERIFY(!quote->isEnabled());
        clickRow(grid, 0);
        clickRow(grid, 1, Qt::ControlModifier);
        QCOMPARE(grid->view()->selection().size(), 2);
        QVERIFY(quote->isEnabled());

        int lines = 0, quotedTo = 0;
        QSet<int> machines;
        // The handler has to be registered before the click, because the click opens the dialog
        // modally. The scope guard rejects the dialog once its lines have been read, so
        // quote->click() can return.
        test::onModal<TAddQuoteDLG>([&](TAddQuoteDLG* dlg) {
            auto close = qScopeGuard([dlg] { dlg->done(QDialog::Rejected); });
            quotedTo = dm.Mny2MnySQL().asInt(u"CustID"_qs);
            DataView& l = dm.MQTB();
            lines = l.recordCount();
            for (int r = 0; r < lines; ++r) machines << l.valueAt(r, u"MachID"_qs).toInt();
        });
        quote->click();
        QCOMPARE(lines, 2);
        QCOMPARE(machines, (QSet<int>{g_alike[0], g_alike[1]}));
        QCOMPARE(quotedTo, g_custId);
        // After quoting, the master is expected to be Contacts; QTRY_COMPARE polls because focus
        // may return to the grid only after the dialog has closed.
        QVERIFY(dm.MasterIsContacts());
        QTRY_COMPARE(b->focusWidget(), static_cast<QWidget*>(grid));

        // Another wanted: nothing selected, nothing to quote.
        b->showPage(MainPage::Wanteds);
        QVERIFY(dm.WantedTB().locate(u"Description"_qs, u"Matching lathe"_qs));
        clickRow(grid, 0);
        QVERIFY(quote->isEnabled());
        // Steps one record off the matching wanted, whichever way a record exists, so the
        // selection must clear and the button must disable.
        QVERIFY(dm.WantedTB().moveBy(dm.WantedTB().position() == 0 ? 1 : -1));
        QVERIFY(dm.MatchWantedSQL().selection().isEmpty());
        QVERIFY(!quote->isEnabled());
    }

    // Each of the three grids, found by object name, must offer a copying picker for both MCode
    // and SubCategory.
    void everyWantedGridHasTheCodePickers() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        for (const char* name : {"BrowserWantedsGD", "CustWantGD", "CustForSaleGD"}) {
            auto* g = b->findChild<TDataGrid*>(QString::fromLatin1(name));
            QVERIFY2(g, name);
            for (const char* field : {"MCode", "SubCategory"}) {
                const FieldSpec* spec = g->columnSpec(QString::fromLatin1(field));
                QVERIFY2(spec && spec->kind == EditorKind::Picker, name);
                QVERIFY(spec->picker.copy);
            }
        }
    }

    // Posting Matchco on the Otherco machine makes it match the single wanted, so the status-bar
    // note shows the count followed by the machine's stock number.
    void aSavedMachineTellsItsMatchingWanteds() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        TTrelvaxDM& dm = b->dm();
        b->showPage(MainPage::Equipment);
        DataView& m = dm.MachTB();
        QVERIFY(m.locate(u"MachID"_qs, g_alike[2]));
        const QString stock = m.asString(u"StockNo"_qs);
        QWidget* note = b->matchNote();
        QVERIFY(!note->isVisible());
        QVERIFY(m.setValue(u"Manufacturer"_qs, u"Matchco"_qs) && m.post());
        QVERIFY(note->isVisible());
        auto* show = note->findChild<QToolButton*>(u"ShowMatches"_qs);
        QCOMPARE(show->text(), u"1 open wanted matches "_qs + stock);
        // Elsewhere, one click brings the machine back with its wanteds beside it.
        b->showPage(MainPage::Wanteds);
        show->click();
        QCOMPARE(b->currentPage(), MainPage::Equipment);
        QCOMPARE(m.asInt(u"MachID"_qs), g_alike[2]);
        QCOMPARE(column(dm.MatchMachSQL(), u"DESCRIPTION"_qs), QStringList{u"Matching lathe"_qs});
        QVERIFY(!note->isVisible());
        // Setting the machine back to Otherco restores the data the other tests rely on, and
        // posting it must not bring the note back.
        QVERIFY(m.setValue(u"Manufacturer"_qs, u"Otherco"_qs) && m.post());
        QVERIFY(!note->isVisible());
    }
};

// Creates the application and runs the private slots in declaration order, between initTestCase
// and cleanupTestCase.
QTEST_MAIN(TestWanteds)
#include "tst_wanteds.moc"
