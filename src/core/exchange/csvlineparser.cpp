/*
 * Splits a line into views into the caller's string, with no copies. Each value is trimmed of
 * blanks and control characters. A quoted value ends at the next quote.
 */
#include "csvlineparser.h"

namespace trelvax {

namespace {
inline bool isBlank(QChar c) {
    // Every code unit up to and including space counts as blank, so tabs, CR and other control
    // characters are trimmed too.
    return c.unicode() <= u' ';
}
}  // namespace

QStringView CsvLineParser::trimmed(QStringView s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.sliced(b, e - b);
}

qsizetype CsvLineParser::split(QStringView line, qsizetype maxValues, QList<QStringView>& values) {
    values.clear();
    QStringView rest = trimmed(line);
    while (!rest.isEmpty() && values.size() < maxValues) {
        if (rest.front() == u'"') {
            rest = rest.sliced(1);
            const qsizetype close = rest.indexOf(u'"');
            // With no closing quote, the value runs to the end of the line.
            if (close < 0) {
                values.append(trimmed(rest));
                break;
            }
            values.append(trimmed(rest.first(close)));
            // Text between the closing quote and the next comma is dropped. Example: "a"b,c gives
            // "a", then "c".
            const qsizetype comma = rest.indexOf(u',', close + 1);
            rest = comma < 0 ? QStringView() : trimmed(rest.sliced(comma + 1));
        } else {
            const qsizetype comma = rest.indexOf(u',');
            if (comma < 0) {
                values.append(trimmed(rest));
                break;
            }
            values.append(trimmed(rest.first(comma)));
            // A trailing comma leaves rest empty and ends the loop, so "a," gives one value while
            // ",b" gives an empty value and "b".
            rest = trimmed(rest.sliced(comma + 1));
        }
    }
    return values.size();
}

QList<QStringView> CsvLineParser::split(QStringView line, qsizetype maxValues) {
    QList<QStringView> values;
    split(line, maxValues, values);
    return values;
}

}  // namespace trelvax
