/*
 * Measures report text in points on an off-screen device that answers 1200 dots per inch, the
 * resolution the PDF writer is given. Each font is resolved against that device once and cached
 * with its metrics. Width, line height, ascent, eliding and wrapping all read those metrics and
 * scale device units by 72/1200. Wrapping splits the text into paragraphs on normalised line
 * breaks. Only a paragraph wider than the limit is handed to QTextLayout.
 */
#include "reporttextmeasure.h"

#include <QPaintDevice>
#include <QTextLayout>
#include <climits>

namespace trelvax {

namespace {
constexpr int kDpi = 1200;
// Multiplying a measure at 1200 dpi by this gives points: 1200 device units are 72 points.
constexpr double kToPoints = 72.0 / kDpi;

// A device that only answers for its resolution: fonts measured on it have the PDF writer's sizes.
class MeasureDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    // Only the resolution matters for measuring; the page answers as 8.5 by 11 inches at that
    // resolution, and any metric not listed is 0.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return kDpi;
            case PdmWidth:
                return 17 * kDpi / 2;
            case PdmHeight:
                return 11 * kDpi;
            case PdmWidthMM:
                return 216;
            case PdmHeightMM:
                return 279;
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }
};

QString normalisedLineBreaks(QString text) {
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    text.replace(u'\t', u' ');
    return text;
}
}  // namespace

ReportTextMeasure::ReportTextMeasure() : m_device(std::make_unique<MeasureDevice>()) {}
ReportTextMeasure::~ReportTextMeasure() = default;

// A linear search by the requested font; new entries are appended to a deque so that references
// returned earlier stay valid.
const ReportTextMeasure::Entry& ReportTextMeasure::entry(const QFont& font) const {
    for (const Entry& e : m_entries)
        if (e.key == font) return e;
    QFont resolved(font, m_device.get());
    m_entries.push_back(Entry{font, resolved, QFontMetricsF(resolved, m_device.get())});
    return m_entries.back();
}

double ReportTextMeasure::width(const QFont& font, const QString& text) const {
    if (text.isEmpty()) return 0;
    return entry(font).metrics.horizontalAdvance(text) * kToPoints;
}

double ReportTextMeasure::lineHeight(const QFont& font) const {
    return entry(font).metrics.lineSpacing() * kToPoints;
}

double ReportTextMeasure::ascent(const QFont& font) const {
    return entry(font).metrics.ascent() * kToPoints;
}

QString ReportTextMeasure::elide(const QFont& font, const QString& text, double width) const {
    if (this->width(font, text) <= width) return text;
    // elidedText works in device units, so the width in points is converted back: 36 points become
    // 600 units.
    return entry(font).metrics.elidedText(text, Qt::ElideRight, width / kToPoints);
}

QStringList ReportTextMeasure::wrap(const QFont& font, const QString& text, double width) const {
    QStringList out;
    if (text.isEmpty()) return out;
    const Entry& e = entry(font);
    const QString clean = normalisedLineBreaks(text);
    // The wrap limit is also converted to device units, the units the metrics and QTextLayout
    // measure in.
    const double limit = width / kToPoints;
    for (const QString& para : clean.split(u'\n')) {
        // Whitespace-only paragraphs become empty lines, so blank lines between paragraphs are
        // kept.
        if (para.trimmed().isEmpty()) {
            out.append(QString());
            continue;
        }
        // A paragraph that fits is kept whole without building a layout.
        if (e.metrics.horizontalAdvance(para) <= limit) {
            out.append(para);
            continue;
        }
        QTextLayout layout(para, e.font, m_device.get());
        QTextOption option;
        // A word too long for the width is broken anywhere, so that no line runs past the limit.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(limit);
            QString piece = para.mid(line.textStart(), line.textLength());
            while (piece.endsWith(u' ')) piece.chop(1);
            out.append(piece);
        }
        layout.endLayout();
    }
    while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

}  // namespace trelvax
