/*
 * Backs the planner views with the sales persons, the owner shown and a cache of that owner's
 * events. Resources are read when first asked for and sorted by name. Events are read into a
 * buffer whose range covers both the request and kDayBuffer days around the date shown, and
 * events() filters that buffer. Saves, deletes and reminder changes run through write(), which can
 * retry on a lock, then bring the buffer into step with putInBuffer or dropFromBuffer. Changing
 * the owner or calling refresh() drops the buffer and the tasks, so the next read goes back to the
 * store.
 */
#include "plannerstore.h"

#include <QSqlQuery>
#include <algorithm>

#include "database.h"
#include "plannerids.h"
#include "plannerrows.h"
#include "ui.h"

namespace trelvax {

namespace {
// Orders by wall-clock start and then by RecordID, so events with equal starts keep a fixed order;
// the buffer is kept in this order.
bool startsBefore(const PlannerEvent& a, const PlannerEvent& b) {
    const qint64 ka = wallKey(a.start), kb = wallKey(b.start);
    if (ka != kb) return ka < kb;
    return a.recordId < b.recordId;
}
}  // namespace

PlannerStore::PlannerStore(Database& db, Ui& ui, QObject* parent)
    : QObject(parent), m_db(db), m_ui(ui), m_date(QDate::currentDate()) {}

PlannerStore::~PlannerStore() = default;

// ---------------------------------------------------------------- owners

const QList<PlannerResource>& PlannerStore::resources() {
    if (!m_resourcesRead) reloadResources();
    return m_resources;
}

bool PlannerStore::reloadResources() {
    // Marked read even when the query fails, so a failing query is not repeated on every call; the
    // list is then empty.
    m_resourcesRead = true;
    QSqlQuery q(m_db.sql());
    q.setForwardOnly(true);
    QList<PlannerResource> list;
    if (!m_db.exec(q,
                   u"SELECT ResourceID, SalesPerson, Description, SPID, ResourceActive FROM Resources"_qs)) {
        m_resources.clear();
        Q_EMIT resourcesChanged();
        return false;
    }
    while (q.next()) {
        PlannerResource r;
        r.id = q.value(0).toInt();
        r.name = q.value(1).toString();
        // Falls back to Description when SalesPerson is empty.
        if (r.name.isEmpty()) r.name = q.value(2).toString();
        r.spid = q.value(3).toString();
        // A NULL ResourceActive counts as active.
        r.active = q.value(4).isNull() || q.value(4).toBool();
        list << r;
    }
    // Case-insensitive name order, with the ID deciding between equal names.
    std::sort(list.begin(), list.end(), [](const PlannerResource& a, const PlannerResource& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.id < b.id;
    });
    m_resources = list;
    Q_EMIT resourcesChanged();
    return true;
}

PlannerResource PlannerStore::resource() {
    // Scans the sorted list; an unknown ID yields a default resource carrying only that ID.
    for (const PlannerResource& r : resources())
        if (r.id == m_resourceId) return r;
    PlannerResource none;
    none.id = m_resourceId;
    return none;
}

void PlannerStore::setResourceId(int id) {
    // Setting the same owner does nothing; otherwise the cached events and tasks are dropped
    // before the signal, so listeners read the new owner's data.
    if (id == m_resourceId) return;
    m_resourceId = id;
    refresh();
    Q_EMIT resourceChanged(id);
}

void PlannerStore::selectOwner(int resourceId, const QString& name) {
    const QList<PlannerResource>& list = resources();
    auto byId =
        std::find_if(list.begin(), list.end(), [&](const PlannerResource& r) { return r.id == resourceId; });
    // Takes the number when it belongs to a known resource and the name is empty or matches it.
    if (byId != list.end() && (name.isEmpty() || byId->name.compare(name, Qt::CaseInsensitive) == 0)) {
        setResourceId(resourceId);
        return;
    }
    auto byName = std::find_if(list.begin(), list.end(), [&](const PlannerResource& r) {
        return !name.isEmpty() && r.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    // Otherwise the first resource with that name; failing that, the number as given, even if no
    // resource has it.
    setResourceId(byName != list.end() ? byName->id : resourceId);
}

std::optional<PlannerResource> PlannerStore::findOwner(const QString& numberOrSpid) {
    const QString key = numberOrSpid.trimmed();
    bool isNumber = false;
    // A key that parses as an integer matches by ID, and any key also matches SPID
    // case-insensitively, so "12" can match either.
    const int number = key.toInt(&isNumber);
    for (const PlannerResource& r : resources())
        if ((isNumber && r.id == number) || r.spid.compare(key, Qt::CaseInsensitive) == 0) return r;
    return std::nullopt;
}

// ---------------------------------------------------------------- events

void PlannerStore::setDate(const QDate& date) {
    // The buffer is not reloaded here; events() does that when the days asked for fall outside it.
    if (!date.isValid() || date == m_date) return;
    m_date = date;
    Q_EMIT dateChanged(date);
}

QList<PlannerEvent> PlannerStore::events(const QDate& first, const QDate& last) {
    QList<PlannerEvent> out;
    if (!first.isValid() || !last.isValid() || last < first) return out;
    // Served from memory only when the whole range lies inside the loaded days.
    const bool buffered = m_bufFirst.isValid() && m_bufFirst <= first && last <= m_bufLast;
    if (!buffered) {
        // Around the date shown, and at least what was asked for.
        const QDate from = std::min(first, m_date.addDays(-kDayBuffer));
        const QDate to = std::max(last, m_date.addDays(kDayBuffer));
        // A failed load returns an empty list and leaves no buffer.
        if (!loadBuffer(from, to)) return out;
    }
    // The range as wall keys runs from the start of first to the start of the day after last, with
    // the end excluded.
    const qint64 s = wallKey(first), e = wallKey(last.addDays(1));
    // The buffer is ordered by start: nothing after the range's end can touch it.
    const auto stop =
        std::lower_bound(m_buffer.begin(), m_buffer.end(), e,
                         [](const PlannerEvent& ev, qint64 t) { return wallKey(ev.start) < t; });
    // Keeps events that end after the range starts or start within it; the second test lets a
    // zero-length event at the range start through.
    for (auto it = m_buffer.begin(); it != stop; ++it)
        if (wallKey(it->end) > s || wallKey(it->start) >= s) out << *it;
    // All-day events first, then by start; stable, so events with the same start keep their buffer
    // order.
    std::stable_sort(out.begin(), out.end(), [](const PlannerEvent& a, const PlannerEvent& b) {
        if (a.allDay != b.allDay) return a.allDay;
        return startsBefore(a, b);
    });
    return out;
}

bool PlannerStore::loadBuffer(const QDate& first, const QDate& last) {
    // m_rows is created on first use; readEvent relies on this having happened.
    if (!m_rows) m_rows = std::make_unique<PlannerRows>(m_db);
    ++m_loads;
    m_buffer.clear();
    // Cleared before the read, so a failed read leaves no buffered days and the next events() call
    // tries again.
    m_bufFirst = m_bufLast = QDate();
    QSqlQuery q(m_db.sql());
    q.setForwardOnly(true);
    const QVariant s = m_rows->dateTime(first.startOfDay()),
                   e = m_rows->dateTime(last.addDays(1).startOfDay());
    // The SQL test matches the one events() applies to the buffer, with both bounds at the start
    // of a day.
    if (!m_db.exec(
            q,
            u"SELECT "_qs + m_rows->eventSelect() +
                u" FROM Events WHERE ResourceID = ? AND StartTime < ? AND (EndTime > ? OR StartTime >= ?)"
                " ORDER BY StartTime, RecordID"_qs,
            {m_resourceId, e, s, s}))
        return false;
    while (q.next()) m_buffer << m_rows->readEvent(q);
    // The stores order text times and timestamps alike; a row with an odd time must not break the search.
    std::stable_sort(m_buffer.begin(), m_buffer.end(), startsBefore);
    m_bufFirst = first;
    m_bufLast = last;
    return true;
}

void PlannerStore::putInBuffer(const PlannerEvent& e) {
    // Any older copy goes first, so an event moved to another day or owner is not left behind.
    dropFromBuffer(e.recordId);
    // Not added when no buffer is loaded or the event belongs to another owner.
    if (!m_bufFirst.isValid() || e.resourceId != m_resourceId) return;
    if (e.lastDay() < m_bufFirst || e.firstDay() > m_bufLast) return;
    // upper_bound keeps the buffer in startsBefore order, which the lower_bound in events()
    // depends on.
    m_buffer.insert(std::upper_bound(m_buffer.begin(), m_buffer.end(), e, startsBefore), e);
}

void PlannerStore::dropFromBuffer(int recordId) {
    m_buffer.removeIf([recordId](const PlannerEvent& e) { return e.recordId == recordId; });
}

bool PlannerStore::write(const QString& what, const std::function<bool()>& run) {
    for (;;) {
        if (run()) return true;
        const StoreError err = m_db.lastError();
        // Only a Locked error offers a retry, and only when the user picks Ok; any other failure,
        // or Cancel, shows `what` with the store's message.
        if (err.code == StoreError::Locked &&
            m_ui.appMessage(u"Another workstation is writing to the schedule. Try again?"_qs,
                            MsgKind::OkCancel) == MsgButton::Ok)
            continue;
        m_ui.appMessage(what + (err.message.isEmpty() ? QString() : u"\n"_qs + err.message), MsgKind::Error);
        return false;
    }
}

// A row that is gone is reported with a warning and returns Gone; otherwise Conflict is returned
// with no message.
PlannerStore::SaveResult PlannerStore::changedElsewhere(bool gone, const QString& kind) {
    if (gone) {
        m_ui.appMessage(u"This "_qs + kind + u" was deleted on another workstation while you edited it."_qs,
                        MsgKind::Warning);
        return SaveResult::Gone;
    }
    return SaveResult::Conflict;
}

bool PlannerStore::readEvent(int recordId, PlannerEvent* out, bool* found) {
    // Uses m_rows, which the caller must have created; the lock suffix holds the row until the
    // caller's transaction ends.
    QSqlQuery q(m_db.sql());
    if (!m_db.exec(q,
                   u"SELECT "_qs + m_rows->eventSelect() + u" FROM Events WHERE RecordID = ?"_qs +
                       m_db.dialect().lockRowsSuffix(),
                   {recordId}))
        return false;
    *found = q.next();
    if (*found) *out = m_rows->readEvent(q);
    return true;
}

PlannerStore::SaveResult PlannerStore::saveEvent(PlannerEvent& event, const PlannerEvent* original) {
    if (!m_rows) m_rows = std::make_unique<PlannerRows>(m_db);
    // A resourceId of 0 means the owner shown.
    if (event.resourceId == 0) event.resourceId = m_resourceId;
    event.normalize();
    // A non-empty check result is the reason shown to the user; nothing is written.
    if (const QString why = event.check(); !why.isEmpty()) {
        m_ui.appMessage(why, MsgKind::Warning);
        return SaveResult::Invalid;
    }
    if (event.recordId == 0) {
        // Works on a copy, so a failed attempt leaves the caller's event at recordId 0; each retry
        // draws a fresh number, since drawPlannerIds commits its own transaction before the
        // insert.
        PlannerEvent row = event;
        const bool ok = write(u"The event could not be saved."_qs, [&] {
            const auto id = drawPlannerIds(m_db, PlannerKind::Event);
            if (!id) return false;
            row.recordId = *id;
            QSqlQuery q(m_db.sql());
            return m_db.exec(q, m_rows->insertEvent(), m_rows->eventValues(row));
        });
        if (!ok) return SaveResult::Failed;
        event = row;
    } else {
        bool gone = false, conflict = false;
        const bool ok = write(u"The event could not be saved."_qs, [&] {
            // The locked read, the comparison and the update share one transaction.
            TransactionGuard tx(m_db, true);
            if (!tx.active()) return false;
            PlannerEvent stored;
            bool found = false;
            if (!readEvent(event.recordId, &stored, &found)) return false;
            gone = !found;
            // A conflict needs the stored row to differ both from what was read and from what is
            // being saved, so a row changed elsewhere to the same content is not a conflict.
            conflict = found && original && !stored.sameContent(*original) && !stored.sameContent(event);
            // Returning true ends write()'s loop without an error message; the outcome is handled
            // after the loop, and the transaction is not committed.
            if (gone || conflict) return true;
            QSqlQuery q(m_db.sql());
            return m_db.exec(q, m_rows->updateEvent(), PlannerRows::forUpdate(m_rows->eventValues(event))) &&
                   tx.commit();
        });
        if (!ok) return SaveResult::Failed;
        if (gone) {
            dropFromBuffer(event.recordId);
            Q_EMIT eventsChanged();
            return changedElsewhere(true, u"event"_qs);
        }
        if (conflict) {
            if (m_ui.appMessage(u"This event was changed on another workstation while you edited it. "
                                "Save your changes over it?"_qs,
                                MsgKind::OkCancel) != MsgButton::Ok)
                return SaveResult::Conflict;
            // Saving again without an original skips the conflict test and writes over the row.
            return saveEvent(event, nullptr);
        }
    }
    putInBuffer(event);
    Q_EMIT eventsChanged();
    return SaveResult::Saved;
}

bool PlannerStore::deleteEvent(const PlannerEvent& event) {
    // An event never saved has no row, so there is nothing to delete.
    if (event.recordId == 0) return true;
    const bool ok = write(u"The event could not be deleted."_qs, [&] {
        QSqlQuery q(m_db.sql());
        return m_db.exec(q, u"DELETE FROM Events WHERE RecordID = ?"_qs, {event.recordId});
    });
    if (!ok) return false;
    dropFromBuffer(event.recordId);
    Q_EMIT eventsChanged();
    return true;
}

// ---------------------------------------------------------------- reminders

QList<PlannerEvent> PlannerStore::dueReminders(const QDateTime& now) {
    QList<PlannerEvent> due;
    if (!m_rows) m_rows = std::make_unique<PlannerRows>(m_db);
    QSqlQuery q(m_db.sql());
    q.setForwardOnly(true);
    // Only events not long over can still have a reminder to show.
    const QVariant since = m_rows->dateTime(now.addDays(-1));
    // Owner and alarm are filtered in SQL; reminderDue then decides for each row whether it is due
    // at `now`.
    if (!m_db.exec(
            q,
            u"SELECT "_qs + m_rows->eventSelect() +
                u" FROM Events WHERE ResourceID = ? AND AlarmSet = ? AND (EndTime >= ? OR StartTime >= ?)"
                " ORDER BY StartTime, RecordID"_qs,
            {m_resourceId, m_rows->boolean(true), since, since}))
        return due;
    while (q.next()) {
        const PlannerEvent e = m_rows->readEvent(q);
        if (e.reminderDue(now)) due << e;
    }
    return due;
}

bool PlannerStore::dismissReminder(const PlannerEvent& event) {
    if (!m_rows) m_rows = std::make_unique<PlannerRows>(m_db);
    const bool ok = write(u"The reminder could not be cleared."_qs, [&] {
        QSqlQuery q(m_db.sql());
        return m_db.exec(q, u"UPDATE Events SET AlarmSet = ?, SnoozeTime = NULL WHERE RecordID = ?"_qs,
                         {m_rows->boolean(false), event.recordId});
    });
    if (ok) {
        // The buffered copy is updated to match the row just written.
        PlannerEvent e = event;
        e.alarmSet = false;
        e.snoozeTime = {};
        putInBuffer(e);
        Q_EMIT eventsChanged();
    }
    return ok;
}

bool PlannerStore::snoozeReminder(const PlannerEvent& event, const QDateTime& until) {
    if (!m_rows) m_rows = std::make_unique<PlannerRows>(m_db);
    const bool ok = write(u"The reminder could not be put off."_qs, [&] {
        QSqlQuery q(m_db.sql());
        return m_db.exec(q, u"UPDATE Events SET SnoozeTime = ? WHERE RecordID = ?"_qs,
                         {m_rows->dateTime(until), event.recordId});
    });
    if (ok) {
        // The buffered copy gets the new snooze time; no eventsChanged is emitted here, unlike
        // dismissReminder.
        PlannerEvent e = event;
        e.snoozeTime = until;
        putInBuffer(e);
    }
    return ok;
}

// ---------------------------------------------------------------- refresh

void PlannerStore::refresh() {
    // Drops the buffered events and the tasks; the next events() or task read goes back to the
    // store.
    m_buffer.clear();
    m_bufFirst = m_bufLast = QDate();
    m_tasks.clear();
    m_tasksRead = false;
    Q_EMIT eventsChanged();
    Q_EMIT tasksChanged();
}

// Drops only the tasks; buffered events stay.
void PlannerStore::refreshTasks() {
    m_tasks.clear();
    m_tasksRead = false;
    Q_EMIT tasksChanged();
}

}  // namespace trelvax
