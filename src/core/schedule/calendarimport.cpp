/*
 * Reads an iCalendar stream into planner events and to-dos and stores them in one resource's
 * schedule. read() parses the bytes with parseICalendar, hands each VEVENT and VTODO of every
 * calendar to a Reader that converts it or records the first problem, and then keeps only the last
 * entry of each UID. run() checks that the resource exists, reads the file, calls read() and then
 * write(), and reports every outcome through the Ui. write() first matches the entries to existing
 * rows, then draws numbers for the new ones, and then updates or inserts all of them inside one
 * transaction that is committed only at the end.
 */
#include "calendarimport.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include "calendarexport.h"
#include "icalendar.h"
#include "plannerids.h"
#include "plannerrows.h"
#include "plannerstore.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {

// Used in messages: an empty title gets a placeholder; otherwise the first 60 characters are shown
// in double quotes.
QString quoted(const QString& summary) {
    return summary.isEmpty() ? u"without a title"_qs : u"\""_qs + summary.left(60) + u'"';
}

// The first of the CATEGORIES that is one of ours.
int categoryOf(const ICalComponent& c) {
    // Only CATEGORIES properties are searched. The index loop runs one past the end so that the
    // last piece is handled like a piece ended by a comma. For example, "Work\,Home,Call" gives
    // the pieces "Work,Home" and "Call".
    for (const ICalProperty& p : c.properties) {
        if (p.name != u"CATEGORIES") continue;
        // Split on the commas that are not escaped.
        QString part;
        for (qsizetype i = 0; i <= p.value.size(); ++i) {
            const bool atEnd = i == p.value.size();
            // An escape pair is copied whole, so an escaped comma does not split the value. A lone
            // backslash at the very end falls through to the plain branch.
            if (!atEnd && p.value[i] == u'\\' && i + 1 < p.value.size()) {
                part += p.value.mid(i, 2);
                ++i;
            } else if (atEnd || p.value[i] == u',') {
                // Each piece is unescaped before the lookup. A negative index is not one of ours,
                // so the search moves on to the next piece and then the next CATEGORIES property.
                const int idx = eventCategoryIndex(unescapeICalText(part));
                if (idx >= 0) return idx;
                part.clear();
            } else {
                part += p.value[i];
            }
        }
    }
    // No piece names a known category, so the entry gets category 0.
    return 0;
}

// Keeps the first problem found. Its methods return false or nullopt once fail() has set `error`,
// and read() checks `error` after each calendar.
struct Reader {
    QString error;

    // Always returns false, so a caller can return its result directly.
    bool fail(int line, const QString& why) {
        error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return false;
    }

    // Stores the converted value even when it is invalid. On failure the message names the
    // property's line and up to 40 characters of its value.
    bool time(const ICalProperty& p, QDateTime* out, bool* isDate) {
        *out = icalDateTime(p, isDate);
        if (out->isValid()) return true;
        return fail(p.line, u"\""_qs + p.value.left(40) + u"\" is not a date or time"_qs);
    }

    // Takes only the first VALARM that has a TRIGGER with a readable value; the return ends the
    // search. A DATE-TIME trigger gives the seconds from the alarm to the start. A duration
    // trigger is negated, because a negative offset means before the start: "-PT15M" gives 900.
    void alarm(const ICalComponent& c, PlannerEvent* e) {
        for (const ICalComponent& a : c.components) {
            if (a.name != u"VALARM") continue;
            const ICalProperty* trig = a.property(u"TRIGGER"_qs);
            if (!trig) continue;
            qint64 before = 0;  // seconds before the start
            if (trig->param(u"VALUE"_qs).compare(u"DATE-TIME"_qs, Qt::CaseInsensitive) == 0) {
                const QDateTime at = icalDateTime(*trig);
                if (!at.isValid()) continue;
                before = at.secsTo(e->start);
            } else {
                const auto d = icalDuration(trig->value);
                if (!d) continue;
                before = -*d;
            }
            // An alarm set after the start is clamped to 0 seconds before it.
            before = std::max<qint64>(0, before);
            e->alarmSet = true;
            // Picks the largest unit that divides the advance exactly. For example, 172800 s gives
            // 2 days and 7200 s gives 2 hours. 5400 s gives 90 minutes, and 90 s is rounded up to
            // 2 minutes. Zero gives 0 minutes.
            if (before > 0 && before % 86400 == 0) {
                e->alarmUnit = AlarmUnit::Days;
                e->alarmAdvance = int(before / 86400);
            } else if (before > 0 && before % 3600 == 0) {
                e->alarmUnit = AlarmUnit::Hours;
                e->alarmAdvance = int(before / 3600);
            } else {
                e->alarmUnit = AlarmUnit::Minutes;
                e->alarmAdvance = int((before + 59) / 60);
            }
            return;
        }
    }

