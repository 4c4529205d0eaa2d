// Comma-separated import: value splitting, field conversion, encodings and the import itself on
// both stores.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "csvimporter.h"
#include "csvlineparser.h"
#include "fieldconverter.h"
#include "scriptedui.h"
#include "testsupport.h"

using namespace trelvax;

namespace {

// Checks the comma-separated import from its parts to a whole run: CsvLineParser::split breaks a
// line into trimmed values, FieldConverter::fromText turns each value into its field's type or
// refuses it, and CsvImporter maps the header to table fields, reads the file in its encoding and
// posts records in batches. Full runs use both backends and read the stored rows back through
// rows, with flag making flag columns compare alike on both stores. A record the store refuses
// ends the run, while refused values only leave defaults. The last test drives the same import
// through the command-line program against a fresh home folder.
const TableDef& table(const char* name) {
    return *findTable(QString::fromLatin1(name));
}

// Stops the whole test run with qFatal when the bytes cannot all be written, rather than let a
// test go on reading a partial file.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Rows of a table as "a|b|c" strings in key order.
QStringList rows(QSqlDatabase db, const QString& sql) {
    // Nulls print as <null> so they differ from empty text; a failing query only warns and yields
    // an empty list, which then fails the comparison.
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql)) qWarning("%s", qPrintable(sql));
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << (q.isNull(i) ? u"<null>"_qs : q.value(i).toString());
        out << r.join(u'|');
    }
    return out;
}

// A flag column as "true"/"false" on both stores.
QString flag(const char16_t* column) {
    // Without an ELSE, a null column matches neither branch, so it stays null instead of becoming
    // false.
    return u"CASE WHEN "_qs + QString::fromUtf16(column) + u" THEN 'true' WHEN NOT "_qs +
           QString::fromUtf16(column) + u" THEN 'false' END"_qs;
}

}  // namespace

class TestCsvImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // split trims blanks and tabs around each value and keeps a quoted value's commas; text
    // between a closing quote and the next comma is dropped, and an unclosed quote runs to the end
    // of the line. Empty values between commas are kept, but a final trailing comma adds none,
    // values past max are left out, and a blank line gives no values.
    void splitsLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("trimmed") << u"Acme Tool, John ,Smith,555-0100"_qs << 10
                                 << QStringList{u"Acme Tool"_qs, u"John"_qs, u"Smith"_qs, u"555-0100"_qs};
        QTest::newRow("quoted comma")
            << u" \"Smith, Jones & Co\" ,Ohio"_qs << 10 << QStringList{u"Smith, Jones & Co"_qs, u"Ohio"_qs};
        QTest::newRow("quoted blanks trimmed") << u"\"  a  \",b"_qs << 10 << QStringList{u"a"_qs, u"b"_qs};
        // No escape: the value ends at the next quote and the rest up to the comma is dropped.
        QTest::newRow("text after closing quote")
            << u"\"He said \"hi\" there,next"_qs << 10 << QStringList{u"He said"_qs, u"next"_qs};
        QTest::newRow("unclosed quote")
            << u"a,\"open, to the end"_qs << 10 << QStringList{u"a"_qs, u"open, to the end"_qs};
        QTest::newRow("quoted last, no comma") << u"a,\"b\" junk"_qs << 10 << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("empty values") << u"a,,c"_qs << 10 << QStringList{u"a"_qs, u""_qs, u"c"_qs};
        QTest::newRow("trailing comma") << u"a,b,"_qs << 10 << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("extra values ignored") << u"a,b,c,d"_qs << 2 << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("tabs are blanks") << u"\ta\t,\tb"_qs << 10 << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("blank line") << u"   "_qs << 10 << QStringList{};
    }
    void splitsLines() {
        QFETCH(QString, line);
        QFETCH(int, max);
        QFETCH(QStringList, values);
        QStringList got;
        // split returns views into line, so each one is copied to a QString while line is still
        // alive.
        for (QStringView v : CsvLineParser::split(line, max)) got << v.toString();
        QCOMPARE(got, values);
    }

    // fromText returns no value for refused text, which this table marks with an invalid QVariant,
    // and turns empty text into a null of the field's type. A string is cut to the field size,
    // while a memo ignores it. An integer must fit in 32 bits, so 3000000000 is refused. An amount
    // may carry $ and group commas and is kept as raw units with four decimals: 1234.5 becomes
    // 12345000, and 999999999999999999 times 10000 does not fit in 64 bits, so it is refused.
    // Flags match True or False in any case. Dates are read month first, with or without zeros,
    // with two-digit years, or in ISO form. Times may be 12-hour with PM.
    void convertsFieldText_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");  // invalid: refused
        const auto t = [](FieldType f) { return int(f); };
        const QVariant refused;
        QTest::newRow("string cut to size") << t(FieldType::String) << 2 << u"Ohio"_qs << QVariant(u"Oh"_qs);
        QTest::newRow("memo keeps all")
            << t(FieldType::Memo) << 0 << u"a long, long note"_qs << QVariant(u"a long, long note"_qs);
        QTest::newRow("integer") << t(FieldType::Integer) << 0 << u"-42"_qs << QVariant(-42);
        QTest::newRow("integer refused") << t(FieldType::Integer) << 0 << u"12a"_qs << refused;
        QTest::newRow("integer too large") << t(FieldType::Integer) << 0 << u"3000000000"_qs << refused;
        QTest::newRow("float") << t(FieldType::Float) << 0 << u"50.25"_qs << QVariant(50.25);
        QTest::newRow("float refused") << t(FieldType::Float) << 0 << u"half"_qs << refused;
        QTest::newRow("amount") << t(FieldType::Currency) << 0 << u"1234.5"_qs << QVariant(qint64(12345000));
        QTest::newRow("amount grouped")
            << t(FieldType::Currency) << 0 << u"$10,000.00"_qs << QVariant(qint64(100000000));
        QTest::newRow("amount refused") << t(FieldType::Currency) << 0 << u"ten"_qs << refused;
        QTest::newRow("amount overflow")
            << t(FieldType::Currency) << 0 << u"999999999999999999"_qs << refused;
        QTest::newRow("True") << t(FieldType::Boolean) << 0 << u"True"_qs << QVariant(true);
        QTest::newRow("false any case") << t(FieldType::Boolean) << 0 << u"FALSE"_qs << QVariant(false);
        QTest::newRow("flag refused") << t(FieldType::Boolean) << 0 << u"maybe"_qs << refused;
        QTest::newRow("short date") << t(FieldType::Date) << 0 << u"07/04/2003"_qs
                                    << QVariant(QDate(2003, 7, 4));
        QTest::newRow("date no zeros")
            << t(FieldType::Date) << 0 << u"7/4/2003"_qs << QVariant(QDate(2003, 7, 4));
        QTest::newRow("date ISO") << t(FieldType::Date) << 0 << u"2003-07-04"_qs
                                  << QVariant(QDate(2003, 7, 4));
        QTest::newRow("date two-digit year")
            << t(FieldType::Date) << 0 << u"7/4/03"_qs << QVariant(QDate(2003, 7, 4));
        QTest::newRow("date month 13") << t(FieldType::Date) << 0 << u"13/01/2003"_qs << refused;
        QTest::newRow("date day first refused") << t(FieldType::Date) << 0 << u"31/12/2003"_qs << refused;
        QTest::newRow("date and time") << t(FieldType::DateTime) << 0 << u"07/04/2003 14:30:05"_qs
                                       << QVariant(QDateTime(QDate(2003, 7, 4), QTime(14, 30, 5)));
        QTest::newRow("date and pm time") << t(FieldType::DateTime) << 0 << u"7/4/2003 2:30 PM"_qs
                                          << QVariant(QDateTime(QDate(2003, 7, 4), QTime(14, 30)));
        QTest::newRow("empty is no value")
            << t(FieldType::Integer) << 0 << u""_qs << QVariant(QMetaType(QMetaType::Int));
    }
    void convertsFieldText() {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        FieldDef f;
        f.name = u"F"_qs;
        f.type = FieldType(type);
        f.size = size;
        const std::optional<QVariant> got = FieldConverter::fromText(f, text);
        QCOMPARE(got.has_value(), expected.isValid());
        if (got) {
            // Null-ness is checked on its own so that a null integer from empty text is told apart
            // from a zero.
            QCOMPARE(got->isNull(), expected.isNull());
            QCOMPARE(*got, expected);
        }
    }

    // mapHeader gives one entry per header name, up to 255; names match fields in any case once
    // their quotes are taken off. CustID, which the table numbers itself, maps to nothing, like an
    // unknown name, and the 256th name is not read at all.
    void mapsAtMost255Columns() {
        TRELVAX_TEST_DB(db, u"sqlite"_qs, false);
        const CsvImporter importer(db.db(), db.dialect(), table("Customer"));
        QStringList names(300, u"Nothing"_qs);
        names[0] = u"COMPANYNAME"_qs;
        names[1] = u"\"fname\""_qs;
        names[2] = u"CustID"_qs;  // numbered by the table
        names[254] = u"Lname"_qs;
        names[255] = u"City"_qs;  // the 256th name is not read
        const auto map = importer.mapHeader(names.join(u','));
        QCOMPARE(map.size(), size_t(255));
        QCOMPARE(map[0]->name, u"CompanyName"_qs);
        QCOMPARE(map[1]->name, u"Fname"_qs);
        QVERIFY(!map[2]);
        QVERIFY(!map[3]);
        QCOMPARE(map[254]->name, u"Lname"_qs);
    }

    void importsContacts_data() { test::addBackendColumn(); }
    // The header is matched without regard to case, and Shoe size matches no field, so it is
    // skipped. The line with Ohio stores Oh, cut to the State size. The short line leaves its
    // other fields at the new record's values, and the last line, ended by LF alone, has perhaps
    // and 13/13/2003 refused, leaving NoFax false and LastContact null, while its empty Phone
    // stores null. Five lines are read after the header, and the message reports that count.
    void importsContacts() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(db, backend);
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"contacts.csv"_qs,
                                       "COMPANYNAME,Fname,Lname,Phone,Shoe size,NoFax,LastContact,State\r\n"
                                       "Acme Tool, John ,Smith,555-0100,11,True,07/04/2003,OH\r\n"
                                       "\"Smith, Jones & Co\",Mary,Jones,555-0101,9,False,2/1/2004,Ohio\r\n"
                                       "\r\n"
                                       "Short Line Inc,Al\r\n"
                                       "Bad Values LLC,Bo,Bee,,,perhaps,13/13/2003,\n");
        ScriptedUi ui;
        CsvImporter importer(db.db(), db.dialect(), table("Customer"));
        const ImportResult r = importer.run(path, ui);
        QCOMPARE(r.outcome, ImportResult::Imported);
        QCOMPARE(r.lines, 5);
        QCOMPARE(r.imported, 4);  // the blank line holds no record
        QCOMPARE(ui.texts(),
                 QStringList{u"5 records imported from "_qs + QFileInfo(path).absoluteFilePath()});
        QCOMPARE(ui.shown().first().kind, int(MsgKind::Information));
        QCOMPARE(ui.busyDepth(), 0);
        QVERIFY(ui.progressResets() >= 1);
        QCOMPARE(ui.progressMax(), 5);
        // Unmapped columns skipped, values trimmed, refused values leave the new record's default.
        QCOMPARE(rows(db.db(), u"SELECT CustID, CompanyName, Fname, Lname, Phone, "_qs + flag(u"NoFax") +
                                   u", LastContact, State, MailingList "
                                   u"FROM Customer ORDER BY CustID"_qs),
                 (QStringList{u"1|Acme Tool|John|Smith|555-0100|true|2003-07-04|OH|N"_qs,
                              u"2|Smith, Jones & Co|Mary|Jones|555-0101|false|2004-02-01|Oh|N"_qs,
                              u"3|Short Line Inc|Al|<null>|<null>|false|<null>|<null>|N"_qs,
                              u"4|Bad Values LLC|Bo|Bee|<null>|false|<null>|<null>|N"_qs}));
    }

    void importsEquipment_data() { test::addBackendColumn(); }
    // The file's MachID values are not used, since the table numbers the records 1 to 3. 10000 is
    // stored as raw 100000000, and the quoted 1,234.50 stays one value and becomes 12345000. A
    // refused or empty value stores null, but a refused flag, like nope, leaves WebGen at its
    // default, and a column the line does not reach keeps its default, so the third line gets
    // JointVenturePercent 100 where the second's empty value gave null.
    void importsEquipment() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(db, backend);
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, u"equipment.csv"_qs,
                      "MachID,StockNo,AskingPrice,PurchasePrice,JointVenturePercent,WebGen,Status\n"
                      "999,S-100,10000,\"1,234.50\",50.5,False,A\n"
                      "998,S-101,ten dollars,,,nope\n"
                      "997,S-102\n");
        ScriptedUi ui;
        QCOMPARE(CsvImporter(db.db(), db.dialect(), table("Machine")).run(path, ui).imported, 3);
        // The table numbers the records; WebGen and Status keep their defaults where not given.
        QCOMPARE(
            rows(db.db(), u"SELECT MachID, StockNo, AskingPrice, PurchasePrice, JointVenturePercent, "_qs +
                              flag(u"WebGen") +
                              u", Status "
                              u"FROM Machine ORDER BY MachID"_qs),
            (QStringList{u"1|S-100|100000000|12345000|50.5|false|A"_qs,
                         u"2|S-101|<null>|<null>|<null>|true|I"_qs, u"3|S-102|<null>|<null>|100|true|I"_qs}));
    }

    // A header with no known field, a missing file and an empty file each end with their outcome,
    // show no message and insert nothing.
    void headerWithoutKnownFieldImportsNothing() {
        TRELVAX_TEST_DB(db, u"sqlite"_qs);
        QTemporaryDir dir;
        ScriptedUi ui;
        CsvImporter importer(db.db(), db.dialect(), table("Customer"));
        const QString unknown = writeFile(dir, u"u.csv"_qs, "Name,Street\nAcme,Main St\n");
        QCOMPARE(importer.run(unknown, ui).outcome, ImportResult::NoKnownField);
        QCOMPARE(importer.run(dir.filePath(u"missing.csv"_qs), ui).outcome, ImportResult::FileMissing);
        QCOMPARE(importer.run(writeFile(dir, u"e.csv"_qs, ""), ui).outcome, ImportResult::NoKnownField);
        QVERIFY(ui.shown().isEmpty());
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt(), 0);
    }

    // A refused record ends the import; the records before it stay, including those of its batch.
    void failingPostKeepsEarlierRows_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("batch");
        for (const QString& b : {u"sqlite"_qs, u"postgres"_qs}) {
            QTest::addRow("%s, batches of 2", qPrintable(b)) << b << 2;
            QTest::addRow("%s, batches of 1000", qPrintable(b)) << b << 1000;
        }
    }
    void failingPostKeepsEarlierRows() {
        QFETCH(QString, backend);
        QFETCH(int, batch);
        TRELVAX_TEST_DB(db, backend);
        QVERIFY(db.exec(u"CREATE UNIQUE INDEX test_phone ON Customer (Phone)"_qs));
        QTemporaryDir dir;
        const QString path = writeFile(dir, u"dup.csv"_qs, "Lname,Phone\nA,1\nB,2\nC,3\nD,1\nE,5\n");
        ScriptedUi ui;
        CsvImporter importer(db.db(), db.dialect(), table("Customer"));
        importer.setBatchSize(batch);
        const ImportResult r = importer.run(path, ui);
        QCOMPARE(r.imported, 3);
        QCOMPARE(r.failedLine, 5);
        QCOMPARE(rows(db.db(), u"SELECT Lname FROM Customer ORDER BY CustID"_qs),
                 (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        QCOMPARE(ui.shown().size(), 2);
        QCOMPARE(ui.shown()[0].text, u"5 records imported from "_qs + QFileInfo(path).absoluteFilePath());
        QCOMPARE(ui.shown()[1].kind, int(MsgKind::Error));
        QVERIFY2(ui.shown()[1].text.startsWith(u"The record on line 5 could not be saved: "_qs),
                 qPrintable(ui.shown()[1].text));
        QCOMPARE(ui.busyDepth(), 0);
        // The connection is usable again afterwards.
        QVERIFY(db.exec(u"INSERT INTO Customer (Lname) VALUES ('F')"_qs));
    }

    // Any table of the catalogue: a date and time is stored as the data layer stores it, and a
    // required field left empty is refused by the store.
    void storesDateTimesAndRefusesMissingRequired_data() { test::addBackendColumn(); }
    void storesDateTimesAndRefusesMissingRequired() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(db, backend);
        QTemporaryDir dir;
        const QString path = writeFile(
            dir, u"events.csv"_qs,
            "RecordID,ResourceID,StartTime,EndTime\n1,1,07/04/2003 14:30:05,7/4/2003\n2,,07/05/2003\n");
        ScriptedUi ui;
        const ImportResult r = CsvImporter(db.db(), db.dialect(), table("Events")).run(path, ui);
        QCOMPARE(r.imported, 1);
        QCOMPARE(r.failedLine, 3);
        const QString start =
            db.dialect().isSqlite() ? u"StartTime"_qs : u"to_char(StartTime, 'YYYY-MM-DD\"T\"HH24:MI:SS')"_qs;
        const QString end =
            db.dialect().isSqlite() ? u"EndTime"_qs : u"to_char(EndTime, 'YYYY-MM-DD\"T\"HH24:MI:SS')"_qs;
        QCOMPARE(rows(db.db(), u"SELECT "_qs + start + u", "_qs + end + u" FROM Events"_qs),
                 QStringList{u"2003-07-04T14:30:05|2003-07-04T00:00:00"_qs});
    }

    // A UTF-8 mark is dropped, valid UTF-8 is read as UTF-8 and anything else as Windows-1252, so
    // an overlong sequence becomes the two characters its row expects. Lines may end in CR LF, LF
    // or CR alone, and a last line with no ending is still read.
    void readsEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        const QStringList mueller{u"M\u00fcller \u20ac Co"_qs};
        QTest::newRow("UTF-8 with mark") << QByteArray(
                                                "\xEF\xBB\xBF"
                                                "CompanyName\r\nM\xC3\xBCller \xE2\x82\xAC Co\r\n")
                                         << mueller;
        QTest::newRow("UTF-8") << QByteArray("CompanyName\nM\xC3\xBCller \xE2\x82\xAC Co") << mueller;
        QTest::newRow("Windows-1252") << QByteArray("CompanyName\r\nM\xFCller \x80 Co\r\n") << mueller;
        // A stray mark before text that is not UTF-8 still does not stick to the first name.
        QTest::newRow("mark, then 1252") << QByteArray(
                                                "\xEF\xBB\xBF"
                                                "CompanyName\nM\xFCller \x80 Co\n")
                                         << mueller;
        QTest::newRow("overlong UTF-8 is 1252")
            << QByteArray("CompanyName\n\xC0\xAF") << QStringList{u"\u00c0\u00af"_qs};
        QTest::newRow("CR line ends") << QByteArray("CompanyName\rA\rB\r") << QStringList{u"A"_qs, u"B"_qs};
    }
    void readsEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        TRELVAX_TEST_DB(db, u"sqlite"_qs);
        QTemporaryDir dir;
        ScriptedUi ui;
        CsvImporter(db.db(), db.dialect(), table("Customer")).run(writeFile(dir, u"enc.csv"_qs, bytes), ui);
        QCOMPARE(rows(db.db(), u"SELECT CompanyName FROM Customer ORDER BY CustID"_qs), names);
    }

    // Runs the built program against a fresh home folder: init first, then imports of contacts,
    // companies and equipment, which land in Customer, Company and Machine. Success is exit code
    // 0, with the import summary on standard error. An unknown kind or a missing file gives a
    // nonzero exit, and the missing file's name appears in the error text.
    void commandLineImports() {
        const QString cli = QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli");
        QTemporaryDir home;
        auto run = [&](const QStringList& args, QString* err = nullptr) {
            QProcess p;
            p.start(cli, QStringList{u"--home"_qs, home.path()} + args);
            p.waitForFinished(60000);
            if (err) *err = QString::fromUtf8(p.readAllStandardError());
            // A run that crashes or does not end normally counts as -1, so it never passes for
            // exit code 0.
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QCOMPARE(run({u"init"_qs}), 0);
        const QString contacts =
            writeFile(home, u"c.csv"_qs, "CompanyName,City\nAcme,Dayton\nBolt Co,Akron\n");
        const QString companies = writeFile(home, u"co.csv"_qs, "CompanyName,CompanyCategory\nAcme,Tools\n");
        QString err;
        QCOMPARE(run({u"import"_qs, u"contacts"_qs, contacts}, &err), 0);
        QVERIFY2(err.contains(u"2 records imported from "_qs + contacts), qPrintable(err));
        QCOMPARE(run({u"import"_qs, u"companies"_qs, companies}), 0);
        QCOMPARE(run({u"import"_qs, u"equipment"_qs, writeFile(home, u"m.csv"_qs, "StockNo\nS-1\n")}), 0);
        QVERIFY(run({u"import"_qs, u"invoices"_qs, contacts}, &err) != 0);
        QVERIFY(run({u"import"_qs, u"contacts"_qs, home.filePath(u"none.csv"_qs)}, &err) != 0);
        QVERIFY2(err.contains(u"none.csv"_qs), qPrintable(err));

        OpenedDatabase o = openDatabase(ConnectionSettings::forHome(Home(home.path())), u"cli-check"_qs);
        QVERIFY(o.ok());
        QCOMPARE(rows(o.db, u"SELECT CompanyName, City FROM Customer ORDER BY CustID"_qs),
                 (QStringList{u"Acme|Dayton"_qs, u"Bolt Co|Akron"_qs}));
        QCOMPARE(rows(o.db, u"SELECT CompanyName, CompanyCategory FROM Company"_qs),
                 QStringList{u"Acme|Tools"_qs});
        QCOMPARE(rows(o.db, u"SELECT StockNo FROM Machine"_qs), QStringList{u"S-1"_qs});
        // The connection is closed and every handle to it dropped before removeDatabase, since Qt
        // expects no QSqlDatabase to still use a connection when it is removed.
        o.db.close();
        o.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"cli-check"_qs);
    }
};

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
