/*
 * Formats money amounts for printed documents from the desktop locale's currency conventions.
 * system() probes QLocale by formatting sample amounts and reads the symbol placement, spacing,
 * separators and negative style from them. format() and inCurrency() both route the digits through
 * number(), which swaps the default separators for the locale's.
 */
#include "currencyformat.h"

#include <QLocale>

namespace trelvax {

CurrencyFormat CurrencyFormat::system() {
    CurrencyFormat f;
    const QLocale loc = QLocale::system();
    // The C locale keeps every default. A locale with an empty currency symbol also keeps the
    // default "$" placement and spacing.
    if (loc.language() == QLocale::C) return f;
    const QString sym = loc.currencySymbol(QLocale::CurrencySymbol);
    if (!sym.isEmpty()) {
        f.symbol = sym;
        const QString sample = loc.toCurrencyString(1.0);
        // A leading minus is skipped when testing placement. For example, "-$1.00" still counts as
        // symbol first.
        f.symbolFirst = sample.startsWith(sym) || (sample.startsWith(u'-') && sample.mid(1).startsWith(sym));
        // When the symbol leads, the character right after it decides. When it trails, a plain
        // space or the 0xA0 character before it decides. For example, "1,00 €" gives symbolFirst
        // false and symbolSpaced true.
        f.symbolSpaced = f.symbolFirst ? sample.mid(sample.indexOf(sym) + sym.size()).startsWith(QChar(u' '))
                                       : sample.contains(QString(QChar(u' ')) + sym) ||
                                             sample.contains(QString(QChar(0xA0)) + sym);
    }
    // Only the first character is kept because the fields are single QChars.
    if (!loc.groupSeparator().isEmpty()) f.groupSeparator = loc.groupSeparator().at(0);
    if (!loc.decimalPoint().isEmpty()) f.decimalPoint = loc.decimalPoint().at(0);
    // The style of negatives is read from how the locale formats -1. A leading "(" selects
    // parentheses, and anything else selects a minus.
    f.negative = loc.toCurrencyString(-1.0).startsWith(u'(') ? Negative::Parentheses : Negative::Minus;
    return f;
}

QString CurrencyFormat::number(Money amount, int places) const {
    QString s = amount.toGroupedString(places);
    // toGroupedString writes ',' and '.'; swap in this format's separators.
    for (QChar& c : s) {
        // A direct swap would collide when the locale reverses the separators. For example,
        // "1,250.00" first becomes "1\x01250,00" and then "1.250,00". The 0x1 marker keeps group
        // commas apart from the new decimal commas.
        if (c == u',')
            c = QChar(0x1);
        else if (c == u'.')
            c = decimalPoint;
    }
    s.replace(QChar(0x1), groupSeparator);
    return s;
}

QString CurrencyFormat::format(Money amount) const {
    // An amount that rounds to zero cents counts as positive, so it prints as "$0.00" rather than
    // "($0.00)".
    const bool neg = amount.raw() < 0 && !amount.roundedToCents().isZero();
    // The sign is handled separately below, so any minus left in the digits is removed.
    const QString digits = number(neg ? -amount : amount, decimals).remove(u'-');
    const QString gap = symbolSpaced ? u" "_qs : QString();
    const QString body = symbolFirst ? symbol + gap + digits : digits + gap + symbol;
    if (!neg) return body;
    return negative == Negative::Parentheses ? u'(' + body + u')' : u'-' + body;
}

QString CurrencyFormat::inCurrency(Money amount, const QString& code, double rate) const {
    // The converted amount uses two places and this format's separators. The code follows after a
    // single space, with no symbol.
    return number(amount.times(rate)) + u' ' + code;
}

}  // namespace trelvax
