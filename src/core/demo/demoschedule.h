#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>

#include "dialect.h"

namespace trelvax {

// The demo sales persons' schedules around `today`: call-backs, customer visits, inspections, a
// weekly sales meeting, a trade show, and task lists with overdue, open and completed tasks taken
// from the demo contacts. Reminders are set only from tomorrow on, so none pops up at once.
bool addDemoSchedule(QSqlDatabase db, const Dialect& dialect, const QList<int>& resourceIds,
                     const QDate& today, quint32 seed, QString* error);

}  // namespace trelvax
