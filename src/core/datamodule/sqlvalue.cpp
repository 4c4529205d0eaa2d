/*
 * Converts field values between the typed form the program uses and the raw form a store holds,
 * and coerces loose program or user input to a field's type. fromStore reads a raw column value,
 * and toStore writes one by following the dialect's flags for booleans and dates. coerce turns
 * input into the same typed form and maps empty or unusable input to a typed null. The helpers
 * metaOf, parseDate, parseDateTime and toMoney are shared by these paths, and sameValue compares
 * the results with nulls and Money handled.
 */
#include "sqlvalue.h"

#include <QDate>
#include <QDateTime>

#include "money.h"

namespace trelvax {

namespace {
// The meta type that each field type's values carry, used to build typed nulls, so an absent value
// still reports its field's type. A value outside the listed cases gets an invalid meta type.
QMetaType metaOf(FieldType type) {
    switch (type) {
        case FieldType::String:
        case FieldType::Memo:
            return QMetaType(QMetaType::QString);
        case FieldType::Integer:
        case FieldType::AutoInc:
            return QMetaType(QMetaType::Int);
        case FieldType::Boolean:
            return QMetaType(QMetaType::Bool);
        case FieldType::Float:
            return QMetaType(QMetaType::Double);
        case FieldType::Currency:
            return QMetaType::fromType<Money>();
        case FieldType::Date:
            return QMetaType(QMetaType::QDate);
        case FieldType::DateTime:
            return QMetaType(QMetaType::QDateTime);
    }
    return {};
}

// Accepts a date, a date-time (its time dropped) or text. Only the first ten characters are tried
// as ISO, so ISO timestamp text still yields its date part. Text is then tried as MM/dd/yyyy and
// M/d/yyyy, both month first.
QDate parseDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(s, u"MM/dd/yyyy"_qs);
    if (!d.isValid()) d = QDate::fromString(s, u"M/d/yyyy"_qs);
    return d;
}

// A plain date becomes the start of that day in local time. Text is tried with milliseconds first,
// then as plain ISO. Anything else gives an invalid QDateTime, which the callers turn into a typed
// null.
QDateTime parseDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    QDateTime dt = QDateTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
    return dt;
}

// ok is written on every path, so it must point to a variable. It turns false only when text fails
// Money::parse. Whole-number types go through fromUnits and floating types through fromDouble.
Money toMoney(const QVariant& v, bool* ok) {
    *ok = true;
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return Money::fromDouble(v.toDouble());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return Money::fromUnits(v.toLongLong());
        default: {
            Money m;
            *ok = Money::parse(v.toString(), &m);
            return m;
        }
    }
}
}  // namespace

QVariant fromStore(FieldType type, const QVariant& raw) {
    // A null raw value becomes the typed null of the field, never an empty string or zero.
    if (raw.isNull()) return QVariant(metaOf(type));
    switch (type) {
        case FieldType::String:
        case FieldType::Memo:
            return raw.toString();
        case FieldType::Integer:
        case FieldType::AutoInc:
            return raw.toInt();
        case FieldType::Boolean:
            // Text flags count as true when they equal 1 or start with t or T, so "true", "T" and
            // "1" read true and "0" or "false" read false.
            if (raw.typeId() == QMetaType::QString)
                return raw.toString() == u"1" || raw.toString().startsWith(u't', Qt::CaseInsensitive);
            return raw.toBool();
        case FieldType::Float:
            return raw.toDouble();
        case FieldType::Currency:
            // Currency is stored as its raw integer and rebuilt with fromRaw, the counterpart of
            // raw() in toStore.
            return QVariant::fromValue(Money::fromRaw(raw.toLongLong()));
        case FieldType::Date: {
            const QDate d = parseDate(raw);
            // A stored date in an unreadable form becomes null rather than an invalid QDate.
            return d.isValid() ? QVariant(d) : QVariant(metaOf(type));
        }
        case FieldType::DateTime: {
            const QDateTime d = parseDateTime(raw);
            return d.isValid() ? QVariant(d) : QVariant(metaOf(type));
        }
    }
    return raw;
}

