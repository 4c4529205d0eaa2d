#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <optional>

#include "catalogue.h"
#include "money.h"

namespace trelvax {

// Reads a RowSource value in the form its column type asks for, whatever the source handed over.
class ExportValue {
public:
    static bool isEmpty(const QVariant& v);
    static std::optional<Money> money(const QVariant& v);
    static std::optional<double> number(const QVariant& v);
    static std::optional<QDateTime> dateTime(const QVariant& v);
    static bool flag(const QVariant& v);

    // The plain text of a value: numbers and amounts in their shortest form (10000, 1234.5),
    // dates "mm/dd/yyyy" with the time of day after them when it is not midnight, flags
    // "True"/"False", empty values empty.
    static QString plainText(FieldType type, const QVariant& v);
    static QString plainNumber(double v);
    static QString plainMoney(Money m);

    // A spreadsheet program opening a comma-separated file runs a cell beginning with "=", "+",
    // "-", "@" or a tab as a formula. Such a text goes out with an apostrophe in front (a text that
    // already begins with apostrophes before one of them gets one more), and the import takes
    // exactly one off again, so every text comes back as it went out. Only for text fields.
    static QString guardFormula(const QString& text);
    static QStringView unguardFormula(QStringView text);
};

}  // namespace trelvax
