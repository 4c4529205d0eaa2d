// The main program's hand-overs: the File menu's backup and the Help menu's repair tools.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QUuid>

#include "backupcommand.h"
#include "databaseinit.h"
#include "repairtool.h"
#include "scriptedui.h"
#include "testsupport.h"

using namespace trelvax;

// Registered so that QTest::addColumn and QFETCH can carry these enums in the data rows.
Q_DECLARE_METATYPE(trelvax::RepairTool)
Q_DECLARE_METATYPE(trelvax::MsgButton)

class TestMaintenanceCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Writes a three-byte Quote.docx beside the database; the backup must copy it along with
    // trelvax.db.
    void backupAsksThenCopies() {
        test::TempHome temp;
        const Home home = temp.home();
        QString error;
        QVERIFY(initializeDatabase(ConnectionSettings::forHome(home), &error));
        QFile tpl(home.dataDir() + u"/Quote.docx"_qs);
        QVERIFY(tpl.open(QIODevice::WriteOnly) && tpl.write("tpl") == 3);
        tpl.close();
        // The expected question names the backup folder under the data folder.
        const QString question = u"Backup Data?   (To "_qs + home.dataDir() + u"/backup)"_qs;

        ScriptedUi ui;
        // Cancel: runBackupCommand returns false after the one OkCancel question and creates no
        // backup folder.
        ui.answer(MsgButton::Cancel);
        QVERIFY(!runBackupCommand(ui, home));
        QCOMPARE(ui.texts(), QStringList{question});
        QCOMPARE(ui.shown().first().kind, int(MsgKind::OkCancel));
        QVERIFY(!QDir(home.dataDir() + u"/backup"_qs).exists());

        ui.clear();
        // Ok: both files are copied, the busy depth is back at 0, and the progress was reset at
        // least once.
        ui.answer(MsgButton::Ok);
        QVERIFY(runBackupCommand(ui, home));
        QCOMPARE(ui.texts(), QStringList{question});
        QVERIFY(QFile::exists(home.dataDir() + u"/backup/trelvax.db"_qs));
        QVERIFY(QFile::exists(home.dataDir() + u"/backup/Quote.docx"_qs));
        QCOMPARE(ui.busyDepth(), 0);
        QVERIFY(ui.progressResets() >= 1);
    }

    // With no database the command returns false. Its last message, the second one shown, is an
    // Error that carries the cause.
    void failedBackupIsReported() {
        test::TempHome temp;  // no database at all
        ScriptedUi ui;
        QVERIFY(!runBackupCommand(ui, temp.home()));
        QCOMPARE(ui.shown().size(), 2);
        QCOMPARE(ui.shown().last().kind, int(MsgKind::Error));
        QVERIFY(ui.shown().last().text.startsWith(
            u"The backup could not be completed: There is no database at "_qs));
        QCOMPARE(ui.busyDepth(), 0);
    }

    // Each row gives the tool and the answer to the warning, then whether a schemora file exists
    // in bin and what the launcher reports. It also gives the arguments expected after the home
    // folder and the start of the error message, which is empty when only the warning may appear.
    void repairToolStartsTheUpdateToolBesideTheProgram_data() {
        QTest::addColumn<RepairTool>("tool");
        QTest::addColumn<MsgButton>("answer");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("extraArgs");
        QTest::addColumn<QString>("error");
        const QStringList repair{u"--repair"_qs};
        QTest::newRow("repair tables")
            << RepairTool::RepairTables << MsgButton::Ok << true << true << repair << QString();
        QTest::newRow("utility") << RepairTool::DatabaseUtility << MsgButton::Ok << true << true
                                 << QStringList() << QString();
        QTest::newRow("cancelled") << RepairTool::RepairTables << MsgButton::Cancel << true << true
                                   << QStringList() << QString();
        QTest::newRow("not installed") << RepairTool::RepairTables << MsgButton::Ok << false << true
                                       << QStringList() << u"The update tool was not found: "_qs;
        // Here the launcher receives the full arguments but reports failure, so the result is
        // false and an 'Unable to start' error follows.
        QTest::newRow("fails to start") << RepairTool::DatabaseUtility << MsgButton::Ok << true << false
                                        << QStringList() << u"Unable to start "_qs;
    }
    void repairToolStartsTheUpdateToolBesideTheProgram() {
        QFETCH(RepairTool, tool);
        QFETCH(MsgButton, answer);
        QFETCH(bool, installed);
        QFETCH(bool, starts);
        QFETCH(QStringList, extraArgs);
        QFETCH(QString, error);
        test::TempHome temp;
        const QString bin = temp.path(u"bin"_qs);
        QVERIFY(QDir().mkpath(bin));
        // For the installed rows, an empty file named schemora with owner execute permission is
        // put in bin.
        if (installed) {
            QFile exe(bin + u"/schemora"_qs);
            QVERIFY(exe.open(QIODevice::WriteOnly));
            exe.close();
            exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QStringList launched;
        ScriptedUi ui;
        ui.answer(answer);
        // The lambda records the program and arguments instead of launching, and returns the row's
        // starts value. The result must be true only for Ok, installed and started; for example,
        // 'cancelled' gives false and launches nothing.
        const bool close =
            startRepairTool(ui, temp.home(), tool, bin, [&](const QString& program, const QStringList& args) {
                launched << program << args;
                return starts;
            });
        // Every row first shows the OkCancel warning that all other users must be out.
        QCOMPARE(ui.shown().first().text, u"All other users must be out of Trelvax!"_qs);
        QCOMPARE(ui.shown().first().kind, int(MsgKind::OkCancel));
        const bool expectStart = answer == MsgButton::Ok && installed;
        QCOMPARE(close, expectStart && starts);
        // Expected launch: the program path in bin, --home and the home folder, then --repair only
        // for RepairTables.
        if (expectStart)
            QCOMPARE(launched,
                     QStringList({bin + u"/schemora"_qs, u"--home"_qs, temp.home().dir()}) + extraArgs);
        else
            QVERIFY(launched.isEmpty());
        // With no expected error the warning is the only message; otherwise a second, Error,
        // message starts with the row's text.
        if (error.isEmpty()) {
            QCOMPARE(ui.shown().size(), 1);
        } else {
            QCOMPARE(ui.shown().size(), 2);
            QCOMPARE(ui.shown().last().kind, int(MsgKind::Error));
            QVERIFY2(ui.shown().last().text.startsWith(error), qPrintable(ui.shown().last().text));
        }
    }
};

QTEST_GUILESS_MAIN(TestMaintenanceCommands)
#include "tst_maintenancecommands.moc"
