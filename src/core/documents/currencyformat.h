#pragma once

#include <QChar>
#include <QString>

#include "money.h"

namespace trelvax {

// The system's currency format: symbol, its place, separators and the form of negative amounts.
// Documents print amounts with it ("$1,250.00"); a chosen foreign currency prints as a grouped
// number followed by its code ("900.00 EUR").
class CurrencyFormat {
public:
    enum class Negative { Parentheses, Minus };

    QString symbol = u"$"_qs;
    bool symbolFirst = true;
    bool symbolSpaced = false;
    int decimals = 2;
    QChar groupSeparator = u',';
    QChar decimalPoint = u'.';
    Negative negative = Negative::Parentheses;

    // From the desktop's locale; the plain C locale gives the dollar format above.
    static CurrencyFormat system();

    // "$1,250.00", "($1,250.00)"
    QString format(Money amount) const;
    // "1,250.00" with this format's separators, rounded half away from zero.
    QString number(Money amount, int decimals = 2) const;
    // The amount times the rate, then "%n CODE": "900.00 EUR".
    QString inCurrency(Money amount, const QString& code, double rate) const;
};

}  // namespace trelvax
