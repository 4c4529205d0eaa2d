/*
 * Asks that other users be out, then starts the "schemora" program from the given folder or from
 * the running program's folder. It first checks that the file is executable. The tool gets the
 * home directory through "--home" and, for Repair Tables only, "--repair". It is started through
 * the given launcher when there is one, and through QProcess::startDetached otherwise.
 */
#include "repairtool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace trelvax {

bool startRepairTool(Ui& ui, const Home& home, RepairTool tool, const QString& programDir,
                     const ProgramLauncher& launch) {
    if (ui.appMessage(u"All other users must be out of Trelvax!"_qs, MsgKind::OkCancel) != MsgButton::Ok)
        return false;
    // An empty programDir means the folder of the running executable.
    const QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    const QString program = dir + u"/schemora"_qs;
    if (!QFileInfo(program).isExecutable()) {
        ui.appMessage(u"The update tool was not found: "_qs + QDir::toNativeSeparators(program),
                      MsgKind::Error);
        return false;
    }
    QStringList args{u"--home"_qs, home.dir()};
    // Repair Tables passes ["--home", home dir, "--repair"]; the utility passes only the first
    // two.
    if (tool == RepairTool::RepairTables) args << u"--repair"_qs;
    const bool started = launch ? launch(program, args) : QProcess::startDetached(program, args);
    if (!started) {
        ui.appMessage(u"Unable to start "_qs + QDir::toNativeSeparators(program), MsgKind::Error);
        return false;
    }
    return true;
}

}  // namespace trelvax
