#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <vector>

#include "bandedreport.h"

namespace trelvax {

// One drawing step of a laid-out page, in points from the paper's top left corner.
struct ReportOp {
    enum class Kind : quint8 { Text, Line, Box, Fill, Image };

    Kind kind = Kind::Text;
    quint8 font = 0;                // Text: index into the document's fonts
    bool pageTokens = false;        // Text: "{page}"/"{pages}" still to be filled in
    quint16 align = Qt::AlignLeft;  // Text with page tokens: alignment within rect
    float lineWidth = 0.5f;
    QRgb color = 0xff000000;
    int image = -1;  // Image: index into the document's images
    QRectF rect;     // Text: the line's box (left edge = where the text starts)
    QString text;
};

// A laid-out report: Letter pages of drawing steps, ready to paint on any paged device (a PDF
// writer, a printer, the print preview) as often as needed.
class ReportDocument {
public:
    explicit ReportDocument(QPageLayout::Orientation orientation = QPageLayout::Portrait);

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    // Letter in the document's orientation, without margins: every step is placed on the paper.
    QPageLayout pageLayout() const;
    QSizeF pageSize() const;

    int pageCount() const { return int(m_pages.size()); }
    const std::vector<ReportOp>& page(int index) const { return m_pages.at(size_t(index)); }
    std::vector<ReportOp>& page(int index) { return m_pages.at(size_t(index)); }
    void newPage() { m_pages.emplace_back(); }
    void add(ReportOp op) { m_pages.back().push_back(std::move(op)); }

    int fontIndex(const ReportFont& font);
    QFont font(int index) const { return m_fonts.at(index); }
    int fontCount() const { return int(m_fonts.size()); }
    int addImage(const QImage& image);
    const QImage& image(int index) const { return m_images.at(index); }

    // The font a report letter is drawn with.
    static QFont qfont(const ReportFont& font);

private:
    QString m_title;
    QPageLayout::Orientation m_orientation;
    std::vector<std::vector<ReportOp>> m_pages;
    QList<ReportFont> m_fontKeys;
    QList<QFont> m_fonts;
    QList<QImage> m_images;
};

}  // namespace trelvax
