#pragma once

#include <tuple>
#include <vector>

#include "catalogue.h"

namespace trelvax::detail {
void buildTables(std::vector<TableDef>& tables);

// Used by the table files while buildTables runs: appends one table to the list being built.
void add(const char* name, TableGroup group, int since, std::vector<FieldDef> fields,
         std::vector<std::tuple<const char*, const char*, int>> indexes);
// The tables after the core group (catalogue_tables_lists.cpp).
void buildListTables();
}  // namespace trelvax::detail
