#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>

#include "dialect.h"
#include "rowsource.h"

namespace trelvax {

// Every row of a table in the order of its primary index, values in the forms RowSource names.
// The exports of whole tables (categories, specifications, job costs, companies) and the
// benchmarks read through it.
class TableRowSource : public RowSource {
public:
    TableRowSource(QSqlDatabase db, Dialect dialect, const TableDef& table);

    QList<ExportColumn> columns() const override { return m_columns; }
    qsizetype rowCount() const override { return m_count; }
    bool next() override;
    QVariant value(int column) const override;
    QString error() const override { return m_error; }

private:
    QSqlDatabase m_db;
    Dialect m_dialect;
    const TableDef& m_table;
    QList<ExportColumn> m_columns;
    QSqlQuery m_query;
    bool m_started = false;
    qsizetype m_count = -1;
    QString m_error;
};

}  // namespace trelvax
