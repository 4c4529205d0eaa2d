#pragma once

#include <QList>
#include <QStringView>

namespace trelvax {

// Splits one line of an import file into its values. Blanks around values are dropped; a value
// may be enclosed in double quotes to keep a comma. There is no escape for a quote inside a
// quoted value: the value ends at the next quote and whatever follows it up to the next comma
// is dropped. Reading stops at the end of the line or after maxValues values.
class CsvLineParser {
public:
    // Fills `values` with views into `line`; returns their number.
    static qsizetype split(QStringView line, qsizetype maxValues, QList<QStringView>& values);
    static QList<QStringView> split(QStringView line, qsizetype maxValues);

    // Drops blanks and control characters at both ends.
    static QStringView trimmed(QStringView s);
};

}  // namespace trelvax
