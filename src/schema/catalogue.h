#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace trelvax {

// The database layout as data: DDL, upgrades, labels, CSV headers and filter field lists all
// derive from here, so nothing else repeats a table definition.

// Version of the layout this build creates. A field or table records the version that added it.
inline constexpr int kSchemaVersion = 3;

enum class FieldType { String, Integer, AutoInc, Boolean, Float, Currency, Date, Memo, DateTime };

enum class TableGroup {
    Core,      // created and upgraded by the structure update
    Main,      // further tables of the main program
    Schedule,  // planner store: sales persons, events, tasks
    Legacy,    // read only by the update tool
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;          // characters, for String only
    QString defaultValue;  // as the layout states it: "N", "False", "100"
    bool required = false;
    QString label;  // empty: the field name is shown
    int since = 1;

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    bool isText() const { return type == FieldType::String || type == FieldType::Memo; }
};

enum IndexOption { Primary = 1, CaseInsensitive = 2, Descending = 4 };

struct IndexDef {
    QString name;  // empty for the primary index
    QStringList fields;
    int options = 0;

    bool isPrimary() const { return options & Primary; }
    bool caseInsensitive() const { return options & CaseInsensitive; }
    bool descending() const { return options & Descending; }
};

struct TableDef {
    QString name;
    TableGroup group = TableGroup::Main;
    int since = 1;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    // Case-insensitive look-ups; nullptr / -1 when absent.
    const FieldDef* field(QStringView fieldName) const;
    int fieldIndex(QStringView fieldName) const;
    // "PrimaryKey" (or an empty name) selects the primary index.
    const IndexDef* index(QStringView indexName) const;
    const IndexDef* primaryIndex() const;
    const FieldDef* autoIncField() const;
    QStringList fieldNames() const;
    // The table's historical file name, as older installations and the repair pass name it.
    QString fileName() const { return name.toLower() + QStringLiteral(".dat"); }
};

// Every persistent table in creation order: core tables first, in the order the structure
// update processes them.
const std::vector<TableDef>& catalogue();

// Case-insensitive; "customer", "Customer" and "customer.dat" name the same table.
const TableDef* findTable(QStringView name);

QStringList coreTableNames();

// Display name of an equipment status code ("I" -> "Inventory"); empty for an unknown code.
QString equipmentStatusName(const QString& code);
// The status codes in pick-list order.
QStringList equipmentStatusCodes();

// Layout of the per-session scratch table of quoted equipment.
const TableDef& scratchTable();

}  // namespace trelvax
