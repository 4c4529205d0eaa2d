#pragma once

#include <QStringList>

#include "catalogue.h"
#include "dialect.h"

namespace trelvax::ddl {

// Whether the table's number field is the store's own row number (SQLite INTEGER PRIMARY KEY).
bool autoIncIsRowKey(const TableDef& table, const Dialect& dialect);

// Column definition as it appears in CREATE TABLE and ALTER TABLE ... ADD COLUMN.
QString columnDefinition(const TableDef& table, const FieldDef& field, const Dialect& dialect);

// CREATE TABLE plus whatever keeps numbering fields filled (triggers on SQLite).
QStringList createTable(const TableDef& table, const Dialect& dialect, const QString& tableName = {});
QString createIndex(const TableDef& table, const IndexDef& index, const Dialect& dialect);
QStringList createIndexes(const TableDef& table, const Dialect& dialect);

}  // namespace trelvax::ddl
