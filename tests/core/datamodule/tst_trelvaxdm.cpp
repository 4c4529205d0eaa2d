// The data module: its views, orders and links, view preferences, shared post-error handling,
// start and end of a session.
#include <QSqlQuery>
#include <QStandardPaths>

#include "databaseinit.h"
#include "inifile.h"
#include "scriptedui.h"
#include "smallfilesystem.h"
#include "stores.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
// A home whose database is the test database.
struct DmFixture {
    ScriptedUi ui;
    // The test owns the data module, and ui records every prompt it shows and answers them from a
    // queue.
    std::unique_ptr<TTrelvaxDM> dm;

    explicit DmFixture(const test::TestDatabase& tdb) {
        // Removes the user store file, so preferences written by another test do not carry over.
        QFile::remove(Home::userStorePath());
        QString error;
        // create returns null on failure and puts the message in error; the warning prints it, and
        // the test then fails on QVERIFY(f.dm).
        dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        if (!dm) qWarning("%s", qPrintable(error));
    }
    // Runs the query on the data module's own connection and returns the first value of the first
    // row, or an invalid QVariant when the query fails or returns no row.
    QVariant scalar(const QString& sql) {
        QSqlQuery q(dm->database().sql());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
};

// Reads one column from every record of the view, as strings, in view order.
QStringList values(DataView& v, const QString& column) {
    QStringList out;
    for (int r = 0; r < v.recordCount(); ++r) out << v.valueAt(r, column).toString();
    return out;
}
}  // namespace

