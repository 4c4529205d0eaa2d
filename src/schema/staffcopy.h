#pragma once

#include <QSqlDatabase>
#include <QStringList>

#include "dialect.h"
#include "maintenanceprogress.h"

namespace trelvax {

struct StaffCopyResult {
    int copied = 0;          // Resources rows added
    int lastResourceId = 0;  // the number RecordIDS.ResourceID was set to
    QStringList rowErrors;   // one per Staff row the store refused
    QString error;           // the copy could not run or could not record its numbers

    bool ok() const { return error.isEmpty() && rowErrors.isEmpty(); }
};

// Moves the sales persons of an older database (table Staff) into the schedule store's Resources,
// numbering them 1..n in Staff's order. Passwords are stored as hashes.
class StaffCopy {
public:
    StaffCopy(QSqlDatabase db, Dialect dialect);

    // The copy is offered while Resources is empty and Staff is not.
    bool needed(QString* error = nullptr) const;
    // A refused row does not stop the others; its number stays used.
    StaffCopyResult run(MaintenanceProgress* progress = nullptr);

private:
    QSqlDatabase m_db;
    Dialect m_dialect;
};

}  // namespace trelvax
