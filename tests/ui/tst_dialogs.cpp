// The code-list dialogs' OK and Cancel rules and the sales-person and password dialogs, over a
// data module on a test database.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "passwordhash.h"
#include "tchangepassworddlg.h"
#include "tcodelistdlg.h"
#include "tdatagrid.h"
#include "testsupport.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "tsalespersonsdlg.h"
#include "widgetui.h"

using namespace trelvax;

namespace {
// Tests the code-list, sales-person and change-password dialogs against a fresh SQLite test
// database per test. Fixture seeds one state, one currency, one resource and a RecordIDS counter
// row before it creates the data module. Each dialog is built over that module's views, edited
// through the views or a grid cell editor, and closed by a button click, accept or reject. SQL
// queries on the test database then show what was saved. A message box opened during accept is
// dismissed by closeNextMessage, which must be armed before the call that shows it.
struct Fixture {
    test::TestDatabase tdb{u"sqlite"_qs};
    WidgetUi ui;
    std::unique_ptr<TTrelvaxDM> dm;
    Fixture() {
        tdb.exec(u"INSERT INTO States (State, State_Name) VALUES ('OH', 'Ohio')"_qs);
        tdb.exec(u"INSERT INTO Currency (Currency, Exchange) VALUES ('EUR', 0.9)"_qs);
        tdb.exec(
            u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson, Password) "
            "VALUES (1, 'Ann Lee', 'AL', 'Ann Lee', 'old1')"_qs);
        tdb.exec(u"INSERT INTO RecordIDS (ResourceID, EventID, TaskID, ContactID) VALUES (1, 0, 0, 0)"_qs);
        QString error;
        // A null dm means creation failed; each test checks f.dm first, and the error text is not
        // kept.
        dm = TTrelvaxDM::create(tdb.home(), ui, &error);
    }
    // Returns the query's scalar result as a string, so numbers compare as text such as "0.9".
    QString scalar(const QString& sql) { return tdb.scalar(sql).toString(); }
};

