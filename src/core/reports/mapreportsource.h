#pragma once

#include <QList>
#include <QVariantMap>

#include "reportsource.h"

namespace trelvax {

// Rows given as a list of maps. A row owns sub-rows under a name when its field of that name holds
// a list of maps (QVariantList of QVariantMap).
class MapReportSource : public ReportSource {
public:
    // The field names default to the keys of the first row.
    explicit MapReportSource(QList<QVariantMap> rows, QStringList fieldNames = {});

    bool next() override;
    QVariant value(const QString& field) const override;
    QStringList fieldNames() const override { return m_fields; }
    std::unique_ptr<ReportSource> children(const QString& name) override;
    int sizeHint() const override { return int(m_rows.size()); }

private:
    QList<QVariantMap> m_rows;
    QStringList m_fields;
    qsizetype m_pos = -1;
};

}  // namespace trelvax
