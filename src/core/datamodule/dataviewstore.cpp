// How a data view reads and writes the store: the SQL it builds, the key list, row pages,
// posts with change detection, deletes, and searches.
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "database.h"
#include "dataview.h"
#include "sqlvalue.h"

namespace trelvax {

namespace {
// fetchRow reads a page of up to 30 rows before the requested row and up to 120 from it onward.
// For example, a request for row 100 loads rows 70 to 219.
constexpr int kPageBefore = 30;
constexpr int kPageAfter = 120;
// Once the cache holds more than this many rows, it is emptied before the next page is loaded.
constexpr int kCacheLimit = 4000;

// A value the program binds: typed values become what the store expects.
QVariant bindable(const QVariant& v, const Dialect& d) {
    // A missing value is bound as a null typed as string. Money, bool, date and date-time values
    // go through toStore with their field type. Anything else is bound unchanged.
    if (!v.isValid()) return QVariant(QMetaType(QMetaType::QString));
    if (v.metaType() == QMetaType::fromType<Money>()) return toStore(FieldType::Currency, v, d);
    switch (v.typeId()) {
        case QMetaType::Bool:
            return toStore(FieldType::Boolean, v, d);
        case QMetaType::QDate:
            return toStore(FieldType::Date, v, d);
        case QMetaType::QDateTime:
            return toStore(FieldType::DateTime, v, d);
        default:
            return v;
    }
}

// Backslash is escaped before % and _, so the escapes added for those two are not doubled. For
// example, "a_b" becomes "a\_b%", and with contains it becomes "%a\_b%". Callers pair the result
// with ESCAPE '\'.
QString likePattern(QString text, bool contains) {
    text.replace(u'\\', u"\\\\"_qs).replace(u'%', u"\\%"_qs).replace(u'_', u"\\_"_qs);
    return (contains ? u"%"_qs : QString()) + text + u"%"_qs;
}
}  // namespace

// The t alias matches the one given to the table in fromClause.
QString DataView::rowKeyExpr() const {
    return u"t."_qs + m_db.dialect().rowKey();
}

// A stored column of a query view is just its quoted name. In a table view it is qualified with t,
// or replaced by a NULL literal when the actual table lacks it. Columns of any other kind use
// their own SQL text.
QString DataView::columnExpr(const ViewColumn& c) const {
    if (c.kind == ViewColumn::Stored) {
        if (!m_table) return m_db.dialect().ident(c.name);
        // An older database may lack a newer field until it is upgraded.
        if (!m_db.tableColumns(m_table->name).contains(c.name, Qt::CaseInsensitive)) return u"NULL"_qs;
        return u"t."_qs + m_db.dialect().ident(c.name);
    }
    return c.sql;
}

// The row key always comes first as _rk, followed by the fetched columns in column order.
// readRow(q, 1) and fetchRow's use of value(0) depend on this layout.
QString DataView::selectList() const {
    QStringList cols{rowKeyExpr() + u" AS _rk"_qs};
    for (const ViewColumn& c : m_columns)
        if (c.fetched()) cols << columnExpr(c);
    return cols.join(u", "_qs);
}

// Needs m_table. Only the table-view paths call it.
QString DataView::fromClause() const {
    return m_db.dialect().ident(m_table->name) + u" t"_qs;
}

// Single-quoted literals are copied unchanged; an unclosed quote copies the rest of the text. A
// colon starts a parameter only when a letter or underscore follows it and no colon comes before
// it, so "::" casts pass through. Names are lowercased and looked up first in m_filterParams, then
// in m_params. Each occurrence binds its own value. For example, "a = :Id OR b = ':x'" becomes "a
// = ? OR b = ':x'" with one bind for "id".
QString DataView::prepareSql(const QString& sql, QVariantList* binds) const {
    // Named parameters become positional ones, bound in order of appearance.
    QString out;
    out.reserve(sql.size());
    const Dialect& d = m_db.dialect();
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (ch == u'\'') {
            const qsizetype end = sql.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        if (ch == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
            (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toLower();
            const QVariant v =
                m_filterParams.contains(name) ? m_filterParams.value(name) : m_params.value(name);
            binds->append(bindable(v, d));
            out += u'?';
            i = j - 1;
            continue;
        }
        out += ch;
    }
    return out;
}

// Conditions are joined with AND. Binds are appended in the same order as their placeholders
// appear in the text: master links, filter SQL, criteria, user filter, then the index range.
// Criteria and the user filter apply only while m_filtered is set, and columns that are unknown or
// not fetched are skipped. With no conditions the result is an empty string.
QString DataView::whereClause(QVariantList* binds) const {
    const Dialect& d = m_db.dialect();
    QStringList parts;
    if (m_master) {
        for (const auto& [detail, masterField] : m_links) {
            const QVariant v = m_master->isOpen() ? m_master->value(masterField) : QVariant();
            if (v.isNull()) {
                // A master with no current row, or a null link value, yields no details.
                parts << u"1 = 0"_qs;  // no master row, no details
                continue;
            }
            parts << u"t."_qs + d.ident(detail) + u" = ?"_qs;
            binds->append(bindable(v, d));
        }
    }
    if (m_filtered && !m_filterSql.isEmpty()) parts << u"("_qs + prepareSql(m_filterSql, binds) + u")"_qs;
    if (m_filtered) {
        for (const Criterion& c : m_criteria) {
            const int ci = columnIndex(c.column);
            if (ci < 0 || !m_columns[ci].fetched()) continue;
            const ViewColumn& col = m_columns[ci];
            const bool text = col.type == FieldType::String || col.type == FieldType::Memo;
            const QString e = columnExpr(col);
            // Case folding is applied to text columns only, on both sides of the comparison.
            const QString lhs = text && c.caseInsensitive ? d.ciExpr(e) : e;
            const QString rhs = text && c.caseInsensitive ? d.ciExpr(u"?"_qs) : u"?"_qs;
            const QVariant v = coerce(col.type, 0, c.value);
            auto bind = [&](const QVariant& x) { binds->append(bindable(x, d)); };
            switch (c.op) {
                case Criterion::Equal:
                    parts << lhs + u" = "_qs + rhs;
                    bind(v);
                    break;
                case Criterion::NotEqual:
                    // Rows where the column is NULL also count as not equal.
                    parts << u"("_qs + lhs + u" <> "_qs + rhs + u" OR "_qs + e + u" IS NULL)"_qs;
                    bind(v);
                    break;
                case Criterion::Less:
                    parts << lhs + u" < "_qs + rhs;
                    bind(v);
                    break;
                case Criterion::LessOrEqual:
                    parts << lhs + u" <= "_qs + rhs;
                    bind(v);
                    break;
                case Criterion::Greater:
                    parts << lhs + u" > "_qs + rhs;
                    bind(v);
                    break;
                case Criterion::GreaterOrEqual:
                    parts << lhs + u" >= "_qs + rhs;
                    bind(v);
                    break;
                case Criterion::StartsWith:
                case Criterion::Contains:
                    // Prefix and substring matches are always case-insensitive, whatever the
                    // criterion's own flag says.
                    parts << d.ciExpr(e) + u" LIKE "_qs + d.ciExpr(u"?"_qs) + u" ESCAPE '\\'"_qs;
                    bind(likePattern(c.value.toString(), c.op == Criterion::Contains));
                    break;
                case Criterion::IsNull:
                    parts << e + u" IS NULL"_qs;
                    break;
                case Criterion::IsNotNull:
                    parts << e + u" IS NOT NULL"_qs;
                    break;
                case Criterion::IsNotTrue:
                    parts << u"("_qs + e + u" IS NULL OR "_qs + e + u" = "_qs + d.boolLiteral(false) +
                                 u")"_qs;
                    break;
            }
        }
        for (const FilterCriterion& c : m_userFilter) {
            const int ci = columnIndex(c.field);
            if (ci < 0 || !m_columns[ci].fetched()) continue;
            const QString cond = criterionSql(c, columnExpr(m_columns[ci]), m_columns[ci].type, d, binds);
            if (!cond.isEmpty()) parts << cond;
        }
    }
    // The low and high range bounds cover as many leading index fields as values are given. The
    // range applies even when m_filtered is off. One field gives a plain comparison; several give
    // a row-value comparison. For example, a low bound of two values on index (name, id) becomes
    // (t.name, t.id) >= (?, ?).
    if (m_index && (!m_rangeLow.isEmpty() || !m_rangeHigh.isEmpty())) {
        auto bound = [&](const QVariantList& values, const char* op) {
            QStringList lhs, rhs;
            for (qsizetype i = 0; i < values.size() && i < m_index->fields.size(); ++i) {
                const int ci = columnIndex(m_index->fields[i]);
                const ViewColumn& col = m_columns[ci];
                const bool text = col.type == FieldType::String || col.type == FieldType::Memo;
                const bool fold = text && m_index->caseInsensitive();
                lhs << (fold ? d.ciExpr(columnExpr(col)) : columnExpr(col));
                rhs << (fold ? d.ciExpr(u"?"_qs) : u"?"_qs);
                binds->append(bindable(coerce(col.type, 0, values[i]), d));
            }
            if (lhs.isEmpty()) return;
            if (lhs.size() == 1)
                parts << lhs.first() + u' ' + QLatin1String(op) + u' ' + rhs.first();
            else
                parts << u"("_qs + lhs.join(u", "_qs) + u") "_qs + QLatin1String(op) + u" ("_qs +
                             rhs.join(u", "_qs) + u")"_qs;
        };
        bound(m_rangeLow, ">=");
        bound(m_rangeHigh, "<=");
    }
    return parts.isEmpty() ? QString() : u" WHERE "_qs + parts.join(u" AND "_qs);
}

// The index fields come first, each through the dialect's term for case folding and direction. The
// row key is always last, so rows that tie on the index still come in a fixed order. That keeps
// the key list stable and lets LIMIT 1 in the searches pick the first row in view order.
QString DataView::orderClause() const {
    const Dialect& d = m_db.dialect();
    QStringList terms;
    if (m_index) {
        for (const QString& f : m_index->fields) {
            const int ci = columnIndex(f);
            const ViewColumn& col = m_columns[ci];
            const bool text = col.type == FieldType::String || col.type == FieldType::Memo;
            terms << d.orderTerm(columnExpr(col), text, m_index->caseInsensitive(), m_index->descending());
        }
    }
    terms << rowKeyExpr();
    return u" ORDER BY "_qs + terms.join(u", "_qs);
}

// Reads only the row keys, in view order, into m_keys; rows are fetched later by page. On success
// the cache is cleared because its rows may no longer match. On failure the error is stored and
// logged.
bool DataView::loadKeys() {
    QVariantList binds;
    const QString sql =
        u"SELECT "_qs + rowKeyExpr() + u" FROM "_qs + fromClause() + whereClause(&binds) + orderClause();
    if (!m_db.readKeys(sql, binds, m_keys)) {
        m_lastError = m_db.lastError();
        qWarning("%s: %s", qPrintable(m_name), qPrintable(m_lastError.message));
        return false;
    }
    m_cache.clear();
    return true;
}

// Reads the whole query result into memory. The rows are counted first only when a progress
// callback is set. When the view has no stored columns yet, they are built from the result's field
// names. The _rk field, when present, gives each row's key in the base table; otherwise that key
// is 0.
bool DataView::loadQueryRows() {
    QVariantList binds;
    const QString sql = prepareSql(m_sql, &binds);
    // Counted first: the server cannot run a second statement while a result is being read.
    int total = -1;
    if (m_loadProgress) {
        bool ok = false;
        const QVariant n = m_db.scalar(u"SELECT COUNT(*) FROM ("_qs + sql + u") counted"_qs, binds, &ok);
        total = ok ? n.toInt() : -1;
    }
    QSqlQuery q(m_db.sql());
    q.setForwardOnly(true);
    m_queryRows.clear();
    m_queryBaseKeys.clear();
    m_keys.clear();
    if (!m_db.exec(q, sql, binds)) {
        m_lastError = m_db.lastError();
        qWarning("%s: %s", qPrintable(m_name), qPrintable(m_lastError.message));
        return false;
    }
    const QSqlRecord rec = q.record();
    if (std::none_of(m_columns.begin(), m_columns.end(),
                     [](const ViewColumn& c) { return c.kind == ViewColumn::Stored; })) {
        QStringList names;
        for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
        buildQueryColumns(names);
    }
    // Map result fields to columns by name, whatever case the store reports.
    QVector<int> target(rec.count(), -1);
    int rkField = -1;
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.fieldName(i).compare(u"_rk", Qt::CaseInsensitive) == 0)
            rkField = i;
        else
            target[i] = columnIndex(rec.fieldName(i));
    }
    while (q.next()) {
        Row r;
        r.values.resize(m_columns.size());
        for (int i = 0; i < rec.count(); ++i)
            if (target[i] >= 0) r.values[target[i]] = fromStore(m_columns[target[i]].type, q.value(i));
        m_queryBaseKeys << (rkField >= 0 ? q.value(rkField).toLongLong() : 0);
        m_queryRows << std::move(r);
        if (total > 0) {
            const qsizetype n = m_queryRows.size();
            // Progress is reported at each tenth of the count from 10 to 90. For example, with 250
            // rows, row 25 reports 10, and row 250 reports nothing.
            const int before = int((n - 1) * 10 / total), after = int(n * 10 / total);
            if (after > before && after >= 1 && after <= 9) m_loadProgress(after * 10);
        }
    }
    // Conditions on query views are applied here, on the rows read.
    const bool userFiltered = std::any_of(m_userFilter.begin(), m_userFilter.end(),
                                          [](const FilterCriterion& c) { return c.isActive(); });
    // Only IsNotTrue, IsNull, IsNotNull, Equal and NotEqual are tested here; any other operator
    // lets the row through. The user filter goes through criterionMatches, and once a row has
    // failed, the remaining criteria are skipped.
    if (m_filtered && (!m_criteria.isEmpty() || userFiltered)) {
        QVector<Row> kept;
        QVector<qint64> keptKeys;
        for (qsizetype r = 0; r < m_queryRows.size(); ++r) {
            bool ok = true;
            for (const Criterion& c : m_criteria) {
                const int ci = columnIndex(c.column);
                if (ci < 0) continue;
                const QVariant v = m_queryRows[r].values.value(ci);
                switch (c.op) {
                    case Criterion::IsNotTrue:
                        ok = ok && !v.toBool();
                        break;
                    case Criterion::IsNull:
                        ok = ok && v.isNull();
                        break;
                    case Criterion::IsNotNull:
                        ok = ok && !v.isNull();
                        break;
                    case Criterion::Equal:
                        ok = ok && sameValue(v, coerce(m_columns[ci].type, 0, c.value));
                        break;
                    case Criterion::NotEqual:
                        ok = ok && !sameValue(v, coerce(m_columns[ci].type, 0, c.value));
                        break;
                    default:
                        break;
                }
            }
            for (const FilterCriterion& c : m_userFilter) {
                const int ci = columnIndex(c.field);
                if (!ok || ci < 0 || !m_columns[ci].fetched()) continue;
                ok = criterionMatches(c, m_queryRows[r].values.value(ci), m_columns[ci].type, m_db.dialect());
            }
            if (ok) {
                kept << m_queryRows[r];
                keptKeys << m_queryBaseKeys[r];
            }
        }
        m_queryRows = kept;
        m_queryBaseKeys = keptKeys;
    }
    // A query row's key is its 1-based position, so key k is m_queryRows[k - 1]. refetchKey,
    // writeUpdate and writeDelete turn it back into a base-table key through m_queryBaseKeys.
    for (qsizetype i = 0; i < m_queryRows.size(); ++i) m_keys.push_back(qint64(i) + 1);
    m_cache.clear();
    return true;
}

