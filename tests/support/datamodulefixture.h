#pragma once

#include <memory>

#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

namespace trelvax::test {

// A data module over a test database, answered by a script, with John Dalton ("jd") logged in and
// no window layout left from an earlier test.
struct DataModuleFixture {
    ScriptedUi ui;
    std::unique_ptr<TTrelvaxDM> dm;
    explicit DataModuleFixture(const TestDatabase& tdb);
};

}  // namespace trelvax::test
