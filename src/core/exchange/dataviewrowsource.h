#pragma once

#include "rowsource.h"

namespace trelvax {

class DataView;

// The rows of a data view as shown: its order, filter and master, every column (stored,
// looked-up and calculated) with its visibility. The cursor does not move.
class DataViewRowSource : public RowSource {
public:
    explicit DataViewRowSource(const DataView& view);

    QList<ExportColumn> columns() const override { return m_columns; }
    qsizetype rowCount() const override;
    bool next() override;
    QVariant value(int column) const override;

private:
    const DataView& m_view;
    QList<ExportColumn> m_columns;
    QVector<int> m_viewColumns;
    int m_row = -1;
};

}  // namespace trelvax
