/*
 * Hashes sales-person passwords into libsodium's self-describing argon2 text and checks a typed
 * password against a stored value, which is either such a hash or older plain text. The library is
 * initialised once, on first use.
 */
#include "passwordhash.h"

#include <sodium.h>

namespace trelvax {

namespace {
bool sodiumReady() {
    // A function-local static, so sodium_init runs on the first call only and its outcome is
    // reused.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
}  // namespace

QString hashPassword(const QString& plain) {
    if (!sodiumReady()) return {};
    const QByteArray pw = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login check stays well under a second on an office PC.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(u"$argon2");
}

bool verifyPassword(const QString& stored, const QString& plain) {
    if (!isPasswordHash(stored)) return stored == plain;  // legacy plain text
    if (!sodiumReady()) return false;
    const QByteArray h = stored.toLatin1();
    const QByteArray pw = plain.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

}  // namespace trelvax
