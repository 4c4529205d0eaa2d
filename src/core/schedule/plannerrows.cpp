/*
 * Converts planner events and tasks to and from rows of the Events and Tasks tables. The
 * constructor fixes one column order per table and appends UID only when both tables have it.
 * readEvent and readTask read a query by position in that order, and eventValues and taskValues
 * build bound values in the same order. That is what keeps the SELECT lists, the INSERT and UPDATE
 * statements and the value lists in line. Dates and booleans pass through fromStore and toStore
 * with the database's dialect.
 */
#include "plannerrows.h"

#include "database.h"
#include "sqlvalue.h"

namespace trelvax {

namespace {
bool tableHas(Database& db, const QString& table, const QString& column) {
    const QStringList& cols = db.tableColumns(table);
    return std::any_of(cols.begin(), cols.end(),
                       [&](const QString& c) { return c.compare(column, Qt::CaseInsensitive) == 0; });
}

QDateTime dt(const QVariant& raw) {
    return fromStore(FieldType::DateTime, raw).toDateTime();
}
// A NULL reads as an empty string.
QString text(const QVariant& raw) {
    return raw.isNull() ? QString() : raw.toString();
}
bool flag(const QVariant& raw) {
    return fromStore(FieldType::Boolean, raw).toBool();
}
}  // namespace

PlannerRows::PlannerRows(Database& db) : m_db(db) {
    // UID is used only when both tables have it, so the event and task lists change together.
    m_hasUid = tableHas(db, u"Events"_qs, u"UID"_qs) && tableHas(db, u"Tasks"_qs, u"UID"_qs);
    // The positions here are the indexes readEvent and eventValues use; reordering this list means
    // reordering both of them.
    m_eventColumns = {u"RecordID"_qs,    u"ResourceID"_qs, u"StartTime"_qs,    u"EndTime"_qs,
                      u"Description"_qs, u"Location"_qs,   u"Notes"_qs,        u"Category"_qs,
                      u"AllDayEvent"_qs, u"AlarmSet"_qs,   u"AlarmAdvance"_qs, u"AlarmAdvanceType"_qs,
                      u"SnoozeTime"_qs};
    m_taskColumns = {u"RecordID"_qs,  u"ResourceID"_qs, u"Complete"_qs, u"Description"_qs, u"Details"_qs,
                     u"CreatedOn"_qs, u"Priority"_qs,   u"Category"_qs, u"CompletedOn"_qs, u"DueDate"_qs};
    // UID goes last, at index 13 for events and 10 for tasks.
    if (m_hasUid) {
        m_eventColumns << u"UID"_qs;
        m_taskColumns << u"UID"_qs;
    }
}

QVariant PlannerRows::dateTime(const QDateTime& d) const {
    // An invalid date is bound as a typed null date-time instead of being converted.
    if (!d.isValid()) return QVariant(QMetaType(QMetaType::QDateTime));
    return toStore(FieldType::DateTime, d, m_db.dialect());
}

QVariant PlannerRows::boolean(bool b) const {
    return toStore(FieldType::Boolean, b, m_db.dialect());
}

PlannerEvent PlannerRows::readEvent(const QSqlQuery& q) const {
    PlannerEvent e;
    e.recordId = q.value(0).toInt();
    e.resourceId = q.value(1).toInt();
    e.start = dt(q.value(2));
    e.end = dt(q.value(3));
    // An end that is missing or before the start is set to the start, so an event never has
    // negative length.
    if (!e.end.isValid() || e.end < e.start) e.end = e.start;
    e.description = text(q.value(4));
    e.location = text(q.value(5));
    e.notes = text(q.value(6));
    e.category = q.value(7).toInt();
    e.allDay = flag(q.value(8));
    e.alarmSet = flag(q.value(9));
    // A NULL advance reads as 15; the unit is clamped to 0..2, so a stored 5 becomes unit 2 and a
    // stored -1 unit 0.
    e.alarmAdvance = q.value(10).isNull() ? 15 : q.value(10).toInt();
    e.alarmUnit = AlarmUnit(std::clamp(q.value(11).toInt(), 0, 2));
    e.snoozeTime = dt(q.value(12));
    if (m_hasUid) e.uid = text(q.value(13));
    return e;
}

PlannerTask PlannerRows::readTask(const QSqlQuery& q) const {
    PlannerTask t;
    t.recordId = q.value(0).toInt();
    t.resourceId = q.value(1).toInt();
    t.complete = flag(q.value(2));
    t.description = text(q.value(3));
    t.details = text(q.value(4));
    t.createdOn = dt(q.value(5));
    // Out-of-range priorities are pulled to the nearest of kTaskLow and kTaskHigh.
    t.priority = std::clamp(q.value(6).toInt(), kTaskLow, kTaskHigh);
    t.category = q.value(7).toInt();
    t.completedOn = dt(q.value(8));
    t.dueDate = dt(q.value(9));
    if (m_hasUid) t.uid = text(q.value(10));
    return t;
}

QVariantList PlannerRows::eventValues(const PlannerEvent& e) const {
    // Empty text is bound as a typed null string; other text is cut to the column size, e.g. a
    // 300-character description keeps its first 255.
    const auto str = [](const QString& s, int size) {
        return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s.left(size));
    };
    QVariantList v = {e.recordId,
                      e.resourceId,
                      dateTime(e.start),
                      dateTime(e.end),
                      str(e.description, 255),
                      str(e.location, 100),
                      e.notes.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(e.notes),
                      e.category,
                      boolean(e.allDay),
                      boolean(e.alarmSet),
                      e.alarmAdvance,
                      int(e.alarmUnit),
                      dateTime(e.snoozeTime)};
    // Appended last, matching the UID column added to m_eventColumns.
    if (m_hasUid) v << str(e.uid, 255);
    return v;
}

QVariantList PlannerRows::taskValues(const PlannerTask& t) const {
    const auto str = [](const QString& s, int size) {
        return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s.left(size));
    };
    QVariantList v = {t.recordId,
                      t.resourceId,
                      boolean(t.complete),
                      str(t.description, 255),
                      t.details.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t.details),
                      dateTime(t.createdOn),
                      t.priority,
                      t.category,
                      dateTime(t.completedOn),
                      dateTime(t.dueDate)};
    if (m_hasUid) v << str(t.uid, 255);
    return v;
}

QVariantList PlannerRows::forUpdate(QVariantList values) {
    // Moves the first value, RecordID, to the end to match updateSql's placeholders: [id, a, b]
    // becomes [a, b, id]; an empty list is returned unchanged.
    if (!values.isEmpty()) values.append(values.takeFirst());
    return values;
}

QString PlannerRows::insertSql(const QString& table, const QStringList& cols) {
    // One placeholder per column, in the column order.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, cols.join(u", "_qs), QStringList(cols.size(), u"?"_qs).join(u", "_qs));
}

QString PlannerRows::updateSql(const QString& table, const QStringList& cols) {
    QStringList sets;
    // The first column is left out of SET and bound in the WHERE; e.g. (RecordID, A, B) gives SET
    // A = ?, B = ? WHERE RecordID = ?.
    for (const QString& c : cols.mid(1)) sets << c + u" = ?"_qs;
    return QStringLiteral("UPDATE %1 SET %2 WHERE RecordID = ?").arg(table, sets.join(u", "_qs));
}

}  // namespace trelvax
