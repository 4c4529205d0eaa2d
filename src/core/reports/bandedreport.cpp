/*
 * Builds report items, sums and page sizes for banded reports. Each item factory sets the kind and
 * only the fields that kind uses, leaving the rest at the struct's defaults.
 */
#include "bandedreport.h"

namespace trelvax {

ReportItem ReportItem::text(double x, double y, double width, ReportValue value, ReportFont font,
                            Qt::Alignment align) {
    ReportItem i;
    i.kind = Kind::Text;
    // A text item has height 0; its printed height comes from its content.
    i.rect = QRectF(x, y, width, 0);
    i.value = std::move(value);
    i.font = font;
    i.align = align;
    return i;
}

ReportItem ReportItem::memo(double x, double y, double width, ReportValue value, ReportFont font) {
    // A memo is a text item with word wrap switched on.
    ReportItem i = text(x, y, width, std::move(value), font);
    i.wrap = true;
    return i;
}

ReportItem ReportItem::hline(double x1, double y, double x2, double lineWidth) {
    ReportItem i;
    i.kind = Kind::Line;
    // The line keeps its length as the rect's width: hline(36, 10, 576) gives a width of 540 and a
    // height of 0.
    i.rect = QRectF(x1, y, x2 - x1, 0);
    i.lineWidth = lineWidth;
    return i;
}

ReportItem ReportItem::box(const QRectF& rect, double lineWidth) {
    ReportItem i;
    i.kind = Kind::Box;
    i.rect = rect;
    i.lineWidth = lineWidth;
    return i;
}

ReportItem ReportItem::fill(const QRectF& rect, const QColor& color) {
    ReportItem i;
    i.kind = Kind::Fill;
    i.rect = rect;
    i.color = color;
    return i;
}

ReportItem ReportItem::picture(const QRectF& rect, const QString& path, Qt::Alignment align) {
    ReportItem i;
    i.kind = Kind::Image;
    i.rect = rect;
    i.imagePath = path;
    i.align = align;
    return i;
}

ReportSum ReportSum::ofField(const QString& name, const QString& field) {
    // The field name is captured by value, and each row's value is converted by reportMoneyValue.
    return ReportSum{name, [field](const ReportRow& r) { return reportMoneyValue(r.value(field)); }};
}

QSizeF BandedReport::pageSize() const {
    // 612 by 792 points is 8.5 by 11 inches at 72 points per inch. Landscape swaps this to 792 by
    // 612, so with the default 36-point side margins bodyWidth is 540 in portrait and 720 in
    // landscape.
    const QSizeF letter(612, 792);
    return orientation == QPageLayout::Landscape ? letter.transposed() : letter;
}

}  // namespace trelvax
