/*
 * Writes and reads iCalendar content. ICalWriter turns each content line into UTF-8, folds it, and
 * writes it. After the first short write it stays failed, drops later lines, and reports this
 * through ok(). parseICalendar unfolds the raw bytes and splits each logical line with
 * parseContentLine. It then builds the component tree on a stack of open components and returns
 * the top-level VCALENDARs. icalDateTime, icalDuration and unescapeICalText convert property
 * values for callers.
 */
#include "icalendar.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTimeZone>

namespace trelvax {

// ---------------------------------------------------------------- writing

void ICalWriter::line(const QString& contentLine) {
    // Once a write has failed, later lines are dropped.
    if (!m_ok) return;
    const QByteArray folded = fold(contentLine.toUtf8());
    // A short write or an error (-1) marks the writer failed.
    m_ok = m_out.write(folded) == folded.size();
}

// A single pass, so a backslash added by one escape is never escaped again. For example, a,b
// followed by a line break and c becomes a\,b\nc.
QString ICalWriter::escape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
            case u'\\':
                out += u"\\\\"_qs;
                break;
            case u';':
                out += u"\\;"_qs;
                break;
            case u',':
                out += u"\\,"_qs;
                break;
            case u'\r':
                // CR LF is one line break.
                if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
                // A lone CR is also written as one line break.
                out += u"\\n"_qs;
                break;
            case u'\n':
                out += u"\\n"_qs;
                break;
            default:
                // Other control characters are not allowed in a TEXT value.
                if (c.unicode() < 0x20 && c != u'\t') break;
                out += c;
        }
    }
    return out;
}

QString ICalWriter::utcText(const QDateTime& dt) {
    // Converted to UTC first; a local 14:30 at UTC+2 is written as T123000Z.
    return dt.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

QByteArray ICalWriter::fold(const QByteArray& utf8) {
    QByteArray out;
    // Sized for three added bytes (CR LF and a blank) about every 70 octets.
    out.reserve(utf8.size() + utf8.size() / 70 * 3 + 2);
    qsizetype pos = 0;
    // The first line holds 75 octets. Continuation lines hold 74 because of the leading blank.
    int room = 75;  // the first line; continuation lines start with a blank
    while (utf8.size() - pos > room) {
        qsizetype cut = pos + room;
        // Back up to the start of a UTF-8 sequence.
        while (cut > pos && (uchar(utf8[cut]) & 0xC0) == 0x80) --cut;
        out += utf8.mid(pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        room = 74;
    }
    out += utf8.mid(pos);
    out += "\r\n";
    return out;
}

// ---------------------------------------------------------------- reading

QString ICalProperty::param(const QString& n) const {
    // Returns the first parameter with exactly this name, or an empty string. The parser stores
    // names in upper case.
    for (const auto& [k, v] : params)
        if (k == n) return v;
    return {};
}

QString ICalProperty::text() const {
    return unescapeICalText(value);
}

// The returned pointer points into `properties` and is null when there is no such property.
const ICalProperty* ICalComponent::property(const QString& n) const {
    for (const ICalProperty& p : properties)
        if (p.name == n) return &p;
    return nullptr;
}

// \n and \N become a line break; any other escaped character stands for itself. A lone trailing
// backslash is kept.
QString unescapeICalText(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value[++i];
        if (n == u'n' || n == u'N')
            out += u'\n';
        else
            out += n;  // \\ \; \, and anything else stands for itself
    }
    return out;
}

namespace {

// Splits "NAME;P=v;Q=\"a:b\":value" into its parts; false when there is no value part.
bool parseContentLine(const QString& line, ICalProperty* p) {
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && line[i] != u';' && line[i] != u':') ++i;
    // An empty name or a line without ';' or ':' is not a content line.
    if (i == 0 || i == n) return false;
    p->name = line.left(i).trimmed().toUpper();
    while (i < n && line[i] == u';') {
        const qsizetype eq = line.indexOf(u'=', i + 1);
        if (eq < 0) return false;
        const QString pname = line.mid(i + 1, eq - i - 1).trimmed().toUpper();
        i = eq + 1;
        QString pvalue;
        bool quoted = false;
        // Quotes toggle quoting and are dropped, so TZID="A:B" gives A:B. Inside quotes, ';' and
        // ':' do not end the value.
        while (i < n) {
            const QChar c = line[i];
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && (c == u';' || c == u':'))
                break;
            else
                pvalue += c;
            ++i;
        }
        p->params.append({pname, pvalue});
    }
    if (i >= n || line[i] != u':') return false;
    // The value is the rest of the line, including any further colons.
    p->value = line.mid(i + 1);
    return true;
}

}  // namespace

