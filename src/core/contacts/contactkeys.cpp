/*
 * Reduces a contact's e-mail, phones, company, last name, city and first initial to normalized
 * keys, so differently written values of the same person compare equal. It also turns those keys
 * into 64-bit hashes for grouping a whole list. The *Into functions write into a buffer the caller
 * keeps. ContactHashes::of(ContactCard) reuses the thread-local t_out, and the company and word
 * keys fold through t_low, so reading many contacts does not allocate per value. ContactKeys::of
 * gives the text keys, and both ContactHashes::of overloads hash those keys with the same hashOf.
 */
#include "contactkeys.h"

#include <QHashFunctions>
#include <QVarLengthArray>

namespace trelvax {

namespace {
// Lower case with accents taken off ("Müller" is "muller"). Plain ASCII, nearly every name, is
// lowered in place without the Unicode tables.
void foldInto(QStringView text, QString& out) {
    // out is cleared before text is read, so text must not view out's own storage.
    out.clear();
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() > 0x7f) {
            ascii = false;
            break;
        }
    // The ASCII path only maps A to Z by adding 32 ('A' 0x41 becomes 'a' 0x61); everything else is
    // copied unchanged.
    if (ascii) {
        out.resize(text.size());
        QChar* d = out.data();
        for (QChar c : text) *d++ = (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
        return;
    }
    // NFKD splits "ü" into "u" plus a combining mark, and the non-spacing mark is dropped below;
    // compatibility forms such as ligatures are expanded too.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    out = out.toCaseFolded();
}

bool isApostrophe(QChar c) {
    // The straight quote, the right single quotation mark (U+2019) and the backtick all count.
    return c == u'\'' || c == QChar(0x2019) || c == u'`';
}

// It is only matched against folded words, so the list holds lower-case forms only.
bool isLegalForm(QStringView w) {
    static const QStringView forms[] = {u"inc",         u"incorporated", u"llc", u"co",     u"corp",
                                        u"corporation", u"company",      u"ltd", u"limited"};
    for (QStringView f : forms)
        if (w == f) return true;
    return false;
}

// A key as a number; 0 for no key.
quint64 hashOf(const QString& key) {
    // An empty key gives 0, the value ContactHashes reads as "no key".
    if (key.isEmpty()) return 0;
    // A fixed seed is used rather than the per-process global one, so the same key gives the same
    // number in each run.
    const quint64 h = qHash(QStringView(key), size_t(0x5bd1e995));
    // A real key that happens to hash to 0 is moved to 1, so it is never taken for a missing key.
    return h == 0 ? 1 : h;
}

thread_local QString t_low, t_out;
}  // namespace

QString ContactCard::displayName() const {
    const QString name = (firstName.trimmed() + u' ' + lastName.trimmed()).trimmed();
    return name.isEmpty() ? company.trimmed() : name;
}

ContactKeys ContactKeys::of(const ContactCard& card) {
    ContactKeys k;
    k.email = contactkey::email(card.email);
    // A number given in more than one field is kept once, so phoneCount never exceeds the three
    // slots.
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
    const QString first = contactkey::word(card.firstName);
    // The initial is taken after folding: "Émile" gives 'e'.
    if (!first.isEmpty()) k.initial = first.front();
    return k;
}

ContactHashes ContactHashes::of(const ContactKeys& k) {
    ContactHashes h;
    h.email = hashOf(k.email);
    for (int i = 0; i < k.phoneCount; ++i) h.phones[h.phoneCount++] = hashOf(k.phones[i]);
    h.company = hashOf(k.company);
    h.lastName = hashOf(k.lastName);
    h.city = hashOf(k.city);
    // A null QChar gives 0, matching "no initial" in namesCompatible.
    h.initial = k.initial.unicode();
    return h;
}

ContactHashes ContactHashes::of(const ContactCard& card) {
    ContactHashes h;
    contactkey::emailInto(card.email, t_out);
    h.email = hashOf(t_out);
    for (const QString* p : {&card.phone, &card.altPhone, &card.mobilePhone}) {
        contactkey::phoneInto(*p, t_out);
        const quint64 key = hashOf(t_out);
        // Duplicates are found by hash here, where ContactKeys::of compares the key text.
        if (key == 0) continue;
        bool seen = false;
        for (int i = 0; i < h.phoneCount; ++i) seen = seen || h.phones[i] == key;
        if (!seen) h.phones[h.phoneCount++] = key;
    }
    contactkey::companyInto(card.company, t_out);
    h.company = hashOf(t_out);
    contactkey::wordInto(card.lastName, t_out);
    h.lastName = hashOf(t_out);
    contactkey::wordInto(card.city, t_out);
    h.city = hashOf(t_out);
    contactkey::wordInto(card.firstName, t_out);
    h.initial = t_out.isEmpty() ? 0 : t_out.front().unicode();
    return h;
}

bool ContactHashes::sharesPhoneWith(const ContactHashes& other) const {
    // With no phones on either side this is false.
    for (int i = 0; i < phoneCount; ++i)
        for (int j = 0; j < other.phoneCount; ++j)
            if (phones[i] == other.phones[j]) return true;
    return false;
}

namespace contactkey {

void emailInto(QStringView text, QString& out) {
    out.clear();
    for (QChar c : text)
        if (!c.isSpace()) out += c;
    // A copy is passed because foldInto clears out before reading; a view of out itself would read
    // the cleared buffer.
    foldInto(QString(out), out);
    // This runs after folding, so "MAILTO:" is removed as well.
    if (out.startsWith(u"mailto:")) out.remove(0, 7);
    const qsizetype at = out.indexOf(u'@');
    // It needs an '@' that is neither first nor last: "@x.com" and "ann@" give empty.
    if (at <= 0 || at >= out.size() - 1) out.clear();
}

void phoneInto(QStringView text, QString& out) {
    out.clear();
    for (QChar c : text) {
        // For "Tel: +1 (555) 123-4567 x12", "Tel" comes before any digit and is skipped, "+()-"
        // and blanks are ignored, and 'x' stops the scan at "15551234567".
        if (c >= u'0' && c <= u'9') out += c;
        // A letter or "#" after the number starts an extension ("x12", "ext. 12") or a spelled
        // number; before it, a label ("Tel:").
        else if (!out.isEmpty() && (c.isLetter() || c == u'#'))
            break;
    }
    // That 11-digit result starts with 1, so it becomes "5551234567".
    if (out.size() == 11 && out.front() == u'1') out.remove(0, 1);
    // The length test comes first, so front() is never read on an empty string; "777-7777" is
    // cleared as a single repeated digit.
    if (out.size() < 7 || out.count(out.front()) == out.size()) out.clear();
}

void companyInto(QStringView text, QString& out) {
    // For "Acme Tool & Die, Inc." the folded text splits into acme, tool, die, inc; "&" gives an
    // empty word, which is skipped.
    foldInto(text, t_low);
    out.clear();
    // Words run together into `out`; each word's start is kept to drop the legal form at the end.
    QVarLengthArray<qsizetype, 16> starts;
    bool initials = false;  // the last word is a run of single letters ("A.B.C.")
    auto endWord = [&](qsizetype from, qsizetype to) {
        const QStringView w = QStringView(t_low).mid(from, to - from);
        if (w.isEmpty() || w == u"and") return;  // "&" and "and" say nothing
        const bool letter = w.size() == 1 && w.front().isLetter();
        // A single letter after another single letter gets no start of its own, so "a.b.c." forms
        // one word "abc" when legal forms are checked.
        if (!(letter && initials)) starts.append(out.size());
        out += w;
        initials = letter;
    };
    qsizetype from = 0;
    for (qsizetype i = 0; i < t_low.size(); ++i) {
        const QChar c = t_low.at(i);
        if (c.isLetterOrNumber()) continue;
        if (isApostrophe(c)) {  // "O'Brien's" is one word
            // Removing the apostrophe joins "o'brien's" into "obriens"; --i makes the loop look
            // again at the character that moved into place i.
            t_low.remove(i, 1);
            --i;
            continue;
        }
        endWord(from, i);
        from = i + 1;
    }
    endWord(from, t_low.size());
    // Stripping repeats, so "Acme Co Ltd" gives "acme"; a name made only of legal forms gives an
    // empty key.
    while (!starts.isEmpty() && isLegalForm(QStringView(out).mid(starts.last()))) {
        out.truncate(starts.last());
        starts.removeLast();
    }
}

void wordInto(QStringView text, QString& out) {
    foldInto(text, t_low);
    out.clear();
    // "St. Louis" gives "stlouis", and "O'Brien" gives "obrien".
    for (QChar c : std::as_const(t_low))
        if (c.isLetterOrNumber()) out += c;
}

// These wrappers return a new string each call; the *Into forms reuse the caller's buffer.
QString email(const QString& text) {
    QString out;
    emailInto(text, out);
    return out;
}

QString phone(const QString& text) {
    QString out;
    phoneInto(text, out);
    return out;
}

QString company(const QString& text) {
    QString out;
    companyInto(text, out);
    return out;
}

QString word(const QString& text) {
    QString out;
    wordInto(text, out);
    return out;
}

QString longestCompanyWord(const QString& text) {
    QString low;
    foldInto(text, low);
    QString best, current;
    // The appended blank ends the last word; apostrophes neither end a word nor join it.
    for (QChar c : std::as_const(low) + u' ') {
        if (c.isLetterOrNumber()) {
            current += c;
        } else if (!isApostrophe(c)) {
            // Only a strictly longer word replaces best, so ties keep the first: "Acme Tool Inc."
            // gives "acme" over "tool".
            if (current.size() > best.size() && current != u"and" && !isLegalForm(current)) best = current;
            current.clear();
        }
    }
    return best;
}

}  // namespace contactkey

}  // namespace trelvax
