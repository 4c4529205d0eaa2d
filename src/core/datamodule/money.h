#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

namespace trelvax {

// A currency amount in ten-thousandths: exact addition, four decimals like the stored field.
class Money {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) {
        Money m;
        m.m_raw = raw;
        return m;
    }
    static Money fromDouble(double value);  // nearest ten-thousandth, halves away from zero
    static constexpr Money fromCents(qint64 cents) { return fromRaw(cents * 100); }
    static constexpr Money fromUnits(qint64 units) { return fromRaw(units * kScale); }
    // "1,234.5", "-12.3456", "$10" ; false when the text is not an amount.
    static bool parse(const QString& text, Money* out);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / kScale; }
    constexpr bool isZero() const { return m_raw == 0; }

    // Rounded to whole cents, halves away from zero.
    Money roundedToCents() const;
    // this × factor, kept to four decimals (halves away from zero).
    Money times(double factor) const;
    // this × percent / 100.
    Money percent(double pct) const { return times(pct / 100.0); }

    // "1234.50" (two decimals, no grouping) and "1,234.50".
    QString toPlainString(int decimals = 2) const;
    QString toGroupedString(int decimals = 2) const;

    constexpr Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Money operator-() const { return fromRaw(-m_raw); }
    Money& operator+=(Money o) {
        m_raw += o.m_raw;
        return *this;
    }
    Money& operator-=(Money o) {
        m_raw -= o.m_raw;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    qint64 m_raw = 0;
};

}  // namespace trelvax

Q_DECLARE_METATYPE(trelvax::Money)
