/*
 * Builds the schedule page and routes its work between the views, the dialogs and the planner
 * store. The constructor lays out a toolbar (sales person chooser, days slider, Today, import and
 * export) above a splitter holding the day view on the left and the month view over the task list
 * on the right, all sharing one PlannerStore from the data module. The views only emit add, edit
 * and delete requests. This page answers each one by opening a modal TEventDlg or TTaskDlg, or by
 * confirming and then deleting through the store. Store signals about the resources keep the
 * chooser in step. The reminder clock starts the first time a sales person becomes current.
 */
#include "tschedulepage.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

#include "calendarexport.h"
#include "calendarimport.h"
#include "plannerstore.h"
#include "tdayview.h"
#include "teventdlg.h"
#include "tmonthview.h"
#include "trelvaxdm.h"
#include "treminderdlg.h"
#include "ttaskdlg.h"
#include "ttasklist.h"
#include "ui.h"

namespace trelvax {

TSchedulePage::TSchedulePage(TTrelvaxDM& dm, const QString& soundFile, QWidget* parent)
    : QWidget(parent), m_dm(dm) {
    setObjectName(u"SchedulePage"_qs);
    // Every child view below is handed this same store, so a date or resource change made in one
    // is seen by all.
    PlannerStore& s = dm.planner();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    m_salesPerson = new QComboBox(this);
    m_salesPerson->setObjectName(u"SalesPersonCombo"_qs);
    m_salesPerson->setMinimumContentsLength(18);
    m_days = new QSlider(Qt::Horizontal, this);
    m_days->setObjectName(u"DaysToShow"_qs);
    // One to seven days. The initial value of 1 matches the label's starting text.
    m_days->setRange(1, 7);
    m_days->setValue(1);
    m_days->setPageStep(1);
    m_days->setTickPosition(QSlider::TicksBelow);
    m_days->setTickInterval(1);
    m_days->setFixedWidth(140);
    m_daysLabel = new QLabel(u"1"_qs, this);
    // Reserves the width of "77" so the toolbar does not shift as the number changes.
    m_daysLabel->setMinimumWidth(m_daysLabel->fontMetrics().horizontalAdvance(u"77"_qs));
    auto* today = new QPushButton(u"&Today"_qs, this);
    today->setObjectName(u"TodayBtn"_qs);
    auto* importBtn = new QPushButton(u"&Import Calendar..."_qs, this);
    importBtn->setObjectName(u"ImportCalendarBtn"_qs);
    importBtn->setToolTip(u"Add the events and to-dos of an iCalendar (.ics) file to this schedule"_qs);
    auto* exportBtn = new QPushButton(u"&Export Calendar..."_qs, this);
    exportBtn->setObjectName(u"ExportCalendarBtn"_qs);
    exportBtn->setToolTip(
        u"Write this schedule as an iCalendar (.ics) file for phone and desktop calendars"_qs);
    bar->addWidget(new QLabel(u"Sales Person:"_qs, this));
    bar->addWidget(m_salesPerson);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(u"Days To Show:"_qs, this));
    bar->addWidget(m_days);
    bar->addWidget(m_daysLabel);
    bar->addSpacing(16);
    bar->addWidget(today);
    bar->addStretch(1);
    bar->addWidget(importBtn);
    bar->addWidget(exportBtn);
    lay->addLayout(bar);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(u"ScheduleSplitter"_qs);
    m_dayView = new TDayView(s, split);
    auto* right = new QSplitter(Qt::Vertical, split);
    m_monthView = new TMonthView(s, right);
    m_taskList = new TTaskList(s, right);
    split->addWidget(m_dayView);
    split->addWidget(right);
    // The day view gets 3 parts of the width to the right column's 2. In the right column the
    // month view gets 3 parts of the height to the task list's 2.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    lay->addWidget(split, 1);

    m_reminders = new TReminderClock(s, soundFile, this);

    connect(m_days, &QSlider::valueChanged, this, [this](int n) {
        m_daysLabel->setText(QString::number(n));
        m_dayView->setDays(n);
    });
    // activated fires only on a user's choice, not on the programmatic index changes made in
    // showResource. The item data is the resource id set in fillSalesPersons.
    connect(m_salesPerson, &QComboBox::activated, this,
            [this](int i) { store().setResourceId(m_salesPerson->itemData(i).toInt()); });
    connect(today, &QPushButton::clicked, this, &TSchedulePage::showToday);
    connect(importBtn, &QPushButton::clicked, this, &TSchedulePage::importCalendar);
    connect(exportBtn, &QPushButton::clicked, this, &TSchedulePage::exportCalendar);
    connect(&s, &PlannerStore::resourcesChanged, this, &TSchedulePage::fillSalesPersons);
    connect(&s, &PlannerStore::resourceChanged, this, &TSchedulePage::showResource);
    connect(m_dayView, &TDayView::addEventRequested, this, &TSchedulePage::addEvent);
    connect(m_dayView, &TDayView::editEventRequested, this, &TSchedulePage::editEvent);
    connect(m_dayView, &TDayView::deleteEventRequested, this, &TSchedulePage::deleteEvent);
    // Double-clicking a day in the month view opens a new timed event at 9:00 on that day, which
    // addEvent makes 9:00 to 9:30.
    connect(m_monthView, &TMonthView::dayDoubleClicked, this,
            [this](const QDate& d) { addEvent(QDateTime(d, QTime(9, 0)), false); });
    connect(m_taskList, &TTaskList::addTaskRequested, this, &TSchedulePage::addTask);
    connect(m_taskList, &TTaskList::editTaskRequested, this, &TSchedulePage::editTask);
    connect(m_taskList, &TTaskList::deleteTaskRequested, this, &TSchedulePage::deleteTask);
    // An event opened from a reminder goes through the same edit path as one opened from the day
    // view.
    connect(m_reminders, &TReminderClock::openEventRequested, this, &TSchedulePage::editEvent);
    // Reminders come up once somebody has logged in, for the schedule shown.
    connect(&dm, &TTrelvaxDM::currentSalesPersonChanged, this, [this] {
        // Only the first change starts the clock. Later changes of sales person leave it running
        // as it is.
        if (m_remindersOn) return;
        m_remindersOn = true;
        m_reminders->start();
    });
    // Fills the chooser once at start; later refills come from resourcesChanged.
    fillSalesPersons();
}

