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
    double wallMs = 0;   // the whole command, process start included
    int rows = 0;
};

Plain sqlite3(const QString& db, const QString& sql) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(u"sqlite3"_qs, {u"-cmd"_qs, u".timer on"_qs, db, sql});
    p.waitForFinished(120000);
    Plain out;
    out.wallMs = t.nsecsElapsed() / 1e6;
    static const QRegularExpression timer(u"^Run Time: real ([0-9.]+)"_qs);
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const auto m = timer.match(QString::fromUtf8(line));
        if (m.hasMatch())
            out.queryMs += m.captured(1).toDouble() * 1000;
        else if (!line.isEmpty())
            ++out.rows;
    }
    return out;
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
    QTemporaryDir dir;
    const Home home(dir.path());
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
    const QString path = home.databasePath();
    // Both sides read a warm file.
    sqlite3(path, u"SELECT COUNT(*) FROM Customer; SELECT COUNT(*) FROM CustSics;"_qs);

    QString error;
    auto db = Database::open(ConnectionSettings::sqlite(path), &error);
    if (!db) {
        out << "cannot open: " << error << Qt::endl;
        return 1;
    }
    auto run = [&](const char* name, const QList<FilterCriterion>& criteria, const QString& plainSql) {
        DataView v(*db, u"CustTB"_qs);
        v.setTable(u"Customer"_qs);
        v.setOrder(u"CNameSI"_qs);
        v.setUserFilter(criteria);
        QElapsedTimer timer;
        timer.start();
        v.open();
        screen(v);
        const double ours = timer.nsecsElapsed() / 1e6;
        const Plain p = sqlite3(path, plainSql);
        out << name << ":\n"
            << "  rows found:              " << v.recordCount() << " (sqlite3: " << p.rows << ")\n"
            << "  open + first screen:     " << ours << " ms\n"
            << "  sqlite3 query:           " << p.queryMs << " ms (with process start " << p.wallMs
            << " ms)\n"
            << "  ratio to sqlite3 query:  " << ours / p.queryMs << Qt::endl;
    };

    run("Partial Match Anywhere on Company Name \"tool\"",
        {criterion("CompanyName", FilterCriterion::Anywhere, u"tool"_qs)},
        u"SELECT * FROM Customer WHERE CompanyName LIKE '%tool%' ORDER BY CompanyName COLLATE NOCASE;"_qs);

    const QDate today = QDate::currentDate();
    const QString from = today.addDays(-200).toString(Qt::ISODate),
                  to = today.addDays(-100).toString(Qt::ISODate);
    run("Range on Last Contact and State",
        {criterion("LastContact", FilterCriterion::Range, {}, from, to),
         criterion("State", FilterCriterion::Range, {}, u"A"_qs, u"M"_qs)},
        u"SELECT * FROM Customer WHERE LastContact >= '"_qs + from + u"' AND LastContact <= '"_qs + to +
            u"' AND State >= 'A' COLLATE NOCASE AND State <= 'M' COLLATE NOCASE ORDER BY CompanyName COLLATE NOCASE;"_qs);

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
    t.restart();
    const int found = runProspect(*dm, sic);
    screen(dm->CustSQL());
    const double ours = t.nsecsElapsed() / 1e6;
    const Plain p = sqlite3(path,
                            u"SELECT * FROM Customer c RIGHT OUTER JOIN CustSICs d ON (c.CustID=d.CustID) "
                            "WHERE (d.SICCode = '3541') ORDER BY c.CustID;"_qs);
    out << "Prospect By SIC Code 3541:\n"
        << "  contacts found:          " << found << " (sqlite3: " << p.rows << " rows)\n"
        << "  prospect + first screen: " << ours << " ms\n"
        << "  sqlite3 query:           " << p.queryMs << " ms (with process start " << p.wallMs << " ms)\n"
        << "  ratio to sqlite3 query:  " << ours / p.queryMs << Qt::endl;
    return 0;
}
