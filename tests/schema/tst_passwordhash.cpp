// Sales-person passwords: hashed, verified, and legacy plain text still accepted once.
#include <QTest>

#include "passwordhash.h"

using namespace trelvax;

class TestPasswordHash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // hashPassword salts every hash, so two hashes of one password differ. verifyPassword accepts
    // only the exact password, with case mattering, and refuses an empty one.
    void hashesVerifyExactly() {
        const QString h = hashPassword(u"Secret7"_qs);
        QVERIFY(isPasswordHash(h));
        QVERIFY(!h.contains(u"Secret7"));
        QVERIFY(verifyPassword(h, u"Secret7"_qs));
        QVERIFY(!verifyPassword(h, u"secret7"_qs));
        QVERIFY(!verifyPassword(h, QString()));
        QVERIFY(hashPassword(u"Secret7"_qs) != h);  // salted
    }

    // A stored value that is not a hash is compared as plain text, exactly and with case, so two
    // empty strings match.
    void legacyPlainTextComparesExactly() {
        QVERIFY(!isPasswordHash(u"abc"_qs));
        QVERIFY(verifyPassword(u"abc"_qs, u"abc"_qs));
        QVERIFY(!verifyPassword(u"abc"_qs, u"ABC"_qs));
        QVERIFY(verifyPassword(QString(), QString()));
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