PlannerStore& TSchedulePage::store() const {
    return m_dm.planner();
}

QDate TSchedulePage::selectedDate() const {
    return store().date();
}

void TSchedulePage::fillSalesPersons() {
    // The combo's signals are blocked while it is cleared and refilled, so the rebuild reports no
    // index changes.
    const QSignalBlocker block(m_salesPerson);
    m_salesPerson->clear();
    for (const PlannerResource& r : store().resources()) m_salesPerson->addItem(r.name, r.id);
    showResource();
}

void TSchedulePage::showResource() {
    const QSignalBlocker block(m_salesPerson);
    // findData gives -1 when the store's resource id has no item, which leaves the combo with no
    // current entry.
    m_salesPerson->setCurrentIndex(m_salesPerson->findData(store().resourceId()));
}

void TSchedulePage::showToday() {
    store().setDate(QDate::currentDate());
}

// A timed event lasts 30 minutes: a start of 14:15 ends at 14:45. An all-day event runs from the
// start of that date to the start of the next one, whatever time was passed.
void TSchedulePage::addEvent(const QDateTime& start, bool allDay) {
    PlannerEvent e;
    e.resourceId = store().resourceId();
    e.allDay = allDay;
    e.start = allDay ? start.date().startOfDay() : start;
    e.end = allDay ? start.date().addDays(1).startOfDay() : start.addSecs(30 * 60);
    // The dialog saves through the store itself; its result is not examined here.
    TEventDlg dlg(store(), e, window());
    dlg.exec();
}

void TSchedulePage::editEvent(const PlannerEvent& event) {
    TEventDlg dlg(store(), event, window());
    dlg.exec();
}

void TSchedulePage::deleteEvent(const PlannerEvent& event) {
    // The store is touched only when the user answers OK.
    if (m_dm.ui().appMessage(u"Delete the event \""_qs + event.description + u"\"?"_qs, MsgKind::OkCancel) !=
        MsgButton::Ok)
        return;
    store().deleteEvent(event);
}

void TSchedulePage::addTask() {
    PlannerTask t;
    t.resourceId = store().resourceId();
    // Midnight of the selected date, which TTaskDlg reads as a due date without a time.
    t.dueDate = store().date().startOfDay();
    TTaskDlg dlg(store(), t, window());
    dlg.exec();
}

void TSchedulePage::editTask(const PlannerTask& task) {
    TTaskDlg dlg(store(), task, window());
    dlg.exec();
}

void TSchedulePage::deleteTask(const PlannerTask& task) {
    if (m_dm.ui().appMessage(u"Delete the task \""_qs + task.description + u"\"?"_qs, MsgKind::OkCancel) !=
        MsgButton::Ok)
        return;
    store().deleteTask(task);
}

void TSchedulePage::exportCalendar() {
    // Exports the store's current resource. The suggested file is that resource's name plus
    // ".ics", or "schedule.ics" when the name is empty.
    const PlannerResource who = store().resource();
    FileRequest req;
    req.mode = FileRequest::Save;
    req.title = u"Export Calendar"_qs;
    req.directory = m_dm.home().dataDir();
    req.fileName = (who.name.isEmpty() ? u"schedule"_qs : who.name) + u".ics"_qs;
    req.filter = u"iCalendar files (*.ics)"_qs;
    req.defaultSuffix = u"ics"_qs;
    const QString path = m_dm.ui().chooseFile(req);
    // An empty path means the file choice was cancelled.
    if (path.isEmpty()) return;
    CalendarExport ex(m_dm);
    CalendarExportOptions o;
    o.resourceId = who.id;
    bool ok;
    {
        // The scope ends the busy cursor before the summary message appears.
        BusyCursor busy(m_dm.ui());
        ok = ex.writeFile(o, path);
    }
    // The summary, with the exporter's event and to-do counts, is shown only when writeFile
    // succeeds.
    if (ok)
        m_dm.ui().appMessage(QStringLiteral("%1 events and %2 to-dos written to %3.")
                                 .arg(ex.events())
                                 .arg(ex.tasks())
                                 .arg(QDir::toNativeSeparators(path)),
                             MsgKind::Information);
}

void TSchedulePage::importCalendar() {
    FileRequest req;
    req.mode = FileRequest::Open;
    req.title = u"Import Calendar"_qs;
    req.directory = m_dm.home().dataDir();
    req.filter = u"iCalendar files (*.ics *.ical *.ifb);;All files (*)"_qs;
    const QString path = m_dm.ui().chooseFile(req);
    if (path.isEmpty()) return;
    // The imported items go to the resource currently shown in the store.
    CalendarImport(m_dm).run(path, store().resourceId());
}

}  // namespace trelvax
