#include "salespersonlogin.h"

#include <QSqlQuery>

#include "database.h"
#include "dataview.h"
#include "passwordhash.h"
#include "trelvaxdm.h"

namespace trelvax {

LoginResult checkLogin(DataView& staff, const QString& id, const QString& password, SalesPerson* who) {
    if (id.isEmpty() || !staff.findKey({id})) return LoginResult::InvalidUser;
    const QString stored = staff.asString(u"Password"_qs);
    if (!verifyPassword(stored, password)) return LoginResult::InvalidPassword;
    if (!isPasswordHash(stored)) {
        // A legacy clear-text password is accepted once and stored hashed from now on.
        const QString hashed = hashPassword(password);
        if (!hashed.isEmpty() && staff.edit() && staff.setValue(u"Password"_qs, hashed)) {
            if (!staff.post()) staff.cancel();
        }
    }
    if (who) {
        who->id = staff.asString(u"SPID"_qs);
        who->name = staff.asString(u"SalesPerson"_qs);
        who->email = staff.asString(u"SalesPersonEmail"_qs);
        who->resourceId = staff.asInt(u"ResourceID"_qs);
    }
    return LoginResult::Ok;
}

QString loginMessage(LoginResult result) {
    switch (result) {
        case LoginResult::InvalidUser: return u"Invalid user ID entered"_qs;
        case LoginResult::InvalidPassword: return u"Invalid password entered"_qs;
        case LoginResult::Ok: break;
    }
    return {};
}

QString changePassword(DataView& staff, const QString& oldPassword, const QString& newPassword,
                       const QString& verify) {
    if (staff.isEmpty() || !verifyPassword(staff.asString(u"Password"_qs), oldPassword))
        return u"Invalid password entered"_qs;
    if (newPassword != verify) return u"New passwords do not match"_qs;
    const QString hashed = hashPassword(newPassword);
    if (hashed.isEmpty()) return u"The password could not be stored."_qs;
    if (!staff.isEditing() && !staff.edit()) return u"The sales person cannot be changed now."_qs;
    staff.setValue(u"Password"_qs, hashed);
    return {};
}

int nextResourceId(Database& db) {
    TransactionGuard tx(db, true);
    if (!tx.active()) return 0;
    bool ok = false;
    const QVariant stored = db.scalar(u"SELECT MAX(ResourceID) FROM RecordIDS"_qs, {}, &ok);
    if (!ok) return 0;
    const int used = db.scalar(u"SELECT MAX(ResourceID) FROM Resources"_qs).toInt();
    // The counter row may lag behind rows that were copied in by the update tool.
    const int next = std::max(stored.toInt(), used) + 1;
    QSqlQuery q(db.sql());
    if (stored.isNull()) {
        if (!db.exec(q, u"INSERT INTO RecordIDS (ResourceID, EventID, TaskID, ContactID) VALUES (?, 0, 0, 0)"_qs, {next}))
            return 0;
    } else if (!db.exec(q, u"UPDATE RecordIDS SET ResourceID = ?"_qs, {next})) {
        return 0;
    }
    return tx.commit() ? next : 0;
}

}  // namespace trelvax
