/*
 * Presents a DataView as a RowSource by reading rows by index through its own counter. The counter
 * starts at -1, so next() must come before the first value().
 */
#include "dataviewrowsource.h"

#include "dataview.h"

namespace trelvax {

DataViewRowSource::DataViewRowSource(const DataView& view) : m_view(view) {
    const auto& cols = view.columns();
    for (int i = 0; i < cols.size(); ++i) {
        m_columns.append({cols[i].name, cols[i].displayLabel(), cols[i].type, cols[i].visible});
        m_viewColumns << i;
    }
}

qsizetype DataViewRowSource::rowCount() const {
    return m_view.recordCount();
}

bool DataViewRowSource::next() {
    if (m_row + 1 >= m_view.recordCount()) return false;
    ++m_row;
    return true;
}

QVariant DataViewRowSource::value(int column) const {
    // A column index outside the list becomes -1 when passed to valueAt.
    return m_view.valueAt(m_row, m_viewColumns.value(column, -1));
}

}  // namespace trelvax
