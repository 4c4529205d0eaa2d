#pragma once

#include "catalogue.h"

namespace trelvax::detail {
void buildTables(std::vector<TableDef>& tables);
}
