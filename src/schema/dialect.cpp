#include "dialect.h"

#include <QSet>

namespace trelvax {

namespace {
// Words either store refuses as a bare column or table name.
const QSet<QString>& reservedWords() {
    static const QSet<QString> words = {
        u"all"_qs,       u"analyse"_qs,    u"analyze"_qs,   u"and"_qs,       u"any"_qs,      u"array"_qs,
        u"as"_qs,        u"asc"_qs,        u"both"_qs,      u"case"_qs,      u"cast"_qs,     u"check"_qs,
        u"collate"_qs,   u"column"_qs,     u"constraint"_qs, u"create"_qs,   u"current_date"_qs,
        u"current_role"_qs, u"current_time"_qs, u"current_timestamp"_qs, u"current_user"_qs,
        u"default"_qs,   u"deferrable"_qs, u"desc"_qs,      u"distinct"_qs,  u"do"_qs,       u"else"_qs,
        u"end"_qs,       u"except"_qs,     u"false"_qs,     u"fetch"_qs,     u"for"_qs,      u"foreign"_qs,
        u"from"_qs,      u"grant"_qs,      u"group"_qs,     u"having"_qs,    u"in"_qs,       u"index"_qs,
        u"initially"_qs, u"intersect"_qs,  u"into"_qs,      u"lateral"_qs,   u"leading"_qs,  u"limit"_qs,
        u"localtime"_qs, u"localtimestamp"_qs, u"not"_qs,   u"null"_qs,      u"offset"_qs,   u"on"_qs,
        u"only"_qs,      u"or"_qs,         u"order"_qs,     u"placing"_qs,   u"primary"_qs,  u"references"_qs,
        u"returning"_qs, u"select"_qs,     u"session_user"_qs, u"some"_qs,   u"symmetric"_qs, u"table"_qs,
        u"then"_qs,      u"to"_qs,         u"trailing"_qs,  u"true"_qs,      u"union"_qs,    u"unique"_qs,
        u"user"_qs,      u"using"_qs,      u"variadic"_qs,  u"when"_qs,      u"where"_qs,    u"window"_qs,
        u"with"_qs,
    };
    return words;
}
}  // namespace

QString Dialect::driverName() const {
    return isSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

QString Dialect::ident(const QString& name) const {
    if (!reservedWords().contains(name.toLower())) return name;
    // The server folds unquoted names to lower case, so a quoted name must be lower case too.
    return u'"' + (isPostgres() ? name.toLower() : name) + u'"';
}

QString Dialect::rowKey() const {
    return isSqlite() ? QStringLiteral("rowid") : QStringLiteral("rowkey");
}

QString Dialect::physicalIndexName(const QString& table, const QString& index) const {
    return (table + u'_' + (index.isEmpty() ? QStringLiteral("pk") : index)).toLower();
}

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

QString Dialect::orderTerm(const QString& column, bool isText, bool caseInsensitive, bool descending) const {
    QString term;
    if (isSqlite()) {
        term = column;
        if (isText) term += caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QStringLiteral(" COLLATE BINARY");
        if (descending) term += QStringLiteral(" DESC");
        return term;
    }
    term = isText ? (caseInsensitive ? u"lower("_qs + column + u") COLLATE \"C\""_qs : column + u" COLLATE \"C\""_qs)
                  : column;
    // SQLite puts empty values first when ascending and last when descending; match it.
    term += descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST");
    return term;
}

QString Dialect::ciExpr(const QString& expr) const {
    return isSqlite() ? expr + QStringLiteral(" COLLATE NOCASE") : u"lower("_qs + expr + u')';
}

QString Dialect::sameAs(const QString& a, const QString& b) const {
    return isSqlite() ? a + u" IS "_qs + b : a + u" IS NOT DISTINCT FROM "_qs + b;
}

QString Dialect::beginWriteTransaction() const {
    return isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::lockRowsSuffix() const {
    return isSqlite() ? QString() : QStringLiteral(" FOR UPDATE");
}

}  // namespace trelvax