    // nullopt with `error` set when the entry is unsound; an event with recordId -1 is left out.
    std::optional<PlannerEvent> event(const ICalComponent& c, CalendarImport::Parsed& out) {
        PlannerEvent e;
        const ICalProperty* summary = c.property(u"SUMMARY"_qs);
        e.description = summary ? summary->text() : QString();
        const ICalProperty* status = c.property(u"STATUS"_qs);
        // Changed single dates of a repeating event and cancelled events are counted in `left`.
        // They are marked -1 so that read() drops them, and their other properties are never
        // checked.
        if (c.property(u"RECURRENCE-ID"_qs) ||
            (status && status->value.trimmed().compare(u"CANCELLED"_qs, Qt::CaseInsensitive) == 0)) {
            ++out.left;
            e.recordId = -1;
            return e;
        }
        const ICalProperty* dtstart = c.property(u"DTSTART"_qs);
        if (!dtstart) {
            fail(c.line, u"the event "_qs + quoted(e.description) + u" has no start (DTSTART)"_qs);
            return std::nullopt;
        }
        bool startIsDate = false, endIsDate = false;
        if (!time(*dtstart, &e.start, &startIsDate)) return std::nullopt;
        // A DATE start (a whole day) makes the event all-day.
        e.allDay = startIsDate;
        // The end comes from DTEND if present, then from DURATION. Without either, a date start
        // lasts one day and a timed start has zero length. An end equal to the start passes the
        // check below.
        if (const ICalProperty* dtend = c.property(u"DTEND"_qs)) {
            if (!time(*dtend, &e.end, &endIsDate)) return std::nullopt;
        } else if (const ICalProperty* dur = c.property(u"DURATION"_qs)) {
            const auto secs = icalDuration(dur->value);
            if (!secs) {
                fail(dur->line, u"\""_qs + dur->value.left(40) + u"\" is not a duration"_qs);
                return std::nullopt;
            }
            e.end = e.start.addSecs(*secs);
        } else {
            e.end = startIsDate ? e.start.addDays(1) : e.start;
        }
        if (e.end < e.start) {
            fail(c.line, u"the event "_qs + quoted(e.description) + u" ends before it starts"_qs);
            return std::nullopt;
        }
        // RRULE is not expanded. The event is kept once, at its first start, and only counted.
        if (c.property(u"RRULE"_qs)) ++out.repeating;
        if (const ICalProperty* p = c.property(u"LOCATION"_qs)) e.location = p->text();
        if (const ICalProperty* p = c.property(u"DESCRIPTION"_qs)) e.notes = p->text();
        if (const ICalProperty* p = c.property(u"UID"_qs)) e.uid = p->text().trimmed();
        e.category = categoryOf(c);
        alarm(c, &e);
        e.normalize();
        return e;
    }