// Fetched columns are read from consecutive result fields starting at offset. Columns that are not
// fetched stay invalid.
DataView::Row DataView::readRow(const QSqlQuery& q, int offset) const {
    Row r;
    r.values.resize(m_columns.size());
    int k = offset;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ViewColumn& c = m_columns[i];
        if (!c.fetched()) continue;
        r.values[i] = fromStore(c.type, q.value(k++));
    }
    return r;
}

// A query view returns its in-memory row directly. A table view returns a cached row, or loads in
// one IN query every uncached key in the page around row. The returned pointer points into the
// cache. On a failed query or a key the store no longer has, the result is nullptr.
const DataView::Row* DataView::fetchRow(int row) const {
    if (row < 0 || row >= recordCount()) return nullptr;
    if (!m_table) return &m_queryRows[row];
    const qint64 key = m_keys[size_t(row)];
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd()) return &*it;
    if (m_cache.size() > kCacheLimit) m_cache.clear();
    QVariantList binds;
    QStringList marks;
    for (int r = std::max(0, row - kPageBefore); r < std::min(recordCount(), row + kPageAfter); ++r) {
        const qint64 k = m_keys[size_t(r)];
        if (m_cache.contains(k)) continue;
        binds << k;
        marks << u"?"_qs;
    }
    QSqlQuery q(m_db.sql());
    q.setForwardOnly(true);
    const QString sql = u"SELECT "_qs + selectList() + u" FROM "_qs + fromClause() + u" WHERE "_qs +
                        rowKeyExpr() + u" IN ("_qs + marks.join(u',') + u")"_qs;
    if (!m_db.exec(q, sql, binds)) {
        qWarning("%s: %s", qPrintable(m_name), qPrintable(m_db.lastError().message));
        return nullptr;
    }
    while (q.next()) m_cache.insert(q.value(0).toLongLong(), readRow(q, 1));
    it = m_cache.constFind(key);
    return it == m_cache.constEnd() ? nullptr : &*it;
}

