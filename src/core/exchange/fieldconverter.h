#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <optional>

#include "catalogue.h"

namespace trelvax {

// Turns the text of an import value into what a field stores, as the field itself takes text:
// strings cut to size, numbers and amounts in plain form, dates "mm/dd/yyyy", flags
// "True"/"False". Empty text is no value (a typed null).
class FieldConverter {
public:
    // nullopt when the field refuses the text.
    static std::optional<QVariant> fromText(const FieldDef& field, QStringView text);
    // The value a new record starts with: the field's default, or no value.
    static QVariant defaultValue(const FieldDef& field);
    static QVariant nullValue(FieldType type);

    // "7/4/2003", "07/04/03" (two-digit years within fifty years of today) and "2003-07-04".
    // A time of day after the date is allowed and returned in *time when asked for.
    static std::optional<QDate> parseDate(QStringView text, QTime* time = nullptr);
    // "True"/"False" and their beginnings, "Yes"/"No", "1"/"0", any case.
    static std::optional<bool> parseFlag(QStringView text);
};

}  // namespace trelvax
