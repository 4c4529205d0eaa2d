#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "catalogue.h"

namespace trelvax {

class Dialect;

// One condition of a user's filter, as the filter dialogs hold it and saved-filter files store it.
// A record passes when it passes every criterion of the filter.
struct FilterCriterion {
    enum MatchType { AtStart = 0, Anywhere = 1, Exact = 2, AtEnd = 3, Range = 4, NoMatch = 5 };

    QString label;  // the field's label as the dialog showed it
    QString field;
    int matchType = AtStart;
    // Match types 0 to 3: alternatives joined by the word "or", parts that must all match joined
    // by "and", "null" for an empty field, "%" for any run of characters. A part written in double
    // quotes is taken as it stands.
    QString value;
    QString minimum, maximum;  // match type 4; either may be empty
    bool caseSensitive = false;
    bool nonMatching = false;

    // False when the criterion sets no condition: no value, no bound of a range, or type 5.
    bool isActive() const;
    friend bool operator==(const FilterCriterion&, const FilterCriterion&) = default;
};
using FilterCriteria = QList<FilterCriterion>;

// One part of a filter value.
struct FilterTerm {
    bool isNull = false;   // the word null: the field is empty
    bool literal = false;  // written in double quotes: no wildcard
    QString text;
};
// The parts of one alternative, which must all match.
using FilterAlternative = QList<FilterTerm>;

// A value taken apart at the words "or" and "and" (lower case, outside quotes, between other words).
QList<FilterAlternative> parseFilterValue(const QString& value);

// The criterion as an SQL condition on `expr`, a column of the given type. Every value is appended
// to `binds` in the store's form; no text of the user's ever enters the statement. Empty when the
// criterion sets no condition.
QString criterionSql(const FilterCriterion& c, const QString& expr, FieldType type, const Dialect& d,
                     QVariantList* binds);

// Whether a typed value (as data views hold them) passes the criterion, compared the way the
// store compares. Rows of queries are filtered with this after they are read.
bool criterionMatches(const FilterCriterion& c, const QVariant& value, FieldType type, const Dialect& d);

// Why the criterion cannot be used on a field of the type, in the user's words, or empty.
QString criterionProblem(const FilterCriterion& c, FieldType type, const QString& fieldLabel);

// "expr LIKE pattern" for a text in which "%" is the only wildcard, the text bound as a value.
QString likeSql(const QString& expr, const QString& text, bool caseSensitive, const Dialect& d,
                QVariantList* binds);

}  // namespace trelvax