// For a query view, the key is the 1-based row position. Only stored columns that exist in the
// base table are re-read, by the row's base key, and they are laid over a copy of the in-memory
// row so the other columns keep their values. For a table view, the full select list is read for
// the one key.
bool DataView::refetchKey(qint64 key, Row* out) const {
    if (!m_table) {
        const TableDef* base = m_baseTable;
        if (!base) return false;
        const int row = int(key) - 1;
        if (row < 0 || row >= m_queryRows.size()) return false;
        QSqlQuery q(m_db.sql());
        QStringList cols;
        QVector<int> target;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].kind == ViewColumn::Stored && base->field(m_columns[i].name)) {
                cols << m_db.dialect().ident(m_columns[i].name);
                target << i;
            }
        }
        if (cols.isEmpty()) return false;
        if (!m_db.exec(q,
                       u"SELECT "_qs + cols.join(u", "_qs) + u" FROM "_qs + m_db.dialect().ident(base->name) +
                           u" WHERE "_qs + m_db.dialect().rowKey() + u" = ?"_qs,
                       {m_queryBaseKeys[row]}) ||
            !q.next())
            return false;
        *out = m_queryRows[row];
        for (qsizetype i = 0; i < target.size(); ++i)
            out->values[target[i]] = fromStore(m_columns[target[i]].type, q.value(int(i)));
        return true;
    }
    QSqlQuery q(m_db.sql());
    if (!m_db.exec(q,
                   u"SELECT "_qs + selectList() + u" FROM "_qs + fromClause() + u" WHERE "_qs + rowKeyExpr() +
                       u" = ?"_qs,
                   {key}) ||
        !q.next())
        return false;
    *out = readRow(q, 1);
    return true;
}

