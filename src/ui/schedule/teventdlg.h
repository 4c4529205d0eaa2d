#pragma once

#include <QDialog>
#include <optional>

#include "plannertypes.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTimeEdit;

namespace trelvax {

class PlannerStore;

// "Event": adds or edits one event of the schedule shown. OK saves through the store and stays
// open when the store refuses (the reason has been shown); "Delete" removes an existing event.
class TEventDlg : public QDialog {
    Q_OBJECT
public:
    TEventDlg(PlannerStore& store, const PlannerEvent& event, QWidget* parent = nullptr);

    // The event as the fields now describe it.
    PlannerEvent event() const;
    bool deleted() const { return m_deleted; }

    QLineEdit* descriptionEdit() const { return m_description; }
    QLineEdit* locationEdit() const { return m_location; }
    QComboBox* categoryBox() const { return m_category; }
    QDateEdit* startDateEdit() const { return m_startDate; }
    QTimeEdit* startTimeEdit() const { return m_startTime; }
    QDateEdit* endDateEdit() const { return m_endDate; }
    QTimeEdit* endTimeEdit() const { return m_endTime; }
    QCheckBox* allDayBox() const { return m_allDay; }
    QCheckBox* reminderBox() const { return m_alarm; }
    QSpinBox* reminderAdvance() const { return m_advance; }
    QComboBox* reminderUnit() const { return m_unit; }
    QPlainTextEdit* notesEdit() const { return m_notes; }

    void accept() override;

private:
    void startMoved();
    void allDayToggled(bool on);
    void deleteEvent();

    PlannerStore& m_store;
    PlannerEvent m_event;
    std::optional<PlannerEvent> m_original;  // as read, for an existing event
    QDateTime m_lastStart;
    bool m_deleted = false;
    QLineEdit* m_description;
    QLineEdit* m_location;
    QComboBox* m_category;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
    QCheckBox* m_allDay;
    QCheckBox* m_alarm;
    QSpinBox* m_advance;
    QComboBox* m_unit;
    QPlainTextEdit* m_notes;
};

}  // namespace trelvax
