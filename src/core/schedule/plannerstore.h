#pragma once

#include <QDate>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "plannertypes.h"

namespace trelvax {

class Database;
class PlannerRows;
class Ui;

// The schedule store: the sales persons as owners of a calendar and a task list, and the events
// and tasks of the owner shown. It keeps the owner's events of the days around the date shown in
// memory (kDayBuffer days either side, and whatever a view asks for beyond that), so views paint
// from memory; tasks are read whole, at most kTaskListLimit of them.
//
// Writes go straight to the tables in short transactions; an update first checks that nobody
// changed the row meanwhile. Problems are shown through the Ui in the user's words.
class PlannerStore : public QObject {
    Q_OBJECT
public:
    PlannerStore(Database& db, Ui& ui, QObject* parent = nullptr);
    ~PlannerStore() override;

    Database& database() const { return m_db; }
    Ui& ui() const { return m_ui; }

    // --- owners
    // The sales persons, in name order; read when first asked for.
    const QList<PlannerResource>& resources();
    bool reloadResources();
    int resourceId() const { return m_resourceId; }
    // The owner shown; a nameless one when the ID is not (or no longer) a sales person's.
    PlannerResource resource();
    void setResourceId(int id);
    // The owner of a sales person: by resource number, else by name (the communications grid and
    // the quote editor know only the name). Keeps the number as given when neither is found.
    void selectOwner(int resourceId, const QString& name);

    // The owner named by its schedule number or by the sales person's ID ("12", "jd").
    std::optional<PlannerResource> findOwner(const QString& numberOrSpid);

    // --- the date shown and the events around it
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    // Events of the owner shown that touch the days first..last, by start (all-day ones of a day
    // first). Served from memory; reads the store when the days are not buffered.
    QList<PlannerEvent> events(const QDate& first, const QDate& last);
    QList<PlannerEvent> eventsOn(const QDate& day) { return events(day, day); }
    // The days held in memory (invalid before the first read) and how often they were read.
    QDate bufferFirst() const { return m_bufFirst; }
    QDate bufferLast() const { return m_bufLast; }
    int bufferLoads() const { return m_loads; }

    enum class SaveResult { Saved, Invalid, Conflict, Gone, Failed };
    // Adds (recordId 0) or updates an event of its resourceId (0: the owner shown). `original` is
    // the event as it was read; when the row was changed since, the user is asked whether to save
    // over it (Conflict when not). Every refusal has been shown.
    SaveResult saveEvent(PlannerEvent& event, const PlannerEvent* original = nullptr);
    bool deleteEvent(const PlannerEvent& event);

    // --- tasks of the owner shown, in list order
    const QList<PlannerTask>& tasks();
    SaveResult saveTask(PlannerTask& task, const PlannerTask* original = nullptr);
    bool deleteTask(const PlannerTask& task);

    // --- reminders of the owner shown
    // Events whose reminder is due at `now`, read from the store (not the buffer).
    QList<PlannerEvent> dueReminders(const QDateTime& now);
    // Dismissing clears the reminder; snoozing brings it back at `until`.
    bool dismissReminder(const PlannerEvent& event);
    bool snoozeReminder(const PlannerEvent& event, const QDateTime& until);

    // Forgets what is in memory (another workstation or another part of the program wrote).
    void refresh();
    void refreshTasks();

Q_SIGNALS:
    void resourcesChanged();
    void resourceChanged(int resourceId);
    void dateChanged(const QDate& date);
    void eventsChanged();
    void tasksChanged();

private:
    bool loadBuffer(const QDate& first, const QDate& last);
    bool loadTasks();
    // Runs a write, offering to try again while another workstation holds the store; shows
    // `what` and the store's message when it fails.
    bool write(const QString& what, const std::function<bool()>& run);
    // Asks whether to save over a row changed elsewhere; shows that it is gone.
    SaveResult changedElsewhere(bool gone, const QString& kind);
    // Reads one row by RecordID inside the caller's transaction; false when the read failed,
    // `found` false when the row is gone.
    bool readEvent(int recordId, PlannerEvent* out, bool* found);
    bool readTask(int recordId, PlannerTask* out, bool* found);
    void putInBuffer(const PlannerEvent& e);
    void dropFromBuffer(int recordId);

    Database& m_db;
    Ui& m_ui;
    std::unique_ptr<PlannerRows> m_rows;
    QList<PlannerResource> m_resources;
    bool m_resourcesRead = false;
    int m_resourceId = 0;
    QDate m_date;
    QDate m_bufFirst, m_bufLast;
    QList<PlannerEvent> m_buffer;  // by start
    int m_loads = 0;
    QList<PlannerTask> m_tasks;
    bool m_tasksRead = false;
};

}  // namespace trelvax