// Nulls keep a type the driver can bind: Currency as LongLong to match its raw integer, and dates
// as text where the dialect keeps them as text.
QVariant toStore(FieldType type, const QVariant& value, const Dialect& dialect) {
    if (value.isNull()) {
        switch (type) {
            case FieldType::Currency:
                return QVariant(QMetaType(QMetaType::LongLong));
            case FieldType::Date:
            case FieldType::DateTime:
                return dialect.dateTimeAsText() ? QVariant(QMetaType(QMetaType::QString))
                                                : QVariant(metaOf(type));
            default:
                return QVariant(metaOf(type));
        }
    }
    switch (type) {
        case FieldType::Currency:
            return value.value<Money>().raw();
        case FieldType::Boolean:
            // Booleans become 1 or 0 where the dialect keeps them as integers.
            return dialect.booleanAsInteger() ? QVariant(value.toBool() ? 1 : 0) : QVariant(value.toBool());
        case FieldType::Date:
            // Dates go as ISO text (yyyy-MM-dd) where the dialect keeps them as text, otherwise as
            // a QDate.
            return dialect.dateTimeAsText() ? QVariant(value.toDate().toString(Qt::ISODate))
                                            : QVariant(value.toDate());
        case FieldType::DateTime:
            // Wall-clock time as written. The server driver would send a QDateTime in UTC, and a
            // timestamp column without zone would keep that UTC time: a shift on every save when the
            // workstation is not on UTC.
            return QVariant(value.toDateTime().toString(
                dialect.dateTimeAsText() ? u"yyyy-MM-ddTHH:mm:ss"_qs : u"yyyy-MM-dd HH:mm:ss"_qs));
        default:
            return value;
    }
}

QVariant coerce(FieldType type, int size, const QVariant& value) {
    // Null or invalid input yields the field's typed null.
    if (value.isNull() || !value.isValid()) return QVariant(metaOf(type));
    switch (type) {
        case FieldType::String: {
            QString s = value.toString();
            // A size of zero or less means no limit. Longer text is cut to size characters, so
            // size 5 turns "Tractor" into "Tract".
            if (size > 0 && s.size() > size) s.truncate(size);
            // Empty text, including text that was empty before any cut, means no value.
            return s.isEmpty() ? QVariant(metaOf(type)) : QVariant(s);
        }
        case FieldType::Memo: {
            const QString s = value.toString();
            return s.isEmpty() ? QVariant(metaOf(type)) : QVariant(s);
        }
        case FieldType::Integer:
        case FieldType::AutoInc: {
            if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
                return QVariant(metaOf(type));
            bool ok = false;
            // A double is truncated toward zero, so 3.9 gives 3. Other input is read as trimmed
            // text, so "12 " gives 12, while "abc" or "3.5" gives null.
            const int v = value.typeId() == QMetaType::Double ? int(value.toDouble())
                                                              : value.toString().trimmed().toInt(&ok);
            return (ok || value.typeId() == QMetaType::Double) ? QVariant(v) : QVariant(metaOf(type));
        }
        case FieldType::Boolean:
            if (value.typeId() == QMetaType::QString) {
                const QString s = value.toString().trimmed();
                if (s.isEmpty()) return QVariant(metaOf(type));
                // Only true and yes (in any case) and 1 count as true, so any other non-empty
                // text, such as "no" or "t", is false. This is stricter than the rule fromStore
                // uses.
                return s.compare(u"true", Qt::CaseInsensitive) == 0 || s == u"1" ||
                       s.compare(u"yes", Qt::CaseInsensitive) == 0;
            }
            return value.toBool();
        case FieldType::Float: {
            if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
                return QVariant(metaOf(type));
            bool ok = false;
            const double d = value.toDouble(&ok);
            // Text that is not a number gives null rather than zero.
            return ok ? QVariant(d) : QVariant(metaOf(type));
        }
        case FieldType::Currency: {
            if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
                return QVariant(metaOf(type));
            bool ok = false;
            const Money m = toMoney(value, &ok);
            // Text that Money::parse rejects gives null instead of a zero amount.
            return ok ? QVariant::fromValue(m) : QVariant(metaOf(type));
        }
        case FieldType::Date: {
            const QDate d = parseDate(value);
            return d.isValid() ? QVariant(d) : QVariant(metaOf(type));
        }
        case FieldType::DateTime: {
            const QDateTime d = parseDateTime(value);
            return d.isValid() ? QVariant(d) : QVariant(metaOf(type));
        }
    }
    return value;
}

QVariant coerce(const FieldDef& field, const QVariant& value) {
    return coerce(field.type, field.size, value);
}

bool sameValue(const QVariant& a, const QVariant& b) {
    // Two nulls are equal, and a null never equals a value.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // When either side is Money, both sides are compared with Money's own equality, not
    // QVariant's.
    if (a.metaType() == QMetaType::fromType<Money>() || b.metaType() == QMetaType::fromType<Money>())
        return a.value<Money>() == b.value<Money>();
    return a == b;
}

}  // namespace trelvax
