#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "filtercriteria.h"

namespace trelvax {

class Home;
class Ui;

// A page's saved-filter file: for each filter a line with its name, one line per criterion
// (label, field, match type, value, minimum, maximum, case sensitive, non-matching, separated by
// tabs; the eighth value may be missing) and a line "///". Lines this program does not write are
// kept as they are.
class SavedFilterFile {
public:
    explicit SavedFilterFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    // A missing file reads as an empty one. False, with error(), when the file cannot be read.
    bool read();
    // Writes the whole file (CR LF line ends, Windows-1252), replacing it only once complete.
    bool write();
    const QString& error() const { return m_error; }

    // The names, from the top: empty lines are skipped, a line is a name, the lines up to and
    // including the next "///" belong to it.
    QStringList names() const;
    bool contains(const QString& name) const { return names().contains(name); }
    // The criteria of the first filter of that name. Lines that cannot be read are left out and
    // described in `problems` ("line 7: ...").
    FilterCriteria criteria(const QString& name, QStringList* problems = nullptr) const;
    // Removes every filter of that name: its name line and its lines up to and including "///".
    void remove(const QString& name);
    void append(const QString& name, const FilterCriteria& criteria);

private:
    struct Entry {
        QString name;
        qsizetype first, last;  // line numbers, last included
    };
    QList<Entry> entries() const;

    QString m_path;
    QStringList m_lines;
    QString m_error;
};

// One criterion as a line of the file, and back. A line with seven values is not non-matching;
// nullopt, with the reason, when the line is not a criterion.
QString criterionLine(const FilterCriterion& c);
std::optional<FilterCriterion> parseCriterionLine(const QString& line, QString* reason = nullptr);

// The folder of the saved-filter files, from the per-user setting "Filters"/"Location". A drive
// letter alone ("C:", the setting's default) and an empty setting mean the user's own settings
// folder; a relative folder lies in the home.
QString filterFolder(const QString& setting, const Home& home);

// The Save command: asks "Name of Filter?" and whether to overwrite a filter of that name, then
// writes the criteria under it. False when nothing was saved.
bool saveFilterAs(Ui& ui, const QString& path, const FilterCriteria& criteria);

// What the "Select Filter" list gives back on OK: the names still listed and the one selected
// (empty when none is).
struct FilterPick {
    QStringList kept;
    QString selected;
};
// Shows the names; nullopt on Cancel.
using FilterPicker = std::function<std::optional<FilterPick>(const QStringList& names)>;

// The Load command: says so when there are no saved filters, lets the user pick one, removes the
// filters whose names were deleted from the list, and returns the criteria of the filter picked
// (nullopt when none is to be loaded). Lines that cannot be read are reported and left out.
std::optional<FilterCriteria> loadFilter(Ui& ui, const QString& path, const FilterPicker& pick);

}  // namespace trelvax
