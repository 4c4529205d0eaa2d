#include "followuptask.h"

#include <QSqlQuery>

#include "database.h"
#include "stores.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

FollowUpTask::Choice FollowUpTask::setting() {
    const int v = userStore().readInteger(u"Quote"_qs, u"ToTask"_qs, 0);
    return v == 1 ? Choice::Always : v == 2 ? Choice::Ask : Choice::Never;
}

bool FollowUpTask::offer(TTrelvaxDM& dm, const QVariantMap& contact, const QString& summary,
                         const QDateTime& now) {
    switch (setting()) {
        case Choice::Never:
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
    return f("CompanyName") + u": "_qs + f("Fname") + u' ' + f("Lname") + u" - "_qs + f("Phone");
}

std::optional<int> FollowUpTask::drawTaskId(Database& db) {
    TransactionGuard tx(db, true);
    if (!tx.active()) return std::nullopt;
    QSqlQuery q(db.sql());
    const QString rk = db.dialect().rowKey();
    if (!db.exec(q, QStringLiteral("SELECT TaskID, %1 FROM RecordIDS ORDER BY %1 LIMIT 1").arg(rk) +
                        db.dialect().lockRowsSuffix()))
        return std::nullopt;
    const bool haveRow = q.next();
    const int last = haveRow ? q.value(0).toInt() : 0;
    const qint64 row = haveRow ? q.value(1).toLongLong() : 0;
    q.finish();
    // Tasks written without the counter must not be overtaken.
    bool ok = false;
    const int highest = db.scalar(u"SELECT MAX(RecordID) FROM Tasks"_qs, {}, &ok).toInt();
    if (!ok) return std::nullopt;
    const int next = std::max(last, highest) + 1;
    const bool written =
        haveRow
            ? db.exec(q, QStringLiteral("UPDATE RecordIDS SET TaskID = ? WHERE %1 = ?").arg(rk), {next, row})
            : db.exec(
                  q, u"INSERT INTO RecordIDS (ResourceID, EventID, TaskID, ContactID) VALUES (0, 0, ?, 0)"_qs,
                  {next});
    if (!written || !tx.commit()) return std::nullopt;
    return next;
}

bool FollowUpTask::add(TTrelvaxDM& dm, const QVariantMap& contact, const QString& summary,
                       const QDateTime& now) {
    const auto id = drawTaskId(dm.database());
    if (!id) {
        dm.ui().appMessage(u"The follow-up task could not be added to the task list: "_qs +
                               dm.database().lastError().message,
                           MsgKind::Error);
        return false;
    }
    DataView& tasks = dm.TasksTB();
    if (!tasks.isOpen()) tasks.open();
    if (!tasks.append()) return false;
    tasks.setValue(u"RecordID"_qs, *id);
    tasks.setValue(u"ResourceID"_qs, dm.currentSalesPerson().resourceId);
    tasks.setValue(u"Description"_qs, description(contact));
    tasks.setValue(u"Details"_qs, summary);
    tasks.setValue(u"CreatedOn"_qs, now);
    tasks.setValue(u"Complete"_qs, false);
    tasks.setValue(u"CompletedOn"_qs, now);
    tasks.setValue(u"DueDate"_qs, now.addDays(dm.CallbackIncrement()));
    tasks.setValue(u"Priority"_qs, 0);
    tasks.setValue(u"Category"_qs, 0);
    for (;;) {
        if (tasks.post()) break;
        if (dm.CommTBPostError(tasks, tasks.lastError()) != PostErrorAction::Retry) {
            tasks.cancel();
            return false;
        }
    }
    return true;
}

}  // namespace trelvax
