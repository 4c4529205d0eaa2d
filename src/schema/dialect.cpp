/*
 * Turns each store-neutral request into SQL text for either the embedded store or the server,
 * choosing by m_kind on every call. Callers stitch these pieces into one statement, so the pieces
 * must agree with each other: sortKey matches sortKeyParam, returningKeySuffix returns the column
 * rowKey names, and the schema queries all take the table name in relationParam's form. The
 * reserved-word set is built on first use and shared by every instance.
 */
#include "dialect.h"

#include <QSet>

namespace trelvax {

namespace {
// Words either store refuses as a bare column or table name.
const QSet<QString>& reservedWords() {
    // Lower case only; ident lowers a name before looking it up, so User and USER both match user.
    static const QSet<QString> words = {
        u"all"_qs,
        u"analyse"_qs,
        u"analyze"_qs,
        u"and"_qs,
        u"any"_qs,
        u"array"_qs,
        u"as"_qs,
        u"asc"_qs,
        u"both"_qs,
        u"case"_qs,
        u"cast"_qs,
        u"check"_qs,
        u"collate"_qs,
        u"column"_qs,
        u"constraint"_qs,
        u"create"_qs,
        u"current_date"_qs,
        u"current_role"_qs,
        u"current_time"_qs,
        u"current_timestamp"_qs,
        u"current_user"_qs,
        u"default"_qs,
        u"deferrable"_qs,
        u"desc"_qs,
        u"distinct"_qs,
        u"do"_qs,
        u"else"_qs,
        u"end"_qs,
        u"except"_qs,
        u"false"_qs,
        u"fetch"_qs,
        u"for"_qs,
        u"foreign"_qs,
        u"from"_qs,
        u"grant"_qs,
        u"group"_qs,
        u"having"_qs,
        u"in"_qs,
        u"index"_qs,
        u"initially"_qs,
        u"intersect"_qs,
        u"into"_qs,
        u"lateral"_qs,
        u"leading"_qs,
        u"limit"_qs,
        u"localtime"_qs,
        u"localtimestamp"_qs,
        u"not"_qs,
        u"null"_qs,
        u"offset"_qs,
        u"on"_qs,
        u"only"_qs,
        u"or"_qs,
        u"order"_qs,
        u"placing"_qs,
        u"primary"_qs,
        u"references"_qs,
        u"returning"_qs,
        u"select"_qs,
        u"session_user"_qs,
        u"some"_qs,
        u"symmetric"_qs,
        u"table"_qs,
        u"then"_qs,
        u"to"_qs,
        u"trailing"_qs,
        u"true"_qs,
        u"union"_qs,
        u"unique"_qs,
        u"user"_qs,
        u"using"_qs,
        u"variadic"_qs,
        u"when"_qs,
        u"where"_qs,
        u"window"_qs,
        u"with"_qs,
    };
    return words;
}
}  // namespace

QString Dialect::driverName() const {
    return isSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

// A name outside the set comes back unchanged, so Name stays Name; User becomes "User" on the
// embedded store and "user" on the server.
QString Dialect::ident(const QString& name) const {
    if (!reservedWords().contains(name.toLower())) return name;
    // The server folds unquoted names to lower case, so a quoted name must be lower case too.
    return u'"' + (isPostgres() ? name.toLower() : name) + u'"';
}

QString Dialect::rowKey() const {
    return isSqlite() ? QStringLiteral("rowid") : QStringLiteral("rowkey");
}

// An empty index name stands for the primary key: table Contact gives contact_pk, and index ByName
// gives contact_byname.
QString Dialect::physicalIndexName(const QString& table, const QString& index) const {
    return (table + u'_' + (index.isEmpty() ? QStringLiteral("pk") : index)).toLower();
}

// Currency is held as a whole number of ten-thousandths, so 12.50 is stored as 125000. The return
// after the switch covers a value outside the listed kinds.
QString Dialect::columnType(const FieldDef& f) const {
    switch (f.type) {
        case FieldType::String:
            if (isPostgres() && f.size > 0) return QStringLiteral("VARCHAR(%1)").arg(f.size);
            return QStringLiteral("TEXT");
        case FieldType::Integer:
        case FieldType::AutoInc:
            return QStringLiteral("INTEGER");
        case FieldType::Boolean:
            return QStringLiteral("BOOLEAN");
        case FieldType::Float:
            return QStringLiteral("DOUBLE PRECISION");
        case FieldType::Currency:
            return QStringLiteral("BIGINT");  // ten-thousandths
        case FieldType::Date:
            return isSqlite() ? QStringLiteral("TEXT") : QStringLiteral("DATE");
        case FieldType::DateTime:
            return isSqlite() ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP");
        case FieldType::Memo:
            return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString Dialect::boolLiteral(bool value) const {
    if (isSqlite()) return value ? QStringLiteral("1") : QStringLiteral("0");
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString Dialect::defaultClause(const FieldDef& f) const {
    if (f.defaultValue.isEmpty()) return {};
    QString value;
    switch (f.type) {
        case FieldType::Boolean:
            value = boolLiteral(f.defaultValue.compare(u"True", Qt::CaseInsensitive) == 0);
            break;
        case FieldType::Integer:
        case FieldType::Float:
            value = f.defaultValue;
            break;
        case FieldType::Currency:
            value = QString::number(qint64(f.defaultValue.toDouble() * 10000));
            break;
        default:
            value = u'\'' + QString(f.defaultValue).replace(u'\'', u"''"_qs) + u'\'';
    }
    return QStringLiteral(" DEFAULT ") + value;
}

// On the server, COLLATE "C" compares by byte order and lower() does the folding, which is why
// sortKeyParam wraps the parameter in lower(?) in that one case; the embedded store's NOCASE folds
// both sides by itself.
QString Dialect::sortKey(const QString& column, bool isText, bool caseInsensitive) const {
    if (!isText) return column;
    if (isSqlite())
        return column +
               (caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QStringLiteral(" COLLATE BINARY"));
    return caseInsensitive ? u"lower("_qs + column + u") COLLATE \"C\""_qs : column + u" COLLATE \"C\""_qs;
}

QString Dialect::sortKeyParam(bool isText, bool caseInsensitive) const {
    return isPostgres() && isText && caseInsensitive ? u"lower(?)"_qs : u"?"_qs;
}

// The server's default puts NULLs last when ascending and first when descending, the reverse of
// the embedded store, so both directions are spelled out.
QString Dialect::orderTerm(const QString& column, bool isText, bool caseInsensitive, bool descending) const {
    const QString term = sortKey(column, isText, caseInsensitive);
    if (isSqlite()) return descending ? term + QStringLiteral(" DESC") : term;
    // SQLite puts empty values first when ascending and last when descending; match it.
    return term + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
}

QString Dialect::returningKeySuffix() const {
    return insertReturnsKey() ? u" RETURNING "_qs + rowKey() : QString();
}

// setval's third argument decides what nextval gives next. With rows whose largest key is 57, it
// is true and the next number is 58. On an empty table the value is 1 with false, so the next
// number is 1. GREATEST keeps the value at least 1, which setval requires.
QString Dialect::syncNumberingSql(const QString& table, const QString& field) const {
    if (isSqlite()) return {};  // the row number follows the largest key by itself
    const QString t = table.toLower(), f = field.toLower();
    return QStringLiteral(
               "SELECT setval(pg_get_serial_sequence('%1', '%2'), "
               "GREATEST((SELECT COALESCE(MAX(%3), 0) FROM %4), 1), (SELECT COUNT(*) FROM %4) > 0)")
        .arg(t, f, ident(field), ident(table));
}

// SQLite reads a negative cache_size as kibibytes, so -16384 is 16 MiB.
QStringList Dialect::sessionSetupSql(bool networkFileSystem) const {
    if (isSqlite())
        // WAL needs shared memory that network file systems do not provide; the cache has room for
        // the indexes of a large contact table without holding much memory.
        return {networkFileSystem ? u"PRAGMA journal_mode=DELETE"_qs : u"PRAGMA journal_mode=WAL"_qs,
                u"PRAGMA synchronous=NORMAL"_qs, u"PRAGMA cache_size=-16384"_qs,
                u"PRAGMA foreign_keys=OFF"_qs};
    // A row held by another workstation is reported after a short wait instead of freezing the window.
    return {u"SET client_min_messages TO WARNING"_qs, u"SET lock_timeout = '5s'"_qs};
}

QString Dialect::pageCacheSql(qint64 kib) const {
    return isSqlite() ? QStringLiteral("PRAGMA cache_size = -%1").arg(kib) : QString();
}

QString Dialect::ciExpr(const QString& expr) const {
    return isSqlite() ? expr + QStringLiteral(" COLLATE NOCASE") : u"lower("_qs + expr + u')';
}

QString Dialect::sameAs(const QString& a, const QString& b) const {
    return isSqlite() ? a + u" IS "_qs + b : a + u" IS NOT DISTINCT FROM "_qs + b;
}

// IMMEDIATE takes the write lock at once, so a transaction that reads a counter and then writes it
// cannot fail while upgrading its lock after another writer got in first.
QString Dialect::beginWriteTransaction() const {
    return isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::lockRowsSuffix() const {
    return isSqlite() ? QString() : QStringLiteral(" FOR UPDATE");
}

QString Dialect::tablesSql() const {
    return isSqlite()
               ? u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_qs
               : u"SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                 "AND table_type = 'BASE TABLE' ORDER BY table_name"_qs;
}

// Column o is 0 for session tables and 1 for stored ones, and LIMIT 1 keeps the first match. On
// the server the second column is an empty string, because the server keeps no CREATE text.
QString Dialect::findTableSql() const {
    // A session's own tables come first, as the store itself resolves names.
    return isSqlite()
               ? u"SELECT name, sql FROM (SELECT name, sql, 0 AS o FROM sqlite_temp_master WHERE type = "
                 u"'table' "
                 "UNION ALL SELECT name, sql, 1 FROM sqlite_master WHERE type = 'table') "
                 "WHERE name = ? COLLATE NOCASE ORDER BY o LIMIT 1"_qs
               : u"SELECT c.relname, '' FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                 "WHERE c.relkind IN ('r', 'p') AND (n.nspname = current_schema() OR n.oid = "
                 "pg_my_temp_schema()) "
                 "AND lower(c.relname) = lower(?) ORDER BY n.oid = pg_my_temp_schema() DESC LIMIT 1"_qs;
}

// On the server the result goes to to_regclass, where quoting keeps the letter case: Contact
// becomes "Contact", and any quote inside the name is doubled.
QString Dialect::relationParam(const QString& storedName) const {
    // The server resolves a quoted name through the search path, so session tables are found too.
    return isSqlite() ? storedName : u'"' + QString(storedName).replace(u'"', u"\"\""_qs) + u'"';
}

// The embedded store's table_info has no flag for store-numbered columns, so the fifth column is a
// constant 0; on the server it is true for identity columns.
QString Dialect::columnsSql() const {
    return isSqlite()
               ? u"SELECT name, type, \"notnull\", dflt_value, 0 FROM pragma_table_info(?) ORDER BY cid"_qs
               : u"SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                 "pg_get_expr(d.adbin, d.adrelid), a.attidentity <> '' "
                 "FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = "
                 "a.attnum "
                 "WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"_qs;
}

// On the embedded store, an index with no CREATE text is an automatic index behind UNIQUE or
// PRIMARY KEY and is skipped; unique, key columns and usable read as 0, 0 and 1. On the server, an
// index that belongs to a constraint is skipped, and one still being built reads as unusable.
QString Dialect::indexesSql() const {
    return isSqlite()
               ? u"SELECT name, sql, 0, 0, 1 FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                 "COLLATE NOCASE AND sql IS NOT NULL ORDER BY name"_qs
               : u"SELECT c.relname, pg_get_indexdef(i.indexrelid), i.indisunique, i.indnkeyatts, "
                 "i.indisvalid AND i.indisready FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                 "WHERE i.indrelid = to_regclass(?) "
                 "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid) ORDER BY 1"_qs;
}

// NOT tgisinternal leaves out the triggers the server makes for its own constraints.
QString Dialect::triggersSql() const {
    return isSqlite()
               ? u"SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE "
                 u"NOCASE "
                 "ORDER BY name"_qs
               : u"SELECT tgname, pg_get_triggerdef(oid) FROM pg_trigger WHERE tgrelid = to_regclass(?) "
                 "AND NOT tgisinternal ORDER BY 1"_qs;
}

// The embedded store has a header field for it; on the server it is a row of a small table.
QString Dialect::schemaVersionPresentSql() const {
    return isSqlite() ? u"SELECT 1"_qs : u"SELECT to_regclass('schemainfo') IS NOT NULL"_qs;
}

// When there is no SchemaVersion row, the server query gives 0.
QString Dialect::schemaVersionSql() const {
    return isSqlite()
               ? u"PRAGMA user_version"_qs
               : u"SELECT COALESCE((SELECT CAST(value AS INTEGER) FROM schemainfo WHERE name = 'SchemaVersion'), 0)"_qs;
}

// The server form creates the table on first use and replaces any earlier row, so running it twice
// still leaves one row.
QStringList Dialect::setSchemaVersionSql(int version) const {
    if (isSqlite()) return {QStringLiteral("PRAGMA user_version = %1").arg(version)};
    return {
        u"CREATE TABLE IF NOT EXISTS schemainfo (name VARCHAR(40) PRIMARY KEY, value VARCHAR(250))"_qs,
        u"DELETE FROM schemainfo WHERE name = 'SchemaVersion'"_qs,
        QStringLiteral("INSERT INTO schemainfo (name, value) VALUES ('SchemaVersion', '%1')").arg(version)};
}

}  // namespace trelvax
