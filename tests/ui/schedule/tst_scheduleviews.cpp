// The schedule's widgets, offscreen: what the day view, month view and task list show and how a
// click or double-click reaches the store; the event dialog's refusal; reminders; and the
// "Sales Person:" chooser following the current sales person.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>
#include <QTreeWidget>

#include "daylayout.h"
#include "plannerstore.h"
#include "scriptedui.h"
#include "tdayview.h"
#include "testsupport.h"
#include "teventdlg.h"
#include "tmonthview.h"
#include "trelvaxdm.h"
#include "treminderdlg.h"
#include "tschedulepage.h"
#include "ttasklist.h"

using namespace trelvax;

namespace {

// A fixed date keeps headings, grid starts and layouts predictable.
const QDate kDay(2024, 3, 12);  // a Tuesday
// Builds a local date-time at hour h and minute m.
QDateTime at(const QDate& d, int h, int m = 0) {
    return QDateTime(d, QTime(h, m));
}

// Each test gets a fresh SQLite database with the schema, two sales people (resource 4 Ann Baker,
// 9 Carl Diaz) and a data module on that database's home. Ann is current, so the store shows her
// schedule until setResourceId or chooseSalesPerson changes it, and the store's date is kDay.
struct Fixture {
    test::TestDatabase tdb{u"sqlite"_qs};
    ScriptedUi ui;
    std::unique_ptr<TTrelvaxDM> dm;
    Fixture() {
        tdb.exec(
            u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson) VALUES (4, 'Ann Baker', 'AB', 'Ann Baker')"_qs);
        tdb.exec(
            u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson) VALUES (9, 'Carl Diaz', 'CD', 'Carl Diaz')"_qs);
        QString error;
        dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        if (dm) {
            dm->setCurrentSalesPerson({u"AB"_qs, u"Ann Baker"_qs, {}, 4});
            store().setDate(kDay);
        }
    }
    PlannerStore& store() { return dm->planner(); }
    // Saves through the store and returns the event as saveEvent left it. dayView compares its
    // recordId with the event found by position.
    PlannerEvent add(const QString& what, const QDateTime& s, const QDateTime& e, bool allDay = false) {
        PlannerEvent ev;
        ev.description = what;
        ev.start = s;
        ev.end = e;
        ev.allDay = allDay;
        store().saveEvent(ev);
        return ev;
    }
};

}  // namespace

class TestScheduleViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // a (9–10) and b (9:30–11) overlap, so they take columns 0 and 1. c (10–10:30) starts as a
    // ends and reuses column 0, but it overlaps b, so its group is still two columns wide. d
    // stands alone with one column. from and to are minutes since midnight: 780 to 810.
    void overlappingEventsShareTheWidth() {
        PlannerEvent a, b, c, d;
        a.start = at(kDay, 9), a.end = at(kDay, 10);
        b.start = at(kDay, 9, 30), b.end = at(kDay, 11);
        c.start = at(kDay, 10), c.end = at(kDay, 10, 30);
        d.start = at(kDay, 13), d.end = at(kDay, 13);  // no length: still half an hour high
        // Slots come back in input order, so s[i] belongs to the i-th event.
        const QList<DaySlot> s = layOutDay({a, b, c, d}, kDay);
        QCOMPARE(s.size(), 4);
        QCOMPARE(QList<int>({s[0].column, s[1].column, s[2].column, s[3].column}), QList<int>({0, 1, 0, 0}));
        QCOMPARE(QList<int>({s[0].columns, s[1].columns, s[2].columns, s[3].columns}),
                 QList<int>({2, 2, 2, 1}));
        QCOMPARE(s[3].from, 13 * 60);
        QCOMPARE(s[3].to, 13 * 60 + 30);
    }

    // Rows are half-hour steps: row 14 is 7:00, row 20 is 10:00 and row 27 is 13:30. A point is a
    // row's top minus the scroll offset plus a few pixels, so it lands inside that row.
    void dayView() {
        Fixture f;
        QVERIFY(f.dm);
        const PlannerEvent call = f.add(u"Call Acme"_qs, at(kDay, 10), at(kDay, 11));
        f.add(u"Trade show"_qs, kDay.startOfDay(), kDay.addDays(2).startOfDay(), true);
        TDayView v(f.store());
        v.resize(900, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.toolTip(), u"Doubleclick to add new events"_qs);
        QCOMPARE(v.topRow(), 14);  // 7 a.m.
        QCOMPARE(TDayView::heading(kDay), u"Tuesday, March 12, 2024"_qs);
        v.viewport()->repaint();

        // The event is drawn where a double-click finds it; an empty slot gives a new event's start.
        const int y10 = 20 * v.rowHeight() - v.verticalScrollBar()->value() + 5;
        const QPoint onCall(v.viewport()->width() / 2, y10);
        QCOMPARE(v.eventAt(onCall)->recordId, call.recordId);
        QSignalSpy edit(&v, &TDayView::editEventRequested), add(&v, &TDayView::addEventRequested);
        QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, onCall);
        QCOMPARE(edit.size(), 1);
        // Five pixels short of the right edge falls in the last of three day columns, so a
        // double-click there starts the new event at 13:30 on kDay plus two days.
        const QPoint at1330(v.viewport()->width() / 2,
                            27 * v.rowHeight() - v.verticalScrollBar()->value() + 3);
        QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, at1330);
        QCOMPARE(add.size(), 1);
        QCOMPARE(add.first().first().toDateTime(), at(kDay, 13, 30));

        // More days: the columns follow the date the store shows.
        v.setDays(3);
        const int w = v.viewport()->width();
        QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, QPoint(w - 5, at1330.y()));
        QCOMPARE(add.last().first().toDateTime(), at(kDay.addDays(2), 13, 30));
        // Moving the store's date shifts the first column, so the 10:00 call on kDay is no longer
        // found at the same point.
        f.store().setDate(kDay.addDays(1));
        v.viewport()->repaint();
        QVERIFY(!v.eventAt(onCall));
        QCOMPARE(v.firstDay(), kDay.addDays(1));
    }

    // March 1, 2024 is a Friday, so the grid starts on Sunday, February 25 (dayOfWeek 7 is Sunday
    // in Qt). May 1 is a Wednesday, giving April 28.
    void monthView() {
        Fixture f;
        f.add(u"Visit Dayton"_qs, at(kDay.addDays(3), 9), at(kDay.addDays(3), 10));
        TMonthView m(f.store());
        m.resize(700, 500);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QCOMPARE(m.heading(), u"March 2024"_qs);
        QCOMPARE(m.toolTip(), u"Click to select a date"_qs);
        QCOMPARE(m.gridStart(), QDate(2024, 2, 25));  // the Sunday before the first
        QCOMPARE(m.gridStart().dayOfWeek(), 7);
        // A click selects the day for the store, and so for the day view.
        TDayView v(f.store());
        QDate clicked = QDate(2024, 3, 21);
        QPoint p;
        // Scans in 5-pixel steps for the first point inside March 21, then clicks 10 pixels
        // further in so the click lands within that cell.
        for (int y = 0; y < m.height() && p.isNull(); y += 5)
            for (int x = 0; x < m.width() && p.isNull(); x += 5)
                if (m.dayAt({x, y}) == clicked) p = QPoint(x + 10, y + 10);
        QVERIFY(!p.isNull());
        QTest::mouseClick(&m, Qt::LeftButton, {}, p);
        QCOMPARE(f.store().date(), clicked);
        // The day view built on the same store follows the date a click sets.
        QCOMPARE(v.firstDay(), clicked);
        // The store's date moving to another month turns the month view's page.
        f.store().setDate(QDate(2024, 5, 2));
        QCOMPARE(m.heading(), u"May 2024"_qs);
        QCOMPARE(m.gridStart(), QDate(2024, 4, 28));
    }

    // Due dates are relative to today so that "Overdue" stays overdue whenever the test runs. Open
    // tasks list before done ones: an overdue open task is red, a future one has no colour, and a
    // done one is grey.
    void taskList() {
        Fixture f;
        auto task = [&](const QString& what, const QDateTime& due, bool done) {
            PlannerTask t;
            t.description = what;
            t.dueDate = due;
            t.complete = done;
            // True only when the store reports Saved.
            return f.store().saveTask(t) == PlannerStore::SaveResult::Saved;
        };
        const QDate today = QDate::currentDate();
        QVERIFY(task(u"Overdue"_qs, today.addDays(-2).startOfDay(), false));
        QVERIFY(task(u"Later"_qs, QDateTime(today.addDays(9), QTime(9, 0)), false));
        QVERIFY(task(u"Done"_qs, today.addDays(-5).startOfDay(), true));
        TTaskList list(f.store());
        QCoreApplication::processEvents();
        QCOMPARE(list.headingLabel()->text(), u"Task List - Ann Baker"_qs);
        QCOMPARE(list.view()->toolTip(), u"Doubleclick to add new tasks"_qs);
        QAbstractItemModel* m = list.model();
        QCOMPARE(m->rowCount(), 3);
        auto cell = [&](int row, int col, int role = Qt::DisplayRole) {
            return m->data(m->index(row, col), role);
        };
        QCOMPARE(cell(0, TTaskListModel::Description).toString(), u"Overdue"_qs);
        QCOMPARE(cell(0, TTaskListModel::Due).toString(), today.addDays(-2).toString(u"M/d/yyyy"_qs));
        QCOMPARE(cell(0, TTaskListModel::Description, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!cell(1, TTaskListModel::Description, Qt::ForegroundRole).isValid());
        QCOMPARE(cell(2, TTaskListModel::Due, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));

        // Ticking a task done saves it and greys it.
        QVERIFY(m->setData(m->index(0, TTaskListModel::Done), Qt::Checked, Qt::CheckStateRole));
        QCoreApplication::processEvents();
        QCOMPARE(f.tdb.scalar(u"SELECT COUNT(*) FROM Tasks WHERE Complete = 1"_qs).toInt(), 2);
        QCOMPARE(cell(0, TTaskListModel::Description).toString(), u"Later"_qs);
        QCOMPARE(cell(1, TTaskListModel::Description, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        // Another sales person's list, under their name.
        f.store().setResourceId(9);
        QCoreApplication::processEvents();
        QCOMPARE(list.headingLabel()->text(), u"Task List - Carl Diaz"_qs);
        QCOMPARE(m->rowCount(), 0);
    }

    // The dialog edits its own copy of the event. Moving the start from 9:00 to 14:00 keeps the 30
    // minutes, so the end becomes 14:30. An end at 13:00 makes accept show a message and leaves
    // the result Rejected, with nothing saved.
    void eventDialog() {
        Fixture f;
        PlannerEvent e;
        e.start = at(kDay, 9);
        e.end = at(kDay, 9, 30);
        TEventDlg dlg(f.store(), e);
        dlg.descriptionEdit()->setText(u"Visit Acme"_qs);
        // Moving the start keeps the length.
        dlg.startTimeEdit()->setTime(QTime(14, 0));
        QCOMPARE(dlg.event().end, at(kDay, 14, 30));
        // An end before the start is refused and the dialog stays open.
        dlg.endTimeEdit()->setTime(QTime(13, 0));
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(f.ui.texts(), QStringList({u"The event ends before it starts."_qs}));
        QCOMPARE(f.tdb.scalar(u"SELECT COUNT(*) FROM Events"_qs).toInt(), 0);
        // All day over two days, with a reminder a day ahead.
        dlg.allDayBox()->setChecked(true);
        dlg.endDateEdit()->setDate(kDay.addDays(1));
        dlg.reminderBox()->setChecked(true);
        dlg.reminderAdvance()->setValue(1);
        dlg.reminderUnit()->setCurrentIndex(int(AlarmUnit::Days));
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const QList<PlannerEvent> saved = f.store().eventsOn(kDay.addDays(1));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().start, kDay.startOfDay());
        QCOMPARE(saved.first().end, kDay.addDays(2).startOfDay());
        QCOMPARE(saved.first().alarmTime(), kDay.addDays(-1).startOfDay());
        // Opened again, the last day shows as the end date.
        TEventDlg again(f.store(), saved.first());
        QCOMPARE(again.endDateEdit()->date(), kDay.addDays(1));
        QVERIFY(again.allDayBox()->isChecked());
    }

    // Times are passed to check() rather than read from the clock, so the test does not wait. The
    // 10:00 reminder falls due between the 9:40 and 9:45 checks. A snooze at 9:46 hides it until
    // 9:51.
    void reminders() {
        Fixture f;
        PlannerEvent e;
        e.description = u"Call Acme"_qs;
        e.start = at(kDay, 10);
        e.end = at(kDay, 10, 30);
        e.alarmSet = true;
        QCOMPARE(f.store().saveEvent(e), PlannerStore::SaveResult::Saved);
        QWidget parent;
        TReminderClock clock(f.store(), f.tdb.home().path(u"reminder.wav"_qs), &parent);
        clock.check(at(kDay, 9, 40));
        QVERIFY(!clock.dialog());
        clock.check(at(kDay, 9, 45));
        QVERIFY(clock.dialog() && clock.dialog()->isVisible());
        QCOMPARE(clock.dialog()->list()->topLevelItem(0)->text(0), u"Call Acme"_qs);
        QCOMPARE(clock.dialog()->list()->topLevelItem(0)->text(1), u"3/12/2024 10:00 AM"_qs);
        QCOMPARE(clock.soundsPlayed(), 0);  // no reminder.wav: silent, and nothing waits
        // Put off for five minutes, it is gone until then.
        clock.dialog()->snoozeSelected(at(kDay, 9, 46));
        QVERIFY(!clock.dialog()->isVisible());
        clock.check(at(kDay, 9, 50));
        QVERIFY(!clock.dialog()->isVisible());
        clock.check(at(kDay, 9, 51));
        QVERIFY(clock.dialog()->isVisible());
        // Dismissing clears AlarmSet in the table, so the store reports nothing due at 10:00.
        clock.dialog()->dismissAll();
        QVERIFY(!clock.dialog()->isVisible());
        QVERIFY(f.store().dueReminders(at(kDay, 10)).isEmpty());
        QCOMPARE(f.tdb.scalar(u"SELECT AlarmSet FROM Events"_qs).toInt(), 0);
    }

    // The box lists the two Resources rows and starts on the current sales person.
    void salesPersonChooser() {
        Fixture f;
        TSchedulePage page(*f.dm, QString());
        QComboBox* box = page.salesPersonBox();
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentText(), u"Ann Baker"_qs);
        // The login (or the communications grid) picks another: the chooser follows.
        QVERIFY(f.dm->chooseSalesPerson(u"Carl Diaz"_qs));
        QCOMPARE(box->currentText(), u"Carl Diaz"_qs);
        // Choosing in the box shows that person's schedule.
        box->setCurrentIndex(box->findText(u"Ann Baker"_qs));
        // setCurrentIndex does not emit activated, which fires only on user interaction, so the
        // test emits it to act as a user's choice.
        Q_EMIT box->activated(box->currentIndex());
        QCOMPARE(f.store().resourceId(), 4);
        // "Days To Show:" sets the day view's days.
        page.daysSlider()->setValue(5);
        QCOMPARE(page.dayView()->days(), 5);
        // A new sales person is offered at once, and the logged-in one's schedule is shown again.
        DataView& staff = f.dm->StaffTB();
        // Posting a new staff row refills the box (three entries). It shows Carl Diaz again, who
        // is still current after chooseSalesPerson, even though the box had been moved to Ann.
        QVERIFY(staff.append());
        staff.setValue(u"ResourceID"_qs, 12);
        staff.setValue(u"SPID"_qs, u"EF"_qs);
        staff.setValue(u"SalesPerson"_qs, u"Eve Ford"_qs);
        QVERIFY(staff.post());
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentText(), u"Carl Diaz"_qs);
    }
};

// QTEST_MAIN creates the QApplication that the widgets and dialogs need.
QTEST_MAIN(TestScheduleViews)
#include "tst_scheduleviews.moc"
