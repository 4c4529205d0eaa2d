/*
 * Reads every row of one table through a single forward-only query and returns each value in the
 * form the export columns expect. The constructor only builds one export column per field. The
 * first call to next() builds and runs the SELECT, and later calls step that same query, so
 * value() only means something after next() has returned true. value() positions match the field
 * order of the table definition, because both the export columns and the SELECT list are built
 * from table.fields in that order.
 */
#include "tablerowsource.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

#include "money.h"

namespace trelvax {

namespace {
// "2003-07-04" as the embedded store keeps dates; read often enough to skip the general parser.
QDate isoDate(const QString& s) {
    // Anything not shaped exactly like yyyy-mm-dd goes to Qt's ISO parser. A string of that shape
    // with a non-digit in a number position returns an invalid date without that fallback.
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-') return QDate::fromString(s, Qt::ISODate);
    int n[3] = {0, 0, 0};
    const int start[3] = {0, 5, 8};
    const int len[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = start[part]; i < start[part] + len[part]; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return {};
            // Digits build each part in turn, so "2003-07-04" gives the parts 2003, 7 and 4.
            n[part] = n[part] * 10 + (c - u'0');
        }
    }
    // QDate itself makes impossible values, such as month 13, an invalid date.
    return QDate(n[0], n[1], n[2]);
}
}  // namespace

TableRowSource::TableRowSource(QSqlDatabase db, Dialect dialect, const TableDef& table)
    : m_db(db), m_dialect(dialect), m_table(table), m_query(db) {
    for (const FieldDef& f : table.fields) m_columns << ExportColumn::fromField(f);
}

bool TableRowSource::next() {
    // The statement is built and run on the first call only. After that, m_started makes each call
    // just step the query.
    if (!m_started) {
        m_started = true;
        QStringList cols;
        for (const FieldDef& f : m_table.fields) cols << m_dialect.ident(f.name);
        const QString from = m_dialect.ident(m_table.name);
        QStringList order;
        if (const IndexDef* pk = m_table.primaryIndex())
            for (const QString& f : pk->fields) order << m_dialect.ident(f);
        // The dialect's row key ends the ORDER BY, so rows tied on the primary index, or all rows
        // of a table without one, still come in a fixed order.
        order << m_dialect.rowKey();
        QSqlQuery count(m_db);
        // The count is a separate query run before the main one. If it fails, rowCount() keeps its
        // initial -1.
        if (count.exec(u"SELECT COUNT(*) FROM "_qs + from) && count.next())
            m_count = count.value(0).toLongLong();
        m_query.setForwardOnly(true);
        if (!m_query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                              .arg(cols.join(u", "_qs), from, order.join(u", "_qs)))) {
            m_error = m_query.lastError().text();
            return false;
        }
    }
    if (m_query.next()) return true;
    // false means either the end of the rows or a read failure. Only a failure sets error().
    if (m_query.lastError().isValid()) m_error = m_query.lastError().text();
    return false;
}

QVariant TableRowSource::value(int column) const {
    const QVariant v = m_query.value(column);
    // NULL becomes an invalid QVariant whatever the column type, so the typed cases below only see
    // real values.
    if (v.isNull()) return {};
    switch (m_columns[column].type) {
        case FieldType::Currency:
            // Currency is kept as a raw integer and rebuilt as Money.
            return QVariant::fromValue(Money::fromRaw(v.toLongLong()));
        case FieldType::Boolean:
            return v.toBool();
        case FieldType::Date:
            // A date may come back as text or as a QDate, depending on the driver. Text goes
            // through the faster isoDate.
            return v.typeId() == QMetaType::QString ? QVariant(isoDate(v.toString())) : QVariant(v.toDate());
        case FieldType::DateTime:
            return v.typeId() == QMetaType::QString
                       ? QVariant(QDateTime::fromString(v.toString(), Qt::ISODate))
                       : QVariant(v.toDateTime());
        default:
            return v;
    }
}

}  // namespace trelvax
