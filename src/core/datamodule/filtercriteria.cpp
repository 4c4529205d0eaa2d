// The user's filter criteria: the value syntax, the SQL condition with bound values, and the same
// test in code for rows that are filtered after they are read.
#include "filtercriteria.h"

#include <QDate>
#include <QDateTime>
#include <optional>

#include "dialect.h"
#include "money.h"
#include "sqlvalue.h"

namespace trelvax {

namespace {

// A pattern as the pieces between its wildcards; a single piece has no wildcard.
using Pieces = QStringList;

// A condition false for every row, used where a value can never match; it binds nothing, so the
// bind list stays in step with the placeholders.
const QString kNever = u"1 = 0"_qs;

bool isText(FieldType t) {
    return t == FieldType::String || t == FieldType::Memo;
}

// Integers and dates are also matched partly on their text as shown ("1234", "07/31/2003"):
// both stores give them the same text.
bool hasShownText(FieldType t) {
    return t == FieldType::Integer || t == FieldType::AutoInc || t == FieldType::Date;
}

Pieces piecesOf(const FilterTerm& t, int matchType) {
    // A quoted term stays one piece, so its "%" signs are plain characters; otherwise "ab%cd"
    // becomes ["ab", "cd"].
    Pieces p = t.literal ? Pieces{t.text} : t.text.split(u'%');
    // Example for "ab": Anywhere gives ["", "ab", ""] (%ab%), AtStart gives ["ab", ""], AtEnd
    // gives ["", "ab"], Exact keeps ["ab"].
    if (matchType == FilterCriterion::Anywhere || matchType == FilterCriterion::AtEnd) p.prepend(QString());
    if (matchType == FilterCriterion::Anywhere || matchType == FilterCriterion::AtStart) p.append(QString());
    return p;
}

QString likePattern(const Pieces& p) {
    QStringList out;
    // Backslash is escaped first so the escapes added for "%" and "_" are not doubled; these pair
    // with ESCAPE '\' in the statement. Example: "a_b" becomes "a\_b".
    for (QString s : p) out << s.replace(u'\\', u"\\\\"_qs).replace(u'%', u"\\%"_qs).replace(u'_', u"\\_"_qs);
    return out.join(u'%');
}

// SQLite's case-sensitive pattern match: GLOB, its wildcards made literal in brackets.
QString globPattern(const Pieces& p) {
    QStringList out;
    for (const QString& s : p) {
        QString e;
        for (const QChar ch : s) {
            // Each GLOB wildcard is wrapped in brackets to stand for itself, e.g. "a*b" becomes
            // "a[*]b".
            if (ch == u'*' || ch == u'?' || ch == u'[')
                e += u'[' + QString(ch) + u']';
            else
                e += ch;
        }
        out << e;
    }
    return out.join(u'*');
}

// Letter case folded as the store folds it: SQLite folds A to Z only.
QString fold(const QString& s, const Dialect& d) {
    // Other stores fold every letter with toLower; SQLite folds ASCII A to Z only, so "É" stays as
    // it is, as its NOCASE does.
    if (!d.isSqlite()) return s.toLower();
    QString out = s;
    for (QChar& ch : out)
        if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + 32);
    return out;
}

bool piecesMatch(const QString& text, const Pieces& p) {
    // One piece means no wildcard: the whole text must equal it.
    if (p.size() == 1) return text == p.first();
    if (!text.startsWith(p.first()) || !text.endsWith(p.last())) return false;
    qsizetype pos = p.first().size();
    const qsizetype end = text.size() - p.last().size();
    // The first and last pieces may not overlap: "ab" does not match ab%b because end 1 is before
    // pos 2.
    if (end < pos) return false;
    for (qsizetype i = 1; i + 1 < p.size(); ++i) {
        // Middle pieces are found left to right, each after the previous one and ending before the
        // last piece. Example: "xaybz" with ["x", "y", "z"]: pos 1, end 4, "y" found at 2, fits.
        const qsizetype at = text.indexOf(p[i], pos);
        if (at < 0 || at + p[i].size() > end) return false;
        pos = at + p[i].size();
    }
    return true;
}

std::optional<QVariant> typedValue(FieldType type, const QString& text) {
    const QString s = text.trimmed();
    if (type == FieldType::Boolean) {
        // Booleans accept these words in any letter case; any other text is not a boolean.
        for (const char* w : {"true", "yes", "y", "t", "1"})
            if (s.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return QVariant(true);
        for (const char* w : {"false", "no", "n", "f", "0"})
            if (s.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return QVariant(false);
        return std::nullopt;
    }
    // A null result from coerce counts as text that does not fit the type.
    const QVariant v = coerce(type, 0, s);
    if (v.isNull()) return std::nullopt;
    return v;
}

// -1, 0 or 1: a typed value against another of the same type.
int compareTyped(const QVariant& a, const QVariant& b, FieldType type) {
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (type) {
        case FieldType::Integer:
        case FieldType::AutoInc:
            return sign(a.toLongLong(), b.toLongLong());
        case FieldType::Float:
            return sign(a.toDouble(), b.toDouble());
        case FieldType::Currency:
            // Currency compares the Money values' raw() numbers.
            return sign(a.value<Money>().raw(), b.value<Money>().raw());
        case FieldType::Boolean:
            return sign(int(a.toBool()), int(b.toBool()));
        case FieldType::Date:
            return sign(a.toDate(), b.toDate());
        case FieldType::DateTime:
            return sign(a.toDateTime(), b.toDateTime());
        case FieldType::String:
        case FieldType::Memo:
            return sign(a.toString(), b.toString());
    }
    // Any other type compares as equal.
    return 0;
}

// A text comparison with the store's collation: code points, letter case folded or not.
QString textCompare(const QString& e, const char* op, bool caseInsensitive, const Dialect& d) {
    const QString o = QLatin1String(op);
    if (d.isSqlite())
        return e + (caseInsensitive ? u" COLLATE NOCASE "_qs : u" COLLATE BINARY "_qs) + o + u" ?"_qs;
    // Other stores lower() both sides when case is ignored and compare under the "C" collation.
    return (caseInsensitive ? u"lower("_qs + e + u')' : e) + u" COLLATE \"C\" "_qs + o +
           (caseInsensitive ? u" lower(?)"_qs : u" ?"_qs);
}

QString textLike(const QString& e, const Pieces& p, bool caseSensitive, const Dialect& d,
                 QVariantList* binds) {
    // The pattern is built for the operator used: globPattern for GLOB, likePattern for LIKE.
    if (d.isSqlite() && caseSensitive) {
        binds->append(globPattern(p));
        return e + u" GLOB ?"_qs;
    }
    binds->append(likePattern(p));
    if (d.isSqlite() || caseSensitive) return e + u" LIKE ? ESCAPE '\\'"_qs;
    // Ignoring case on other stores lowers both the column and the pattern.
    return u"lower("_qs + e + u") LIKE lower(?) ESCAPE '\\'"_qs;
}

// The text of an integer or a date as the program shows it.
QString shownTextSql(const QString& e, FieldType type, const Dialect& d) {
    // Integers are matched on their decimal text, e.g. 1234 as "1234".
    if (type != FieldType::Date) return u"CAST("_qs + e + u" AS TEXT)"_qs;
    if (d.isSqlite())
        return u"(substr("_qs + e + u", 6, 2) || '/' || substr("_qs + e + u", 9, 2) || '/' || substr("_qs +
               e + u", 1, 4))"_qs;
    return u"to_char("_qs + e + u", 'MM/DD/YYYY')"_qs;
}

QString shownText(const QVariant& v, FieldType type) {
    // Builds in code the same text shownTextSql builds in SQL, so read rows and queried rows
    // agree.
    return type == FieldType::Date ? v.toDate().toString(u"MM/dd/yyyy"_qs) : QString::number(v.toLongLong());
}

QString termSql(const FilterTerm& t, const FilterCriterion& c, const QString& e, FieldType type,
                const Dialect& d, QVariantList* binds) {
    const bool text = isText(type);
    // For text columns an empty string counts as null too.
    if (t.isNull) return text ? u"("_qs + e + u" IS NULL OR "_qs + e + u" = '')"_qs : e + u" IS NULL"_qs;
    // Stored text never holds NUL (the server refuses it), so such a value finds nothing.
    if (t.text.contains(QChar(0))) return kNever;
    const Pieces p = piecesOf(t, c.matchType);
    if (text) {
        if (p.size() > 1) return textLike(e, p, c.caseSensitive, d, binds);
        binds->append(p.first());
        // No wildcard: an equality under the store's collation, ignoring case unless caseSensitive
        // is set.
        return textCompare(e, "=", !c.caseSensitive, d);
    }
    // Example: Anywhere on "12" for an integer column becomes LIKE '%12%' against its text.
    if (hasShownText(type) && p.size() > 1) {
        binds->append(likePattern(p));
        return shownTextSql(e, type, d) + u" LIKE ? ESCAPE '\\'"_qs;
    }
    // Other types compare the value itself; a partial match on them is an exact one.
    const std::optional<QVariant> v = typedValue(type, t.text);
    if (!v) return kNever;
    binds->append(toStore(type, *v, d));
    // A false boolean also matches null, so an unset flag counts as false.
    if (type == FieldType::Boolean && !v->toBool()) return u"("_qs + e + u" IS NULL OR "_qs + e + u" = ?)"_qs;
    return e + u" = ?"_qs;
}

bool termMatches(const FilterTerm& t, const FilterCriterion& c, const QVariant& v, FieldType type,
                 const Dialect& d) {
    const bool text = isText(type);
    // Same null rule as termSql: null, or an empty string in a text field.
    if (t.isNull) return v.isNull() || (text && v.toString().isEmpty());
    if (t.text.contains(QChar(0))) return false;
    Pieces p = piecesOf(t, c.matchType);
    if (text) {
        if (v.isNull()) return false;
        if (c.caseSensitive) return piecesMatch(v.toString(), p);
        // Pattern and value are both folded as the store folds them.
        for (QString& s : p) s = fold(s, d);
        return piecesMatch(fold(v.toString(), d), p);
    }
    if (hasShownText(type) && p.size() > 1) return !v.isNull() && piecesMatch(shownText(v, type), p);
    const std::optional<QVariant> want = typedValue(type, t.text);
    if (!want) return false;
    // Same as termSql: a false boolean also matches an empty field.
    if (type == FieldType::Boolean && !want->toBool()) return v.isNull() || !v.toBool();
    return !v.isNull() && compareTyped(v, *want, type) == 0;
}

struct RangeBound {
    const char* op;
    QString text;
};

QList<RangeBound> rangeBounds(const FilterCriterion& c) {
    QList<RangeBound> out;
    // Bounds are trimmed; a blank bound adds nothing, so a minimum alone means only "at least".
    if (!c.minimum.trimmed().isEmpty()) out.append({">=", c.minimum.trimmed()});
    if (!c.maximum.trimmed().isEmpty()) out.append({"<=", c.maximum.trimmed()});
    return out;
}

}  // namespace

bool FilterCriterion::isActive() const {
    if (matchType == Range) return !minimum.trimmed().isEmpty() || !maximum.trimmed().isEmpty();
    // Types 0 to 3 need a non-blank value; any other number, NoMatch included, sets no condition.
    return matchType >= AtStart && matchType <= AtEnd && !value.trimmed().isEmpty();
}

QList<FilterAlternative> parseFilterValue(const QString& value) {
    // Words: runs without blanks; a word that opens with a double quote runs to the quote that
    // closes it, blanks included.
    struct Word {
        qsizetype start, end;
    };
    QList<Word> words;
    for (qsizetype i = 0; i < value.size();) {
        if (value[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        if (value[i] == u'"') {
            // A quote that is never closed runs to the end of the value.
            const qsizetype close = value.indexOf(u'"', i + 1);
            i = close < 0 ? value.size() : close + 1;
        }
        while (i < value.size() && !value[i].isSpace()) ++i;
        words.append({start, i});
    }
    QList<FilterAlternative> out;
    FilterAlternative current;
    qsizetype partStart = -1, partEnd = -1;
    // Turns the words from partStart to partEnd into one term, with the blanks between them kept.
    auto endPart = [&] {
        if (partStart < 0) return;
        const QString text = value.mid(partStart, partEnd - partStart);
        FilterTerm t;
        // Only an unquoted lower-case null means an empty field; "null" in quotes is the literal
        // text.
        if (text == u"null")
            t.isNull = true;
        else if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
            t.literal = true;
            t.text = text.mid(1, text.size() - 2);
        } else {
            t.text = text;
        }
        current.append(t);
        partStart = -1;
    };
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QStringView word = QStringView(value).mid(words[w].start, words[w].end - words[w].start);
        // "or" and "and" join only with a part before them and a word after; elsewhere they are
        // plain text. Example: "a or b and c" gives [[a], [b, c]].
        const bool joins = partStart >= 0 && w + 1 < words.size() && (word == u"or" || word == u"and");
        if (joins) {
            endPart();
            // "and" only ends the term; "or" also ends the alternative.
            if (word == u"or") {
                out.append(current);
                current.clear();
            }
            continue;
        }
        if (partStart < 0) partStart = words[w].start;
        partEnd = words[w].end;
    }
    // Ends the last part; a blank value yields no alternatives.
    endPart();
    if (!current.isEmpty()) out.append(current);
    return out;
}

QString criterionSql(const FilterCriterion& c, const QString& expr, FieldType type, const Dialect& d,
                     QVariantList* binds) {
    if (!c.isActive()) return {};
    QStringList any;
    if (c.matchType == FilterCriterion::Range) {
        QStringList all;
        for (const RangeBound& b : rangeBounds(c)) {
            // A text bound is compared under the store's collation, ignoring case unless
            // caseSensitive is set.
            if (isText(type)) {
                if (b.text.contains(QChar(0))) {
                    all << kNever;
                    continue;
                }
                binds->append(b.text);
                all << textCompare(expr, b.op, !c.caseSensitive, d);
                continue;
            }
            const std::optional<QVariant> v = typedValue(type, b.text);
            if (!v) {
                // A bound that does not parse makes the whole range match nothing.
                all << kNever;
                continue;
            }
            binds->append(toStore(type, *v, d));
            all << expr + u' ' + QLatin1String(b.op) + u" ?"_qs;
        }
        // Bounds are joined with AND: minimum 5, maximum 10 gives "expr >= ? AND expr <= ?".
        any << all.join(u" AND "_qs);
    } else {
        for (const FilterAlternative& alt : parseFilterValue(c.value)) {
            QStringList all;
            for (const FilterTerm& t : alt) all << termSql(t, c, expr, type, d, binds);
            // Each alternative's terms are joined with AND in parentheses; the alternatives are
            // joined with OR below.
            any << u"("_qs + all.join(u" AND "_qs) + u')';
        }
    }
    if (any.isEmpty()) return {};
    const QString cond = u"("_qs + any.join(u" OR "_qs) + u')';
    // NOT of an unknown comparison is unknown: an empty field does not match, so it passes.
    if (c.nonMatching) return u"(NOT COALESCE("_qs + cond + u", "_qs + d.boolLiteral(false) + u"))"_qs;
    return cond;
}

bool criterionMatches(const FilterCriterion& c, const QVariant& value, FieldType type, const Dialect& d) {
    if (!c.isActive()) return true;
    bool match = false;
    if (c.matchType == FilterCriterion::Range) {
        // A null value is never within a range; bounds are checked in order, stopping at the first
        // that fails.
        match = !value.isNull();
        for (const RangeBound& b : rangeBounds(c)) {
            if (!match) break;
            int cmp = 0;
            if (isText(type)) {
                if (b.text.contains(QChar(0))) {
                    match = false;
                    break;
                }
                // Text bounds are folded as the store folds them unless caseSensitive is set, then
                // compared by code points.
                const QString have = c.caseSensitive ? value.toString() : fold(value.toString(), d);
                const QString bound = c.caseSensitive ? b.text : fold(b.text, d);
                cmp = compareTyped(have, bound, type);
            } else {
                const std::optional<QVariant> v = typedValue(type, b.text);
                if (!v) {
                    match = false;
                    break;
                }
                cmp = compareTyped(value, *v, type);
            }
            // A minimum needs cmp >= 0, a maximum cmp <= 0.
            match = QLatin1String(b.op) == u">=" ? cmp >= 0 : cmp <= 0;
        }
    } else {
        const QList<FilterAlternative> alternatives = parseFilterValue(c.value);
        if (alternatives.isEmpty()) return true;
        for (const FilterAlternative& alt : alternatives) {
            bool all = true;
            for (const FilterTerm& t : alt) all = all && termMatches(t, c, value, type, d);
            if (all) {
                match = true;
                break;
            }
        }
    }
    // Inverting here matches the SQL's NOT COALESCE: a field that fails the test passes a
    // non-matching criterion.
    return c.nonMatching ? !match : match;
}

QString criterionProblem(const FilterCriterion& c, FieldType type, const QString& fieldLabel) {
    // Text fields take any value, so only other types are checked.
    if (!c.isActive() || isText(type)) return {};
    auto problem = [&](const QString& text) {
        return u"\""_qs + text + u"\" is not a valid value for "_qs + fieldLabel + u'.';
    };
    if (c.matchType == FilterCriterion::Range) {
        for (const RangeBound& b : rangeBounds(c))
            if (!typedValue(type, b.text)) return problem(b.text);
        return {};
    }
    for (const FilterAlternative& alt : parseFilterValue(c.value))
        for (const FilterTerm& t : alt) {
            // Null terms and wildcard patterns on integers or dates are matched as text and need
            // no parsing.
            if (t.isNull || (hasShownText(type) && piecesOf(t, c.matchType).size() > 1)) continue;
            if (!typedValue(type, t.text)) return problem(t.text);
        }
    return {};
}

QString likeSql(const QString& expr, const QString& text, bool caseSensitive, const Dialect& d,
                QVariantList* binds) {
    if (text.contains(QChar(0))) return kNever;
    // Only "%" splits the text; "_" is escaped and so matches itself.
    return textLike(expr, text.split(u'%'), caseSensitive, d, binds);
}

}  // namespace trelvax
