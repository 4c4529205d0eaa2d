#pragma once

#include <utility>

#include "rowsource.h"

namespace trelvax {

// Rows held in memory: lists built by a command (quotes of the current list) and tests.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource(QList<ExportColumn> columns, QList<QVariantList> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

    QList<ExportColumn> columns() const override { return m_columns; }
    qsizetype rowCount() const override { return m_rows.size(); }
    bool next() override { return ++m_current < m_rows.size(); }
    QVariant value(int column) const override { return m_rows[m_current].value(column); }

private:
    QList<ExportColumn> m_columns;
    QList<QVariantList> m_rows;
    qsizetype m_current = -1;
};

}  // namespace trelvax
