/*
 * Encodes text to Windows-1252 bytes with CR LF line ends for generated files. One append routine
 * serves both the writer's buffer and the static encode. Each UTF-16 unit is passed through as
 * ASCII, turned into CR LF, joined with a following low surrogate, or looked up in the code page.
 * Whatever has no byte becomes a numeric reference or "?", depending on the chosen mode.
 */
#include "ansitextwriter.h"

namespace trelvax {
namespace {

// Windows-1252 bytes 0x80..0x9F. The five codes the code page leaves undefined keep the C1
// control of the same number, as Windows converts them.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Returns the byte for a code point, or -1 when the code page has none. Code points below 0x80 and
// from 0xA0 to 0xFF map to themselves, and the rest are found by a linear search of the 32-slot
// table.
int windows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c) return 0x80 + i;
    }
    return -1;
}

void append(QByteArray& out, QStringView text, AnsiTextWriter::Unmappable unmappable) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 && u != u'\r' && u != u'\n') {
            out.append(char(u));
            continue;
        }
        if (u == u'\r' || u == u'\n') {
            out.append("\r\n", 2);
            // A CR directly followed by LF counts as one break, so "a\r\nb", "a\rb" and "a\nb" all
            // become "a\r\nb".
            if (u == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            continue;
        }
        char32_t c = u;
        // A lone surrogate stays a single unit, finds no byte, and is written as a reference or
        // "?".
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
        }
        const int b = windows1252(c);
        if (b >= 0) {
            out.append(char(b));
        } else if (unmappable == AnsiTextWriter::Unmappable::HtmlReference) {
            // The reference uses the whole code point, so a surrogate pair gives one reference,
            // for example "&#128512;" for U+1F600.
            out.append("&#").append(QByteArray::number(quint32(c))).append(';');
        } else {
            out.append('?');
        }
    }
}

}  // namespace

void AnsiTextWriter::write(QStringView text) {
    append(m_bytes, text, m_unmappable);
}

void AnsiTextWriter::writeLine(QStringView text) {
    append(m_bytes, text, m_unmappable);
    endLine();
}

void AnsiTextWriter::writeRawLine(QByteArrayView bytes) {
    m_bytes.append(bytes.data(), bytes.size());
    endLine();
}

QByteArray AnsiTextWriter::encode(QStringView text, Unmappable unmappable) {
    QByteArray out;
    // One byte per unit is the usual size; CR LF pairs and references grow the array beyond it.
    out.reserve(text.size());
    append(out, text, unmappable);
    return out;
}

}  // namespace trelvax
