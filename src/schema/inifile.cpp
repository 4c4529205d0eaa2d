/*
 * Keeps an INI file as an ordered list of sections, each holding raw lines with the key and value
 * parsed out, so a rewrite keeps the comments, the order and the untouched lines exactly. The
 * first section has no name and holds whatever comes before the first header; lookups never search
 * it. Each write edits the lines and then calls changed(), which saves the whole file with flush()
 * only when m_autoFlush is set.
 */
#include "inifile.h"

#include <QFile>
#include <QStringDecoder>

#include "safefile.h"

namespace trelvax {

namespace {

// Valid UTF-8 is taken as it is, less a leading byte-order mark. Anything else is read as
// Windows-1252, or as Latin-1 where that codec is missing.
QString decodeText(const QByteArray& bytes) {
    // Files written by older installations are in the Windows code page; ours are UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    QStringDecoder ansi("windows-1252");
    return ansi.isValid() ? ansi(bytes) : QString::fromLatin1(bytes);
}

// Accepts decimal, or hex after 0x with an optional minus, from the int minimum up to 0xFFFFFFFF.
// Values above the int maximum wrap, so 4294967295 gives -1 and 0x80000000 gives the int minimum.
// Any other input leaves out untouched and returns false.
bool parseInt(QString text, int* out) {
    text = text.trimmed();
    bool ok = false;
    qlonglong v;
    if (text.startsWith(u"0x", Qt::CaseInsensitive))
        v = text.mid(2).toLongLong(&ok, 16);
    else if (text.startsWith(u"-0x", Qt::CaseInsensitive))
        v = -text.mid(3).toLongLong(&ok, 16);
    else
        v = text.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int>::min() || v > qlonglong(std::numeric_limits<quint32>::max()))
        return false;
    *out = int(qint32(quint32(v)));  // 0xFFFFFFFF reads as -1, as a 32-bit store would
    return true;
}

// A value never spans lines in this format; a stray line break would start a new key.
QString oneLine(const QString& value) {
    QString v = value;
    v.replace(u"\r\n"_qs, u" "_qs).replace(u'\r', u' ').replace(u'\n', u' ');
    return v;
}

}  // namespace

// A missing or unreadable file still leaves the unnamed section, so writeString can always use
// back(). A line is a key only when '=' comes after its first character and the line does not
// start with ';'. Key and value are trimmed, while the raw text is kept for the rewrite.
IniFile::IniFile(const QString& path) : m_path(path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_sections.push_back({});
        return;
    }
    m_exists = true;
    const QString text = decodeText(f.readAll());
    m_sections.push_back({});
    for (QStringView raw : QStringView(text).split(u'\n')) {
        if (raw.endsWith(u'\r')) raw.chop(1);
        const QStringView t = raw.trimmed();
        // A repeated header starts a second section with the same name, and the lookups search all
        // of them.
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            m_sections.push_back({t.mid(1, t.size() - 2).trimmed().toString(), {}});
            continue;
        }
        Line line{raw.toString(), {}, {}};
        const qsizetype eq = t.indexOf(u'=');
        if (eq > 0 && !t.startsWith(u';')) {
            line.key = t.left(eq).trimmed().toString();
            line.value = t.mid(eq + 1).trimmed().toString();
        }
        m_sections.back().lines.push_back(std::move(line));
    }
    // A trailing line break leaves one empty line behind; drop it so a rewrite stays the same size.
    auto& last = m_sections.back().lines;
    if (!last.empty() && last.back().text.isEmpty() && last.back().key.isEmpty()) last.pop_back();
}

