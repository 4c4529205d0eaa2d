// Import and export of 100,000 contacts, side by side with the sqlite3 command line doing the
// same work on the same file and rows. Prints figures; asserts nothing.
//   bench_exchange [ROWS]
#include <sys/resource.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "catalogue.h"
#include "connection.h"
#include "csvimporter.h"
#include "csvwriter.h"
#include "databaseinit.h"
#include "scriptedui.h"
#include "spreadsheetwriter.h"
#include "tablerowsource.h"

using namespace trelvax;

namespace {

// The thirteen columns, in header order, for the generated file, for sqliteTable's tables and for
// the INSERT column list.
const QStringList kColumns = {u"CompanyName"_qs, u"Fname"_qs, u"Lname"_qs, u"Address1"_qs, u"City"_qs,
                              u"State"_qs,       u"Zip"_qs,   u"Phone"_qs, u"Email"_qs,    u"LastContact"_qs,
                              u"MailingList"_qs, u"NoFax"_qs, u"Notes"_qs};

// A contacts file as another program would write it: some company names quoted for a comma.
void writeContacts(const QString& path, int rows) {
    // Two of the eight firm names hold a comma, and only those get quoted.
    static const char* firms[] = {"Acme Tool",         "Bolt & Nut",         "Smith, Jones & Co",
                                  "Midwest Machinery", "Precision Grinding", "Ohio Valley Fab",
                                  "Lathe Works, Inc",  "Great Lakes Press"};
    static const char* first[] = {"John", "Mary", "Al", "Robert", "Linda", "James", "Patricia", "Michael"};
    static const char* last[] = {"Smith",  "Jones",  "Miller",   "Davis",
                                 "Garcia", "Wilson", "Anderson", "Taylor"};
    static const char* cities[] = {"Dayton", "Akron", "Toledo", "Columbus", "Cleveland", "Cincinnati"};
    // Fixed seed, so every run writes the same file.
    QRandomGenerator rng(42);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    QByteArray out = kColumns.join(u',').toLatin1() + "\r\n";
    for (int i = 0; i < rows; ++i) {
        const char* firm = firms[rng.bounded(8)];
        const bool quote = std::strchr(firm, ',') != nullptr;
        // The row number is appended inside the quotes. Row 17 of "Smith, Jones & Co" is written
        // as "Smith, Jones & Co 17" with the quotes, which keeps company names distinct per row.
        out += QByteArray(quote ? "\"" : "") + firm + " " + QByteArray::number(i) + (quote ? "\"" : "") + ',';
        out += QByteArray(first[rng.bounded(8)]) + ',' + last[rng.bounded(8)] + ',';
        out += QByteArray::number(100 + rng.bounded(9900)) + " Main St," + cities[rng.bounded(6)] + ",OH,";
        // Zip from 43000 to 43998 and phone 555- plus 1000 to 9998, since bounded(n) yields 0 to n
        // - 1.
        out += QByteArray::number(43000 + rng.bounded(999)) + ",555-" +
               QByteArray::number(1000 + rng.bounded(8999)) + ',';
        out += "contact" + QByteArray::number(i) + "@example.com,";
        out += QByteArray::number(1 + rng.bounded(12)) + '/' + QByteArray::number(1 + rng.bounded(28)) +
               "/20" + QByteArray::number(10 + rng.bounded(15)) + ',';
        // MailingList written as Y/N and NoFax as True/False, two spellings of a flag.
        out += QByteArray(rng.bounded(2) ? "Y" : "N") + ',' + (rng.bounded(2) ? "True" : "False") + ',';
        out += "Met at the show. Wants a quote on a surface grinder\r\n";
        // The text goes to the file whenever it passes 1 MiB, so memory stays bounded for any row
        // count. The remainder is written after the loop.
        if (out.size() > (1 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    f.write(out);
}

// Wall-clock and processor seconds (user and system) of this process or of the sqlite3 child.
// The processor figure is the steadier one on a busy machine.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

// Adds user and system time, seconds plus microseconds. RUSAGE_CHILDREN covers only children that
// have ended and been waited for, which holds for sqlite3 once waitForFinished returns.
double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

template <typename F>
Timing measure(F&& work) {
    const double self = cpuSeconds(RUSAGE_SELF);
    const double children = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    work();
    return {double(t.nsecsElapsed()) / 1e9,
            cpuSeconds(RUSAGE_SELF) - self + cpuSeconds(RUSAGE_CHILDREN) - children};
}

// Each argument after the database path is run by sqlite3 as a statement or dot-command, in order.
// stdout can go to a file so the export is written to disk like ours. Waits up to 600 s and aborts
// on timeout or a non-zero exit.
Timing runSqlite3(const QStringList& args, const QString& stdoutFile = {}) {
    return measure([&] {
        QProcess p;
        if (!stdoutFile.isEmpty()) p.setStandardOutputFile(stdoutFile);
        p.start(u"sqlite3"_qs, args);
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            qFatal("sqlite3 failed: %s", p.readAllStandardError().constData());
    });
}

// A table of all-TEXT columns. With indexes, it adds one case-insensitive index, named table_index
// and descending where defined, for each single-column, non-primary Customer index on one of
// kColumns.
QString sqliteTable(const QString& name, bool withIndexes) {
    QStringList cols;
    for (const QString& c : kColumns) cols << c + u" TEXT"_qs;
    QString sql = u"CREATE TABLE "_qs + name + u" ("_qs + cols.join(u", "_qs) + u");"_qs;
    if (withIndexes) {
        // The indexes the contacts table keeps on these columns.
        for (const IndexDef& ix : findTable(u"Customer")->indexes) {
            if (ix.isPrimary() || ix.fields.size() != 1 || !kColumns.contains(ix.fields[0])) continue;
            sql += QStringLiteral(" CREATE INDEX %1_%2 ON %1 (%3 COLLATE NOCASE%4);")
                       .arg(name, ix.name, ix.fields[0], ix.descending() ? u" DESC"_qs : QString());
        }
    }
    return sql;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 rows.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    QTextStream out(stdout);
    const QString csv = dir.filePath(u"contacts.csv"_qs);
    writeContacts(csv, rows);
    out << "contacts file: " << rows << " rows, " << QFile(csv).size() / 1024 << " KiB\n";

    // Import into a fresh database.
    const ConnectionSettings conn = ConnectionSettings::sqlite(dir.filePath(u"home/data/trelvax.db"_qs));
    QString error;
    if (!initializeDatabase(conn, &error)) qFatal("%s", qPrintable(error));
    Timing ourImport;
    Timing ourExport;
    Timing ourXlsx;
    {
        // The connection is closed and o goes out of scope before removeDatabase. Qt warns when a
        // named connection is removed while still in use.
        OpenedDatabase o = openDatabase(conn, u"bench"_qs);
        ScriptedUi ui;
        CsvImporter importer(o.db, Dialect(DbKind::SQLite), *findTable(u"Customer"));
        ImportResult r;
        ourImport = measure([&] { r = importer.run(csv, ui); });
        // Every row must arrive; otherwise the run aborts with the importer's error, because the
        // exports below read these rows.
        if (r.imported != rows)
            qFatal("imported %lld of %d: %s", qlonglong(r.imported), rows, qPrintable(r.error));

        // Export every field of the same rows.
        ourExport = measure([&] {
            // Each export builds its own TableRowSource inside the timed work, so reading the
            // table is counted.
            TableRowSource src(o.db, Dialect(DbKind::SQLite), *findTable(u"Customer"));
            CsvWriter w;
            if (!w.writeFile(src, dir.filePath(u"Contacts.csv"_qs), &ui)) qFatal("%s", qPrintable(w.error()));
        });
        ourXlsx = measure([&] {
            TableRowSource src(o.db, Dialect(DbKind::SQLite), *findTable(u"Customer"));
            SpreadsheetWriter w;
            if (!w.writeFile(src, dir.filePath(u"Contacts.xlsx"_qs), &ui))
                qFatal("%s", qPrintable(w.error()));
        });
        o.db.close();
    }
    QSqlDatabase::removeDatabase(u"bench"_qs);

    // The same import into a contacts table stripped of its indexes: what the import itself costs.
    Timing ourImportBare;
    {
        const ConnectionSettings bare = ConnectionSettings::sqlite(dir.filePath(u"bare/data/trelvax.db"_qs));
        if (!initializeDatabase(bare, &error)) qFatal("%s", qPrintable(error));
        OpenedDatabase o = openDatabase(bare, u"bare"_qs);
        const Dialect d(DbKind::SQLite);
        // Every non-primary index is dropped through the dialect's physical name, leaving only the
        // primary key. The DROP results are not checked.
        for (const IndexDef& ix : findTable(u"Customer")->indexes)
            if (!ix.isPrimary())
                QSqlQuery(o.db).exec(u"DROP INDEX "_qs + d.physicalIndexName(u"Customer"_qs, ix.name));
        ScriptedUi ui;
        CsvImporter importer(o.db, d, *findTable(u"Customer"));
        ourImportBare = measure([&] { importer.run(csv, ui); });
        o.db.close();
    }
    QSqlDatabase::removeDatabase(u"bare"_qs);

    // Two .import runs into fresh files, one plain and one with the matching indexes; --skip 1
    // passes over the header row.
    const Timing liteImport = runSqlite3({dir.filePath(u"plain.db"_qs), sqliteTable(u"contacts"_qs, false),
                                          u".import --csv --skip 1 "_qs + csv + u" contacts"_qs});
    const Timing liteImportIx = runSqlite3({dir.filePath(u"indexed.db"_qs), sqliteTable(u"contacts"_qs, true),
                                            u".import --csv --skip 1 "_qs + csv + u" contacts"_qs});
    // The same work done by sqlite3 alone: its .import into a scratch table, then one INSERT into
    // a fresh contacts table with all its indexes.
    const ConnectionSettings liteConn = ConnectionSettings::sqlite(dir.filePath(u"lite/data/trelvax.db"_qs));
    if (!initializeDatabase(liteConn, &error)) qFatal("%s", qPrintable(error));
    // The scratch table's columns are untyped names from kColumns. SELECT * depends on their order
    // matching the INSERT column list.
    const Timing liteImportSame =
        runSqlite3({liteConn.sqlitePath, u"CREATE TEMP TABLE c ("_qs + kColumns.join(u", "_qs) + u");"_qs,
                    u".import --csv --skip 1 --schema temp "_qs + csv + u" c"_qs,
                    u"INSERT INTO Customer ("_qs + kColumns.join(u", "_qs) + u") SELECT * FROM temp.c;"_qs});
    // Exports the database that our import filled, with a header row, to a file.
    const Timing liteExport =
        runSqlite3({u"-csv"_qs, u"-header"_qs, conn.sqlitePath, u"SELECT * FROM Customer"_qs},
                   dir.filePath(u"sqlite3.csv"_qs));

    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(2);
    // Prints wall and cpu in 8-character fields with two decimals. The width goes back to 0 after
    // each number so the labels are not padded.
    auto line = [&](const char* what, const Timing& t, const char* note) {
        out << what << qSetFieldWidth(8) << t.wall << qSetFieldWidth(0) << " s wall" << qSetFieldWidth(8)
            << t.cpu << qSetFieldWidth(0) << " s cpu  " << note << "\n";
    };
    out << "                                     wall          cpu\n";
    line("import  trelvax (contacts table)  ", ourImport, "66 fields, 14 indexes");
    line("        trelvax, indexes dropped   ", ourImportBare, "the contacts table without its 13 indexes");
    line("        sqlite3 .import            ", liteImport, "same columns, no index");
    line("        sqlite3 .import, indexed   ", liteImportIx, "same columns and their indexes");
    line("        sqlite3 into contacts      ", liteImportSame, ".import, then INSERT ... SELECT");
    // Each ratio is our time divided by sqlite3's, so 2.5 means ours took two and a half times as
    // long. The goal is printed beside them.
    out << "        trelvax / sqlite3 (wall, cpu): no index " << ourImport.wall / liteImport.wall << ", "
        << ourImport.cpu / liteImport.cpu << " (indexes dropped: " << ourImportBare.wall / liteImport.wall
        << ", " << ourImportBare.cpu / liteImport.cpu << "); indexed " << ourImport.wall / liteImportIx.wall
        << ", " << ourImport.cpu / liteImportIx.cpu << "; contacts table "
        << ourImport.wall / liteImportSame.wall << ", " << ourImport.cpu / liteImportSame.cpu
        << "   goal <= 3\n";
    line("export  trelvax csv                ", ourExport, "");
    line("        sqlite3 -csv               ", liteExport, "");
    out << "        trelvax / sqlite3 (wall, cpu): " << ourExport.wall / liteExport.wall << ", "
        << ourExport.cpu / liteExport.cpu << "   goal <= 2\n";
    line("        trelvax xlsx               ", ourXlsx, "");
    return 0;
}
