#pragma once

#include <QDialog>
#include <QList>

#include "plannertypes.h"

class QComboBox;
class QTimer;
class QTreeWidget;

namespace trelvax {

class PlannerStore;
class ReminderSound;

// "Reminders": the events whose reminder is due, shown without stopping the work at hand. Each
// can be dismissed, put off ("Snooze") or opened.
class TReminderDlg : public QDialog {
    Q_OBJECT
public:
    explicit TReminderDlg(PlannerStore& store, QWidget* parent = nullptr);

    // Shows the reminders; returns how many were not shown before.
    int setReminders(const QList<PlannerEvent>& due);
    const QList<PlannerEvent>& reminders() const { return m_due; }
    QTreeWidget* list() const { return m_list; }
    QComboBox* snoozeBox() const { return m_snooze; }

    void dismissSelected();
    void dismissAll();
    void snoozeSelected(const QDateTime& now = QDateTime::currentDateTime());

Q_SIGNALS:
    void openEventRequested(const PlannerEvent& event);

private:
    QList<PlannerEvent> selected() const;
    void drop(const QList<PlannerEvent>& events);

    PlannerStore& m_store;
    QList<PlannerEvent> m_due;
    QTreeWidget* m_list;
    QComboBox* m_snooze;
};

// Looks every half minute for reminders of the schedule shown that are due, shows them and plays
// "reminder.wav" when a new one comes up.
class TReminderClock : public QObject {
    Q_OBJECT
public:
    TReminderClock(PlannerStore& store, const QString& soundFile, QWidget* dialogParent);
    ~TReminderClock() override;

    void start();
    void stop();
    // One look at `now` (the timer's tick; tests give their own time).
    void check(const QDateTime& now = QDateTime::currentDateTime());
    TReminderDlg* dialog() const { return m_dialog; }
    int soundsPlayed() const { return m_sounds; }

Q_SIGNALS:
    void openEventRequested(const PlannerEvent& event);

private:
    PlannerStore& m_store;
    QString m_soundFile;
    QWidget* m_parent;
    QTimer* m_timer;
    ReminderSound* m_sound;
    TReminderDlg* m_dialog = nullptr;
    int m_sounds = 0;
};

}  // namespace trelvax
