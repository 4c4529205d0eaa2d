#pragma once

#include <QStringList>

#include "home.h"

namespace trelvax {

// "schemora --cli update|repair|copy-staff": the window's runs without a window, printing the
// same progress as text. Returns the exit code: 0 done, 1 failed, 2 wrong use.
int runSchemoraCli(const Home& home, const QStringList& args);

}  // namespace trelvax
