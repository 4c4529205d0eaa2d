// A website run over the data module: what it reads, what it writes back, and the equipment
// view left as it was.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QStandardPaths>

#include "datamodulewebsitesource.h"
#include "inifile.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"
#include "websitegenerator.h"

using namespace trelvax;

class TestWebsiteRun : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // Adds the backend column, so the test runs once for each database backend.
    void publishesTheWebInventory_data() { test::addBackendColumn(); }
    void publishesTheWebInventory() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // Each backend spells booleans its own way, so the WebGen values are built from the
        // dialect and not written as 1 and 0.
        const QString yes = tdb.dialect().boolLiteral(true), no = tdb.dialect().boolLiteral(false);
        // Expected result: machine 1 (L-1) and machine 2 (M-2) get pages. Machine 3 has WebGen
        // false and is skipped. Machine 4 sits in MachSold and not in Machine, so it is skipped
        // too. The two categories give the two category pages.
        for (
            const QString& sql :
            {u"INSERT INTO Cats (Category, Dir) VALUES ('Lathes', 'lathes')"_qs,
             u"INSERT INTO Cats (Category, Dir) VALUES ('Mills', 'mills')"_qs,
             u"INSERT INTO Machine (MachID, StockNo, Category, SubCategory, MachDescrip, WebGen, "
             u"AskingPrice) "
             "VALUES (1, 'L-1', 'Lathes', 'Engine Lathes', 'Monarch 16CY', "_qs +
                 yes + u", 125000000)"_qs,
             u"INSERT INTO Machine (MachID, StockNo, Category, SubCategory, MachDescrip, WebGen) "
             "VALUES (2, 'M-2', 'Mills', 'Vertical Mills', 'Bridgeport', "_qs +
                 yes + u")"_qs,
             u"INSERT INTO Machine (MachID, StockNo, Category, MachDescrip, WebGen) VALUES (3, 'P-3', 'Mills', 'Private', "_qs +
                 no + u")"_qs,
             u"INSERT INTO MachSold (MachID, StockNo, Category, MachDescrip, WebGen, Status) VALUES (4, 'S-4', 'Mills', 'Sold', "_qs +
                 yes + u", 'S')"_qs,
             u"INSERT INTO Specs (MachID, Spec_No, Specification, Description) VALUES (1, 1, 'Swing', '16\"')"_qs})
            QVERIFY(tdb.exec(sql));
        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));
        // History is switched on before the run, so the later check can show that the run puts the
        // equipment view back to the current inventory.
        dm->setHistoryShown(true);
        DataModuleWebsiteSource source(*dm);
        // The source wraps the same data module that the assertions inspect afterwards, so any
        // change the run makes to its view shows up in dm.
        const WebsiteRunResult r = WebsiteGenerator(tdb.home(), source, ui).run();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.categoryPages, 2);
        QCOMPARE(r.equipmentPages, 2);
        const QString out = tdb.home().htmlDir();
        QVERIFY(QFile::exists(out + u"/machines.htm"_qs));
        QVERIFY(QFile::exists(out + u"/lathes/lathes.htm"_qs));
        QVERIFY(QFile::exists(out + u"/lathes/l-1.htm"_qs));
        QVERIFY(QFile::exists(out + u"/mills/m-2.htm"_qs));
        QVERIFY(!QFile::exists(out + u"/mills/p-3.htm"_qs));
        QVERIFY(!QFile::exists(out + u"/mills/s-4.htm"_qs));
        QVERIFY(ui.wasShown(u"HTML Files Generated!"_qs));
        // The page address is kept with the equipment; the view is the whole inventory again.
        QVERIFY(tdb.scalar(u"SELECT YouTubeEmbedded FROM Machine WHERE MachID = 1"_qs)
                    .toString()
                    .endsWith(u"lathes/l-1.htm"_qs));
        QVERIFY(!dm->historyShown());
        // Three is the number of Machine rows. Machine 4 in MachSold is absent again once the
        // history view is off.
        QCOMPARE(dm->MachTB().recordCount(), 3);
        QVERIFY(dm->MachTB().displaysEnabled());
        QFile page(out + u"/lathes/l-1.htm"_qs);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray html = page.readAll();
        QVERIFY(html.contains("Monarch 16CY"));
        // The stored AskingPrice of 125000000 is expected to appear on the page as $12,500.
        QVERIFY(html.contains("$12,500"));
        QVERIFY(html.contains("Swing"));
    }

    // Pages are named after the stock number in lower case: machines whose numbers differ in case
    // only, and machines without a number, would overwrite one another. The run names them.
    void pagesThatWouldCollideAreNamed() {
        // SQLite only: the boolean literal 1 is written straight into the SQL.
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        for (
            const QString& sql :
            {u"INSERT INTO Cats (Category, Dir) VALUES ('Lathes', 'lathes')"_qs,
             u"INSERT INTO Machine (MachID, StockNo, Category, MachDescrip, WebGen) VALUES "
             "(1, 'AB-1', 'Lathes', 'Monarch', 1), (2, 'ab-1', 'Lathes', 'LeBlond', 1), "
             "(3, '', 'Lathes', 'Clausing', 1), (4, NULL, 'Lathes', 'Hardinge', 1), (5, 'C-3', 'Lathes', 'Nardini', 1)"_qs})
            QVERIFY(tdb.exec(sql));
        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));
        DataModuleWebsiteSource source(*dm);
        const WebsiteRunResult r = WebsiteGenerator(tdb.home(), source, ui).run();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.equipmentPages, 2);
        QCOMPARE(r.pagesNotWritten.size(), 3);
        const QString warning = ui.texts().filter(u"These equipment pages were not written"_qs).value(0);
        QVERIFY2(
            warning.contains(u"stock numbers \"AB-1\" and \"ab-1\" would share the page lathes/ab-1.htm"_qs),
            qPrintable(warning));
        QVERIFY(warning.contains(u"equipment ID 3 (\"Clausing\") has no stock number"_qs));
        QVERIFY(warning.contains(u"equipment ID 4 (\"Hardinge\") has no stock number"_qs));
        // The first machine of a colliding pair keeps the page: ab-1.htm holds Monarch (ID 1), not
        // LeBlond (ID 2).
        QFile page(tdb.home().htmlDir() + u"/lathes/ab-1.htm"_qs);
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("Monarch"));
        // An empty stock number would have produced the file name ".htm". The check confirms that
        // no such file was written.
        QVERIFY(!QFile::exists(tdb.home().htmlDir() + u"/lathes/.htm"_qs));
        QVERIFY(QFile::exists(tdb.home().htmlDir() + u"/lathes/c-3.htm"_qs));
    }

    // The database refusing a write stops the run at once, with one message, instead of meeting
    // the refusal again for every machine.
    void storeRefusalStopsTheRun_data() { test::addBackendColumn(); }
    void storeRefusalStopsTheRun() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        const QString yes = tdb.dialect().boolLiteral(true);
        QVERIFY(tdb.exec(u"INSERT INTO Cats (Category, Dir) VALUES ('Lathes', 'lathes')"_qs));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(tdb.exec(
                u"INSERT INTO Machine (MachID, StockNo, Category, WebGen) VALUES (%1, 'L-%1', 'Lathes', "_qs
                    .arg(i) +
                yes + u')'));
        ScriptedUi ui;
        // Every question the run puts to the user is answered No.
        ui.setDefaultAnswer(MsgButton::No);
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));
        // Another workstation holds the equipment.
        QSqlDatabase other = tdb.openAnother(u"workstation"_qs);
        QSqlQuery hold(other);
        // In SQLite, BEGIN IMMEDIATE takes the database write lock at once. The other backends
        // need the FOR UPDATE select on the next line to lock the machine rows.
        QVERIFY(hold.exec(backend == u"sqlite" ? u"BEGIN IMMEDIATE"_qs : u"BEGIN"_qs));
        if (backend != u"sqlite") QVERIFY(hold.exec(u"SELECT * FROM machine FOR UPDATE"_qs));
        DataModuleWebsiteSource source(*dm);
        const WebsiteRunResult r = WebsiteGenerator(tdb.home(), source, ui).run();
        // The hold is rolled back before the assertions, so a failing check cannot leave the lock
        // in place.
        QSqlQuery(other).exec(u"ROLLBACK"_qs);
        QVERIFY(!r.ok);
        // The error names L-1, the first machine, which shows the run stopped there and did not
        // try L-2 or L-3.
        QVERIFY(r.error.contains(u"L-1"_qs));
        // Only one message about the lock may be shown, however many machines remain.
        QCOMPARE(ui.texts().filter(u"locked"_qs).size(), 1);
        QVERIFY(!ui.wasShown(u"HTML Files Generated!"_qs));
        QCOMPARE(r.equipmentPages, 0);
        // The busy indicator must be balanced even though the run failed partway.
        QCOMPARE(ui.busyDepth(), 0);
    }

    // A thumbnail or reduced copy left empty or cut short by a full disk counts as missing.
    void brokenThumbnailsAreMadeAgain() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(tdb.exec(u"INSERT INTO Cats (Category, Dir) VALUES ('Lathes', 'lathes')"_qs));
        QVERIFY(tdb.exec(
            u"INSERT INTO Machine (MachID, StockNo, Category, WebGen) VALUES (1, 'L-1', 'Lathes', 1)"_qs));
        const QString html = tdb.home().htmlDir();
        // Turns on the reduced copies (bg_ files), so that both kinds of derived image are
        // checked.
        QVERIFY(IniFile(tdb.home().settingsPath()).writeFlag(u"HTML"_qs, u"ReducePhotos"_qs, true));
        QVERIFY(QDir().mkpath(html + u"/photos_th"_qs) && QDir().mkpath(html + u"/photos"_qs));
        // A 400x300 source photo. The thumbnail rebuilt from it is expected at 150x100.
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(html + u"/photos/l-1.jpg"_qs, "JPEG"));
        // A zero-byte thumbnail stands for one left empty by a full disk.
        QFile empty(html + u"/photos_th/th_l-1.jpg"_qs);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile whole(html + u"/photos/l-1.jpg"_qs);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(html + u"/photos/bg_l-1.jpg"_qs);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Copies only the first half of the JPEG's bytes, giving a reduced copy that was cut
        // short.
        cut.write(whole.read(whole.size() / 2));
        cut.close();

        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));
        DataModuleWebsiteSource source(*dm);
        WebsiteRunResult r = WebsiteGenerator(tdb.home(), source, ui).run();
        QVERIFY2(r.ok, qPrintable(r.error));
        // One thumbnail and one reduced copy are counted as made, which shows the empty and
        // truncated files were treated as missing.
        QCOMPARE(r.thumbnails, 1);
        QCOMPARE(r.reducedCopies, 1);
        QCOMPARE(QImage(html + u"/photos_th/th_l-1.jpg"_qs).size(), QSize(150, 100));
        QVERIFY(!QImage(html + u"/photos/bg_l-1.jpg"_qs).isNull());
        // Whole ones are left alone.
        r = WebsiteGenerator(tdb.home(), source, ui).run();
        QCOMPARE(r.thumbnails, 0);
        QCOMPARE(r.reducedCopies, 0);
    }
};

// Runs the tests with a core application only, without a GUI application.
QTEST_GUILESS_MAIN(TestWebsiteRun)
#include "tst_websiterun.moc"
