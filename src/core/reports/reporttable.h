#pragma once

#include <QList>

#include "bandedreport.h"

namespace trelvax {

struct ReportColumn {
    QString heading;
    ReportValue value;
    double width = 60;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;

    static ReportColumn text(const QString& heading, const QString& field, double width, bool wrap = false);
    static ReportColumn money(const QString& heading, const QString& field, double width);
    static ReportColumn date(const QString& heading, const QString& field, double width);
};

// Columns side by side from the left margin: the heading band, the row band, and items placed
// under a column for totals, so that list reports line up.
class ReportTable {
public:
    explicit ReportTable(QList<ReportColumn> columns, double gap = 6, double left = 0);

    // Headings in bold over a rule.
    ReportBand headings(ReportFont font = ReportFont::strong()) const;
    ReportBand row(ReportFont font = ReportFont::normal(), double padding = 2) const;
    // An item under column `index` with that column's alignment.
    ReportItem under(int index, ReportValue value, ReportFont font = ReportFont::strong(),
                     double y = 0) const;
    double left(int index) const;
    double width(int index) const { return m_columns.at(index).width; }
    double right() const;
    const QList<ReportColumn>& columns() const { return m_columns; }

private:
    QList<ReportColumn> m_columns;
    double m_gap;
    double m_left;
};

}  // namespace trelvax
