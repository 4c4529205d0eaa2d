// The user's filter criteria: a table of criteria against the rows they must find, on both
// stores, through a table (the condition in SQL) and through a query (the rows tested in code).
#include <map>
#include <memory>

#include "database.h"
#include "dataview.h"
#include "filtercriteria.h"
#include "testsupport.h"

using namespace trelvax;

// Registers the criterion type so a QTest data column can carry it.
Q_DECLARE_METATYPE(trelvax::FilterCriterion)

namespace {

// A one-character string holding NUL, appended to values to check that such a value never matches.
const QString kNul = QString(QChar(0));

// One test database per backend, created on first use and kept for every data row, so each backend
// is filled once.
struct Fixture {
    std::unique_ptr<test::TestDatabase> tdb;
    std::unique_ptr<Database> db;
};

// An empty QVariant here leaves the field null when the row is posted. Row i has no company, d no
// last contact, f no CompID and c no NoEmail, and several cases depend on exactly these nulls.
struct ContactRow {
    const char* tag;
    QVariant company, city, lastContact, compId, noEmail, notes;
};

struct MachineRow {
    const char* tag;
    QVariant asking, percent, purchaseDate;
};

// The rows every case runs against; the tag (last name or stock number) names a row.
const QList<ContactRow>& contacts() {
    // The company names cover letter case, an apostrophe, SQL-like text, a backslash, a percent
    // sign and an underscore.
    static const QList<ContactRow> rows = {
        {"a", u"Acme Tool"_qs, u"Dayton"_qs, QDate(2003, 7, 1), 10, false, u"CNC lathe"_qs},
        {"b", u"acme tooling"_qs, u"Akron"_qs, QDate(2003, 7, 15), 25, true, {}},
        {"c", u"Baker and Sons"_qs, u"Toledo"_qs, QDate(2004, 1, 20), 100, {}, u"used Lathe, 20\""_qs},
        {"d", u"O'Brien Machine"_qs, u"Dayton"_qs, {}, 7, false, {}},
        {"e", u"%' OR 1=1 --"_qs, u"Columbus"_qs, QDate(2005, 3, 3), 5, false, {}},
        {"f", u"C:\\"_qs, u"Canton"_qs, QDate(2004, 2, 2), {}, false, {}},
        {"g", u"50% Off Tools"_qs, u"Dayton"_qs, QDate(2006, 6, 6), 1, false, {}},
        {"h", u"Under_score Inc"_qs, u"Lima"_qs, QDate(2002, 12, 31), 2, false, {}},
        {"i", {}, u"Dayton"_qs, QDate(2003, 7, 31), 3, false, {}},
    };
    return rows;
}

const QList<MachineRow>& machines() {
    // m1 asks 1500 units and m2 250050 cents, that is 2500.50. m3 has no price and no purchase
    // date, so no price or date criterion ever finds it.
    static const QList<MachineRow> rows = {
        {"m1", QVariant::fromValue(Money::fromUnits(1500)), 50.0, QDate(2001, 5, 1)},
        {"m2", QVariant::fromValue(Money::fromCents(250050)), 100.0, QDate(2003, 1, 9)},
        {"m3", {}, 75.0, {}},
    };
    return rows;
}

// Gives every tag of the table except those listed. It is used for cases whose answer is "all rows
// but", such as non-matching criteria, which also return the rows whose field is null.
QStringList allBut(const QString& table, const QStringList& except) {
    QStringList out;
    if (table == u"Customer")
        for (const ContactRow& r : contacts()) out << QString::fromLatin1(r.tag);
    else
        for (const MachineRow& r : machines()) out << QString::fromLatin1(r.tag);
    for (const QString& e : except) out.removeAll(e);
    return out;
}

// The label is the field name, because only criterionProblem reads a label and it is given one
// separately. nonMatching inverts the match: "acme" at start, non-matching, returns every row but
// a and b, including i, whose company is null.
FilterCriterion crit(const char* field, int type, const QString& value, bool caseSensitive = false,
                     bool nonMatching = false) {
    FilterCriterion c;
    c.field = QString::fromLatin1(field);
    c.label = c.field;
    c.matchType = type;
    c.value = value;
    c.caseSensitive = caseSensitive;
    c.nonMatching = nonMatching;
    return c;
}

// Empty strings leave a bound open: a minimum of O alone finds O'Brien and Under_score. Bounds are
// inclusive, so 5 to 25 finds CompID 5 and 25. Dates are accepted both as 07/01/2003 and as
// 2003-07-31, and money as "1,000" or "$2500.50". A non-matching range also returns the rows with
// a null field, as row d shows.
FilterCriterion range(const char* field, const QString& min, const QString& max, bool nonMatching = false) {
    FilterCriterion c = crit(field, FilterCriterion::Range, {}, false, nonMatching);
    c.minimum = min;
    c.maximum = max;
    return c;
}

QString tagColumn(const QString& table) {
    return table == u"Customer" ? u"Lname"_qs : u"StockNo"_qs;
}

// Sorted so the comparison does not depend on the order of the rows. The expected list is sorted
// too before comparing.
QStringList tags(DataView& v, const QString& table) {
    QStringList out;
    for (int r = 0; r < v.recordCount(); ++r) out << v.valueAt(r, tagColumn(table)).toString();
    out.sort();
    return out;
}

// Posts every row through a DataView. Any failed append, post or open returns false, and
// database() then discards the connection so the cases fail rather than run on partial data.
bool fill(Database& db) {
    DataView c(db, u"fill"_qs);
    c.setTable(u"Customer"_qs);
    if (!c.open()) return false;
    for (const ContactRow& r : contacts()) {
        if (!c.append()) return false;
        c.setValue(u"Lname"_qs, QString::fromLatin1(r.tag));
        c.setValue(u"CompanyName"_qs, r.company);
        c.setValue(u"City"_qs, r.city);
        c.setValue(u"LastContact"_qs, r.lastContact);
        c.setValue(u"CompID"_qs, r.compId);
        c.setValue(u"NoEmail"_qs, r.noEmail);
        c.setValue(u"Notes"_qs, r.notes);
        if (!c.post()) return false;
    }
    DataView m(db, u"fillm"_qs);
    m.setTable(u"Machine"_qs);
    if (!m.open()) return false;
    for (const MachineRow& r : machines()) {
        if (!m.append()) return false;
        m.setValue(u"StockNo"_qs, QString::fromLatin1(r.tag));
        m.setValue(u"AskingPrice"_qs, r.asking);
        m.setValue(u"JointVenturePercent"_qs, r.percent);
        m.setValue(u"PurchaseDate"_qs, r.purchaseDate);
        if (!m.post()) return false;
    }
    return true;
}

}  // namespace

