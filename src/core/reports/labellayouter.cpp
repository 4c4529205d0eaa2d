/*
 * Places each row of a report source on one label of a sheet and starts a new page every perPage
 * rows. layout first builds a ladder of fonts in half-point steps. It measures each line against
 * the label's inner width, shrinks or elides lines that do not fit, and adds one text operation
 * per non-blank line to the document.
 */
#include "labellayouter.h"

#include <optional>

#include "reporttextmeasure.h"
#include "ui.h"

namespace trelvax {

ReportDocument LabelLayouter::layout(ReportSource& source, const Lines& lines, const LabelSheet& sheet,
                                     const QString& title, Ui* ui) {
    ReportDocument doc(QPageLayout::Portrait);
    doc.setTitle(title);
    std::optional<BusyCursor> busy;
    std::optional<ProgressScope> progress;
    if (ui) {
        busy.emplace(*ui);
        if (source.sizeHint() > 0) progress.emplace(*ui, source.sizeHint());
    }
    ReportTextMeasure measure;
    // Fonts from the sheet's size down to the smallest, for lines too long for the label.
    QList<int> fonts;
    QList<QFont> qfonts;
    // With the default 9-point font and 6.5 smallest this gives 9, 8.5, 8, 7.5, 7 and 6.5, six
    // sizes; the 0.01 allowance keeps the last step despite floating-point drift.
    for (double size = sheet.font.size; size >= sheet.smallestFont - 0.01; size -= 0.5) {
        ReportFont f = sheet.font;
        f.size = size;
        fonts.append(doc.fontIndex(f));
        qfonts.append(doc.font(fonts.last()));
    }
    // Line slots use the largest font's height, so a shrunk line still sits in its own slot.
    const double lineHeight = measure.lineHeight(qfonts.first());
    const double inner = sheet.labelWidth - 2 * sheet.padding;
    // Centres the block of slots: on a 72-point label with 5 lines, a line height of 11 gives (72
    // - 55) / 2 = 8.5; slots taller than the label give 0.
    const double topPad = qMax(0.0, (sheet.labelHeight - sheet.lines * lineHeight) / 2);

    int n = 0;
    while (source.next()) {
        // On the default sheet, row 30 wraps to slot 0 and opens the second page.
        const int slot = n % sheet.perPage();
        if (slot == 0) doc.newPage();
        const QRectF label = sheet.labelRect(slot);
        const QStringList text = lines(source);
        for (int i = 0; i < text.size() && i < sheet.lines; ++i) {
            // Spacing inside the line is kept (two blanks before country and postal code).
            QString line = text.at(i);
            for (QChar& c : line)
                if (c.isSpace()) c = u' ';
            line = line.trimmed();
            // A blank line still uses its slot index, so later lines keep their places.
            if (line.isEmpty()) continue;
            int k = 0;
            while (k + 1 < fonts.size() && measure.width(qfonts.at(k), line) > inner) ++k;
            line = measure.elide(qfonts.at(k), line, inner);
            ReportOp op;
            op.kind = ReportOp::Kind::Text;
            op.font = quint8(fonts.at(k));
            // Smaller letters keep the line's baseline slot.
            const double y = label.top() + topPad + i * lineHeight +
                             (measure.ascent(qfonts.first()) - measure.ascent(qfonts.at(k)));
            op.rect = QRectF(label.left() + sheet.padding, y, 0, lineHeight);
            op.text = line;
            doc.add(std::move(op));
        }
        ++n;
        // Progress is only updated every 256 labels.
        if (progress && n % 256 == 0) ui->progressSet(n);
    }
    // An empty source still yields one blank page.
    if (doc.pageCount() == 0) doc.newPage();
    return doc;
}

}  // namespace trelvax
