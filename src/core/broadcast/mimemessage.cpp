/*
 * Builds an outgoing message as bytes for SMTP DATA. Addresses are checked and put in ASCII form,
 * and header values are made single-line. Headers are then sent as plain tokens or as RFC 2047
 * encoded words and folded near column 78. The body becomes Latin-1 with CR LF line breaks and
 * then quoted-printable. toBytes ties these steps together; dotStuffed is applied to its result
 * afterwards to add the SMTP transparency dots and the final dot line.
 */
#include "mimemessage.h"

#include <QLocale>
#include <QStringEncoder>
#include <QUrl>
#include <QUuid>

namespace trelvax {

namespace {

// fold starts a new line before a token that would take its line past this column.
constexpr qsizetype kFoldAt = 78;
// Short enough that the first one fits beside "Subject: " within the fold column.
constexpr qsizetype kEncodedWordMax = 66;
// Longer unbroken ASCII runs are sent as encoded words, which can be split over lines.
constexpr qsizetype kLongestPlainWord = 900;

bool isPrintableAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

bool fitsLatin1(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0xFF) return false;
    return true;
}

// RFC 2047 "Q" encoding, restricted to the characters allowed in every header context.
QByteArray qEncode(const QByteArray& bytes) {
    QByteArray out;
    for (char ch : bytes) {
        // Only letters, digits and the characters ! * + - / pass unchanged, so '?' becomes "=3F",
        // '=' becomes "=3D" and '_' becomes "=5F", which keeps a literal underscore from reading
        // as a blank.
        const uchar b = uchar(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '!' ||
            b == '*' || b == '+' || b == '-' || b == '/')
            out += char(b);
        else if (b == ' ')
            out += '_';
        else
            out += '=' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

// The text as encoded words, never splitting a character.
QList<QByteArray> encodedWords(const QString& text) {
    // One charset serves the whole text: a single character above U+00FF makes every word UTF-8.
    const bool latin1 = fitsLatin1(text);
    const QByteArray prefix = latin1 ? "=?iso-8859-1?Q?" : "=?utf-8?Q?";
    // The room left for encoded text, after the prefix and the closing "?=", is 66 - 15 - 2 = 49
    // bytes for iso-8859-1 and 66 - 10 - 2 = 54 for utf-8.
    const qsizetype room = kEncodedWordMax - prefix.size() - 2;
    QList<QByteArray> words;
    QByteArray current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch(text[i]);
        // A surrogate pair is encoded as one character, so its UTF-8 bytes are never split between
        // two words.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) ch += text[++i];
        const QByteArray enc = qEncode(latin1 ? ch.toLatin1() : ch.toUtf8());
        // A character whose encoding would pass the room closes the current word and starts the
        // next one, so each word stays within the limit.
        if (current.size() + enc.size() > room) {
            words.append(prefix + current + "?=");
            current.clear();
        }
        current += enc;
    }
    // Empty text still gives one empty word, so the header keeps a value.
    if (!current.isEmpty() || words.isEmpty()) words.append(prefix + current + "?=");
    return words;
}

bool looksEncoded(const QString& word) {
    // A plain word holding both "=?" and "?=" could be read as an encoded word, so textTokens and
    // mailboxHeader encode such text instead.
    return word.contains(u"=?"_qs) && word.contains(u"?="_qs);
}

// "Name: tok tok ..." with CR LF and a blank before a token that would pass column 78.
QByteArray fold(const QByteArray& name, const QList<QByteArray>& tokens) {
    QByteArray out = name + ':';
    qsizetype lineLen = out.size();
    for (const QByteArray& t : tokens) {
        // A line is broken only before a non-empty token and only if the line already holds
        // something after "Name:", so an over-long first token stays beside the name. After a
        // break, lineLen is 0, which prevents a second break before the same token.
        if (!t.isEmpty() && lineLen + 1 + t.size() > kFoldAt && lineLen > name.size() + 1) {
            out += "\r\n";
            lineLen = 0;
        }
        // The blank goes after the break, so it becomes the leading whitespace of the continuation
        // line.
        out += ' ' + t;
        lineLen += 1 + t.size();
    }
    return out + "\r\n";
}

QList<QByteArray> textTokens(const QString& value) {
    const QStringList words = value.split(u' ');
    // Text that is not printable ASCII, has a word longer than 900 characters or has a word that
    // looks encoded is sent whole as encoded words.
    bool plain = isPrintableAscii(value);
    for (const QString& w : words)
        if (w.size() > kLongestPlainWord || looksEncoded(w)) plain = false;
    if (!plain) return encodedWords(value);
    QList<QByteArray> tokens;
    for (const QString& w : words) tokens.append(w.toLatin1());
    return tokens;
}

QByteArray twoDigits(int v) {
    return QByteArray::number(v).rightJustified(2, '0');
}

}  // namespace

std::optional<QString> MimeMessage::normalisedAddress(const QString& email) {
    const qsizetype at = email.lastIndexOf(u'@');
    // The domain is what follows the last '@'; both sides must be non-empty, so "@x" and "a@" are
    // refused. Any earlier '@' fails the local-part check below.
    if (at <= 0 || at == email.size() - 1) return std::nullopt;
    const QString local = email.left(at);
    QString domain = email.mid(at + 1);
    static const QString atomSpecials = u"!#$%&'*+-/=?^_`{|}~."_qs;
    // Only dot-atom local parts are accepted; a quoted local part is refused.
    for (QChar c : local) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        atomSpecials.contains(c);
        if (!ok) return std::nullopt;
    }
    if (local.startsWith(u'.') || local.endsWith(u'.') || local.contains(u".."_qs) || local.size() > 64)
        return std::nullopt;
    if (domain.startsWith(u'[')) {
        // An address literal; its checking is left to the look-up, which refuses a bad one.
        if (!domain.endsWith(u']') || domain.size() < 3) return std::nullopt;
        for (QChar c : domain)
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !u"[]:.-"_qs.contains(c))
                return std::nullopt;
    } else {
        if (!isPrintableAscii(domain)) {
            // A non-ASCII domain is converted to its ACE ("xn--") form; an empty result means the
            // conversion failed.
            domain = QString::fromLatin1(QUrl::toAce(domain, QUrl::AceTransitionalProcessing));
            if (domain.isEmpty()) return std::nullopt;
        }
        // A single trailing root dot is dropped, so "example.com." becomes "example.com"; "a.."
        // would still give an empty label and be refused.
        if (domain.endsWith(u'.')) domain.chop(1);
        const QStringList labels = domain.split(u'.');
        for (const QString& l : labels) {
            // Each label has 1 to 63 letters, digits or hyphens and does not begin or end with a
            // hyphen.
            if (l.isEmpty() || l.size() > 63 || l.startsWith(u'-') || l.endsWith(u'-')) return std::nullopt;
            for (QChar c : l)
                if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                      c == u'-'))
                    return std::nullopt;
        }
    }
    const QString out = local + u'@' + domain;
    if (out.size() > 254) return std::nullopt;
    return out;
}