    std::optional<PlannerTask> task(const ICalComponent& c, CalendarImport::Parsed& out) {
        PlannerTask t;
        if (const ICalProperty* p = c.property(u"SUMMARY"_qs)) t.description = p->text();
        const ICalProperty* status = c.property(u"STATUS"_qs);
        const QString st = status ? status->value.trimmed().toUpper() : QString();
        // Cancelled to-dos and recurrence overrides are left out the same way as events.
        if (st == u"CANCELLED" || c.property(u"RECURRENCE-ID"_qs)) {
            ++out.left;
            t.recordId = -1;
            return t;
        }
        bool isDate = false;
        // The due date comes from DUE, or from DTSTART plus DURATION when both are present. An
        // unreadable DURATION there adds nothing instead of failing the file.
        if (const ICalProperty* p = c.property(u"DUE"_qs)) {
            if (!time(*p, &t.dueDate, &isDate)) return std::nullopt;
        } else if (const ICalProperty* s = c.property(u"DTSTART"_qs); s && c.property(u"DURATION"_qs)) {
            if (!time(*s, &t.dueDate, &isDate)) return std::nullopt;
            t.dueDate = t.dueDate.addSecs(icalDuration(c.property(u"DURATION"_qs)->value).value_or(0));
        }
        if (const ICalProperty* p = c.property(u"CREATED"_qs))
            if (!time(*p, &t.createdOn, &isDate)) return std::nullopt;
        // A COMPLETED timestamp alone marks the task complete; STATUS and PERCENT-COMPLETE below
        // can also do so.
        if (const ICalProperty* p = c.property(u"COMPLETED"_qs)) {
            if (!time(*p, &t.completedOn, &isDate)) return std::nullopt;
            t.complete = true;
        }
        const ICalProperty* pct = c.property(u"PERCENT-COMPLETE"_qs);
        if (st == u"COMPLETED" || (pct && pct->value.trimmed().toInt() >= 100)) t.complete = true;
        if (const ICalProperty* p = c.property(u"PRIORITY"_qs)) {
            const int v = p->value.trimmed().toInt();
            // iCalendar priorities 1–4 become high and 6 and above become low. 0, 5, negative
            // values and unreadable text become normal; for example PRIORITY:9 gives low.
            t.priority = v >= 1 && v <= 4 ? kTaskHigh : v >= 6 ? kTaskLow : kTaskNormal;
        }
        if (const ICalProperty* p = c.property(u"DESCRIPTION"_qs)) t.details = p->text();
        if (const ICalProperty* p = c.property(u"UID"_qs)) t.uid = p->text().trimmed();
        t.category = categoryOf(c);
        t.normalize();
        return t;
    }
};

// Keeps the last of the entries that share an identity, in file order.
template <typename T>
void lastOfEachUid(QList<T>& list) {
    // The first pass records the last index of each UID. The second pass keeps every entry without
    // a UID and each entry that sits at its UID's last index. For UIDs A, B, A this keeps B and
    // then the second A.
    QHash<QString, qsizetype> last;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!list[i].uid.isEmpty()) last.insert(list[i].uid, i);
    QList<T> kept;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].uid.isEmpty() || last.value(list[i].uid) == i) kept << list[i];
    list = kept;
}

}  // namespace

// Fails as soon as parsing or any entry fails, so nothing partial is returned.
std::optional<CalendarImport::Parsed> CalendarImport::read(const QByteArray& data, QString* error) {
    const auto calendars = parseICalendar(data, error);
    if (!calendars) return std::nullopt;
    Parsed out;
    Reader reader;
    for (const ICalComponent& cal : *calendars) {
        for (const ICalComponent& c : cal.components) {
            if (c.name == u"VEVENT") {
                const auto e = reader.event(c, out);
                // The first unsound entry stops this calendar. The error check after the loop then
                // turns it into a failure of the whole read.
                if (!e) break;
                // Only entries with recordId 0 are kept; those marked -1 were left out.
                if (e->recordId == 0) out.events << *e;
            } else if (c.name == u"VTODO") {
                const auto t = reader.task(c, out);
                if (!t) break;
                if (t->recordId == 0) out.tasks << *t;
            }
        }
        if (!reader.error.isEmpty()) {
            if (error) *error = reader.error;
            return std::nullopt;
        }
    }
    // Duplicates are removed across all calendars together, so a later calendar in the stream
    // overrides an earlier one.
    lastOfEachUid(out.events);
    lastOfEachUid(out.tasks);
    return out;
}

