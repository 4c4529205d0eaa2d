/*
 * Answers look-ups on the table layouts. TableDef finds fields and indexes by case-insensitive
 * name with linear scans. catalogue() builds the table list once on its first call and keeps it
 * for the program's life. findTable searches that list and then the separate scratch layout, and a
 * fixed array maps equipment status codes to names.
 */
#include "catalogue.h"

#include "catalogue_tables.h"

namespace trelvax {

const FieldDef* TableDef::field(QStringView fieldName) const {
    const int i = fieldIndex(fieldName);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

int TableDef::fieldIndex(QStringView fieldName) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

const IndexDef* TableDef::index(QStringView indexName) const {
    // Named look-ups skip the index flagged Primary, so the primary is reached only by an empty
    // name or "PrimaryKey".
    if (indexName.isEmpty() || indexName.compare(u"PrimaryKey", Qt::CaseInsensitive) == 0)
        return primaryIndex();
    for (const IndexDef& ix : indexes)
        if (!ix.isPrimary() && ix.name.compare(indexName, Qt::CaseInsensitive) == 0) return &ix;
    return nullptr;
}

const IndexDef* TableDef::primaryIndex() const {
    for (const IndexDef& ix : indexes)
        if (ix.isPrimary()) return &ix;
    return nullptr;
}

// Returns the first AutoInc field in record order, e.g. CostID for Costs, or nullptr when there is
// none.
const FieldDef* TableDef::autoIncField() const {
    for (const FieldDef& f : fields)
        if (f.type == FieldType::AutoInc) return &f;
    return nullptr;
}

QStringList TableDef::fieldNames() const {
    QStringList names;
    names.reserve(qsizetype(fields.size()));
    for (const FieldDef& f : fields) names << f.name;
    return names;
}

const std::vector<TableDef>& catalogue() {
    // The vector is filled by buildTables on the first call and never changed afterwards, so
    // pointers returned by findTable and the TableDef look-ups stay valid.
    static const std::vector<TableDef> tables = [] {
        std::vector<TableDef> t;
        detail::buildTables(t);
        return t;
    }();
    return tables;
}

const TableDef* findTable(QStringView name) {
    // A trailing ".dat" of any case is cut first, so "Invoice.DAT" finds Invoice. The scratch
    // layout is tried only after every catalogue table.
    if (name.endsWith(u".dat", Qt::CaseInsensitive)) name.chop(4);
    for (const TableDef& t : catalogue())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    if (scratchTable().name.compare(name, Qt::CaseInsensitive) == 0) return &scratchTable();
    return nullptr;
}

QStringList coreTableNames() {
    QStringList names;
    for (const TableDef& t : catalogue())
        if (t.group == TableGroup::Core) names << t.name;
    return names;
}

namespace {
struct StatusCode {
    const char* code;
    const char* name;
};
// Array order is the pick-list order that equipmentStatusCodes returns. The compare is
// case-sensitive, so "i" has no name.
constexpr StatusCode kStatus[] = {
    {"I", "Inventory"},     {"P", "Pending Sale"}, {"S", "Sold"},        {"A", "Available"},
    {"B", "Brokerage"},     {"D", "Dealer"},       {"C", "Consignment"}, {"J", "Joint Venture"},
    {"R", "Scrap/Removed"}, {"N", "New"},          {"H", "Hold"},
};
}  // namespace

QString equipmentStatusName(const QString& code) {
    for (const StatusCode& s : kStatus)
        if (code == QLatin1String(s.code)) return QString::fromLatin1(s.name);
    return {};
}

QStringList equipmentStatusCodes() {
    QStringList codes;
    for (const StatusCode& s : kStatus) codes << QString::fromLatin1(s.code);
    return codes;
}

const TableDef& scratchTable() {
    static const TableDef t = [] {
        TableDef d;
        d.name = QStringLiteral("mqtb");
        d.fields = {
            {"MachID", FieldType::Integer, 0, "", false, "", 1},
            {"StockNo", FieldType::String, 20, "", false, "", 1},
            {"MachDescrip", FieldType::String, 120, "", false, "", 1},
            {"AskingPrice", FieldType::Currency, 0, "", false, "", 1},
            {"PurchasePrice", FieldType::Currency, 0, "", false, "", 1},
            {"QuoteAmount", FieldType::Currency, 0, "", false, "", 1},
        };
        return d;
    }();
    return t;
}

}  // namespace trelvax
