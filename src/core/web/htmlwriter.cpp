/*
 * Builds HTML on a line buffer and hands finished lines to the AnsiTextWriter. Inline calls append
 * to m_line, and flush writes it only when it is non-empty, so block calls can flush freely
 * without leaving blank lines. open and close keep a stack of open elements. close appends its tag
 * only when it matches the top; otherwise it records the first mismatch in m_error and leaves the
 * stack unchanged. finish flushes and reports the innermost element still open.
 */
#include "htmlwriter.h"

namespace trelvax {
namespace {

// Indexed by Element's value, so the names must stay in the enum's order: Paragraph, Link, Font,
// Italic.
const char* elementName(int e) {
    static const char* names[] = {"paragraph", "link", "font", "italics"};
    return names[e];
}

}  // namespace

void HtmlWriter::flush() {
    if (m_line.isEmpty()) return;
    m_out.writeLine(m_line);
    m_line.clear();
}

void HtmlWriter::rawLine(const QString& line) {
    // Pending inline text goes out first, so the raw line stands on its own after it.
    flush();
    m_out.writeLine(line);
}

void HtmlWriter::rawLines(const QStringList& lines) {
    for (const QString& l : lines) rawLine(l);
}

void HtmlWriter::text(const QString& text) {
    m_line += text;
}

void HtmlWriter::heading(int level, const QString& text) {
    heading(level, text, u"center"_qs);
}

void HtmlWriter::heading(int level, const QString& text, const QString& align) {
    const QString n = QString::number(level);
    // heading(2, "Used", "") writes "<h2>Used</h2>"; with "left" it writes "<h2
    // align=left>Used</h2>".
    rawLine(u"<h"_qs + n + (align.isEmpty() ? QString() : u" align="_qs + align) + u'>' + text + u"</h"_qs +
            n + u'>');
}

void HtmlWriter::beginParagraph() {
    // Flushing before and after the tag puts "<p align=center>" on a line of its own.
    flush();
    open(Element::Paragraph, u"<p align=center>"_qs);
    flush();
}

void HtmlWriter::endParagraph() {
    flush();
    close(Element::Paragraph, u"</p>"_qs);
    flush();
}

void HtmlWriter::lineBreak() {
    m_line += u"<br>";
    flush();
}

void HtmlWriter::rule() {
    rawLine(u"<hr>"_qs);
}

void HtmlWriter::beginLink(const QString& target, bool newWindow) {
    open(Element::Link, u"<a href=\""_qs + target + (newWindow ? u"\" target=\"_blank\">"_qs : u"\">"_qs));
}

void HtmlWriter::endLink() {
    close(Element::Link, u"</a>"_qs);
}

void HtmlWriter::image(const QString& source, const QString& alt, bool middle) {
    image(source, alt, middle ? u"middle"_qs : QString());
}

void HtmlWriter::image(const QString& source, const QString& alt, const QString& align) {
    m_line += u"<img src=\""_qs + source + u"\" border=0"_qs;
    if (!alt.isEmpty()) m_line += u" alt=\""_qs + alt + u'"';
    if (!align.isEmpty()) m_line += u" align="_qs + align;
    m_line += u'>';
}

void HtmlWriter::beginFont(const QString& size, const QString& face, const QString& colour) {
    QString tag = u"<font size="_qs + size;
    if (!face.isEmpty()) tag += u" face=\""_qs + face + u'"';
    if (!colour.isEmpty()) tag += u" color="_qs + colour;
    open(Element::Font, tag + u'>');
}

void HtmlWriter::endFont() {
    close(Element::Font, u"</font>"_qs);
}

void HtmlWriter::beginItalic() {
    open(Element::Italic, u"<i>"_qs);
}

void HtmlWriter::endItalic() {
    close(Element::Italic, u"</i>"_qs);
}

bool HtmlWriter::finish() {
    flush();
    // Only the first error is kept, so an earlier mismatch is not replaced by the unclosed-element
    // message.
    if (!m_open.empty() && m_error.isEmpty()) {
        m_error = u"HTML writer: the "_qs + QString::fromLatin1(elementName(int(m_open.back()))) +
                  u" element was never closed"_qs;
    }
    return ok();
}

void HtmlWriter::open(Element e, const QString& tag) {
    m_open.push_back(e);
    m_line += tag;
}

void HtmlWriter::close(Element e, const QString& tag) {
    // beginLink followed by endFont gives "HTML writer: end of font while the link element is
    // open"; the font tag is not written and the link stays open.
    if (m_open.empty() || m_open.back() != e) {
        if (m_error.isEmpty()) {
            m_error =
                u"HTML writer: end of "_qs + QString::fromLatin1(elementName(int(e))) +
                (m_open.empty() ? u" without a start"_qs
                                : u" while the "_qs + QString::fromLatin1(elementName(int(m_open.back()))) +
                                      u" element is open"_qs);
        }
        return;
    }
    m_open.pop_back();
    m_line += tag;
}

}  // namespace trelvax
