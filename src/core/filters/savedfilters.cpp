/*
 * Reads a saved-filter file into a list of lines, edits that list in memory and writes it back
 * whole. The file is decoded as UTF-8 when valid and as Windows-1252 otherwise, and is always
 * written as Windows-1252 with CR LF line ends. entries() rebuilds the name-to-line-range map from
 * the current lines on every call, so ranges taken before a remove() or append() no longer match
 * the lines. saveFilterAs and loadFilter follow the same order: read(), then remove() or append(),
 * then write(), reporting any error through the Ui.
 */
#include "savedfilters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "home.h"
#include "safefile.h"
#include "ui.h"
#include "windows1252.h"

namespace trelvax {

namespace {
// The line that closes each filter; saveFilterAs refuses it as a filter name.
const QString kDelimiter = u"///"_qs;

// A tab or a line break inside a value would break the line apart when it is read again.
QString oneLine(QString s) {
    // Each such character becomes a space, so a label "a<TAB>b" is stored as "a b" and its line
    // keeps its eight values.
    for (QChar& ch : s)
        if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
    return s;
}

// Accepts True and False in any letter case, such as "true" or "FALSE"; any other text gives
// nullopt so the caller can name the bad value.
std::optional<bool> flag(const QString& s) {
    if (s.compare(u"True"_qs, Qt::CaseInsensitive) == 0) return true;
    if (s.compare(u"False"_qs, Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}
}  // namespace

// The lines and the error are cleared first, so a missing file or a failed open leaves an empty
// list, not the previous contents.
bool SavedFilterFile::read() {
    m_lines.clear();
    m_error.clear();
    QFile f(m_path);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = u"The saved filters in "_qs + QDir::toNativeSeparators(m_path) + u" cannot be read: "_qs +
                  f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // Text that is valid UTF-8 is read as UTF-8 and anything else as Windows-1252, the encoding
    // write() produces.
    const QString text = isValidUtf8(bytes.constData(), bytes.size())
                             ? QString::fromUtf8(bytes)
                             : fromWindows1252(bytes.constData(), bytes.size());
    // Splitting on LF and then dropping one trailing CR reads files with either CR LF or LF line
    // ends.
    m_lines = text.split(u'\n');
    for (QString& l : m_lines)
        if (l.endsWith(u'\r')) l.chop(1);
    // The final line end leaves one empty piece: "a\r\nb\r\n" splits into "a", "b", "". Dropping
    // it stops each read and write cycle from adding a blank line.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty()) m_lines.removeLast();
    return true;
}

// On failure m_lines is left as it was, so the caller may try write() again.
bool SavedFilterFile::write() {
    m_error.clear();
    // Creates the folder when it does not exist yet, for example on the first save into a new
    // filter folder.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QByteArray out;
    for (const QString& l : std::as_const(m_lines)) {
        appendWindows1252(out, l);
        out += "\r\n";
    }
    QString error;
    if (!SafeFile::save(m_path, out, &error, SafeFile::Durability::Synced)) {
        m_error = u"The saved filters cannot be written to "_qs + QDir::toNativeSeparators(m_path) +
                  u": "_qs + error;
        return false;
    }
    return true;
}

// Each non-empty line starts an entry that runs to the next "///". Lines ["A", crit, "///", "",
// "B", "///"] give A over 0..2 and B over 4..5. The scan then continues after the delimiter.
QList<SavedFilterFile::Entry> SavedFilterFile::entries() const {
    QList<Entry> out;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].isEmpty()) continue;
        qsizetype last = i + 1;
        while (last < m_lines.size() && m_lines[last] != kDelimiter) ++last;
        out.append({m_lines[i], i, std::min(last, m_lines.size() - 1)});
        i = last;
    }
    return out;
}

// In file order; a name stored twice is listed twice.
QStringList SavedFilterFile::names() const {
    QStringList out;
    for (const Entry& e : entries()) out << e.name;
    return out;
}

FilterCriteria SavedFilterFile::criteria(const QString& name, QStringList* problems) const {
    FilterCriteria out;
    for (const Entry& e : entries()) {
        if (e.name != name) continue;
        for (qsizetype i = e.first + 1; i <= e.last; ++i) {
            // Blank lines and the delimiter inside an entry are skipped without being reported.
            if (m_lines[i] == kDelimiter || m_lines[i].isEmpty()) continue;
            QString reason;
            if (const auto c = parseCriterionLine(m_lines[i], &reason))
                out << *c;
            else if (problems)
                *problems << u"line "_qs + QString::number(i + 1) + u": "_qs + reason;
        }
        break;
    }
    return out;
}

void SavedFilterFile::remove(const QString& name) {
    const QList<Entry> all = entries();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (it->name == name) m_lines.remove(it->first, it->last - it->first + 1);
}

// No check for an existing name is made here; saveFilterAs removes the old filter before calling
// this.
void SavedFilterFile::append(const QString& name, const FilterCriteria& criteria) {
    m_lines << oneLine(name);
    for (const FilterCriterion& c : criteria) m_lines << criterionLine(c);
    m_lines << kDelimiter;
}

// Always writes eight values, with the match type as a decimal number and the flags as True or
// False. Text values are flattened by oneLine so the line keeps exactly seven tabs.
QString criterionLine(const FilterCriterion& c) {
    auto yesNo = [](bool b) { return b ? u"True"_qs : u"False"_qs; };
    return QStringList{oneLine(c.label),       oneLine(c.field),    QString::number(c.matchType),
                       oneLine(c.value),       oneLine(c.minimum),  oneLine(c.maximum),
                       yesNo(c.caseSensitive), yesNo(c.nonMatching)}
        .join(u'\t');
}

