#pragma once

#include <QDate>
#include <QWidget>

#include "plannertypes.h"

class QComboBox;
class QLabel;
class QSlider;

namespace trelvax {

class PlannerStore;
class TDayView;
class TMonthView;
class TReminderClock;
class TTaskList;
class TTrelvaxDM;

// The "Schedule" sub-page of the Activities page: the sales person's day view, month view and
// task list over the planner store, the "Sales Person:" chooser, "Days To Show:", the reminder
// clock, and calendar files in and out.
class TSchedulePage : public QWidget {
    Q_OBJECT
public:
    // `soundFile`: the reminder sound, played when present.
    TSchedulePage(TTrelvaxDM& dm, const QString& soundFile, QWidget* parent = nullptr);

    PlannerStore& store() const;
    QComboBox* salesPersonBox() const { return m_salesPerson; }
    QSlider* daysSlider() const { return m_days; }
    TDayView* dayView() const { return m_dayView; }
    TMonthView* monthView() const { return m_monthView; }
    TTaskList* taskList() const { return m_taskList; }
    TReminderClock* reminders() const { return m_reminders; }
    // The date selected in the month view, where the schedule print starts.
    QDate selectedDate() const;

public Q_SLOTS:
    void addEvent(const QDateTime& start, bool allDay);
    void editEvent(const PlannerEvent& event);
    void deleteEvent(const PlannerEvent& event);
    void addTask();
    void editTask(const PlannerTask& task);
    void deleteTask(const PlannerTask& task);
    void exportCalendar();
    void importCalendar();
    void showToday();

private:
    void fillSalesPersons();
    void showResource();

    TTrelvaxDM& m_dm;
    QComboBox* m_salesPerson;
    QSlider* m_days;
    QLabel* m_daysLabel;
    TDayView* m_dayView;
    TMonthView* m_monthView;
    TTaskList* m_taskList;
    TReminderClock* m_reminders;
    bool m_remindersOn = false;
};

}  // namespace trelvax
