// The main window's pages as one interface: tabs by name, the record views of "View Details",
// pop-up menus, the navigator and Locate following any grid or bound editor that takes the
// focus (also ones made after start-up), and one question before a delete.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "browserfixture.h"
#include "tboundform.h"
#include "tbrowserpage.h"
#include "tcontactspage.h"
#include "tdatagrid.h"
#include "tequipmentpage.h"
#include "tlocatedlg.h"
#include "tnamedtabs.h"
#include "trecordnavigator.h"
#include "trecordviewdlg.h"
#include "trelvaxdm.h"
#include "twantedspage.h"

using namespace trelvax;

namespace {
// Shared demo database, built once in initTestCase and deleted in cleanupTestCase; each test opens
// its own browser over it.
test::Demo* g_demo = nullptr;

// Collects the texts of a menu's actions in order and skips separators, so a comparison checks
// captions and their order but not where separators fall.
QStringList captions(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) out << a->text();
    return out;
}
// Returns the first action whose text equals caption exactly, including any "&&", or null when
// none does.
QAction* entry(const QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption) return a;
    return nullptr;
}
}  // namespace

class TestPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        g_demo = new test::Demo;
        // Every test needs the demo, so a failed build stops the run here with the demo's error
        // text.
        QVERIFY2(g_demo->ok, qPrintable(g_demo->result.error));
    }
    void cleanupTestCase() { delete g_demo; }
    // Before every test the file at Home::userStorePath is deleted, so no stored setting from an
    // earlier test carries into the next.
    void init() { QFile::remove(Home::userStorePath()); }

    void everyPageIsATabAndTabsGoByName() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        // Each page's tab index is its pageId cast to int, so the tab order has to follow the
        // MainPage values.
        QCOMPARE(b->pages().size(), kMainPageCount);
        for (TPage* p : b->pages()) {
            QCOMPARE(b->pageControl()->tabText(int(p->pageId())), pageCaption(p->pageId()));
            // page(id) has to return the very object that pages() lists.
            QCOMPARE(b->page(p->pageId()), p);
        }
        b->showPage(MainPage::Contacts);
        QVERIFY(b->contactsPage()->showTab(u"Detail"_qs));
        QCOMPARE(b->contactsPage()->tabs()->currentTabName(), u"Detail"_qs);
        // A nested tab brings its parent tab up first; a hidden tab cannot be shown.
        QVERIFY(b->contactsPage()->showTab(u"Listing"_qs));
        // "Secondary" sits inside the Detail tab, so showing it also switches the outer tabs to
        // Detail; the two comparisons check both levels.
        QVERIFY(b->contactsPage()->showTab(u"Secondary"_qs));
        QCOMPARE(b->contactsPage()->tabs()->currentTabName(), u"Detail"_qs);
        QCOMPARE(b->contactsPage()->detailTabs()->currentTabName(), u"Secondary"_qs);
        // With an empty caption the user-defined tab is hidden and showTab refuses it; once it has
        // a caption it is found by its name "UserDefined", not by the caption "Shop".
        b->contactsPage()->setUserTabCaption({});
        QVERIFY(!b->contactsPage()->showTab(u"UserDefined"_qs));
        b->contactsPage()->setUserTabCaption(u"Shop"_qs);
        QVERIFY(b->contactsPage()->showTab(u"UserDefined"_qs));
        QVERIFY(!b->contactsPage()->showTab(u"NoSuchTab"_qs));
    }

    void viewDetailsOpensTheRecordViewOnTheCurrentColumn() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Contacts);
        TDataGrid* grid = b->contactsPage()->listing();
        // The focused listing is the grid "View Details" works on, and its current column decides
        // which editor the dialog focuses.
        grid->setFocus();
        const int city = grid->dataModel()->columnOf(u"City"_qs);
        QVERIFY(city >= 0);
        // Row 2 of the City column becomes current; the expected text is read from CustTB
        // afterwards, so choosing the cell also has to move CustTB to that row.
        grid->setCurrentIndex(grid->model()->index(2, city));
        const QString expected = b->dm().CustTB().asString(u"City"_qs);
        QString title, shown, focused;
        // The handler is armed before the trigger because the dialog is modal: trigger() returns
        // only after dlg->reject() has run inside the handler, and the captured strings are
        // compared after that.
        test::onModal<TRecordViewDlg>([&](TRecordViewDlg* dlg) {
            title = dlg->windowTitle();
            if (auto* e = qobject_cast<QLineEdit*>(dlg->form()->editor(u"City"_qs))) shown = e->text();
            // kBoundFieldProperty on the focused editor names the field it edits, here City.
            if (QWidget* f = dlg->focusWidget()) focused = f->property(kBoundFieldProperty).toString();
            dlg->reject();
        });
        b->action(act::VDetails)->trigger();
        QCOMPARE(title, u"Contact Details"_qs);
        QCOMPARE(shown, expected);
        QCOMPARE(focused, u"City"_qs);
        // The Equipment page's record view.
        b->showPage(MainPage::Equipment);
        title.clear();
        test::onModal<TRecordViewDlg>([&](TRecordViewDlg* dlg) {
            title = dlg->windowTitle();
            dlg->reject();
        });
        // With the Equipment page shown, act::DetailsBtn opens that page's record view, which is
        // identified by its title.
        b->action(act::DetailsBtn)->trigger();
        QCOMPARE(title, u"Equipment Details"_qs);
    }

    void popupMenusAreDeclaredPerGrid() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        TDataGrid* grid = b->equipmentPage()->listing();
        // The menu is built from customContextMenuRequested, so the grid must use
        // Qt::CustomContextMenu; the signal is emitted directly at the centre of row 1 in place of
        // a real right-click.
        QVERIFY(grid->contextMenuPolicy() == Qt::CustomContextMenu);
        Q_EMIT grid->customContextMenuRequested(grid->visualRect(grid->model()->index(1, 0)).center());
        QMenu* menu = nullptr;
        // The menu appears as a child named "PopupMenu" after the signal is handled, so
        // QTRY_VERIFY polls until it exists.
        QTRY_VERIFY((menu = grid->findChild<QMenu*>(u"PopupMenu"_qs)) != nullptr);
        // "&&" is how Qt writes a literal ampersand in an action text, because a single & marks a
        // shortcut key.
        QCOMPARE(captions(menu),
                 QStringList({u"Cut"_qs, u"Copy"_qs, u"Paste"_qs, u"Quote"_qs, u"Swap Current && History"_qs,
                              u"Equipment Templates"_qs, u"View Details"_qs, u"Filter"_qs, u"Locate"_qs,
                              u"Print Machines List"_qs, u"Print Screen"_qs}));
        // The right-clicked row became current.
        QCOMPARE(b->dm().MachTB().position(), 1);
        QVERIFY(entry(menu, u"View Details"_qs)->isEnabled());
        QVERIFY(entry(menu, u"Quote"_qs)->isEnabled());
        // Locate is a submenu, and its own actions are compared the same way.
        QCOMPARE(captions(entry(menu, u"Locate"_qs)->menu()),
                 QStringList({u"Locate First"_qs, u"Locate Next"_qs}));
        // An entry runs the window's command.
        QString title;
        test::onModal<TRecordViewDlg>([&](TRecordViewDlg* dlg) {
            title = dlg->windowTitle();
            dlg->reject();
        });
        // The menu entry runs the same command as the window's action, which the dialog title
        // confirms.
        entry(menu, u"View Details"_qs)->trigger();
        QCOMPARE(title, u"Equipment Details"_qs);
        menu->close();
        // The listing's corner button quotes the current row.
        QVERIFY(grid->cornerButton() && grid->cornerButton()->isEnabled());
        QCOMPARE(grid->cornerButton()->text(), u"Q"_qs);
    }

    void navigatorFollowsGridsAndEditorsMadeAnyTime() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Wanteds);
        TWantedsPage* page = b->wantedsPage();
        // Giving a grid the focus hands its view to the navigator.
        page->grid()->setFocus();
        QCOMPARE(b->navigator()->view(), &b->dm().WantedTB());
        // A grid added after start-up drives the navigator and Locate like the others.
        auto* cats = new TDataGrid(u"LateGrid"_qs, page);
        cats->setView(&b->dm().CatsTB());
        cats->show();
        cats->setFocus();
        QCOMPARE(b->navigator()->view(), &b->dm().CatsTB());
        QCOMPARE(b->locateDialog()->view(), &b->dm().CatsTB());
        // So does a bound editor; Locate starts on its field.
        auto* form = new TBoundForm(b->dm().CustTB(), {FieldSpec::text(u"City"_qs)}, {}, 1, page);
        form->show();
        form->editor(u"City"_qs)->setFocus();
        QCOMPARE(b->navigator()->view(), &b->dm().CustTB());
        QCOMPARE(b->locateDialog()->field(), u"City"_qs);
        // Entering a grid of another view first saves what was typed in the form.
        QTest::keyClicks(form->editor(u"City"_qs), u"x"_qs);
        QVERIFY(b->dm().CustTB().isEditing());
        // Focusing a grid over WantedTB ends CustTB's edit before the navigator switches to
        // WantedTB.
        page->grid()->setFocus();
        QVERIFY(!b->dm().CustTB().isEditing());
        QCOMPARE(b->navigator()->view(), &b->dm().WantedTB());
        delete form;
        delete cats;
    }

    void websiteRunEndsOnTheBrowserPageAtTheHomePage() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        QStringList shown;
        // Armed before the trigger: the message boxes the generation raises are closed and their
        // texts recorded in shown, up to the one reading "HTML Files Generated!".
        test::closeMessagesUntil(u"HTML Files Generated!"_qs, &shown);
        b->action(act::WGenerateWebsite)->trigger();
        // value() gives an empty string when nothing was recorded, so the comparison fails instead
        // of reading out of range.
        QCOMPARE(shown.value(shown.size() - 1), u"HTML Files Generated!"_qs);
        TBrowserPage* page = b->browserPage();
        // The home page as a file URL for index.htm in the home's HTML folder, the form in which
        // the history and the address box hold it.
        const QString home = QUrl::fromLocalFile(b->home().htmlDir() + u"/index.htm"_qs).toString();
        // Navigation finishes asynchronously, hence QTRY_COMPARE.
        QTRY_COMPARE(page->history().current(), home);
        QCOMPARE(b->currentPage(), MainPage::Browser);
        QCOMPARE(page->addressBox()->currentText(), home);
        // Help opens the user guide on the same page; Back returns to the site.
        b->action(act::HHelp)->trigger();
        QVERIFY(page->history().current().endsWith(u"/index.html"_qs));
        QVERIFY(page->button(u"Back"_qs)->isEnabled());
        QVERIFY(!page->button(u"Forward"_qs)->isEnabled());
        page->button(u"Back"_qs)->click();
        QCOMPARE(page->history().current(), home);
        QVERIFY(page->button(u"Forward"_qs)->isEnabled());
        // An address that is neither a web page nor a file is refused.
        QString refused;
        // Armed before navigate() so the refusal box is closed and its text captured.
        test::closeNextMessage(&refused);
        page->navigate(u"javascript:alert(1)"_qs);
        // The refusal has to quote the rejected address, and the home page stays current in the
        // history.
        QVERIFY(refused.contains(u"javascript:alert(1)"_qs));
        QCOMPARE(page->history().current(), home);

        // "View website" of a contact opens its site on the same page; without one, an empty box.
        b->showPage(MainPage::Contacts);
        DataView& cust = b->dm().CustTB();
        // edit, setValue and post each return a bool, and && stops at the first failure so QVERIFY
        // reports it.
        QVERIFY(cust.edit() && cust.setValue(u"WebsiteURL"_qs, u"www.dealer.example"_qs) && cust.post());
        auto* web = b->findChild<QPushButton*>(u"WebsiteBtn"_qs);
        QVERIFY(web);
        web->click();
        QCOMPARE(b->currentPage(), MainPage::Browser);
        QCOMPARE(page->history().current(), u"http://www.dealer.example"_qs);
        b->showPage(MainPage::Contacts);
        // With the website cleared, the click still shows the browser page but leaves the address
        // box empty.
        QVERIFY(cust.edit() && cust.setValue(u"WebsiteURL"_qs, QString()) && cust.post());
        web->click();
        QCOMPARE(b->currentPage(), MainPage::Browser);
        QVERIFY(page->addressBox()->currentText().isEmpty());
    }

    void deleteAsksOnceNamingTheRecord() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        b->equipmentPage()->listing()->setFocus();
        DataView& mach = b->dm().MachTB();
        // Stock number and record count are taken first, so the question can be checked to name
        // the current record and the cancelled delete to leave the count unchanged.
        const QString stock = mach.asString(u"StockNo"_qs);
        const int count = mach.recordCount();
        QStringList asked;
        test::onModal<QMessageBox>([&](QMessageBox* box) {
            asked << box->text();
            box->done(QMessageBox::Cancel);
        });
        b->navigator()->button(u"Delete"_qs)->click();
        // Exactly one question is asked for equipment.
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(u"Delete \""_qs + stock), qPrintable(asked.first()));
        QCOMPARE(mach.recordCount(), count);
        // A contact's own rule asks; the navigator does not ask before it.
        b->showPage(MainPage::Contacts);
        b->contactsPage()->listing()->setFocus();
        asked.clear();
        test::onModal<QMessageBox>([&](QMessageBox* box) {
            asked << box->text();
            box->done(QMessageBox::Cancel);
        });
        b->navigator()->button(u"Delete"_qs)->click();
        // For contacts only the contact's own question appears, not the navigator's "Delete ..."
        // one.
        QCOMPARE(asked, QStringList(u"Are you absolutely sure you want to delete this contact?"_qs));
    }
};

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
