// The update tool's window: what it offers at start, a run that ends the program, and a failed run
// that gives the window back.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QUuid>

#include "databaseinit.h"
#include "schemabuilder.h"
#include "testsupport.h"
#include "tfmain.h"

using namespace trelvax;

namespace {

// Holds one call of the window's message handler: the text shown and the kind number, which the
// tests below compare as given.
struct Shown {
    QString text;
    int kind;
};

// Runs statements on the home's database through a connection of its own.
bool onHome(const Home& home, const QStringList& statements) {
    // A fresh UUID as connection name keeps this connection apart from every other one registered
    // with QSqlDatabase, the window's own included, so removing it afterwards touches nothing
    // else.
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        OpenedDatabase o = openDatabase(ConnectionSettings::forHome(home), name);
        // If the database does not open, ok stays false, the loop runs no statement and the
        // function returns false.
        ok = o.ok();
        QSqlQuery q(o.db);
        for (const QString& s : statements) {
            // Stops at the first failing statement: the statements after it are skipped, and the
            // failing one's text goes to qWarning.
            if (!ok) break;
            ok = q.exec(s);
            if (!ok) qWarning("%s", qPrintable(s));
        }
        // The query and the opened database go out of scope before removeDatabase below, because
        // Qt warns when a connection is removed while objects still use it.
        o.db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Returns the first column of the first row, or an invalid QVariant when the query fails or yields
// no row; toInt on that gives 0 and toString gives an empty string. Like onHome, it uses a
// connection of its own.
QVariant scalarOnHome(const Home& home, const QString& sql) {
    const QString name = QUuid::createUuid().toString();
    QVariant v;
    {
        OpenedDatabase o = openDatabase(ConnectionSettings::forHome(home), name);
        QSqlQuery q(o.db);
        if (q.exec(sql) && q.next()) v = q.value(0);
        o.db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return v;
}

// Finds a widget by object name and type. It returns null when no child matches, so a wrong name
// crashes at the dereference instead of failing the comparison.
template <typename T>
T* child(TfMain& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

class TestSchemoraWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Staff without resources offers the copy. Resources already present, or no staff at all,
    // keeps the button hidden.
    void startShowsTheWindowAndOffersTheCopyWhenNeeded_data() {
        QTest::addColumn<bool>("staffRows");
        QTest::addColumn<bool>("resourceRows");
        QTest::addColumn<bool>("copyOffered");
        QTest::newRow("older database") << true << false << true;
        QTest::newRow("copied before") << true << true << false;
        QTest::newRow("no staff") << false << false << false;
    }
    void startShowsTheWindowAndOffersTheCopyWhenNeeded() {
        QFETCH(bool, staffRows);
        QFETCH(bool, resourceRows);
        QFETCH(bool, copyOffered);
        test::TempHome home;
        QString error;
        // initializeDatabase builds the current schema, so the Staff and Resources tables exist
        // for the inserts below.
        QVERIFY(initializeDatabase(ConnectionSettings::forHome(home.home()), &error));
        if (staffRows)
            QVERIFY(
                onHome(home.home(),
                       {u"INSERT INTO Staff (SPID, SalesPerson, Password) VALUES ('JD', 'John', 'pw')"_qs}));
        if (resourceRows)
            QVERIFY(onHome(
                home.home(),
                {u"INSERT INTO Resources (ResourceID, SPID, SalesPerson) VALUES (1, 'JD', 'John')"_qs}));

        TfMain w(home.home());
        // startUp has to succeed before show(). If it fails, its error text becomes the failure
        // message.
        QVERIFY2(w.startUp(&error), qPrintable(error));
        w.show();
        QCOMPARE(w.windowTitle(), u"Trelvax Update"_qs);
        QCOMPARE(child<QLabel>(w, "InstructionLBL")->text(),
                 u"Click 'Update Database Structure' to update your database to the latest version. This "
                 u"utility only "
                 "needs to be run once, but will not harm your database if run more than once.\n\nNOTE : It "
                 "is always "
                 "advisable to do a backup before updating your database."_qs);
        QCOMPARE(child<QPushButton>(w, "UpdateBTN")->text(), u"Update Database Structure"_qs);
        QCOMPARE(child<QPushButton>(w, "CopyBTN")->text(), u"Copy Sales Persons"_qs);
        // Visibility is read after show(), because every child of a window that was never shown
        // reports false.
        QCOMPARE(child<QPushButton>(w, "CopyBTN")->isVisible(), copyOffered);
        QCOMPARE(child<QProgressBar>(w, "OverallPB")->maximum(), 8);
        QVERIFY(!child<QProgressBar>(w, "GaugePB")->isVisible());

        if (copyOffered) {
            // The click should hide the button, copy John into Resources as ResourceID 1, and
            // store 1 as the ResourceID in RecordIDS.
            QTest::mouseClick(child<QPushButton>(w, "CopyBTN"), Qt::LeftButton);
            QVERIFY(!child<QPushButton>(w, "CopyBTN")->isVisible());
            QCOMPARE(scalarOnHome(home.home(), u"SELECT ResourceID FROM RecordIDS"_qs).toInt(), 1);
            QCOMPARE(scalarOnHome(home.home(), u"SELECT SalesPerson FROM Resources WHERE ResourceID = 1"_qs)
                         .toString(),
                     u"John"_qs);
        }
    }

    void noDatabaseMeansNoStart() {
        test::TempHome home;
        TfMain w(home.home());
        QString error;
        // A home whose database was never created makes startUp fail, with the reason naming the
        // missing database.
        QVERIFY(!w.startUp(&error));
        QVERIFY2(error.startsWith(u"There is no database at "_qs), qPrintable(error));
    }

    void updateRepairsAndEnds() {
        test::TempHome home;
        QString error;
        // Only the directories are made, with no schema. Customer starts as an older table without
        // NoFax, and the update has to add that column.
        QVERIFY(home.home().ensureDirectories(&error));
        QVERIFY(onHome(
            home.home(),
            {u"CREATE TABLE Customer (CustID INTEGER PRIMARY KEY, CompanyName TEXT, MailingList TEXT)"_qs,
             u"INSERT INTO Customer VALUES (4, 'Acme', 'Y')"_qs}));
        TfMain w(home.home());
        QList<Shown> shown;
        w.setMessageHandler([&](const QString& text, int kind) { shown.append({text, kind}); });
        QVERIFY2(w.startUp(&error), qPrintable(error));
        w.show();
        // The spy is attached before the click. The count is read straight after the click with no
        // waiting, so the run completes inside the click.
        QSignalSpy finished(&w, &TfMain::runFinished);
        QTest::mouseClick(child<QPushButton>(w, "UpdateBTN"), Qt::LeftButton);
        QCOMPARE(finished.size(), 1);
        // The first argument of runFinished is a bool, and it is true for this successful run.
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(shown.isEmpty());
        QVERIFY(!w.isVisible());  // the run ends the program
        QCOMPARE(child<QLabel>(w, "TableLBL")->text(), u"Restructure done."_qs);
        QCOMPARE(child<QProgressBar>(w, "OverallPB")->value(), 0);
        QCOMPARE(child<QProgressBar>(w, "TablePB")->value(), 0);
        // The old row keeps its values and the added NoFax reads 0, so the concatenation gives
        // "Acme" + "Y" + "0".
        QCOMPARE(scalarOnHome(home.home(),
                              u"SELECT CompanyName || MailingList || NoFax FROM Customer WHERE CustID = 4"_qs)
                     .toString(),
                 u"AcmeY0"_qs);
    }

    // Started by the main program's "Repair Tables": the pass runs at once, and the window closes
    // when the sales persons are in place.
    void repairOnShowRunsAndCloses() {
        test::TempHome home;
        QString error;
        QVERIFY(initializeDatabase(ConnectionSettings::forHome(home.home()), &error));
        QVERIFY(
            onHome(home.home(),
                   {u"INSERT INTO Resources (ResourceID, SPID, SalesPerson) VALUES (1, 'JD', 'John')"_qs}));
        TfMain w(home.home());
        QList<Shown> shown;
        w.setMessageHandler([&](const QString& text, int kind) { shown.append({text, kind}); });
        QVERIFY2(w.startUp(&error), qPrintable(error));
        // The flag is set before show(), so the pass starts by itself when the window appears;
        // QTRY_VERIFY then waits for the window to hide.
        w.setRepairOnShow(true);
        w.show();
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(shown.isEmpty());
        QVERIFY(w.isEnabled());
        QVERIFY(!child<QProgressBar>(w, "GaugePB")->isVisible());
        QCOMPARE(child<QLabel>(w, "StatusLBL")->text(), QString());
    }

    // Damaged table pages: the repair pass says so, and the window offers the salvage, which puts a
    // sound database in place and keeps the damaged one.
    void damagedPagesAreOfferedTheSalvage() {
        test::TempHome home;
        QString error;
        QVERIFY(initializeDatabase(ConnectionSettings::forHome(home.home()), &error));
        // 3000 rows spread Customer over several table pages, so zeroing one leaf page damages
        // data without breaking the schema.
        QVERIFY(
            onHome(home.home(),
                   {u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                    "INSERT INTO Customer (CompanyName) SELECT 'Company ' || i FROM n"_qs,
                    u"INSERT INTO Resources (ResourceID, SPID, SalesPerson) VALUES (1, 'JD', 'John')"_qs}));
        {
            const QString name = QUuid::createUuid().toString();
            {
                // The damage is done through a separate connection, which is closed and removed
                // before TfMain opens the file.
                OpenedDatabase o = openDatabase(ConnectionSettings::forHome(home.home()), name);
                QVERIFY(test::zeroLeafPage(o.db, u"Customer"_qs));
                o.db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        TfMain w(home.home());
        QList<Shown> shown;
        QStringList asked;
        w.setMessageHandler([&](const QString& text, int kind) { shown.append({text, kind}); });
        // The handler records every question and answers yes, which accepts the offered salvage.
        w.setQuestionHandler([&](const QString& text) {
            asked << text;
            return true;
        });
        QVERIFY2(w.startUp(&error), qPrintable(error));
        w.show();
        // The pass reports false because the table could not be repaired, even though the salvage
        // that follows succeeds.
        QVERIFY(!w.runRepairPass());
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains(u"Recover the rows that can still be read into a new database?"_qs));
        // The messages come in a fixed order: first the repair failure with kind 3, then the
        // salvage result with kind 1 and the count of rows recovered.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, 3);
        QVERIFY(shown[0].text.contains(u"customer.dat: could not be repaired"_qs));
        QCOMPARE(shown[1].kind, 1);
        QVERIFY2(shown[1].text.contains(u"rows recovered"_qs), qPrintable(shown[1].text));
        QCOMPARE(scalarOnHome(home.home(), u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
        // The damaged database is kept in the data directory under a trelvax.damaged-* name, and
        // exactly one such file exists.
        QCOMPARE(QDir(home.home().dataDir()).entryList({u"trelvax.damaged-*.db"_qs}, QDir::Files).size(), 1);
        // The window works on the recovered database.
        QVERIFY(w.runRepairPass());
    }

    void failedUpdateGivesTheWindowBack() {
        test::TempHome home;
        QString error;
        QVERIFY(home.home().ensureDirectories(&error));
        // Quotes is created without the rest of the schema. Updating this table fails, and the
        // report starts with "quotes.dat: ".
        QVERIFY(
            onHome(home.home(), {u"CREATE TABLE Quotes (CustID INTEGER, MachID INTEGER, DocFileName TEXT)"_qs,
                                 u"INSERT INTO Quotes VALUES (1, 2, NULL)"_qs}));
        TfMain w(home.home());
        QList<Shown> shown;
        w.setMessageHandler([&](const QString& text, int kind) { shown.append({text, kind}); });
        QVERIFY2(w.startUp(&error), qPrintable(error));
        w.show();
        QTest::mouseClick(child<QPushButton>(w, "UpdateBTN"), Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, 3);
        QVERIFY2(shown.first().text.startsWith(u"quotes.dat: "_qs), qPrintable(shown.first().text));
        // After the failure, the window is still visible and enabled, the Update button can be
        // clicked again, the progress is back at 0 and no override cursor remains.
        QVERIFY(w.isVisible());
        QVERIFY(w.isEnabled());
        QVERIFY(child<QPushButton>(w, "UpdateBTN")->isEnabled());
        QCOMPARE(child<QProgressBar>(w, "OverallPB")->value(), 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The single row is still there, so the failed run left the table's data in place.
        QCOMPARE(scalarOnHome(home.home(), u"SELECT COUNT(*) FROM Quotes"_qs).toInt(), 1);
    }
};

QTEST_MAIN(TestSchemoraWindow)
#include "tst_schemorawindow.moc"
