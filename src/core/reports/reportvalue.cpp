/*
 * Builds the values that printed report items show, and formats stored values for print. A
 * ReportValue holds either a fixed text or a function of the ReportContext. field, money, date,
 * sum and count capture the field name in a lambda that reads the context when the item is
 * printed. The free functions turn QVariants into text: dates as MM/dd/yyyy, money grouped with
 * two decimals, whole doubles without decimals, and booleans as Y or N.
 */
#include "reportvalue.h"

#include <QDateTime>
#include <cmath>

#include "reportcontext.h"

namespace trelvax {

ReportValue ReportValue::text(const QString& literal) {
    ReportValue v;
    // A null literal is replaced by an empty one, so a text value is never isNull(); only a
    // default-constructed value is.
    v.m_literal = literal.isNull() ? QString(u""_qs) : literal;
    return v;
}

ReportValue ReportValue::field(const QString& name) {
    return ReportValue([name](const ReportContext& c) { return reportText(c.value(name)); });
}

ReportValue ReportValue::money(const QString& name) {
    return ReportValue([name](const ReportContext& c) { return reportMoney(c.value(name)); });
}

ReportValue ReportValue::date(const QString& name) {
    return ReportValue([name](const ReportContext& c) { return reportDate(c.value(name)); });
}

ReportValue ReportValue::sum(const QString& name) {
    return ReportValue([name](const ReportContext& c) { return reportMoney(c.sum(name)); });
}

ReportValue ReportValue::count() {
    return ReportValue([](const ReportContext& c) { return QString::number(c.count()); });
}

ReportValue ReportValue::pageNumber(const QString& format) {
    // The format is kept as literal text and only marked, so its tokens are left in place here.
    ReportValue v = text(format);
    v.m_pageTokens = true;
    return v;
}

ReportValue ReportValue::printDate() {
    return ReportValue([](const ReportContext& c) { return reportDate(c.printDate()); });
}

QString ReportValue::operator()(const ReportContext& ctx) const {
    // A function takes precedence over the literal; a default-constructed value returns a null
    // QString.
    if (m_fn) return m_fn(ctx);
    return m_literal;
}

QString reportDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(u"MM/dd/yyyy"_qs);
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(u"MM/dd/yyyy"_qs);
    if (v.typeId() == QMetaType::QString) {
        // Stored ISO dates read back as text from some drivers.
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        if (d.isValid()) return d.toString(u"MM/dd/yyyy"_qs);
    }
    return reportText(v);
}

Money reportMoneyValue(const QVariant& v) {
    // Null or invalid input gives a default Money.
    if (v.isNull() || !v.isValid()) return {};
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return Money::fromDouble(v.toDouble());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // Integers go through fromUnits; anything else is parsed as text and falls back to a
            // default Money when parsing fails.
            return Money::fromUnits(v.toLongLong());
        default: {
            Money m;
            if (Money::parse(v.toString(), &m)) return m;
            return {};
        }
    }
}

QString reportMoney(Money m) {
    return m.toGroupedString(2);
}

QString reportMoney(const QVariant& v) {
    // Unlike reportText, a null value prints as the formatted default Money rather than as
    // nothing.
    if (v.isNull() || !v.isValid()) return reportMoney(Money());
    return reportMoney(reportMoneyValue(v));
}

QString reportQuantity(double q) {
    // 2.50 gives "2.5" and 3.00 gives "3"; -0.001 rounds to "-0.00", which is trimmed to "-0" and
    // then returned as "0".
    QString s = QString::number(q, 'f', 2);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s == u"-0" ? u"0"_qs : s;
}

QString reportText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.metaType() == QMetaType::fromType<Money>()) return reportMoney(v.value<Money>());
    switch (v.typeId()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return reportDate(v);
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // Whole doubles below 1e15 print without decimals (12.0 gives "12"); other doubles
            // print with up to 15 significant digits (0.1 gives "0.1").
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
                return QString::number(qint64(d));
            return QString::number(d, 'g', 15);
        }
        case QMetaType::Bool:
            return v.toBool() ? u"Y"_qs : u"N"_qs;
        default:
            return v.toString();
    }
}

}  // namespace trelvax
