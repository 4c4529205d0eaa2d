#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "ansitextwriter.h"

namespace trelvax {

// Writes HTML elements in fixed forms, shared by the equipment pages, the mirror listing and the
// broadcast e-mail:
//   heading     <hN align=center>text</hN>
//   paragraph   <p align=center> ... </p>
//   line break  <br>          rule  <hr>
//   link        <a href="target"> ... </a>   (optionally with target="_blank")
//   image       <img src="source" border=0 alt="text">, " align=middle" before ">" when asked;
//               no alt attribute when the text is empty
//   font        <font size=S face="F" color=C> ... </font>, face and colour only when given
//   italics     <i> ... </i>
// Text is written as given, without escaping.
//
// Lines: inline pieces (text, links, images, fonts, italics) collect on the current line; a line
// break ends the line after its "<br>"; headings, paragraph starts and ends, rules and raw lines
// stand on lines of their own.
//
// Elements must be closed in the reverse order they were opened; a mismatch is kept as the
// writer's error (the first one) so that the caller can stop.
class HtmlWriter {
public:
    explicit HtmlWriter(AnsiTextWriter& out) : m_out(out) {}

    void rawLine(const QString& line);
    void rawLines(const QStringList& lines);
    void text(const QString& text);

    void heading(int level, const QString& text);
    // A heading with another alignment: "left", "center", or empty for no align attribute.
    void heading(int level, const QString& text, const QString& align);
    void beginParagraph();
    void endParagraph();
    void lineBreak();
    void rule();
    void beginLink(const QString& target, bool newWindow = false);
    void endLink();
    void image(const QString& source, const QString& alt, bool middle = false);
    // An image with " align=" and the value before ">" ("left", "middle"); none when empty.
    void image(const QString& source, const QString& alt, const QString& align);
    void beginFont(const QString& size, const QString& face = {}, const QString& colour = {});
    void endFont();
    void beginItalic();
    void endItalic();

    // Ends the current line if anything is on it.
    void flush();
    // Flushes and checks that every element was closed.
    bool finish();

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    enum class Element { Paragraph, Link, Font, Italic };
    void open(Element e, const QString& tag);
    void close(Element e, const QString& tag);

    AnsiTextWriter& m_out;
    QString m_line;
    std::vector<Element> m_open;
    QString m_error;
};

}  // namespace trelvax
