/*
 * Builds the SQL statements and counts that pair open wanteds with machines in stock on a chosen
 * basis, and lists every such pair in one pass. comparedFields turns a basis into the columns and
 * parameters it compares, and conditions turns those into a WHERE clause. Every statement, count
 * and listing is built from that one list, so a basis compares the same columns everywhere.
 * Options 1, 2, 3 and 8 re-write the MatchWantedSQL panel, and options 4 to 7 re-write the
 * MatchMachSQL panel. The chosen number is stored as a property on the panel, and
 * currentMatchOption reads it back.
 */
#include "wantedmatching.h"

#include <QHash>
#include <QSqlQuery>
#include <functional>

#include "database.h"
#include "sqlvalue.h"
#include "trelvaxdm.h"

namespace trelvax {

namespace {

// Dynamic property name under which applyMatchOption stores an option number on a panel and
// currentMatchOption reads it back; both must use this one name.
const char* const kOptionProperty = "matchOption";

// A compared field: its column name, used in both MACHINE and WANTED, and its parameter name
// without the colon, used by the panel statements and by fieldValue.
struct Compared {
    const char* column;
    const char* param;
};

// Code compares MCODE alone, and each of the other bases includes CATEGORY. A basis value outside
// the four cases gives an empty list.
QList<Compared> comparedFields(MatchBasis basis) {
    switch (basis) {
        case MatchBasis::CategorySubcategoryManufacturer:
            return {
                {"CATEGORY", "Category"}, {"SUBCATEGORY", "SubCategory"}, {"MANUFACTURER", "Manufacturer"}};
        case MatchBasis::CategorySubcategory:
            return {{"CATEGORY", "Category"}, {"SUBCATEGORY", "SubCategory"}};
        case MatchBasis::CategoryManufacturer:
            return {{"CATEGORY", "Category"}, {"MANUFACTURER", "Manufacturer"}};
        case MatchBasis::Code:
            return {{"MCODE", "MCode"}};
    }
    return {};
}

// Exact equality of a column with a value, written so that the column's case-insensitive index
// narrows the rows first; an empty column never matches.
QString conditions(const Dialect& d, const QString& prefix, MatchBasis basis,
                   const std::function<QString(const Compared&)>& value) {
    // Each compared field adds three terms, all joined with AND: the column's case-folded sort key
    // against the value (lowered on Postgres), exact equality, and non-empty. The first lets the
    // index narrow the rows, and the second then rejects rows that differ only in case. value is
    // called twice per field, first for the folded term and then for the exact one, so a binding
    // callback must hand out its values in that order.
    QStringList terms;
    for (const Compared& f : comparedFields(basis)) {
        const QString col = prefix + QString::fromLatin1(f.column);
        const QString folded = d.isPostgres() ? u"lower("_qs + value(f) + u')' : value(f);
        terms << u"("_qs + d.sortKey(col, true, true) + u" = "_qs + folded + u")"_qs;
        terms << u"("_qs + col + u" = "_qs + value(f) + u")"_qs;
        terms << u"("_qs + col + u" <> '')"_qs;
    }
    return terms.join(u" AND "_qs);
}

// Named-parameter form for the panel statements, where each compared field's :Name appears twice
// in the clause.
QString named(const Compared& f) {
    return u':' + QString::fromLatin1(f.param);
}

// Requester text: company, a comma, then first and last name, with each NULL part read as empty so
// that one missing part does not blank the whole value. A contact with no company gives ", Mary
// Smith".
QString requesterExpr() {
    return u"COALESCE(c.CompanyName, '') || ', ' || COALESCE(c.Fname, '') || ' ' || COALESCE(c.Lname, '')"_qs;
}

// Picks the value by parameter name. Any name other than the first three, which means MCode, reads
// code.
QString fieldValue(const MatchFields& m, const Compared& f) {
    const QByteArrayView p(f.param);
    if (p == "Category") return m.category;
    if (p == "SubCategory") return m.subCategory;
    if (p == "Manufacturer") return m.manufacturer;
    return m.code;
}

// Counts the rows whose compared fields equal those of m. It returns 0 without querying when m is
// not usable for the basis, and -1 when the statement fails or returns no row. The callback
// appends one positional bind for each ? it returns, so the binds line up with the placeholders in
// the order conditions emits them. For CategoryManufacturer that order is Category, Category,
// Manufacturer, Manufacturer.
int countWith(Database& db, const QString& sqlHead, const QString& prefix, const MatchFields& m,
              MatchBasis basis, const QString& tail) {
    if (!m.usable(basis)) return 0;
    QVariantList binds;
    const QString where = conditions(db.dialect(), prefix, basis, [&](const Compared& f) {
        binds << fieldValue(m, f);
        return u"?"_qs;
    });
    QSqlQuery q(db.sql());
    if (!db.exec(q, sqlHead + where + tail, binds) || !q.next()) return -1;
    return q.value(0).toInt();
}

}  // namespace

// These numbers must stay in step with applyMatchOption, which treats 1 to 3 and 8 as equipment
// options.
const QList<MatchOption>& equipmentMatchOptions() {
    static const QList<MatchOption> options{
        {1, MatchBasis::CategorySubcategoryManufacturer, u"Category, Subcategory && Manufacturer"_qs},
        {2, MatchBasis::CategorySubcategory, u"Category && Subcategory"_qs},
        {3, MatchBasis::CategoryManufacturer, u"Category && Manufacturer"_qs},
        {8, MatchBasis::Code, u"Code"_qs}};
    return options;
}

// Option 4 is also what currentMatchOption reports for MatchMachSQL before any option has been
// applied.
const QList<MatchOption>& wantedMatchOptions() {
    static const QList<MatchOption> options{
        {4, MatchBasis::CategorySubcategoryManufacturer, u"Category, Subcategory && Manufacturer"_qs},
        {5, MatchBasis::CategorySubcategory, u"Category && Subcategory"_qs},
        {6, MatchBasis::CategoryManufacturer, u"Category && Manufacturer"_qs},
        {7, MatchBasis::Code, u"Code"_qs}};
    return options;
}

// Searches the equipment options first, then the wanted ones, and returns a copy of the first with
// that number. The numbers are distinct across both lists, so at most one option matches.
std::optional<MatchOption> matchOption(int number) {
    for (const auto* list : {&equipmentMatchOptions(), &wantedMatchOptions()})
        for (const MatchOption& o : *list)
            if (o.number == number) return o;
    return std::nullopt;
}

// Orders by category, then by subcategory when the basis compares it and by manufacturer otherwise
// (Code included), then by stock number.
QString matchWantedSql(const Dialect& d, MatchBasis basis) {
    const bool bySubcategory =
        basis == MatchBasis::CategorySubcategoryManufacturer || basis == MatchBasis::CategorySubcategory;
    auto text = [&](const char* col) { return d.orderTerm(QString::fromLatin1(col), true, false, false); };
    return u"SELECT MACHID, STOCKNO, MCODE, CATEGORY, SUBCATEGORY, MACHDESCRIP, MANUFACTURER, MODEL, "
           u"CONDITION, "
           "AGE, ASKINGPRICE, PURCHASEPRICE, LOCATION FROM MACHINE WHERE "_qs +
           conditions(d, {}, basis, named) + u" ORDER BY "_qs + text("CATEGORY") + u", "_qs +
           text(bySubcategory ? "SUBCATEGORY" : "MANUFACTURER") + u", "_qs + text("STOCKNO");
}

// Lists open wanteds only, newest date first, then by contact id. The LEFT JOIN keeps a wanted
// whose contact row is missing, and its Requester is then built from empty parts.
QString matchMachSql(const Dialect& d, MatchBasis basis) {
    return u"SELECT w.CUSTID, w.DATE, w.MCODE, w.CATEGORY, w.SUBCATEGORY, w.DESCRIPTION, w.MANUFACTURER, "
           "w.MODEL, w.CALLRECORD, w.SALESPERSON, "_qs +
           requesterExpr() +
           u" AS Requester FROM WANTED w LEFT JOIN Customer c ON (c.CustID = w.CustID) WHERE "_qs +
           conditions(d, u"w."_qs, basis, named) + u" AND (w.FULFILLED = 'N') ORDER BY "_qs +
           d.orderTerm(u"w.DATE"_qs, false, false, true) + u", w.CUSTID"_qs;
}

// An unknown number returns false before any panel is touched. The property is set before setSql,
// so anything the re-run triggers already sees the new option through currentMatchOption.
bool applyMatchOption(TTrelvaxDM& dm, int number) {
    const std::optional<MatchOption> o = matchOption(number);
    if (!o) return false;
    const bool equipment = number <= 3 || number == 8;
    DataView& panel = equipment ? dm.MatchWantedSQL() : dm.MatchMachSQL();
    const Dialect& d = dm.database().dialect();
    panel.setProperty(kOptionProperty, number);
    // A re-written statement re-runs at once when its panel is open.
    panel.setSql(equipment ? matchWantedSql(d, o->basis) : matchMachSql(d, o->basis));
    return true;
}

// A panel that was never re-written has no property and reports the first option of its list: 4
// for MatchMachSQL and 1 for any other panel name.
int currentMatchOption(const DataView& panel) {
    const QVariant v = panel.property(kOptionProperty);
    if (v.isValid()) return v.toInt();
    return panel.name() == u"MatchMachSQL" ? 4 : 1;
}

// Reads the four compared fields by name from the panel's current row.
MatchFields MatchFields::of(const DataView& row) {
    return {row.asString(u"Category"_qs), row.asString(u"SubCategory"_qs), row.asString(u"Manufacturer"_qs),
            row.asString(u"MCode"_qs)};
}

// Only the fields the basis compares are checked, so a machine with no manufacturer is still
// usable for CategorySubcategory.
bool MatchFields::usable(MatchBasis basis) const {
    for (const Compared& f : comparedFields(basis))
        if (fieldValue(*this, f).isEmpty()) return false;
    return true;
}

// FULFILLED = 'N' keeps closed wanteds out of the count.
int countOpenWantedsMatching(Database& db, const MatchFields& equipment, MatchBasis basis) {
    return countWith(db, u"SELECT COUNT(*) FROM WANTED WHERE "_qs, {}, equipment, basis,
                     u" AND (FULFILLED = 'N')"_qs);
}

// Reads MACHINE alone, with no condition beyond the compared fields.
int countEquipmentMatching(Database& db, const MatchFields& wanted, MatchBasis basis) {
    return countWith(db, u"SELECT COUNT(*) FROM MACHINE WHERE "_qs, {}, wanted, basis, {});
}

MatchesList listMatches(Database& db, MatchBasis basis, const QDate& since) {
    // Two plain reads joined here: a join in the store fetches every machine of a category once
    // per wanted, which takes seconds on a large stock.
    MatchesList out;
    const Dialect& d = db.dialect();
    // Marks out as failed with the store's last error message and returns a copy of it.
    auto failed = [&] {
        out.ok = false;
        out.error = db.lastError().message;
        return out;
    };
    const QList<Compared> compared = comparedFields(basis);
    // The compared values joined; empty when one is empty (such a record matches nothing).
    auto keyOf = [&](const QSqlQuery& q, int first) {
        QString key;
        for (int i = 0; i < compared.size(); ++i) {
            const QString v = q.value(first + i).toString();
            if (v.isEmpty()) return QString();
            key += v + QChar(0x1f);
        }
        return key;
    };
    QStringList keyColumns;
    for (const Compared& f : compared) keyColumns << QString::fromLatin1(f.column);

    // Forward-only, since the rows are read once in order.
    QSqlQuery m(db.sql());
    m.setForwardOnly(true);
    if (!db.exec(m,
                 u"SELECT MACHID, STOCKNO, MACHDESCRIP, MANUFACTURER, MODEL, AGE, CONDITION, ASKINGPRICE, "
                 "LOCATION, "_qs +
                     keyColumns.join(u", "_qs) + u" FROM MACHINE ORDER BY "_qs +
                     d.orderTerm(u"STOCKNO"_qs, true, false, false) + u", MACHID"_qs))
        return failed();
    QList<QVariantMap> machines;
    QHash<QString, QList<int>> byKey;
    while (m.next()) {
        // The key columns follow the nine fixed ones, so they start at index 9. A machine with an
        // empty compared value is left out of both the map and the list.
        const QString key = keyOf(m, 9);
        if (key.isEmpty()) continue;
        // byKey holds positions in machines. The machine query's stock-number order carries over
        // into each key's list.
        byKey[key].append(int(machines.size()));
        machines.append({{u"MachID"_qs, m.value(0).toInt()},
                         {u"StockNo"_qs, m.value(1).toString()},
                         {u"MachDescrip"_qs, m.value(2).toString()},
                         {u"Manufacturer"_qs, m.value(3).toString()},
                         {u"Model"_qs, m.value(4).toString()},
                         {u"Age"_qs, m.value(5).toString()},
                         {u"Condition"_qs, m.value(6).toString()},
                         {u"AskingPrice"_qs, fromStore(FieldType::Currency, m.value(7))},
                         {u"Location"_qs, m.value(8).toString()}});
    }

    QVariantList binds;
    QString dateCond;
    // With no valid since date, the statement has no date condition and no binds.
    if (since.isValid()) {
        dateCond = u" AND (w.DATE >= ?)"_qs;
        binds << toStore(FieldType::Date, since, d);
    }
    QSqlQuery w(db.sql());
    w.setForwardOnly(true);
    QStringList wantedKeys;
    for (const QString& c : keyColumns) wantedKeys << u"w."_qs + c;
    if (!db.exec(
            w,
            u"SELECT w.CUSTID, w.DATE, w.DESCRIPTION, w.MCODE, w.CATEGORY, w.SUBCATEGORY, w.MANUFACTURER, "
            "w.MODEL, w.SALESPERSON, w.PRIORITY, "_qs +
                requesterExpr() + u" AS Requester, "_qs + wantedKeys.join(u", "_qs) +
                u" FROM WANTED w LEFT JOIN Customer c ON (c.CustID = w.CustID) WHERE (w.FULFILLED = 'N')"_qs +
                dateCond + u" ORDER BY "_qs + d.orderTerm(u"w.DATE"_qs, false, false, true) +
                u", Requester, w."_qs + d.rowKey(),
            binds))
        return failed();
    while (w.next()) {
        ++out.openWanteds;
        // The wanted key columns follow the eleven fixed ones, with Requester at index 10. A
        // wanted with an empty compared value gets an empty key, which no machine has, so it is
        // counted in openWanteds but not listed.
        const auto found = byKey.constFind(keyOf(w, 11));
        if (found == byKey.constEnd()) continue;
        WantedWithMatches x;
        x.wanted = {{u"CustID"_qs, w.value(0).toInt()},
                    {u"Date"_qs, fromStore(FieldType::Date, w.value(1))},
                    {u"Description"_qs, w.value(2).toString()},
                    {u"MCode"_qs, w.value(3).toString()},
                    {u"Category"_qs, w.value(4).toString()},
                    {u"SubCategory"_qs, w.value(5).toString()},
                    {u"Manufacturer"_qs, w.value(6).toString()},
                    {u"Model"_qs, w.value(7).toString()},
                    {u"SalesPerson"_qs, w.value(8).toString()},
                    {u"Priority"_qs, fromStore(FieldType::Integer, w.value(9))},
                    {u"Requester"_qs, w.value(10).toString()}};
        // The machine maps are copied into this wanted's list, so one machine can appear under
        // several wanteds.
        for (int i : *found) x.equipment.append(machines[i]);
        out.matched.append(x);
    }
    return out;
}

}  // namespace trelvax