std::optional<QList<ICalComponent>> parseICalendar(const QByteArray& data, QString* error) {
    auto fail = [&](int line, const QString& why) -> std::optional<QList<ICalComponent>> {
        if (error) *error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(why) : why;
        return std::nullopt;
    };
    // Unfold on bytes, so a fold that splits a character is still joined right.
    QList<QPair<int, QByteArray>> lines;
    int lineNo = 0;
    // Skips a UTF-8 byte order mark.
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < data.size()) {
        // Accepts LF or CR LF endings; a final line without a newline is still read.
        qsizetype nl = data.indexOf('\n', pos);
        if (nl < 0) nl = data.size();
        QByteArray raw = data.mid(pos, nl - pos);
        if (raw.endsWith('\r')) raw.chop(1);
        pos = nl + 1;
        ++lineNo;
        // A line starting with a space or tab continues the previous logical line, minus that one
        // character. Blank lines are dropped, and a logical line carries the number of its first
        // physical line.
        if (!raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t') && !lines.isEmpty())
            lines.last().second += raw.mid(1);
        else if (!raw.trimmed().isEmpty())
            lines.append({lineNo, raw});
    }
    if (lines.isEmpty() || QString::fromUtf8(lines.first().second).trimmed().toUpper() != u"BEGIN:VCALENDAR")
        return fail(0, u"it does not start with BEGIN:VCALENDAR"_qs);

    QList<ICalComponent> calendars;
    QList<ICalComponent> stack;
    // `stack` holds the open components. END must close the innermost one, and a closed component
    // goes to its parent or, at top level, to the result.
    for (const auto& [no, bytes] : lines) {
        const QString text = QString::fromUtf8(bytes);
        ICalProperty p;
        if (!parseContentLine(text, &p))
            return fail(no, u"\""_qs + text.left(40) + u"\" is not an iCalendar line"_qs);
        p.line = no;
        if (p.name == u"BEGIN") {
            ICalComponent c;
            c.name = p.value.trimmed().toUpper();
            c.line = no;
            if (stack.isEmpty() && c.name != u"VCALENDAR")
                return fail(no, u"BEGIN:"_qs + c.name + u" outside a calendar"_qs);
            stack.append(c);
        } else if (p.name == u"END") {
            const QString name = p.value.trimmed().toUpper();
            if (stack.isEmpty()) return fail(no, u"END:"_qs + name + u" without its BEGIN"_qs);
            if (stack.last().name != name)
                return fail(no,
                            u"END:"_qs + name + u" where END:"_qs + stack.last().name + u" was expected"_qs);
            ICalComponent done = stack.takeLast();
            if (stack.isEmpty())
                calendars.append(done);
            else
                stack.last().components.append(done);
        } else {
            if (stack.isEmpty()) return fail(no, u"a property outside a calendar"_qs);
            stack.last().properties.append(p);
        }
    }
    // Names the component still open at the end and the line where it began.
    if (!stack.isEmpty())
        return fail(lines.last().first, u"the file ends inside "_qs + stack.last().name +
                                            u" begun at line "_qs + QString::number(stack.last().line));
    return calendars;
}

QDateTime icalDateTime(const ICalProperty& p, bool* isDate) {
    const QString v = p.value.trimmed();
    static const QRegularExpression dateRe(u"^(\\d{4})(\\d{2})(\\d{2})$"_qs);
    static const QRegularExpression dtRe(u"^(\\d{4})(\\d{2})(\\d{2})T(\\d{2})(\\d{2})(\\d{2})(Z?)$"_qs);
    // A DATE value is the start of that local day; an impossible date such as month 13 gives an
    // invalid result.
    if (const auto m = dateRe.match(v); m.hasMatch()) {
        if (isDate) *isDate = true;
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    if (isDate) *isDate = false;
    const auto m = dtRe.match(v);
    if (!m.hasMatch()) return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // 60 seconds is a leap second.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), std::min(59, m.captured(6).toInt()));
    if (!d.isValid() || !t.isValid()) return {};
    // A trailing Z means UTC, which is converted to local time.
    if (!m.captured(7).isEmpty()) return QDateTime(d, t, Qt::UTC).toLocalTime();
    const QString tzid = p.param(u"TZID"_qs);
    if (!tzid.isEmpty()) {
        QTimeZone zone(tzid.toUtf8());
        // An unknown IANA name is tried again as a Windows zone name.
        if (!zone.isValid()) zone = QTimeZone(QTimeZone::windowsIdToDefaultIanaId(tzid.toUtf8()));
        // An unknown zone: the wall-clock time as written is the best guess.
        if (zone.isValid()) return QDateTime(d, t, zone).toLocalTime();
    }
    // A floating time, or one with an unusable zone, is read as local wall-clock time.
    return QDateTime(d, t);
}

std::optional<qint64> icalDuration(const QString& value) {
    static const QRegularExpression re(
        u"^([+-]?)P(?:(\\d+)W|(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?)$"_qs);
    const QString v = value.trimmed().toUpper();
    const auto m = re.match(v);
    // Rejects "P", "PT" and a trailing T, which the pattern would otherwise accept with no amount.
    if (!m.hasMatch() || v.endsWith(u'P') || v.endsWith(u'T')) return std::nullopt;
    // Adds up all parts in seconds. For example, "-PT1H30M" gives 5400, which is then negated to
    // -5400, and "P1W" gives 604800.
    qint64 s = m.captured(2).toLongLong() * 7 * 86400 + m.captured(3).toLongLong() * 86400 +
               m.captured(4).toLongLong() * 3600 + m.captured(5).toLongLong() * 60 +
               m.captured(6).toLongLong();
    return m.captured(1) == u"-" ? -s : s;
}

}  // namespace trelvax
