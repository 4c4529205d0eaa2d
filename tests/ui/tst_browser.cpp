// The main window driven through its real widgets on a small demo database: login, page
// switching, preferences, grid layouts, the history swap and the broadcast selection.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "backupcommand.h"
#include "browserfixture.h"
#include "demodatabase.h"
#include "gridlayout.h"
#include "inifile.h"
#include "passwordhash.h"
#include "plannerstore.h"
#include "stores.h"
#include "tactivitiespage.h"
#include "tbrowser.h"
#include "tcontactspage.h"
#include "tcontactuserfields.h"
#include "tdatagrid.h"
#include "tdlgprefs.h"
#include "tequipmentpage.h"
#include "testsupport.h"
#include "tlocatedlg.h"
#include "tlogindlg.h"
#include "tmailsrvr.h"
#include "tquotationspage.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "tschedulepage.h"
#include "tsearchbar.h"
#include "ttasklist.h"
#include "widgetui.h"

using namespace trelvax;
using test::closeNextMessage;
using test::Demo;
using test::onModal;

namespace {
// The demo database is built once in initTestCase and deleted in cleanupTestCase. Each test opens
// its own browser on it, so data a test changes stays changed for later tests unless the test
// undoes it.
Demo* g_demo = nullptr;

// Runs a statement on the browser's own connection and returns the first column of the first row
// as text. It returns an empty string if the query fails or has no row.
QString sql(TBrowser& b, const QString& statement) {
    QSqlQuery q(b.dm().database().sql());
    return q.exec(statement) && q.next() ? q.value(0).toString() : QString();
}

// Returns a browser opened on the shared demo. Each caller checks the result with QVERIFY(b)
// before using it.
std::unique_ptr<TBrowser> openBrowser() {
    return test::openBrowser(*g_demo);
}
}  // namespace

