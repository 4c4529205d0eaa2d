/*
 * A context starts on a shared empty row; sum finds the name's index in the report's sum list and
 * reads the scope's total at that index.
 */
#include "reportcontext.h"

#include "bandedreport.h"

namespace trelvax {

namespace {
class EmptyRow : public ReportRow {
public:
    QVariant value(const QString&) const override { return {}; }
};
const EmptyRow kEmptyRow;
}  // namespace

ReportContext::ReportContext() : m_row(&kEmptyRow), m_printDate(QDate::currentDate()) {}

Money ReportContext::sum(const QString& name) const {
    if (!m_scope || !m_sums) return {};
    // A scope holding fewer sums than the list gives zero.
    for (qsizetype i = 0; i < m_sums->size(); ++i)
        if (m_sums->at(i).name == name) return i < m_scope->sums.size() ? m_scope->sums.at(i) : Money();
    return {};
}

}  // namespace trelvax
