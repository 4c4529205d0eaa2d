// Painting the schedule with a full store: the month view and a seven-day day view of one sales
// person whose calendar holds 20,000 events in a year (about 55 a day), on the embedded store.
//
//   bench_schedule [--events N] [--runs R]
//
// Figures: reading the days around the date and painting them, a paint from memory, and a paint
// after moving a week on. Goal: under 50 ms each.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>
#include <algorithm>
#include <ctime>

#include "benchmeasure.h"
#include "connection.h"
#include "databaseinit.h"
#include "plannerstore.h"
#include "scriptedui.h"
#include "sqlvalue.h"
#include "tdayview.h"
#include "tmonthview.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
// Measures painting a month view and a seven-day day view over a planner store filled with many
// events for one resource. fill writes the resource and its events straight into a fresh store
// with SQL inside one transaction. main then opens the data module, points the planner store at
// that resource and a date, shows both views and, for each view, paints three times in every run:
// after a refresh, again with nothing changed, and after moving a week ahead. Every run then moves
// back so that the next starts from the same date, and the medians of wall and thread processor
// time are printed per view.
QTextStream out(stdout);

QString option(const QStringList& args, const QString& name, const QString& def) {
    const qsizetype i = args.indexOf(name);
    // Returns def when the name is absent or has no value after it.
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : def;
}

// Returns false when opening or any insert fails; the named connection is removed only after the
// inner block has destroyed o, because Qt expects no open handle when removeDatabase is called.
bool fill(const Home& home, int events) {
    const ConnectionSettings cs = ConnectionSettings::forHome(home);
    bool ok = false;
    {
        OpenedDatabase o = openDatabase(cs, u"fill"_qs);
        if (!o.ok()) return false;
        const Dialect d(cs.kind);
        QSqlQuery q(o.db);
        // Resource 1 is the one that every event row and the planner store use.
        q.exec(
            u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson) VALUES (1, 'Bench', 'BN', 'Bench')"_qs);
        // One transaction holds all the inserts; an early return on a failed insert leaves it
        // uncommitted.
        o.db.transaction();
        q.prepare(
            u"INSERT INTO Events (RecordID, ResourceID, StartTime, EndTime, Description, Location, Category, "
            "AllDayEvent, AlarmSet) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)"_qs);
        const QDate first(2024, 1, 1);
        for (int i = 0; i < events; ++i) {
            // Days repeat every 366 events, and each full pass moves the start hour on by one,
            // from 7 to 17; event 367 lands on the second day at hour 8, minute 45.
            const QDate day = first.addDays(i % 366);
            // Every 40th event is all-day and runs from midnight for 1 to 3 days.
            const bool allDay = i % 40 == 0;
            const QDateTime s =
                allDay ? day.startOfDay() : QDateTime(day, QTime(7 + (i / 366) % 11, (i % 4) * 15));
            const QDateTime e =
                allDay ? day.addDays(1 + i % 3).startOfDay() : s.addSecs(30 * 60 * (1 + i % 4));
            q.addBindValue(i + 1);
            // toStore converts each value to the column form used by the store's dialect.
            q.addBindValue(toStore(FieldType::DateTime, s, d));
            q.addBindValue(toStore(FieldType::DateTime, e, d));
            q.addBindValue(QStringLiteral("Call back customer %1 about the press brake").arg(i));
            q.addBindValue(u"Office"_qs);
            q.addBindValue(i % 10);
            q.addBindValue(toStore(FieldType::Boolean, allDay, d));
            q.addBindValue(toStore(FieldType::Boolean, false, d));
            if (!q.exec()) return false;
        }
        ok = o.db.commit();
        o.db.close();
    }
    QSqlDatabase::removeDatabase(u"fill"_qs);
    return ok;
}

