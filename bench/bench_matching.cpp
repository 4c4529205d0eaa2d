// Matching wanteds and equipment on a large stock: 50,000 machines and 20,000 open wanteds.
// Prints the median and worst time of one move through the wanteds with the "Matching
// Equipment:" panel showing, of one save of a machine with its live count of matching wanteds,
// and the time of `trelvax-cli matches` over every open wanted. Asserts nothing.
//   bench_matching [MACHINES [WANTEDS [DIR]]]   (DIR keeps the database for the next run)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "benchmeasure.h"
#include "database.h"
#include "databaseinit.h"
#include "matchwatch.h"
#include "scriptedui.h"
#include "trelvaxdm.h"
#include "wantedmatching.h"

using namespace trelvax;

namespace {
// 20 categories, with 12 subcategories and 60 manufacturers, give 14400 possible kinds, so random
// machines and wanteds share many kinds.
const char* const kCategories[] = {"Lathes",    "Mills",        "Grinders",  "Presses",      "Saws",
                                   "Drills",    "Boring Mills", "EDM",       "Shears",       "Press Brakes",
                                   "Welders",   "Compressors",  "Forklifts", "Gear Cutters", "Honing",
                                   "Broaching", "Lasers",       "Plasma",    "Routers",      "Ovens"};
const int kSubcategories = 12;
const int kManufacturers = 60;

struct Figures {
    double median = 0, worst = 0;
};

// Takes the vector by value so it can sort its own copy; for an even count the median is the upper
// middle value, for example index 250 of 500.
Figures figures(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// Returns four values in the order they are bound: Category, SubCategory, Manufacturer and an
// MCode built from the category and subcategory indices, such as "C3S7", so every machine and
// wanted of one category and subcategory shares a code.
QStringList kind(QRandomGenerator& g) {
    const int c = int(g.bounded(quint32(std::size(kCategories))));
    const int s = int(g.bounded(quint32(kSubcategories)));
    const int m = int(g.bounded(quint32(kManufacturers)));
    return {QString::fromLatin1(kCategories[c]), QStringLiteral("Type %1").arg(s + 1),
            QStringLiteral("Maker %1").arg(m + 1), QStringLiteral("C%1S%2").arg(c).arg(s)};
}

bool fill(Database& db, int machines, int wanteds) {
    // The fixed seed makes the same counts produce the same database on every run.
    QRandomGenerator g(20261213);
    // Everything is inserted in one transaction; a failed insert returns false before commit is
    // reached.
    if (!db.begin(true)) return false;
    QSqlQuery m(db.sql());
    m.prepare(
        u"INSERT INTO Machine (StockNo, Category, SubCategory, Manufacturer, MCode, MachDescrip, Model, "
        "AskingPrice, Status, Location) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'I', 'Yard')"_qs);
    for (int i = 0; i < machines; ++i) {
        const QStringList k = kind(g);
        // StockNo is zero-padded to six digits, so i = 0 gives "S000001".
        m.addBindValue(QStringLiteral("S%1").arg(i + 1, 6, 10, QChar(u'0')));
        for (const QString& v : k) m.addBindValue(v);
        // MachDescrip is the manufacturer followed by the category, for example "Maker 7 Lathes".
        m.addBindValue(k[2] + u' ' + k[0]);
        m.addBindValue(QStringLiteral("M-%1").arg(g.bounded(500)));
        // Asking prices are multiples of 10000, from 0 up to 999990000.
        m.addBindValue(qint64(g.bounded(100000)) * 10000);
        if (!m.exec()) return false;
    }
    QSqlQuery w(db.sql());
    w.prepare(
        u"INSERT INTO Wanted (CustID, Date, Description, Fulfilled, Category, SubCategory, Manufacturer, "
        "MCode, SalesPerson, Priority) VALUES (?, ?, ?, 'N', ?, ?, ?, ?, 'jd', 3)"_qs);
    // Wanted dates cycle through 900 days starting on 2024-01-01.
    const QDate start(2024, 1, 1);
    for (int i = 0; i < wanteds; ++i) {
        const QStringList k = kind(g);
        // CustID is a random value from 1 to 5000.
        w.addBindValue(int(g.bounded(5000)) + 1);
        w.addBindValue(start.addDays(i % 900).toString(Qt::ISODate));
        w.addBindValue(QStringLiteral("Wanted %1").arg(i + 1));
        for (const QString& v : k) w.addBindValue(v);
        if (!w.exec()) return false;
    }
    return db.commit();
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int machines = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 50000;
    const int wanteds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 20000;
    QTemporaryDir tmp;
    const QString dir = argc > 3 ? QString::fromLocal8Bit(argv[3]) : tmp.path();
    const Home home(dir);
    const ConnectionSettings settings = ConnectionSettings::sqlite(home.databasePath());
    QString error;
    QElapsedTimer t;
    t.start();
    {
        // Checked before initializeDatabase runs, so a database kept in DIR from an earlier run is
        // reused unfilled; the counts printed after it are then just the arguments given.
        const bool fresh = !QFile::exists(home.databasePath());
        if (!initializeDatabase(settings, &error)) {
            out << "cannot create the database: " << error << Qt::endl;
            return 1;
        }
        // This connection lives only in the enclosing block, so it is closed before the data
        // module opens its own.
        auto db = Database::open(settings, &error);
        if (!db) {
            out << error << Qt::endl;
            return 1;
        }
        if (fresh && !fill(*db, machines, wanteds)) {
            out << "cannot fill the database" << Qt::endl;
            return 1;
        }
    }
    out << machines << " machines and " << wanteds << " open wanteds ready in " << t.elapsed() << " ms"
        << Qt::endl;

    ScriptedUi ui;
    auto dm = TTrelvaxDM::create(home, ui, &error);
    if (!dm) {
        out << error << Qt::endl;
        return 1;
    }
    // The salesperson "jd" is the one set on every wanted that fill() inserts.
    dm->setCurrentSalesPerson({u"jd"_qs, u"John Dalton"_qs, u"john@example.test"_qs, 1});

    // Moving through the wanteds re-runs the matching statement each time.
    DataView& w = dm->WantedTB();
    // The matching panel is expected to re-query whenever the wanteds view moves, which is what
    // each timed step measures.
    DataView& panel = dm->MatchWantedSQL();
    w.open();
    panel.open();
    w.first();
    std::vector<double> moves;
    qint64 shown = 0;
    // At most 500 moves, stopping early when the wanteds run out.
    for (int i = 0; i < 500 && !w.eof(); ++i) {
        QElapsedTimer m;
        m.start();
        w.next();
        shown += panel.recordCount();
        // Reading up to 20 stock numbers adds the cost of fetching what the panel would show.
        for (int r = 0; r < std::min(panel.recordCount(), 20); ++r) (void)panel.valueAt(r, u"STOCKNO"_qs);
        moves.push_back(m.nsecsElapsed() / 1e6);
    }
    const Figures move = figures(moves);
    // The average divides by at least 1, so a run with no moves prints 0 instead of dividing by
    // zero.
    out << "move to the next wanted:    median " << move.median << " ms, worst " << move.worst << " ms ("
        << double(shown) / double(std::max<size_t>(moves.size(), 1)) << " machines shown on average)\n";

    // Saving a machine with another manufacturer counts the open wanteds it now matches.
    MatchWatch watch(*dm);
    int lastCount = 0;
    // Only the count from the most recent notice is kept.
    QObject::connect(&watch, &MatchWatch::matched, [&](const MatchNotice& n) { lastCount = n.count; });
    DataView& m = dm->MachTB();
    m.open();
    std::vector<double> saves;
    for (int i = 0; i < 200; ++i) {
        // The global generator is not seeded here, so the machines that are saved differ from run
        // to run.
        m.moveTo(int(QRandomGenerator::global()->bounded(quint32(m.recordCount()))));
        QElapsedTimer s;
        s.start();
        // Manufacturers cycle from Maker 1 to Maker 60 (i % 60 + 1), so most saves change the
        // value and the machine can match a different set of wanteds.
        m.setValue(u"Manufacturer"_qs, QStringLiteral("Maker %1").arg(i % kManufacturers + 1));
        m.post();
        saves.push_back(s.nsecsElapsed() / 1e6);
    }
    const Figures save = figures(saves);
    out << "save a machine, live count: median " << save.median << " ms, worst " << save.worst
        << " ms (last count " << lastCount << ")\n";

    // Every open wanted with its matches, in this process and by the command line.
    t.restart();
    // The in-process listing uses the same basis as the generated data: category, subcategory and
    // manufacturer.
    const MatchesList all = listMatches(dm->database(), MatchBasis::CategorySubcategoryManufacturer);
    const qint64 listMs = t.elapsed();
    int pairs = 0;
    for (const WantedWithMatches& x : all.matched) pairs += int(x.equipment.size());
    out << "all matches in process:     " << listMs << " ms (" << all.matched.size() << " of "
        << all.openWanteds << " wanteds matched, " << pairs << " pairs)\n";
    // Releases the data module and its connection before the CLI opens the same database file.
    dm.reset();
    t.restart();
    QProcess cli;
    cli.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"), {u"matches"_qs, u"--home"_qs, home.dir()});
    // Waits up to 600000 ms; the outcome is not checked, and only the exit code and the output are
    // printed.
    cli.waitForFinished(600000);
    const qint64 cliMs = t.elapsed();
    const QByteArray text = cli.readAllStandardOutput();
    out << "trelvax-cli matches:        " << cliMs << " ms (exit " << cli.exitCode() << ", "
        << text.count('\n') << " lines; " << text.trimmed().split('\n').last() << ")\n";
    out << "peak memory:                " << bench::peakMb() << " MB" << Qt::endl;
    return 0;
}
