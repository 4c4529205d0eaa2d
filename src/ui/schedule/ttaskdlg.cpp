/*
 * Edits one planner task in a modal dialog. The constructor copies the task into the widgets and
 * splits its single due date-time into a "Due on" date and an optional "at" time. task() rebuilds
 * a PlannerTask from the widgets on top of the copy it was given. accept() saves that result
 * through the store, passing the original only for tasks that already exist. The Delete button
 * exists only for such tasks; it asks for confirmation, deletes through the store and marks the
 * dialog as deleted.
 */
#include "ttaskdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "plannerstore.h"
#include "ui.h"

namespace trelvax {

TTaskDlg::TTaskDlg(PlannerStore& store, const PlannerTask& task, QWidget* parent)
    : QDialog(parent), m_store(store), m_task(task) {
    setObjectName(u"TTaskDlg"_qs);
    // A recordId of 0 marks a task that has not been stored yet.
    setWindowTitle(task.recordId == 0 ? u"New Task"_qs : u"Task"_qs);
    // m_original is set only for stored tasks. It enables Delete and is passed to saveTask; new
    // tasks pass nullptr instead.
    if (task.recordId != 0) m_original = task;
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_description = new QLineEdit(task.description, this);
    m_description->setObjectName(u"TaskDescription"_qs);
    m_description->setMaxLength(255);
    form->addRow(u"Description:"_qs, m_description);

    m_hasDue = new QCheckBox(u"Due on"_qs, this);
    m_hasDue->setObjectName(u"TaskHasDue"_qs);
    m_dueDate = new QDateEdit(this);
    m_dueDate->setObjectName(u"TaskDueDate"_qs);
    m_dueDate->setCalendarPopup(true);
    m_dueDate->setDisplayFormat(u"M/d/yyyy"_qs);
    m_hasTime = new QCheckBox(u"at"_qs, this);
    m_hasTime->setObjectName(u"TaskHasTime"_qs);
    m_dueTime = new QTimeEdit(this);
    m_dueTime->setObjectName(u"TaskDueTime"_qs);
    m_dueTime->setDisplayFormat(u"h:mm AP"_qs);
    auto* due = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_hasDue, m_dueDate, m_hasTime, m_dueTime})
        due->addWidget(w);
    due->addStretch(1);
    form->addRow(u"Due:"_qs, due);

    m_priority = new QComboBox(this);
    m_priority->setObjectName(u"TaskPriority"_qs);
    for (int p = kTaskLow; p <= kTaskHigh; ++p) m_priority->addItem(taskPriorityName(p), p);
    // The priority is clamped into kTaskLow..kTaskHigh, the same range the items were added for,
    // so findData always finds one.
    m_priority->setCurrentIndex(m_priority->findData(std::clamp(task.priority, kTaskLow, kTaskHigh)));
    form->addRow(u"Priority:"_qs, m_priority);
    m_category = new QComboBox(this);
    m_category->setObjectName(u"TaskCategory"_qs);
    m_category->addItems(eventCategoryNames());
    // Out-of-range stored categories select the nearest end of the category list.
    m_category->setCurrentIndex(std::clamp(task.category, 0, int(eventCategoryNames().size()) - 1));
    form->addRow(u"Category:"_qs, m_category);
    m_complete = new QCheckBox(u"Completed"_qs, this);
    m_complete->setObjectName(u"TaskComplete"_qs);
    m_complete->setChecked(task.complete);
    form->addRow(QString(), m_complete);
    m_details = new QPlainTextEdit(task.details, this);
    m_details->setObjectName(u"TaskDetails"_qs);
    form->addRow(u"Details:"_qs, m_details);
    if (task.createdOn.isValid())
        form->addRow(u"Created:"_qs, new QLabel(task.createdOn.toString(u"M/d/yyyy h:mm AP"_qs), this));
    lay->addLayout(form);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (m_original) {
        QPushButton* del = box->addButton(u"&Delete"_qs, QDialogButtonBox::DestructiveRole);
        del->setObjectName(u"TaskDelete"_qs);
        connect(del, &QPushButton::clicked, this, &TTaskDlg::deleteTask);
    }
    lay->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &TTaskDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TTaskDlg::reject);

    // Due at midnight means due that day, without a time.
    const bool hasDue = task.dueDate.isValid();
    // A due value of 3/5 00:00 ticks "Due on" only, while 3/5 14:30 ticks both boxes. An invalid
    // due value ticks neither.
    const bool hasTime = hasDue && task.dueDate.time() != QTime(0, 0);
    m_hasDue->setChecked(hasDue);
    // Without a due date the editors preset to today and 9:00, so ticking a box starts from those
    // values.
    m_dueDate->setDate(hasDue ? task.dueDate.date() : QDate::currentDate());
    m_hasTime->setChecked(hasTime);
    m_dueTime->setTime(hasTime ? task.dueDate.time() : QTime(9, 0));
    // The date editor and the time box follow "Due on". The time editor needs both boxes ticked.
    auto sync = [this] {
        m_dueDate->setEnabled(m_hasDue->isChecked());
        m_hasTime->setEnabled(m_hasDue->isChecked());
        m_dueTime->setEnabled(m_hasDue->isChecked() && m_hasTime->isChecked());
    };
    connect(m_hasDue, &QCheckBox::toggled, this, sync);
    connect(m_hasTime, &QCheckBox::toggled, this, sync);
    sync();
    // Widens the dialog by 80 pixels beyond its size hint.
    resize(sizeHint().width() + 80, sizeHint().height());
}

PlannerTask TTaskDlg::task() const {
    // Starting from m_task carries over every field the dialog does not show.
    PlannerTask t = m_task;
    t.description = m_description->text().trimmed();
    t.details = m_details->toPlainText();
    // Three cases: no due box gives an invalid date-time; a ticked time box gives date plus time;
    // otherwise the due value is midnight of the chosen date.
    t.dueDate = !m_hasDue->isChecked()   ? QDateTime()
                : m_hasTime->isChecked() ? QDateTime(m_dueDate->date(), m_dueTime->time())
                                         : m_dueDate->date().startOfDay();
    t.priority = m_priority->currentData().toInt();
    t.category = m_category->currentIndex();
    // When the box is left as loaded, completedOn keeps its stored value.
    if (m_complete->isChecked() != m_task.complete) t.completedOn = {};  // stamped when saved
    t.complete = m_complete->isChecked();
    return t;
}

void TTaskDlg::accept() {
    PlannerTask t = task();
    switch (m_store.saveTask(t, m_original ? &*m_original : nullptr)) {
        case PlannerStore::SaveResult::Saved:
            // m_task keeps the saved copy, so task() read after exec starts from it.
            m_task = t;
            QDialog::accept();
            return;
        case PlannerStore::SaveResult::Gone:
            // Gone closes the dialog as rejected.
            reject();
            return;
        // Any other result keeps the dialog open so the user can correct the entry or cancel.
        default:
            return;
    }
}

void TTaskDlg::deleteTask() {
    if (m_store.ui().appMessage(u"Delete this task?"_qs, MsgKind::OkCancel) != MsgButton::Ok) return;
    // If the store fails to delete, the dialog stays open and deleted() stays false.
    if (!m_store.deleteTask(m_task)) return;
    // Both a delete and a save close with Accepted; deleted() is how a caller tells them apart.
    m_deleted = true;
    QDialog::accept();
}

}  // namespace trelvax
