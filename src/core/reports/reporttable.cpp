/*
 * Lays list-report columns out side by side and builds the bands a list report prints from them.
 * Each column's x position is recomputed from m_left by adding the widths and gaps of the columns
 * before it. Because of that, headings, row items and totals placed with under() share the same x
 * positions. headings() sets the titles over a rule, and row() sets each column's value in a
 * padded band.
 */
#include "reporttable.h"

namespace trelvax {

ReportColumn ReportColumn::text(const QString& heading, const QString& field, double width, bool wrap) {
    return ReportColumn{heading, ReportValue::field(field), width, Qt::AlignLeft, wrap};
}

ReportColumn ReportColumn::money(const QString& heading, const QString& field, double width) {
    return ReportColumn{heading, ReportValue::money(field), width, Qt::AlignRight, false};
}

ReportColumn ReportColumn::date(const QString& heading, const QString& field, double width) {
    return ReportColumn{heading, ReportValue::date(field), width, Qt::AlignLeft, false};
}

ReportTable::ReportTable(QList<ReportColumn> columns, double gap, double left)
    : m_columns(std::move(columns)), m_gap(gap), m_left(left) {}

// Adds up the columns before the index: with m_left 0, gap 6 and widths 60 and 80, column 2 starts
// at 0 + 66 + 86 = 152.
double ReportTable::left(int index) const {
    double x = m_left;
    for (int i = 0; i < index; ++i) x += m_columns.at(i).width + m_gap;
    return x;
}

double ReportTable::right() const {
    // With no columns the table has no width, and its right edge is the left margin.
    return m_columns.isEmpty() ? m_left : left(int(m_columns.size()) - 1) + m_columns.last().width;
}

ReportBand ReportTable::headings(ReportFont font) const {
    ReportBand band;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ReportColumn& c = m_columns.at(i);
        band.add(ReportItem::text(left(i), 0, c.width, ReportValue::text(c.heading), font, c.align));
    }
    // The rule is drawn 1.25 font sizes plus 2 below the band top: a 10-point font puts it at
    // 14.5, and the band is 17.5 tall.
    const double lineBottom = font.size * 1.25 + 2;
    band.add(ReportItem::hline(m_left, lineBottom, right(), 0.75));
    band.height = lineBottom + 3;
    return band;
}

ReportBand ReportTable::row(ReportFont font, double padding) const {
    ReportBand band;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ReportColumn& c = m_columns.at(i);
        ReportItem item = ReportItem::text(left(i), 0, c.width, c.value, font, c.align);
        item.wrap = c.wrap;
        band.add(std::move(item));
    }
    band.padding = padding;
    return band;
}

ReportItem ReportTable::under(int index, ReportValue value, ReportFont font, double y) const {
    return ReportItem::text(left(index), y, width(index), std::move(value), font, m_columns.at(index).align);
}

}  // namespace trelvax
