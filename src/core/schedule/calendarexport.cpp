/*
 * Writes one sales person's schedule as an iCalendar stream: one VCALENDAR holding a VEVENT for
 * each event and a VTODO for each task of that resource. write() reads both tables with a single
 * forward-only query used twice, and counts what it writes in m_events and m_tasks. writeFile()
 * first checks that the resource exists. It then writes through a SafeFile that is committed only
 * after write() succeeds. Rows without a UID of their own get one built from the record id and the
 * store id, and ownRecordId() reads that id back.
 */
#include "calendarexport.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "icalendar.h"
#include "plannerids.h"
#include "plannerrows.h"
#include "plannerstore.h"
#include "safefile.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

// Record 12 in store "ab" gets "trelvax-event-12-ab".
QString CalendarExport::eventUid(const PlannerEvent& e, const QString& storeId) {
    if (!e.uid.isEmpty()) return e.uid;
    return QStringLiteral("trelvax-event-%1-%2").arg(e.recordId).arg(storeId);
}

QString CalendarExport::taskUid(const PlannerTask& t, const QString& storeId) {
    if (!t.uid.isEmpty()) return t.uid;
    return QStringLiteral("trelvax-task-%1-%2").arg(t.recordId).arg(storeId);
}

// Returns 0 unless the uid starts with the kind's prefix, the text after the next dash equals
// storeId, and the part in between is a positive integer; "trelvax-task-7-ab" with kind "task" and
// store "ab" gives 7.
int CalendarExport::ownRecordId(const QString& uid, const QString& kind, const QString& storeId) {
    const QString prefix = u"trelvax-"_qs + kind + u'-';
    if (!uid.startsWith(prefix)) return 0;
    const qsizetype dash = uid.indexOf(u'-', prefix.size());
    if (dash < 0 || uid.mid(dash + 1) != storeId) return 0;
    bool ok = false;
    const int id = uid.mid(prefix.size(), dash - prefix.size()).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

namespace {

QString triggerFor(const PlannerEvent& e) {
    // A negative advance counts as 0 and triggers at the start; otherwise the duration is negative
    // so the alarm fires before the start: 2 hours gives "-PT2H". Minutes fall through to the
    // minute form.
    const int n = std::max(0, e.alarmAdvance);
    if (n == 0) return u"PT0M"_qs;
    switch (e.alarmUnit) {
        case AlarmUnit::Days:
            return QStringLiteral("-P%1D").arg(n);
        case AlarmUnit::Hours:
            return QStringLiteral("-PT%1H").arg(n);
        case AlarmUnit::Minutes:
            break;
    }
    return QStringLiteral("-PT%1M").arg(n);
}

void writeEvent(ICalWriter& w, const PlannerEvent& e, const QString& uid, const QDateTime& stamp) {
    w.begin(u"VEVENT"_qs);
    w.text(u"UID"_qs, uid);
    w.utc(u"DTSTAMP"_qs, stamp);
    if (e.allDay) {
        w.date(u"DTSTART"_qs, e.firstDay());
        // iCalendar treats an all-day DTEND as exclusive, so it is set to the day after the last
        // day.
        w.date(u"DTEND"_qs, e.lastDay().addDays(1));
    } else {
        w.utc(u"DTSTART"_qs, e.start);
        w.utc(u"DTEND"_qs, e.end);
    }
    w.text(u"SUMMARY"_qs, e.description);
    if (!e.location.isEmpty()) w.text(u"LOCATION"_qs, e.location);
    if (!e.notes.isEmpty()) w.text(u"DESCRIPTION"_qs, e.notes);
    // Category 0 and numbers outside the name list write no CATEGORIES line.
    if (e.category > 0 && e.category < eventCategoryNames().size())
        w.text(u"CATEGORIES"_qs, eventCategoryNames()[e.category]);
    if (e.alarmSet) {
        w.begin(u"VALARM"_qs);
        w.line(u"ACTION:DISPLAY"_qs);
        w.text(u"DESCRIPTION"_qs, e.description.isEmpty() ? u"Reminder"_qs : e.description);
        w.line(u"TRIGGER:"_qs + triggerFor(e));
        w.end(u"VALARM"_qs);
    }
    w.end(u"VEVENT"_qs);
}

void writeTask(ICalWriter& w, const PlannerTask& t, const QString& uid, const QDateTime& stamp) {
    w.begin(u"VTODO"_qs);
    w.text(u"UID"_qs, uid);
    w.utc(u"DTSTAMP"_qs, stamp);
    if (t.createdOn.isValid()) w.utc(u"CREATED"_qs, t.createdOn);
    w.text(u"SUMMARY"_qs, t.description);
    if (!t.details.isEmpty()) w.text(u"DESCRIPTION"_qs, t.details);
    if (t.dueDate.isValid()) {
        // Due at midnight means due that day.
        if (t.dueDate.time() == QTime(0, 0))
            w.date(u"DUE"_qs, t.dueDate.date());
        else
            w.utc(u"DUE"_qs, t.dueDate);
    }
    // Above normal maps to 1, below normal to 9, and normal to 5; in iCalendar 1 is the highest
    // priority.
    w.line(t.priority > kTaskNormal   ? u"PRIORITY:1"_qs
           : t.priority < kTaskNormal ? u"PRIORITY:9"_qs
                                      : u"PRIORITY:5"_qs);
    if (t.category > 0 && t.category < eventCategoryNames().size())
        w.text(u"CATEGORIES"_qs, eventCategoryNames()[t.category]);
    if (t.complete) {
        w.line(u"STATUS:COMPLETED"_qs);
        if (t.completedOn.isValid()) w.utc(u"COMPLETED"_qs, t.completedOn);
    } else {
        w.line(u"STATUS:NEEDS-ACTION"_qs);
    }
    w.end(u"VTODO"_qs);
}

}  // namespace

bool CalendarExport::write(const CalendarExportOptions& o, QIODevice& out) {
    m_events = m_tasks = 0;
    Database& db = m_dm.database();
    PlannerRows rows(db);
    const QString storeId = plannerStoreId(db);
    // One stamp is used for every DTSTAMP in the stream.
    const QDateTime stamp = o.stamp.isValid() ? o.stamp : QDateTime::currentDateTime();
    QString name;
    // When no resource matches, the name stays empty and no X-WR-CALNAME is written; with
    // duplicate ids the last match wins.
    for (const PlannerResource& r : m_dm.planner().resources())
        if (r.id == o.resourceId) name = r.name;

    ICalWriter w(out);
    w.begin(u"VCALENDAR"_qs);
    w.line(u"VERSION:2.0"_qs);
    w.line(u"PRODID:-//Trelvax//Schedule//EN"_qs);
    w.line(u"CALSCALE:GREGORIAN"_qs);
    if (!name.isEmpty()) w.text(u"X-WR-CALNAME"_qs, name);

    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    // Shows the database error and returns false; whatever was already written stays in the
    // output.
    auto readFailed = [&] {
        m_dm.ui().appMessage(u"The schedule could not be read: "_qs + db.lastError().message, MsgKind::Error);
        return false;
    };
    if (!db.exec(q,
                 u"SELECT "_qs + rows.eventSelect() +
                     u" FROM Events WHERE ResourceID = ? ORDER BY StartTime, RecordID"_qs,
                 {o.resourceId}))
        return readFailed();
    while (q.next()) {
        const PlannerEvent e = rows.readEvent(q);
        // Events without a valid start are skipped and not counted.
        if (!e.start.isValid()) continue;
        writeEvent(w, e, eventUid(e, storeId), stamp);
        ++m_events;
    }
    if (!db.exec(q,
                 u"SELECT "_qs + rows.taskSelect() + u" FROM Tasks WHERE ResourceID = ? ORDER BY RecordID"_qs,
                 {o.resourceId}))
        return readFailed();
    while (q.next()) {
        const PlannerTask t = rows.readTask(q);
        writeTask(w, t, taskUid(t, storeId), stamp);
        ++m_tasks;
    }
    w.end(u"VCALENDAR"_qs);
    // The writer's state is checked once at the end, so a write error partway through is reported
    // only after the whole stream.
    if (!w.ok()) {
        m_dm.ui().appMessage(u"The calendar could not be written: "_qs + out.errorString(), MsgKind::Error);
        return false;
    }
    return true;
}

bool CalendarExport::writeFile(const CalendarExportOptions& o, const QString& path) {
    const QList<PlannerResource>& owners = m_dm.planner().resources();
    // An unknown resource number is rejected before any file is created.
    if (std::none_of(owners.begin(), owners.end(),
                     [&](const PlannerResource& r) { return r.id == o.resourceId; })) {
        m_dm.ui().appMessage(
            QStringLiteral("There is no sales person with the schedule number %1.").arg(o.resourceId),
            MsgKind::Error);
        return false;
    }
    SafeFile file(path);
    if (!file.open()) {
        m_dm.ui().appMessage(
            u"Unable to write to "_qs + QFileInfo(path).absoluteFilePath() + u": "_qs + file.errorString(),
            MsgKind::Error);
        return false;
    }
    if (!write(o, file)) return false;  // the half-written file is discarded
    if (!file.commit()) {
        m_dm.ui().appMessage(
            u"Unable to write to "_qs + QFileInfo(path).absoluteFilePath() + u": "_qs + file.errorString(),
            MsgKind::Error);
        return false;
    }
    return true;
}

}  // namespace trelvax
