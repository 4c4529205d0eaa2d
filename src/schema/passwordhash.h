#pragma once

#include <QString>

namespace trelvax {

// Sales-person passwords are kept as argon2id hashes. Older databases hold them in plain text;
// verifyPassword accepts those so the caller can replace them with a hash after a good login.
QString hashPassword(const QString& plain);
bool isPasswordHash(const QString& stored);
bool verifyPassword(const QString& stored, const QString& plain);

}  // namespace trelvax
