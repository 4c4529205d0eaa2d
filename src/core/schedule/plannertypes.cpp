/*
 * Implements the planner's value types: an event's day span, reminder timing, validation and
 * normalizing, plus a task's look and list order. Fixed tables of event categories and task
 * priorities live here too. Times are compared through wallKey, which turns a wall-clock time into
 * one number. normalize trims times to whole seconds, the same form the store writes, so
 * sameContent can compare an edited record with one reread from the database. arrangeTaskList
 * applies the same order and kTaskListLimit cap that the store's task queries follow.
 */
#include "plannertypes.h"

#include <algorithm>
#include <limits>

namespace trelvax {

QDate PlannerEvent::lastDay() const {
    // An event with no end, or an end not after its start, covers only its first day. Otherwise,
    // 09:00 Monday to 00:00 Wednesday ends on Tuesday, while ending at 00:30 Wednesday reaches
    // Wednesday.
    if (!end.isValid() || wallKey(end) <= wallKey(start)) return start.date();
    // The end is exclusive: an event ending at midnight does not reach into that day.
    return end.time() == QTime(0, 0) ? end.date().addDays(-1) : end.date();
}

bool PlannerEvent::occursOn(const QDate& day) const {
    return start.isValid() && firstDay() <= day && day <= lastDay();
}

// A valid snooze time replaces the advance entirely. Otherwise a 10:00 start with an advance of 2
// Hours gives 08:00, and 1 Days gives 10:00 the day before.
QDateTime PlannerEvent::alarmTime() const {
    if (snoozeTime.isValid()) return snoozeTime;
    switch (alarmUnit) {
        case AlarmUnit::Hours:
            return start.addSecs(-qint64(alarmAdvance) * 3600);
        case AlarmUnit::Days:
            return start.addDays(-alarmAdvance);
        case AlarmUnit::Minutes:
            break;
    }
    // Minutes, and any unit value outside the switch, end here. An advance of 15 gives 09:45 for a
    // 10:00 start.
    return start.addSecs(-qint64(alarmAdvance) * 60);
}

bool PlannerEvent::reminderDue(const QDateTime& now) const {
    // No reminder before the alarm time, without an alarm, or without a start.
    if (!alarmSet || !start.isValid() || alarmTime() > now) return false;
    // A reminder missed while the program was closed still shows until the event is over.
    const QDateTime over = std::max(end.isValid() ? end : start, start.addSecs(3600));
    return now < over;
}

QString PlannerEvent::check() const {
    if (!start.isValid()) return u"The event has no start time."_qs;
    if (!end.isValid()) return u"The event has no end time."_qs;
    if (end < start) return u"The event ends before it starts."_qs;
    if (alarmSet && alarmAdvance < 0) return u"The reminder cannot come after the event starts."_qs;
    return {};
}

qint64 wallKey(const QDateTime& dt) {
    // Invalid times order before every valid time.
    if (!dt.isValid()) return std::numeric_limits<qint64>::min();
    // Day number times milliseconds per day, plus milliseconds into the day. 00:00:01 adds 1000 to
    // that day's key.
    return wallKey(dt.date()) + dt.time().msecsSinceStartOfDay();
}

QDateTime wholeSeconds(const QDateTime& dt) {
    if (!dt.isValid()) return dt;
    QDateTime out = dt;
    const QTime t = dt.time();
    // Rebuilding the time from hour, minute and second drops the milliseconds; the date is kept.
    out.setTime(QTime(t.hour(), t.minute(), t.second()));
    return out;
}

void PlannerTask::normalize() {
    createdOn = wholeSeconds(createdOn);
    completedOn = wholeSeconds(completedOn);
    dueDate = wholeSeconds(dueDate);
}

void PlannerEvent::normalize() {
    start = wholeSeconds(start);
    end = wholeSeconds(end);
    snoozeTime = wholeSeconds(snoozeTime);
    // Timed events stop here; only all-day events are snapped to whole days.
    if (!allDay || !start.isValid()) return;
    // The last day is taken before start moves, since lastDay depends on both start and end.
    const QDate last = lastDay();
    start = start.date().startOfDay();
    // A Monday 14:00 to Wednesday 10:00 all-day event becomes Monday 00:00 to Thursday 00:00. An
    // end before the start still yields one full day through the max with the start date.
    end = std::max(last, start.date()).addDays(1).startOfDay();
}

// Every stored field except recordId is compared, so the same content under another record still
// counts as equal.
bool PlannerEvent::sameContent(const PlannerEvent& o) const {
    return resourceId == o.resourceId && start == o.start && end == o.end && description == o.description &&
           location == o.location && notes == o.notes && category == o.category && allDay == o.allDay &&
           alarmSet == o.alarmSet && alarmAdvance == o.alarmAdvance && alarmUnit == o.alarmUnit &&
           snoozeTime == o.snoozeTime && uid == o.uid;
}

// Every stored field except recordId is compared, as saveTask's conflict test needs.
bool PlannerTask::sameContent(const PlannerTask& o) const {
    return resourceId == o.resourceId && complete == o.complete && description == o.description &&
           details == o.details && createdOn == o.createdOn && completedOn == o.completedOn &&
           dueDate == o.dueDate && priority == o.priority && category == o.category && uid == o.uid;
}

TaskLook taskLook(const PlannerTask& t, const QDateTime& now) {
    if (t.complete) return TaskLook::Completed;
    if (!t.dueDate.isValid()) return TaskLook::Normal;
    // A task due at midnight is due that whole day.
    const bool wholeDay = t.dueDate.time() == QTime(0, 0);
    // A task due at midnight becomes overdue only once now is on a later date. A task due at 17:00
    // is overdue from 17:00 that same day.
    const bool overdue = wholeDay ? t.dueDate.date() < now.date() : t.dueDate < now;
    return overdue ? TaskLook::Overdue : TaskLook::Normal;
}

bool taskListsBefore(const PlannerTask& a, const PlannerTask& b) {
    if (a.complete != b.complete) return !a.complete;
    if (a.complete) {
        // Among completed tasks, the later completion comes first; equal times fall back to the
        // higher record id first.
        if (a.completedOn != b.completedOn) return a.completedOn > b.completedOn;
        return a.recordId > b.recordId;
    }
    // An open task with a due date comes before one without.
    if (a.dueDate.isValid() != b.dueDate.isValid()) return a.dueDate.isValid();
    if (a.dueDate != b.dueDate) return a.dueDate < b.dueDate;
    return a.recordId < b.recordId;
}

void arrangeTaskList(QList<PlannerTask>& tasks) {
    // The record id tie-break makes the order total for distinct records; stable_sort only matters
    // for duplicate ids.
    std::stable_sort(tasks.begin(), tasks.end(), taskListsBefore);
    // Cutting after sorting keeps the first kTaskListLimit tasks in list order, so open tasks win
    // over completed ones.
    if (tasks.size() > kTaskListLimit) tasks.resize(kTaskListLimit);
}

const QStringList& eventCategoryNames() {
    static const QStringList names = {
        u"Appointment"_qs, u"Call back"_qs, u"Customer visit"_qs, u"Meeting"_qs, u"Inspection"_qs,
        u"Delivery"_qs,    u"Auction"_qs,   u"Trade show"_qs,     u"Travel"_qs,  u"Personal"_qs};
    return names;
}

// Indexes line up with eventCategoryNames. A category outside the table's range gets the first
// colour.
QColor eventCategoryColour(int category) {
    static const QColor colours[] = {QColor(0xCF, 0xE2, 0xF3), QColor(0xFF, 0xE5, 0x99),
                                     QColor(0xC9, 0xE8, 0xC1), QColor(0xD9, 0xD2, 0xE9),
                                     QColor(0xF4, 0xCC, 0xCC), QColor(0xFC, 0xD5, 0xB4),
                                     QColor(0xE6, 0xB8, 0xAF), QColor(0xB6, 0xD7, 0xE8),
                                     QColor(0xD0, 0xE0, 0xE3), QColor(0xEA, 0xD1, 0xDC)};
    if (category < 0 || category >= int(std::size(colours))) return colours[0];
    return colours[category];
}

// The name is trimmed and compared without case, so " meeting " finds Meeting at index 3.
int eventCategoryIndex(const QString& name) {
    const QString n = name.trimmed();
    const QStringList& names = eventCategoryNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Any value below kTaskNormal reads Low and any above reads High, not just -1 and 1.
QString taskPriorityName(int priority) {
    if (priority < kTaskNormal) return u"Low"_qs;
    if (priority > kTaskNormal) return u"High"_qs;
    return u"Normal"_qs;
}

}  // namespace trelvax
