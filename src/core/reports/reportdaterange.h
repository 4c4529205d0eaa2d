#pragma once

#include <QDate>
#include <QString>

namespace trelvax {

// The start and end dates the date range dialog asks for (the job costs by date report).
struct ReportDateRange {
    QDate start;
    QDate end;

    // The dialog's OK checks in their order: the first error text (shown as an error while the
    // dialog stays open), or an empty text when the range can be used.
    QString error() const;
    // The range as printed in the report heading: start + " - " + end.
    QString text() const;
};

}  // namespace trelvax
