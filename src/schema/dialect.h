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
    // Whether every table has the row key without declaring it (the embedded store's row number).
    bool implicitRowKey() const { return isSqlite(); }
    // Database-wide unique name of a table's index.
    QString physicalIndexName(const QString& table, const QString& index) const;

    QString columnType(const FieldDef& field) const;
    // The DEFAULT clause for a field, or empty.
    QString defaultClause(const FieldDef& field) const;
    QString boolLiteral(bool value) const;

    // One ORDER BY / index term for a column with the index options. Text compares by code point
    // (case-folded when caseInsensitive) and empty values sort first ascending, on both stores.
    QString orderTerm(const QString& column, bool isText, bool caseInsensitive, bool descending) const;
    // The key an index term sorts by, without direction, and the parameter compared with it:
    // sortKey(col) >= sortKeyParam() finds the rows from a value on in the index's order.
    QString sortKey(const QString& column, bool isText, bool caseInsensitive) const;
    QString sortKeyParam(bool isText, bool caseInsensitive) const;
    // Expression comparing a column case-insensitively: use as  ciExpr(col) = ciExpr(:param).
    QString ciExpr(const QString& expr) const;
    // Whether LIKE ignores the case of ASCII letters by itself.
    bool likeFoldsCase() const { return isSqlite(); }
    // NULL-safe equality.
    QString sameAs(const QString& a, const QString& b) const;

    // An INSERT returns the new row's key as a result row (else the driver's last insert id).
    bool insertReturnsKey() const { return isPostgres(); }
    QString returningKeySuffix() const;
    // After rows were written with their own numbers in a numbered field: the statement that moves
    // the store's number generator past them; empty where the store follows by itself.
    QString syncNumberingSql(const QString& table, const QString& field) const;
    // Session settings of a new connection (journal, cache); `networkFileSystem` for a file on a
    // network drive, where shared memory cannot be had.
    QStringList sessionSetupSql(bool networkFileSystem) const;
    // Widens the page cache to `kib` kilobytes for a bulk load; empty where the store needs none.
    QString pageCacheSql(qint64 kib) const;
    // Whether dates and times go to the store as ISO text, and flags as 0 and 1 (the embedded
    // store's forms).
    bool dateTimeAsText() const { return isSqlite(); }
    bool booleanAsInteger() const { return isSqlite(); }

    // Starts a write transaction that reads first (counter draws).
    QString beginWriteTransaction() const;
    // Suffix that locks the rows a SELECT reads until the transaction ends.
    QString lockRowsSuffix() const;

    // --- what the database holds (SchemaInspector runs these)
    // Table names: no parameter; one column.
    QString tablesSql() const;
    // A table by name, any letter case, the session's own tables first: name as stored and its
    // CREATE text (empty on the server).
    QString findTableSql() const;
    // The parameter naming a stored table in the queries below.
    QString relationParam(const QString& storedName) const;
    // Columns in order: name, declared type, not null, default expression, numbered by the store.
    QString columnsSql() const;
    // Indexes a table owns itself (not those behind a constraint): name, CREATE text (may be
    // empty), unique, key columns, usable.
    QString indexesSql() const;
    // Triggers the dealer or the program put on a table: name, CREATE text.
    QString triggersSql() const;
    // Where the layout version is kept: a query telling whether it can be read (one boolean), the
    // query reading it (one integer), and the statements storing :version.
    QString schemaVersionPresentSql() const;
    QString schemaVersionSql() const;
    QStringList setSchemaVersionSql(int version) const;

private:
    DbKind m_kind;
};

}  // namespace trelvax
