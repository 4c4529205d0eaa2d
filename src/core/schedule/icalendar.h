#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QIODevice;

namespace trelvax {

// Writes iCalendar (RFC 5545) content lines: UTF-8, CR LF, folded at 75 octets.
class ICalWriter {
public:
    explicit ICalWriter(QIODevice& out) : m_out(out) {}

    void begin(const QString& component) { line(u"BEGIN:"_qs + component); }
    void end(const QString& component) { line(u"END:"_qs + component); }
    // A TEXT property; the value is escaped.
    void text(const QString& name, const QString& value) { line(name + u':' + escape(value)); }
    // A DATE-TIME property in UTC ("19970714T173000Z").
    void utc(const QString& name, const QDateTime& dt) { line(name + u':' + utcText(dt)); }
    // A DATE property ("DTSTART;VALUE=DATE:19970714").
    void date(const QString& name, const QDate& d) {
        line(name + u";VALUE=DATE:"_qs + d.toString(u"yyyyMMdd"_qs));
    }
    // A whole content line as given (name, parameters and an already formed value).
    void line(const QString& contentLine);
    bool ok() const { return m_ok; }

    static QString escape(const QString& text);
    static QString utcText(const QDateTime& dt);
    // One content line, folded: no line longer than 75 octets, a multi-byte character never split.
    static QByteArray fold(const QByteArray& utf8);

private:
    QIODevice& m_out;
    bool m_ok = true;
};

struct ICalProperty {
    QString name;                           // upper case
    QList<QPair<QString, QString>> params;  // names upper case, values unquoted
    QString value;                          // as written (TEXT still escaped)
    int line = 0;

    QString param(const QString& name) const;
    // The value as text, unescaped.
    QString text() const;
};

struct ICalComponent {
    QString name;  // upper case: VCALENDAR, VEVENT, VTODO, VALARM, ...
    int line = 0;
    QList<ICalProperty> properties;
    QList<ICalComponent> components;

    const ICalProperty* property(const QString& name) const;
};

// Reads a whole iCalendar stream: the VCALENDAR objects it holds, in order. On a stream that is not
// a calendar or is broken, returns nothing and says why, naming the line.
std::optional<QList<ICalComponent>> parseICalendar(const QByteArray& data, QString* error);

QString unescapeICalText(const QString& value);

// The DATE or DATE-TIME of a property as a local time: UTC ("Z") and named zones (TZID, IANA or
// Windows names) are converted; a time without zone is taken as local. Invalid when malformed.
// `isDate` tells a DATE value (a whole day).
QDateTime icalDateTime(const ICalProperty& p, bool* isDate = nullptr);
// A DURATION ("-PT15M", "P1D", "P1W") in seconds; nothing when malformed.
std::optional<qint64> icalDuration(const QString& value);

}  // namespace trelvax
