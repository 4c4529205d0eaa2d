/*
 * Implements Money's rounding, parsing and formatting on its raw count of ten-thousandths.
 * Conversions from double pass through roundHalfAway, and rounding to a coarser step goes through
 * roundRawTo, which roundedToCents and toPlainString share; toGroupedString adds commas to the
 * plain string.
 */
#include "money.h"

#include <cmath>

namespace trelvax {

namespace {
qint64 roundHalfAway(double v) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return qint64(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

qint64 roundRawTo(qint64 raw, qint64 unit) {
    const qint64 q = raw / unit;
    const qint64 r = raw % unit;
    // Integer division truncates toward zero, so q moves one step away from zero when the
    // remainder is at least half a unit: raw 12350 with unit 100 gives 12400, and -12350 gives
    // -12400.
    if (2 * (r < 0 ? -r : r) >= unit) return (q + (raw < 0 ? -1 : 1)) * unit;
    return q * unit;
}
}  // namespace

Money Money::fromDouble(double value) {
    // Round at a precision finer than the scale first, so 10.005 (stored as 10.00499999...) stays 10.005.
    const double scaled = value * kScale;
    return fromRaw(roundHalfAway(std::round(scaled * 1e4) / 1e4));
}

bool Money::parse(const QString& text, Money* out) {
    QString t = text.trimmed();
    bool negative = false;
    // Parentheses and a minus sign each flip the sign, so "(-5)" parses as 5.
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith(u'-')) {
        negative = !negative;
        t = t.mid(1).trimmed();
    }
    // A dollar sign is accepted only after any sign: "-$5" parses, but "$-5" fails the digit
    // check.
    if (t.startsWith(u'$')) t = t.mid(1).trimmed();
    t.remove(u',');
    if (t.isEmpty()) return false;
    const qsizetype dot = t.indexOf(u'.');
    const QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    for (QChar c : whole + frac)
        if (!c.isDigit()) return false;
    // A lone dot is refused, while ".5" and "5." are amounts.
    if (whole.isEmpty() && frac.isEmpty()) return false;
    bool ok = true;
    const qint64 units = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok) return false;
    // Digits beyond the fourth decimal round half away from zero.
    const bool roundUp = frac.size() > 4 && frac[4] >= u'5';
    frac = frac.left(4).leftJustified(4, u'0');
    qint64 raw = units * kScale + frac.toLongLong() + (roundUp ? 1 : 0);
    *out = fromRaw(negative ? -raw : raw);
    return true;
}

Money Money::roundedToCents() const {
    return fromRaw(roundRawTo(m_raw, 100));
}

Money Money::times(double factor) const {
    return fromDouble(double(m_raw) * factor / kScale);
}

QString Money::toPlainString(int decimals) const {
    // unit is the raw step of the last decimal shown; two decimals give 100.
    const qint64 unit = decimals >= 4 ? 1 : qint64(std::pow(10, 4 - decimals));
    const qint64 r = roundRawTo(m_raw, unit);
    const qint64 a = r < 0 ? -r : r;
    QString s = QString::number(a / kScale);
    // Raw 123456 with two decimals rounds to 123500, which prints as 12 and 3500 / 100 = 35,
    // giving "12.35".
    if (decimals > 0) s += u'.' + QString::number((a % kScale) / unit).rightJustified(decimals, u'0');
    return r < 0 ? u'-' + s : s;
}

QString Money::toGroupedString(int decimals) const {
    QString s = toPlainString(decimals);
    const bool neg = s.startsWith(u'-');
    if (neg) s.remove(0, 1);
    qsizetype end = s.indexOf(u'.');
    if (end < 0) end = s.size();
    // Commas go into the whole part every three digits from its right end, so "1234567.00" becomes
    // "1,234,567.00".
    for (qsizetype i = end - 3; i > 0; i -= 3) s.insert(i, u',');
    return neg ? u'-' + s : s;
}

}  // namespace trelvax
