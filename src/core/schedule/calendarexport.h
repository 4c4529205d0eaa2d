#pragma once

#include <QDateTime>
#include <QString>

class QIODevice;

namespace trelvax {

class TTrelvaxDM;
struct PlannerEvent;
struct PlannerTask;

struct CalendarExportOptions {
    int resourceId = 0;
    QDateTime stamp;  // DTSTAMP of every entry; now when empty
};

// Writes a sales person's events and to-dos as an iCalendar (RFC 5545) file, so that the schedule
// shows in phone and desktop calendars. Timed events are written in UTC, all-day events and tasks
// due on a day as dates. Each entry keeps one identity (UID) for its row, so a calendar that
// reads the file again updates instead of doubling.
class CalendarExport {
public:
    explicit CalendarExport(TTrelvaxDM& dm) : m_dm(dm) {}

    // False when the schedule could not be read or the device not written (shown through the Ui).
    bool write(const CalendarExportOptions& options, QIODevice& out);
    // The file is replaced only once it has been written whole. Refuses a resource that is not a
    // sales person's.
    bool writeFile(const CalendarExportOptions& options, const QString& path);

    int events() const { return m_events; }
    int tasks() const { return m_tasks; }

    // The identity of a row made here: "trelvax-event-{RecordID}-{store}"; a row imported from a
    // calendar file keeps the identity it came with.
    static QString eventUid(const PlannerEvent& e, const QString& storeId);
    static QString taskUid(const PlannerTask& t, const QString& storeId);
    // The RecordID of one of our own identities of this store and kind ("event", "task"); 0 when
    // it is someone else's.
    static int ownRecordId(const QString& uid, const QString& kind, const QString& storeId);

private:
    TTrelvaxDM& m_dm;
    int m_events = 0;
    int m_tasks = 0;
};

}  // namespace trelvax
