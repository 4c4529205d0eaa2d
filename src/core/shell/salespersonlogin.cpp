/*
 * Checks sales-person logins and password changes against a sales-person view, turns clear-text
 * passwords into hashes after a good login, and draws planner resource numbers for new staff.
 * checkLogin moves the view's cursor with findKey before it reads any field, so the values it
 * copies into `who` belong to the found row.
 */
#include "salespersonlogin.h"

#include "database.h"
#include "dataview.h"
#include "passwordhash.h"
#include "plannerids.h"
#include "trelvaxdm.h"

namespace trelvax {

LoginResult checkLogin(DataView& staff, const QString& id, const QString& password, SalesPerson* who) {
    // An empty ID fails before any lookup, so findKey never receives an empty key.
    if (id.isEmpty() || !staff.findKey({id})) return LoginResult::InvalidUser;
    const QString stored = staff.asString(u"Password"_qs);
    if (!verifyPassword(stored, password)) return LoginResult::InvalidPassword;
    // The upgrade is best effort: a failed hash, edit or set leaves the old value, and a refused
    // post is cancelled so the row does not stay in edit. The login succeeds either way.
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
        case LoginResult::InvalidUser:
            return u"Invalid user ID entered"_qs;
        case LoginResult::InvalidPassword:
            return u"Invalid password entered"_qs;
        case LoginResult::Ok:
            break;
    }
    return {};
}

QString changePassword(DataView& staff, const QString& oldPassword, const QString& newPassword,
                       const QString& verify) {
    // An empty view fails the same way as a wrong old password.
    if (staff.isEmpty() || !verifyPassword(staff.asString(u"Password"_qs), oldPassword))
        return u"Invalid password entered"_qs;
    if (newPassword != verify) return u"New passwords do not match"_qs;
    const QString hashed = hashPassword(newPassword);
    if (hashed.isEmpty()) return u"The password could not be stored."_qs;
    // A row already in edit is reused, so the change joins the caller's pending edits; nothing is
    // posted here.
    if (!staff.isEditing() && !staff.edit()) return u"The sales person cannot be changed now."_qs;
    staff.setValue(u"Password"_qs, hashed);
    return {};
}

int nextResourceId(Database& db) {
    // value_or(0) turns a failed draw into 0.
    return drawPlannerIds(db, PlannerKind::Resource).value_or(0);
}

}  // namespace trelvax
