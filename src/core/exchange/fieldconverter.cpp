/*
 * Reads the text of an import value into the typed value a field stores. fromText picks the
 * reading by field type: String and Memo text is kept untrimmed, while other types are trimmed
 * first and empty text becomes the typed null from nullValue, so a blank cell never fails a field.
 * parseDate and parseTime share takeNumber, which reads a bounded run of digits and moves a
 * position along the text. Dates accept an ISO form and a month/day form, either with an optional
 * time after a blank. defaultValue runs a field's default text through the same fromText.
 */
#include "fieldconverter.h"

#include <QLocale>
#include <cmath>

#include "csvlineparser.h"
#include "money.h"

namespace trelvax {

namespace {

// Leading digits of s from *pos; -1 when there are none or more than maxDigits.
int takeNumber(QStringView s, qsizetype* pos, int maxDigits) {
    int value = 0;
    int digits = 0;
    // Only ASCII digits count, because isDigit alone also accepts digits of other scripts; the
    // digit cap keeps value well within int range.
    while (*pos < s.size() && s[*pos].isDigit() && s[*pos].unicode() < 0x80) {
        if (++digits > maxDigits) return -1;
        value = value * 10 + (s[*pos].unicode() - u'0');
        ++*pos;
    }
    return digits == 0 ? -1 : value;
}

int fullYear(int year, int digits) {
    // Three- and four-digit years stand as given.
    if (digits > 2) return year;
    // Two-digit years fall within fifty years of today, as the system's date input reads them.
    const int threshold = QDate::currentDate().year() - 50;
    // The two digits are put in the threshold's century and moved up one century when that lands
    // below the threshold, so the year falls in threshold to threshold + 99: with a threshold of
    // 1975, 03 gives 1903 and then 2003, while 80 gives 1980.
    int y = year + threshold / 100 * 100;
    if (y < threshold) y += 100;
    return y;
}

std::optional<QTime> parseTime(QStringView t) {
    t = CsvLineParser::trimmed(t);
    // A date with no time part gets midnight.
    if (t.isEmpty()) return QTime(0, 0);
    bool pm = false;
    bool am = false;
    if (t.endsWith(u"AM", Qt::CaseInsensitive) || t.endsWith(u"PM", Qt::CaseInsensitive)) {
        pm = t.endsWith(u"PM", Qt::CaseInsensitive);
        am = !pm;
        // "3PM" and "3 PM" both work, because the suffix is cut and the blanks before it are
        // trimmed.
        t = CsvLineParser::trimmed(t.chopped(2));
    }
    qsizetype pos = 0;
    int h = takeNumber(t, &pos, 2);
    // Hours and minutes are required; seconds and a fraction are optional, as in "9:05", "9:05:30"
    // and "9:05:30.25".
    if (h < 0 || pos >= t.size() || t[pos] != u':') return std::nullopt;
    ++pos;
    const int m = takeNumber(t, &pos, 2);
    int s = 0;
    int ms = 0;
    if (m < 0) return std::nullopt;
    if (pos < t.size() && t[pos] == u':') {
        ++pos;
        s = takeNumber(t, &pos, 2);
        if (s < 0) return std::nullopt;
        if (pos < t.size() && t[pos] == u'.') {
            ++pos;
            const qsizetype start = pos;
            ms = takeNumber(t, &pos, 3);
            if (ms < 0) return std::nullopt;
            // The fraction is padded on the right to milliseconds: ".5" gives 500, ".25" gives
            // 250, and ".125" stays 125.
            for (qsizetype i = pos - start; i < 3; ++i) ms *= 10;
        }
    }
    // Anything left over, as in "9:05x", refuses the time.
    if (pos != t.size()) return std::nullopt;
    if (am || pm) {
        if (h < 1 || h > 12) return std::nullopt;
        // 12 AM becomes hour 0, 12 PM stays hour 12, and 1 PM becomes 13; without a suffix, QTime
        // checks the 0 to 23 range.
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    const QTime time(h, m, s, ms);
    if (!time.isValid()) return std::nullopt;
    return time;
}

QVariant cutString(QStringView text, int size) {
    // String text is not trimmed, so its blanks are kept; only text with no characters at all is
    // no value.
    if (text.isEmpty()) return FieldConverter::nullValue(FieldType::String);
    // A size of zero or less sets no limit.
    if (size > 0 && text.size() > size) {
        qsizetype n = size;
        // Never leave half of a surrogate pair at the cut.
        if (text[n - 1].isHighSurrogate()) --n;
        text = text.first(n);
    }
    return text.toString();
}

}  // namespace

QVariant FieldConverter::nullValue(FieldType type) {
    switch (type) {
        case FieldType::Integer:
        case FieldType::AutoInc:
            // Each null carries the field's type but no value; Currency uses LongLong, the form in
            // which fromText stores an amount.
            return QVariant(QMetaType(QMetaType::Int));
        case FieldType::Float:
            return QVariant(QMetaType(QMetaType::Double));
        case FieldType::Currency:
            return QVariant(QMetaType(QMetaType::LongLong));
        case FieldType::Boolean:
            return QVariant(QMetaType(QMetaType::Bool));
        case FieldType::Date:
            return QVariant(QMetaType(QMetaType::QDate));
        case FieldType::DateTime:
            return QVariant(QMetaType(QMetaType::QDateTime));
        case FieldType::String:
        case FieldType::Memo:
            break;
    }
    return QVariant(QMetaType(QMetaType::QString));
}

std::optional<bool> FieldConverter::parseFlag(QStringView t) {
    t = CsvLineParser::trimmed(t);
    if (t.isEmpty()) return std::nullopt;
    // Any beginning of a word is enough, so "t", "Tr", "y" and "N" all read. The four words start
    // with different letters, so no beginning matches two of them.
    for (const auto& [word, value] : {std::pair{u"True", true}, std::pair{u"False", false},
                                      std::pair{u"Yes", true}, std::pair{u"No", false}}) {
        if (QStringView(word).startsWith(t, Qt::CaseInsensitive)) return value;
    }
    if (t == u"1") return true;
    if (t == u"0") return false;
    return std::nullopt;
}

std::optional<QDate> FieldConverter::parseDate(QStringView text, QTime* time) {
    QStringView t = CsvLineParser::trimmed(text);
    // The first blank splits date from time, so "7/4/2003 3:30 PM" has the time part "3:30 PM".
    const qsizetype blank = t.indexOf(u' ');
    QStringView timePart;
    if (blank >= 0) {
        timePart = t.sliced(blank + 1);
        t = t.first(blank);
    }
    int y = 0;
    int m = 0;
    int d = 0;
    qsizetype pos = 0;
    if (t.contains(u'-')) {
        // 2003-07-04
        y = takeNumber(t, &pos, 4);
        if (y < 0 || pos >= t.size() || t[pos++] != u'-') return std::nullopt;
        m = takeNumber(t, &pos, 2);
        if (m < 0 || pos >= t.size() || t[pos++] != u'-') return std::nullopt;
        d = takeNumber(t, &pos, 2);
        // An ISO year must be at least 1000, which takes four digits.
        if (d < 0 || pos != t.size() || y < 1000) return std::nullopt;
    } else {
        // 7/4/2003, 07/04/03 or 7/4 (this year)
        m = takeNumber(t, &pos, 2);
        if (m < 0 || pos >= t.size() || t[pos++] != u'/') return std::nullopt;
        d = takeNumber(t, &pos, 2);
        if (d < 0) return std::nullopt;
        if (pos == t.size()) {
            // With no year given, the current year is used.
            y = QDate::currentDate().year();
        } else {
            if (t[pos++] != u'/') return std::nullopt;
            const qsizetype start = pos;
            y = takeNumber(t, &pos, 4);
            // A three-digit year is refused; one or two digits go through fullYear.
            if (y < 0 || pos != t.size() || pos - start == 3) return std::nullopt;
            y = fullYear(y, int(pos - start));
        }
    }
    const QDate date(y, m, d);
    // QDate refuses days past the end of the month, such as 2/30.
    if (!date.isValid()) return std::nullopt;
    const std::optional<QTime> tm = parseTime(timePart);
    // A bad time part refuses the whole date, even when *time is not asked for.
    if (!tm) return std::nullopt;
    if (time) *time = *tm;
    return date;
}

std::optional<QVariant> FieldConverter::fromText(const FieldDef& field, QStringView text) {
    if (field.type == FieldType::Memo)
        return text.isEmpty() ? nullValue(field.type) : QVariant(text.toString());
    if (field.type == FieldType::String) return cutString(text, field.size);
    const QStringView t = CsvLineParser::trimmed(text);
    if (t.isEmpty()) return nullValue(field.type);
    switch (field.type) {
        case FieldType::Integer:
        case FieldType::AutoInc: {
            bool ok = false;
            const int v = t.toInt(&ok);
            // Text that is not a whole number fitting an int, such as "1.5", is refused.
            if (!ok) return std::nullopt;
            return QVariant(v);
        }
        case FieldType::Float: {
            bool ok = false;
            const double v = QLocale::c().toDouble(t, &ok);
            if (!ok || !std::isfinite(v)) return std::nullopt;
            return QVariant(v);
        }
        case FieldType::Currency: {
            // Guard the scaled integer against overflow: at most 14 digits before the point.
            qsizetype digits = 0;
            // Only digits before the first point are counted and other characters are skipped, so
            // "-123,456.78" counts six.
            for (QChar c : t) {
                if (c == u'.') break;
                if (c.isDigit()) ++digits;
            }
            Money m;
            if (digits > 14 || !Money::parse(t.toString(), &m)) return std::nullopt;
            // The amount is stored as Money's raw integer, which matches the LongLong null of a
            // Currency field.
            return QVariant(m.raw());
        }
        case FieldType::Boolean: {
            const std::optional<bool> b = parseFlag(t);
            if (!b) return std::nullopt;
            return QVariant(*b);
        }
        case FieldType::Date: {
            const std::optional<QDate> d = parseDate(t);
            if (!d) return std::nullopt;
            return QVariant(*d);
        }
        case FieldType::DateTime: {
            QTime time;
            const std::optional<QDate> d = parseDate(t, &time);
            if (!d) return std::nullopt;
            return QVariant(QDateTime(*d, time));
        }
        case FieldType::String:
        case FieldType::Memo:
            break;
    }
    return std::nullopt;
}

QVariant FieldConverter::defaultValue(const FieldDef& field) {
    // AutoInc fields start empty whatever their default says; a default that the field refuses
    // also leaves the value empty instead of failing.
    if (field.defaultValue.isEmpty() || field.type == FieldType::AutoInc) return nullValue(field.type);
    return fromText(field, field.defaultValue).value_or(nullValue(field.type));
}

}  // namespace trelvax
