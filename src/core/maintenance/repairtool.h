#pragma once

#include <QStringList>
#include <functional>

#include "home.h"
#include "ui.h"

namespace trelvax {

// The Help menu's "&Repair Tables" and "&Database System Utility": both hand over to the update
// tool, which needs the database to itself. Repair Tables has it start its repair pass at once.
enum class RepairTool { RepairTables, DatabaseUtility };

// Starts a program without waiting for it; false when it could not be started.
using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;

// Asks that every other user be out, then starts the update tool found beside the running
// program. True when it was started and the caller should close its main window.
bool startRepairTool(Ui& ui, const Home& home, RepairTool tool, const QString& programDir = QString(),
                     const ProgramLauncher& launch = {});

}  // namespace trelvax
