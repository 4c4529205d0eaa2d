#pragma once

#include <QDate>
#include <QList>

#include "plannertypes.h"

namespace trelvax {

// Where a timed event goes in one day's column: its part of that day, and side by side with the
// events it overlaps (column of columns).
struct DaySlot {
    PlannerEvent event;
    int from = 0;  // minutes after midnight
    int to = 30;   // at least half an hour after `from`, so a short event stays readable
    int column = 0;
    int columns = 1;
};

// Lays out the timed events of one day: overlapping events share the width, each group as wide as
// its busiest moment needs. All-day events are left out.
QList<DaySlot> layOutDay(const QList<PlannerEvent>& events, const QDate& day);

}  // namespace trelvax
