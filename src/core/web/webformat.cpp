/*
 * Text helpers for the generated web pages: a price formatter, HTML escaping and line-break
 * conversion for cell and body text, and a check that a database name can serve as a single file
 * or folder name.
 */
#include "webformat.h"

namespace trelvax {

QString formatWebPrice(Money amount) {
    // The rounded raw value divided by 100 is the whole count of cents the rest works from; for
    // example, 123450 cents give units 1234 and frac 50.
    const qint64 cents = amount.roundedToCents().raw() / 100;
    const qint64 abs = cents < 0 ? -cents : cents;
    QString s = cents < 0 ? u"-$"_qs : u"$"_qs;
    const qint64 units = abs / 100;
    if (units > 0) {
        QString digits = QString::number(units);
        // Inserting from the right keeps the earlier positions valid: 1234567 gets a comma at 4,
        // then at 1, giving 1,234,567.
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
        s += digits;
    }
    int frac = int(abs % 100);
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, 2, 10, QChar(u'0'));
        // frac is non-zero, so at most one trailing zero can exist: 50 gives .5 and 5 gives .05.
        if (f.endsWith(u'0')) f.chop(1);
        s += u'.' + f;
    }
    return s;
}

QString specCellHtml(const QString& text) {
    if (text.isEmpty() || text == u" ") return u"&#160;"_qs;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'"':
                out += u"&quot;";
                break;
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

QString withoutDoubleQuotes(const QString& text) {
    if (!text.contains(u'"')) return text;
    QString s = text;
    return s.remove(u'"');
}

QString lineBreaksToHtml(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += u"<br>\r\n";
            // A CR directly followed by LF is one break, while LF then CR counts as two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

bool isPlainFileName(const QString& name, bool allowEmpty) {
    if (name.isEmpty()) return allowEmpty;
    if (name == u"." || name == u"..") return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

}  // namespace trelvax
