#pragma once

#include <QString>

#include "connection.h"

namespace trelvax {

// Makes sure the database holds every table of the catalogue, creating the embedded file (and
// its folder) when it does not exist yet. Existing tables and rows are left untouched.
bool initializeDatabase(const ConnectionSettings& settings, QString* error);

}  // namespace trelvax