QString MimeMessage::oneLine(const QString& value) {
    QString out = value;
    // Control characters (CR, LF and tab among them), DEL and the Unicode line and paragraph
    // separators become blanks, so a value can never break out of its header line.
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return out;
}

QByteArray MimeMessage::textHeader(const QByteArray& name, const QString& value) {
    return fold(name, textTokens(oneLine(value)));
}

QByteArray MimeMessage::mailboxHeader(const QByteArray& name, const QString& displayName,
                                      const QString& email) {
    const QString phrase = oneLine(displayName).trimmed();
    QList<QByteArray> tokens;
    if (!phrase.isEmpty()) {
        if (isPrintableAscii(phrase) && phrase.size() <= kLongestPlainWord && !looksEncoded(phrase)) {
            QByteArray quoted = phrase.toLatin1();
            // Backslashes are escaped before quotes; in the other order, the backslashes added for
            // the quotes would be doubled.
            quoted.replace('\\', "\\\\").replace('"', "\\\"");
            tokens.append('"' + quoted + '"');
        } else {
            tokens = encodedWords(phrase);
        }
    }
    // The address goes in as Latin-1 bytes, which keeps it unchanged only when it is ASCII, as
    // normalisedAddress returns it.
    tokens.append('<' + email.toLatin1() + '>');
    return fold(name, tokens);
}

QByteArray MimeMessage::bodyBytes(const QString& text, bool html) {
    QString t = text;
    // CR LF and then lone CR become LF, so each line break is written below as exactly one CR LF.
    t.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
    QByteArray out;
    // Reserves one extra byte per LF for the CR that goes in front of it.
    out.reserve(t.size() + t.count(u'\n'));
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\n') {
            out += "\r\n";
        } else if (c.unicode() <= 0xFF) {
            // Characters up to U+00FF are written as single Latin-1 bytes, matching the charset
            // that toBytes declares.
            out += char(c.unicode());
        } else {
            char32_t cp = c.unicode();
            if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
                cp = QChar::surrogateToUcs4(c, t[++i]);
            // HTML gets a numeric reference, so U+20AC becomes "&#8364;"; plain text gets '?'.
            out += html ? "&#" + QByteArray::number(uint(cp)) + ';' : QByteArray("?");
        }
    }
    return out;
}

