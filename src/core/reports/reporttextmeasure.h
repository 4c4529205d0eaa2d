#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <deque>
#include <memory>

namespace trelvax {

// Text sizes in points, measured as the PDF writer draws them (at 1200 dots per inch), so that a
// layout made once prints the same on paper, in the preview and in the PDF.
class ReportTextMeasure {
public:
    ReportTextMeasure();
    ~ReportTextMeasure();

    double width(const QFont& font, const QString& text) const;
    double lineHeight(const QFont& font) const;
    double ascent(const QFont& font) const;
    // Lines of a word-wrapped text; line breaks in the text are kept, trailing blank lines dropped.
    QStringList wrap(const QFont& font, const QString& text, double width) const;
    // The text cut to the width with an ellipsis when it does not fit.
    QString elide(const QFont& font, const QString& text, double width) const;

private:
    struct Entry {
        QFont key;
        QFont font;  // resolved for the measuring device
        QFontMetricsF metrics;
    };
    const Entry& entry(const QFont& font) const;

    std::unique_ptr<class QPaintDevice> m_device;
    mutable std::deque<Entry> m_entries;  // stable addresses
};

}  // namespace trelvax
