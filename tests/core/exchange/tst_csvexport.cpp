// Comma-separated export: value forms, cleaning and quoting, the file, names asked from the
// user, and a file read back by the import on both stores.
#include <QBuffer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "csvimporter.h"
#include "csvwriter.h"
#include "exportfilename.h"
#include "exportvalue.h"
#include "memoryrowsource.h"
#include "scriptedui.h"
#include "tablerowsource.h"
#include "testsupport.h"

using namespace trelvax;

namespace {

// Checks the comma-separated export end to end: ExportValue::plainText turns each typed value into
// text, CsvWriter::field cleans, guards and quotes it, and CsvWriter writes rows from any
// RowSource to a device or file, with progress reported through the UI when one is given.
// ExportFileName::resolve keeps a chosen name inside the data folder. The last test writes tables
// with TableRowSource and reads them back with CsvImporter on each backend, comparing both sides
// in export form through tableText. BrokenSource stands for a source that fails partway, to show
// that a failed write leaves an existing file untouched.
ExportColumn col(const char* name, FieldType type) {
    return {QString::fromLatin1(name), QString::fromLatin1(name), type, true};
}

// Returns a marker instead of empty bytes when the file cannot be opened, so an absent file never
// matches an expected content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Rows, then a read error.
class BrokenSource : public RowSource {
public:
    QList<ExportColumn> columns() const override { return {col("Lname", FieldType::String)}; }
    // m_row starts at -1, so next is true for rows 0 to 2 and false on the fourth call, when error
    // starts reporting the lost connection; the writer tells this end apart from a normal one only
    // through error.
    bool next() override { return ++m_row < 3; }
    QVariant value(int) const override { return u"Smith"_qs; }
    QString error() const override { return m_row >= 3 ? u"connection lost"_qs : QString(); }

private:
    int m_row = -1;
};

// Every value of a table, AutoInc fields left out, as the export writes them.
QStringList tableText(QSqlDatabase db, const Dialect& d, const TableDef& t) {
    // Reads through the same TableRowSource and plainText the export uses, so both tables are
    // compared in export form; AutoInc columns are left out so the numbers each table assigns are
    // not compared.
    TableRowSource src(db, d, t);
    const QList<ExportColumn> cols = src.columns();
    QStringList out;
    while (src.next()) {
        QStringList r;
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].type != FieldType::AutoInc)
                r << cols[i].name + u'=' + ExportValue::plainText(cols[i].type, src.value(i));
        out << r.join(u'|');
    }
    return out;
}

}  // namespace

class TestCsvExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Money::fromRaw keeps four decimals, so raw 100000000 is 10000 and raw -5 is -0.0005, printed
    // without trailing zeros; a plain double in a Currency column counts as units. Floats print
    // without an exponent and with few enough digits that 0.1 + 0.2 gives 0.3. A Date column also
    // takes ISO text, a DateTime at midnight prints the date alone and any other time adds hours,
    // minutes and seconds, and no value prints empty.
    void writesValueForms_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        const auto t = [](FieldType f) { return int(f); };
        const auto money = [](qint64 raw) { return QVariant::fromValue(Money::fromRaw(raw)); };
        QTest::newRow("10,000.00") << t(FieldType::Currency) << money(100000000) << u"10000"_qs;
        QTest::newRow("1,234.50") << t(FieldType::Currency) << money(12345000) << u"1234.5"_qs;
        QTest::newRow("amount in cents") << t(FieldType::Currency) << money(-5) << u"-0.0005"_qs;
        QTest::newRow("zero amount") << t(FieldType::Currency) << money(0) << u"0"_qs;
        QTest::newRow("amount in units") << t(FieldType::Currency) << QVariant(1234.5) << u"1234.5"_qs;
        QTest::newRow("float") << t(FieldType::Float) << QVariant(50.5) << u"50.5"_qs;
        QTest::newRow("float sum") << t(FieldType::Float) << QVariant(0.1 + 0.2) << u"0.3"_qs;
        QTest::newRow("large float") << t(FieldType::Float) << QVariant(1e17) << u"100000000000000000"_qs;
        QTest::newRow("integer") << t(FieldType::Integer) << QVariant(42) << u"42"_qs;
        QTest::newRow("True") << t(FieldType::Boolean) << QVariant(true) << u"True"_qs;
        QTest::newRow("False") << t(FieldType::Boolean) << QVariant(false) << u"False"_qs;
        QTest::newRow("date") << t(FieldType::Date) << QVariant(QDate(2003, 7, 4)) << u"07/04/2003"_qs;
        QTest::newRow("date as text") << t(FieldType::Date) << QVariant(u"2003-07-04"_qs) << u"07/04/2003"_qs;
        QTest::newRow("midnight") << t(FieldType::DateTime)
                                  << QVariant(QDateTime(QDate(2003, 7, 4), QTime(0, 0))) << u"07/04/2003"_qs;
        QTest::newRow("time of day") << t(FieldType::DateTime)
                                     << QVariant(QDateTime(QDate(2003, 7, 4), QTime(14, 30, 5)))
                                     << u"07/04/2003 14:30:05"_qs;
        QTest::newRow("no value") << t(FieldType::Currency) << QVariant() << u""_qs;
    }
    void writesValueForms() {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(ExportValue::plainText(FieldType(type), value), text);
    }

    // field drops every double quote, CR and LF without putting anything in their place, then
    // quotes the value only when a comma is left in it; for a memo the commas are removed too, so
    // that row comes out unquoted.
    void cleansAndQuotes_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("field");
        QTest::newRow("comma quoted") << u"Smith, Jones & Co"_qs << false << u"\"Smith, Jones & Co\""_qs;
        QTest::newRow("quotes removed") << u"the \"big\" one"_qs << false << u"the big one"_qs;
        QTest::newRow("line breaks removed") << u"a\r\nb\rc\nd"_qs << false << u"abcd"_qs;
        QTest::newRow("memo commas removed") << u"Called, no answer.\r\nTry again, Monday"_qs << true
                                             << u"Called no answer.Try again Monday"_qs;
        QTest::newRow("plain") << u"Acme"_qs << false << u"Acme"_qs;
    }
    void cleansAndQuotes() {
        QFETCH(QString, value);
        QFETCH(bool, memo);
        QFETCH(QString, field);
        QCOMPARE(CsvWriter::field(value, memo), field);
    }

    // The header goes through the same field rules, so the Odd, Name column is quoted. Every line
    // ends in CR LF, null values give empty fields, and a true or false flag prints as True or
    // False.
    void writesFile() {
        const QList<ExportColumn> cols{
            col("CompanyName", FieldType::String), col("Odd, Name", FieldType::String),
            col("Notes", FieldType::Memo),         col("AskingPrice", FieldType::Currency),
            col("WebGen", FieldType::Boolean),     col("LastContact", FieldType::Date),
            col("CompID", FieldType::Integer)};
        const QList<QVariantList> rows{
            {u"Smith, Jones & Co"_qs, u"He said \"hi\""_qs, u"Line one,\r\nline two"_qs,
             QVariant::fromValue(Money::fromUnits(10000)), true, QDate(2003, 7, 4), 7},
            {u"Caf\u00e9 \u0141\u20ac"_qs, QVariant(), QVariant(),
             QVariant::fromValue(Money::fromRaw(12345000)), false, QVariant(), QVariant()},
        };
        const QByteArray header = "CompanyName,\"Odd, Name\",Notes,AskingPrice,WebGen,LastContact,CompID\r\n";
        const QByteArray first =
            "\"Smith, Jones & Co\",He said hi,Line oneline two,10000,True,07/04/2003,7\r\n";
        QTemporaryDir dir;
        ScriptedUi ui;
        {
            MemoryRowSource src(cols, rows);
            CsvWriter w;
            // Given a ScriptedUi, writeFile sets the progress range to the row count and leaves
            // the busy state balanced at zero; the later calls pass no UI.
            QVERIFY(w.writeFile(src, dir.filePath(u"Contacts.csv"_qs), &ui));
            QCOMPARE(w.rowsWritten(), 2);
            // Windows-1252; what it lacks becomes '?'.
            QCOMPARE(readAll(dir.filePath(u"Contacts.csv"_qs)),
                     header + first + "Caf\xE9 ?\x80,,,1234.5,False,,\r\n");
            QCOMPARE(ui.busyDepth(), 0);
            QCOMPARE(ui.progressMax(), 2);
        }
        {
            MemoryRowSource src(cols, rows);
            CsvWriter w;
            w.setEncoding(CsvWriter::Encoding::Utf8);
            QVERIFY(w.writeFile(src, dir.filePath(u"Contacts.csv"_qs)));
            QCOMPARE(readAll(dir.filePath(u"Contacts.csv"_qs)),
                     header + first + "Caf\xC3\xA9 \xC5\x81\xE2\x82\xAC,,,1234.5,False,,\r\n");
        }
        // An empty list still gives a file, so an older file of that name is not left behind.
        MemoryRowSource empty(cols, {});
        QVERIFY(CsvWriter().writeFile(empty, dir.filePath(u"Contacts.csv"_qs)));
        QCOMPARE(readAll(dir.filePath(u"Contacts.csv"_qs)), header);
    }

    // A text a spreadsheet program would run as a formula goes out behind an apostrophe; numbers
    // never do.
    void guardsFormulas_data() {
        // A String or Memo value that starts with =, +, -, @, a tab or an apostrophe gets an
        // apostrophe in front, before any quoting, so the comma row holds the apostrophe inside
        // its quotes. A sign later in the text changes nothing, and Integer and Currency values
        // are never guarded, even when negative.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("cell");
        const int text = int(FieldType::String), memo = int(FieldType::Memo);
        QTest::newRow("equals") << text << QVariant(u"=SUM(A1:A9)"_qs) << u"'=SUM(A1:A9)"_qs;
        QTest::newRow("plus") << text << QVariant(u"+1 555 0100"_qs) << u"'+1 555 0100"_qs;
        QTest::newRow("minus") << text << QVariant(u"-"_qs) << u"'-"_qs;
        QTest::newRow("at") << memo << QVariant(u"@SUM(1)"_qs) << u"'@SUM(1)"_qs;
        QTest::newRow("tab") << text << QVariant(u"\tcmd"_qs) << u"'\tcmd"_qs;
        QTest::newRow("quoted for its comma") << text << QVariant(u"=A1,B1"_qs) << u"\"'=A1,B1\""_qs;
        QTest::newRow("apostrophe already") << text << QVariant(u"'=A1"_qs) << u"''=A1"_qs;
        QTest::newRow("inside") << text << QVariant(u"a=b"_qs) << u"a=b"_qs;
        QTest::newRow("negative number") << int(FieldType::Integer) << QVariant(-5) << u"-5"_qs;
        QTest::newRow("negative amount")
            << int(FieldType::Currency) << QVariant::fromValue(Money::fromRaw(-125000)) << u"-12.5"_qs;
    }
    void guardsFormulas() {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, cell);
        // write takes any open device, so a QBuffer holds the output; UTF-8 lets the bytes be
        // compared as a QString.
        MemoryRowSource src({{u"C"_qs, u"C"_qs, FieldType(type), true}}, {{value}});
        QBuffer out;
        QVERIFY(out.open(QIODevice::WriteOnly));
        CsvWriter w;
        w.setEncoding(CsvWriter::Encoding::Utf8);
        QVERIFY(w.write(src, out));
        QCOMPARE(QString::fromUtf8(out.data()), u"C\r\n"_qs + cell + u"\r\n"_qs);
    }

    // BrokenSource fails after three rows, so writeFile returns false, its error carries the
    // source's message, and the file at the path still holds the old bytes. A path in a folder
    // that does not exist also fails, and the same writer's error now begins with Unable to
    // create.
    void failureLeavesOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Wanted.csv"_qs);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
        f.close();
        BrokenSource broken;
        CsvWriter w;
        QVERIFY(!w.writeFile(broken, path));
        QVERIFY2(w.error().contains(u"connection lost"_qs), qPrintable(w.error()));
        QCOMPARE(readAll(path), QByteArray("old\r\n"));

        MemoryRowSource src({col("Lname", FieldType::String)}, {{u"Smith"_qs}});
        QVERIFY(!w.writeFile(src, dir.filePath(u"no/such/folder/Wanted.csv"_qs)));
        QVERIFY2(w.error().startsWith(u"Unable to create "_qs), qPrintable(w.error()));
    }

    // resolve joins a plain name onto the folder with a slash; dots inside a name are accepted,
    // but a name that is .., holds a slash or backslash, is absolute, or is only blanks gives an
    // empty path and a message saying it is not a plain file name.
    void refusesNamesThatAreNotPlain_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << u"Contacts.csv"_qs << true;
        QTest::newRow("dots inside") << u"my..list.csv"_qs << true;
        QTest::newRow("parent") << u"../Contacts.csv"_qs << false;
        QTest::newRow("dot dot") << u".."_qs << false;
        QTest::newRow("absolute") << u"/etc/passwd"_qs << false;
        QTest::newRow("folder") << u"sub/Contacts.csv"_qs << false;
        QTest::newRow("backslash") << u"..\\Contacts.csv"_qs << false;
        QTest::newRow("empty") << u"  "_qs << false;
    }
    void refusesNamesThatAreNotPlain() {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QString message;
        const QString path = ExportFileName::resolve(u"/home/dealer/data"_qs, name, &message);
        QCOMPARE(path.isEmpty(), !plain);
        if (plain)
            QCOMPARE(path, u"/home/dealer/data/"_qs + name);
        else
            QVERIFY(message.contains(u"is not a plain file name"_qs));
    }

    // What the export writes, the import reads back into the same records.
    void exportReadBackRestoresRecords_data() { test::addBackendColumn(); }
    // Rows go in through bound values, with nulls built from QMetaType so each null keeps its
    // column's type. Each table is exported from one fresh store and imported into another, and
    // the imported rows must read back as the source rows do. The third row of each table holds
    // texts that get a guard apostrophe on export and must come back without it, and a text that
    // already began with an apostrophe comes back as typed. A negative number and a negative
    // amount go out unguarded.
    void exportReadBackRestoresRecords() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(from, backend);
        TRELVAX_TEST_DB(to, backend);
        QSqlQuery q(from.db());
        QVERIFY(
            q.prepare(u"INSERT INTO Customer (CompanyName, Fname, Lname, Notes, NoFax, LastContact, "
                      u"MailingList, CompID, "
                      u"City) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_qs));
        for (const QVariantList& r : QList<QVariantList>{
                 {u"Smith, Jones & Co"_qs, u"Jos\u00e9"_qs, u"Smith"_qs,
                  u"Called, left message.\r\nCall back Monday"_qs, true, QDate(2003, 7, 4), u"Y"_qs, 7,
                  u"Dayton"_qs},
                 {u"Acme Tool"_qs, u"John"_qs, QVariant(QMetaType(QMetaType::QString)),
                  QVariant(QMetaType(QMetaType::QString)), false, QVariant(QMetaType(QMetaType::QDate)),
                  u"N"_qs, QVariant(QMetaType(QMetaType::Int)), u"Akron"_qs},
                 // Texts a spreadsheet would take for formulas, and a negative number.
                 {u"=SUM(A1:A9)"_qs, u"+1 555 0100"_qs, u"-"_qs, u"\t@cmd note"_qs, false, QDate(2001, 1, 1),
                  u"N"_qs, -3, u"'=kept as typed"_qs}}) {
            for (int i = 0; i < r.size(); ++i) q.bindValue(i, r[i]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QVERIFY(q.prepare(
            u"INSERT INTO Machine (StockNo, AskingPrice, PurchasePrice, JointVenturePercent, WebGen, "
            u"PurchaseDate, IndepthDescrip, Warranty) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_qs));
        for (const QVariantList& r :
             QList<QVariantList>{{u"S-100"_qs, qint64(100000000), qint64(12345000), 50.5, false,
                                  QDate(2010, 12, 31), u"Rebuilt 2019"_qs, true},
                                 {u"S-101"_qs, qint64(0), QVariant(QMetaType(QMetaType::LongLong)), 100.0,
                                  true, QDate(1999, 1, 2), QVariant(QMetaType(QMetaType::QString)), false},
                                 {u"-102"_qs, qint64(-5000), qint64(0), -12.5, true, QDate(1999, 1, 3),
                                  u"@Rebuilt"_qs, false}}) {
            for (int i = 0; i < r.size(); ++i) q.bindValue(i, r[i]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }

        QTemporaryDir dir;
        for (const char* name : {"Customer", "Machine"}) {
            const TableDef& t = *findTable(QString::fromLatin1(name));
            const QString path = dir.filePath(t.name + u".csv"_qs);
            TableRowSource src(from.db(), from.dialect(), t);
            CsvWriter w;
            QVERIFY2(w.writeFile(src, path), qPrintable(w.error()));
            ScriptedUi ui;
            const ImportResult r = CsvImporter(to.db(), to.dialect(), t).run(path, ui);
            QCOMPARE(r.imported, 3);
            QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
            // The expectation is read from the source after its export; only the memo is changed,
            // since field removes its line break and commas.
            QStringList expected = tableText(from.db(), from.dialect(), t);
            // Memo texts lose their line breaks and commas on the way.
            if (t.name == u"Customer")
                expected[0].replace(u"Notes=Called, left message.\r\nCall back Monday"_qs,
                                    u"Notes=Called left message.Call back Monday"_qs);
            QCOMPARE(tableText(to.db(), to.dialect(), t), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
