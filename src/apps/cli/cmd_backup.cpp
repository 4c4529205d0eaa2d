/*
 * Registers the backup and restore commands. Each checks its arguments, runs DatabaseBackup while
 * the console holds a progress range of 100 with a UiProgress reporting into it, and then prints
 * the outcome. Exit codes are 2 for wrong usage, 1 for failure or a declined question, and 0 for
 * success.
 */
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "clicommand.h"
#include "consoleui.h"
#include "databasebackup.h"
#include "uiprogress.h"

namespace trelvax {
namespace {

int runBackup(CliContext& ctx) {
    if (!ctx.noUnknownOptions()) return 2;
    if (!ctx.positional().isEmpty()) {
        ctx.ui().appMessage(u"backup takes no arguments."_qs, MsgKind::Error);
        return 2;
    }
    DatabaseBackup backup(ctx.home());
    QString error;
    bool ok;
    {
        // The scope and the progress object live only inside this block, so the progress range has
        // ended before any result message is shown.
        ProgressScope scope(ctx.ui(), 100);
        UiProgress progress(ctx.ui());
        ok = backup.backup(&progress, &error);
    }
    if (!ok) {
        ctx.ui().appMessage(u"The backup could not be completed: "_qs + error, MsgKind::Error);
        return 1;
    }
    QTextStream(stdout) << "Backup saved: " << QDir::toNativeSeparators(backup.databaseCopyPath()) << " ("
                        << backup.filesCopied() << " other files copied)" << Qt::endl;
    return 0;
}

int runRestore(CliContext& ctx) {
    if (!ctx.noUnknownOptions()) return 2;
    if (ctx.positional().size() != 1) {
        ctx.ui().appMessage(u"restore needs the backup file to restore from."_qs, MsgKind::Error);
        return 2;
    }
    // The path is made absolute first, so both the question and the final report name the full
    // location of the file.
    const QString file = QFileInfo(ctx.positional().first()).absoluteFilePath();
    const QString question = u"Restore the database from "_qs + QDir::toNativeSeparators(file) +
                             u"? Every change made since that backup will be lost."_qs;
    // Any answer but Ok, Cancel included, ends the command with exit code 1 before DatabaseBackup
    // is even constructed.
    if (ctx.ui().appMessage(question, MsgKind::OkCancel) != MsgButton::Ok) {
        QTextStream(stdout) << "Nothing restored." << Qt::endl;
        return 1;
    }
    DatabaseBackup backup(ctx.home());
    QString error;
    bool ok;
    {
        ProgressScope scope(ctx.ui(), 100);
        UiProgress progress(ctx.ui());
        ok = backup.restore(file, &progress, &error);
    }
    if (!ok) {
        ctx.ui().appMessage(error, MsgKind::Error);
        return 1;
    }
    // The message names backupDir as the place where the database that was replaced is kept.
    QTextStream(stdout) << "Database restored from " << QDir::toNativeSeparators(file)
                        << "; the database as it was is kept in "
                        << QDir::toNativeSeparators(backup.backupDir()) << Qt::endl;
    return 0;
}

[[maybe_unused]] const bool registered =
    registerCliCommand({u"backup"_qs, QString(),
                        u"Copy the database and the other files of the data directory into data/backup."_qs,
                        runBackup}) &&
    registerCliCommand(
        {u"restore"_qs, u"FILE [--yes]"_qs,
         u"Replace the database by a backup copy (asks first; refused while anyone uses it)."_qs,
         runRestore});

}  // namespace
}  // namespace trelvax
