/*
 * Builds the add/edit dialog for one planner event. The constructor lays out the fields, fills
 * them from the event it is given, and only then connects the change handlers, so filling the
 * fields does not trigger them. While the dialog is open, startMoved shifts the end by as much as
 * the start moves, and allDayToggled hides the time fields. On OK, event() rebuilds a PlannerEvent
 * from a copy of the one given, and accept() hands it to the store's saveEvent along with the
 * event as first read; the store's answer decides whether the dialog closes. Delete asks for
 * confirmation first, then removes the event through the store.
 */
#include "teventdlg.h"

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
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "plannerstore.h"
#include "ui.h"

namespace trelvax {

namespace {
// Date field used for both start and end, in month/day/year form without leading zeros (3/9/2024),
// with a calendar popup.
QDateEdit* dateEdit(QWidget* parent, const QString& name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"M/d/yyyy"_qs);
    return d;
}
// Time field in 12-hour form with an AM/PM marker, such as 2:05 PM.
QTimeEdit* timeEdit(QWidget* parent, const QString& name) {
    auto* t = new QTimeEdit(parent);
    t->setObjectName(name);
    t->setDisplayFormat(u"h:mm AP"_qs);
    return t;
}
}  // namespace

TEventDlg::TEventDlg(PlannerStore& store, const PlannerEvent& event, QWidget* parent)
    : QDialog(parent), m_store(store), m_event(event) {
    setObjectName(u"TEventDlg"_qs);
    // A recordId of 0 marks a new event. Such an event gets the "New Event" title and no
    // m_original, so it has no Delete button and saveEvent receives a null original.
    setWindowTitle(event.recordId == 0 ? u"New Event"_qs : u"Event"_qs);
    if (event.recordId != 0) m_original = event;
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_description = new QLineEdit(event.description, this);
    m_description->setObjectName(u"EventDescription"_qs);
    m_description->setMaxLength(255);
    m_location = new QLineEdit(event.location, this);
    m_location->setObjectName(u"EventLocation"_qs);
    m_location->setMaxLength(100);
    m_category = new QComboBox(this);
    m_category->setObjectName(u"EventCategory"_qs);
    m_category->addItems(eventCategoryNames());
    // Out-of-range categories still select an entry: with five names, category 9 selects index 4
    // and -1 selects index 0.
    m_category->setCurrentIndex(std::clamp(event.category, 0, int(eventCategoryNames().size()) - 1));
    form->addRow(u"Description:"_qs, m_description);
    form->addRow(u"Location:"_qs, m_location);
    form->addRow(u"Category:"_qs, m_category);

    m_startDate = dateEdit(this, u"EventStartDate"_qs);
    m_startTime = timeEdit(this, u"EventStartTime"_qs);
    m_endDate = dateEdit(this, u"EventEndDate"_qs);
    m_endTime = timeEdit(this, u"EventEndTime"_qs);
    m_allDay = new QCheckBox(u"All day event"_qs, this);
    m_allDay->setObjectName(u"EventAllDay"_qs);
    // Lays out two or three widgets side by side, with a trailing stretch so they stay packed to
    // the left.
    auto row = [this](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        if (c) h->addWidget(c);
        h->addStretch(1);
        return h;
    };
    form->addRow(u"Starts:"_qs, row(m_startDate, m_startTime, m_allDay));
    form->addRow(u"Ends:"_qs, row(m_endDate, m_endTime));

    m_alarm = new QCheckBox(u"Remind me"_qs, this);
    m_alarm->setObjectName(u"EventReminder"_qs);
    m_advance = new QSpinBox(this);
    m_advance->setObjectName(u"EventReminderAdvance"_qs);
    m_advance->setRange(0, 999);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(u"EventReminderUnit"_qs);
    m_unit->addItems({u"minutes before"_qs, u"hours before"_qs, u"days before"_qs});
    form->addRow(u"Reminder:"_qs, row(m_alarm, m_advance, m_unit));
    m_notes = new QPlainTextEdit(event.notes, this);
    m_notes->setObjectName(u"EventNotes"_qs);
    form->addRow(u"Notes:"_qs, m_notes);
    lay->addLayout(form);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only an event that already exists can be deleted.
    if (m_original) {
        QPushButton* del = box->addButton(u"&Delete"_qs, QDialogButtonBox::DestructiveRole);
        del->setObjectName(u"EventDelete"_qs);
        connect(del, &QPushButton::clicked, this, &TEventDlg::deleteEvent);
    }
    lay->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &TEventDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TEventDlg::reject);

    // The fields show the event; an all-day event's last day is the day before its end.
    m_startDate->setDate(event.start.date());
    m_startTime->setTime(event.start.time());
    m_endDate->setDate(event.allDay ? event.lastDay() : event.end.date());
    m_endTime->setTime(event.end.time());
    m_allDay->setChecked(event.allDay);
    // The toggled connection is made further down, so this call hides the time fields of an
    // all-day event by hand.
    allDayToggled(event.allDay);
    m_alarm->setChecked(event.alarmSet);
    m_advance->setValue(event.alarmAdvance);
    m_unit->setCurrentIndex(int(event.alarmUnit));
    m_advance->setEnabled(event.alarmSet);
    m_unit->setEnabled(event.alarmSet);
    // This is the start that startMoved measures its first shift from. It must be read after the
    // fields are filled, or the first edit would shift the end by the whole distance from an empty
    // time.
    m_lastStart = QDateTime(m_startDate->date(), m_startTime->time());
    connect(m_alarm, &QCheckBox::toggled, m_advance, &QWidget::setEnabled);
    connect(m_alarm, &QCheckBox::toggled, m_unit, &QWidget::setEnabled);
    connect(m_allDay, &QCheckBox::toggled, this, &TEventDlg::allDayToggled);
    connect(m_startDate, &QDateEdit::dateChanged, this, &TEventDlg::startMoved);
    connect(m_startTime, &QTimeEdit::timeChanged, this, &TEventDlg::startMoved);
    // The dialog is 80 px wider than its size hint, which gives the text fields more room.
    resize(sizeHint().width() + 80, sizeHint().height());
}

