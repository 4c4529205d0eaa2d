// The contact screens' wiring on the demo database: the detail tabs show the current contact,
// the company look-up adds a company and chooses it (or, cancelled, loses nothing typed), a
// contact look-up's "&New Contact" adds a contact and chooses it, the listing's pop-up menu
// offers the contact actions, and the preferences show their panels.
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "browserfixture.h"
#include "fielddialogs.h"
#include "tboundform.h"
#include "tcontactheader.h"
#include "tcontactprimarytab.h"
#include "tcontactspage.h"
#include "tdatagrid.h"
#include "tequipmentdetail.h"
#include "tequipmentpage.h"
#include "tlookupdlg.h"
#include "tmachbuyselltab.h"
#include "tnamedtabs.h"
#include "tnewcontdlg.h"
#include "trecordviewdlg.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
// Drives the contact and equipment pages of a browser opened over one shared demo database. It
// checks that editors and grids mirror the current data-view row, that look-up dialogs add and
// pick records, and that settings toggle menu items and panels. g_demo is created once in
// initTestCase and deleted in cleanupTestCase, and each test opens its own browser over it. init
// removes the user store file before every test. Modal dialogs are answered by handlers queued
// with test::onModal before the call that opens them, with one handler nested inside another for a
// dialog opened from a dialog.
test::Demo* g_demo = nullptr;

// Returns the line edit's text, or an empty string when the widget is null or not a QLineEdit, so
// a missing editor fails the comparison instead of crashing.
QString text(QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    return e ? e->text() : QString();
}
// Collects the captions of the menu's actions in order, skipping separators, so the tests can look
// entries up by text.
QStringList captions(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) out << a->text();
    return out;
}
}  // namespace

class TestContactScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        g_demo = new test::Demo;
        QVERIFY2(g_demo->ok, qPrintable(g_demo->result.error));
    }
    void cleanupTestCase() { delete g_demo; }
    void init() { QFile::remove(Home::userStorePath()); }

    void detailTabsShowTheCurrentContact() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Contacts);
        TContactsPage* page = b->contactsPage();
        QVERIFY(page->showTab(u"Primary"_qs));
        DataView& cust = b->dm().CustTB();
        // Two different rows are visited, so a header or tab that loaded only once would show the
        // first row's text at the second.
        for (int row : {3, 7}) {
            QVERIFY(cust.moveTo(row));
            QCOMPARE(text(page->header()->form()->editor(u"Lname"_qs)), cust.asString(u"Lname"_qs));
            QCOMPARE(text(page->primaryTab()->addressForm()->editor(u"Address1"_qs)),
                     cust.asString(u"Address1"_qs));
            QCOMPARE(text(page->primaryTab()->numbersForm()->editor(u"Phone"_qs)),
                     cust.asString(u"Phone"_qs));
        }
        // The communications follow the contact and are read again when their tab shows.
        QVERIFY(page->showTab(u"Communications"_qs));
        auto* comm = page->detailTabs()->currentWidget()->findChild<TDataGrid*>(u"CommGD"_qs);
        QVERIFY(comm);
        QCOMPARE(comm->view(), &b->dm().CommTB());
        // The expected grid size comes straight from SQL: the Quotes rows whose CustID is the
        // contact now current, which after the loop is row 7.
        const int expected =
            b->dm()
                .database()
                .scalar(u"SELECT COUNT(*) FROM Quotes WHERE CustID = ?"_qs, {cust.value(u"CustID"_qs)})
                .toInt();
        QCOMPARE(comm->model()->rowCount(), expected);
        // Every tab has its screen: no placeholder is left.
        QVERIFY(!page->findChild<QWidget*>(u"Placeholder"_qs));
    }

    void companyLookupAddsAndChoosesACompany() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Contacts);
        TContactsPage* page = b->contactsPage();
        // Company overview is switched on through the settings before the check below, which
        // requires the CompID look-up editor to be visible on the page.
        page->applySettings([&] {
            WindowSettings s = b->settings();
            s.companyOverview = true;
            return s;
        }());
        QVERIFY(page->showTab(u"Primary"_qs));
        DataView& cust = b->dm().CustTB();
        QVERIFY(cust.moveTo(2));
        FieldBinding* lookup = page->header()->form()->binding(u"CompID"_qs);
        QVERIFY(lookup && lookup->editor()->isVisibleTo(page));
        // Cancelled half-way through an edit: what was typed stays, the company does not change.
        const QVariant compBefore = cust.value(u"CompID"_qs);
        QVERIFY(cust.setValue(u"Fname"_qs, u"Typed"_qs));
        // The handler must be queued before openDialog, because openDialog blocks inside the modal
        // dialog; rejecting makes openDialog return false.
        test::onModal<TLookupDlg>([](TLookupDlg* dlg) { dlg->reject(); });
        QVERIFY(!lookup->openDialog());
        QVERIFY(cust.isEditing());
        QCOMPARE(cust.asString(u"Fname"_qs), u"Typed"_qs);
        QCOMPARE(cust.value(u"CompID"_qs), compBefore);
        // "&New Company": the new company is saved, chosen, and copied into the contact.
        const int companies = b->dm().CompsTB().recordCount();
        test::onModal<TLookupDlg>([](TLookupDlg* dlg) {
            QCOMPARE(dlg->windowTitle(), u"Lookup"_qs);
            // The inner handler is queued before the NewRecordBtn click so it catches the New
            // Company record dialog that the click opens; accepting it saves the company before
            // the look-up itself is accepted.
            test::onModal<TRecordViewDlg>([](TRecordViewDlg* rec) {
                QCOMPARE(rec->windowTitle(), u"New Company"_qs);
                rec->form()->binding(u"CompanyName"_qs)->write(u"Zeta Tooling"_qs);
                rec->form()->binding(u"City"_qs)->write(u"Akron"_qs);
                rec->accept();
            });
            dlg->button(u"NewRecordBtn"_qs)->click();
            dlg->accept();
        });
        QVERIFY(lookup->openDialog());
        QCOMPARE(b->dm().CompsTB().recordCount(), companies + 1);
        QCOMPARE(cust.asString(u"CompanyName"_qs), u"Zeta Tooling"_qs);
        QCOMPARE(cust.asString(u"City"_qs), u"Akron"_qs);
        // The contact's CompID must equal the key at the current row of CompsTB, so the look-up
        // must leave the company view on the new record.
        QCOMPARE(cust.value(u"CompID"_qs), b->dm().CompsTB().value(u"CompID"_qs));
        QCOMPARE(text(lookup->input()), u"Zeta Tooling"_qs);
        QCOMPARE(cust.asString(u"Fname"_qs), u"Typed"_qs);
        // Posting ends the edit started by the Fname change, so the contact row is not left in
        // edit mode.
        QVERIFY(cust.post());
    }

    void contactLookupAddsAndChoosesANewContact() {
        // The machine's "Purchase From:" look-up: "&New Contact" saves a contact typed in the
        // contact dialog, the look-up lands on it, and OK copies it into the machine.
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        QVERIFY(b->equipmentPage()->showTab(u"BuySell"_qs));
        DataView& mach = b->dm().MachTB();
        QVERIFY(mach.moveTo(1));
        FieldBinding* lookup = b->equipmentPage()->detail()->buySell()->form()->binding(u"CustMachID"_qs);
        QVERIFY(lookup);
        // Counts straight from the Customer table, so the result does not depend on any view
        // having been refreshed.
        auto count = [&] { return b->dm().database().scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(); };
        const int contacts = count();
        test::onModal<TLookupDlg>([](TLookupDlg* dlg) {
            test::onModal<TNewContDlg>([](TNewContDlg* rec) {
                QCOMPARE(rec->windowTitle(), u"New Contact"_qs);
                rec->form()->binding(u"Fname"_qs)->write(u"Nora"_qs);
                rec->form()->binding(u"Lname"_qs)->write(u"Quist"_qs);
                rec->form()->binding(u"CompanyName"_qs)->write(u"Quist Surplus"_qs);
                rec->accept();
            });
            dlg->button(u"NewRecordBtn"_qs)->click();
            // Before OK is pressed, the look-up's source view must already sit on the new contact.
            QCOMPARE(dlg->source().asString(u"Lname"_qs), u"Quist"_qs);
            dlg->accept();
        });
        QVERIFY(lookup->openDialog());
        DataView& all = b->dm().CustAllTB();
        QCOMPARE(count(), contacts + 1);
        // The chosen CustAllTB key goes into the machine's CustMachID, and the contact's company
        // name goes into PurchasedFrom.
        QCOMPARE(mach.value(u"CustMachID"_qs), all.value(u"CustID"_qs));
        QCOMPARE(mach.asString(u"PurchasedFrom"_qs), u"Quist Surplus"_qs);
        QVERIFY(mach.post());
        // After posting, the stored Customer row behind the machine's CustMachID must carry the
        // Lname typed in the dialog.
        const QVariant stored = b->dm().database().scalar(u"SELECT Lname FROM Customer WHERE CustID = ?"_qs,
                                                          {mach.value(u"CustMachID"_qs)});
        QCOMPARE(stored.toString(), u"Quist"_qs);
        // Cancelled, the dialog leaves no contact behind.
        test::onModal<TLookupDlg>([](TLookupDlg* dlg) {
            test::onModal<TNewContDlg>([](TNewContDlg* rec) {
                rec->form()->binding(u"Lname"_qs)->write(u"Never"_qs);
                rec->reject();
            });
            dlg->button(u"NewRecordBtn"_qs)->click();
            dlg->reject();
        });
        QVERIFY(!lookup->openDialog());
        // The count is still one above the start, so the rejected contact dialog saved nothing.
        QCOMPARE(count(), contacts + 1);
    }

    void listingMenuAndPanelsFollowTheSettings() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Contacts);
        TContactsPage* page = b->contactsPage();
        WindowSettings s = b->settings();
        TDataGrid* grid = page->listing();
        auto openMenu = [&] {
            // Emitting the signal acts like a right-click on row 1 of the listing. The menu is
            // then polled by its object name for up to 2000 ms, and nullptr is returned if it
            // never appears.
            Q_EMIT grid->customContextMenuRequested(grid->visualRect(grid->model()->index(1, 0)).center());
            QMenu* menu = nullptr;
            QTest::qWaitFor([&] { return (menu = grid->findChild<QMenu*>(u"PopupMenu"_qs)) != nullptr; },
                            2000);
            return menu;
        };
        // Both settings are flipped together on each pass. The five standard actions must appear
        // either way, Company Overview only when on, and the sales groups panel is visible only
        // when on.
        for (bool on : {false, true}) {
            s.companyOverview = on;
            s.salesGroups = on;
            page->applySettings(s);
            QMenu* menu = openMenu();
            QVERIFY(menu);
            const QStringList items = captions(menu);
            for (const QString& c : {u"Automatic Dial"_qs, u"Send Email"_qs, u"Go To Website"_qs,
                                     u"Export To Outlook"_qs, u"Export Contacts To vCard..."_qs})
                QVERIFY2(items.contains(c), qPrintable(c));
            QCOMPARE(items.contains(u"Company Overview"_qs), on);
            menu->close();
            // The menu is deleted so that findChild on the next pass cannot return this old one.
            delete menu;
            QCOMPARE(page->primaryTab()->salesGroups()->isVisibleTo(page->primaryTab()), on);
        }
    }
};

QTEST_MAIN(TestContactScreens)
#include "tst_contactscreens.moc"
