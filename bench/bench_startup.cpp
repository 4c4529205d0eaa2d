// Time from start to the main window ready, the login answered by the benchmark, on a large
// contact list; then the time to scroll the contact listing from top to bottom.
//
//   bench_startup [--home DIR] [--contacts N] [--runs R]
//
// Without --home a demo home with N contacts (200,000 by default) is made once in the temp
// folder and reused by later runs.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

#include "connection.h"
#include "demodatabase.h"
#include "passwordhash.h"
#include "tbrowser.h"
#include "tcontactspage.h"
#include "tdatagrid.h"
#include "tlogindlg.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
// Measures how long the main browser window takes to start on a large demo home, with the login
// answered automatically, and then times scrolling its contact listing. main makes the demo home
// once, if its database file is missing, and replaces the benchmark sales person with one whose
// password hash it writes itself. In each run it builds a TBrowser, answers the login through
// answerLogin's polling timer, waits until the user is logged in and scrolls the grid through 21
// positions. The medians of both timings are printed at the end.
QTextStream out(stdout);

QString option(const QStringList& args, const QString& name, const QString& def) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : def;
}

// Answers the login dialog as soon as it is up.
void answerLogin() {
    // Parented to the application; it polls every millisecond until the active modal widget is the
    // login dialog, then stops and deletes itself, so each call answers one login.
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto* dlg = qobject_cast<TLoginDlg*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            // Fills in the sales person that main writes into Resources, with the password whose
            // hash was stored there.
            dlg->userId()->setEditText(u"BN"_qs);
            dlg->password()->setText(u"bench"_qs);
            dlg->accept();
        }
    });
    timer->start();
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Trelvax"_qs);
    QStandardPaths::setTestModeEnabled(true);  // leave the real user's store alone
    const QStringList args = app.arguments();
    const int contacts = option(args, u"--contacts"_qs, u"200000"_qs).toInt();
    const int runs = std::max(1, option(args, u"--runs"_qs, u"3"_qs).toInt());
    QString dir = option(args, u"--home"_qs, {});
    // The default home is named after the contact count, so later runs with the same count reuse
    // it.
    if (dir.isEmpty()) dir = QDir::temp().filePath(u"trelvax-bench-startup-%1"_qs.arg(contacts));
    const Home home(dir);

    if (!QFileInfo::exists(home.databasePath())) {
        out << "Creating a demo home with " << contacts << " contacts in " << dir << " ..." << Qt::endl;
        QElapsedTimer t;
        t.start();
        QString error;
        if (!home.ensureDirectories(&error)) {
            out << error << Qt::endl;
            return 1;
        }
        DemoOptions o;
        o.contacts = contacts;
        // One company for every four contacts, and at least one.
        o.companies = std::max(1, contacts / 4);
        o.photoEvery = 0;
        const DemoResult r = createDemoHome(home, ConnectionSettings::forHome(home), o);
        if (!r.ok) {
            out << "Demo failed: " << r.error << Qt::endl;
            return 1;
        }
        out << "  made in " << t.elapsed() / 1000.0 << " s" << Qt::endl;
    }

    {
        // A sales person whose password the benchmark knows.
        OpenedDatabase o = openDatabase(ConnectionSettings::forHome(home), u"bench"_qs);
        if (!o.ok()) {
            out << o.error << Qt::endl;
            return 1;
        }
        QSqlQuery q(o.db);
        // Deleting first means a reused home still ends up with a single benchmark row after every
        // start.
        q.exec(u"DELETE FROM Resources WHERE SPID = 'BN'"_qs);
        q.prepare(
            u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson, Password) "
            "VALUES (9999, 'Bench Mark', 'BN', 'Bench Mark', ?)"_qs);
        // The password is bound as its hash.
        q.addBindValue(hashPassword(u"bench"_qs));
        q.exec();
        q.finish();
        o.db.close();
    }
    // Removed after the block has closed and destroyed the handle.
    QSqlDatabase::removeDatabase(u"bench"_qs);

    QList<double> starts, scrolls;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        auto b = std::make_unique<TBrowser>(home);
        if (!b->ok()) return 1;
        // The timer is set up before show, so it is already polling when the login dialog comes
        // up.
        answerLogin();
        b->show();
        while (!b->loggedIn()) app.processEvents(QEventLoop::AllEvents, 5);
        // One more pass lets work queued by the login finish before the ready time is taken.
        app.processEvents();
        const double ready = t.nsecsElapsed() / 1e6;
        starts << ready;

        // Scroll the contact listing through to the end and back.
        b->pageControl()->setCurrentIndex(2);
        TDataGrid* grid = b->contactsPage()->listing();
        // Lets the tab switch lay out the grid before its scroll bar range is read.
        app.processEvents();
        QElapsedTimer s;
        s.start();
        QScrollBar* bar = grid->verticalScrollBar();
        for (int step = 0; step <= 20; ++step) {
            // Steps of one twentieth of the range, 0 through 20, make 21 positions; with a maximum
            // of 1000, step 3 sets 150, and each position is repainted at once.
            bar->setValue(bar->maximum() * step / 20);
            grid->viewport()->repaint();
        }
        bar->setValue(0);
        grid->viewport()->repaint();
        scrolls << s.nsecsElapsed() / 1e6;
        out << "run " << run + 1 << ": main window ready in " << QString::number(ready, 'f', 0) << " ms; "
            << grid->model()->rowCount() << " contacts listed, 21 scroll positions painted in "
            << QString::number(scrolls.last(), 'f', 0) << " ms" << Qt::endl;
        b->close();
        // Destroys the window before the next run, so each start is measured from nothing.
        b.reset();
    }
    // Sorted for the medians; with an even run count the upper middle value is taken.
    std::sort(starts.begin(), starts.end());
    std::sort(scrolls.begin(), scrolls.end());
    out << "start-up to main window ready (median of " << runs
        << "): " << QString::number(starts[starts.size() / 2] / 1000.0, 'f', 2) << " s (goal: under 1.5 s)"
        << Qt::endl;
    out << "scrolling the contact listing (median): " << QString::number(scrolls[scrolls.size() / 2], 'f', 0)
        << " ms" << Qt::endl;
    return 0;
}
