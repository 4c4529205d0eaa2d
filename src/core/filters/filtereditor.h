#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "filterkinds.h"

namespace trelvax {

// What a filter dialog edits: the fields it offers and at most one criterion per field. The
// dialog works on a copy; OK hands the criteria back to be kept and applied.
class FilterEditor {
public:
    FilterEditor(QList<FilterField> fields, const FilterCriteria& criteria);

    const QList<FilterField>& fields() const { return m_fields; }
    const FilterField* field(const QString& name) const;
    // The fields in their natural order ("Field Order") or by label.
    QList<FilterField> orderedFields(bool alphabetical) const;

    // The field's criterion; a field without one gets a new one: partial match at the beginning,
    // not case-sensitive, matching records.
    FilterCriterion criterion(const QString& field) const;
    bool hasCriterion(const QString& field) const;
    // Keeps the criterion for its field; one that sets no condition removes the field's criterion.
    void setCriterion(const FilterCriterion& c);
    // "&New Search": no criteria.
    void clear() { m_criteria.clear(); }
    // The criteria in the order of the fields.
    FilterCriteria criteria() const;

    // One line per criterion for "View Su&mmary": "Company Name: Partial Match Anywhere "acme"".
    QStringList summary() const;
    // The first criterion that cannot be used (a value that is not a number or a date for its
    // field), in the user's words; empty when all can.
    QString problem() const;

private:
    QList<FilterField> m_fields;
    FilterCriteria m_criteria;
};

// The wording of a match type as the dialog shows it, without its accelerator.
QString matchTypeText(int matchType);

}  // namespace trelvax