QByteArray MimeMessage::quotedPrintable(const QByteArray& crlfText) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(crlfText.size() + crlfText.size() / 8);
    // The text is split on LF and the CR is dropped from every piece but the last, because CR LF
    // is written again between pieces; a CR in the last piece is encoded as "=0D".
    const QList<QByteArray> lines = crlfText.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        if (n + 1 < lines.size() && line.endsWith('\r')) line.chop(1);
        qsizetype lineLen = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar b = uchar(line[i]);
            const bool last = i + 1 == line.size();
            char tok[3];
            int len = 1;
            // Blanks and tabs stay literal except at a line's end, where they become "=20" or
            // "=09"; '=' always becomes "=3D".
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last)) {
                tok[0] = char(b);
            } else {
                tok[0] = '=';
                tok[1] = hex[b >> 4];
                tok[2] = hex[b & 15];
                len = 3;
            }
            // A soft break "=\r\n" comes before any token that would take the line past 75
            // characters, so no escape triple is split and each encoded line stays within 76
            // characters.
            if (lineLen + len > 75) {
                out += "=\r\n";
                lineLen = 0;
            }
            out.append(tok, len);
            lineLen += len;
        }
        if (n + 1 < lines.size()) out += "\r\n";
    }
    return out;
}

QByteArray MimeMessage::dotStuffed(const QByteArray& message) {
    QByteArray out = message;
    // The message must end in CR LF so the final dot has a line of its own. Every line that begins
    // with a dot gets a second dot, including the first line, which has no CR LF in front of it.
    if (!out.endsWith("\r\n")) out += "\r\n";
    out.replace("\r\n.", "\r\n..");
    if (out.startsWith('.')) out.prepend('.');
    return out + ".\r\n";
}

QByteArray MimeMessage::rfc5322Date(const QDateTime& when) {
    // The C locale gives English day and month names whatever the user's locale is.
    const QLocale c = QLocale::c();
    // For UTC-03:30 the offset is -210 minutes, so a = 210 and the zone reads "-0330" (210 / 60 =
    // 3, 210 % 60 = 30).
    const int offset = when.offsetFromUtc() / 60;
    const int a = qAbs(offset);
    return c.toString(when, u"ddd, d MMM yyyy hh:mm:ss"_qs).toLatin1() + ' ' + (offset < 0 ? '-' : '+') +
           twoDigits(a / 60) + twoDigits(a % 60);
}

QByteArray MimeMessage::toBytes() const {
    // An invalid date means the current time. An empty messageId gets a random UUID at the
    // sender's domain, or at "localhost" when that domain is missing or not ASCII.
    const QDateTime when = date.isValid() ? date : QDateTime::currentDateTime();
    QString id = messageId;
    if (id.isEmpty()) {
        const QString domain = fromEmail.section(u'@', -1);
        id = QUuid::createUuid().toString(QUuid::WithoutBraces) + u'@' +
             (domain.isEmpty() || !isPrintableAscii(domain) ? u"localhost"_qs : domain);
    }
    QByteArray m;
    m += "Date: " + rfc5322Date(when) + "\r\n";
    m += mailboxHeader("From", fromName, fromEmail);
    m += mailboxHeader("To", toName, toEmail);
    m += textHeader("Subject", subject);
    // oneLine and the removal of blanks keep the id a single token inside the angle brackets.
    m += "Message-ID: <" + oneLine(id).remove(u' ').toLatin1() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += html ? "Content-Type: text/html; charset=iso-8859-1\r\n"
              : "Content-Type: text/plain; charset=iso-8859-1\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    // On one line (it stays far below 998): mail programs look for the link right after the name.
    if (!unsubscribeAddress.isEmpty()) {
        m += fold("List-Unsubscribe",
                  {"<mailto:" + QUrl::toPercentEncoding(unsubscribeAddress, "@!$&'*+-./=_~") +
                   "?subject=Please%20remove%20from%20email%20list>"});
    }
    // The empty line separates the headers from the body.
    m += "\r\n";
    QByteArray body = quotedPrintable(bodyBytes(this->body, html));
    // The message always ends in CR LF, even when the body is empty.
    if (!body.endsWith("\r\n")) body += "\r\n";
    return m + body;
}

}  // namespace trelvax
