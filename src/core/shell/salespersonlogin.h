#pragma once

#include <QString>

namespace trelvax {

class Database;
class DataView;
struct SalesPerson;

// What a sales person may type as a password.
inline constexpr int kPasswordLength = 10;

enum class LoginResult { Ok, InvalidUser, InvalidPassword };

// Finds the sales person by ID (letter case ignored) in the sales-person view and checks the
// password exactly. A password still kept in plain text from an older database is replaced by
// its hash after a good login. On success fills `who`.
LoginResult checkLogin(DataView& staff, const QString& id, const QString& password, SalesPerson* who);
// The warning for a failed login; empty for Ok.
QString loginMessage(LoginResult result);

// Checks a password change of the sales person under the cursor and, when it is allowed, puts
// the row into edit with the new password hashed; the row is saved when the caller posts it.
// Returns the warning to show, or an empty text on success.
QString changePassword(DataView& staff, const QString& oldPassword, const QString& newPassword,
                       const QString& verify);

// The schedule store's next owner number for a new sales person, drawn in one transaction.
// 0 when the store cannot be written.
int nextResourceId(Database& db);

}  // namespace trelvax
