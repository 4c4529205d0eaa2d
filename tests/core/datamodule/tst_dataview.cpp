// The navigational view over tables and queries, on both stores.
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>

#include "database.h"
#include "dataview.h"
#include "dataviewmodel.h"
#include "testsupport.h"

using namespace trelvax;

namespace {
// Returns null and logs the error text when the store cannot be opened.
std::unique_ptr<Database> openDb(const test::TestDatabase& tdb) {
    QString error;
    auto db = Database::open(tdb.settings(), &error);
    if (!db) qWarning("%s", qPrintable(error));
    return db;
}

// Reads the column for every row by index, in the view's current order and filter, as strings; a
// null value reads as an empty string.
QStringList columnValues(DataView& v, const QString& column) {
    QStringList out;
    for (int r = 0; r < v.recordCount(); ++r) out << v.valueAt(r, column).toString();
    return out;
}

// Appends, sets the company, sets Lname only when one is given, and posts. && stops at the first
// failing step and returns false.
bool addContact(DataView& v, const QString& company, const QString& last = {}) {
    return v.append() && v.setValue(u"CompanyName"_qs, company) &&
           (last.isEmpty() || v.setValue(u"Lname"_qs, last)) && v.post();
}
}  // namespace

class TestDataView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ordersCursorAndValues_data() { test::addBackendColumn(); }
    // Orders customers by CNameSI and posts four out of order. It then checks the case-insensitive
    // order, cursor moves, field defaults and sizes, and a descending order.
    void ordersCursorAndValues() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        auto db = openDb(tdb);
        QVERIFY(db);
        DataView v(*db, u"CustTB"_qs);
        v.setTable(u"Customer"_qs);
        QVERIFY(v.setOrder(u"CNameSI"_qs));
        QVERIFY(v.open());
        QVERIFY(v.isEmpty());
        for (const char* name : {"cherry", "Banana", "apple", "Date Co"})
            QVERIFY(addContact(v, QString::fromLatin1(name)));
        // The order ignores case: apple, Banana, cherry, Date Co, not the code-point order that
        // would put Banana first.
        QCOMPARE(columnValues(v, u"CompanyName"_qs),
                 (QStringList{u"apple"_qs, u"Banana"_qs, u"cherry"_qs, u"Date Co"_qs}));
        // The posted row is current, at its place in the order.
        QCOMPARE(v.asString(u"CompanyName"_qs), u"Date Co"_qs);
        // first sets bof; next after last fails and sets eof. From row 3, moveBy(-2) lands on row
        // 1.
        QVERIFY(v.first());
        QVERIFY(v.bof());
        QVERIFY(v.next());
        QCOMPARE(v.asString(u"CompanyName"_qs), u"Banana"_qs);
        QVERIFY(v.last());
        QVERIFY(!v.next());
        QVERIFY(v.eof());
        QVERIFY(v.moveBy(-2));
        QCOMPARE(v.position(), 1);

        // Text is cut to the field's size; empty text is no value; defaults fill new rows.
        QVERIFY(v.append());
        // These values come from field defaults on the appended row, before anything is typed.
        QCOMPARE(v.asString(u"MailingList"_qs), u"N"_qs);
        QCOMPARE(v.asBool(u"NoEmail"_qs), false);
        // State is cut to its field size, so Ohio is stored as Oh.
        QVERIFY(v.setValue(u"State"_qs, u"Ohio"_qs));
        // Setting empty text stores null, which isNull confirms after the post.
        QVERIFY(v.setValue(u"City"_qs, QString()));
        QVERIFY(v.setValue(u"LastContact"_qs, QDate(2026, 1, 31)));
        QVERIFY(v.post());
        QCOMPARE(v.asString(u"State"_qs), u"Oh"_qs);
        QVERIFY(v.isNull(u"City"_qs));
        QVERIFY(v.isNull(u"CompanyName"_qs));
        QCOMPARE(v.asDate(u"LastContact"_qs), QDate(2026, 1, 31));
        // CustID is never set on this row, yet it is above zero once the row is posted.
        QVERIFY(v.asInt(u"CustID"_qs) > 0);
        // The new row has no company, and a null company sorts before apple in this order.
        QCOMPARE(v.position(), 0);  // no company sorts first

        // Descending order puts the latest next-contact date first.
        v.first();
        // first() is now the row without a company, which gets the earlier date.
        v.setValue(u"NextContact"_qs, QDate(2026, 3, 1));
        QVERIFY(v.post());
        // locate moves to cherry, which gets the later date.
        QVERIFY(v.locate(u"CompanyName"_qs, u"cherry"_qs));
        v.setValue(u"NextContact"_qs, QDate(2026, 5, 1));
        QVERIFY(v.post());
        // NextContSI sorts descending: cherry's May date comes before the March date, and the rows
        // with no date follow.
        QVERIFY(v.setOrder(u"NextContSI"_qs));
        QCOMPARE(v.valueAt(0, u"CompanyName"_qs).toString(), u"cherry"_qs);
        QVERIFY(v.valueAt(1, u"CompanyName"_qs).isNull());
        // The cursor stays on its row across a change of order.
        QCOMPARE(v.asString(u"CompanyName"_qs), u"cherry"_qs);
    }

    void searches_data() { test::addBackendColumn(); }
    // Machines use a case-insensitive stock number order and templates a case-sensitive model
    // order. The test checks exact and nearest key look-ups, locate options, ranges and criteria.
    void searches() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        auto db = openDb(tdb);
        DataView m(*db, u"MachTB"_qs);
        m.setTable(u"Machine"_qs);
        m.setOrder(u"StockNoSI"_qs);
        QVERIFY(m.open());
        for (const char* s : {"AB-100", "ab-200", "C-1", "D-9"}) {
            QVERIFY(m.append());
            QVERIFY(m.setValue(u"StockNo"_qs, QString::fromLatin1(s)));
            // Model holds the stock number in capitals, which the Contains criterion further down
            // relies on.
            QVERIFY(m.setValue(u"Model"_qs, QString::fromLatin1(s).toUpper()));
            QVERIFY(m.post());
        }
        // A stock number typed in small letters finds the one stored in capitals.
        QVERIFY(m.findKey({u"ab-100"_qs}));
        QCOMPARE(m.asString(u"StockNo"_qs), u"AB-100"_qs);
        QVERIFY(!m.findKey({u"zz"_qs}));
        // Incremental search lands on the first key at or after the text.
        QVERIFY(m.findNearest({u"b"_qs}));
        QCOMPARE(m.asString(u"StockNo"_qs), u"C-1"_qs);
        QVERIFY(m.findNearest({u"AB-2"_qs}));
        QCOMPARE(m.asString(u"StockNo"_qs), u"ab-200"_qs);
        // With both options on, "d" finds D-9; turning the first option off makes the same search
        // fail.
        QVERIFY(m.locate(u"StockNo"_qs, u"d"_qs, {true, true}));
        QCOMPARE(m.asString(u"StockNo"_qs), u"D-9"_qs);
        QVERIFY(!m.locate(u"StockNo"_qs, u"d"_qs, {false, true}));
        // Templates look models up with case.
        DataView t(*db, u"MachTempTB"_qs);
        t.setTable(u"MachTemp"_qs);
        t.setOrder(u"ModelSI"_qs);
        QVERIFY(t.open());
        for (const char* s : {"b200", "B100"}) {
            QVERIFY(t.append() && t.setValue(u"Model"_qs, QString::fromLatin1(s)) && t.post());
        }
        // ModelSI keeps case, so B100 sorts before b200 and findKey on b100 finds nothing.
        QCOMPARE(columnValues(t, u"Model"_qs), (QStringList{u"B100"_qs, u"b200"_qs}));
        QVERIFY(!t.findKey({u"b100"_qs}));
        QVERIFY(t.findKey({u"B100"_qs}));
        // Ranges and criteria narrow the rows; user values are bound, never spliced.
        m.setRange({u"ab"_qs}, {u"c-9"_qs});
        QCOMPARE(columnValues(m, u"StockNo"_qs), (QStringList{u"AB-100"_qs, u"ab-200"_qs, u"C-1"_qs}));
        m.cancelRange();
        // The quote and SQL text are searched for as a plain value. No Model starts with them, and
        // the later counts show the Machine table still has its rows.
        m.setCriteria({{u"Model"_qs, Criterion::StartsWith, u"ab'; DROP TABLE Machine; --"_qs}});
        QCOMPARE(m.recordCount(), 0);
        // Contains B- matches AB-100 and AB-200 in the upper-cased Model column.
        m.setCriteria({{u"Model"_qs, Criterion::Contains, u"B-"_qs}});
        QCOMPARE(m.recordCount(), 2);
        // Turning filtering off drops the criteria, and all four rows come back.
        m.setFiltered(false);
        QCOMPARE(m.recordCount(), 4);
    }

    void postErrorsKeepTheRowInEdit_data() { test::addBackendColumn(); }
    // onPostError decides what a failed post does. Fail leaves the row in insert mode with its
    // values, so it can be corrected and posted again.
    void postErrorsKeepTheRowInEdit() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        auto db = openDb(tdb);
        DataView cats(*db, u"CatsTB"_qs);
        cats.setTable(u"Cats"_qs);
        QVERIFY(cats.open());
        QList<StoreError> errors;
        cats.events().onPostError = [&](DataView&, const StoreError& e) {
            errors << e;
            return PostErrorAction::Fail;
        };
        QVERIFY(cats.append());
        cats.setValue(u"Category"_qs, u"Lathes"_qs);
        // Dir is not set, so the store refuses the row. The error names the field, compared in
        // lower case so the test does not depend on the case the error gives.
        QVERIFY(!cats.post());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].code, StoreError::RequiredField);
        QCOMPARE(errors[0].field.toLower(), u"dir"_qs);
        QVERIFY(cats.isInserting());
        cats.setValue(u"Dir"_qs, u"lathes"_qs);
        QVERIFY(cats.post());
        QVERIFY(cats.append());
        cats.setValue(u"Category"_qs, u"Lathes"_qs);
        cats.setValue(u"Dir"_qs, u"x"_qs);
        // A second Lathes category clashes with the first, giving DuplicateKey.
        QVERIFY(!cats.post());
        QCOMPARE(errors.last().code, StoreError::DuplicateKey);
        QVERIFY(cats.isInserting());
        // cancel drops the unsaved row, leaving only the first.
        cats.cancel();
        QCOMPARE(cats.recordCount(), 1);
        // A retry answer tries the write again.
        int tries = 0;
        // On Retry the view posts again with whatever the handler changed. Renaming the category
        // to Mills clears the clash, so the handler runs once.
        cats.events().onPostError = [&](DataView& v, const StoreError&) {
            ++tries;
            v.setValue(u"Category"_qs, u"Mills"_qs);
            return PostErrorAction::Retry;
        };
        QVERIFY(cats.append());
        cats.setValue(u"Category"_qs, u"Lathes"_qs);
        cats.setValue(u"Dir"_qs, u"y"_qs);
        QVERIFY(cats.post());
        QCOMPARE(tries, 1);
        QCOMPARE(cats.recordCount(), 2);
    }

    void masterDetailFollowsTheMaster_data() { test::addBackendColumn(); }
    // comm is tied to cust through CustID, so it shows only the quotes of cust's current row and
    // follows its moves.
    void masterDetailFollowsTheMaster() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        auto db = openDb(tdb);
        DataView cust(*db, u"CustTB"_qs);
        cust.setTable(u"Customer"_qs);
        QVERIFY(cust.open());
        // After both posts cust is on B, the last row posted.
        QVERIFY(addContact(cust, u"A"_qs));
        QVERIFY(addContact(cust, u"B"_qs));
        DataView comm(*db, u"CommTB"_qs);
        comm.setTable(u"Quotes"_qs);
        comm.setOrder(u"DescSI"_qs);
        comm.setMaster(&cust, {{u"CustID"_qs, u"CustID"_qs}});
        QVERIFY(comm.open());
        QCOMPARE(comm.recordCount(), 0);
        // New detail rows take the master's key.
        for (int day : {1, 20, 10}) {
            // No CustID is set here; each new quote takes it from the master's current row.
            QVERIFY(comm.append());
            comm.setValue(u"DocFileName"_qs, QStringLiteral("d%1.docx").arg(day));
            comm.setValue(u"QuoteDate"_qs, QDate(2026, 1, day));
            QVERIFY(comm.post());
        }
        // The DescSI order lists the quotes as d20, d10, d1, not in the order they were added.
        QCOMPARE(columnValues(comm, u"DocFileName"_qs),
                 (QStringList{u"d20.docx"_qs, u"d10.docx"_qs, u"d1.docx"_qs}));
        const int b = cust.asInt(u"CustID"_qs);
        QCOMPARE(comm.asInt(u"CustID"_qs), b);
        // first moves the master to A, which has no quotes; last goes back to B.
        QVERIFY(cust.first());
        QCOMPARE(comm.recordCount(), 0);
        QVERIFY(cust.last());
        QCOMPARE(comm.recordCount(), 3);
        // A master being inserted has no details yet.
        QVERIFY(cust.append());
        QCOMPARE(comm.recordCount(), 0);
        cust.cancel();
        QCOMPARE(comm.recordCount(), 3);
    }

    void queriesLookupsAndCalculations_data() { test::addBackendColumn(); }
    // Opens a view on a parameterized SELECT and edits through it, then checks a table view with
    // looked-up and calculated columns.
    void queriesLookupsAndCalculations() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        auto db = openDb(tdb);
        QVERIFY(tdb.exec(
            u"INSERT INTO Customer (CustID, CompanyName, Fname, Phone) VALUES (7, 'Acme', 'Ann', '555-1')"_qs));
        QVERIFY(tdb.exec(
            u"INSERT INTO Customer (CustID, CompanyName, Fname, Phone) VALUES (8, 'Bolt', 'Bob', '555-2')"_qs));
        // boolLiteral gives each store's own spelling of false and true for Done.
        QVERIFY(tdb.exec(
            u"INSERT INTO Quotes (CustID, MachID, DocFileName, QuoteAmount, Done) VALUES (7, 1, 'a', 10000, "_qs +
            tdb.dialect().boolLiteral(false) + u")"_qs));
        QVERIFY(tdb.exec(
            u"INSERT INTO Quotes (CustID, MachID, DocFileName, QuoteAmount, Done) VALUES (7, 1, 'b', 20000, "_qs +
            tdb.dialect().boolLiteral(true) + u")"_qs));
        DataView q(*db, u"Mny2MnySQL"_qs);
        // rowid is replaced by the store's own row key column, read back as _rk. Quotes is passed
        // both in the list of tables read and as the table that edits are written to.
        q.setQuery(
            u"SELECT q.rowid AS _rk, CUSTID, MACHID, DOCFILENAME, QUOTEAMOUNT, DONE FROM QUOTES q "
            "WHERE (CUSTID = :CUSTID) AND (MACHID = :MACHID) ORDER BY DOCFILENAME"_qs.replace(
                u"rowid"_qs, tdb.dialect().rowKey()),
            {u"Quotes"_qs}, u"Quotes"_qs);
        // Values are bound to the named :CUSTID and :MACHID placeholders.
        q.setParam(u"CUSTID"_qs, 7);
        q.setParam(u"MACHID"_qs, 1);
        QVERIFY(q.open());
        QCOMPARE(q.recordCount(), 2);
        // The stored 10000 reads as one unit of money, so amounts are scaled by 10000.
        QCOMPARE(q.asMoney(u"QuoteAmount"_qs), Money::fromUnits(1));
        QCOMPARE(q.value(u"Done"_qs).toBool(), false);
        // Editing a query writes its base table.
        QVERIFY(q.setValue(u"QuoteAmount"_qs, u"2.50"_qs));
        QVERIFY(q.post());
        QCOMPARE(tdb.scalar(u"SELECT QuoteAmount FROM Quotes WHERE DocFileName = 'a'"_qs).toLongLong(),
                 25000);
        // IsNotTrue keeps 'a', whose Done is false, and drops 'b'.
        q.setCriteria({{u"Done"_qs, Criterion::IsNotTrue, {}}});
        QCOMPARE(q.recordCount(), 1);
        // A new parameter value requeries, and customer 8 has no quotes.
        q.setParam(u"CUSTID"_qs, 8);
        QCOMPARE(q.recordCount(), 0);

        DataView w(*db, u"WantedTB"_qs);
        w.setTable(u"Wanted"_qs);
        // Both lookups fetch a Customer column through CustID; the first also supplies a display
        // label.
        w.addLookup(u"CompanyName"_qs, u"CustID"_qs, u"Customer"_qs, u"CustID"_qs, u"CompanyName"_qs,
                    u"Company Name"_qs);
        w.addLookup(u"Fname"_qs, u"CustID"_qs, u"Customer"_qs, u"CustID"_qs, u"Fname"_qs);
        // Requester is computed from the two looked-up columns of the record passed in.
        w.addCalculated(u"Requester"_qs, FieldType::String, [](const RecordRef& r) {
            return QVariant(r.text(u"CompanyName"_qs) + u", "_qs + r.text(u"Fname"_qs));
        });
        QVERIFY(w.open());
        QVERIFY(w.append());
        w.setValue(u"CustID"_qs, 7);
        // The looked-up columns follow the key while the row is edited.
        QCOMPARE(w.asString(u"Requester"_qs), u"Acme, Ann"_qs);
        w.setValue(u"Date"_qs, QDate(2026, 2, 2));
        w.setValue(u"Description"_qs, u"lathe"_qs);
        QVERIFY(w.post());
        QCOMPARE(w.valueAt(0, u"CompanyName"_qs).toString(), u"Acme"_qs);
        // Changing the key on a saved row updates the looked-up and calculated columns both while
        // editing and after the post.
        w.setValue(u"CustID"_qs, 8);
        QCOMPARE(w.asString(u"Requester"_qs), u"Bolt, Bob"_qs);
        QVERIFY(w.post());
        QCOMPARE(w.valueAt(0, u"Requester"_qs).toString(), u"Bolt, Bob"_qs);
        // Criteria may use looked-up columns.
        w.setCriteria({{u"CompanyName"_qs, Criterion::Equal, u"acme"_qs}});
        QCOMPARE(w.recordCount(), 0);
    }

    void changesByAnotherWorkstation_data() { test::addBackendColumn(); }
    // A second process writes the same customer row while this view is editing it, on each store
    // through that store's command-line client.
    void changesByAnotherWorkstation() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        auto db = openDb(tdb);
        DataView v(*db, u"CustTB"_qs);
        v.setTable(u"Customer"_qs);
        QVERIFY(v.open());
        QVERIFY(v.append() && v.setValue(u"CompanyName"_qs, u"Acme"_qs) &&
                v.setValue(u"Phone"_qs, u"111"_qs) && v.post());
        const int id = v.asInt(u"CustID"_qs);

        // Another workstation, as a separate process, changes the phone while we edit it.
        auto otherWorkstation = [&](const QString& sql) {
            // Runs sqlite3 on the database file, or psql with the test's connection settings.
            // Success means the process finished within 30 seconds with exit code 0.
            QProcess p;
            if (backend == u"sqlite") {
                p.start(u"sqlite3"_qs, {tdb.settings().sqlitePath, sql});
            } else {
                p.start(u"psql"_qs, {u"-q"_qs, u"-h"_qs, tdb.settings().host, u"-p"_qs,
                                     QString::number(tdb.settings().port), u"-U"_qs, tdb.settings().user,
                                     u"-d"_qs, tdb.settings().database, u"-c"_qs, sql});
            }
            return p.waitForFinished(30000) && p.exitCode() == 0;
        };
        // The edit starts from Phone 111; the other process then stores Phone 333 and Fax 999
        // before our post.
        QVERIFY(v.edit());
        v.setValue(u"Phone"_qs, u"222"_qs);
        QVERIFY(otherWorkstation(
            QStringLiteral("UPDATE Customer SET Phone = '333', Fax = '999' WHERE CustID = %1").arg(id)));
        QList<StoreError> errors;
        v.events().onPostError = [&](DataView&, const StoreError& e) {
            errors << e;
            return PostErrorAction::Fail;
        };
        // Both sides changed Phone, so post fails with Locked and changedByOther set. The row
        // stays in edit, and the store still holds 333.
        QVERIFY(!v.post());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].code, StoreError::Locked);
        QVERIFY(errors[0].changedByOther);
        QVERIFY(v.isEditing());
        QCOMPARE(
            tdb.scalar(QStringLiteral("SELECT Phone FROM Customer WHERE CustID = %1").arg(id)).toString(),
            u"333"_qs);
        // Retrying after the warning writes our value over theirs.
        v.events().onPostError = [](DataView&, const StoreError&) { return PostErrorAction::Retry; };
        // On Retry, our 222 replaces their 333.
        QVERIFY(v.post());
        QCOMPARE(v.asString(u"Phone"_qs), u"222"_qs);
        // Changes to different fields both survive.
        QVERIFY(v.edit());
        v.setValue(u"Email"_qs, u"a@b.example"_qs);
        QVERIFY(
            otherWorkstation(QStringLiteral("UPDATE Customer SET Zip = '44135' WHERE CustID = %1").arg(id)));
        QVERIFY(v.post());
        // Reads the row straight from the store: our Email, their Zip, the Fax from the first
        // outside update and our Phone are all kept.
        QSqlQuery q(tdb.db());
        QVERIFY(
            q.exec(QStringLiteral("SELECT Email, Zip, Fax, Phone FROM Customer WHERE CustID = %1").arg(id)) &&
            q.next());
        QCOMPARE(q.value(0).toString(), u"a@b.example"_qs);
        QCOMPARE(q.value(1).toString(), u"44135"_qs);
        QCOMPARE(q.value(2).toString(), u"999"_qs);
        QCOMPARE(q.value(3).toString(), u"222"_qs);
        // The row on screen shows what is stored now.
        QCOMPARE(v.asString(u"Zip"_qs), u"44135"_qs);
    }

    void eventsRunInOrder_data() { test::addBackendColumn(); }
    // Each handler logs its own name, so the list shows the order in which insert, post and delete
    // fire them.
    void eventsRunInOrder() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        auto db = openDb(tdb);
        DataView v(*db, u"CatsTB"_qs);
        v.setTable(u"Cats"_qs);
        QStringList log;
        auto& e = v.events();
        e.beforeInsert = [&](DataView&) {
            log << u"beforeInsert"_qs;
            return true;
        };
        e.onNewRecord = [&](DataView& d) {
            log << u"newRecord"_qs;
            d.setValue(u"Dir"_qs, u"d"_qs);
        };
        e.afterInsert = [&](DataView&) { log << u"afterInsert"_qs; };
        e.beforePost = [&](DataView&) {
            log << u"beforePost"_qs;
            return true;
        };
        e.afterPost = [&](DataView&) { log << u"afterPost"_qs; };
        e.beforeDelete = [&](DataView&) {
            log << u"beforeDelete"_qs;
            return true;
        };
        e.afterDelete = [&](DataView&) { log << u"afterDelete"_qs; };
        e.afterScroll = [&](DataView&) { log << u"afterScroll"_qs; };
        e.onFieldChange = [&](DataView&, const QString& f) { log << u"change "_qs + f; };
        // The log is cleared after open so that only the insert, post and delete steps below are
        // compared.
        QVERIFY(v.open());
        log.clear();
        // onNewRecord sets Dir during the insert, which logs a field change before afterInsert; no
        // afterScroll appears for the insert.
        QVERIFY(v.insert());
        v.setValue(u"Category"_qs, u"Saws"_qs);
        QVERIFY(v.post());
        QCOMPARE(log, (QStringList{u"beforeInsert"_qs, u"newRecord"_qs, u"change Dir"_qs, u"afterInsert"_qs,
                                   u"change Category"_qs, u"beforePost"_qs, u"afterPost"_qs}));
        log.clear();
        e.beforeDelete = [&](DataView&) {
            log << u"refused"_qs;
            return false;
        };
        // beforeDelete returning false stops the delete, and the row stays.
        QVERIFY(!v.deleteRecord());
        QCOMPARE(v.recordCount(), 1);
        e.beforeDelete = [&](DataView&) {
            log << u"beforeDelete"_qs;
            return true;
        };
        // A successful delete fires afterDelete and then afterScroll, and leaves the view empty.
        QVERIFY(v.deleteRecord());
        QCOMPARE(log, (QStringList{u"refused"_qs, u"beforeDelete"_qs, u"afterDelete"_qs, u"afterScroll"_qs}));
        QVERIFY(v.isEmpty());
    }

    void modelShowsAndEditsThroughTheView_data() { test::addBackendColumn(); }
    // DataViewModel is a Qt item model over the view; rows and columns changed in the view show up
    // as model signals and cells.
    void modelShowsAndEditsThroughTheView() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        auto db = openDb(tdb);
        DataView v(*db, u"CatsTB"_qs);
        v.setTable(u"Cats"_qs);
        QVERIFY(v.open());
        DataViewModel model(&v);
        // There are two visible columns, and the first column's header is its display label
        // Description rather than the field name Category.
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Description"_qs);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Appending in the view inserts one model row at once, before any post.
        QVERIFY(v.append());
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.rowCount(), 1);
        // Edits through the model go to the view's current row; column 0 is Category and column 1
        // is Dir.
        QVERIFY(model.setData(model.index(0, 0), u"Presses"_qs, Qt::EditRole));
        QVERIFY(model.setData(model.index(0, 1), u"presses"_qs, Qt::EditRole));
        QVERIFY(v.post());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), u"Presses"_qs);
        // Hiding Dir removes it from the model's columns.
        v.setColumnVisible(u"Dir"_qs, false);
        QCOMPARE(model.columnCount(), 1);
        // Displays held back during bulk work come back with one reset.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // While displays are disabled, the model sends no reset for the three posts; enabling them
        // sends exactly one.
        v.disableDisplays();
        for (const char* c : {"A", "B", "C"})
            QVERIFY(v.append() && v.setValue(u"Category"_qs, QString::fromLatin1(c)) &&
                    v.setValue(u"Dir"_qs, u"x"_qs) && v.post());
        QCOMPARE(resets.size(), 0);
        v.enableDisplays();
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.rowCount(), 4);

        // Automatic edit off: a cell cannot be typed into until the edit command, while the
        // program's own rules still change the row.
        v.setAutoEdit(false);
        v.first();
        const QModelIndex cell = model.index(0, 0);
        // With auto edit off, the cell is not editable, and setData fails without starting an
        // edit.
        QVERIFY(!(model.flags(cell) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(cell, u"Typed"_qs, Qt::EditRole));
        QVERIFY(!v.isEditing());
        // A value set by code starts the edit anyway; after that the cell is editable, and the
        // typed value replaces the one set by the rule.
        QVERIFY(v.setValue(u"Category"_qs, u"By a rule"_qs));
        QVERIFY(v.isEditing());
        QVERIFY(model.flags(cell) & Qt::ItemIsEditable);
        QVERIFY(model.setData(cell, u"Typed"_qs, Qt::EditRole) && v.post());
        QCOMPARE(v.asString(u"Category"_qs), u"Typed"_qs);
    }
};

QTEST_GUILESS_MAIN(TestDataView)
#include "tst_dataview.moc"