class TestBrowser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        g_demo = new Demo;
        // When no PostgreSQL test server is configured, the whole case is skipped instead of
        // failing.
        if (g_demo->skipped) QSKIP("PostgreSQL test server not configured");
        QVERIFY2(g_demo->ok, qPrintable(g_demo->result.error));
    }
    void cleanupTestCase() { delete g_demo; }
    // Deletes the per-user store before each test, so saved grid layouts, tab style and history
    // colour don't carry over from one test to the next.
    void init() { QFile::remove(Home::userStorePath()); }

    void loginChecksIdWithoutCaseAndPasswordExactly() {
        TBrowser b(g_demo->home());
        QVERIFY(b.ok());
        {
            QSqlQuery q(b.dm().database().sql());
            // Adds a login with a clear-text password. The refresh lets the staff table see the
            // new row before the login dialog reads it.
            QVERIFY(
                q.exec(u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson, Password) "
                       "VALUES (90, 'Alice Brown', 'AB', 'Alice Brown', 'Secret1')"_qs));
            b.dm().StaffTB().refresh();
        }
        QStringList warnings;
        // The handler is registered before b.show(), because showing the browser is what opens the
        // modal login dialog.
        onModal<TLoginDlg>([&warnings](TLoginDlg* dlg) {
            // Each attempt first queues a handler for the warning box, then types and clicks
            // Login. That handler closes the box and schedules the next step through a zero timer,
            // so the step runs after the box's modal loop has returned.
            auto attempt = [dlg, &warnings](const QString& id, const QString& pw,
                                            std::function<void()> next) {
                onModal<QMessageBox>([&warnings, next](QMessageBox* box) {
                    warnings << box->text();
                    box->done(QMessageBox::Ok);
                    QTimer::singleShot(0, next);
                });
                dlg->userId()->setEditText(id);
                dlg->password()->setText(pw);
                QTest::mouseClick(dlg->findChild<QPushButton*>(u"LoginBtn"_qs), Qt::LeftButton);
            };
            // First try: the unknown ID "zz" gives the ID warning. Second try: "ab" matches "AB"
            // regardless of case, but "secret1" differs in case from "Secret1", so it gives the
            // password warning. Third try logs in.
            attempt(u"zz"_qs, u"Secret1"_qs, [=] {
                attempt(u"ab"_qs, u"secret1"_qs, [=] {
                    dlg->userId()->setEditText(u"ab"_qs);
                    dlg->password()->setText(u"Secret1"_qs);
                    QTest::mouseClick(dlg->findChild<QPushButton*>(u"LoginBtn"_qs), Qt::LeftButton);
                });
            });
        });
        b.show();
        // Waits up to 5 s for the chain of nested modal loops to end in a login.
        QVERIFY(QTest::qWaitFor([&] { return b.loggedIn(); }, 5000));
        QCOMPARE(warnings, (QStringList{u"Invalid user ID entered"_qs, u"Invalid password entered"_qs}));
        QCOMPARE(b.windowTitle(), u"Trelvax - Alice Brown"_qs);
        QCOMPARE(b.dm().currentSalesPerson().id, u"AB"_qs);
        // The clear-text password was replaced by its hash and still opens the door.
        const QString stored = sql(b, u"SELECT Password FROM Resources WHERE SPID = 'AB'"_qs);
        // After the login, the stored password has become a hash, and that hash still verifies
        // against the typed password.
        QVERIFY(isPasswordHash(stored));
        QVERIFY(verifyPassword(stored, u"Secret1"_qs));
        // What is typed is limited to ten characters.
        TLoginDlg dlg(b.dm().StaffTB(), b.ui());
        QCOMPARE(dlg.password()->maxLength(), 10);
        QSqlQuery q(b.dm().database().sql());
        // Deletes the added login, so later tests see the demo's staff as it was.
        q.exec(u"DELETE FROM Resources WHERE SPID = 'AB'"_qs);
    }

    // Each row gives the page index, whether the quotations page is swapped to equipment, and the
    // captions expected. An empty navigator means no view is bound.
    void pageSwitchSetsCaptionsAndLocate_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("byEquipment");
        QTest::addColumn<QString>("locate");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("printHint");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("navigator");
        QTest::newRow("quotations by contact") << 0 << false << "Locate Contact"
                                               << "CompanyName"
                                               << "&Quotes By Contact"
                                               << "Print Quotes By Contact"
                                               << "Contacts &Count"
                                               << "&Contacts"
                                               << "C&lear Contacts and Quotes Filters"
                                               << "CustTB";
        QTest::newRow("quotations by equipment") << 0 << true << "Locate Equipment"
                                                 << "StockNo"
                                                 << "&Quotes By Equipment"
                                                 << "Print Quotes By Equipment"
                                                 << "Equipment &Count"
                                                 << "&Equipment"
                                                 << "C&lear Equipment and Quotes Filters"
                                                 << "MachTB";
        QTest::newRow("activities") << 1 << false << "Locate Activity"
                                    << "CompanyName"
                                    << "&Schedule"
                                    << "Print Activities List"
                                    << "Activities &Count"
                                    << "&Activities"
                                    << "C&lear Activities Filters"
                                    << "";
        QTest::newRow("contacts") << 2 << false << "Locate Contact"
                                  << "CompanyName"
                                  << "&Contacts List"
                                  << "Print Contacts List"
                                  << "Contacts &Count"
                                  << "&Contacts"
                                  << "C&lear Contacts Filters"
                                  << "CustTB";
        QTest::newRow("equipment") << 3 << false << "Locate Equipment"
                                   << "StockNo"
                                   << "&Equipment List"
                                   << "Print Equipment List"
                                   << "Equipment &Count"
                                   << "&Equipment"
                                   << "C&lear Equipment Filters"
                                   << "MachTB";
        QTest::newRow("wanteds") << 4 << false << "Locate Wanteds"
                                 << "CompanyName"
                                 << "&Wanted List"
                                 << "Print Wanted List"
                                 << "Wanted &Count"
                                 << "&Wanteds"
                                 << "C&lear Wanteds Filters"
                                 << "WantedTB";
        QTest::newRow("invoices") << 5 << false << "Locate Invoices"
                                  << "InvoiceNo"
                                  << "&Invoice List"
                                  << "Print Invoice List"
                                  << "Invoice &Count"
                                  << "&Invoices"
                                  << "C&lear Invoices Filters"
                                  << "InvoiceTB";
        QTest::newRow("purchase orders") << 6 << false << "Locate Purchase Order"
                                         << "PONo"
                                         << "&Purchase Order List"
                                         << "Print Purchase Order List"
                                         << "Purchase Order &Count"
                                         << "&Purchase Orders"
                                         << "C&lear Purchase Orders Filters"
                                         << "POTB";
    }
    void pageSwitchSetsCaptionsAndLocate() {
        QFETCH(int, page);
        QFETCH(bool, byEquipment);
        QFETCH(QString, locate);
        QFETCH(QString, field);
        QFETCH(QString, report);
        QFETCH(QString, printHint);
        QFETCH(QString, count);
        QFETCH(QString, filter);
        QFETCH(QString, clear);
        QFETCH(QString, navigator);
        auto b = openBrowser();
        QVERIFY(b);
        // The swap comes before the page switch, so page 0 comes up in its by-equipment form.
        if (byEquipment) b->action(u"SwapModeBtn"_qs)->trigger();
        // Goes to a different page first, so setting the wanted page always changes the index and
        // fires the page-change handling, even when that page was already current.
        b->pageControl()->setCurrentIndex(page == 0 ? 1 : 0);
        b->pageControl()->setCurrentIndex(page);
        QCOMPARE(b->locateDialog()->windowTitle(), locate);
        QCOMPARE(b->locateDialog()->field().toLower(), field.toLower());
        QCOMPARE(b->action(u"CurrentReport"_qs)->text(), report);
        QCOMPARE(b->action(u"PrintBtn"_qs)->toolTip(), printHint);
        QCOMPARE(b->action(u"VCount"_qs)->text(), count);
        QCOMPARE(b->action(u"FilterMaster"_qs)->text(), filter);
        QCOMPARE(b->action(u"FilterClear"_qs)->text(), clear);
        QCOMPARE(b->navigator()->view() ? b->navigator()->view()->name() : QString(), navigator);
        // Locate Next stays disabled until a locate has been run on the page.
        QVERIFY(!b->action(u"ViewLocateNext"_qs)->isEnabled());
        // Swapping modes is offered only on page 0.
        QCOMPARE(b->action(u"SwapModeBtn"_qs)->isEnabled(), page == 0);
        // The count names the page's records.
        QString shown;
        // Arms the closing of the next message box and captures its text. It is armed before the
        // trigger because VCount shows its box modally.
        closeNextMessage(&shown);
        b->action(u"VCount"_qs)->trigger();
        QVERIFY(shown.startsWith(u"There are "_qs));
        // Only the activities page has the list sub-tab that takes over the navigator.
        if (page == 1) {
            // The list sub-tab takes the navigator and its own report item.
            b->activitiesPage()->tabs()->setCurrentIndex(1);
            QCOMPARE(b->action(u"CurrentReport"_qs)->text(), u"&Quotes && Correspondence List"_qs);
            QCOMPARE(b->navigator()->view(), &b->dm().QuotesSQL());
        }
        // The Browser page hides the report item and disables the filters and the navigator.
        b->pageControl()->setCurrentIndex(7);
        QVERIFY(!b->action(u"CurrentReport"_qs)->isVisible());
        QVERIFY(!b->action(u"FilterMaster"_qs)->isEnabled());
        QVERIFY(!b->navigator()->view());
    }

    void preferencesRoundTripChangesTheWindow() {
        auto b = openBrowser();
        QVERIFY(b);
        // Overview is set to true before the dialog runs. After OK the file holds "0", because the
        // dialog writes that key from its own state.
        IniFile pre = settingsFile(b->home());
        QVERIFY(pre.writeFlag(u"Company"_qs, u"Overview"_qs, true));
        // control() returns a plain widget, and the cast assumes the named control is a QLineEdit.
        auto setText = [](TdlgPrefs* d, const char* name, const QString& text) {
            static_cast<QLineEdit*>(d->control(QString::fromLatin1(name)))->setText(text);
        };
        // The handler runs when PMisc opens the dialog modally, and clicking OK saves every page
        // of it.
        onModal<TdlgPrefs>([&](TdlgPrefs* d) {
            setText(d, "editComp", u"Acme Machinery"_qs);
            setText(d, "CUTab", u"Plant"_qs);
            setText(d, "CU1Caption", u"Shift Count"_qs);
            setText(d, "CU2Caption", QString());
            static_cast<QCheckBox*>(d->control(u"cbShowModel"_qs))->setChecked(false);
            d->findChild<QRadioButton*>(u"TabStyleRG1"_qs)->click();
            static_cast<QDoubleSpinBox*>(d->control(u"InvTaxPercentEdit"_qs))->setValue(7.25);
            QTest::mouseClick(d->findChild<QPushButton*>(u"OKBtn"_qs), Qt::LeftButton);
        });
        b->action(u"PMisc"_qs)->trigger();

        const IniFile file = settingsFile(b->home());
        QCOMPARE(file.readString(u"Address"_qs, u"Company"_qs), u"Acme Machinery"_qs);
        // The unchecked box is stored as "No" and the tax rate as the text "7.25".
        QCOMPARE(file.readString(u"HTML"_qs, u"ShowModel"_qs), u"No"_qs);
        QCOMPARE(file.readString(u"Company"_qs, u"Overview"_qs), u"0"_qs);
        QCOMPARE(file.readString(u"Invoice"_qs, u"Percent"_qs), u"7.25"_qs);
        QCOMPARE(file.readString(u"User Captions"_qs, u"CU1"_qs), u"Shift Count"_qs);
        // Tab style is saved in the per-user store, not the settings file; the TabStyleRG1 button
        // gives 1.
        QCOMPARE(userStore().readInteger(u"Tabs"_qs, u"Style"_qs, 0), 1);
        // The window follows: captions show and hide the user fields, tabs become buttons, the
        // data module takes the tax rate.
        TContactUserFields* fields = b->contactsPage()->userFields();
        QTabWidget* detail = b->contactsPage()->detailTabs();
        QVERIFY(detail->isTabVisible(detail->indexOf(fields)));
        QCOMPARE(detail->tabText(detail->indexOf(fields)), u"Plant"_qs);
        QCOMPARE(fields->label(1)->text(), u"Shift Count"_qs);
        QVERIFY(!fields->label(1)->isHidden());
        // The empty CU2 caption hides that field's edit, while CU1's label shows with its new
        // caption.
        QVERIFY(fields->edit(2)->isHidden());
        QCOMPARE(b->tabStyle(), 1);
        QCOMPARE(b->pageControl()->property("tabStyle").toInt(), 1);
        QCOMPARE(b->dm().invoiceTaxPercent(), 7.25);

        // An empty tab caption hides the tab again.
        onModal<TdlgPrefs>([&](TdlgPrefs* d) {
            setText(d, "CUTab", QString());
            d->findChild<QRadioButton*>(u"TabStyleRG0"_qs)->click();
            d->accept();
        });
        b->openPreferences(u"Viewing"_qs);
        QVERIFY(!detail->isTabVisible(detail->indexOf(fields)));
        QCOMPARE(b->tabStyle(), 0);
    }

    void cancelWritesNothingButKeepsNextNums() {
        auto b = openBrowser();
        QVERIFY(b);
        QFile f(b->home().settingsPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Keeps the file's bytes from before the dialog, to compare byte for byte after the
        // cancel.
        const QByteArray before = f.readAll();
        f.close();
        onModal<TdlgPrefs>([&](TdlgPrefs* d) {
            static_cast<QLineEdit*>(d->control(u"editComp"_qs))->setText(u"Not saved"_qs);
            static_cast<QSpinBox*>(d->control(u"InvoiceNumEdit"_qs))->setValue(7777);
            // Cancel leaves the settings file untouched, but the invoice number typed in the
            // dialog has already reached NextNums, as the check below shows.
            d->reject();
        });
        b->action(u"PInvoices"_qs)->trigger();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // The user store is either missing, since init() deleted it, or has no Tabs section.
        QVERIFY(!QFile::exists(Home::userStorePath()) || !userStore().hasSection(u"Tabs"_qs));
        QCOMPARE(sql(*b, u"SELECT Invoice FROM NextNums"_qs), u"7777"_qs);
        // The next-numbers table is closed again once the dialog ends.
        QVERIFY(!b->dm().NextNumTB().isOpen());
        // A photo size that is not a number keeps the dialog open with the reason.
        QString message;
        bool stillOpen = false;
        onModal<TdlgPrefs>([&](TdlgPrefs* d) {
            // A non-numeric photo width makes accept fail validation. The armed handler closes the
            // message, the dialog stays visible, and reject then closes it.
            static_cast<QLineEdit*>(d->control(u"PWidth"_qs))->setText(u"wide"_qs);
            closeNextMessage(&message);
            d->accept();
            stillOpen = d->isVisible();
            d->reject();
        });
        b->openPreferences();
        QCOMPARE(message, u"'wide' is not a valid integer value"_qs);
        QVERIFY(stillOpen);
    }

    void gridPreferencesSavedAndRestored() {
        auto b = openBrowser();
        QVERIFY(b);
        TDataGrid* grid = b->contactsPage()->listing();
        // moveSection takes visual positions, so the column at visual index 3 moves to index 0.
        grid->horizontalHeader()->moveSection(3, 0);  // first name in front
        grid->setColumnWidth(grid->dataModel()->columnOf(u"CompanyName"_qs), 333);
        // Remembers the column now shown first, so the restore can be checked against it.
        const QString first = grid->dataModel()->columnName(grid->horizontalHeader()->logicalIndex(0));
        QString shown;
        closeNextMessage(&shown);
        // Saving writes sections for both the contacts listing and the quotations master grid to
        // the user store.
        b->action(u"FileSaveGrids"_qs)->trigger();
        QCOMPARE(shown, u"Grid preferences saved."_qs);
        QVERIFY(userStore().hasSection(u"BrowserCListGD"_qs));
        QVERIFY(userStore().hasSection(u"CMasterGrid"_qs));

        // Reset puts back the default layout, and restoreLayout then reapplies the saved order and
        // width from the user store.
        grid->resetLayout();
        QVERIFY(grid->columnWidth(grid->dataModel()->columnOf(u"CompanyName"_qs)) != 333);
        grid->restoreLayout(userStore());
        QCOMPARE(grid->dataModel()->columnName(grid->horizontalHeader()->logicalIndex(0)), first);
        QCOMPARE(grid->columnWidth(grid->dataModel()->columnOf(u"CompanyName"_qs)), 333);

        closeNextMessage(&shown);
        // The restore command deletes the saved sections, so a restart falls back to the default
        // layouts.
        b->action(u"FileRestoreGrids"_qs)->trigger();
        QCOMPARE(shown, u"Please exit Trelvax and restart to finish restore."_qs);
        QVERIFY(!userStore().hasSection(u"BrowserCListGD"_qs));
        QVERIFY(!userStore().hasSection(u"CMasterGrid"_qs));
    }

    void historySwapTintsAndSwapsTheEquipmentGrid() {
        IniFile user = userStore();
        QVERIFY(
            user.writeColour(u"History"_qs, u"Color"_qs, 0x00CCEEFF));  // light yellow, red in the low byte
        auto b = openBrowser();
        QVERIFY(b);
        TDataGrid* grid = b->equipmentPage()->listing();
        // Row counts taken straight from the two tables, to compare with the grid before and after
        // the swap.
        const int inventory = sql(*b, u"SELECT COUNT(*) FROM Machine"_qs).toInt();
        const int history = sql(*b, u"SELECT COUNT(*) FROM MachSold"_qs).toInt();
        QVERIFY(history > 0);
        b->showPage(MainPage::Equipment);
        QCOMPARE(grid->model()->rowCount(), inventory);

        // The swap binds the equipment grid to MachSold and tints it and the quotations master
        // grid. It also moves to the quotations page and disables the website and quote actions.
        b->action(u"SwapHistoryBtn"_qs)->trigger();
        QVERIFY(b->dm().historyShown());
        QCOMPARE(grid->view()->tableName(), u"MachSold"_qs);
        QCOMPARE(grid->model()->rowCount(), history);
        QCOMPARE(grid->palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xCC));
        QCOMPARE(b->quotationsPage()->masterGrid()->palette().color(QPalette::Base),
                 QColor(0xFF, 0xEE, 0xCC));
        QCOMPARE(b->currentPage(), MainPage::Quotations);
        QVERIFY(!b->action(u"WGenerateWebsite"_qs)->isEnabled());
        QVERIFY(!b->action(u"QuoteBtn"_qs)->isEnabled());

        // Swapping back restores Machine and its row count, clears the tint and enables the
        // website action again.
        b->action(u"SwapHistoryBtn"_qs)->trigger();
        QCOMPARE(grid->view()->tableName(), u"Machine"_qs);
        QCOMPARE(grid->model()->rowCount(), inventory);
        QVERIFY(!grid->tint().isValid());
        QVERIFY(b->action(u"WGenerateWebsite"_qs)->isEnabled());
    }

    void equipmentRowsTintedByStatus() {
        // These keys are written into the shared demo's settings file before the browser opens, so
        // they are still set for the tests that follow.
        IniFile file(g_demo->home().settingsPath());
        QVERIFY(file.writeFlag(u"Highlight Inventory"_qs, u"Enabled"_qs, true));
        QVERIFY(file.writeColour(u"Highlight Inventory"_qs, u"Color"_qs, 0x00C0C0C0));
        // 0x000000FF has red in the low byte, which gives the QColor(0xFF, 0, 0) expected for "P".
        QVERIFY(file.writeColour(u"Pending Sale"_qs, u"Color"_qs, 0x000000FF));
        auto b = openBrowser();
        QVERIFY(b);
        DataView& mach = b->dm().MachTB();
        QVERIFY(mach.first());
        // Status "I" gives an invalid colour and no background role. "A" gives the inventory
        // highlight grey, and "P" gives the pending-sale red.
        for (const auto& [status, colour] : {std::pair{u"I"_qs, QColor()},
                                             {u"A"_qs, QColor(0xC0, 0xC0, 0xC0)},
                                             {u"P"_qs, QColor(0xFF, 0, 0)}}) {
            QVERIFY(mach.setValue(u"Status"_qs, status));
            QVERIFY(mach.post());
            const int row = mach.position();
            QCOMPARE(b->equipmentPage()->rowColour(row), colour);
            const QVariant bg =
                b->equipmentPage()->listing()->model()->index(row, 0).data(Qt::BackgroundRole);
            QCOMPARE(bg.isValid(), colour.isValid());
        }
        // Puts the first row back to status "I", so it is left untinted for later tests.
        QVERIFY(mach.setValue(u"Status"_qs, u"I"_qs) && mach.post());
    }

    void broadcastSelectionMultiSelectsContacts() {
        auto b = openBrowser();
        QVERIFY(b);
        // Turning the selection on moves to Contacts, binds the listing to CustSQL with
        // multi-select, and hides the index chooser.
        b->action(u"BSelectOn"_qs)->trigger();
        QCOMPARE(b->currentPage(), MainPage::Contacts);
        TDataGrid* grid = b->contactsPage()->listing();
        QCOMPARE(grid->view(), &b->dm().CustSQL());
        QVERIFY(grid->multiSelect());
        QVERIFY(b->contactsPage()->searchBar()->indexChooser()->isHidden());
        // A plain click selects row 0 and a Ctrl-click adds row 2, which makes two selected keys.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid->visualRect(grid->model()->index(2, 0)).center());
        QCOMPARE(b->dm().CustSQL().selection().size(), 2);
        QVERIFY(b->dm().CustSQL().isSelected(b->dm().CustSQL().keyAt(2)));
        // The select-all box selects every record of CustSQL.
        b->contactsPage()->selectAll()->setChecked(true);
        QCOMPARE(b->dm().CustSQL().selection().size(), b->dm().CustSQL().recordCount());
        // Turning the selection off binds CustTB again, ends multi-select and empties the
        // selection.
        b->action(u"BSelectOff"_qs)->trigger();
        QCOMPARE(grid->view(), &b->dm().CustTB());
        QVERIFY(!grid->multiSelect());
        QVERIFY(b->dm().CustSQL().selection().isEmpty());
    }

    void incrementalSearchMovesAndClearsOnLeaving() {
        auto b = openBrowser();
        QVERIFY(b);
        b->showPage(MainPage::Contacts);
        TSearchBar* bar = b->contactsPage()->searchBar();
        DataView& cust = b->dm().CustTB();
        // Default order is CNameSI. The target is the last company's first four letters in lower
        // case, so typing them has to move the cursor away from the first record.
        QCOMPARE(cust.order(), u"CNameSI"_qs);
        QVERIFY(cust.last());
        const QString target = cust.asString(u"CompanyName"_qs).left(4).toLower();
        QVERIFY(cust.first());
        bar->searchEdit()->setFocus();
        QTest::keyClicks(bar->searchEdit(), target);
        QVERIFY(cust.asString(u"CompanyName"_qs).startsWith(target, Qt::CaseInsensitive));
        // Moving focus out of the search edit clears what was typed.
        b->contactsPage()->listing()->setFocus();
        QVERIFY(bar->searchEdit()->text().isEmpty());
        // Another index under "By:" reorders the list.
        const int city = bar->indexChooser()->findText(u"PrimaryKey"_qs);
        QVERIFY(city >= 0);
        bar->indexChooser()->setCurrentIndex(city);
        // setCurrentIndex emits only currentIndexChanged, so activated, the signal a user's pick
        // sends, is emitted by hand.
        emit bar->indexChooser()->activated(city);
        QCOMPARE(cust.order(), u"PrimaryKey"_qs);
    }

    void activitiesRangeRefreshAndDoneFilter() {
        auto b = openBrowser();
        QVERIFY(b);
        TActivitiesPage* page = b->activitiesPage();
        b->showPage(MainPage::Activities);
        page->tabs()->setCurrentIndex(1);
        // The list tab opens with a range running from 14 days ago to today.
        QCOMPARE(page->fromEdit()->date(), QDate::currentDate().addDays(-14));
        QCOMPARE(page->toEdit()->date(), QDate::currentDate());
        DataView& q = b->dm().QuotesSQL();
        QVERIFY(q.isOpen());
        // A range from 2000 to 2100 covers every quote. With done quotes shown, the count equals
        // the whole Quotes table; hidden again, it goes back to the open count.
        page->fromEdit()->setDate(QDate(2000, 1, 1));
        page->toEdit()->setDate(QDate(2100, 1, 1));
        page->refreshList();
        const int open = q.recordCount();
        const int all = sql(*b, u"SELECT COUNT(*) FROM Quotes"_qs).toInt();
        page->showDone()->setChecked(true);
        QCOMPARE(q.recordCount(), all);
        page->showDone()->setChecked(false);
        QCOMPARE(q.recordCount(), open);
        // Reverse order: oldest first, then newest first again.
        page->reverseOrder();
        // The first reverse gives ascending dates and the second gives descending dates again.
        QVERIFY(page->ascending());
        QVERIFY(q.valueAt(0, u"QuoteDate"_qs).toDate() <=
                q.valueAt(q.recordCount() - 1, u"QuoteDate"_qs).toDate());
        page->reverseOrder();
        QVERIFY(q.valueAt(0, u"QuoteDate"_qs).toDate() >=
                q.valueAt(q.recordCount() - 1, u"QuoteDate"_qs).toDate());
        // Coming back to the window resets the range to the last 14 days.
        b->activated();
        QCOMPARE(page->fromEdit()->date(), QDate::currentDate().addDays(-14));
    }

    void quotationsSwapRebindsMasterAndDetail() {
        auto b = openBrowser();
        QVERIFY(b);
        TQuotationsPage* page = b->quotationsPage();
        // By contact, the master is CustTB and the detail is CustMachSQL. The swap rebinds them to
        // MachTB and MachCustSQL and relabels the action to offer the way back.
        QCOMPARE(page->masterGrid()->view(), &b->dm().CustTB());
        QCOMPARE(page->detailGrid()->view(), &b->dm().CustMachSQL());
        b->action(u"VSwapMode"_qs)->trigger();
        QCOMPARE(page->masterGrid()->view(), &b->dm().MachTB());
        QCOMPARE(page->detailGrid()->view(), &b->dm().MachCustSQL());
        QCOMPARE(b->action(u"VSwapMode"_qs)->text(), u"&By Contact"_qs);
        // Without "Show Matching" the quotes group is hidden and the query closed.
        b->showMatchingBox()->setChecked(false);
        // Unchecking closes the detail query and checking it again reopens it.
        QVERIFY(!b->dm().MachCustSQL().isOpen());
        b->showMatchingBox()->setChecked(true);
        QVERIFY(b->dm().MachCustSQL().isOpen());
    }

    void importAddsContactsAndTheListingShowsThem() {
        auto b = openBrowser();
        QVERIFY(b);
        const QString path = g_demo->path(u"new-contacts.csv"_qs);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // CRLF lines: a header, then two data rows. One row has a padded first name; the other has
        // a quoted company containing a comma and an empty phone.
        f.write(
            "CompanyName,Fname,Lname,Phone\r\nZenith Tool, John ,Smith,555-0100\r\n\"Smith, Jones & "
            "Co\",Ann,Lee,\r\n");
        f.close();
        const int before = b->dm().CustTB().recordCount();
        // The dialog is accepted through invokeMethod on its accept slot after the file is
        // selected.
        onModal<QFileDialog>([path](QFileDialog* d) {
            d->selectFile(path);
            QMetaObject::invokeMethod(d, "accept");
        });
        QString shown;
        closeNextMessage(&shown);
        b->action(u"FileImportContacts"_qs)->trigger();
        QVERIFY2(shown.startsWith(u"2 records imported from "_qs), qPrintable(shown));
        QCOMPARE(b->dm().CustTB().recordCount(), before + 2);
        QCOMPARE(sql(*b, u"SELECT Fname FROM Customer WHERE CompanyName = 'Smith, Jones & Co'"_qs),
                 u"Ann"_qs);
    }

    void broadcastServerTakesTheSelectedContacts() {
        auto b = openBrowser();
        QVERIFY(b);
        QSqlQuery q(b->dm().database().sql());
        // Every contact is made mailable with its own address; boolLiteral supplies the dialect's
        // false. The refresh lets CustSQL see the change.
        QVERIFY(q.exec(u"UPDATE Customer SET NoEmail = "_qs +
                       b->dm().database().dialect().boolLiteral(false) +
                       u", Email = 'buyer' || CustID || '@example.com'"_qs));
        b->dm().CustSQL().refresh();
        b->action(u"BSelectOn"_qs)->trigger();
        TDataGrid* grid = b->contactsPage()->listing();
        // Selects rows 1 and 3, so the mail run should list exactly two recipients.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid->visualRect(grid->model()->index(3, 0)).center());
        int recipients = -1;
        // Reads the recipients and then rejects, so nothing is sent.
        onModal<TMailSrvr>([&recipients](TMailSrvr* w) {
            recipients = int(w->run().recipients().size());
            w->done(QDialog::Rejected);
        });
        b->action(u"BServer"_qs)->trigger();
        QCOMPARE(recipients, 2);
    }

    void generatorsRunFromTheirMenus() {
        auto b = openBrowser();
        QVERIFY(b);
        // Whatever the generators say is answered with the default button.
        QStringList said;
        // Every 20 ms, the timer answers any active modal message box with its default button, or
        // Ok when it has none. The texts collected become the failure message.
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, [&said] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said << box->text();
                box->done(box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok);
            }
        });
        closer.start();
        b->action(u"WGenerateXML"_qs)->trigger();
        QVERIFY2(QFile::exists(b->home().path(u"XML/inventory.xml"_qs)), qPrintable(said.join(u" | "_qs)));
        b->action(u"FileExportCategories"_qs)->trigger();
        QVERIFY2(QFile::exists(b->home().path(u"data/Categories.csv"_qs)), qPrintable(said.join(u" | "_qs)));
    }

    void reportItemsShowOnTheirPagesOnly() {
        auto b = openBrowser();
        QVERIFY(b);
        // Menus are checked through their menuAction and plain items through the action itself.
        auto shown = [&b](const char* name, bool isMenu) {
            return isMenu ? b->menu(QLatin1String(name))->menuAction()->isVisible()
                          : b->action(QString::fromLatin1(name))->isVisible();
        };
        struct Item {
            const char* name;
            bool isMenu;
            MainPage page;  // where it shows (Quotations: everywhere but there)
        };
        const QList<Item> items = {{"ReportsEquipmentSummaries", true, MainPage::Equipment},
                                   {"ReportsJobCosts", true, MainPage::Equipment},
                                   {"ReportsWantedSummaries", true, MainPage::Wanteds},
                                   {"ReportTIReport", false, MainPage::Invoices},
                                   {"ReportTPOReport", false, MainPage::PurchaseOrders},
                                   {"ReportTCWReport", false, MainPage::Quotations}};
        for (int p = 0; p < kMainPageCount; ++p) {
            b->showPage(MainPage(p));
            for (const Item& i : items) {
                // An item marked Quotations must show on every page except Quotations. Every other
                // item shows only on its own page.
                const bool expected = i.page == MainPage::Quotations ? MainPage(p) != MainPage::Quotations
                                                                     : MainPage(p) == i.page;
                QVERIFY2(shown(i.name, i.isMenu) == expected,
                         qPrintable(QString::fromLatin1(i.name) + u" page "_qs + QString::number(p)));
            }
        }
        // Over the history the equipment summaries stay hidden.
        b->action(u"VSwapHistory"_qs)->trigger();
        // The page is shown again after each swap, so the items' visibility is worked out afresh.
        b->showPage(MainPage::Equipment);
        QVERIFY(!shown("ReportsEquipmentSummaries", true));
        b->action(u"VSwapHistory"_qs)->trigger();
        b->showPage(MainPage::Equipment);
        QVERIFY(shown("ReportsEquipmentSummaries", true));
    }

    void onlyLeavingTheGridPostsItsRow() {
        auto b = openBrowser();
        QVERIFY(b);
        b->showPage(MainPage::Contacts);
        DataView& cust = b->dm().CustTB();
        // setValue starts editing the CustTB row without posting it.
        QVERIFY(cust.setValue(u"Division"_qs, u"Rigging"_qs));
        // The focus moving between other controls leaves the row being edited alone, though two
        // grids (Quotations and Contacts) show this view.
        TSearchBar* bar = b->contactsPage()->searchBar();
        // Moving focus between the search edit and the chooser must not post the edit.
        bar->searchEdit()->setFocus();
        bar->indexChooser()->setFocus();
        QVERIFY(cust.isEditing());
        // Leaving the grid the row was typed in saves it.
        TDataGrid* grid = b->contactsPage()->listing();
        // Focus entering the contacts grid and then leaving it posts the row.
        grid->setFocus();
        bar->searchEdit()->setFocus();
        QVERIFY(!cust.isEditing());
        QCOMPARE(cust.asString(u"Division"_qs), u"Rigging"_qs);
    }

    void keysSwitchPagesAndOpenLocate() {
        auto b = openBrowser();
        QVERIFY(b);
        // Ctrl+4 goes to Equipment and Ctrl+3 to Contacts. Ctrl+F opens the locate dialog without
        // blocking, so QTRY waits for it to become visible.
        QTest::keyClick(b.get(), Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(b->currentPage(), MainPage::Equipment);
        QTest::keyClick(b.get(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(b->currentPage(), MainPage::Contacts);
        QTest::keyClick(b.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(b->locateDialog()->isVisible());
        b->locateDialog()->hide();
    }

    void reportsOpenTheirPreview() {
        auto b = openBrowser();
        QVERIFY(b);
        struct Case {
            MainPage page;
            const char* action;
            QString title;
        };
        const QList<Case> cases = {
            {MainPage::Contacts, "CurrentReport", u"Contact List"_qs},
            {MainPage::Equipment, "PrintBtn", u"Equipment List"_qs},
            {MainPage::Equipment, "ReportTMLCReport", u"Equipment By Category"_qs},
            {MainPage::Contacts, "ReportTLabelsReport", u"Mailing Labels"_qs},
        };
        for (const Case& c : cases) {
            b->showPage(c.page);
            // MachTB's order is recorded before each report and compared after it, so running a
            // report leaves the order as it was.
            const QString order = b->dm().MachTB().order();
            QString title;
            int pages = -1;
            // The preview handler records the title and page count, then rejects, so nothing
            // prints.
            onModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
                title = d->windowTitle();
                if (auto* w = d->findChild<QPrintPreviewWidget*>()) pages = w->pageCount();
                d->reject();
            });
            b->action(QString::fromLatin1(c.action))->trigger();
            QCOMPARE(title, c.title);
            QVERIFY2(pages > 0, c.action);
            QCOMPARE(b->dm().MachTB().order(), order);
        }
        // Print Screen asks first; Cancel prints nothing.
        QString asked;
        // Cancel on the Print Screen question ends the command; only the question's text is
        // checked.
        onModal<QMessageBox>([&asked](QMessageBox* box) {
            asked = box->text();
            box->done(QMessageBox::Cancel);
        });
        b->action(u"PrintScreen"_qs)->trigger();
        QCOMPARE(asked, u"Print Screen"_qs);
    }

    void scheduleFollowsTheSalesPersonAndPrintsFromTheMonthView() {
        auto b = openBrowser();
        QVERIFY(b);
        auto* activities = b->activitiesPage();
        TSchedulePage* schedule = activities->schedulePage();
        QVERIFY(schedule);
        // The logged-in sales person's calendar and tasks, the demo's own.
        const QString name = g_demo->result.logins.first().name;
        // The schedule starts on the demo's first login, who is the logged-in sales person.
        QCOMPARE(schedule->salesPersonBox()->currentText(), name);
        QCOMPARE(schedule->taskList()->headingLabel()->text(), u"Task List - "_qs + name);
        // Lets pending events run before the task list's rows are counted.
        QCoreApplication::processEvents();
        QVERIFY(schedule->taskList()->model()->rowCount() > 0);
        // Another sales person chosen elsewhere: the window's caption and the schedule follow.
        const QString other = g_demo->result.logins.at(1).name;
        // Choosing the second login elsewhere updates both the window title and the schedule's
        // sales person box.
        QVERIFY(b->dm().chooseSalesPerson(other));
        QCOMPARE(b->windowTitle(), u"Trelvax - "_qs + other);
        QCOMPARE(schedule->salesPersonBox()->currentText(), other);

        // The schedule print starts at the day the month view selects.
        b->showPage(MainPage::Activities);
        activities->showDefaultTab(0);
        QVERIFY(activities->scheduleShown());
        const QDate day = QDate::currentDate().addDays(3);
        // The planner is set three days ahead. prepareReport takes that day as the report's start,
        // and printing leaves the planner's date unchanged.
        b->dm().planner().setDate(day);
        ReportOptions options;
        activities->prepareReport(options);
        QCOMPARE(options.from, day);
        QString title;
        int pages = -1;
        onModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
            title = d->windowTitle();
            if (auto* w = d->findChild<QPrintPreviewWidget*>()) pages = w->pageCount();
            d->reject();
        });
        b->action(u"CurrentReport"_qs)->trigger();
        QCOMPARE(title, u"Schedule"_qs);
        QVERIFY(pages > 0);
        QCOMPARE(b->dm().planner().date(), day);
    }

    void backupAsksFirst() {
        auto b = openBrowser();
        QVERIFY(b);
        QString asked;
        onModal<QMessageBox>([&asked](QMessageBox* box) {
            asked = box->text();
            // Answers No when the box offers it and Cancel otherwise, so no backup is made. The
            // question must equal backupQuestion for the data directory.
            box->done(box->standardButtons() & QMessageBox::No ? QMessageBox::No : QMessageBox::Cancel);
        });
        b->action(u"FileBackup"_qs)->trigger();
        QCOMPARE(asked, backupQuestion(b->home().dataDir()));
    }
};

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
