/*
 * Fills the Events and Tasks tables with a demo calendar for each sales person. `addDemoSchedule`
 * builds one ScheduleBuilder that first reads up to 300 customers and 200 machine descriptions to
 * name its entries. It then writes each resource's events and tasks through two prepared inserts,
 * and finally stores the last event and task ids in RecordIDS. The builder numbers records itself
 * from 1 instead of asking the database. One seeded generator drives every choice, so the same
 * seed, resources and day give the same schedule, and the first failure stops the run with its
 * text in `error`.
 */
#include "demoschedule.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include "plannertypes.h"
#include "sqlvalue.h"

namespace trelvax {

namespace {

// One contact as entries quote it; `name` is the first and last name joined by a blank.
struct Person {
    QString company, name, phone, city;
};

class ScheduleBuilder {
public:
    // Both inserts are prepared once and rebound for every row; the column order here must match
    // the order of the value lists built in event() and task().
    ScheduleBuilder(QSqlDatabase db, const Dialect& dialect, quint32 seed)
        : m_db(db), m_dialect(dialect), m_rng(seed), m_events(db), m_tasks(db) {
        m_events.prepare(
            u"INSERT INTO Events (RecordID, ResourceID, StartTime, EndTime, Description, Location, Notes, "
            u"Category, "
            "AllDayEvent, AlarmSet, AlarmAdvance, AlarmAdvanceType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_qs);
        m_tasks.prepare(
            u"INSERT INTO Tasks (RecordID, ResourceID, Complete, Description, Details, CreatedOn, Priority, "
            u"Category, "
            "CompletedOn, DueDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_qs);
    }

    // Only a failing customer query returns false. A failing machine query yields no rows, so the
    // built-in description is used instead.
    bool readContacts() {
        QSqlQuery q(m_db);
        if (!q.exec(
                u"SELECT CompanyName, Fname, Lname, Phone, City FROM Customer ORDER BY CustID LIMIT 300"_qs))
            return fail(q.lastError().text());
        while (q.next())
            m_people.append({q.value(0).toString(), q.value(1).toString() + u' ' + q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString()});
        // A built-in contact and machine keep both lists non-empty, which person() and machine()
        // need to pick from.
        if (m_people.isEmpty())
            m_people.append({u"Acme Tool & Die"_qs, u"Pat Miller"_qs, u"(216) 555-0100"_qs, u"Cleveland"_qs});
        q.exec(u"SELECT MachDescrip FROM Machine ORDER BY MachID LIMIT 200"_qs);
        while (q.next()) m_machines << q.value(0).toString();
        if (m_machines.isEmpty()) m_machines << u"Used CNC vertical machining center"_qs;
        return true;
    }

    bool forResource(int rid, const QDate& today) {
        const QDateTime now = QDateTime::currentDateTime();
        // The window runs from three weeks back to six weeks ahead, 64 days, and weekends (day of
        // week 6 and 7) get no entries.
        for (int d = -21; d <= 42; ++d) {
            const QDate day = today.addDays(d);
            const int dow = day.dayOfWeek();
            if (dow >= 6) continue;
            // Reminders are set only for days after today, so past entries and today's entries
            // never raise one.
            const bool alarm = d >= 1;
            // Every Monday gets the sales meeting from 8:00 to 9:00.
            if (dow == 1 && !event(rid, at(day, 8, 0), at(day, 9, 0), u"Weekly sales meeting"_qs,
                                   u"Conference room"_qs, u"Pipeline review and new arrivals."_qs, 3, alarm))
                return false;
            // Each weekday gets one to three call-backs starting on the hour or half hour between
            // 9:00 and 16:30, each lasting 15 or 30 minutes; for example hour draw 7 and minute
            // draw 1 give 16:30 to 16:45 or 17:00.
            const int calls = 1 + int(m_rng.bounded(3));
            for (int i = 0; i < calls; ++i) {
                const Person& p = person();
                const QDateTime s = at(day, 9 + int(m_rng.bounded(8)), m_rng.bounded(2) ? 30 : 0);
                if (!event(rid, s, s.addSecs(60 * (15 + 15 * int(m_rng.bounded(2)))),
                           u"Call back "_qs + p.name, p.phone,
                           p.company + u": asked about "_qs + machine().toLower() + u'.', 1, alarm))
                    return false;
            }
            // About one weekday in three gets a 90-minute customer visit starting between 10:00
            // and 14:00.
            if (m_rng.bounded(3) == 0) {
                const Person& p = person();
                const QDateTime s = at(day, 10 + int(m_rng.bounded(5)), 0);
                if (!event(rid, s, s.addSecs(90 * 60), u"Visit "_qs + p.company, p.city,
                           u"Meet "_qs + p.name + u" and walk the plant floor."_qs, 2, alarm))
                    return false;
            }
            // About one weekday in five gets a two-hour inspection at 13:00.
            if (m_rng.bounded(5) == 0) {
                const QDateTime s = at(day, 13, 0);
                if (!event(rid, s, s.addSecs(2 * 3600), u"Inspect "_qs + machine(), u"Warehouse bay 3"_qs,
                           u"Check spindle hours and take photos for the website."_qs, 4, alarm))
                    return false;
            }
        }
        // A trade show across three days and a machinery auction, both all day.
        const QDate show = today.addDays(9 - today.dayOfWeek() % 7);
        // `9 - dayOfWeek % 7` always lands on a Tuesday 3 to 9 days ahead: Monday adds 8, Tuesday
        // 7, Saturday 3, and Sunday (7 % 7 = 0) adds 9. The show then runs Tuesday to Thursday,
        // while the auction is 17 days out on whatever weekday that falls.
        if (!allDay(rid, show, show.addDays(2), u"Trade show: metal forming and fabricating"_qs,
                    u"Chicago, IL"_qs, 7) ||
            !allDay(rid, today.addDays(17), today.addDays(17), u"Plant liquidation auction"_qs,
                    u"Dayton, OH"_qs, 6))
            return false;

        // Tasks: overdue follow-ups, open ones, and done ones.
        for (int i = 0; i < 14; ++i) {
            // Fourteen tasks per resource, each naming a random contact.
            const Person& p = person();
            // dueIn runs from -6 to 7, so tasks 0 to 5 are overdue and task 6 is due today.
            const int dueIn = -6 + i;  // the first ones are overdue
            // Tasks 1, 5, 9 and 13 are the done ones.
            const bool done = i % 4 == 1;
            // Creation times step back from ten days ago (task 0) to four days ago (task 13), each
            // also shifted back i hours.
            const QDateTime created = now.addDays(-10 + i / 2).addSecs(-3600 * i);
            // Every third task (i = 0, 3, 6, ...) is due at midnight; the others are due at 9 + i
            // % 8 o'clock, so task 7 is due at 16:00.
            const QDateTime due = i % 3 == 0 ? QDateTime(today.addDays(dueIn), QTime(0, 0))
                                             : QDateTime(today.addDays(dueIn), QTime(9 + i % 8, 0));
            const QString what = p.company + u": "_qs + p.name + u" - "_qs + p.phone;
            const QString details =
                u"Quote: "_qs + machine() + u"\nSend photos and the inspection report."_qs;
            // Tasks 0, 5 and 10 get high priority. A done task is marked completed a day before it
            // is due; task 1, due five days ago, counts as completed six days ago.
            if (!task(rid, done, what, details, created, i % 5 == 0 ? kTaskHigh : kTaskNormal,
                      done ? due.addDays(-1) : created, due))
                return false;
        }
        // One extra low-priority task has no due date; its invalid QDateTime is stored as a typed
        // null by dt().
        if (!task(rid, false, u"Renew the trade show booth for next year"_qs, QString(), now.addDays(-3),
                  kTaskLow, now.addDays(-3), QDateTime()))
            return false;
        return true;
    }

    // The UPDATE has no WHERE, so it sets the two counters on every RecordIDS row. It must run
    // after every forResource call so the counters hold the highest ids written.
    bool finish() {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("UPDATE RecordIDS SET EventID = %1, TaskID = %2")
                        .arg(m_eventId)
                        .arg(m_taskId)))
            return fail(q.lastError().text());
        return true;
    }

