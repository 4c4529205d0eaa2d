/*
 * Runs a backup after an OK/Cancel question naming the backup folder. The copy runs under a busy
 * cursor and a 100-step progress scope, and UiProgress passes its progress to the Ui. A failure is
 * shown with the backup's error text; success puts the backup folder on the status line.
 */
#include "backupcommand.h"

#include <QDir>

#include "databasebackup.h"
#include "uiprogress.h"

namespace trelvax {

QString backupQuestion(const QString& dataDir) {
    return u"Backup Data?   (To "_qs + QDir::toNativeSeparators(dataDir + u"/backup"_qs) + u')';
}

bool runBackupCommand(Ui& ui, const Home& home) {
    // The Home overload takes the data directory and the connection settings from the home.
    return runBackupCommand(ui, home.dataDir(), ConnectionSettings::forHome(home));
}

bool runBackupCommand(Ui& ui, const QString& dataDir, const ConnectionSettings& settings) {
    if (ui.appMessage(backupQuestion(dataDir), MsgKind::OkCancel) != MsgButton::Ok) return false;
    DatabaseBackup backup(dataDir, settings);
    QString error;
    bool ok;
    {
        BusyCursor busy(ui);
        ProgressScope scope(ui, 100);
        UiProgress progress(ui);
        ok = backup.backup(&progress, &error);
    }
    if (!ok) {
        ui.appMessage(u"The backup could not be completed: "_qs + error, MsgKind::Error);
        return false;
    }
    ui.status(u"Backup saved in "_qs + QDir::toNativeSeparators(backup.backupDir()));
    return true;
}

}  // namespace trelvax
