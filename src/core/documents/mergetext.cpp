/*
 * Formats values for documents: dates and times as fixed text, field values of any stored type as
 * plain text, and amounts through Money and a CurrencyFormat. toMoney turns a field value into
 * Money; fieldMoney and the job-cost reader build on it.
 */
#include "mergetext.h"

namespace trelvax {

namespace {
// English names whatever the locale, indexed by month() - 1.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

QString monthDay(const QDate& d) {
    // Only reached for valid dates, where month() is 1..12; the day is padded, so 3 July gives
    // "July 03".
    return QString::fromLatin1(kMonths[d.month() - 1]) + u' ' +
           QString::number(d.day()).rightJustified(2, u'0');
}
}  // namespace

QString MergeText::longDate(const QDate& d) {
    return d.isValid() ? monthDay(d) + u", "_qs + QString::number(d.year()) : QString();
}

QString MergeText::faxDate(const QDate& d) {
    return d.isValid() ? monthDay(d) + u',' + QString::number(d.year()) : QString();
}

QString MergeText::time(const QTime& t) {
    return t.isValid() ? t.toString(u"HH:mm"_qs) : QString();
}

QString MergeText::shortDate(const QDate& d) {
    return d.isValid() ? d.toString(u"MM/dd/yyyy"_qs) : QString();
}

std::optional<Money> MergeText::toMoney(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    // Stored Money passes through; text is parsed; any other type is read as a number through
    // double.
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    if (v.metaType().id() == QMetaType::QString) {
        Money m;
        // Blank text such as "  " and text that does not parse both give nullopt.
        if (v.toString().trimmed().isEmpty() || !Money::parse(v.toString(), &m)) return std::nullopt;
        return m;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return std::nullopt;
    return Money::fromDouble(d);
}

QString MergeText::fieldText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
        case QMetaType::QDate:
            return shortDate(v.toDate());
        case QMetaType::QDateTime:
            return shortDate(v.toDateTime().date());
        case QMetaType::Bool:
            return v.toBool() ? u"True"_qs : u"False"_qs;
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits in 'g' form: 12.5 prints as "12.5" and 1250.0 as "1250",
            // without grouping.
            return QString::number(v.toDouble(), 'g', 15);
        default:
            break;
    }
    // With four decimals, 1250.5 gives "1250.5000", trimmed to "1250.5"; "1250.0000" loses its dot
    // as well and ends as "1250".
    if (v.metaType() == QMetaType::fromType<Money>()) {
        // Plain form: no grouping, no trailing zeros ("1250", "1250.5").
        QString s = v.value<Money>().toPlainString(4);
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
        return s;
    }
    return v.toString();
}

QString MergeText::fieldMoney(const QVariant& v, const CurrencyFormat& format) {
    const auto m = toMoney(v);
    return m ? format.format(*m) : QString();
}

QString MergeText::quotePrice(const std::optional<Money>& amount, const QuoteCurrency& currency,
                              const CurrencyFormat& format) {
    // A missing price is written as a request to call, never as zero.
    if (!amount) return u"Please Call"_qs;
    // A chosen currency converts with its own code and rate; otherwise the system format is used.
    return currency.isSet() ? format.inCurrency(*amount, currency.code, currency.rate)
                            : format.format(*amount);
}

}  // namespace trelvax
