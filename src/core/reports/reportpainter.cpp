#include "reportpainter.h"

#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "reportdocument.h"
#include "reporttextmeasure.h"
#include "safefile.h"
#include "ui.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace trelvax {

namespace {
// The PDF engine allocates and frees large buffers for every page it finishes. With glibc's
// default padding each page hands that memory back to the system and faults it in again, which
// doubles the time to write a long report; keep it while painting and trim once at the end.
class HeapPadScope {
public:
#ifdef __GLIBC__
    HeapPadScope() {
        mallopt(M_TOP_PAD, 64 << 20);
    }
    ~HeapPadScope() {
        mallopt(M_TOP_PAD, 128 << 10);
        malloc_trim(0);
    }
#endif
};
}  // namespace

bool ReportPainter::paint(const ReportDocument& doc, QPagedPaintDevice* device, QString* error, int first,
                          int last, Ui* ui) {
    if (!device) return false;
    if (last < 0 || last >= doc.pageCount()) last = doc.pageCount() - 1;
    first = qMax(0, first);
    device->setPageLayout(doc.pageLayout());
    const HeapPadScope heap;
    QPainter p;
    if (!p.begin(device)) {
        if (error) *error = u"The report could not be printed: the printer or file is not ready."_qs;
        return false;
    }
    const double sx = device->logicalDpiX() / 72.0;
    const double sy = device->logicalDpiY() / 72.0;
    // A printer that keeps its own margins paints from the edge of its printable area.
    const QPointF origin = device->pageLayout().paintRectPixels(device->logicalDpiX()).topLeft();
    auto map = [&](const QRectF& r) {
        return QRectF(r.left() * sx - origin.x(), r.top() * sy - origin.y(), r.width() * sx, r.height() * sy);
    };

    // Ascents in points, measured as at layout time, put each line's baseline where it was planned.
    ReportTextMeasure measure;
    QList<double> ascents;
    for (int i = 0; i < doc.fontCount(); ++i) ascents.append(measure.ascent(doc.font(i)));

    std::unique_ptr<ProgressScope> progress;
    if (ui && last - first > 20) progress = std::make_unique<ProgressScope>(*ui, last - first + 1);
    int currentFont = -1;
    bool textPen = false;  // lines and boxes may have left another colour on the pen
    for (int n = first; n <= last; ++n) {
        if (n > first) device->newPage();
        if (progress && (n - first) % 16 == 0) ui->progressSet(n - first);
        for (const ReportOp& op : doc.page(n)) {
            switch (op.kind) {
                case ReportOp::Kind::Text: {
                    if (op.font != currentFont) {
                        currentFont = op.font;
                        p.setFont(doc.font(currentFont));
                    }
                    if (!textPen) {
                        p.setPen(Qt::black);
                        textPen = true;
                    }
                    const QRectF r = map(op.rect);
                    if (op.pageTokens)
                        p.drawText(r, int(op.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                                   op.text);
                    else
                        p.drawText(QPointF(r.left(), r.top() + ascents.at(op.font) * sy), op.text);
                    break;
                }
                case ReportOp::Kind::Line: {
                    textPen = false;
                    p.setPen(QPen(QColor::fromRgba(op.color), op.lineWidth * sx));
                    const QRectF r = map(op.rect);
                    p.drawLine(r.topLeft(), r.topRight());
                    break;
                }
                case ReportOp::Kind::Box:
                    textPen = false;
                    p.setPen(QPen(QColor::fromRgba(op.color), op.lineWidth * sx));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(map(op.rect));
                    break;
                case ReportOp::Kind::Fill:
                    p.fillRect(map(op.rect), QColor::fromRgba(op.color));
                    break;
                case ReportOp::Kind::Image:
                    if (op.image >= 0) p.drawImage(map(op.rect), doc.image(op.image));
                    break;
            }
        }
        // A new page may reset the painter's state on some devices.
        currentFont = -1;
        textPen = false;
    }
    if (!p.end()) {
        if (error) *error = u"The report could not be finished."_qs;
        return false;
    }
    return true;
}

bool ReportPainter::writePdf(const ReportDocument& doc, QIODevice* device, QString* error, Ui* ui) {
    QPdfWriter writer(device);
    writer.setResolution(1200);
    writer.setCreator(u"Trelvax"_qs);
    writer.setTitle(doc.title());
    if (doc.pageCount() == 0) {
        // Nothing laid out still makes a valid, blank page rather than a broken file.
        ReportDocument blank(doc.orientation());
        blank.newPage();
        return paint(blank, &writer, error, 0, -1, ui);
    }
    return paint(doc, &writer, error, 0, -1, ui);
}

bool ReportPainter::writePdf(const ReportDocument& doc, const QString& path, QString* error, Ui* ui) {
    SafeFile file(path, SafeFile::Durability::Synced);
    if (!file.open()) {
        if (error)
            *error =
                u"Could not write \""_qs + QDir::toNativeSeparators(path) + u"\": "_qs + file.errorString();
        return false;
    }
    if (!writePdf(doc, &file, error, ui)) {
        file.cancel();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error =
                u"Could not write \""_qs + QDir::toNativeSeparators(path) + u"\": "_qs + file.errorString();
        return false;
    }
    return true;
}

}  // namespace trelvax
