#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "catalogue.h"

namespace trelvax {

// One column of the rows an export writes.
struct ExportColumn {
    QString name;   // header of the comma-separated file: the field name the import looks for
    QString label;  // title of the spreadsheet column
    FieldType type = FieldType::String;
    bool visible = true;  // spreadsheets write the visible columns only

    static ExportColumn fromField(const FieldDef& field) {
        return {field.name, field.displayLabel(), field.type, true};
    }
};

// What the exports read: columns and rows of values. Data views, queries and tests provide it.
// Values are the program's typed values, as data views hand them out: String and Memo a
// QString; Integer and AutoInc an integer; Float a double; Currency a Money (a plain number is
// taken as whole units); Boolean a bool; Date a QDate and DateTime a QDateTime (ISO text is read
// too). A null or invalid value is empty. Raw store values (amounts in ten-thousandths, flags as
// 0/1 text) must be converted first.
class RowSource {
public:
    virtual ~RowSource() = default;

    virtual QList<ExportColumn> columns() const = 0;
    // The number of rows when known beforehand (for the progress bar), -1 otherwise.
    virtual qsizetype rowCount() const { return -1; }
    // Moves to the next row, the first row on the first call; false after the last.
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    // Why reading stopped early; empty when the rows ended normally.
    virtual QString error() const { return {}; }
};

}  // namespace trelvax
