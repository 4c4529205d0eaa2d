/*
 * Converts between Windows-1252 bytes and QString, and checks whether bytes are valid UTF-8, for
 * exchange files. Only bytes 0x80..0x9F differ from Latin-1, so kHigh holds just those 32 entries.
 * Every other byte maps to the code point of the same value, in both directions. Decoding is one
 * table lookup per byte. Encoding takes the identity ranges first and searches kHigh only for the
 * remaining characters.
 */
#include "windows1252.h"

#include <array>

namespace trelvax {

namespace {
// 0x80..0x9F; the five holes of the code page map to themselves, as the system's converter does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char16_t c) {
    // ASCII and 0xA0..0xFF pass through as the byte of the same value.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return char(0x80 + i);
    return '?';
}
}  // namespace

bool isValidUtf8(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        // Lead bytes C0 and C1 are left out of this range because they could only start overlong
        // two-byte forms. For example, C3 A9 gives cp = (0x03 << 6) | 0x29 = 0xE9.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs extra + 1 bytes. If no more than extra bytes remain, it is truncated.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Three- and four-byte forms below their minimum are overlong. UTF-16 surrogate values are
        // rejected in every form.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

QString fromWindows1252(const char* data, qsizetype size) {
    // Output has exactly one UTF-16 unit per input byte, so the buffer is sized once and filled
    // directly.
    QString out(size, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        d[i] = (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char16_t(c);
    }
    return out;
}

void appendWindows1252(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    // The buffer first reserves the worst case of one byte per UTF-16 unit. A surrogate pair
    // writes one byte for two units, so the final resize trims the unused tail.
    out.resize(start + text.size());
    char* d = out.data() + start;
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A surrogate pair is one character outside the code page: one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        d[n++] = encodeOne(c);
    }
    out.resize(start + n);
}

QByteArray toWindows1252(QStringView text) {
    QByteArray out;
    // Appends to an empty array, so the two functions share a single encoder.
    appendWindows1252(out, text);
    return out;
}

}  // namespace trelvax