// Each lookup column keyed on keyField is filled in the edit buffer only. Its value is the
// lookupResult of the lookupTable row whose lookupMatch equals the buffer's key value. A null key,
// or no matching row, gives the typed empty value.
void DataView::refreshLookups(const QString& keyField) {
    for (int i = 0; i < m_columns.size(); ++i) {
        const ViewColumn& c = m_columns[i];
        if (c.kind != ViewColumn::Lookup || c.lookupKey.compare(keyField, Qt::CaseInsensitive) != 0) continue;
        const QVariant key = m_buffer.values.value(columnIndex(keyField));
        QVariant result = coerce(c.type, c.size, QVariant());
        if (!key.isNull()) {
            const Dialect& d = m_db.dialect();
            QSqlQuery q(m_db.sql());
            if (m_db.exec(q,
                          QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(d.ident(c.lookupResult), d.ident(c.lookupTable), d.ident(c.lookupMatch)),
                          {bindable(key, d)}) &&
                q.next())
                result = fromStore(c.type, q.value(0));
        }
        m_buffer.values[i] = result;
    }
}

// ---------------------------------------------------------------- writes

bool DataView::writeInsert(qint64* newKey) {
    // Writes only stored columns that belong to the target table, have a non-null value and exist
    // in the actual table. When none qualify, the row is inserted with DEFAULT VALUES. The new key
    // comes from the dialect's returning row or from lastInsertId.
    const TableDef* target = m_table ? m_table : m_baseTable;
    const Dialect& d = m_db.dialect();
    const QStringList& present = m_db.tableColumns(target->name);
    QStringList cols, marks;
    QVariantList binds;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ViewColumn& c = m_columns[i];
        if (c.kind != ViewColumn::Stored || !target->field(c.name)) continue;
        const QVariant& v = m_buffer.values[i];
        if (v.isNull() || !present.contains(c.name, Qt::CaseInsensitive)) continue;
        cols << d.ident(c.name);
        marks << u"?"_qs;
        binds << toStore(c.type, v, d);
    }
    QString sql = cols.isEmpty()
                      ? u"INSERT INTO "_qs + d.ident(target->name) + u" DEFAULT VALUES"_qs
                      : u"INSERT INTO "_qs + d.ident(target->name) + u" ("_qs + cols.join(u", "_qs) +
                            u") VALUES ("_qs + marks.join(u", "_qs) + u")"_qs;
    sql += d.returningKeySuffix();
    // When a transaction is already open on m_db, the write gets its own begin and a commit or
    // rollback inside it.
    const bool nested = m_db.transactionDepth() > 0;
    if (nested) m_db.begin();
    QSqlQuery q(m_db.sql());
    if (!m_db.exec(q, sql, binds)) {
        m_lastError = m_db.lastError();
        if (nested) m_db.rollback();
        return false;
    }
    qint64 rk = 0;
    if (d.insertReturnsKey()) {
        if (q.next()) rk = q.value(0).toLongLong();
    } else {
        rk = q.lastInsertId().toLongLong();
    }
    if (nested) m_db.commit();
    if (m_table) {
        *newKey = rk;
    } else {
        // Queries are read again; the new row is found by its key in the base table.
        *newKey = 0;
        m_queryBaseKeys.clear();
        Q_UNUSED(rk);
    }
    m_lastError = {};
    return true;
}