    // Text of the first failure; it stays empty while every step succeeds.
    QString error;

private:
    bool fail(const QString& e) {
        error = e;
        return false;
    }
    // Valid times are cut to whole seconds and converted for the dialect; invalid ones become a
    // null QDateTime, so the column is null rather than a bad value.
    QVariant dt(const QDateTime& d) const {
        return d.isValid() ? toStore(FieldType::DateTime, wholeSeconds(d), m_dialect)
                           : QVariant(QMetaType(QMetaType::QDateTime));
    }
    // Booleans go through the dialect's conversion rather than being bound as raw bools.
    QVariant flag(bool b) const { return toStore(FieldType::Boolean, b, m_dialect); }
    static QDateTime at(const QDate& d, int h, int m) { return QDateTime(d, QTime(h, m)); }
    // Uniform pick from the contacts; the list is non-empty once readContacts has run.
    const Person& person() { return m_people[qsizetype(m_rng.bounded(quint32(m_people.size())))]; }
    QString machine() { return m_machines[qsizetype(m_rng.bounded(quint32(m_machines.size())))]; }

    // The id is incremented before binding, so events are numbered 1, 2, 3, ... across all
    // resources. Description and location are cut to 255 and 100 characters, and every alarm is
    // set 15 minutes ahead.
    bool event(int rid, const QDateTime& s, const QDateTime& e, const QString& what, const QString& where,
               const QString& notes, int category, bool alarm, bool wholeDay = false) {
        const QVariantList v = {++m_eventId,
                                rid,
                                dt(s),
                                dt(e),
                                what.left(255),
                                where.left(100),
                                notes,
                                category,
                                flag(wholeDay),
                                flag(alarm),
                                15,
                                int(AlarmUnit::Minutes)};
        // Values are bound by position in the prepared column order.
        for (qsizetype i = 0; i < v.size(); ++i) m_events.bindValue(int(i), v[i]);
        // On failure fail() records the message and returns false, so the expression yields false.
        return m_events.exec() || fail(m_events.lastError().text());
    }
    bool allDay(int rid, const QDate& first, const QDate& last, const QString& what, const QString& where,
                int category) {
        // The end is the start of the day after `last`; a Tuesday-to-Thursday show runs from
        // Tuesday 00:00 to Friday 00:00.
        return event(rid, first.startOfDay(), last.addDays(1).startOfDay(), what, where, QString(), category,
                     false, true);
    }
    bool task(int rid, bool done, const QString& what, const QString& details, const QDateTime& created,
              int priority, const QDateTime& completed, const QDateTime& due) {
        // Task ids count up from 1 like event ids, and empty details are stored as a null string.
        const QVariantList v = {
            ++m_taskId,
            rid,
            flag(done),
            what.left(255),
            details.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(details),
            dt(created),
            priority,
            0,
            dt(completed),
            dt(due)};
        for (qsizetype i = 0; i < v.size(); ++i) m_tasks.bindValue(int(i), v[i]);
        return m_tasks.exec() || fail(m_tasks.lastError().text());
    }

    QSqlDatabase m_db;
    Dialect m_dialect;
    QRandomGenerator m_rng;
    QSqlQuery m_events, m_tasks;
    QList<Person> m_people;
    QStringList m_machines;
    int m_eventId = 0, m_taskId = 0;
};

}  // namespace

// Once a step fails, the remaining resources are skipped and finish() is not run. `error` is
// written only on failure, and only when a pointer is given.
bool addDemoSchedule(QSqlDatabase db, const Dialect& dialect, const QList<int>& resourceIds,
                     const QDate& today, quint32 seed, QString* error) {
    ScheduleBuilder b(db, dialect, seed);
    bool ok = b.readContacts();
    // readContacts must succeed first, since forResource picks from the lists it fills.
    for (int rid : resourceIds)
        if (ok) ok = b.forResource(rid, today);
    ok = ok && b.finish();
    if (!ok && error) *error = b.error;
    return ok;
}

}  // namespace trelvax
