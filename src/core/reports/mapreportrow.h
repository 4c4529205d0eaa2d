#pragma once

#include <QVariantMap>

#include "reportsource.h"

namespace trelvax {

// A row held as a map. Names match exactly first and then without regard to case, as the
// database's field names do.
class MapReportRow : public ReportRow {
public:
    MapReportRow() = default;
    explicit MapReportRow(QVariantMap values) : m_values(std::move(values)) {}
    // A copy of the named fields of another row.
    static MapReportRow copyOf(const ReportRow& row, const QStringList& fields);

    QVariant value(const QString& field) const override { return lookup(m_values, field); }
    const QVariantMap& values() const { return m_values; }

    static QVariant lookup(const QVariantMap& values, const QString& field);

private:
    QVariantMap m_values;
};

}  // namespace trelvax