// Closes the next message box, keeping its text.
void closeNextMessage(QString* text) {
    // Polls every 10 ms because the box only appears later, inside a modal loop. The timer is
    // parented to qApp so it outlives this call, and it stops and deletes itself once it finds a
    // modal QMessageBox. The text is stored only when a pointer was given.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            if (text) *text = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    timer->start();
}
}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyListOpensOverItsViews() {
        Fixture f;
        QVERIFY(f.dm);
        // Each registered list must open with its caption, the same number of grids as its info
        // lists, and every grid over an open view.
        for (const CodeListInfo& info : TCodeListDlg::lists()) {
            TCodeListDlg dlg(*f.dm, f.ui, info.dialogClass);
            QCOMPARE(dlg.windowTitle(), info.caption);
            QCOMPARE(dlg.grids().size(), info.grids.size());
            for (TDataGrid* g : dlg.grids())
                QVERIFY2(g->view() && g->view()->isOpen(), qPrintable(info.dialogClass));
        }
        TCodeListDlg states(*f.dm, f.ui, u"TStatesDLG"_qs);
        QCOMPARE(states.grids().first()->model()->headerData(0, Qt::Horizontal).toString(), u"Abbr."_qs);
        // Only the long SIC list pages by ten records.
        TCodeListDlg sics(*f.dm, f.ui, u"TSICsDLG"_qs);
        // The NextPage button is shown for the SIC list and hidden for the states list.
        QVERIFY(!sics.navigator()->button(u"NextPage"_qs)->isHidden());
        QVERIFY(states.navigator()->button(u"NextPage"_qs)->isHidden());
    }

    void okAndCancelFollowEachList_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("pending");
        // States writes on OK and discards on Cancel, while Currency leaves the edit pending after
        // either button. The pending column is the expected edit state of the view after the
        // click.
        QTest::newRow("states OK posts") << u"TStatesDLG"_qs << true << u"Ohio State"_qs << false;
        QTest::newRow("states Cancel discards") << u"TStatesDLG"_qs << false << u"Ohio"_qs << false;
        QTest::newRow("currency Cancel leaves it pending")
            << u"TCurrencyDlg"_qs << false << u"0.9"_qs << true;
        QTest::newRow("currency OK leaves it pending") << u"TCurrencyDlg"_qs << true << u"0.9"_qs << true;
    }
    void okAndCancelFollowEachList() {
        QFETCH(QString, dialog);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        QFETCH(bool, pending);
        Fixture f;
        QVERIFY(f.dm);
        const bool states = dialog == u"TStatesDLG";
        TCodeListDlg dlg(*f.dm, f.ui, dialog);
        DataView* v = dlg.grids().first()->view();
        QVERIFY(v->first());
        // The first row is edited from its seeded value: "Ohio" becomes "Ohio State", or Exchange
        // 0.9 becomes 1.1.
        QVERIFY(v->setValue(states ? u"State_Name"_qs : u"Exchange"_qs,
                            states ? QVariant(u"Ohio State"_qs) : QVariant(1.1)));
        QPushButton* button =
            dlg.findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.scalar(states ? u"SELECT State_Name FROM States"_qs : u"SELECT Exchange FROM Currency"_qs),
                 stored);
        QCOMPARE(v->isEditing(), pending);
        if (pending) {
            // The next move of the shared view saves what was left.
            QVERIFY(v->checkBrowseMode());
            QCOMPARE(f.scalar(u"SELECT Exchange FROM Currency"_qs), u"1.1"_qs);
        }
    }

    void textInAnOpenCellFollowsOkAndCancel_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("OK stores it") << true << u"Ohio State"_qs;
        QTest::newRow("Cancel throws it away") << false << u"Ohio"_qs;
    }
    void textInAnOpenCellFollowsOkAndCancel() {
        // The buttons take no focus, so the cell editor is still open when they act.
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        Fixture f;
        QVERIFY(f.dm);
        TCodeListDlg dlg(*f.dm, f.ui, u"TStatesDLG"_qs);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        TDataGrid* grid = dlg.grids().first();
        DataView* v = grid->view();
        QVERIFY(v->first());
        int col = 0;
        // Finds the State_Name column by name. If it is missing, col ends at columnCount, the
        // index is invalid, and the flag check below fails and prints col.
        while (col < grid->model()->columnCount() && grid->dataModel()->columnName(col) != u"State_Name")
            ++col;
        const QModelIndex cell = grid->model()->index(0, col);
        QVERIFY2(grid->model()->flags(cell) & Qt::ItemIsEditable, qPrintable(QString::number(col)));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        // Selecting all first makes the typed text replace "Ohio" instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, u"Ohio State"_qs);
        QTest::mouseClick(
            dlg.findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
            Qt::LeftButton);
        QCOMPARE(f.scalar(u"SELECT State_Name FROM States"_qs), stored);
        QVERIFY(!v->isEditing());
        // A second checkBrowseMode must not change what is stored, which shows that nothing typed
        // was left pending in the view.
        QVERIFY(v->checkBrowseMode());
        QCOMPARE(f.scalar(u"SELECT State_Name FROM States"_qs), stored);
    }

    void newSalesPersonGetsTheNextScheduleNumber() {
        Fixture f;
        QVERIFY(f.dm);
        TSalesPersonsDlg dlg(*f.dm, f.ui);
        DataView& staff = f.dm->StaffTB();
        QVERIFY(staff.insert());
        // RecordIDS holds ResourceID 1, so the insert takes 2, and after OK the counter row itself
        // reads 2.
        QCOMPARE(staff.asInt(u"ResourceID"_qs), 2);
        staff.setValue(u"SPID"_qs, u"BO"_qs);
        staff.setValue(u"SalesPerson"_qs, u"Bob Olsen"_qs);
        QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(f.scalar(u"SELECT ResourceID FROM Resources WHERE SPID = 'BO'"_qs), u"2"_qs);
        // Only SalesPerson was set, yet Description must also read "Bob Olsen" once the row is
        // saved.
        QCOMPARE(f.scalar(u"SELECT Description FROM Resources WHERE SPID = 'BO'"_qs), u"Bob Olsen"_qs);
        QCOMPARE(f.scalar(u"SELECT ResourceID FROM RecordIDS"_qs), u"2"_qs);
    }

    void changePasswordChecksAndSavesWithTheRow() {
        Fixture f;
        QVERIFY(f.dm);
        DataView& staff = f.dm->StaffTB();
        QVERIFY(staff.findKey({u"AL"_qs}));
        {
            TChangePasswordDlg dlg(staff, f.ui);
            // The new password field limits input to 10 characters.
            QCOMPARE(dlg.newPassword()->maxLength(), 10);
        }
        // Fills the three fields, arms the message closer, and accepts, with processEvents letting
        // the timer run. It returns an empty string when the dialog was accepted, otherwise the
        // message text shown.
        auto change = [&](const QString& oldPw, const QString& newPw, const QString& verify) -> QString {
            TChangePasswordDlg dlg(staff, f.ui);
            dlg.oldPassword()->setText(oldPw);
            dlg.newPassword()->setText(newPw);
            dlg.verifyPassword()->setText(verify);
            QString shown;
            closeNextMessage(&shown);
            dlg.accept();
            QApplication::processEvents();
            return dlg.result() == QDialog::Accepted ? QString() : shown;
        };
        // "OLD1" is refused against the stored "old1", a mismatched verify gives its own message,
        // and only the third call is accepted.
        QCOMPARE(change(u"OLD1"_qs, u"new2"_qs, u"new2"_qs), u"Invalid password entered"_qs);
        QCOMPARE(change(u"old1"_qs, u"new2"_qs, u"new3"_qs), u"New passwords do not match"_qs);
        QCOMPARE(change(u"old1"_qs, u"new2"_qs, u"new2"_qs), QString());
        // Cancel in the sales-person dialog keeps the old password.
        {
            TSalesPersonsDlg dlg(*f.dm, f.ui);
            dlg.reject();
        }
        // The accepted change lived only in the row: rejecting the sales-person dialog dropped it,
        // so the table still holds old1.
        QCOMPARE(f.scalar(u"SELECT Password FROM Resources WHERE SPID = 'AL'"_qs), u"old1"_qs);
        QCOMPARE(change(u"old1"_qs, u"new2"_qs, u"new2"_qs), QString());
        {
            TSalesPersonsDlg dlg(*f.dm, f.ui);
            dlg.accept();
        }
        const QString stored = f.scalar(u"SELECT Password FROM Resources WHERE SPID = 'AL'"_qs);
        // Accepting the sales-person dialog saves the row, and the password is stored as a hash
        // that verifies against new2, not as plain text.
        QVERIFY(isPasswordHash(stored));
        QVERIFY(verifyPassword(stored, u"new2"_qs));
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
