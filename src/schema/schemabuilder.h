#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <functional>

#include "catalogue.h"
#include "dialect.h"

namespace trelvax {

// Creates tables from the catalogue and answers what a database already holds.
class SchemaBuilder {
public:
    SchemaBuilder(QSqlDatabase db, Dialect dialect);

    const Dialect& dialect() const { return m_dialect; }
    QSqlDatabase database() const { return m_db; }

    // Table names as stored (the server folds them to lower case).
    QStringList existingTables() const;
    bool tableExists(const QString& name) const;
    // Column names of a table, in stored order, without the hidden row key.
    QStringList columns(const QString& table) const;
    QStringList indexNames(const QString& table) const;

    // Creates one table with every index, in one transaction.
    bool createTable(const TableDef& table, QString* error);
    // Creates every table of the catalogue that is missing, with the single counter and planner
    // number rows. Existing tables are left as they are.
    bool createMissingTables(QString* error, const std::function<void(const QString&)>& onTable = {});

    // Runs statements in order inside one transaction.
    bool execAll(const QStringList& statements, QString* error);
    bool exec(const QString& statement, QString* error);

private:
    bool ensureSingleRow(const QString& table, const QString& insert, QString* error);

    QSqlDatabase m_db;
    Dialect m_dialect;
};

}  // namespace trelvax