// For a query view, m_editKey is turned into its base-table key, or 0 when out of range. The
// statement sets each stored, modified and really changed column. The WHERE clause requires the
// row key and, for every such column, its original value. Binds go in statement order: new values,
// row key, originals. Fields this edit did not change are not checked.
bool DataView::writeUpdate() {
    const TableDef* target = m_table ? m_table : m_baseTable;
    const Dialect& d = m_db.dialect();
    qint64 rowKey = m_editKey;
    if (!m_table) {
        const int row = int(m_editKey) - 1;
        rowKey = row >= 0 && row < m_queryBaseKeys.size() ? m_queryBaseKeys[row] : 0;
    }
    QStringList sets, checks;
    QVariantList setBinds, checkBinds;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ViewColumn& c = m_columns[i];
        if (c.kind != ViewColumn::Stored || !m_modified.value(i) || !target->field(c.name)) continue;
        if (sameValue(m_buffer.values[i], m_original.values[i])) continue;
        sets << d.ident(c.name) + u" = ?"_qs;
        setBinds << toStore(c.type, m_buffer.values[i], d);
        // Written only if nobody changed the field since it was read.
        checks << d.sameAs(d.ident(c.name), u"?"_qs);
        checkBinds << toStore(c.type, m_original.values[i], d);
    }
    // Nothing to write counts as success, and no statement is run.
    if (sets.isEmpty()) return true;
    const QString sql = u"UPDATE "_qs + d.ident(target->name) + u" SET "_qs + sets.join(u", "_qs) +
                        u" WHERE "_qs + d.rowKey() + u" = ? AND "_qs + checks.join(u" AND "_qs);
    const bool nested = m_db.transactionDepth() > 0;
    if (nested) m_db.begin();
    QSqlQuery q(m_db.sql());
    if (!m_db.exec(q, sql, setBinds + QVariantList{rowKey} + checkBinds)) {
        m_lastError = m_db.lastError();
        if (nested) m_db.rollback();
        return false;
    }
    // Matching no row means either another user changed a checked field or the row is gone; a
    // separate existence query tells the two apart. For example, if the original price was 10, the
    // user set 12 and someone else stored 11, the check against 10 fails while the row still
    // exists. The result is the changed-by-another error, which runPostLoop can retry.
    if (q.numRowsAffected() == 0) {
        if (nested) m_db.rollback();
        bool ok = false;
        const bool exists = m_db.scalar(u"SELECT 1 FROM "_qs + d.ident(target->name) + u" WHERE "_qs +
                                            d.rowKey() + u" = ?"_qs,
                                        {rowKey}, &ok)
                                .isValid();
        m_lastError =
            exists ? StoreError{StoreError::Locked,
                                {},
                                u"The record was changed by another user."_qs,
                                true,
                                true}
                   : StoreError{
                         StoreError::Other, {}, u"The record was deleted by another user."_qs, false, true};
        return false;
    }
    if (nested) m_db.commit();
    m_lastError = {};
    return true;
}

