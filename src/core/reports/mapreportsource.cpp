/*
 * Walks a list of maps as report rows, starting before the first row; children turns a list-valued
 * field of the current row into a new source of its own.
 */
#include "mapreportsource.h"

#include "mapreportrow.h"

namespace trelvax {

MapReportSource::MapReportSource(QList<QVariantMap> rows, QStringList fieldNames)
    : m_rows(std::move(rows)), m_fields(std::move(fieldNames)) {
    if (m_fields.isEmpty() && !m_rows.isEmpty()) m_fields = m_rows.first().keys();
}

bool MapReportSource::next() {
    // The position stops at the size, so next keeps returning false after the end and value
    // returns an empty QVariant.
    if (m_pos < m_rows.size()) ++m_pos;
    return m_pos < m_rows.size();
}

QVariant MapReportSource::value(const QString& field) const {
    if (m_pos < 0 || m_pos >= m_rows.size()) return {};
    return MapReportRow::lookup(m_rows.at(m_pos), field);
}

std::unique_ptr<ReportSource> MapReportSource::children(const QString& name) {
    const QVariant v = value(name);
    // A missing or non-list field gives no children; list entries that are not maps become empty
    // rows.
    if (v.typeId() != QMetaType::QVariantList) return nullptr;
    QList<QVariantMap> rows;
    for (const QVariant& r : v.toList()) rows.append(r.toMap());
    return std::make_unique<MapReportSource>(std::move(rows));
}

}  // namespace trelvax
