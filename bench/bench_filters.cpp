// Filters and a prospect over 200,000 contacts: a "Partial Match Anywhere" on the company name, a
// range on two fields, and the prospect by SIC code, each until the first screen of the listing is
// read; side by side the sqlite3 command line running the equivalent statement (its own timer,
// and its wall clock with the process start). Prints figures; asserts nothing.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "benchmeasure.h"
#include "database.h"
#include "dataview.h"
#include "prospecting.h"
#include "scriptedui.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {

void screen(DataView& v) {
    for (int r = 0; r < std::min(v.recordCount(), 40); ++r)
        for (int c = 0; c < v.columns().size(); ++c) (void)v.valueAt(r, c);
}

struct Plain {
    double queryMs = 0;  // sqlite3's own timer
    double cpuMs = 0;    // its user and system time
    double wallMs = 0;   // the whole command, process start included
    int rows = 0;
};

Plain sqlite3(const QString& db, const QString& sql) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    // The timer reports only for statements read from standard input.
    p.start(u"sqlite3"_qs, {db});
    p.write(".timer on\n" + sql.toUtf8() + "\n");
    p.closeWriteChannel();
    p.waitForFinished(120000);
    Plain out;
    out.wallMs = t.nsecsElapsed() / 1e6;
    static const QRegularExpression timer(u"^Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"_qs);
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const auto m = timer.match(QString::fromUtf8(line));
        if (m.hasMatch()) {
            out.queryMs += m.captured(1).toDouble() * 1000;
            out.cpuMs += (m.captured(2).toDouble() + m.captured(3).toDouble()) * 1000;
        } else if (!line.isEmpty()) {
            ++out.rows;
        }
    }
    return out;
}

// Wall clock and processor time of one run of `work`.
struct Measured {
    double wallMs, cpuMs;
};
template <typename F>
Measured measure(F work) {
    QElapsedTimer t;
    const double cpu0 = bench::cpuMs();
    t.start();
    work();
    return {t.nsecsElapsed() / 1e6, bench::cpuMs() - cpu0};
}

// Against the statement the listing itself runs (its row keys in order) and against the plain
// statement that prints every row found.
void report(QTextStream& out, const char* name, int found, const Measured& first, const Measured& again,
            const Plain& keys, const Plain& rows) {
    out << name << ":\n"
        << "  rows found:                   " << found << " (sqlite3: " << keys.rows << ", " << rows.rows
        << ")\n"
        << "  to the first screen:          " << first.wallMs << " ms, again " << again.wallMs
        << " ms (processor " << again.cpuMs << " ms)\n"
        << "  sqlite3, the same row keys:   " << keys.queryMs << " ms (processor " << keys.cpuMs << " ms)\n"
        << "  sqlite3, every row printed:   " << rows.queryMs << " ms (processor " << rows.cpuMs
        << " ms; with its process start " << rows.wallMs << " ms)\n"
        << "  ratio to the row keys:        " << again.wallMs / keys.queryMs << " (processor "
        << again.cpuMs / keys.cpuMs << ")\n"
        << "  ratio to every row printed:   " << again.wallMs / rows.queryMs << Qt::endl;
}

FilterCriterion criterion(const char* field, int type, const QString& value, const QString& min = {},
                          const QString& max = {}) {
    FilterCriterion c;
    c.field = QString::fromLatin1(field);
    c.matchType = type;
    c.value = value;
    c.minimum = min;
    c.maximum = max;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int contacts = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 200000;
    // A demo home made earlier can be given (bench_filters 200000 HOME); otherwise one is made.
    QTemporaryDir dir;
    const Home home(argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path());
    if (argc <= 2) {
        QElapsedTimer t;
        t.start();
        QProcess demo;
        demo.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"),
                   {u"demo"_qs, u"--home"_qs, home.dir(), u"--contacts"_qs, QString::number(contacts),
                    u"--equipment"_qs, u"100"_qs, u"--no-photos"_qs, u"--quiet"_qs});
        if (!demo.waitForFinished(900000) || demo.exitCode() != 0) {
            out << "demo failed: " << demo.readAllStandardError() << Qt::endl;
            return 1;
        }
        out << "database with " << contacts << " contacts made in " << t.elapsed() << " ms" << Qt::endl;
    }
    const QString path = home.databasePath();
    // Both sides read a warm file.
    sqlite3(path, u"SELECT COUNT(*) FROM Customer; SELECT COUNT(*) FROM CustSics;"_qs);

    QString error;
    auto db = Database::open(ConnectionSettings::sqlite(path), &error);
    if (!db) {
        out << "cannot open: " << error << Qt::endl;
        return 1;
    }
    auto run = [&](const char* name, const QList<FilterCriterion>& criteria, const QString& where) {
        int found = 0;
        auto once = [&] {
            DataView v(*db, u"CustTB"_qs);
            v.setTable(u"Customer"_qs);
            v.setOrder(u"CNameSI"_qs);
            v.setUserFilter(criteria);
            v.open();
            screen(v);
            found = v.recordCount();
        };
        const Measured first = measure(once);
        const Measured again = measure(once);
        const QString order = u" ORDER BY t.CompanyName COLLATE NOCASE, t.rowid;"_qs;
        report(out, name, found, first, again,
               sqlite3(path, u"SELECT t.rowid FROM Customer t WHERE "_qs + where + order),
               sqlite3(path, u"SELECT * FROM Customer t WHERE "_qs + where + order));
    };

    run("Partial Match Anywhere on Company Name \"tool\"",
        {criterion("CompanyName", FilterCriterion::Anywhere, u"tool"_qs)},
        u"t.CompanyName LIKE '%tool%' ESCAPE '\\'"_qs);

    const QDate today = QDate::currentDate();
    const QString from = today.addDays(-200).toString(Qt::ISODate),
                  to = today.addDays(-100).toString(Qt::ISODate);
    run("Range on Last Contact and State",
        {criterion("LastContact", FilterCriterion::Range, {}, from, to),
         criterion("State", FilterCriterion::Range, {}, u"A"_qs, u"M"_qs)},
        u"t.LastContact >= '"_qs + from + u"' AND t.LastContact <= '"_qs + to +
            u"' AND t.State COLLATE NOCASE >= 'A' AND t.State COLLATE NOCASE <= 'M'"_qs);

    // The prospect through the data module, as the Prospect menu runs it.
    ScriptedUi ui;
    auto dm = TTrelvaxDM::create(home, ui, &error);
    if (!dm) {
        out << "data module: " << error << Qt::endl;
        return 1;
    }
    ProspectRequest sic;
    sic.kind = ProspectKind::SicCode;
    sic.code = u"3541"_qs;
    int found = 0;
    auto prospect = [&] {
        restoreContactsQuery(*dm);
        found = runProspect(*dm, sic);
        screen(dm->CustSQL());
    };
    const Measured first = measure(prospect);
    const Measured again = measure(prospect);
    report(out, "Prospect By SIC Code 3541", found, first, again,
           sqlite3(path,
                   u"SELECT t.CustID FROM Customer t WHERE t.CustID IN (SELECT s.CustID FROM CustSics s "
                   "WHERE s.SICCode = '3541') ORDER BY t.CustID;"_qs),
           sqlite3(path,
                   u"SELECT * FROM Customer c RIGHT OUTER JOIN CustSICs d ON (c.CustID=d.CustID) "
                   "WHERE (d.SICCode = '3541') ORDER BY c.CustID;"_qs));
    return 0;
}
