// The duplicates window and the merge dialog over a data module: groups listed, the merge offered
// for two contacts of one group, the user's choice of a value reaching the database.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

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
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));

        TDuplicatesDlg dlg(*dm);
        dlg.search();
        QTreeWidget* tree = dlg.tree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0),
                 u"Group 1: 2 contacts, same e-mail, same company and last name"_qs);
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(6),
                 u"same e-mail, same company and last name as 1"_qs);
        QVERIFY(!dlg.mergeButton()->isEnabled());
        tree->topLevelItem(1)->child(0)->setSelected(true);
        QVERIFY(!dlg.mergeButton()->isEnabled());
        QVERIFY(dlg.showButton()->isEnabled());
        tree->topLevelItem(0)->child(0)->setSelected(true);  // two groups: no merge
        QVERIFY(!dlg.mergeButton()->isEnabled());
        tree->clearSelection();
        tree->topLevelItem(0)->setSelected(true);
        QCOMPARE(dlg.selectedPair(), (std::optional<std::pair<int, int>>{{1, 2}}));
        QVERIFY(dlg.mergeButton()->isEnabled());

        // In the merge dialog: only the fields that differ, the first name taken from contact 2.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<TMergeContactsDlg*>(QApplication::activeModalWidget());
            if (!m) return;
            seen = true;
            QCOMPARE(m->table()->horizontalHeaderItem(1)->text(), u"Contact 1"_qs);
            QVERIFY(m->choice(u"Fname"_qs));
            QVERIFY(!m->choice(u"Lname"_qs));
            m->allFieldsBox()->setChecked(true);
            QVERIFY(m->choice(u"Lname"_qs) && !m->choice(u"Lname"_qs)->isEnabled());
            // The contact without a phone takes the other's.
            QCOMPARE(m->choice(u"Phone"_qs)->currentText(), u"Contact 2"_qs);
            m->choice(u"Fname"_qs)->setCurrentIndex(1);
            m->mergeButton()->click();
        });
        QVERIFY(dlg.mergeSelected());
        QVERIFY(seen);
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
        auto plan = ContactMerge(dm->database()).prepare(1, 2, &error);
        QVERIFY(plan);
        TMergeContactsDlg dlg(*dm, *plan);
        dlg.swapButton()->click();
        QCOMPARE(dlg.plan().keepId(), 2);
        QCOMPARE(dlg.choice(u"Fname"_qs)->currentText(), u"Contact 2"_qs);
        dlg.mergeButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(tdb.scalar(u"SELECT CustID FROM Customer"_qs).toInt(), 2);
    }
};

QTEST_MAIN(TestDuplicatesDlg)
#include "tst_duplicatesdlg.moc"
