#pragma once

#include <QStringList>
#include <QVariant>
#include <memory>

namespace trelvax {

// One row of report data: field values by name. A field the row does not have reads as a null
// QVariant, which prints as nothing.
class ReportRow {
public:
    virtual ~ReportRow() = default;
    virtual QVariant value(const QString& field) const = 0;
};

// The rows a report walks once, front to back: a data view, a query or a plain list. The report
// engine reads nothing else, so any of them can feed a report.
class ReportSource : public ReportRow {
public:
    // Moves to the next row; the first call moves to the first row. False past the last row.
    virtual bool next() = 0;
    // The fields of a row, so that the engine can keep a copy of it (group footers print from the
    // group's first row after the cursor has moved on).
    virtual QStringList fieldNames() const = 0;
    // The rows that the current row owns under that name (the quotes of a contact, the lines of an
    // invoice), or null when it owns none of that kind.
    virtual std::unique_ptr<ReportSource> children(const QString& name) {
        Q_UNUSED(name);
        return nullptr;
    }
    // The number of rows when known (for the progress bar), -1 otherwise.
    virtual int sizeHint() const { return -1; }
};

}  // namespace trelvax