// Example: the start goes from 9:00 to 10:30, so moved is 5400 s and an end of 10:00 becomes
// 11:30; an end pushed past midnight also changes the end date. Because m_lastStart is updated on
// every change, each edit is measured from the previous start, not from the event's first start.
void TEventDlg::startMoved() {
    // The end moves with the start, keeping the length.
    const QDateTime start(m_startDate->date(), m_startTime->time());
    const qint64 moved = m_lastStart.secsTo(start);
    m_lastStart = start;
    const QDateTime end = QDateTime(m_endDate->date(), m_endTime->time()).addSecs(moved);
    // The end fields' own change signals are blocked while their date and time are set here.
    const QSignalBlocker b1(m_endDate), b2(m_endTime);
    m_endDate->setDate(end.date());
    m_endTime->setTime(end.time());
}

void TEventDlg::allDayToggled(bool on) {
    m_startTime->setVisible(!on);
    m_endTime->setVisible(!on);
}

// Starts from a copy of m_event, so values the form does not show (recordId, snoozeTime and so on)
// carry over unchanged.
PlannerEvent TEventDlg::event() const {
    PlannerEvent e = m_event;
    e.description = m_description->text().trimmed();
    e.location = m_location->text().trimmed();
    e.category = m_category->currentIndex();
    e.allDay = m_allDay->isChecked();
    // For an all-day event the hidden time fields are ignored. The end becomes the start of the
    // day after the last day shown, so an end date of 3/11 is saved as the start of 3/12.
    if (e.allDay) {
        e.start = m_startDate->date().startOfDay();
        e.end = m_endDate->date().addDays(1).startOfDay();
    } else {
        e.start = QDateTime(m_startDate->date(), m_startTime->time());
        e.end = QDateTime(m_endDate->date(), m_endTime->time());
    }
    // e is a copy of m_event at this point, so this is the reminder state before the edit.
    const bool alarmWas = e.alarmSet;
    e.alarmSet = m_alarm->isChecked();
    e.alarmAdvance = m_advance->value();
    e.alarmUnit = AlarmUnit(m_unit->currentIndex());
    // A reminder set again, or for another time, starts afresh.
    if (!e.alarmSet || !alarmWas || e.start != m_event.start || e.alarmAdvance != m_event.alarmAdvance ||
        e.alarmUnit != m_event.alarmUnit)
        e.snoozeTime = {};
    e.notes = m_notes->toPlainText();
    return e;
}

// m_event takes the saved values only on Saved, so later calls to event() start from what was
// stored.
void TEventDlg::accept() {
    PlannerEvent e = event();
    // The event as first read goes to the store; it is null for a new event.
    switch (m_store.saveEvent(e, m_original ? &*m_original : nullptr)) {
        case PlannerStore::SaveResult::Saved:
            m_event = e;
            QDialog::accept();
            return;
        case PlannerStore::SaveResult::Gone:
            // The event is no longer in the store, so the dialog closes as cancelled.
            reject();
            return;
        default:
            return;  // refused and said why: the user goes on editing
    }
}

// Any answer but OK cancels. A failed delete leaves the dialog open with deleted() still false. A
// successful delete closes the dialog through accept, so the caller has to check deleted() to tell
// a deletion from a save.
void TEventDlg::deleteEvent() {
    if (m_store.ui().appMessage(u"Delete this event?"_qs, MsgKind::OkCancel) != MsgButton::Ok) return;
    if (!m_store.deleteEvent(m_event)) return;
    m_deleted = true;
    QDialog::accept();
}

}  // namespace trelvax
