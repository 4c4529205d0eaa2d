#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "catalogue.h"

namespace trelvax {

class RecordRef;

// One column of a data view: a stored field of the table, a looked-up field of another table,
// or a calculated value. Lookups and most calculations are SQL expressions, so filters and
// orders can use them; the rest are computed in code when a row is read.
struct ViewColumn {
    enum Kind { Stored, Lookup, Calculated };

    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    QString label;
    Kind kind = Stored;
    bool visible = true;
    bool readOnly = false;
    // SQL expression over the view's table (alias t) for Lookup and SQL-calculated columns.
    QString sql;
    // Code-calculated columns.
    std::function<QVariant(const RecordRef&)> compute;
    // The catalogue field of a stored column.
    const FieldDef* field = nullptr;
    // Lookups: key field of the view, table, field matched and field shown.
    QString lookupKey, lookupTable, lookupMatch, lookupResult;

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    bool fetched() const { return kind == Stored || !sql.isEmpty(); }
};

}  // namespace trelvax
