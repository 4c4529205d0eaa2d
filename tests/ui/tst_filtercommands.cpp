// The Filter and Prospect commands of the main window on a small demo home: a prospect shows its
// contacts in broadcast selection mode, Clear and Cancel end it, and a filter is defined, saved,
// cleared and loaded again through the menus.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

#include "browserfixture.h"
#include "savedfilters.h"
#include "tcontactspage.h"
#include "tdatagrid.h"
#include "tfilterdlg.h"
#include "tprospectdlg.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "tselectfilterdlg.h"

using namespace trelvax;
using test::onModal;

namespace {
// Shared demo home, built once in initTestCase and deleted in cleanupTestCase; each test opens its
// own browser on it.
test::Demo* g_demo = nullptr;

// Runs a one-value query on the browser's database and returns the first column of the first row
// as an int. It returns -1 when the statement fails or yields no row, so a comparison against a
// real count then fails.
int count(TBrowser& b, const QString& statement, const QVariantList& values = {}) {
    QSqlQuery q(b.dm().database().sql());
    return b.dm().database().exec(q, statement, values) && q.next() ? q.value(0).toInt() : -1;
}
}  // namespace

class TestFilterCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        g_demo = new test::Demo;
        // A demo that could not be set up stops the whole run here rather than in every test.
        QVERIFY(g_demo->ok);
    }
    void cleanupTestCase() { delete g_demo; }

    void prospectShowsItsContactsForSelection() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        // The handler is registered before the action is triggered, because the prospect dialog it
        // answers opens while the action runs.
        onModal<TProspectDlg>([](TProspectDlg* d) {
            d->codeBox()->setCurrentText(u"3541"_qs);
            d->accept();
        });
        b->action(act::ProspectSIC)->trigger();
        QCOMPARE(b->currentPage(), MainPage::Contacts);
        QVERIFY(b->broadcastSelection());
        TDataGrid* grid = b->contactsPage()->listing();
        QCOMPARE(grid->view(), &b->dm().CustSQL());
        QVERIFY(grid->multiSelect());
        QCOMPARE(b->navigator()->view(), &b->dm().CustSQL());
        // Counted straight from SQL with DISTINCT, so a contact listed twice under the same code
        // counts once. The check that it is above zero keeps the comparison below from passing on
        // an empty result.
        const int expected =
            count(*b, u"SELECT COUNT(DISTINCT CustID) FROM CustSics WHERE SICCode = '3541'"_qs);
        QVERIFY(expected > 0);
        QCOMPARE(b->dm().CustSQL().recordCount(), expected);
        // The progress bar is back at zero once the prospect has run.
        QCOMPARE(b->progressBar()->value(), 0);

        // Clearing the Contacts page's filters ends broadcast selection mode: every contact again.
        b->action(act::FilterClear)->trigger();
        QVERIFY(!b->broadcastSelection());
        // The grid returns from the prospect view to the plain contacts table.
        QCOMPARE(grid->view(), &b->dm().CustTB());
        QCOMPARE(b->dm().CustSQL().recordCount(), count(*b, u"SELECT COUNT(*) FROM Customer"_qs));

        // Cancel in a prospect dialog ends it too.
        b->action(act::BSelectOn)->trigger();
        QVERIFY(b->broadcastSelection());
        onModal<TProspectDlg>([](TProspectDlg* d) { d->reject(); });
        // The Wanted prospect is used here, not the SIC one above, so Cancel is checked on a
        // second kind of prospect dialog.
        b->action(act::ProspectWanted)->trigger();
        QVERIFY(!b->broadcastSelection());
    }

    void filterIsDefinedSavedClearedAndLoaded() {
        // The saved-filters file lives in the demo's temp home. It is removed first so that the
        // save below must create it, and so the Select Filter dialog later lists exactly one
        // entry.
        const QString file = filterFolder(u"C:"_qs, g_demo->temp.home()) + u"/TrelvaxCustFilters.txt"_qs;
        QFile::remove(file);
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Contacts);
        DataView& contacts = b->dm().CustTB();
        const int all = contacts.recordCount();
        // The city comes from the first row. The check below requires it to match some contacts
        // but not all, so the filter visibly narrows the count.
        const QString city = contacts.valueAt(0, u"City"_qs).toString();
        const int inCity = count(*b, u"SELECT COUNT(*) FROM Customer WHERE City = ?"_qs, {city});
        QVERIFY(inCity > 0 && inCity < all);

        onModal<TFilterDlg>([city](TFilterDlg* d) {
            QCOMPARE(d->windowTitle(), u"Filter Contacts"_qs);
            d->selectField(u"City"_qs);
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                if (r->text() == u"&Exact Match") r->setChecked(true);
            // The city is typed in upper case while the SQL count uses the stored case. The counts
            // can only agree if an exact match ignores case when Case Sensitive is left unchecked.
            QTest::keyClicks(d->findChild<QLineEdit*>(u"FilterValue"_qs), city.toUpper());
            d->accept();
        });
        b->action(act::FilterMaster)->trigger();
        QCOMPARE(contacts.recordCount(), inCity);

        // The input dialog asks for the name under which the filter is saved.
        onModal<QInputDialog>([](QInputDialog* d) {
            d->setTextValue(u"Home town"_qs);
            d->accept();
        });
        b->action(act::FilterSave)->trigger();
        QVERIFY(QFileInfo::exists(file));

        b->action(act::FilterClear)->trigger();
        QCOMPARE(contacts.recordCount(), all);

        onModal<TSelectFilterDlg>([](TSelectFilterDlg* d) {
            // One entry, because the file was deleted at the start of the test.
            QCOMPARE(d->list()->count(), 1);
            d->list()->setCurrentRow(0);
            d->accept();
        });
        b->action(act::FilterLoad)->trigger();
        QCOMPARE(contacts.recordCount(), inCity);
        // Leaves the contacts unfiltered when the test ends.
        b->action(act::FilterClear)->trigger();
    }
};

QTEST_MAIN(TestFilterCommands)
#include "tst_filtercommands.moc"
