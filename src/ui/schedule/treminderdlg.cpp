/*
 * Pairs a non-modal list of due reminders with a clock that fills it. TReminderClock asks the
 * store's dueReminders every 30 seconds, and once two seconds after start. It creates the dialog
 * the first time something is due and hands it the whole due list. The dialog reports how many
 * entries are new, and only then is it shown, raised and a sound played. Rows are kept in the same
 * order as m_due, so row i is m_due[i]. Dismiss and snooze go through the store one event at a
 * time, and only the events the store accepts are removed; the dialog hides once none remain.
 */
#include "treminderdlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "plannerstore.h"
#include "remindersound.h"

namespace trelvax {

TReminderDlg::TReminderDlg(PlannerStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(u"TReminderDlg"_qs);
    setWindowTitle(u"Reminders"_qs);
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"ReminderList"_qs);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({u"Event"_qs, u"Starts"_qs, u"Location"_qs});
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(false);
    lay->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* dismiss = new QPushButton(u"&Dismiss"_qs, this);
    auto* dismissAll = new QPushButton(u"Dismiss &All"_qs, this);
    auto* open = new QPushButton(u"&Open Item"_qs, this);
    m_snooze = new QComboBox(this);
    m_snooze->setObjectName(u"SnoozeTime"_qs);
    // Each item's data is its minute count; the labels read "5 minutes", "1 hour" and "2 hours".
    for (int minutes : {5, 10, 15, 30, 60, 120})
        m_snooze->addItem(
            minutes < 60
                ? QStringLiteral("%1 minutes").arg(minutes)
                : QStringLiteral("%1 hour%2").arg(minutes / 60).arg(minutes > 60 ? u"s"_qs : QString()),
            minutes);
    auto* snooze = new QPushButton(u"&Snooze"_qs, this);
    buttons->addWidget(dismiss);
    buttons->addWidget(dismissAll);
    buttons->addWidget(open);
    buttons->addStretch(1);
    buttons->addWidget(new QLabel(u"Remind me again in"_qs, this));
    buttons->addWidget(m_snooze);
    buttons->addWidget(snooze);
    lay->addLayout(buttons);
    connect(dismiss, &QPushButton::clicked, this, &TReminderDlg::dismissSelected);
    connect(dismissAll, &QPushButton::clicked, this, &TReminderDlg::dismissAll);
    // A lambda, so snoozeSelected takes its default argument, the current time.
    connect(snooze, &QPushButton::clicked, this, [this] { snoozeSelected(); });
    connect(open, &QPushButton::clicked, this, [this] {
        const auto s = selected();
        if (!s.isEmpty()) Q_EMIT openEventRequested(s.first());
    });
    resize(560, 240);
}

// Entries are compared by recordId. Example: with A and B shown, a due list of B and C returns 1
// and rebuilds the list. The same A and B again returns 0 and keeps rows and selection. A alone
// returns 0 but still rebuilds, because the size differs.
int TReminderDlg::setReminders(const QList<PlannerEvent>& due) {
    QSet<int> known;
    for (const PlannerEvent& e : m_due) known.insert(e.recordId);
    int fresh = 0;
    for (const PlannerEvent& e : due) fresh += known.contains(e.recordId) ? 0 : 1;
    const bool sameRows = fresh == 0 && due.size() == m_due.size();
    m_due = due;
    // The same reminders again: the list stays as the user has it.
    if (sameRows) return 0;
    m_list->clear();
    for (const PlannerEvent& e : due) {
        const QString when =
            e.allDay ? e.start.toString(u"M/d/yyyy"_qs) : e.start.toString(u"M/d/yyyy h:mm AP"_qs);
        auto* item = new QTreeWidgetItem(m_list, {e.description, when, e.location});
        item->setData(0, Qt::UserRole, e.recordId);
    }
    if (m_list->topLevelItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));
    return fresh;
}

QList<PlannerEvent> TReminderDlg::selected() const {
    QList<PlannerEvent> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected()) out << m_due.value(i);
    return out;
}

// Events not listed here, including any the store refused, stay on the list.
void TReminderDlg::drop(const QList<PlannerEvent>& events) {
    QList<PlannerEvent> left = m_due;
    for (const PlannerEvent& e : events)
        left.removeIf([&](const PlannerEvent& d) { return d.recordId == e.recordId; });
    setReminders(left);
    if (left.isEmpty()) hide();
}

void TReminderDlg::dismissSelected() {
    QList<PlannerEvent> done;
    for (const PlannerEvent& e : selected())
        if (m_store.dismissReminder(e)) done << e;
    drop(done);
}

void TReminderDlg::dismissAll() {
    QList<PlannerEvent> done;
    for (const PlannerEvent& e : m_due)
        if (m_store.dismissReminder(e)) done << e;
    drop(done);
}

void TReminderDlg::snoozeSelected(const QDateTime& now) {
    // Example: 15 minutes chosen at 10:00:00 gives a time of 10:15:00.
    const QDateTime until = wholeSeconds(now.addSecs(60 * qint64(m_snooze->currentData().toInt())));
    QList<PlannerEvent> done;
    for (const PlannerEvent& e : selected())
        if (m_store.snoozeReminder(e, until)) done << e;
    drop(done);
}

TReminderClock::TReminderClock(PlannerStore& store, const QString& soundFile, QWidget* dialogParent)
    : QObject(dialogParent), m_store(store), m_soundFile(soundFile), m_parent(dialogParent) {
    m_timer = new QTimer(this);
    m_timer->setInterval(30 * 1000);
    connect(m_timer, &QTimer::timeout, this, [this] { check(); });
    m_sound = new ReminderSound(this);
}

TReminderClock::~TReminderClock() = default;

void TReminderClock::start() {
    m_timer->start();
    // The first look a moment after start-up, so reminders missed while closed come up soon.
    QTimer::singleShot(2000, this, [this] { check(); });
}

void TReminderClock::stop() {
    m_timer->stop();
}

void TReminderClock::check(const QDateTime& now) {
    const QList<PlannerEvent> due = m_store.dueReminders(now);
    // When nothing is due, no dialog is created.
    if (due.isEmpty() && !m_dialog) return;
    if (!m_dialog) {
        m_dialog = new TReminderDlg(m_store, m_parent);
        connect(m_dialog, &TReminderDlg::openEventRequested, this, &TReminderClock::openEventRequested);
    }
    const int fresh = m_dialog->setReminders(due);
    // An empty list hides the dialog but keeps it for later checks.
    if (due.isEmpty()) {
        m_dialog->hide();
        return;
    }
    // A dialog the user has closed stays closed until a reminder not listed before comes due.
    if (fresh > 0) {
        m_dialog->show();
        m_dialog->raise();
        // Only plays that report success are counted.
        if (m_sound->play(m_soundFile)) ++m_sounds;
    }
}

}  // namespace trelvax
