#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <vector>

#include "dialect.h"

namespace trelvax {

struct StoredColumn {
    QString name;
    QString type;  // declared type (embedded store) or the server's formatted type
    bool notNull = false;
    QString defaultExpr;
    bool identity = false;
};

struct StoredTable {
    QString name;  // as stored; empty when the table does not exist
    QString sql;   // CREATE TABLE text (embedded store)
    std::vector<StoredColumn> columns;

    bool exists() const { return !name.isEmpty(); }
    const StoredColumn* column(const QString& n) const;
};

struct StoredIndex {
    QString name;
    QString sql;  // its CREATE INDEX text
    bool unique = false;
    int keyColumns = 0;
    bool valid = true;
};

struct StoredTrigger {
    QString name;
    QString sql;
};

// Runs a statement with its values bound in order; false with the store's message in *error.
bool runStatement(QSqlQuery& q, const QString& sql, QString* error = nullptr, const QVariantList& binds = {});

// What a database holds: its tables, their columns, indexes and triggers, and the version of the
// layout it was made with. Read-only; the queries come from the dialect.
class SchemaInspector {
public:
    SchemaInspector(QSqlDatabase db, Dialect dialect);

    // Table names as stored (the server folds them to lower case).
    QStringList tables(QString* error = nullptr) const;
    bool tableExists(const QString& name) const;
    // The table of that name in any letter case; out->exists() is false when there is none.
    bool table(const QString& name, StoredTable* out, QString* error) const;
    bool indexes(const QString& storedTable, std::vector<StoredIndex>* out, QString* error) const;
    bool triggers(const QString& storedTable, std::vector<StoredTrigger>* out, QString* error) const;

    // The layout version the database records; 0 when it records none (made before versions were
    // recorded), -1 when it cannot be read.
    int schemaVersion(QString* error = nullptr) const;
    bool setSchemaVersion(int version, QString* error);

private:
    QSqlDatabase m_db;
    Dialect m_dialect;
};

}  // namespace trelvax