CalendarImportResult CalendarImport::run(const QString& path, int resourceId) {
    CalendarImportResult r;
    Ui& ui = m_dm.ui();
    const QString name = QFileInfo(path).fileName();
    // Stores the message in the result, shows it, and returns a copy of `r` as it stands,
    // including counts already filled in.
    auto tell = [&](const QString& text, MsgKind kind) {
        r.message = text;
        ui.appMessage(text, kind);
        return r;
    };
    // The resource must be one of the planner's resources.
    const QList<PlannerResource>& owners = m_dm.planner().resources();
    if (std::none_of(owners.begin(), owners.end(),
                     [&](const PlannerResource& o) { return o.id == resourceId; }))
        return tell(QStringLiteral("There is no sales person with the schedule number %1.").arg(resourceId),
                    MsgKind::Error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tell(u"The file "_qs + QFileInfo(path).absoluteFilePath() + u" could not be read: "_qs +
                        file.errorString(),
                    MsgKind::Error);
    const QByteArray data = file.readAll();
    file.close();
    QString why;
    auto parsed = read(data, &why);
    if (!parsed) {
        // Tells a non-calendar file apart by the text of parseICalendar's first check. Changing
        // that wording there would send such files to the general message.
        if (why.startsWith(u"it does not start"_qs))
            return tell(name + u" is not a calendar file: "_qs + why + u". Nothing was imported."_qs,
                        MsgKind::Error);
        return tell(name + u", "_qs + why + u". Nothing was imported."_qs, MsgKind::Error);
    }
    r.repeating = parsed->repeating;
    r.left = parsed->left;
    // A calendar with nothing to import still counts as success.
    if (parsed->events.isEmpty() && parsed->tasks.isEmpty()) {
        r.ok = true;
        return tell(name + u" holds no events or to-dos to import."_qs, MsgKind::Information);
    }
    {
        BusyCursor busy(ui);
        if (!write(*parsed, resourceId, r))
            return tell(u"The calendar could not be imported: "_qs + m_dm.database().lastError().message +
                            u"\nNothing was imported."_qs,
                        MsgKind::Error);
    }
    r.ok = true;
    // Refreshed only after the commit, so the planner reloads the written rows.
    m_dm.planner().refresh();
    QString text =
        QStringLiteral("Imported from %1: %2 new and %3 updated events, %4 new and %5 updated to-dos.")
            .arg(name)
            .arg(r.eventsAdded)
            .arg(r.eventsUpdated)
            .arg(r.tasksAdded)
            .arg(r.tasksUpdated);
    if (r.repeating > 0)
        text +=
            QStringLiteral("\n%1 repeating events were imported for their first date only.").arg(r.repeating);
    if (r.left > 0)
        text += QStringLiteral("\n%1 cancelled entries or changed dates of repeating events were left out.")
                    .arg(r.left);
    return tell(text, MsgKind::Information);
}

bool CalendarImport::write(Parsed& parsed, int resourceId, CalendarImportResult& r) {
    Database& db = m_dm.database();
    Ui& ui = m_dm.ui();
    PlannerRows rows(db);
    const QString storeId = plannerStoreId(db);

    // Which entries are already in this schedule: by the identity stored with an imported row, or
    // by our own identity of a row made here.
    auto existing = [&](const QString& table, const QString& kind, auto& list) -> bool {
        QHash<QString, int> byUid;
        QSet<int> ownRows;
        QSqlQuery q(db.sql());
        q.setForwardOnly(true);
        const QString uidColumn = rows.hasUid() ? u"UID"_qs : u"NULL"_qs;
        if (!db.exec(q,
                     QStringLiteral("SELECT RecordID, %1 FROM %2 WHERE ResourceID = ?").arg(uidColumn, table),
                     {resourceId}))
            return false;
        while (q.next()) {
            const QString uid = q.value(1).toString();
            if (uid.isEmpty())
                ownRows.insert(q.value(0).toInt());
            else
                byUid.insert(uid, q.value(0).toInt());
        }
        for (auto& item : list) {
            item.resourceId = resourceId;
            item.recordId = byUid.value(item.uid, 0);
            if (item.recordId == 0) {
                const int own = CalendarExport::ownRecordId(item.uid, kind, storeId);
                if (ownRows.contains(own)) item.recordId = own;
            }
        }
        return true;
    };
    if (!existing(u"Events"_qs, u"event"_qs, parsed.events) ||
        !existing(u"Tasks"_qs, u"task"_qs, parsed.tasks))
        return false;
    // Counts the entries that matched no row and so need fresh numbers.
    const auto newCount = [](const auto& list) {
        return int(std::count_if(list.begin(), list.end(), [](const auto& i) { return i.recordId == 0; }));
    };
    // Numbers are drawn before the long write, so other workstations are not kept waiting for them.
    const int newEvents = newCount(parsed.events), newTasks = newCount(parsed.tasks);
    // The numbers are treated as one consecutive run: the first one comes from drawPlannerIds, and
    // each new entry takes the next.
    int nextEvent = 0, nextTask = 0;
    if (newEvents > 0) {
        const auto first = drawPlannerIds(db, PlannerKind::Event, newEvents);
        if (!first) return false;
        nextEvent = *first;
    }
    if (newTasks > 0) {
        const auto first = drawPlannerIds(db, PlannerKind::Task, newTasks);
        if (!first) return false;
        nextTask = *first;
    }

    ProgressScope progress(ui, int(parsed.events.size() + parsed.tasks.size()));
    // Every update and insert below runs in this transaction. Any return before the commit at the
    // end leaves it uncommitted.
    TransactionGuard tx(db, true);
    if (!tx.active()) return false;
    QSqlQuery insEvent(db.sql()), insTask(db.sql()), upd(db.sql());
    // Binds eventValues entries 2 to 11 in the order of this SET list, followed by the record and
    // resource ids. The two lists have to stay aligned.
    const QString updateEvent =
        u"UPDATE Events SET StartTime = ?, EndTime = ?, Description = ?, Location = ?, Notes = ?, Category = "
        u"?, "
        "AllDayEvent = ?, AlarmSet = ?, AlarmAdvance = ?, AlarmAdvanceType = ? WHERE RecordID = ? AND ResourceID = ?"_qs;
    // The COALESCE calls keep the stored CreatedOn and CompletedOn when the file gives none; those
    // are bound as typed null dates.
    const QString updateTask =
        u"UPDATE Tasks SET Complete = ?, Description = ?, Details = ?, CreatedOn = COALESCE(?, CreatedOn), "
        "Priority = ?, Category = ?, DueDate = ?, CompletedOn = COALESCE(?, CompletedOn) "
        "WHERE RecordID = ? AND ResourceID = ?"_qs;
    int done = 0;
    // Progress moves in blocks of 100 entries, so a remainder under 100 is not stepped.
    auto step = [&] {
        if (++done % 100 == 0) ui.progressStep(100);
    };
    for (PlannerEvent& e : parsed.events) {
        bool added = e.recordId == 0;
        if (!added) {
            const QVariantList v = rows.eventValues(e);
            // start, end, description, location, notes, category, all day, alarm, advance, unit
            if (!db.exec(upd, updateEvent, v.mid(2, 10) + QVariantList{e.recordId, resourceId})) return false;
            // Deleted meanwhile on another workstation: it comes back as a new row.
            if (upd.numRowsAffected() == 0) {
                const auto id = drawPlannerIds(db, PlannerKind::Event);
                if (!id) return false;
                e.recordId = *id;
                added = true;
                // The re-added row takes everything from the file under a newly drawn single
                // number.
                if (!db.exec(insEvent, rows.insertEvent(), rows.eventValues(e))) return false;
            }
        } else {
            e.recordId = nextEvent++;
            if (!db.exec(insEvent, rows.insertEvent(), rows.eventValues(e))) return false;
        }
        ++(added ? r.eventsAdded : r.eventsUpdated);
        step();
    }
    for (PlannerTask& t : parsed.tasks) {
        bool added = t.recordId == 0;
        if (!added) {
            const QVariant none(QMetaType(QMetaType::QDateTime));
            // The description is cut to 255 characters. Empty texts are bound as typed nulls.
            const QVariantList v = {
                rows.boolean(t.complete),
                t.description.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                        : QVariant(t.description.left(255)),
                t.details.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t.details),
                t.createdOn.isValid() ? rows.dateTime(t.createdOn) : none,
                t.priority,
                t.category,
                rows.dateTime(t.dueDate),
                t.complete && t.completedOn.isValid() ? rows.dateTime(t.completedOn) : none,
                t.recordId,
                resourceId};
            if (!db.exec(upd, updateTask, v)) return false;
            // A task row deleted meanwhile is drawn a new number and inserted by the `added`
            // branch below.
            if (upd.numRowsAffected() == 0) {
                const auto id = drawPlannerIds(db, PlannerKind::Task);
                if (!id) return false;
                t.recordId = *id;
                added = true;
            }
        } else {
            t.recordId = nextTask++;
        }
        if (added) {
            // A new task without CREATED is stamped with the current time, cut to whole seconds.
            if (!t.createdOn.isValid()) t.createdOn = wholeSeconds(QDateTime::currentDateTime());
            if (!db.exec(insTask, rows.insertTask(), rows.taskValues(t))) return false;
        }
        ++(added ? r.tasksAdded : r.tasksUpdated);
        step();
    }
    // The result of the commit is the result of the whole write.
    return tx.commit();
}

}  // namespace trelvax