class TestTrelvaxDM : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void opensEveryViewAndQuery_data() { test::addBackendColumn(); }
    // Queries, CustAllTB and CustSQL must open on demand; every other view must already be open
    // after create, except MachineTB, MachSoldTB and NextNumTB, which are checked apart.
    void opensEveryViewAndQuery() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        DmFixture f(tdb);
        QVERIFY(f.dm);
        for (DataView* v : f.dm->views()) {
            if (v->isQuery() || v == &f.dm->CustAllTB() || v == &f.dm->CustSQL()) {
                QVERIFY2(v->open(), qPrintable(v->name() + u": "_qs + v->lastError().message));
                v->close();
            } else if (v != &f.dm->MachineTB() && v != &f.dm->MachSoldTB() && v != &f.dm->NextNumTB()) {
                QVERIFY2(v->isOpen(), qPrintable(v->name()));
            }
        }
        QVERIFY(!f.dm->MachineTB().isOpen());
        QVERIFY(!f.dm->NextNumTB().isOpen());
        // view() finds CustTB by the lower-case name "custtb".
        QVERIFY(f.dm->view(u"custtb"_qs) == &f.dm->CustTB());
        QVERIFY(f.dm->MasterIsContacts());
        QVERIFY(f.dm->InteractiveEdits());
        // Session defaults: contacts as master, interactive edits on, a callback increment of 3.
        QCOMPARE(f.dm->CallbackIncrement(), 3);
    }

    void creationFailsWithoutADatabase() {
        test::TempHome temp;
        ConnectionSettings s;
        s.kind = DbKind::PostgreSQL;
        s.host = u"127.0.0.1"_qs;
        // With nothing listening on port 1, the connection fails.
        s.port = 1;  // nobody listens here
        s.database = u"none"_qs;
        QVERIFY(s.saveTo(temp.home().settingsPath()));
        ScriptedUi ui;
        QString error;
        QVERIFY(!TTrelvaxDM::create(temp.home(), ui, &error));
        // The program's words, then the server's reason.
        QVERIFY2(error.startsWith(u"Error getting data directory name: "_qs) && error.size() > 40,
                 qPrintable(error));
    }

    // An embedded database that cannot be used says why.
    void creationFailureNamesTheCause_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("expected");
        QTest::newRow("damaged") << u"damaged"_qs << u"is damaged (file is not a database)"_qs;
        QTest::newRow("read-only folder") << u"read-only"_qs << u"is on a read-only disk"_qs;
        QTest::newRow("full disk") << u"full"_qs << u"is full."_qs;
    }
    void creationFailureNamesTheCause() {
        QFETCH(QString, cause);
        QFETCH(QString, expected);
        // The damaged case runs in a temporary home; the other cases need the small file system
        // and are skipped without it.
        test::SmallFileSystem fs(16384);
        if (cause != u"damaged" && !fs.available())
            QSKIP(qPrintable(u"No small file system: "_qs + fs.whyNot()));
        test::TempHome temp;
        const Home home(fs.available() ? fs.path(u"home"_qs) : temp.home().dir());
        QString error;
        QVERIFY(home.ensureDirectories(&error));
        QVERIFY2(initializeDatabase(ConnectionSettings::forHome(home), &error), qPrintable(error));
        if (cause == u"damaged") {
            QFile db(home.databasePath());
            QVERIFY(db.open(QIODevice::ReadWrite));
            // Writes 100 'x' bytes over the start of the database file.
            db.write(QByteArray(100, 'x'));  // over the file header
        } else if (cause == u"read-only") {
            QVERIFY(fs.setReadOnly(true));
        } else {
            QVERIFY(fs.fill());
        }
        ScriptedUi ui;
        QVERIFY(!TTrelvaxDM::create(home, ui, &error));
        QVERIFY2(error.startsWith(u"Error getting data directory name: "_qs) && error.contains(expected),
                 qPrintable(error));
        // Makes the file system writable again, so it can be cleaned up.
        if (fs.available()) fs.setReadOnly(false);
    }

    void postErrorsShowTheirMessages_data() { test::addBackendColumn(); }
    // A missing required field and a duplicate Category each show their message, and the row stays
    // in insert.
    void postErrorsShowTheirMessages() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        DmFixture f(tdb);
        QVERIFY(f.dm);
        DataView& cats = f.dm->CatsTB();
        QVERIFY(cats.append());
        cats.setValue(u"Category"_qs, u"Lathes"_qs);
        QVERIFY(!cats.post());
        QCOMPARE(f.ui.texts().last(), u"Field 'Dir' must have a value."_qs);
        QVERIFY(cats.isInserting());
        cats.setValue(u"Dir"_qs, u"lathes"_qs);
        QVERIFY(cats.post());
        QVERIFY(cats.append());
        cats.setValue(u"Category"_qs, u"Lathes"_qs);
        cats.setValue(u"Dir"_qs, u"other"_qs);
        // Dir differs from the first row, so the duplicate lies in Category alone.
        QVERIFY(!cats.post());
        QCOMPARE(f.ui.texts().last(), u"Duplicate record, please change or locate the other record!"_qs);
        QVERIFY(cats.isInserting());
        cats.cancel();

        // A lock held by another workstation: No keeps the row in edit, Yes tries again.
        DataView& cust = f.dm->CustTB();
        QVERIFY(cust.append() && cust.setValue(u"CompanyName"_qs, u"Acme"_qs) && cust.post());
        QSqlDatabase other = tdb.openAnother(u"other"_qs);
        QSqlQuery hold(other);
        QSqlQuery own(f.dm->database().sql());
        // The other connection holds a write lock; the short timeouts make the data module's post
        // fail after 200 ms instead of waiting for the lock.
        if (backend == u"sqlite") {
            own.exec(u"PRAGMA busy_timeout = 200"_qs);
            QVERIFY(hold.exec(u"BEGIN IMMEDIATE"_qs));
        } else {
            own.exec(u"SET lock_timeout = '200ms'"_qs);
            QVERIFY(hold.exec(u"BEGIN"_qs));
            QVERIFY(hold.exec(u"SELECT * FROM Customer FOR UPDATE"_qs));
        }
        cust.setValue(u"Phone"_qs, u"555"_qs);
        f.ui.answer(MsgButton::No);
        // Answering No makes post fail and keeps the row in edit; after the other connection
        // commits, post succeeds.
        QVERIFY(!cust.post());
        QCOMPARE(f.ui.texts().last(), u"File is locked by another user. Try again?"_qs);
        QVERIFY(cust.isEditing());
        QVERIFY(hold.exec(u"COMMIT"_qs));
        QVERIFY(cust.post());
        QCOMPARE(f.scalar(u"SELECT Phone FROM Customer"_qs).toString(), u"555"_qs);
    }

    void ordersAndLinks_data() { test::addBackendColumn(); }
    void ordersAndLinks() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // TRUE is replaced by the store's own boolean literal, so the same statements run on both
        // stores.
        for (
            const char* sql :
            {"INSERT INTO Customer (CustID, CompanyName, NextContact) VALUES (1, 'Acme', '2026-02-01')",
             "INSERT INTO Customer (CustID, CompanyName, NextContact) VALUES (2, 'Bolt', '2026-04-01')",
             "INSERT INTO Customer (CustID, CompanyName, NextContact) VALUES (3, 'Cog', '2026-03-01')",
             "INSERT INTO Quotes (CustID, MachID, DocFileName, QuoteDate) VALUES (1, 0, 'old', '2025-01-01')",
             "INSERT INTO Quotes (CustID, MachID, DocFileName, QuoteDate) VALUES (1, 0, 'new', '2026-01-01')",
             "INSERT INTO Quotes (CustID, MachID, DocFileName, QuoteDate) VALUES (2, 0, 'bolt', "
             "'2026-01-05')",
             "INSERT INTO Invoice (InvoiceNo) VALUES (1001)", "INSERT INTO Invoice (InvoiceNo) VALUES (1003)",
             "INSERT INTO Invoice (InvoiceNo) VALUES (1002)",
             "INSERT INTO Invoice (InvoiceNo, Void) VALUES (1004, TRUE)"})
            QVERIFY(tdb.exec(QString::fromLatin1(sql).replace(u"TRUE"_qs, tdb.dialect().boolLiteral(true))));
        DmFixture f(tdb);
        QVERIFY(f.dm);
        DataView& cust = f.dm->CustTB();
        // NextContSI sorts by NextContact, newest first: Bolt (April), Cog (March), Acme
        // (February).
        QVERIFY(cust.setOrder(u"NextContSI"_qs));
        QCOMPARE(values(cust, u"CompanyName"_qs), (QStringList{u"Bolt"_qs, u"Cog"_qs, u"Acme"_qs}));
        QVERIFY(cust.locate(u"CompanyName"_qs, u"Acme"_qs));
        // CommTB follows the current customer, newest quote first.
        QCOMPARE(values(f.dm->CommTB(), u"DocFileName"_qs), (QStringList{u"new"_qs, u"old"_qs}));
        QVERIFY(cust.first());
        QCOMPARE(values(f.dm->CommTB(), u"DocFileName"_qs), QStringList{u"bolt"_qs});
        // Cog, after Bolt, has no quotes.
        QVERIFY(cust.next());
        QCOMPARE(f.dm->CommTB().recordCount(), 0);
        // Invoices: the highest number first, voided ones hidden.
        QCOMPARE(values(f.dm->InvoiceTB(), u"InvoiceNo"_qs),
                 (QStringList{u"1003"_qs, u"1002"_qs, u"1001"_qs}));
    }

    void viewPreferencesAndDefaults_data() { test::addBackendColumn(); }
    // Default hidden columns first, then preferences stored under the column labels ("Contact ID"
    // stands for CustID), captions, callback increment and row height, which is kept as a factor
    // and read as a percent (3 gives 300).
    void viewPreferencesAndDefaults() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        DmFixture f(tdb);
        QVERIFY(f.dm);
        f.dm->SetContactsMaster();
        QStringList hidden;
        for (const ViewColumn& c : f.dm->CustTB().columns())
            if (!c.visible) hidden << c.name;
        QCOMPARE(hidden,
                 (QStringList{u"CustID"_qs, u"User1"_qs, u"User2"_qs, u"User3"_qs, u"User4"_qs, u"User5"_qs,
                              u"User6"_qs, u"User7"_qs, u"User8"_qs, u"User9"_qs, u"User10"_qs}));
        QCOMPARE(f.dm->CustTB().column(u"User3"_qs)->label, u"User 3"_qs);
        f.dm->SetEquipmentMaster();
        QVERIFY(!f.dm->MasterIsContacts());
        hidden.clear();
        for (const ViewColumn& c : f.dm->MachTB().columns())
            if (!c.visible) hidden << c.name;
        QCOMPARE(hidden, (QStringList{u"MachID"_qs, u"User1"_qs, u"User2"_qs, u"User3"_qs, u"User4"_qs,
                                      u"Condition"_qs, u"DateListed"_qs, u"DateModified"_qs}));
        // Stored preferences and captions take over.
        {
            IniFile user = userStore();
            user.writeFlag(u"Cust Fields"_qs, u"Contact ID"_qs, true);
            user.writeFlag(u"Cust Fields"_qs, u"Fax"_qs, false);
            user.writeString(u"Callback"_qs, u"Increment"_qs, u"7"_qs);
            user.writeString(u"RowHeight"_qs, u"RequestsGrid"_qs, u"3"_qs);
            IniFile file = settingsFile(f.dm->home());
            file.writeString(u"User Captions"_qs, u"CU3"_qs, u"Shifts"_qs);
        }
        // With matching shown, the detail view is CustMachSQL, and MatchMachSQL is opened as well.
        f.dm->setShowMatching(true);
        f.dm->SetContactsMaster();
        QVERIFY(f.dm->CustTB().column(u"CustID"_qs)->visible);
        QVERIFY(!f.dm->CustTB().column(u"Fax"_qs)->visible);
        QCOMPARE(f.dm->CustTB().column(u"User3"_qs)->label, u"Shifts"_qs);
        QCOMPARE(f.dm->CallbackIncrement(), 7);
        QCOMPARE(f.dm->rowHeightPercent(u"RequestsGrid"_qs), 300);
        QVERIFY(f.dm->detailView() == &f.dm->CustMachSQL());
        QVERIFY(f.dm->CustMachSQL().isOpen());
        QVERIFY(f.dm->MatchMachSQL().isOpen());
        QVERIFY(!f.dm->CustMachSQL().column(u"MachID"_qs)->visible);
        // With history shown, MachTB reads MachSold, and the detail view switches to CustSMachSQL.
        f.dm->setHistoryShown(true);
        QCOMPARE(f.dm->MachTB().tableName(), u"MachSold"_qs);
        QVERIFY(f.dm->detailView() == &f.dm->CustSMachSQL());
    }

    void closingSavesPendingEdits_data() { test::addBackendColumn(); }
    // A customer is left in edit while MQTB posts, and the data module is then destroyed; the
    // customer row must still end up in the database.
    void closingSavesPendingEdits() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        {
            DmFixture f(tdb);
            QVERIFY(f.dm);
            QVERIFY(f.dm->CustTB().append());
            f.dm->CustTB().setValue(u"CompanyName"_qs, u"Left In Edit"_qs);
            f.dm->MQTB().append();
            f.dm->MQTB().setValue(u"StockNo"_qs, u"S1"_qs);
            QVERIFY(f.dm->MQTB().post());
            f.dm.reset();
        }
        QCOMPARE(tdb.scalar(u"SELECT CompanyName FROM Customer"_qs).toString(), u"Left In Edit"_qs);
    }

    void activitiesShowProgress_data() { test::addBackendColumn(); }
    void activitiesShowProgress() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // 40 quotes: the day is 1 + i % 20, so each day from 1 to 20 occurs twice, and a quote is
        // done when i % 4 == 0.
        for (int i = 0; i < 40; ++i)
            QVERIFY(tdb.exec(
                QStringLiteral("INSERT INTO Quotes (CustID, MachID, DocFileName, QuoteDate, Done) VALUES "
                               "(1, %1, 'd%1', '2026-01-%2', %3)")
                    .arg(i)
                    .arg(1 + i % 20, 2, 10, QChar(u'0'))
                    .arg(tdb.dialect().boolLiteral(i % 4 == 0))));
        DmFixture f(tdb);
        QVERIFY(f.dm);
        f.dm->openActivities(QDate(2026, 1, 1), QDate(2026, 1, 10));
        DataView& q = f.dm->QuotesSQL();
        // Days 1 to 10 come from i = 0..9 and 20..29, which is 20 rows; 0, 4, 8, 20, 24 and 28 are
        // done, leaving 14. The newest comes first.
        QCOMPARE(q.recordCount(), 14);  // 20 in range, 6 of them done
        QCOMPARE(q.valueAt(0, u"QuoteDate"_qs).toDate(), QDate(2026, 1, 10));
        // Progress was reset at least once and ends at position 0.
        QVERIFY(f.ui.progressResets() >= 1);
        QCOMPARE(f.ui.progressPosition(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTrelvaxDM)
#include "tst_trelvaxdm.moc"
