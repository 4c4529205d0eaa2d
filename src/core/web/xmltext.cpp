/*
 * Makes database text fit for XML 1.0. xmlAllowedText drops the characters XML forbids, and
 * xmlEscaped and xmlCdata both start from its result. xmlAllowedText and xmlEscaped return their
 * input as it is when a quick scan finds nothing to change.
 */
#include "xmltext.h"

#include "ansitextwriter.h"

namespace trelvax {
namespace {

bool allowed(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

bool needsCleaning(const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // A conservative pre-check on UTF-16 units: every unit from U+D800 up counts, so valid
        // pairs and U+E000..U+FFFD also take the slow path, where they are kept; a false hit only
        // costs a copy.
        if (u < 0x20 ? !(u == 0x09 || u == 0x0A || u == 0x0D) : (u >= 0xD800 || u == 0xFFFE || u == 0xFFFF))
            return true;
    }
    return false;
}

}  // namespace

QString xmlAllowedText(const QString& text) {
    if (!needsCleaning(text)) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A high surrogate directly followed by a low one is copied as a pair; any surrogate left
        // over fails allowed and is dropped.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
            continue;
        }
        if (allowed(u)) out += text[i];
    }
    return out;
}

QString xmlEscaped(const QString& text) {
    QString s = xmlAllowedText(text);
    if (!s.contains(u'&') && !s.contains(u'<') && !s.contains(u'>')) return s;
    QString out;
    out.reserve(s.size() + 16);
    for (const QChar c : s) {
        switch (c.unicode()) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

QString xmlCdata(const QString& text) {
    const QString s = xmlAllowedText(text);
    QString out = u"<![CDATA["_qs;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        // "]]>" would end the section early, so "]]" closes one section and ">" opens the next:
        // "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>".
        if (u == u']' && s.mid(i, 3) == u"]]>") {
            out += u"]]]]><![CDATA[>";
            i += 2;
            continue;
        }
        if (u < 0x80) {
            out += s[i];
            continue;
        }
        QString one(s[i]);
        if (QChar::isHighSurrogate(u) && i + 1 < s.size()) one += s[++i];
        // Inside a section a reference would be read as plain text: step out for it.
        const QByteArray encoded = AnsiTextWriter::encode(one);
        if (encoded.startsWith("&#"))
            out += u"]]>"_qs + QString::fromLatin1(encoded) + u"<![CDATA["_qs;
        else
            out += one;
    }
    return out + u"]]>"_qs;
}

}  // namespace trelvax
