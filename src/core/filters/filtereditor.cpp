/*
 * Holds the fields a filter dialog offers and the criteria set on them, and produces the ordered
 * criteria, summary lines and first problem the dialog shows. Every lookup by field name ignores
 * case. Stored criteria, however, carry the field's exact name and label, which lets criteria()
 * match them with a plain comparison. Criteria are added only through setCriterion. The
 * constructor first passes the initial criteria through offeredCriteria, which drops unknown
 * fields and duplicates.
 */
#include "filtereditor.h"

#include <algorithm>

namespace trelvax {

FilterEditor::FilterEditor(QList<FilterField> fields, const FilterCriteria& criteria)
    : m_fields(std::move(fields)) {
    // Passing nullptr means the labels of dropped criteria are not collected here.
    for (const FilterCriterion& c : offeredCriteria(criteria, m_fields, nullptr)) setCriterion(c);
}

const FilterField* FilterEditor::field(const QString& name) const {
    for (const FilterField& f : m_fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QList<FilterField> FilterEditor::orderedFields(bool alphabetical) const {
    QList<FilterField> out = m_fields;
    if (alphabetical)
        std::stable_sort(out.begin(), out.end(), [](const FilterField& a, const FilterField& b) {
            return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
        });
    return out;
}

FilterCriterion FilterEditor::criterion(const QString& name) const {
    for (const FilterCriterion& c : m_criteria)
        if (c.field.compare(name, Qt::CaseInsensitive) == 0) return c;
    FilterCriterion c;
    // A new criterion for a known field takes the field's exact name and label. For an unknown
    // name, it keeps the name as given, with no label.
    if (const FilterField* f = field(name)) {
        c.field = f->name;
        c.label = f->label;
    } else {
        c.field = name;
    }
    return c;
}

bool FilterEditor::hasCriterion(const QString& name) const {
    return std::any_of(m_criteria.begin(), m_criteria.end(), [&](const FilterCriterion& c) {
        return c.field.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void FilterEditor::setCriterion(const FilterCriterion& c) {
    // The field's old criterion goes first, so an inactive c ends up removing it, and an active
    // one replaces it.
    m_criteria.removeIf(
        [&](const FilterCriterion& x) { return x.field.compare(c.field, Qt::CaseInsensitive) == 0; });
    if (!c.isActive()) return;
    FilterCriterion kept = c;
    // A criterion for a field the editor does not offer is kept under its own name. criteria()
    // then leaves it out, because no field matches it.
    if (const FilterField* f = field(c.field)) {
        kept.field = f->name;
        kept.label = f->label;
    }
    m_criteria << kept;
}

FilterCriteria FilterEditor::criteria() const {
    FilterCriteria out;
    for (const FilterField& f : m_fields)
        for (const FilterCriterion& c : m_criteria)
            if (c.field == f.name) out << c;
    return out;
}

QString matchTypeText(int matchType) {
    switch (matchType) {
        case FilterCriterion::AtStart:
            return u"Partial Match at Beginning"_qs;
        case FilterCriterion::Anywhere:
            return u"Partial Match Anywhere"_qs;
        case FilterCriterion::Exact:
            return u"Exact Match"_qs;
        case FilterCriterion::AtEnd:
            return u"Partial Match at End"_qs;
        case FilterCriterion::Range:
            return u"Range"_qs;
    }
    // Any value outside the five match types gives an empty text.
    return {};
}

QStringList FilterEditor::summary() const {
    QStringList out;
    auto quoted = [](const QString& s) { return u"\""_qs + s.trimmed() + u'"'; };
    for (const FilterCriterion& c : criteria()) {
        QString line = c.label + u": "_qs;
        if (c.matchType == FilterCriterion::Range) {
            // Bounds that are blank after trimming are left out. A minimum "10" with a blank
            // maximum gives `Price: from "10"`.
            const bool from = !c.minimum.trimmed().isEmpty(), to = !c.maximum.trimmed().isEmpty();
            if (from && to)
                line += u"from "_qs + quoted(c.minimum) + u" to "_qs + quoted(c.maximum);
            else if (from)
                line += u"from "_qs + quoted(c.minimum);
            else
                line += u"up to "_qs + quoted(c.maximum);
        } else {
            line += matchTypeText(c.matchType) + u' ' + quoted(c.value);
        }
        if (c.caseSensitive) line += u", case-sensitive"_qs;
        if (c.nonMatching) line += u", non-matching records"_qs;
        out << line;
    }
    return out;
}

QString FilterEditor::problem() const {
    for (const FilterCriterion& c : criteria()) {
        const FilterField* f = field(c.field);
        // A criterion whose field is not offered is checked as a string field.
        const QString p = criterionProblem(c, f ? f->type : FieldType::String, c.label);
        if (!p.isEmpty()) return p;
    }
    return {};
}

}  // namespace trelvax
