// A website run over the data module: what it reads, what it writes back, and the equipment
// view left as it was.
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "datamodulewebsitesource.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"
#include "websitegenerator.h"

using namespace trelvax;

class TestWebsiteRun : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void publishesTheWebInventory_data() { test::addBackendColumn(); }
    void publishesTheWebInventory() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        const QString yes = tdb.dialect().boolLiteral(true), no = tdb.dialect().boolLiteral(false);
        for (const QString& sql :
             {u"INSERT INTO Cats (Category, Dir) VALUES ('Lathes', 'lathes')"_qs,
              u"INSERT INTO Cats (Category, Dir) VALUES ('Mills', 'mills')"_qs,
              u"INSERT INTO Machine (MachID, StockNo, Category, SubCategory, MachDescrip, WebGen, AskingPrice) "
              "VALUES (1, 'L-1', 'Lathes', 'Engine Lathes', 'Monarch 16CY', "_qs + yes + u", 125000000)"_qs,
              u"INSERT INTO Machine (MachID, StockNo, Category, SubCategory, MachDescrip, WebGen) "
              "VALUES (2, 'M-2', 'Mills', 'Vertical Mills', 'Bridgeport', "_qs + yes + u")"_qs,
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
        dm->setHistoryShown(true);
        DataModuleWebsiteSource source(*dm);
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
        QVERIFY(tdb.scalar(u"SELECT YouTubeEmbedded FROM Machine WHERE MachID = 1"_qs).toString().endsWith(u"lathes/l-1.htm"_qs));
        QVERIFY(!dm->historyShown());
        QCOMPARE(dm->MachTB().recordCount(), 3);
        QVERIFY(dm->MachTB().displaysEnabled());
        QFile page(out + u"/lathes/l-1.htm"_qs);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray html = page.readAll();
        QVERIFY(html.contains("Monarch 16CY"));
        QVERIFY(html.contains("$12,500"));
        QVERIFY(html.contains("Swing"));
    }
};

QTEST_GUILESS_MAIN(TestWebsiteRun)
#include "tst_websiterun.moc"
