#pragma once

#include <QString>

#include "catalogue.h"

namespace trelvax {

enum class DbKind { SQLite, PostgreSQL };

// Everything that differs between the embedded store and the server: types, quoting, ordering,
// row identity and locking. SQL elsewhere is written once and asks this class for the pieces.
class Dialect {
public:
    explicit Dialect(DbKind kind = DbKind::SQLite) : m_kind(kind) {}

    DbKind kind() const { return m_kind; }
    bool isSqlite() const { return m_kind == DbKind::SQLite; }
    bool isPostgres() const { return m_kind == DbKind::PostgreSQL; }
    QString driverName() const;  // Qt SQL driver

    // Identifiers: quoted only where a name is a reserved word (for example "User").
    QString ident(const QString& name) const;
    // Name of the hidden, stable row identity column.
    QString rowKey() const;
    // Database-wide unique name of a table's index.
    QString physicalIndexName(const QString& table, const QString& index) const;

    QString columnType(const FieldDef& field) const;
    // The DEFAULT clause for a field, or empty.
    QString defaultClause(const FieldDef& field) const;
    QString boolLiteral(bool value) const;

    // One ORDER BY / index term for a column with the index options. Text compares by code point
    // (case-folded when caseInsensitive) and empty values sort first ascending, on both stores.
    QString orderTerm(const QString& column, bool isText, bool caseInsensitive, bool descending) const;
    // Expression comparing a column case-insensitively: use as  ciExpr(col) = ciExpr(:param).
    QString ciExpr(const QString& expr) const;
    // NULL-safe equality.
    QString sameAs(const QString& a, const QString& b) const;

    // Starts a write transaction that reads first (counter draws).
    QString beginWriteTransaction() const;
    // Suffix that locks the rows a SELECT reads until the transaction ends.
    QString lockRowsSuffix() const;

private:
    DbKind m_kind;
};

}  // namespace trelvax
