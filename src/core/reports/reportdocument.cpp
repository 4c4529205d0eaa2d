#include "reportdocument.h"

#include <QPageSize>

namespace trelvax {

ReportDocument::ReportDocument(QPageLayout::Orientation orientation) : m_orientation(orientation) {}

QPageLayout ReportDocument::pageLayout() const {
    return QPageLayout(QPageSize(QPageSize::Letter), m_orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Point);
}

QSizeF ReportDocument::pageSize() const {
    const QSizeF letter(612, 792);
    return m_orientation == QPageLayout::Landscape ? letter.transposed() : letter;
}

QFont ReportDocument::qfont(const ReportFont& font) {
    QFont f(u"DejaVu Sans"_qs);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // Dealer data is Latin text: skipping the shaper makes measuring and drawing several times
    // faster, and Qt still shapes the scripts that need it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

int ReportDocument::fontIndex(const ReportFont& font) {
    const qsizetype i = m_fontKeys.indexOf(font);
    if (i >= 0) return int(i);
    m_fontKeys.append(font);
    m_fonts.append(qfont(font));
    return int(m_fonts.size() - 1);
}

int ReportDocument::addImage(const QImage& image) {
    for (qsizetype i = 0; i < m_images.size(); ++i)
        if (m_images.at(i).cacheKey() == image.cacheKey()) return int(i);
    m_images.append(image);
    return int(m_images.size() - 1);
}

}  // namespace trelvax
