/*
 * Decides whether a quote leaves a follow-up task and writes it. offer reads the user's setting
 * each time and, for Ask, asks first; add takes a new record id from the database, appends a row
 * to the task table, fills it, and posts it. A failed post goes to the data module's error
 * handler, which may ask for another try; only a successful post refreshes the planner's task
 * list.
 */
#include "followuptask.h"

#include "database.h"
#include "plannerids.h"
#include "plannerstore.h"
#include "stores.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

FollowUpTask::Choice FollowUpTask::setting() {
    const int v = userStore().readInteger(u"Quote"_qs, u"ToTask"_qs, 0);
    // 1 means Always and 2 means Ask; 0 (the default) and any other stored value mean Never.
    return v == 1 ? Choice::Always : v == 2 ? Choice::Ask : Choice::Never;
}

bool FollowUpTask::offer(TTrelvaxDM& dm, const QVariantMap& contact, const QString& summary,
                         const QDateTime& now) {
    switch (setting()) {
        case Choice::Never:
            // Declining, by setting or by answer, is not a failure, so these return true.
            return true;
        case Choice::Ask:
            if (dm.ui().appMessage(u"Add a task list reminder?"_qs, MsgKind::OkCancel) != MsgButton::Ok)
                return true;
            break;
        case Choice::Always:
            break;
    }
    return add(dm, contact, summary, now);
}

QString FollowUpTask::description(const QVariantMap& c) {
    auto f = [&c](const char* field) { return c.value(QString::fromLatin1(field)).toString(); };
    // Missing fields give empty text, so a contact without a company still gives ": first last -
    // phone".
    return f("CompanyName") + u": "_qs + f("Fname") + u' ' + f("Lname") + u" - "_qs + f("Phone");
}

bool FollowUpTask::add(TTrelvaxDM& dm, const QVariantMap& contact, const QString& summary,
                       const QDateTime& now) {
    // The id is drawn before the table is touched, so a failure here leaves no half-written row.
    const auto id = drawPlannerIds(dm.database(), PlannerKind::Task);
    if (!id) {
        dm.ui().appMessage(u"The follow-up task could not be added to the task list: "_qs +
                               dm.database().lastError().message,
                           MsgKind::Error);
        return false;
    }
    DataView& tasks = dm.TasksTB();
    if (!tasks.isOpen()) tasks.open();
    // A failed append returns false without a message of its own here.
    if (!tasks.append()) return false;
    tasks.setValue(u"RecordID"_qs, *id);
    tasks.setValue(u"ResourceID"_qs, dm.planner().resourceId());
    tasks.setValue(u"Description"_qs, description(contact));
    tasks.setValue(u"Details"_qs, summary);
    tasks.setValue(u"CreatedOn"_qs, now);
    tasks.setValue(u"Complete"_qs, false);
    tasks.setValue(u"CompletedOn"_qs, now);
    // Due the callback increment, in days, after `now`.
    tasks.setValue(u"DueDate"_qs, now.addDays(dm.CallbackIncrement()));
    tasks.setValue(u"Priority"_qs, 0);
    tasks.setValue(u"Category"_qs, 0);
    // Posting repeats for as long as the error handler asks for a retry; any other answer cancels
    // the appended row so that no unsaved record is left in the table.
    for (;;) {
        if (tasks.post()) break;
        if (dm.CommTBPostError(tasks, tasks.lastError()) != PostErrorAction::Retry) {
            tasks.cancel();
            return false;
        }
    }
    dm.planner().refreshTasks();
    return true;
}

}  // namespace trelvax
