#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

#include "currencyformat.h"
#include "money.h"

namespace trelvax {

// A foreign currency chosen for a quote; an empty code means the system currency.
struct QuoteCurrency {
    QString code;
    double rate = 1.0;
    bool isSet() const { return !code.isEmpty(); }
};

// How values are written into documents.
class MergeText {
public:
    // "July 03, 2003" and the fax cover's "July 03,2003" (English month names, two-digit day).
    static QString longDate(const QDate& date);
    static QString faxDate(const QDate& date);
    // "14:05", 24-hour clock.
    static QString time(const QTime& time);
    // The short date form the program uses everywhere: "07/03/2003".
    static QString shortDate(const QDate& date);

    // A field's ordinary text: dates short, numbers plain without grouping ("1250", "12.5"),
    // booleans "True"/"False", nothing for a field without value.
    static QString fieldText(const QVariant& value);
    // A money field in the system currency format; nothing for a field without value.
    static QString fieldMoney(const QVariant& value, const CurrencyFormat& format);
    // A Money from a field value (Money, number or amount text); nullopt without value.
    static std::optional<Money> toMoney(const QVariant& value);

    // A quoted price: "Please Call" without a price, else in the chosen currency or the system's.
    static QString quotePrice(const std::optional<Money>& amount, const QuoteCurrency& currency,
                              const CurrencyFormat& format);

    // What goes into a bookmark: a single blank for an empty value.
    static QString orBlank(const QString& value) { return value.isEmpty() ? u" "_qs : value; }
};

}  // namespace trelvax
