#include "contactkeys.h"

#include <QSet>

namespace trelvax {

namespace {
// Lower case with accents taken off ("Müller" is "muller"); plain ASCII text skips the work.
QString folded(const QString& text) {
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() > 0x7f) {
            ascii = false;
            break;
        }
    if (ascii) return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toCaseFolded();
}

bool isApostrophe(QChar c) {
    return c == u'\'' || c == QChar(0x2019) || c == u'`';
}

const QSet<QString>& legalForms() {
    static const QSet<QString> forms = {u"inc"_qs,     u"incorporated"_qs, u"llc"_qs,
                                        u"co"_qs,      u"corp"_qs,         u"corporation"_qs,
                                        u"company"_qs, u"ltd"_qs,          u"limited"_qs};
    return forms;
}
}  // namespace

QString ContactCard::displayName() const {
    const QString name = (firstName.trimmed() + u' ' + lastName.trimmed()).trimmed();
    return name.isEmpty() ? company.trimmed() : name;
}

ContactKeys ContactKeys::of(const ContactCard& card) {
    ContactKeys k;
    k.email = contactkey::email(card.email);
    for (const QString* p : {&card.phone, &card.altPhone, &card.mobilePhone}) {
        const QString key = contactkey::phone(*p);
        if (key.isEmpty()) continue;
        bool seen = false;
        for (int i = 0; i < k.phoneCount; ++i) seen = seen || k.phones[i] == key;
        if (!seen) k.phones[k.phoneCount++] = key;
    }
    k.company = contactkey::company(card.company);
    k.lastName = contactkey::word(card.lastName);
    k.city = contactkey::word(card.city);
    return k;
}

bool ContactKeys::sharesPhoneWith(const ContactKeys& other) const {
    for (int i = 0; i < phoneCount; ++i)
        for (int j = 0; j < other.phoneCount; ++j)
            if (phones[i] == other.phones[j]) return true;
    return false;
}

namespace contactkey {

QString email(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace()) out += c;
    out = out.toLower();
    if (out.startsWith(u"mailto:")) out.remove(0, 7);
    const qsizetype at = out.indexOf(u'@');
    return at > 0 && at < out.size() - 1 ? out : QString();
}

QString phone(const QString& text) {
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') digits += c;
        // A letter or "#" after the number starts an extension ("x12", "ext. 12") or a spelled
        // number; before it, a label ("Tel:").
        else if (!digits.isEmpty() && (c.isLetter() || c == u'#'))
            break;
    }
    if (digits.size() == 11 && digits.front() == u'1') digits.remove(0, 1);
    if (digits.size() < 7) return {};
    if (digits.count(digits.front()) == digits.size()) return {};
    return digits;
}

QStringList companyWords(const QString& text) {
    QStringList words;
    QString current;
    auto flush = [&] {
        if (!current.isEmpty()) words << current;
        current.clear();
    };
    for (QChar c : folded(text)) {
        if (c.isLetterOrNumber())
            current += c;
        else if (isApostrophe(c))
            continue;  // "O'Brien's" is one word
        else
            flush();
    }
    flush();
    words.removeAll(u"and"_qs);  // "&" never makes a word
    // Initials belong together: "A.B.C." and "ABC", "L.L.C." and "LLC".
    QStringList joined;
    bool initials = false;
    for (const QString& w : std::as_const(words)) {
        const bool letter = w.size() == 1 && w.front().isLetter();
        if (letter && initials) {
            joined.last() += w;
            continue;
        }
        joined << w;
        initials = letter;
    }
    while (!joined.isEmpty() && legalForms().contains(joined.last())) joined.removeLast();
    return joined;
}

QString company(const QString& text) {
    return companyWords(text).join(QString());
}

QString word(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : folded(text))
        if (c.isLetterOrNumber()) out += c;
    return out;
}

}  // namespace contactkey

}  // namespace trelvax
