/*
 * Turns the typed values a RowSource hands out into the text and typed forms the exports write.
 * isEmpty decides which values are left blank. money, number, dateTime and flag read a value that
 * may arrive as its own type or as text. plainText builds on them to give each column type its
 * short text form, and falls back to the value's own text when reading fails. guardFormula and
 * unguardFormula are a pair: the import's unguard takes off exactly the apostrophe the export's
 * guard put on.
 */
#include "exportvalue.h"

#include <QLocale>
#include <cmath>

namespace trelvax {

namespace {
// "07/04/2003" without the cost of a date format string, which an export pays for every value.
QString shortDate(QDate d) {
    // Outside years 1 to 9999 the four-digit layout below cannot hold the year, so the format
    // string writes it.
    const int y = d.year();
    if (y < 1 || y > 9999) return d.toString(u"MM/dd/yyyy");
    // Each part is zero-padded, so day 4 of month 7 of year 987 gives "07/04/0987".
    const char16_t text[10] = {
        char16_t(u'0' + d.month() / 10), char16_t(u'0' + d.month() % 10), u'/',
        char16_t(u'0' + d.day() / 10),   char16_t(u'0' + d.day() % 10),   u'/',
        char16_t(u'0' + y / 1000),       char16_t(u'0' + y / 100 % 10),   char16_t(u'0' + y / 10 % 10),
        char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}
}  // namespace

bool ExportValue::isEmpty(const QVariant& v) {
    // Only null and an empty QString count as empty; a string of blanks or a zero is a value and
    // gets written.
    if (v.isNull()) return true;
    return v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isEmpty();
}

std::optional<Money> ExportValue::money(const QVariant& v) {
    if (isEmpty(v)) return std::nullopt;
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // Integer types are taken as whole units, as RowSource's rules set out for a plain
            // number in a Currency column.
            return Money::fromUnits(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return Money::fromDouble(v.toDouble());
        default: {
            Money m;
            // Any other type, text included, is read through Money::parse; text it refuses yields
            // no amount.
            if (Money::parse(v.toString(), &m)) return m;
            return std::nullopt;
        }
    }
}

std::optional<double> ExportValue::number(const QVariant& v) {
    if (isEmpty(v)) return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toDouble();
    bool ok = false;
    // Text is read in the C locale, so "1234.5" reads the same whatever the system's decimal sign;
    // infinities and NaN are refused below.
    const double d =
        v.typeId() == QMetaType::QString ? QLocale::c().toDouble(v.toString(), &ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<QDateTime> ExportValue::dateTime(const QVariant& v) {
    if (isEmpty(v)) return std::nullopt;
    QDateTime dt;
    if (v.typeId() == QMetaType::QDate)
        dt = QDateTime(v.toDate(), QTime(0, 0));
    else if (v.typeId() == QMetaType::QDateTime)
        dt = v.toDateTime();
    else if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        // Ten characters is the length of a bare ISO date ("2003-07-04"), which is read as
        // midnight; other lengths are read as ISO date and time. Values of other types leave dt
        // invalid and give nullopt.
        dt = s.size() == 10 ? QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0))
                            : QDateTime::fromString(s, Qt::ISODate);
    }
    if (!dt.isValid()) return std::nullopt;
    return dt;
}

bool ExportValue::flag(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Only "True", "1" and "Y", in any case and after trimming, read as set; values that are
        // not text use QVariant's own conversion.
        return s.compare(u"True", Qt::CaseInsensitive) == 0 || s == u"1" ||
               s.compare(u"Y", Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

QString ExportValue::plainNumber(double v) {
    // Fifteen significant digits, as the value was entered, written without an exponent.
    const double rounded = QString::number(v, 'g', 15).toDouble();
    // This also writes -0 as "0".
    if (rounded == 0) return u"0"_qs;
    return QLocale::c().toString(rounded, 'f', QLocale::FloatingPointShortest);
}

QString ExportValue::plainMoney(Money m) {
    // Trailing zeros and then a lone point go, so a text such as "1234.5000" becomes "1234.5" and
    // "10000.0000" becomes "10000"; a result of "-0" is written "0".
    QString s = m.toPlainString(4);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s == u"-0" ? u"0"_qs : s;
}

QString ExportValue::plainText(FieldType type, const QVariant& v) {
    if (isEmpty(v)) return {};
    switch (type) {
        case FieldType::Currency: {
            const auto m = money(v);
            return m ? plainMoney(*m) : v.toString();
        }
        case FieldType::Float:
        case FieldType::Integer:
        case FieldType::AutoInc: {
            // Whole-number values are written straight from the integer, without passing through a
            // double.
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                return QString::number(v.toLongLong());
            const auto d = number(v);
            return d ? plainNumber(*d) : v.toString();
        }
        case FieldType::Boolean:
            return flag(v) ? u"True"_qs : u"False"_qs;
        case FieldType::Date:
        case FieldType::DateTime: {
            // A valid QDate needs no DateTime detour and never has a time part.
            if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) return shortDate(v.toDate());
            const auto dt = dateTime(v);
            if (!dt) return v.toString();
            QString s = shortDate(dt->date());
            // Midnight counts as no time, so a DateTime at exactly 00:00:00 is written as a date
            // alone.
            if (dt->time() != QTime(0, 0)) s += u' ' + dt->time().toString(u"hh:mm:ss");
            return s;
        }
        case FieldType::String:
        case FieldType::Memo:
            break;
    }
    // String and Memo columns can still hold values of other types; bools and amounts then get the
    // same forms as in their own columns.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? u"True"_qs : u"False"_qs;
    if (v.metaType() == QMetaType::fromType<Money>()) return plainMoney(v.value<Money>());
    return v.toString();
}

namespace {
// Apostrophes, then a character that starts a formula.
bool looksLikeFormula(QStringView text) {
    // Leading apostrophes are skipped so a text that already carries one ("'=x") is still seen as
    // a formula and gets a second.
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'\'') ++i;
    if (i >= text.size()) return false;
    const QChar c = text[i];
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}
}  // namespace

QString ExportValue::guardFormula(const QString& text) {
    // "=1+1" goes out as "'=1+1" and "'=x" as "''=x"; "'abc" stays as it is.
    return looksLikeFormula(text) ? u'\'' + text : text;
}

QStringView ExportValue::unguardFormula(QStringView text) {
    // The apostrophe comes off only when the rest still looks like a formula: "''=x" gives "'=x",
    // while "'abc", which was never guarded, keeps its apostrophe.
    return text.startsWith(u'\'') && looksLikeFormula(text.mid(1)) ? text.mid(1) : text;
}

}  // namespace trelvax
