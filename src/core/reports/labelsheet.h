#pragma once

#include <QRectF>

#include "bandedreport.h"

namespace trelvax {

// A sheet of address labels on Letter paper. The default is the common 30-up sheet: three across,
// ten down, 2 5/8" x 1" labels, 1/2" top margin, 3/16" side margins and 1/8" between columns.
struct LabelSheet {
    int columns = 3;
    int rows = 10;
    double labelWidth = 189;  // points
    double labelHeight = 72;
    double left = 13.5;
    double top = 36;
    double columnPitch = 198;  // from one column's left edge to the next
    double rowPitch = 72;
    double padding = 9;  // inside the label, left and right
    int lines = 5;       // line slots per label, centred top to bottom
    ReportFont font = ReportFont::normal(9);
    double smallestFont = 6.5;  // a long line shrinks down to this before it is cut

    int perPage() const { return columns * rows; }
    // The label at that place on a page, counted across and then down.
    QRectF labelRect(int index) const {
        const int col = index % columns;
        const int row = index / columns;
        return QRectF(left + col * columnPitch, top + row * rowPitch, labelWidth, labelHeight);
    }
};

}  // namespace trelvax
