#pragma once

#include "connection.h"
#include "home.h"
#include "ui.h"

namespace trelvax {

// The File menu's "&Backup", also run when the main window closes with the backup reminder on:
// asks, then copies the database and the other files of the data directory into its "backup"
// subdirectory. True when a backup was taken.
bool runBackupCommand(Ui& ui, const Home& home);
bool runBackupCommand(Ui& ui, const QString& dataDir, const ConnectionSettings& settings);

// The question asked first.
QString backupQuestion(const QString& dataDir);

}  // namespace trelvax
