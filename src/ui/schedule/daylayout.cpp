#include "daylayout.h"

#include <algorithm>

namespace trelvax {

QList<DaySlot> layOutDay(const QList<PlannerEvent>& events, const QDate& day) {
    // Minutes of the wall clock: no time-zone look-ups for hundreds of events.
    const qint64 dayStart = wallKey(day);
    auto minuteOf = [dayStart](const QDateTime& t) {
        return int(std::clamp<qint64>((wallKey(t) - dayStart) / 60000, 0, 24 * 60));
    };
    QList<DaySlot> placed;
    for (const PlannerEvent& e : events) {
        if (e.allDay || !e.occursOn(day)) continue;
        DaySlot s;
        s.event = e;
        s.from = minuteOf(e.start);
        s.to = std::min(std::max(minuteOf(e.end), s.from + 30), 24 * 60);
        if (s.to - s.from < 30) s.from = s.to - 30;  // a short event just before midnight
        placed << s;
    }
    std::stable_sort(placed.begin(), placed.end(), [](const DaySlot& a, const DaySlot& b) {
        if (a.from != b.from) return a.from < b.from;
        return a.to > b.to;
    });
    // Sweep: a group lasts while events overlap; inside it each event takes the first free column.
    qsizetype groupStart = 0;
    QList<int> columnEnds;
    int groupEnd = 0;
    auto closeGroup = [&](qsizetype end) {
        for (qsizetype i = groupStart; i < end; ++i) placed[i].columns = int(columnEnds.size());
        columnEnds.clear();
        groupStart = end;
    };
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (!columnEnds.isEmpty() && placed[i].from >= groupEnd) closeGroup(i);
        if (columnEnds.isEmpty()) groupEnd = placed[i].to;
        int col = 0;
        while (col < columnEnds.size() && columnEnds[col] > placed[i].from) ++col;
        if (col == columnEnds.size())
            columnEnds << placed[i].to;
        else
            columnEnds[col] = placed[i].to;
        placed[i].column = col;
        groupEnd = std::max(groupEnd, placed[i].to);
    }
    closeGroup(placed.size());
    return placed;
}

}  // namespace trelvax
