#pragma once

#include <QDialog>
#include <optional>

#include "plannertypes.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

namespace trelvax {

class PlannerStore;

// "Task": adds or edits one task of the task list shown; OK saves through the store and stays open
// when the store refuses; "Delete" removes an existing task.
class TTaskDlg : public QDialog {
    Q_OBJECT
public:
    TTaskDlg(PlannerStore& store, const PlannerTask& task, QWidget* parent = nullptr);

    PlannerTask task() const;
    bool deleted() const { return m_deleted; }

    QLineEdit* descriptionEdit() const { return m_description; }
    QCheckBox* dueBox() const { return m_hasDue; }
    QDateEdit* dueDateEdit() const { return m_dueDate; }
    QCheckBox* dueTimeBox() const { return m_hasTime; }
    QTimeEdit* dueTimeEdit() const { return m_dueTime; }
    QComboBox* priorityBox() const { return m_priority; }
    QComboBox* categoryBox() const { return m_category; }
    QCheckBox* completeBox() const { return m_complete; }
    QPlainTextEdit* detailsEdit() const { return m_details; }

    void accept() override;

private:
    void deleteTask();

    PlannerStore& m_store;
    PlannerTask m_task;
    std::optional<PlannerTask> m_original;
    bool m_deleted = false;
    QLineEdit* m_description;
    QCheckBox* m_hasDue;
    QDateEdit* m_dueDate;
    QCheckBox* m_hasTime;
    QTimeEdit* m_dueTime;
    QComboBox* m_priority;
    QComboBox* m_category;
    QCheckBox* m_complete;
    QPlainTextEdit* m_details;
};

}  // namespace trelvax
