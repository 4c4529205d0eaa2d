#pragma once

#include <QByteArray>
#include <QString>

namespace trelvax {

// Collects a generated text file the way dealers' browsers and tools expect it: Windows-1252
// bytes, every line ended with CR LF. A character Windows-1252 cannot hold becomes an HTML numeric
// reference in HTML and XML, or "?" elsewhere.
class AnsiTextWriter {
public:
    enum class Unmappable { HtmlReference, QuestionMark };

    explicit AnsiTextWriter(Unmappable unmappable = Unmappable::HtmlReference) : m_unmappable(unmappable) {}

    // Line breaks inside the text (CR LF, CR or LF) are written as CR LF.
    void write(QStringView text);
    void writeLine(QStringView text = {});
    // Bytes copied as they are (an include file's line), then CR LF.
    void writeRawLine(QByteArrayView bytes);
    void endLine() { m_bytes.append("\r\n", 2); }

    const QByteArray& bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }
    void reserve(qsizetype size) { m_bytes.reserve(size); }

    static QByteArray encode(QStringView text, Unmappable unmappable = Unmappable::HtmlReference);

private:
    Unmappable m_unmappable;
    QByteArray m_bytes;
};

}  // namespace trelvax
