#pragma once

#include <QString>

#include "rowsource.h"
#include "ui.h"

namespace trelvax {

// Writes rows as an .xlsx workbook: a title row of the visible columns' labels, then one row
// per record. Numbers, amounts and dates are written as such, with fixed formats ("$#,##0.00",
// "m/d/yyyy"), flags as the texts "True" and "False"; texts are always text cells, so a value
// such as "=1+1" is never taken for a formula.
class SpreadsheetWriter {
public:
    void setSheetName(const QString& name) { m_sheetName = name; }

    // The workbook replaces `path` only once it is complete.
    bool writeFile(RowSource& rows, const QString& path, Ui* ui = nullptr);

    const QString& error() const { return m_error; }
    qsizetype rowsWritten() const { return m_rows; }

private:
    QString m_sheetName;
    QString m_error;
    qsizetype m_rows = 0;
};

}  // namespace trelvax
