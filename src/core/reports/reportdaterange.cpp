/*
 * Checks the start, then the end, then their order, stopping at the first problem, and prints the
 * range with the reports' date text.
 */
#include "reportdaterange.h"

#include "reportvalue.h"

namespace trelvax {

QString ReportDateRange::error() const {
    if (!start.isValid()) return u"Start Date is empty!"_qs;
    if (!end.isValid()) return u"End Date is empty!"_qs;
    if (end < start) return u"End date is earlier than start date!"_qs;
    return {};
}

QString ReportDateRange::text() const {
    return reportDate(start) + u" - "_qs + reportDate(end);
}

}  // namespace trelvax