// For a query view, the ordinal key is turned into the base-table key, or 0 when out of range. The
// row is deleted by that key, with the same nested begin and commit as the other writes.
bool DataView::writeDelete(qint64 key) {
    const TableDef* target = m_table ? m_table : m_baseTable;
    const Dialect& d = m_db.dialect();
    qint64 rowKey = key;
    if (!m_table) {
        const int row = int(key) - 1;
        rowKey = row >= 0 && row < m_queryBaseKeys.size() ? m_queryBaseKeys[row] : 0;
    }
    const bool nested = m_db.transactionDepth() > 0;
    if (nested) m_db.begin();
    QSqlQuery q(m_db.sql());
    if (!m_db.exec(q, u"DELETE FROM "_qs + d.ident(target->name) + u" WHERE "_qs + d.rowKey() + u" = ?"_qs,
                   {rowKey})) {
        m_lastError = m_db.lastError();
        if (nested) m_db.rollback();
        return false;
    }
    if (nested) m_db.commit();
    m_lastError = {};
    return true;
}

// ---------------------------------------------------------------- searches

bool DataView::locate(const QStringList& columns, const QVariantList& values, LocateOptions options) {
    // Any pending edit is posted first, and columns and values must pair up one to one. In
    // matches, a null value matches only null. Text is compared as strings, as a prefix when
    // partialKey is set and with the requested case. Other types go through sameValue after
    // coerce.
    if (!isOpen() || !checkBrowseMode() || columns.size() != values.size()) return false;
    auto matches = [&](int row) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QVariant v = valueAt(row, columns[i]);
            if (values[i].isNull()) {
                if (!v.isNull()) return false;
                continue;
            }
            const ViewColumn* c = &m_columns[columnIndex(columns[i])];
            if (c->type == FieldType::String || c->type == FieldType::Memo) {
                const QString a = v.toString(), b = values[i].toString();
                const Qt::CaseSensitivity cs =
                    options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
                if (options.partialKey ? !a.startsWith(b, cs) : a.compare(b, cs) != 0) return false;
            } else if (!sameValue(v, coerce(c->type, c->size, values[i]))) {
                return false;
            }
        }
        return true;
    };
    // Every name is checked up front because matches and the loops below index m_columns with
    // columnIndex directly.
    for (const QString& c : columns)
        if (columnIndex(c) < 0) return false;
    bool allFetched = m_table != nullptr;
    for (const QString& c : columns) allFetched = allFetched && m_columns[columnIndex(c)].fetched();
    // A query view, or any column that is not fetched, falls back to a row-by-row scan through
    // fetchRow. The scan moves to the first match in view order.
    if (!allFetched) {
        for (int r = 0; r < recordCount(); ++r)
            if (matches(r)) return moveTo(r);
        return false;
    }
    const Dialect& d = m_db.dialect();
    QVariantList binds;
    QString where = whereClause(&binds);
    QStringList conds;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const ViewColumn& col = m_columns[columnIndex(columns[i])];
        const QString e = columnExpr(col);
        const bool text = col.type == FieldType::String || col.type == FieldType::Memo;
        if (values[i].isNull()) {
            conds << e + u" IS NULL"_qs;
        } else if (text && options.partialKey) {
            conds << (options.caseInsensitive ? d.ciExpr(e) + u" LIKE "_qs + d.ciExpr(u"?"_qs)
                                              : e + u" LIKE ?"_qs) +
                         u" ESCAPE '\\'"_qs;
            binds << likePattern(values[i].toString(), false);
            // Where LIKE folds ASCII case by itself, a case-sensitive search is kept exact.
            if (!options.caseInsensitive && d.likeFoldsCase()) {
                conds << u"substr("_qs + e + u", 1, ?) = ?"_qs;
                binds << values[i].toString().size() << values[i].toString();
            }
        } else if (text && options.caseInsensitive) {
            conds << d.ciExpr(e) + u" = "_qs + d.ciExpr(u"?"_qs);
            binds << values[i].toString();
        } else {
            conds << e + u" = ?"_qs;
            binds << bindable(coerce(col.type, col.size, values[i]), d);
        }
    }
    where += (where.isEmpty() ? u" WHERE "_qs : u" AND "_qs) + conds.join(u" AND "_qs);
    QSqlQuery q(m_db.sql());
    if (!m_db.exec(q,
                   u"SELECT "_qs + rowKeyExpr() + u" FROM "_qs + fromClause() + where + orderClause() +
                       u" LIMIT 1"_qs,
                   binds) ||
        !q.next())
        return false;
    return gotoKey(q.value(0).toLongLong());
}