// Counts processor time of the calling thread only, so work done on other threads is left out.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Wall-clock and processor time of one paint; on a shared machine the processor time is the
// steadier figure.
struct Paint {
    double wall, cpu;
};
Paint paint(QWidget& w) {
    // The image is allocated before either clock starts, so only the render is timed.
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t;
    const double c0 = threadCpuMs();
    t.start();
    w.render(&img);
    return {t.nsecsElapsed() / 1e6, threadCpuMs() - c0};
}

// Takes the vector by value and sorts the copy; with an even count it returns the upper of the two
// middle values, and 0 when the vector is empty.
double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    const int events = option(args, u"--events"_qs, u"20000"_qs).toInt();
    // At least one run, so every median has data.
    const int runs = std::max(1, option(args, u"--runs"_qs, u"20"_qs).toInt());

    QTemporaryDir dir;
    const Home home(dir.path());
    QString error;
    if (!home.ensureDirectories(&error) || !initializeDatabase(ConnectionSettings::forHome(home), &error)) {
        out << error << Qt::endl;
        return 1;
    }
    QElapsedTimer t;
    t.start();
    if (!fill(home, events)) {
        out << "Could not fill the store" << Qt::endl;
        return 1;
    }
    out << events << " events written in " << t.elapsed() << " ms" << Qt::endl;

    ScriptedUi ui;
    auto dm = TTrelvaxDM::create(home, ui, &error);
    if (!dm) {
        out << error << Qt::endl;
        return 1;
    }
    PlannerStore& store = dm->planner();
    store.setResourceId(1);
    store.setDate(QDate(2024, 6, 12));

    TMonthView month(store);
    month.resize(700, 520);
    TDayView week(store);
    week.setDays(7);
    week.resize(1100, 700);
    week.show();  // lays out and scrolls to the morning
    month.show();
    // Lets the pending show and layout events run before anything is timed.
    QApplication::processEvents();

    struct Figure {
        const char* name;
        QWidget* widget;
    };
    for (const Figure& f : {Figure{"month view", &month}, Figure{"7-day view", &week}}) {
        QVector<double> readWall, readCpu, warmWall, warmCpu, movedWall, movedCpu;
        for (int r = 0; r < runs; ++r) {
            // Forget the buffer: the views read the days around the date again, then paint.
            QElapsedTimer t;
            const double c0 = threadCpuMs();
            t.start();
            store.refresh();
            const Paint first = paint(*f.widget);
            // This figure spans the refresh and the paint together; the paint's own timings are
            // not used.
            readWall << t.nsecsElapsed() / 1e6;
            readCpu << threadCpuMs() - c0;
            Q_UNUSED(first);
            const Paint again = paint(*f.widget);
            warmWall << again.wall;
            warmCpu << again.cpu;
            store.setDate(store.date().addDays(7));
            // Processing events after the date change lets the store and views handle the new date
            // before the timed paint.
            QApplication::processEvents();
            const Paint moved = paint(*f.widget);
            movedWall << moved.wall;
            movedCpu << moved.cpu;
            // Moves back a week so each run starts at the same date; the refresh at the start of
            // the next run reads the days again.
            store.setDate(store.date().addDays(-7));
        }
        out << QStringLiteral(
                   "%1 (medians of %2, wall / processor ms): read and paint %3 / %4, paint %5 / %6, "
                   "a week on %7 / %8")
                   .arg(QString::fromLatin1(f.name))
                   .arg(runs)
                   .arg(median(readWall), 0, 'f', 1)
                   .arg(median(readCpu), 0, 'f', 1)
                   .arg(median(warmWall), 0, 'f', 1)
                   .arg(median(warmCpu), 0, 'f', 1)
                   .arg(median(movedWall), 0, 'f', 1)
                   .arg(median(movedCpu), 0, 'f', 1)
            << Qt::endl;
    }
    // Counts the events held between the buffer's first and last day after the final run.
    out << "events in the buffer: " << store.events(store.bufferFirst(), store.bufferLast()).size()
        << ", peak memory " << bench::peakMb() << " MB" << Qt::endl;
    return 0;
}