// "Name\tCity\t2\tBoston\t\t\tFalse" holds 7 values and gives field "City", match type 2 and not
// case sensitive, while nonMatching keeps its default. Field, match type and flags are trimmed;
// label, value, minimum and maximum are kept as they are. The first check that fails sets the
// reason.
std::optional<FilterCriterion> parseCriterionLine(const QString& line, QString* reason) {
    auto fail = [&](const QString& why) -> std::optional<FilterCriterion> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    const QStringList v = line.split(u'\t');
    if (v.size() != 7 && v.size() != 8)
        return fail(u"it holds "_qs + QString::number(v.size()) + u" values where 7 or 8 are expected"_qs);
    FilterCriterion c;
    c.label = v[0];
    c.field = v[1].trimmed();
    if (c.field.isEmpty()) return fail(u"it names no field"_qs);
    bool ok = false;
    c.matchType = v[2].trimmed().toInt(&ok);
    if (!ok || c.matchType < FilterCriterion::AtStart || c.matchType > FilterCriterion::NoMatch)
        return fail(u"the match type \""_qs + v[2] + u"\" is not a number from 0 to 5"_qs);
    c.value = v[3];
    c.minimum = v[4];
    c.maximum = v[5];
    const auto cs = flag(v[6].trimmed());
    if (!cs) return fail(u"\""_qs + v[6] + u"\" is not True or False"_qs);
    c.caseSensitive = *cs;
    if (v.size() == 8) {
        const auto non = flag(v[7].trimmed());
        if (!non) return fail(u"\""_qs + v[7] + u"\" is not True or False"_qs);
        c.nonMatching = *non;
    }
    return c;
}

QString filterFolder(const QString& setting, const Home& home) {
    // Matches "C:", "c:\" and "D:/", meaning a drive letter with at most one separator.
    static const QRegularExpression driveOnly(u"^[A-Za-z]:[\\\\/]?$"_qs);
    const QString s = setting.trimmed();
    if (s.isEmpty() || driveOnly.match(s).hasMatch()) return QFileInfo(Home::userStorePath()).absolutePath();
    // Backslashes become slashes and the path is resolved against the home directory, so
    // "Filters\Mine" with home /h gives /h/Filters/Mine. An absolute path is kept, and cleanPath
    // removes "." and "..".
    return QDir::cleanPath(QDir(home.dir()).absoluteFilePath(QString(s).replace(u'\\', u'/')));
}

bool saveFilterAs(Ui& ui, const QString& path, const FilterCriteria& criteria) {
    const std::optional<QString> typed = ui.inputBox(u"Filter Name"_qs, u"Name of Filter?"_qs);
    // Cancel and a blank or whitespace-only name both end with nothing saved and no message.
    const QString name = typed ? oneLine(*typed).trimmed() : QString();
    if (name.isEmpty()) return false;
    if (name == kDelimiter) {
        ui.appMessage(u"A filter cannot be named "_qs + kDelimiter + u'.', MsgKind::Information);
        return false;
    }
    // The file is read again so the other filters in it are kept. A read error stops before any
    // write, so an unreadable file is not replaced.
    SavedFilterFile file(path);
    if (!file.read()) {
        ui.appMessage(file.error(), MsgKind::Error);
        return false;
    }
    // On Yes every filter of that name is removed and the new one is appended, so an overwritten
    // filter moves to the end of the list.
    if (file.contains(name)) {
        if (ui.ask(u"\""_qs + name + u"\" already exists.  Overwrite?"_qs, MsgIcon::Warning,
                   MsgButtons::YesNo) != MsgButton::Yes)
            return false;
        file.remove(name);
    }
    file.append(name, criteria);
    if (!file.write()) {
        ui.appMessage(file.error(), MsgKind::Error);
        return false;
    }
    return true;
}

std::optional<FilterCriteria> loadFilter(Ui& ui, const QString& path, const FilterPicker& pick) {
    SavedFilterFile file(path);
    if (!file.read()) {
        ui.appMessage(file.error(), MsgKind::Error);
        return std::nullopt;
    }
    const QStringList names = file.names();
    if (names.isEmpty()) {
        ui.appMessage(u"You do not have any saved filters."_qs, MsgKind::Information);
        return std::nullopt;
    }
    const std::optional<FilterPick> picked = pick(names);
    if (!picked) return std::nullopt;
    // Every listed name missing from kept is removed. A name stored twice is removed whole on its
    // first pass, and the second pass finds nothing more to remove.
    const QSet<QString> kept(picked->kept.begin(), picked->kept.end());
    bool removed = false;
    for (const QString& n : names)
        if (!kept.contains(n)) {
            file.remove(n);
            removed = true;
        }
    // Deletions are written before anything is loaded, so they last even when no filter is
    // selected. The file is rewritten only when something was removed.
    if (removed && !file.write()) {
        ui.appMessage(file.error(), MsgKind::Error);
        return std::nullopt;
    }
    // A name that was selected and then deleted in the same dialog loads nothing.
    if (picked->selected.isEmpty() || !kept.contains(picked->selected)) return std::nullopt;
    QStringList problems;
    FilterCriteria criteria = file.criteria(picked->selected, &problems);
    // The criteria that could be read are still returned; the bad lines are listed together in one
    // warning.
    if (!problems.isEmpty())
        ui.appMessage(u"Some lines of the saved filter \""_qs + picked->selected +
                          u"\" could not be read and were left out:\n"_qs + problems.join(u'\n'),
                      MsgKind::Warning);
    return criteria;
}

}  // namespace trelvax