// Searches the first values.size() index fields for an exact match, with the index's case rule.
// Without an index it returns false.
bool DataView::findKey(const QVariantList& values) {
    if (!m_index) return false;
    const QStringList fields = m_index->fields.mid(0, values.size());
    return locate(fields, values, {m_index->caseInsensitive(), false});
}

// Finds the first row at or past the given values in index order, or at or before them when the
// index is descending. The dialect's sort keys make the comparison follow the same ordering as
// orderClause. For example, with ascending names Ma and Mu, searching "Mo" lands on Mu.
bool DataView::findNearest(const QVariantList& values) {
    if (!isOpen() || !checkBrowseMode() || values.isEmpty()) return false;
    if (!m_table || !m_index) {
        // Without an index order the nearest row is the first that starts with the text.
        return locate(m_columns.isEmpty() ? QStringList() : QStringList{m_columns.first().name},
                      {values.first()}, {true, true});
    }
    const Dialect& d = m_db.dialect();
    QVariantList binds;
    QString where = whereClause(&binds);
    QStringList lhs, rhs;
    for (qsizetype i = 0; i < values.size() && i < m_index->fields.size(); ++i) {
        const ViewColumn& col = m_columns[columnIndex(m_index->fields[i])];
        const bool text = col.type == FieldType::String || col.type == FieldType::Memo;
        const bool fold = text && m_index->caseInsensitive();
        const QString e = columnExpr(col);
        lhs << d.sortKey(e, text, fold);
        rhs << d.sortKeyParam(text, fold);
        binds << bindable(coerce(col.type, col.size, values[i]), d);
    }
    const QString op = m_index->descending() ? u" <= "_qs : u" >= "_qs;
    const QString cond = lhs.size() == 1 ? lhs.first() + op + rhs.first()
                                         : u"("_qs + lhs.join(u", "_qs) + u")"_qs + op + u"("_qs +
                                               rhs.join(u", "_qs) + u")"_qs;
    where += (where.isEmpty() ? u" WHERE "_qs : u" AND "_qs) + cond;
    QSqlQuery q(m_db.sql());
    if (!m_db.exec(q,
                   u"SELECT "_qs + rowKeyExpr() + u" FROM "_qs + fromClause() + where + orderClause() +
                       u" LIMIT 1"_qs,
                   binds))
        return false;
    // With no row at or past the values, the view moves to its last row.
    if (!q.next()) return last();
    return gotoKey(q.value(0).toLongLong());
}

}  // namespace trelvax
