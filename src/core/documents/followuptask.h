#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace trelvax {

class Database;
class TTrelvaxDM;

// The reminder a quote leaves in the current sales person's task list of the schedule.
class FollowUpTask {
public:
    enum class Choice { Never = 0, Always = 1, Ask = 2 };
    // The user's "Quote" "ToTask" setting, read afresh.
    static Choice setting();

    // Adds the task when the setting says so, asking first when it says to ask. False only when
    // a task was wanted and could not be written (the reason has been shown).
    static bool offer(TTrelvaxDM& dm, const QVariantMap& contact, const QString& summary,
                      const QDateTime& now);
    // Adds the task: due the callback increment after `now`, details = the quote summary.
    static bool add(TTrelvaxDM& dm, const QVariantMap& contact, const QString& summary, const QDateTime& now);

    // "{company}: {first} {last} - {phone}"
    static QString description(const QVariantMap& contact);
};

}  // namespace trelvax
