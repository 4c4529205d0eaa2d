#pragma once

#include <QVariant>

#include "catalogue.h"
#include "dialect.h"

namespace trelvax {

// Conversions between the program's typed values and what the stores hold.
// Program side: String/Memo QString, Integer/AutoInc int, Boolean bool, Float double,
// Currency Money, Date QDate, DateTime QDateTime; an absent value is a null QVariant.
QVariant fromStore(FieldType type, const QVariant& raw);
QVariant toStore(FieldType type, const QVariant& value, const Dialect& dialect);

// Coerces a value given by the program or the user to the field's type: text is cut to the
// field's size and empty text means no value, as in the stored record.
QVariant coerce(const FieldDef& field, const QVariant& value);
QVariant coerce(FieldType type, int size, const QVariant& value);

// Null-aware equality of two typed values.
bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace trelvax