class TestFilterCriteria : public QObject {
    Q_OBJECT

    std::map<QString, Fixture> m_fixtures;

    // The map entry is created on first lookup. If the server is skipped, or opening or filling
    // fails, the result is null, and the test decides whether that is a skip or a failure from the
    // fixture.
    Database* database(const QString& backend) {
        Fixture& f = m_fixtures[backend];
        if (!f.tdb) {
            f.tdb = std::make_unique<test::TestDatabase>(backend);
            if (f.tdb->ok() && !f.tdb->skipped()) {
                QString error;
                f.db = Database::open(f.tdb->settings(), &error);
                if (f.db && !fill(*f.db)) f.db.reset();
            }
        }
        return f.db.get();
    }

private Q_SLOTS:
    // Each case is run on both backends, with rows named "backend: case".
    void criteriaFindTheirRows_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        QTest::addColumn<FilterCriterion>("criterion");
        QTest::addColumn<QStringList>("expected");
        using F = FilterCriterion;
        const QString cu = u"Customer"_qs, ma = u"Machine"_qs;
        struct Case {
            const char* name;
            QString table;
            FilterCriterion c;
            QStringList expected;
        };
        // Exact takes % as a wildcard and _ literally, so "a%tool" finds only Acme Tool and
        // "Acme_Tool" finds nothing. Quotes make text literal: quoted "5%" at start finds nothing,
        // because 50% Off Tools starts with "50%". A quote that follows text, as in 20", stays an
        // inch mark. "day and ton or lim" finds Dayton or Lima. Dates match partly on
        // month/day/year text, so "07/" finds the three July 2003 contacts. For money, at start
        // behaves as exact.
        const QList<Case> cases = {
            // Match types and letter case.
            {"at start", cu, crit("CompanyName", F::AtStart, u"acme"_qs), {u"a"_qs, u"b"_qs}},
            {"at start, case-sensitive", cu, crit("CompanyName", F::AtStart, u"acme"_qs, true), {u"b"_qs}},
            {"anywhere", cu, crit("CompanyName", F::Anywhere, u"tool"_qs), {u"a"_qs, u"b"_qs, u"g"_qs}},
            {"anywhere, case-sensitive",
             cu,
             crit("CompanyName", F::Anywhere, u"Tool"_qs, true),
             {u"a"_qs, u"g"_qs}},
            {"exact, letter case ignored", cu, crit("CompanyName", F::Exact, u"ACME TOOL"_qs), {u"a"_qs}},
            {"exact, case-sensitive", cu, crit("CompanyName", F::Exact, u"ACME TOOL"_qs, true), {}},
            {"exact is not partial", cu, crit("CompanyName", F::Exact, u"Acme"_qs), {}},
            {"at end", cu, crit("CompanyName", F::AtEnd, u"SONS"_qs), {u"c"_qs}},
            {"non-matching passes empty fields", cu, crit("CompanyName", F::AtStart, u"acme"_qs, false, true),
             allBut(cu, {u"a"_qs, u"b"_qs})},
            {"no match type sets no condition", cu, crit("CompanyName", F::NoMatch, u"acme"_qs),
             allBut(cu, {})},
            // The value syntax.
            {"or", cu, crit("CompanyName", F::Exact, u"acme tool or o'brien machine"_qs), {u"a"_qs, u"d"_qs}},
            {"and", cu, crit("CompanyName", F::Anywhere, u"acme and ing"_qs), {u"b"_qs}},
            {"or and and",
             cu,
             crit("City", F::Anywhere, u"day and ton or lim"_qs),
             {u"a"_qs, u"d"_qs, u"g"_qs, u"h"_qs, u"i"_qs}},
            {"null", cu, crit("CompanyName", F::Exact, u"null"_qs), {u"i"_qs}},
            {"not null", cu, crit("CompanyName", F::Exact, u"null"_qs, false, true), allBut(cu, {u"i"_qs})},
            {"null or a value", cu, crit("CompanyName", F::AtStart, u"null or baker"_qs), {u"c"_qs, u"i"_qs}},
            {"% is a wildcard", cu, crit("CompanyName", F::Exact, u"a%tool"_qs), {u"a"_qs}},
            {"_ is not", cu, crit("CompanyName", F::Exact, u"Acme_Tool"_qs), {}},
            {"quoted text is literal", cu, crit("CompanyName", F::Exact, u"\"50% Off Tools\""_qs), {u"g"_qs}},
            {"quoted % is literal", cu, crit("CompanyName", F::AtStart, u"\"5%\""_qs), {}},
            {"quoted or stays", cu, crit("CompanyName", F::Exact, u"\"Baker and Sons\""_qs), {u"c"_qs}},
            {"inch mark", cu, crit("Notes", F::Anywhere, u"20\" or cnc"_qs), {u"a"_qs, u"c"_qs}},
            // Hostile text is only ever a value.
            {"quote", cu, crit("CompanyName", F::AtStart, u"O'Brien"_qs), {u"d"_qs}},
            {"injection", cu, crit("CompanyName", F::Exact, u"%' OR 1=1 --"_qs), {u"e"_qs}},
            {"injection quoted", cu, crit("CompanyName", F::Exact, u"\"%' OR 1=1 --\""_qs), {u"e"_qs}},
            {"injection anywhere", cu, crit("CompanyName", F::Anywhere, u"' OR '1'='1"_qs), {}},
            {"backslash", cu, crit("CompanyName", F::Exact, u"C:\\"_qs), {u"f"_qs}},
            {"backslash anywhere", cu, crit("CompanyName", F::Anywhere, u"\\"_qs), {u"f"_qs}},
            {"underscore", cu, crit("CompanyName", F::Anywhere, u"r_s"_qs), {u"h"_qs}},
            {"NUL finds nothing", cu, crit("CompanyName", F::AtStart, u"Acme"_qs + kNul), {}},
            {"NUL non-matching", cu, crit("CompanyName", F::AtStart, u"Acme"_qs + kNul, false, true),
             allBut(cu, {})},
            // Ranges.
            {"text range", cu, range("CompanyName", u"b"_qs, u"c"_qs), {u"c"_qs}},
            {"text minimum only", cu, range("CompanyName", u"O"_qs, {}), {u"d"_qs, u"h"_qs}},
            {"date range",
             cu,
             range("LastContact", u"07/01/2003"_qs, u"2003-07-31"_qs),
             {u"a"_qs, u"b"_qs, u"i"_qs}},
            {"date maximum only", cu, range("LastContact", {}, u"12/31/2002"_qs), {u"h"_qs}},
            {"outside a range",
             cu,
             range("LastContact", u"2003-01-01"_qs, u"2004-12-31"_qs, true),
             {u"d"_qs, u"e"_qs, u"g"_qs, u"h"_qs}},
            {"integer range", cu, range("CompID", u"5"_qs, u"25"_qs), {u"a"_qs, u"b"_qs, u"d"_qs, u"e"_qs}},
            {"currency range", ma, range("AskingPrice", u"1,000"_qs, u"$2500.50"_qs), {u"m1"_qs, u"m2"_qs}},
            {"currency minimum", ma, range("AskingPrice", u"1500.01"_qs, {}), {u"m2"_qs}},
            // Other field types.
            {"date exact", cu, crit("LastContact", F::Exact, u"07/15/2003"_qs), {u"b"_qs}},
            {"date at start", cu, crit("LastContact", F::AtStart, u"07/"_qs), {u"a"_qs, u"b"_qs, u"i"_qs}},
            {"date anywhere", cu, crit("LastContact", F::Anywhere, u"2004"_qs), {u"c"_qs, u"f"_qs}},
            {"not a date", cu, crit("LastContact", F::Exact, u"soon"_qs), {}},
            {"integer exact", cu, crit("CompID", F::Exact, u"25"_qs), {u"b"_qs}},
            {"integer at start", cu, crit("CompID", F::AtStart, u"1"_qs), {u"a"_qs, u"c"_qs, u"g"_qs}},
            {"integer not equal", cu, crit("CompID", F::Exact, u"25"_qs, false, true), allBut(cu, {u"b"_qs})},
            {"boolean true", cu, crit("NoEmail", F::Exact, u"True"_qs), {u"b"_qs}},
            {"boolean false counts empty", cu, crit("NoEmail", F::Exact, u"no"_qs), allBut(cu, {u"b"_qs})},
            {"currency exact", ma, crit("AskingPrice", F::Exact, u"$1,500.00"_qs), {u"m1"_qs}},
            {"currency partial is exact", ma, crit("AskingPrice", F::AtStart, u"2500.5"_qs), {u"m2"_qs}},
            {"float", ma, crit("JointVenturePercent", F::Exact, u"50 or 100"_qs), {u"m1"_qs, u"m2"_qs}},
            {"memo", cu, crit("Notes", F::Anywhere, u"lathe"_qs), {u"a"_qs, u"c"_qs}},
        };
        for (const char* backend : {"sqlite", "postgres"})
            for (const Case& c : cases)
                QTest::addRow("%s: %s", backend, c.name)
                    << QString::fromLatin1(backend) << c.table << c.c << c.expected;
    }

    void criteriaFindTheirRows() {
        QFETCH(QString, backend);
        QFETCH(QString, table);
        QFETCH(FilterCriterion, criterion);
        QFETCH(QStringList, expected);
        Database* db = database(backend);
        // Only a fixture marked skipped turns a missing database into a skip. Any other failure
        // fails with the fixture's error.
        if (!db && m_fixtures[backend].tdb->skipped()) QSKIP("PostgreSQL test server not configured");
        QVERIFY2(db, qPrintable(m_fixtures[backend].tdb->error()));
        expected.sort();

        // The condition in SQL, on a table.
        DataView t(*db, u"table"_qs);
        // On a table, the criterion becomes a condition in the SQL.
        t.setTable(table);
        t.setUserFilter({criterion});
        QVERIFY2(t.open(), qPrintable(t.lastError().message));
        QCOMPARE(tags(t, table), expected);

        // The same test in code, on the rows of a query.
        DataView q(*db, u"query"_qs);
        // The same criterion over a query is applied to the fetched rows in code. Both paths must
        // give the same rows.
        q.setQuery(u"SELECT t.* FROM "_qs + table + u" t"_qs, {table});
        q.setUserFilter({criterion});
        QVERIFY2(q.open(), qPrintable(q.lastError().message));
        QCOMPARE(tags(q, table), expected);

        // Criteria combine: a second one narrows the first.
        if (table == u"Customer" && !expected.isEmpty()) {
            // The second criterion must narrow the rows to the single matching tag, so criteria
            // combine as "and". No open follows, so changing the filter must take effect on the
            // view that is already open.
            t.setUserFilter({criterion, crit("Lname", FilterCriterion::Exact, expected.first())});
            // Only Customer is checked this way, because Lname, the tag column used here, belongs
            // to that table.
            QCOMPARE(tags(t, table), QStringList{expected.first()});
        }
    }

    // The user's text never becomes part of a statement: every value is bound.
    void valuesAreBoundNeverWritten_data() {
        // Quote breaking, a statement ending in DROP, backslash-escaped quotes, double quotes and
        // an embedded NUL.
        QTest::addColumn<QString>("value");
        for (const QString& v : {u"%' OR 1=1 --"_qs, u"'); DROP TABLE Customer; --"_qs, u"a\\' OR \\'1"_qs,
                                 u"x\" OR \"1\"=\"1"_qs, u"abc"_qs + kNul + u"'"_qs})
            QTest::newRow(qPrintable(QString(v).replace(kNul, u"\\0"_qs))) << v;
    }
    void valuesAreBoundNeverWritten() {
        QFETCH(QString, value);
        // The loop relies on the match types from AtStart to AtEnd being consecutive values. Each
        // value is tried with both dialects and both letter-case settings.
        for (const Dialect d : {Dialect(DbKind::SQLite), Dialect(DbKind::PostgreSQL)})
            for (int type = FilterCriterion::AtStart; type <= FilterCriterion::AtEnd; ++type)
                for (const bool cs : {false, true}) {
                    QVariantList binds;
                    const QString sql = criterionSql(crit("CompanyName", type, value, cs),
                                                     u"t.CompanyName"_qs, FieldType::String, d, &binds);
                    // No fragment of the user's value may reach the statement text.
                    for (const char* fragment : {"OR 1", "DROP", "\"1\"", "abc", "\\' OR"})
                        QVERIFY2(!sql.contains(QLatin1String(fragment)), qPrintable(sql));
                    // Each placeholder has exactly one bound value.
                    QCOMPARE(sql.count(u'?'), binds.size());
                    // A plain value binds once. A value holding NUL binds nothing, matching the
                    // cases in which NUL finds no row.
                    QCOMPARE(binds.size(), value.contains(QChar(0)) ? 0 : 1);
                }
    }

    void valueSyntax_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("parsed");  // alternatives by |, parts by &, null as <null>, literals in []
        QTest::newRow("plain") << u"lathe"_qs << u"lathe"_qs;
        // Spaces at the ends of the value are trimmed, while those inside a part are kept.
        QTest::newRow("spaces kept inside a part") << u"  big  lathe "_qs << u"big  lathe"_qs;
        QTest::newRow("or") << u"lathe or mill"_qs << u"lathe|mill"_qs;
        QTest::newRow("and inside or") << u"cnc and lathe or mill"_qs << u"cnc&lathe|mill"_qs;
        // Only the lower-case words split a value, and only between parts: "BAKER AND SONS" stays
        // one text, as does a value that starts or ends with a word.
        QTest::newRow("upper-case words are text") << u"BAKER AND SONS"_qs << u"BAKER AND SONS"_qs;
        QTest::newRow("a leading or trailing word is text") << u"or else and"_qs << u"or else and"_qs;
        QTest::newRow("null") << u"null or x"_qs << u"<null>|x"_qs;
        QTest::newRow("quoted") << u"\"Black and Decker\" or Makita"_qs << u"[Black and Decker]|Makita"_qs;
        QTest::newRow("inch marks") << u"20\" or 24\""_qs << u"20\"|24\""_qs;
    }
    // Turns the parsed alternatives back into the notation of the data column, so each case
    // compares one string.
    void valueSyntax() {
        QFETCH(QString, value);
        QFETCH(QString, parsed);
        QStringList alts;
        for (const FilterAlternative& a : parseFilterValue(value)) {
            QStringList parts;
            for (const FilterTerm& t : a)
                parts << (t.isNull ? u"<null>"_qs : t.literal ? u'[' + t.text + u']' : t.text);
            alts << parts.join(u'&');
        }
        QCOMPARE(alts.join(u'|'), parsed);
    }

    // A problem quotes the bad value and names the field by its label. A maximum is checked as
    // well as a minimum, and the message is empty when nothing is wrong.
    void problemsInTheUsersWords() {
        FilterCriterion c = crit("AskingPrice", FilterCriterion::Exact, u"cheap"_qs);
        QCOMPARE(criterionProblem(c, FieldType::Currency, u"Asking Price"_qs),
                 u"\"cheap\" is not a valid value for Asking Price."_qs);
        c = range("LastContact", u"07/01/2003"_qs, u"someday"_qs);
        QCOMPARE(criterionProblem(c, FieldType::Date, u"Last Contact"_qs),
                 u"\"someday\" is not a valid value for Last Contact."_qs);
        // Partial matches on dates and integers test their text; null and text need no check.
        QVERIFY(
            criterionProblem(crit("LastContact", FilterCriterion::AtStart, u"07/"_qs), FieldType::Date, {})
                .isEmpty());
        // "null" needs no number check, even on an integer field.
        QVERIFY(criterionProblem(crit("CompID", FilterCriterion::Exact, u"null"_qs), FieldType::Integer, {})
                    .isEmpty());
        QVERIFY(
            criterionProblem(crit("City", FilterCriterion::Exact, u"x"_qs), FieldType::String, {}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFilterCriteria)
#include "tst_filtercriteria.moc"
