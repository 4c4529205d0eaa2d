#pragma once

#include <QString>
#include <optional>

namespace trelvax {

class Database;

// The record kinds the schedule store numbers in its one RecordIDS row.
enum class PlannerKind { Resource, Event, Task, Contact };

// Draws `count` new record numbers of a kind and returns the first: the row of RecordIDS is locked,
// read and moved on in one short write transaction, so two workstations never get the same
// number; never below a number already in use (rows written without the counter). Nothing when
// the store refuses (its error is the database's last error).
std::optional<int> drawPlannerIds(Database& db, PlannerKind kind, int count = 1);

// The random name of this schedule store, made the first time it is asked for and kept in
// RecordIDS; it makes the identities of our events in calendar files unique. Empty when the
// database has no room for it (an older layout).
QString plannerStoreId(Database& db);

}  // namespace trelvax
