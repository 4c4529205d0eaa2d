/*
 * Backs a report row with a map; lookup tries the exact name first and then scans for a
 * case-insensitive match.
 */
#include "mapreportrow.h"

namespace trelvax {

MapReportRow MapReportRow::copyOf(const ReportRow& row, const QStringList& fields) {
    QVariantMap values;
    for (const QString& f : fields) values.insert(f, row.value(f));
    return MapReportRow(std::move(values));
}

QVariant MapReportRow::lookup(const QVariantMap& values, const QString& field) {
    const auto it = values.constFind(field);
    if (it != values.constEnd()) return *it;
    // With keys differing only in case, the first in the map's sorted key order wins.
    for (auto i = values.constBegin(); i != values.constEnd(); ++i)
        if (i.key().compare(field, Qt::CaseInsensitive) == 0) return i.value();
    return {};
}

}  // namespace trelvax
