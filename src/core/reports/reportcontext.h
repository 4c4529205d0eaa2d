#pragma once

#include <QDate>
#include <QList>
#include <QVariant>

#include "money.h"
#include "reportsource.h"

namespace trelvax {

struct ReportSum;

// Counts and sums over the rows of one scope: the whole report or one group.
struct ReportScope {
    int count = 0;
    QList<Money> sums;
};

// What a band's values see while it is laid out: the row, the counts and sums of the band's scope
// (the group for group bands, the whole report elsewhere), and the page.
class ReportContext {
public:
    ReportContext();

    // The row being printed: the detail or sub-detail row; in group bands the group's first row;
    // an empty row in the title, page and summary bands.
    const ReportRow& row() const { return *m_row; }
    // The detail row that owns the sub-detail row being printed (the row itself elsewhere).
    const ReportRow& master() const { return m_master ? *m_master : *m_row; }
    QVariant value(const QString& field) const { return m_row->value(field); }

    int count() const { return m_scope ? m_scope->count : 0; }
    Money sum(const QString& name) const;
    int page() const { return m_page; }
    // True for a group header repeated at the top of a page because its group runs on.
    bool continued() const { return m_continued; }
    QDate printDate() const { return m_printDate; }

private:
    friend class ReportLayouter;
    const ReportRow* m_row;
    const ReportRow* m_master = nullptr;
    const ReportScope* m_scope = nullptr;
    const QList<ReportSum>* m_sums = nullptr;
    int m_page = 0;
    bool m_continued = false;
    QDate m_printDate;
};

}  // namespace trelvax
