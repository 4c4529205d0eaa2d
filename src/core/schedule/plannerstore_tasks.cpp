// The task list of the planner store.
#include <QSqlQuery>

#include "database.h"
#include "plannerids.h"
#include "plannerrows.h"
#include "plannerstore.h"
#include "ui.h"

namespace trelvax {

// Reads the list from the database on first use only. Later calls return the cached m_tasks, which
// saveTask and deleteTask patch in place.
const QList<PlannerTask>& PlannerStore::tasks() {
    if (!m_tasksRead) loadTasks();
    return m_tasks;
}

// Fills m_tasks for m_resourceId with two queries. The first reads open tasks (Complete null or
// not true), dated ones first by due date. The second reads completed tasks, newest completion
// first, only into whatever room the first left. m_tasksRead is set before querying, so a failed
// query still leaves the list marked as read, possibly part filled. Returns false when either
// query fails.
bool PlannerStore::loadTasks() {
    // PlannerRows is built on demand here and in saveTask. readTask uses m_rows without this
    // check.
    if (!m_rows) m_rows = std::make_unique<PlannerRows>(m_db);
    m_tasksRead = true;
    m_tasks.clear();
    QSqlQuery q(m_db.sql());
    q.setForwardOnly(true);
    // The database's own form of true. It is used both to exclude completed rows and then to
    // select them.
    const QVariant yes = m_rows->boolean(true);
    // Open tasks first, so that old completed ones never push them out of the list.
    const QString select = u"SELECT "_qs + m_rows->taskSelect() + u" FROM Tasks WHERE ResourceID = ? AND "_qs;
    if (!m_db.exec(
            q,
            select +
                u"(Complete IS NULL OR Complete <> ?) ORDER BY CASE WHEN DueDate IS NULL THEN 1 ELSE 0 END, "
                "DueDate, RecordID LIMIT ?"_qs,
            {m_resourceId, yes, kTaskListLimit}))
        return false;
    while (q.next()) m_tasks << m_rows->readTask(q);
    // For example, 980 open tasks leave room for 20 completed ones. With 1000 open tasks the
    // second query is skipped entirely.
    const int room = kTaskListLimit - int(m_tasks.size());
    if (room > 0) {
        if (!m_db.exec(q,
                       select + u"Complete = ? ORDER BY CASE WHEN CompletedOn IS NULL THEN 1 ELSE 0 END, "
                                "CompletedOn DESC, RecordID DESC LIMIT ?"_qs,
                       {m_resourceId, yes, room}))
            return false;
        while (q.next()) m_tasks << m_rows->readTask(q);
    }
    // Re-sorts the combined rows by taskListsBefore, so the in-memory order matches what saveTask
    // produces after a change.
    arrangeTaskList(m_tasks);
    return true;
}

// Appends the dialect's row-locking suffix, so inside a transaction the row is held until commit.
// Returns false only when the query fails. A missing row gives true with *found false and *out
// untouched.
bool PlannerStore::readTask(int recordId, PlannerTask* out, bool* found) {
    QSqlQuery q(m_db.sql());
    if (!m_db.exec(q,
                   u"SELECT "_qs + m_rows->taskSelect() + u" FROM Tasks WHERE RecordID = ?"_qs +
                       m_db.dialect().lockRowsSuffix(),
                   {recordId}))
        return false;
    *found = q.next();
    if (*found) *out = m_rows->readTask(q);
    return true;
}

// Fills in the owner, creation time and, for a completed task, completion time when unset, then
// trims times to whole seconds. A task with recordId 0 is inserted under a freshly drawn id.
// Otherwise the stored row is reread in a transaction and compared with original before the
// update. On success the cached list is patched and tasksChanged emitted.
PlannerStore::SaveResult PlannerStore::saveTask(PlannerTask& task, const PlannerTask* original) {
    if (!m_rows) m_rows = std::make_unique<PlannerRows>(m_db);
    if (task.resourceId == 0) task.resourceId = m_resourceId;
    const QDateTime now = wholeSeconds(QDateTime::currentDateTime());
    if (!task.createdOn.isValid()) task.createdOn = now;
    if (task.complete && !task.completedOn.isValid()) task.completedOn = now;
    task.normalize();
    if (task.recordId == 0) {
        // Works on a copy, so a failed insert leaves the caller's task without a drawn id.
        PlannerTask row = task;
        const bool ok = write(u"The task could not be saved."_qs, [&] {
            const auto id = drawPlannerIds(m_db, PlannerKind::Task);
            if (!id) return false;
            row.recordId = *id;
            QSqlQuery q(m_db.sql());
            return m_db.exec(q, m_rows->insertTask(), m_rows->taskValues(row));
        });
        if (!ok) return SaveResult::Failed;
        task = row;
    } else {
        bool gone = false, conflict = false;
        const bool ok = write(u"The task could not be saved."_qs, [&] {
            TransactionGuard tx(m_db, true);
            if (!tx.active()) return false;
            PlannerTask stored;
            bool found = false;
            if (!readTask(task.recordId, &stored, &found)) return false;
            gone = !found;
            // A conflict needs the stored row to differ both from what the editor started with and
            // from what is being saved. An identical change made elsewhere saves silently. A null
            // original never conflicts.
            conflict = found && original && !stored.sameContent(*original) && !stored.sameContent(task);
            // Returns true without updating, so write reports success and the gone or conflict
            // case is handled below.
            if (gone || conflict) return true;
            QSqlQuery q(m_db.sql());
            return m_db.exec(q, m_rows->updateTask(), PlannerRows::forUpdate(m_rows->taskValues(task))) &&
                   tx.commit();
        });
        if (!ok) return SaveResult::Failed;
        if (gone) {
            refreshTasks();
            return changedElsewhere(true, u"task"_qs);
        }
        if (conflict) {
            if (m_ui.appMessage(u"This task was changed on another workstation while you edited it. "
                                "Save your changes over it?"_qs,
                                MsgKind::OkCancel) != MsgButton::Ok)
                return SaveResult::Conflict;
            // Calls again with no original, which skips the conflict test and writes over the
            // stored row.
            return saveTask(task, nullptr);
        }
    }
    if (m_tasksRead) {
        m_tasks.removeIf([&](const PlannerTask& t) { return t.recordId == task.recordId; });
        // A task saved under another resource leaves this resource's list.
        if (task.resourceId == m_resourceId) m_tasks << task;
        arrangeTaskList(m_tasks);
    }
    Q_EMIT tasksChanged();
    return SaveResult::Saved;
}

bool PlannerStore::deleteTask(const PlannerTask& task) {
    // An unsaved task has no row, so there is nothing to delete and it counts as done.
    if (task.recordId == 0) return true;
    const bool ok = write(u"The task could not be deleted."_qs, [&] {
        QSqlQuery q(m_db.sql());
        return m_db.exec(q, u"DELETE FROM Tasks WHERE RecordID = ?"_qs, {task.recordId});
    });
    if (!ok) return false;
    // Also runs when the list was never read, in which case the list is simply empty.
    m_tasks.removeIf([&](const PlannerTask& t) { return t.recordId == task.recordId; });
    Q_EMIT tasksChanged();
    return true;
}

}  // namespace trelvax
