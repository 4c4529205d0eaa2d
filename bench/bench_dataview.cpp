// Opening a contact listing over 200,000 contacts: first screen in company order, jump to the
// last row, locate a company; side by side the sqlite3 command line for the same first screen.
// Prints figures; asserts nothing.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include "database.h"
#include "dataview.h"
#include "scriptedui.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
double rssMb() {
    QFile f(u"/proc/self/statm"_qs);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

void screen(DataView& v, int from, int rows) {
    for (int r = from; r < std::min(v.recordCount(), from + rows); ++r)
        for (int c = 0; c < v.columns().size(); ++c) (void)v.valueAt(r, c);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int contacts = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 200000;
    QTemporaryDir dir;
    const Home home(dir.path());
    QElapsedTimer t;
    t.start();
    // The database is made by another process, so this one's memory shows only the view.
    QProcess demo;
    demo.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"),
               {u"demo"_qs, u"--home"_qs, home.dir(), u"--contacts"_qs, QString::number(contacts),
                u"--equipment"_qs, u"100"_qs, u"--no-photos"_qs, u"--quiet"_qs});
    if (!demo.waitForFinished(600000) || demo.exitCode() != 0) {
        out << "demo failed: " << demo.readAllStandardError() << Qt::endl;
        return 1;
    }
    out << "database with " << contacts << " contacts made in " << t.elapsed() << " ms" << Qt::endl;

    const double rss0 = rssMb();
    QString error;
    auto db = Database::open(ConnectionSettings::sqlite(home.databasePath()), &error);
    DataView v(*db, u"CustTB"_qs);
    v.setTable(u"Customer"_qs);
    v.setOrder(u"CNameSI"_qs);
    t.restart();
    v.open();
    screen(v, 0, 40);
    const qint64 firstScreen = t.nsecsElapsed();
    t.restart();
    v.last();
    screen(v, v.recordCount() - 40, 40);
    const qint64 lastScreen = t.nsecsElapsed();
    const QString target = v.valueAt(v.recordCount() / 2, u"CompanyName"_qs).toString();
    t.restart();
    const bool found = v.locate(u"CompanyName"_qs, target, {true, true});
    screen(v, v.position(), 40);
    const qint64 locateNs = t.nsecsElapsed();
    const double rss1 = rssMb();

    // The plain query for the same first screen, by the sqlite3 command line (process start included,
    // and measured alone with an empty statement to separate it).
    auto runSqlite = [&](const QString& sql) {
        QElapsedTimer st;
        st.start();
        QProcess p;
        p.start(u"sqlite3"_qs, {home.databasePath(), sql});
        p.waitForFinished(60000);
        return st.nsecsElapsed();
    };
    const qint64 plain =
        runSqlite(u"SELECT * FROM Customer ORDER BY CompanyName COLLATE NOCASE LIMIT 40;"_qs);
    const qint64 empty = runSqlite(u"SELECT 1;"_qs);

    // The whole data module: every view of the program opened as at start-up.
    t.restart();
    ScriptedUi ui;
    auto dm = TTrelvaxDM::create(home, ui, &error);
    const qint64 moduleNs = t.nsecsElapsed();
    const double rss2 = rssMb();

    out << "data module opened:         " << moduleNs / 1e6 << " ms (" << (dm ? "ok" : "failed")
        << ", memory " << (rss2 - rss1) << " MB more)\n";
    out << "rows in view:               " << v.recordCount() << "\n"
        << "open + first screen:        " << firstScreen / 1e6 << " ms\n"
        << "jump to last + screen:      " << lastScreen / 1e6 << " ms\n"
        << "locate '" << target << "': " << locateNs / 1e6 << " ms (" << (found ? "found" : "not found")
        << ")\n"
        << "sqlite3 first screen:       " << plain / 1e6 << " ms (process start alone " << empty / 1e6
        << " ms, query " << (plain - empty) / 1e6 << " ms)\n"
        << "ratio to the sqlite3 run:   " << double(firstScreen) / double(plain) << "\n"
        << "memory growth:              " << (rss1 - rss0) << " MB" << Qt::endl;
    return 0;
}
