#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace trelvax {

// Days the planner keeps in memory on either side of the date it shows.
inline constexpr int kDayBuffer = 31;
// The task list shows at most this many tasks.
inline constexpr int kTaskListLimit = 1000;

// One owner of events and tasks: a sales person (a row of Resources).
struct PlannerResource {
    int id = 0;  // ResourceID
    QString name;
    QString spid;
    bool active = true;
};

enum class AlarmUnit { Minutes = 0, Hours = 1, Days = 2 };

// An appointment of one sales person. Times are the desk's wall-clock times. The end is exclusive;
// an all-day event runs from midnight of its first day to midnight after its last day.
struct PlannerEvent {
    int recordId = 0;  // 0 until stored
    int resourceId = 0;
    QDateTime start;
    QDateTime end;
    QString description;
    QString location;
    QString notes;
    int category = 0;
    bool allDay = false;
    bool alarmSet = false;
    int alarmAdvance = 15;
    AlarmUnit alarmUnit = AlarmUnit::Minutes;
    QDateTime snoozeTime;  // a snoozed reminder comes back then
    QString uid;           // given by a calendar file; empty for the events made here

    // The days it covers, first and last.
    QDate firstDay() const { return start.date(); }
    QDate lastDay() const;
    bool occursOn(const QDate& day) const;
    // When its reminder is due: the start less the advance, or the snooze time.
    QDateTime alarmTime() const;
    // Whether a reminder still makes sense at `now` (the event has not long finished).
    bool reminderDue(const QDateTime& now) const;
    // Empty when the event can be saved, else why not, in the user's words.
    QString check() const;
    // Times to whole seconds, as the store keeps them; an all-day event's to whole days.
    void normalize();
    bool sameContent(const PlannerEvent& other) const;
};

// A to-do of one sales person.
struct PlannerTask {
    int recordId = 0;
    int resourceId = 0;
    bool complete = false;
    QString description;
    QString details;
    QDateTime createdOn;
    QDateTime completedOn;
    QDateTime dueDate;  // midnight: due some time that day
    int priority = 0;   // kTaskLow, kTaskNormal, kTaskHigh
    int category = 0;
    QString uid;

    // Times to whole seconds, as the store keeps them.
    void normalize();
    bool sameContent(const PlannerTask& other) const;
};

inline constexpr int kTaskLow = -1;
inline constexpr int kTaskNormal = 0;
inline constexpr int kTaskHigh = 1;

// How the task list draws a task: overdue ones red, completed ones grey.
enum class TaskLook { Normal, Overdue, Completed };
TaskLook taskLook(const PlannerTask& task, const QDateTime& now);
// The list order: open tasks by due date (undated last), then completed ones, latest first.
bool taskListsBefore(const PlannerTask& a, const PlannerTask& b);
// Sorts and cuts a list to what the task list shows.
void arrangeTaskList(QList<PlannerTask>& tasks);

// The time without its milliseconds.
QDateTime wholeSeconds(const QDateTime& dt);
// The wall-clock time as a number that orders the same way, read without the time-zone
// look-ups that comparing two local times costs each time (views compare thousands of them).
qint64 wallKey(const QDateTime& dt);
inline qint64 wallKey(const QDate& day) {
    return day.toJulianDay() * 86400000;
}

// Event categories: names for the dialog and calendar files, colours for the views.
const QStringList& eventCategoryNames();
QColor eventCategoryColour(int category);
// -1 when the name is not one of ours.
int eventCategoryIndex(const QString& name);

// Task priorities for the dialog, low to high.
QString taskPriorityName(int priority);

}  // namespace trelvax
