// The duplicates window and the merge dialog over a data module: groups listed, the merge offered
// for two contacts of one group, the user's choice of a value reaching the database.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "actionids.h"
#include "browserfixture.h"
#include "contactmerge.h"
#include "scriptedui.h"
#include "tduplicatesdlg.h"
#include "testsupport.h"
#include "tmergecontactsdlg.h"
#include "trelvaxdm.h"

using namespace trelvax;

class TestDuplicatesDlg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listAndMerge() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        // Contacts 1 and 2 share an e-mail that differs only in case. Contacts 3 and 4 share a
        // phone written two ways, and 5 matches nobody. Contact 2's two quotes later show whether
        // the merge moves linked rows to the kept contact.
        for (const char* sql : {
                 "INSERT INTO Customer (CustID, CompanyName, Fname, Lname, Email, Phone) VALUES "
                 "(1, 'Acme Inc.', 'Bob', 'Smith', 'bob@acme.example', NULL), "
                 "(2, 'ACME', 'Robert', 'Smith', 'Bob@Acme.example', '216-555-1234'), "
                 "(3, 'Keystone Gear', 'Mary', 'Novak', NULL, '814-555-1000'), "
                 "(4, NULL, 'M.', 'Novak', NULL, '(814) 555 1000'), "
                 "(5, 'Summit', 'Ray', 'Young', NULL, NULL)",
                 "INSERT INTO Quotes (CustID, MachID, DocFileName) VALUES (2, 1, 'a.docx'), (2, 2, 'b.docx')",
             })
            QVERIFY(tdb.exec(QString::fromLatin1(sql)));
        ScriptedUi ui;
        QString error;
        // The data module is built over the test database with a scripted UI. On failure it is
        // null and error holds the reason.
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));

        TDuplicatesDlg dlg(*dm);
        // search fills the tree with one top-level item per group and one child per contact.
        dlg.search();
        QTreeWidget* tree = dlg.tree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        // Bob and Robert: the same address tells, where the names alone would not.
        QCOMPARE(tree->topLevelItem(0)->text(0), u"Group 1: 2 contacts, same e-mail"_qs);
        // Column 6 of the group's second child names why it matched, relative to the first
        // contact's id.
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(6), u"same e-mail as 1"_qs);
        QVERIFY(!dlg.mergeButton()->isEnabled());
        // Merge stays off for one contact alone (Show is on). It also stays off for two contacts
        // from different groups, which the next selection builds.
        tree->topLevelItem(1)->child(0)->setSelected(true);
        QVERIFY(!dlg.mergeButton()->isEnabled());
        QVERIFY(dlg.showButton()->isEnabled());
        tree->topLevelItem(0)->child(0)->setSelected(true);  // two groups: no merge
        QVERIFY(!dlg.mergeButton()->isEnabled());
        tree->clearSelection();
        tree->topLevelItem(0)->setSelected(true);
        // Selecting the group item itself selects its pair, here ids 1 and 2 in that order.
        QCOMPARE(dlg.selectedPair(), (std::optional<std::pair<int, int>>{{1, 2}}));
        QVERIFY(dlg.mergeButton()->isEnabled());

        // In the merge dialog: only the fields that differ, the first name taken from contact 2.
        bool seen = false;
        // A zero-delay timer fires only once the event loop runs, which first happens inside the
        // merge dialog's modal loop. If another widget is active it returns without setting seen,
        // and the check after the merge fails.
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<TMergeContactsDlg*>(QApplication::activeModalWidget());
            if (!m) return;
            seen = true;
            QCOMPARE(m->table()->horizontalHeaderItem(1)->text(), u"Contact 1"_qs);
            // Fname differs between the two, so it has a choice. Lname is equal, so it has none
            // until All Fields is checked, and then it shows disabled.
            QVERIFY(m->choice(u"Fname"_qs));
            QVERIFY(!m->choice(u"Lname"_qs));
            m->allFieldsBox()->setChecked(true);
            QVERIFY(m->choice(u"Lname"_qs) && !m->choice(u"Lname"_qs)->isEnabled());
            // The contact without a phone takes the other's.
            QCOMPARE(m->choice(u"Phone"_qs)->currentText(), u"Contact 2"_qs);
            // Index 1 selects contact 2's value, which the database check below proves by reading
            // back Robert.
            m->choice(u"Fname"_qs)->setCurrentIndex(1);
            m->mergeButton()->click();
        });
        QVERIFY(dlg.mergeSelected());
        QVERIFY(seen);
        // Five contacts become four. Id 1 is kept with Robert and contact 2's phone, and both
        // quotes now point at id 1.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 4);
        QCOMPARE(tdb.scalar(u"SELECT Fname FROM Customer WHERE CustID = 1"_qs).toString(), u"Robert"_qs);
        QCOMPARE(tdb.scalar(u"SELECT Phone FROM Customer WHERE CustID = 1"_qs).toString(),
                 u"216-555-1234"_qs);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Quotes WHERE CustID = 1"_qs).toInt(), 2);
        // The merged group leaves the list.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), u"3"_qs);
    }

    void swapKeepsTheOther() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(tdb.exec(
            u"INSERT INTO Customer (CustID, Fname, Lname, Email) VALUES (1, 'Bob', 'Smith', 'b@x.example'), "
            "(2, 'Robert', 'Smith', 'b@x.example')"_qs));
        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY(dm);
        // prepare builds the plan to keep 1 and remove 2. It is empty on failure, with the reason
        // in error.
        auto plan = ContactMerge(dm->database()).prepare(1, 2, &error);
        QVERIFY(plan);
        TMergeContactsDlg dlg(*dm, *plan);
        // Swapping makes 2 the kept id, and the Fname choice then reads Contact 2.
        dlg.swapButton()->click();
        QCOMPARE(dlg.plan().keepId(), 2);
        QCOMPARE(dlg.choice(u"Fname"_qs)->currentText(), u"Contact 2"_qs);
        dlg.mergeButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // One row remains after the merge, and it is id 2.
        QCOMPARE(tdb.scalar(u"SELECT CustID FROM Customer"_qs).toInt(), 2);
    }

    void fromTheMainWindow() {
        // This test builds its own demo instead of a shared one.
        test::Demo demo;
        QVERIFY2(demo.ok, qPrintable(demo.result.error));
        auto b = test::openBrowser(demo);
        QVERIFY(b);
        QAction* find = b->action(act::ToolsFindDuplicates);
        QVERIFY(find && b->menu(menu::Tools)->actions().contains(find));
        QString title;
        int read = 0;
        test::onModal<TDuplicatesDlg>([&](TDuplicatesDlg* d) {
            title = d->windowTitle();
            (void)QTest::qWaitFor([&] { return d->report().contactsRead > 0; }, 10000);
            read = d->report().contactsRead;
            d->reject();
        });
        find->trigger();
        QCOMPARE(title, u"Duplicate Contacts"_qs);
        QCOMPARE(read, 40);

        // Contact 2 takes contact 1's e-mail, in capitals: the status bar says so, without asking.
        QSqlQuery q(b->dm().database().sql());
        QVERIFY(q.exec(u"SELECT Email FROM Customer WHERE CustID = 1"_qs) && q.next());
        // The address is upper-cased, so the note can only appear if the match ignores case.
        const QString email = q.value(0).toString().toUpper();
        // The query is released before the Customer view edits and posts the same table.
        q.finish();
        DataView& cust = b->dm().CustTB();
        QVERIFY(cust.locate(u"CustID"_qs, 2));
        QVERIFY(cust.setValue(u"Email"_qs, email) && cust.post());
        // Posting raises no dialog. The note widget appears on its own, so it is polled for up to
        // 5 seconds.
        auto* note = b->findChild<QWidget*>(u"DuplicateNote"_qs);
        QVERIFY(note);
        QVERIFY(QTest::qWaitFor([&] { return note->isVisible(); }, 5000));
        QVERIFY2(note->findChild<QLabel*>()->text().contains(u"looks like contact 1 "_qs),
                 qPrintable(note->findChild<QLabel*>()->text()));
        int groups = 0, members = 0;
        test::onModal<TDuplicatesDlg>([&](TDuplicatesDlg* d) {
            groups = d->tree()->topLevelItemCount();
            members = groups ? d->tree()->topLevelItem(0)->childCount() : 0;
            d->reject();
        });
        // The note's button opens the dialog on the new group and hides the note.
        note->findChild<QToolButton*>(u"ShowDuplicates"_qs)->click();
        QCOMPARE(groups, 1);
        QVERIFY(members >= 2);
        QVERIFY(!note->isVisible());
    }
};

QTEST_MAIN(TestDuplicatesDlg)
#include "tst_duplicatesdlg.moc"
