#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "plannertypes.h"

namespace trelvax {

class TTrelvaxDM;

struct CalendarImportResult {
    bool ok = false;
    int eventsAdded = 0;
    int eventsUpdated = 0;
    int tasksAdded = 0;
    int tasksUpdated = 0;
    int repeating = 0;  // repeating events taken for their first date only
    int left = 0;       // cancelled events and changed single dates of repeating events, left out
    QString message;    // what the user was told
};

// Reads an iCalendar file into one sales person's schedule: its events (VEVENT) and to-dos
// (VTODO). An entry whose identity (UID) is already in that schedule updates that row instead of
// adding another. The whole file is checked before anything is written, and everything is
// written in one transaction: a file with one bad entry imports nothing.
class CalendarImport {
public:
    explicit CalendarImport(TTrelvaxDM& dm) : m_dm(dm) {}

    // Imports into the resource and tells the user the outcome (or the problem) through the Ui.
    CalendarImportResult run(const QString& path, int resourceId);

    struct Parsed {
        QList<PlannerEvent> events;
        QList<PlannerTask> tasks;
        int repeating = 0;
        int left = 0;
    };
    // The entries of a calendar stream, checked; nothing and the problem (naming its line) when
    // the stream is not a calendar or an entry is unsound.
    static std::optional<Parsed> read(const QByteArray& data, QString* error);

private:
    bool write(Parsed& parsed, int resourceId, CalendarImportResult& r);

    TTrelvaxDM& m_dm;
};

}  // namespace trelvax