// Returns the first matching key across every section of that name, comparing both section and key
// without regard to case.
const IniFile::Line* IniFile::findLine(const QString& section, const QString& key) const {
    for (const Section& s : m_sections) {
        if (s.name.isEmpty() || s.name.compare(section, Qt::CaseInsensitive) != 0) continue;
        for (const Line& l : s.lines)
            if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return &l;
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& section) {
    for (Section& s : m_sections)
        if (!s.name.isEmpty() && s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

bool IniFile::hasSection(const QString& section) const {
    return const_cast<IniFile*>(this)->findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return findLine(section, key);
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& s : m_sections)
        if (!s.name.isEmpty()) names << s.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    for (const Section& s : m_sections) {
        if (s.name.isEmpty() || s.name.compare(section, Qt::CaseInsensitive) != 0) continue;
        for (const Line& l : s.lines)
            if (!l.key.isEmpty()) names << l.key;
    }
    return names;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Line* l = findLine(section, key);
    return l ? l->value : def;
}

// A key whose value does not parse falls back to def, so x=abc reads as def.
int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const Line* l = findLine(section, key);
    int v;
    return l && parseInt(l->value, &v) ? v : def;
}

bool IniFile::readFlag(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

// Only the exact text Yes is true; yes or 1 read as false.
bool IniFile::readYesNo(const QString& section, const QString& key, bool def) const {
    const Line* l = findLine(section, key);
    if (!l) return def;
    return l->value == u"Yes";
}

// A comma is read as the decimal point, so 3,5 gives 3.5; text that still does not parse gives
// def.
double IniFile::readNumber(const QString& section, const QString& key, double def) const {
    const Line* l = findLine(section, key);
    if (!l) return def;
    bool ok = false;
    QString text = l->value;
    const double v = text.replace(u',', u'.').toDouble(&ok);
    return ok ? v : def;
}

// Undoes writeMultiline: \n becomes a line break and a doubled backslash becomes one backslash.
// Any other escape, and a lone trailing backslash, are kept as written.
QString IniFile::readMultiline(const QString& section, const QString& key, const QString& def) const {
    const Line* l = findLine(section, key);
    if (!l) return def;
    QString out;
    const QString& v = l->value;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar n = v[++i];
            if (n == u'n')
                out += u'\n';
            else if (n == u'\\')
                out += u'\\';
            else
                out += u'\\', out += n;
        } else {
            out += v[i];
        }
    }
    return out;
}

// Line breaks become spaces first. A missing section is added at the end of the file. An existing
// key keeps its own spelling, but its line is rebuilt as key=value, which drops any spacing it
// had.
bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString v = oneLine(value);
    Section* s = findSection(section);
    if (!s) {
        // An otherwise empty file gets no blank line before its first section.
        if (!m_sections.back().lines.empty() || m_sections.size() > 1) {
            // Keep a blank line between sections, as the format's own writer does.
            auto& lines = m_sections.back().lines;
            if (lines.empty() || !lines.back().text.trimmed().isEmpty() || !lines.back().key.isEmpty())
                lines.push_back({QString(), {}, {}});
        }
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    for (Line& l : s->lines) {
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.value = v;
            l.text = l.key + u'=' + v;
            return changed();
        }
    }
    // New keys go after the section's last key, before any blank lines that separate sections.
    auto pos = s->lines.end();
    while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty() &&
           std::prev(pos)->text.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, {key + u'=' + v, key, v});
    return changed();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeFlag(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeYesNo(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Backslashes are doubled before line breaks become \n. In the other order the backslash of each
// \n would be doubled too, and readMultiline could no longer tell the two apart.
bool IniFile::writeMultiline(const QString& section, const QString& key, const QString& value) {
    QString v = value;
    v.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
    v.replace(u'\\', u"\\\\"_qs).replace(u'\n', u"\\n"_qs);
    return writeString(section, key, v);
}

// Removes every section with this name. When nothing was removed, the file is not written and the
// result is true.
bool IniFile::eraseSection(const QString& section) {
    const auto before = m_sections.size();
    std::erase_if(m_sections, [&](const Section& s) {
        return !s.name.isEmpty() && s.name.compare(section, Qt::CaseInsensitive) == 0;
    });
    return before == m_sections.size() || changed();
}

// A missing section or key counts as success and writes nothing.
bool IniFile::eraseKey(const QString& section, const QString& key) {
    Section* s = findSection(section);
    if (!s) return true;
    const auto before = s->lines.size();
    std::erase_if(s->lines, [&](const Line& l) {
        return !l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    return before == s->lines.size() || changed();
}

bool IniFile::changed() {
    return !m_autoFlush || flush();
}

// Writes every line with CRLF endings, in UTF-8 without a byte-order mark, through SafeFile::save.
// On failure it returns false and leaves in m_error whatever save reported.
bool IniFile::flush() {
    QString text;
    for (const Section& s : m_sections) {
        if (!s.name.isEmpty()) text += u'[' + s.name + u"]\r\n"_qs;
        for (const Line& l : s.lines) text += l.text + u"\r\n"_qs;
    }
    if (!SafeFile::save(m_path, text.toUtf8(), &m_error)) return false;
    m_exists = true;
    m_error.clear();
    return true;
}

// The colour holds red in its low byte, green in the next and blue in the third; the top byte is
// ignored. For example, 0x0000FF gives #FF0000 and 0x80FF00 gives #00FF80.
QString colourToHtml(int colour) {
    const quint32 c = quint32(colour);
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QChar(u'0'))
        .arg((c >> 8) & 0xFF, 2, 16, QChar(u'0'))
        .arg((c >> 16) & 0xFF, 2, 16, QChar(u'0'))
        .toUpper();
}

}  // namespace trelvax
