#pragma once

#include <memory>

#include "clicommand.h"
#include "trelvaxdm.h"

namespace trelvax {

// Opens the home's data module for a command, as the program does at start-up (settings read,
// contacts as master, the first sales person as the current one). Reports and returns nullptr
// when the database cannot be opened.
std::unique_ptr<TTrelvaxDM> openDataModule(CliContext& ctx);

}  // namespace trelvax
