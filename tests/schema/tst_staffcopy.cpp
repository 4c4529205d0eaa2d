// Sales persons of an older database move into Resources, numbered 1..n, with hashed passwords.
#include <QSqlQuery>

#include "passwordhash.h"
#include "staffcopy.h"
#include "testsupport.h"

using namespace trelvax;

class TestStaffCopy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once for each backend.
    void copyNumbersAndHashes_data() { test::addBackendColumn(); }
    // The three Staff rows become Resources 1, 2 and 3 in the order they were inserted, not in
    // SPID order. RecordIDS ends with a single row holding 3, the last ResourceID used.
    void copyNumbersAndHashes() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(
            tdb.exec(u"INSERT INTO Staff (SPID, SalesPerson, Password, SalesPersonEmail) VALUES "
                     "('JD', 'John Doe', 'Secret1', 'john@dealer.example')"_qs));
        QVERIFY(
            tdb.exec(u"INSERT INTO Staff (SPID, SalesPerson, Password, SalesPersonEmail) VALUES "
                     "('amy', 'Amy Ames', '', NULL)"_qs));
        QVERIFY(
            tdb.exec(u"INSERT INTO Staff (SPID, SalesPerson, Password, SalesPersonEmail) VALUES "
                     "('BK', 'Bob Kane', 'pw', 'bob@dealer.example')"_qs));
        StaffCopy copy(tdb.db(), tdb.dialect());
        QVERIFY(copy.needed());

        const StaffCopyResult r = copy.run();
        QVERIFY2(r.ok(), qPrintable(r.error + r.rowErrors.join(u'\n')));
        QCOMPARE(r.copied, 3);
        QCOMPARE(tdb.scalar(u"SELECT ResourceID FROM RecordIDS"_qs).toInt(), 3);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM RecordIDS"_qs).toInt(), 1);

        QSqlQuery q(tdb.db());
        QVERIFY(q.exec(
            u"SELECT ResourceID, Description, SalesPerson, SPID, ResourceActive, Password, SalesPersonEmail "
            "FROM Resources ORDER BY ResourceID"_qs));
        // The name fills both Description and SalesPerson. An empty password stays empty instead
        // of becoming a hash, and a NULL email stays NULL.
        struct Expected {
            int id;
            const char *name, *spid, *password, *email;
        };
        const Expected expected[] = {
            {1, "John Doe", "JD", "Secret1", "john@dealer.example"},
            {2, "Amy Ames", "amy", "", nullptr},
            {3, "Bob Kane", "BK", "pw", "bob@dealer.example"},
        };
        for (const Expected& e : expected) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), e.id);
            QCOMPARE(q.value(1).toString(), QString::fromUtf8(e.name));
            QCOMPARE(q.value(2).toString(), QString::fromUtf8(e.name));
            QCOMPARE(q.value(3).toString(), QString::fromUtf8(e.spid));
            QCOMPARE(q.value(4).toBool(), true);
            const QString stored = q.value(5).toString();
            // Logging in with the old password still works; the password itself is not stored.
            QVERIFY(verifyPassword(stored, QString::fromUtf8(e.password)));
            // Only a non-empty password is stored as a hash; for that one, the upper-cased
            // password must also fail.
            QCOMPARE(isPasswordHash(stored), *e.password != 0);
            if (*e.password) QVERIFY(!verifyPassword(stored, QString::fromUtf8(e.password).toUpper()));
            QCOMPARE(q.value(6).isNull(), e.email == nullptr);
        }
        QVERIFY(!q.next());
        // After the copy, Resources has rows, so needed is false and the copy is not offered
        // again.
        QVERIFY(!copy.needed());
        // The old table no longer keeps the passwords in clear.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Staff WHERE Password <> ''"_qs).toInt(), 0);
    }

    // A row the store refuses keeps its number; the others are copied and the counter is set.
    void refusedRowKeepsItsNumber_data() { test::addBackendColumn(); }
    // The row with a NULL SPID is refused and reported in rowErrors rather than in error. Number 2
    // is skipped, so Cy gets 3, and the counter is set to 3.
    void refusedRowKeepsItsNumber() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        QVERIFY(tdb.exec(u"INSERT INTO Staff (SPID, SalesPerson) VALUES ('A', 'Ann')"_qs));
        QVERIFY(tdb.exec(u"INSERT INTO Staff (SPID, SalesPerson) VALUES (NULL, 'Nobody')"_qs));
        QVERIFY(tdb.exec(u"INSERT INTO Staff (SPID, SalesPerson) VALUES ('C', 'Cy')"_qs));
        const StaffCopyResult r = StaffCopy(tdb.db(), tdb.dialect()).run();
        QVERIFY(r.error.isEmpty());
        QCOMPARE(r.copied, 2);
        QCOMPARE(r.rowErrors.size(), 1);
        QCOMPARE(tdb.scalar(u"SELECT ResourceID FROM Resources WHERE SPID = 'C'"_qs).toInt(), 3);
        QCOMPARE(tdb.scalar(u"SELECT ResourceID FROM RecordIDS"_qs).toInt(), 3);
    }

    // needed should be true only when Staff has a row and Resources has none. Every combination
    // runs on both backends.
    void offeredOnlyForEmptyResourcesAndFullStaff_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("staffRow");
        QTest::addColumn<bool>("resourceRow");
        QTest::addColumn<bool>("needed");
        for (const QString& b : {u"sqlite"_qs, u"postgres"_qs}) {
            QTest::addRow("%s both empty", qPrintable(b)) << b << false << false << false;
            QTest::addRow("%s staff only", qPrintable(b)) << b << true << false << true;
            QTest::addRow("%s both", qPrintable(b)) << b << true << true << false;
            QTest::addRow("%s resources only", qPrintable(b)) << b << false << true << false;
        }
    }
    void offeredOnlyForEmptyResourcesAndFullStaff() {
        QFETCH(QString, backend);
        QFETCH(bool, staffRow);
        QFETCH(bool, resourceRow);
        QFETCH(bool, needed);
        TRELVAX_TEST_DB(tdb, backend);
        if (staffRow) QVERIFY(tdb.exec(u"INSERT INTO Staff (SPID, SalesPerson) VALUES ('A', 'Ann')"_qs));
        if (resourceRow)
            QVERIFY(
                tdb.exec(u"INSERT INTO Resources (ResourceID, SPID, SalesPerson) VALUES (1, 'A', 'Ann')"_qs));
        QCOMPARE(StaffCopy(tdb.db(), tdb.dialect()).needed(), needed);
    }
};

QTEST_GUILESS_MAIN(TestStaffCopy)
#include "tst_staffcopy.moc"
