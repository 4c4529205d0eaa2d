// The planner store on both stores: events by day and the buffer around the date shown, the
// event and task rules, changes made meanwhile by another workstation, reminders, the task list,
// and the owner following the logged-in sales person.
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include "database.h"
#include "followuptask.h"
#include "plannerids.h"
#include "plannerstore.h"
#include "salespersonlogin.h"
#include "scriptedui.h"
#include "stores.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {

// A zone off UTC: times must come back from both stores as they were written.
const bool kZone = (qputenv("TZ", "America/Chicago"), true);
// Every date in these tests is an offset from this day, so the expected lists depend only on the
// offsets.
const QDate kDay(2024, 3, 12);  // a Tuesday

// Builds a local time in the zone set by kZone; minutes default to zero, so at(d, 10) is 10:00 on
// d.
QDateTime at(const QDate& d, int h, int m = 0) {
    return QDateTime(d, QTime(h, m));
}

// Fills only the four fields the cases vary; resourceId, the alarm fields and location keep
// PlannerEvent's defaults until a test sets them on the copy it gets back.
PlannerEvent makeEvent(const QString& what, const QDateTime& s, const QDateTime& e, bool allDay = false) {
    PlannerEvent ev;
    ev.description = what;
    ev.start = s;
    ev.end = e;
    ev.allDay = allDay;
    return ev;
}

// Keeps the store's order, so comparing the lists checks both which events came back and their
// sequence.
QStringList titles(const QList<PlannerEvent>& list) {
    QStringList out;
    for (const PlannerEvent& e : list) out << e.description;
    return out;
}

// Same as titles for tasks, keeping the order the store gave.
QStringList taskTitles(const QList<PlannerTask>& list) {
    QStringList out;
    for (const PlannerTask& t : list) out << t.description;
    return out;
}

// Two sales persons with their schedule numbers.
bool addSalesPersons(const TestDatabase& tdb) {
    // Adds owners 4 and 9 and sets the ResourceID counter to 9; ownerFollowsTheSalesPerson later
    // expects the next owner number to be 10. Carl's password 'pw' is the one checkLogin uses. The
    // && chain stops at the first failed statement and returns false.
    return tdb.exec(
               u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson, Password) "
               "VALUES (4, 'Ann Baker', 'AB', 'Ann Baker', '')"_qs) &&
           tdb.exec(
               u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson, Password) "
               "VALUES (9, 'Carl Diaz', 'CD', 'Carl Diaz', 'pw')"_qs) &&
           tdb.exec(u"UPDATE RecordIDS SET ResourceID = 9"_qs);
}

// ui is declared before dm, so it is built first and destroyed after dm, which is handed ui at
// creation. On failure dm stays null and the error text is only logged.
struct Fixture {
    ScriptedUi ui;
    std::unique_ptr<TTrelvaxDM> dm;
    explicit Fixture(const Home& home) {
        QString error;
        dm = TTrelvaxDM::create(home, ui, &error);
        if (!dm) qWarning("%s", qPrintable(error));
    }
};

}  // namespace

class TestPlannerStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Naming kZone here keeps the constant referenced; its initializer sets TZ before any test
    // runs.
    void initTestCase() { Q_UNUSED(kZone); }

    // addBackendColumn adds one row per backend, so the whole test runs on each store.
    void eventsByDayAndBuffer_data() { addBackendColumn(); }
    void eventsByDayAndBuffer() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(addSalesPersons(tdb));
        Fixture f(tdb.home());
        QVERIFY(f.dm);
        PlannerStore& p = f.dm->planner();
        // Shows Ann's calendar (owner 4) and centres the buffer on kDay.
        p.setResourceId(4);
        p.setDate(kDay);
        const QDate d = kDay;
        // The cases are a plain half hour, a two-day all-day show ending at the start of d+3, a
        // drive crossing midnight into d+4, a zero-length event at 00:00 on d, one ending exactly
        // at midnight, and one 60 days out. Each is copied into e.
        for (PlannerEvent e :
             {makeEvent(u"Call Acme"_qs, at(d, 10), at(d, 10, 30)),
              makeEvent(u"Trade show"_qs, d.addDays(1).startOfDay(), d.addDays(3).startOfDay(), true),
              makeEvent(u"Late drive"_qs, at(d.addDays(3), 22), at(d.addDays(4), 1)),
              makeEvent(u"Reminder at midnight"_qs, d.startOfDay(), d.startOfDay()),
              makeEvent(u"Until midnight"_qs, at(d, 23), d.addDays(1).startOfDay()),
              makeEvent(u"Far ahead"_qs, at(d.addDays(60), 9), at(d.addDays(60), 10))})
            QCOMPARE(p.saveEvent(e), PlannerStore::SaveResult::Saved);
        // Saved through Ann's store but owned by 9; it must stay out of every day listed below.
        PlannerEvent other = makeEvent(u"Carl's visit"_qs, at(d, 9), at(d, 11));
        other.resourceId = 9;
        QCOMPARE(p.saveEvent(other), PlannerStore::SaveResult::Saved);

        // A fresh store reads the rows back: each day shows what touches it, all-day events first.
        PlannerStore fresh(f.dm->database(), f.ui);
        fresh.setResourceId(4);
        fresh.setDate(d);
        // The zero-length event at 00:00 still counts for d, and "Until midnight" (23:00 to 00:00)
        // counts only for d. Carl's visit is missing because it belongs to owner 9.
        QCOMPARE(titles(fresh.eventsOn(d)),
                 QStringList({u"Reminder at midnight"_qs, u"Call Acme"_qs, u"Until midnight"_qs}));
        // The end is exclusive: an event until midnight and a two-day show stop short of the next day.
        QCOMPARE(titles(fresh.eventsOn(d.addDays(1))), QStringList({u"Trade show"_qs}));
        QCOMPARE(titles(fresh.eventsOn(d.addDays(2))), QStringList({u"Trade show"_qs}));
        // Late drive runs from 22:00 on d+3 to 01:00 on d+4, so it is listed on both days.
        QCOMPARE(titles(fresh.eventsOn(d.addDays(3))), QStringList({u"Late drive"_qs}));
        QCOMPARE(titles(fresh.eventsOn(d.addDays(4))), QStringList({u"Late drive"_qs}));
        // The range d+5 to d+30 is empty, because "Far ahead" sits at d+60.
        QCOMPARE(titles(fresh.events(d.addDays(5), d.addDays(30))), QStringList());
        // The all-day end comes back as the midnight it was saved with, not as the last day it
        // covers.
        QCOMPARE(fresh.eventsOn(d.addDays(1)).first().end, d.addDays(3).startOfDay());

        // One read serves every day within 31 days of the date shown.
        QCOMPARE(fresh.bufferLoads(), 1);
        // The buffer spans kDayBuffer days on each side of the date shown, so d-30 to d+30 needs
        // no read.
        QCOMPARE(fresh.bufferFirst(), d.addDays(-kDayBuffer));
        QCOMPARE(fresh.bufferLast(), d.addDays(kDayBuffer));
        fresh.events(d.addDays(-30), d.addDays(30));
        QCOMPARE(fresh.bufferLoads(), 1);
        // A month view that reaches further reads once more, keeping the days around the date.
        QCOMPARE(titles(fresh.events(d.addDays(55), d.addDays(61))), QStringList({u"Far ahead"_qs}));
        QCOMPARE(fresh.bufferLoads(), 2);
        QCOMPARE(fresh.bufferFirst(), d.addDays(-kDayBuffer));
        QCOMPARE(fresh.bufferLast(), d.addDays(61));
        // Moving the date within the buffer reads nothing; beyond it, the next view reads.
        fresh.setDate(d.addDays(20));
        fresh.events(d.addDays(20), d.addDays(26));
        QCOMPARE(fresh.bufferLoads(), 2);
        // d+200 lies outside the buffer; the new buffer starts at d+200-kDayBuffer, so the days
        // around d drop out of it.
        fresh.setDate(d.addDays(200));
        fresh.eventsOn(d.addDays(200));
        QCOMPARE(fresh.bufferLoads(), 3);
        QCOMPARE(fresh.bufferFirst(), d.addDays(200 - kDayBuffer));

        // A change made through the store shows at once, without reading again.
        fresh.setDate(d);
        PlannerEvent moved = fresh.eventsOn(d.addDays(4)).first();
        // Taken after the first views at d, which may read again, so only the save and delete
        // below are measured.
        const int loads = fresh.bufferLoads();
        QVERIFY(fresh.eventsOn(d).size() == 3);
        // Moves Late drive to d+5; the copy keeps its number, so the save replaces the row rather
        // than adding one.
        moved.start = at(d.addDays(5), 8);
        moved.end = at(d.addDays(5), 9);
        QCOMPARE(fresh.saveEvent(moved), PlannerStore::SaveResult::Saved);
        QCOMPARE(titles(fresh.eventsOn(d.addDays(5))), QStringList({u"Late drive"_qs}));
        QVERIFY(fresh.eventsOn(d.addDays(4)).isEmpty());
        // Deletes the first event on d, "Reminder at midnight".
        QVERIFY(fresh.deleteEvent(fresh.eventsOn(d).first()));
        QCOMPARE(fresh.eventsOn(d).size(), 2);
        QCOMPARE(fresh.bufferLoads(), loads);
        // Seven saves leave six rows: the move updated its row in place and one row was deleted.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Events"_qs).toInt(), 6);
        // Numbers come from the store's counter.
        QCOMPARE(tdb.scalar(u"SELECT EventID FROM RecordIDS"_qs).toInt(), 7);
    }

    // Each row gives times and the message the store should show; an empty message means the save
    // goes through. End one minute before start is refused, but start equal to end is allowed.
    void eventRules_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("message");
        QTest::newRow("ends before it starts")
            << at(kDay, 10) << at(kDay, 9, 59) << u"The event ends before it starts."_qs;
        QTest::newRow("no start") << QDateTime() << at(kDay, 9) << u"The event has no start time."_qs;
        QTest::newRow("no end") << at(kDay, 9) << QDateTime() << u"The event has no end time."_qs;
        QTest::newRow("zero length") << at(kDay, 9) << at(kDay, 9) << QString();
    }
    // Validation needs no second backend, so this runs on SQLite only.
    void eventRules() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, message);
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(addSalesPersons(tdb));
        Fixture f(tdb.home());
        PlannerStore& p = f.dm->planner();
        p.setResourceId(4);
        PlannerEvent e = makeEvent(u"x"_qs, start, end);
        const auto result = p.saveEvent(e);
        // A refused event shows exactly one message through the scripted UI and writes no row.
        QCOMPARE(result,
                 message.isEmpty() ? PlannerStore::SaveResult::Saved : PlannerStore::SaveResult::Invalid);
        QCOMPARE(f.ui.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Events"_qs).toInt(), message.isEmpty() ? 1 : 0);
    }

    void reminders_data() { addBackendColumn(); }
    void reminders() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(addSalesPersons(tdb));
        Fixture f(tdb.home());
        PlannerStore& p = f.dm->planner();
        p.setResourceId(4);
        // Quarter hour keeps the default lead time and unit: it is not due at 8:59 but is due at
        // 9:45 for its 10:00 start.
        PlannerEvent quarter = makeEvent(u"Quarter hour"_qs, at(kDay, 10), at(kDay, 11));
        quarter.alarmSet = true;
        PlannerEvent hours = makeEvent(u"Two hours"_qs, at(kDay, 14), at(kDay, 15));
        hours.alarmSet = true;
        hours.alarmAdvance = 2;
        hours.alarmUnit = AlarmUnit::Hours;
        // One day ahead of 9:00 on d+1 makes it due from 9:00 on d, so it shows in every check
        // from 9:45 onward.
        PlannerEvent day = makeEvent(u"Day before"_qs, at(kDay.addDays(1), 9), at(kDay.addDays(1), 9, 30));
        day.alarmSet = true;
        day.alarmAdvance = 1;
        day.alarmUnit = AlarmUnit::Days;
        // alarmSet stays false, so this event is never listed, though it starts at the same time
        // as Quarter hour.
        PlannerEvent silent = makeEvent(u"No reminder"_qs, at(kDay, 10), at(kDay, 11));
        for (PlannerEvent* e : {&quarter, &hours, &day, &silent})
            QCOMPARE(p.saveEvent(*e), PlannerStore::SaveResult::Saved);

        QCOMPARE(titles(p.dueReminders(at(kDay, 8, 59))), QStringList());
        // The list follows event start, not due time, and Day before is due earlier but comes
        // second. At 12:00 Quarter hour is gone because its event ended at 11:00. Two hours is due
        // from 12:00 (14:00 less 2 hours).
        QCOMPARE(titles(p.dueReminders(at(kDay, 9, 45))),
                 QStringList({u"Quarter hour"_qs, u"Day before"_qs}));
        QCOMPARE(titles(p.dueReminders(at(kDay, 12))), QStringList({u"Two hours"_qs, u"Day before"_qs}));
        // Missed while the program was closed: shown until the event is over.
        QCOMPARE(titles(p.dueReminders(at(kDay, 15, 30))), QStringList({u"Day before"_qs}));
        // Snoozed, it comes back later; dismissed, never again.
        const PlannerEvent due = p.dueReminders(at(kDay, 9, 50)).first();
        // Snoozed to 9:55: hidden at 9:52, back exactly at 9:55.
        QVERIFY(p.snoozeReminder(due, at(kDay, 9, 55)));
        QCOMPARE(titles(p.dueReminders(at(kDay, 9, 52))), QStringList({u"Day before"_qs}));
        QCOMPARE(titles(p.dueReminders(at(kDay, 9, 55))),
                 QStringList({u"Quarter hour"_qs, u"Day before"_qs}));
        // Dismisses Quarter hour; at 10:30 its event is still running but it stays out of the
        // list.
        QVERIFY(p.dismissReminder(p.dueReminders(at(kDay, 9, 55)).first()));
        QCOMPARE(titles(p.dueReminders(at(kDay, 10, 30))), QStringList({u"Day before"_qs}));
        // Another sales person's calendar has its own reminders.
        p.setResourceId(9);
        QVERIFY(p.dueReminders(at(kDay, 12)).isEmpty());
    }

    void changedOnAnotherWorkstation_data() { addBackendColumn(); }
    void changedOnAnotherWorkstation() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(addSalesPersons(tdb));
        Fixture f(tdb.home());
        PlannerStore& p = f.dm->planner();
        p.setResourceId(4);
        p.setDate(kDay);
        PlannerEvent e = makeEvent(u"Visit"_qs, at(kDay, 9), at(kDay, 10));
        QCOMPARE(p.saveEvent(e), PlannerStore::SaveResult::Saved);
        PlannerTask t;
        t.description = u"Send photos"_qs;
        QCOMPARE(p.saveTask(t), PlannerStore::SaveResult::Saved);
        // These snapshots are what the editor started from; passing them to save lets the store
        // compare the current row with them before writing.
        const PlannerEvent original = p.eventsOn(kDay).first();
        const PlannerTask originalTask = p.tasks().first();

        // The second workstation moves the event and renames the task.
        QString error;
        // A second connection from the same settings stands in for the other workstation. Its own
        // ScriptedUi keeps its prompts apart from f.ui.
        auto db2 = Database::open(tdb.settings(), &error);
        QVERIFY2(db2, qPrintable(error));
        ScriptedUi ui2;
        PlannerStore there(*db2, ui2);
        there.setResourceId(4);
        PlannerEvent theirs = there.eventsOn(kDay).first();
        theirs.start = at(kDay, 11);
        theirs.end = at(kDay, 12);
        // There the row still matches original, so the save goes through without a question.
        QCOMPARE(there.saveEvent(theirs, &original), PlannerStore::SaveResult::Saved);
        PlannerTask theirTask = there.tasks().first();
        theirTask.description = u"Send photos and video"_qs;
        QCOMPARE(there.saveTask(theirTask, &originalTask), PlannerStore::SaveResult::Saved);

        // Here: keep editing (Cancel) leaves their version; OK saves over it.
        PlannerEvent mine = original;
        mine.location = u"Dayton"_qs;
        // The scripted answer to the save's question: Cancel returns Conflict and leaves the row
        // as the other workstation saved it.
        f.ui.answer(MsgButton::Cancel);
        QCOMPARE(p.saveEvent(mine, &original), PlannerStore::SaveResult::Conflict);
        QCOMPARE(f.ui.texts(),
                 QStringList({u"This event was changed on another workstation while you edited it. "
                              "Save your changes over it?"_qs}));
        // A separate store, so its read shows the database rather than p's cache.
        PlannerStore check(f.dm->database(), f.ui);
        check.setResourceId(4);
        QCOMPARE(check.eventsOn(kDay).first().start, at(kDay, 11));
        f.ui.answer(MsgButton::Ok);
        // OK writes mine whole: the start goes back to 9:00 along with the new location, and the
        // other workstation's move is lost.
        QCOMPARE(p.saveEvent(mine, &original), PlannerStore::SaveResult::Saved);
        // check already holds the earlier rows, so it must read again to see the save.
        check.refresh();
        QCOMPARE(check.eventsOn(kDay).first().start, at(kDay, 9));
        QCOMPARE(check.eventsOn(kDay).first().location, u"Dayton"_qs);
        PlannerTask myTask = originalTask;
        myTask.complete = true;
        f.ui.answer(MsgButton::Cancel);
        QCOMPARE(p.saveTask(myTask, &originalTask), PlannerStore::SaveResult::Conflict);
        // Saving what the other one saved is no conflict.
        QCOMPARE(p.saveTask(theirTask, &originalTask), PlannerStore::SaveResult::Saved);

        // Deleted there: the edit here is refused and said so.
        QVERIFY(there.deleteEvent(theirs));
        f.ui.clear();
        // check has not read since the delete, so its buffer still holds the row it last saw; that
        // copy is the edit's starting point.
        const PlannerEvent now = check.eventsOn(kDay).first();
        PlannerEvent late = now;
        late.description = u"Visit Dayton"_qs;
        // The row is missing, so the store reports Gone and does not recreate it; the table stays
        // empty.
        QCOMPARE(p.saveEvent(late, &now), PlannerStore::SaveResult::Gone);
        QCOMPARE(f.ui.texts(),
                 QStringList({u"This event was deleted on another workstation while you edited it."_qs}));
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Events"_qs).toInt(), 0);
    }

    void taskLooks_data() {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("look");
        // The looks are judged at 14:00 on kDay, the same time taskLooks passes.
        const QDateTime now = at(kDay, 14);
        QTest::newRow("due later today") << at(kDay, 15) << false << int(TaskLook::Normal);
        QTest::newRow("due an hour ago") << at(kDay, 13) << false << int(TaskLook::Overdue);
        // A due time at midnight counts as a date only: due today with no time is still Normal at
        // 14:00, while 13:00 today is Overdue.
        QTest::newRow("due today, no time") << kDay.startOfDay() << false << int(TaskLook::Normal);
        QTest::newRow("due yesterday, no time")
            << kDay.addDays(-1).startOfDay() << false << int(TaskLook::Overdue);
        QTest::newRow("no due date") << QDateTime() << false << int(TaskLook::Normal);
        // Completed wins whether the due date is past or still ahead.
        QTest::newRow("overdue but done") << at(kDay.addDays(-5), 9) << true << int(TaskLook::Completed);
        QTest::newRow("done early") << at(kDay.addDays(5), 9) << true << int(TaskLook::Completed);
        Q_UNUSED(now);
    }
    // taskLook needs no store; it judges one task against the time given.
    void taskLooks() {
        QFETCH(QDateTime, due);
        QFETCH(bool, complete);
        QFETCH(int, look);
        PlannerTask t;
        t.dueDate = due;
        t.complete = complete;
        QCOMPARE(int(taskLook(t, at(kDay, 14))), look);
    }

    void taskList_data() { addBackendColumn(); }
    void taskList() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(addSalesPersons(tdb));
        Fixture f(tdb.home());
        PlannerStore& p = f.dm->planner();
        p.setResourceId(4);
        // Returns whether the store saved the task, so each QVERIFY stops at the first refusal.
        auto add = [&](const QString& what, const QDateTime& due, bool done, const QDateTime& doneOn = {}) {
            PlannerTask t;
            t.description = what;
            t.dueDate = due;
            t.complete = done;
            t.completedOn = doneOn;
            return p.saveTask(t) == PlannerStore::SaveResult::Saved;
        };
        QVERIFY(add(u"Undated"_qs, {}, false));
        QVERIFY(add(u"Friday"_qs, at(kDay.addDays(3), 9), false));
        QVERIFY(add(u"Done Monday"_qs, at(kDay, 9), true, at(kDay.addDays(-1), 17)));
        QVERIFY(add(u"Overdue"_qs, at(kDay.addDays(-2), 9), false));
        QVERIFY(add(u"Done today"_qs, at(kDay.addDays(-9), 9), true, at(kDay, 8)));
        // Open tasks come first by due date, with undated ones after the dated ones. Done tasks
        // follow, newest completion first, whatever their due date: Done today (08:00 on d) comes
        // before Done Monday (17:00 on d-1).
        const QStringList expected = {u"Overdue"_qs, u"Friday"_qs, u"Undated"_qs, u"Done today"_qs,
                                      u"Done Monday"_qs};
        QCOMPARE(taskTitles(p.tasks()), expected);
        // After a fresh read from the database the order is the same, so it comes from the query
        // and not from the order of saving.
        p.refreshTasks();
        QCOMPARE(taskTitles(p.tasks()), expected);

        // At most a thousand are listed, and the open ones are never pushed out by old done ones.
        QVERIFY(tdb.db().transaction());
        QSqlQuery q(tdb.db());
        QVERIFY(
            q.prepare(u"INSERT INTO Tasks (RecordID, ResourceID, Complete, Description, CompletedOn) "
                      "VALUES (?, 4, ?, 'Old', ?)"_qs));
        // 1200 old done tasks bring the total to 1205, above kTaskListLimit.
        for (int i = 0; i < 1200; ++i) {
            q.bindValue(0, 100 + i);
            q.bindValue(1, true);
            q.bindValue(2, tdb.dialect().isSqlite() ? QVariant(u"2020-01-01T09:00:00"_qs)
                                                    : QVariant(QDateTime(QDate(2020, 1, 1), QTime(9, 0))));
            QVERIFY(q.exec());
        }
        QVERIFY(tdb.db().commit());
        p.refreshTasks();
        // The list is cut to the limit. The five tasks above still lead, because the old
        // completions are earlier than both done tasks and open tasks come first.
        QCOMPARE(p.tasks().size(), kTaskListLimit);
        QCOMPARE(taskTitles(p.tasks().mid(0, 5)), expected);
        // Another sales person's list is empty.
        p.setResourceId(9);
        QVERIFY(p.tasks().isEmpty());
    }

    void ownerFollowsTheSalesPerson_data() { addBackendColumn(); }
    void ownerFollowsTheSalesPerson() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(addSalesPersons(tdb));
        Fixture f(tdb.home());
        TTrelvaxDM& dm = *f.dm;
        PlannerStore& p = dm.planner();
        // Records each resourceChanged emission; its first argument is the new owner number.
        QSignalSpy switched(&p, &PlannerStore::resourceChanged);

        // After the login the schedule shows the sales person's own calendar.
        SalesPerson who;
        // The lower-case "cd" matches SPID CD, so the login ignores case.
        QCOMPARE(checkLogin(dm.StaffTB(), u"cd"_qs, u"pw"_qs, &who), LoginResult::Ok);
        // Setting the sales person moves the planner to that person's owner number 9 and emits
        // resourceChanged once.
        dm.setCurrentSalesPerson(who);
        QCOMPARE(p.resourceId(), 9);
        QCOMPARE(p.resource().name, u"Carl Diaz"_qs);
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched.first().first().toInt(), 9);
        // The communications grid and the quote editor choose by name.
        QVERIFY(dm.chooseSalesPerson(u"Ann Baker"_qs));
        QCOMPARE(p.resourceId(), 4);
        QCOMPARE(dm.currentSalesPerson().id, u"AB"_qs);
        // An unknown name returns false and leaves the calendar on owner 4.
        QVERIFY(!dm.chooseSalesPerson(u"Nobody"_qs));
        QCOMPARE(p.resourceId(), 4);
        // A name alone (an older row without its schedule number) still finds the calendar.
        dm.setCurrentSalesPerson({u""_qs, u"carl diaz"_qs, u""_qs, 0});
        // "carl diaz" in lower case still finds owner 9, so the name match ignores case.
        QCOMPARE(p.resourceId(), 9);

        // A quote's follow-up task lands in the calendar shown and in its task list at once.
        dm.setCurrentSalesPerson(who);
        QCOMPARE(p.tasks().size(), 0);
        // The title is built from company, first and last name and phone; the quote text does not
        // appear in it. The due date is the given time moved CallbackIncrement days ahead, keeping
        // the time of day.
        QVERIFY(FollowUpTask::add(dm,
                                  {{u"CompanyName"_qs, u"Acme"_qs},
                                   {u"Fname"_qs, u"Jo"_qs},
                                   {u"Lname"_qs, u"Li"_qs},
                                   {u"Phone"_qs, u"555-0101"_qs}},
                                  u"Lathe, $1,000.00"_qs, at(kDay, 10)));
        QCOMPARE(taskTitles(p.tasks()), QStringList({u"Acme: Jo Li - 555-0101"_qs}));
        QCOMPARE(p.tasks().first().dueDate, at(kDay.addDays(dm.CallbackIncrement()), 10));

        // A new sales person appears among the owners; the current one stays shown.
        DataView& staff = dm.StaffTB();
        QVERIFY(staff.append());
        // The counter was set to 9, so the new owner gets 10.
        staff.setValue(u"ResourceID"_qs, nextResourceId(dm.database()));
        staff.setValue(u"SPID"_qs, u"EF"_qs);
        staff.setValue(u"SalesPerson"_qs, u"Eve Ford"_qs);
        QVERIFY(staff.post());
        // The owner list picks up the posted row without an explicit refresh, and the calendar
        // shown stays on 9.
        QCOMPARE(p.resources().size(), 3);
        QCOMPARE(p.resources().at(2).name, u"Eve Ford"_qs);
        QCOMPARE(p.resources().at(2).id, 10);
        QCOMPARE(p.resourceId(), 9);
        // findOwner matches the SPID ignoring case or the owner number as text; no match gives an
        // empty optional.
        QVERIFY(p.findOwner(u"ef"_qs).has_value());
        QCOMPARE(p.findOwner(u"10"_qs)->name, u"Eve Ford"_qs);
        QVERIFY(!p.findOwner(u"zz"_qs).has_value());
    }
};

// Runs without a GUI; every question goes to a ScriptedUi.
QTEST_GUILESS_MAIN(TestPlannerStore)
#include "tst_plannerstore.moc"
