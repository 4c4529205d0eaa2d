#pragma once

#include "clicommand.h"
#include "connection.h"

namespace trelvax {

// "--postgres [--host H] [--port P] [--database D] [--user U] [--pg-options O]" chooses a server;
// otherwise the settings file of the home decides. Returns whether the server options were given.
bool takeConnectionOptions(CliContext& ctx, ConnectionSettings* settings);

}  // namespace trelvax
