// iCalendar files: the RFC 5545 text rules, the export read back by a real iCalendar library,
// round trips through the import without loss or doubles, calendars of other programs, and bad
// files that import nothing.
#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "calendarexport.h"
#include "calendarimport.h"
#include "icalendar.h"
#include "plannerstore.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {

// A zone with summer time, so that conversions to and from UTC are exercised.
const bool kZone = (qputenv("TZ", "America/Chicago"), true);

// The test day falls two days after Chicago moves to summer time, so local times on it are UTC-5.
// For example, 9:30 local is 14:30 UTC.
const QDate kDay(2024, 3, 12);
// Builds a local wall-clock time in the TZ set above, so every expected value in these tests is a
// Chicago time. The UTC forms are derived from it by the code under test or by utcIso.
QDateTime at(const QDate& d, int h, int m = 0) {
    return QDateTime(d, QTime(h, m));
}

// Gives each test a fresh data module over the test database with two sales persons, schedule
// numbers 4 and 9. Exports then have a source calendar and imports have a second one to copy into.
// No row has number 5, and the export test relies on that.
struct Fixture {
    ScriptedUi ui;
    std::unique_ptr<TTrelvaxDM> dm;
    explicit Fixture(const TestDatabase& tdb) {
        tdb.exec(
            u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson) VALUES (4, 'Ann Baker', 'AB', 'Ann Baker')"_qs);
        tdb.exec(
            u"INSERT INTO Resources (ResourceID, Description, SPID, SalesPerson) VALUES (9, 'Carl Diaz', 'CD', 'Carl Diaz')"_qs);
        QString error;
        // On failure dm stays null and the reason is only logged. Each test checks f.dm before
        // calling planner(), which dereferences it.
        dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        if (!dm) qWarning("%s", qPrintable(error));
    }
    PlannerStore& planner() { return dm->planner(); }
};

// A schedule with the hard cases: text that must be escaped and folded, an all-day event, a
// reminder in each unit, tasks done and open, due on a day or at a time.
void fillSchedule(PlannerStore& p) {
    // Everything saved below goes into resource 4's schedule, which the export and round-trip
    // tests read back.
    p.setResourceId(4);
    PlannerEvent call;
    // The summary holds a comma, a semicolon, double quotes and a backslash. The writer must
    // escape the comma, semicolon and backslash, and the reader must restore them exactly.
    call.description = u"Call back Smith, Jones; and \"Sons\" \\ Co."_qs;
    call.start = at(kDay, 9, 30);
    call.end = at(kDay, 10);
    call.location = u"Office, line 2"_qs;
    // The line breaks must travel as escaped \n inside one DESCRIPTION value.
    call.notes = u"Asked about the 1998 lathe.\nWants photos; price, too.\nCall after lunch."_qs;
    call.category = 1;
    // The alarm is switched on with no advance or unit set, so it keeps the defaults of
    // PlannerEvent. The export test expects that default to come out as a trigger of -PT15M.
    call.alarmSet = true;
    PlannerEvent show;
    // More than 75 octets with several two-octet letters, so this summary must be folded without
    // cutting a letter in two.
    show.description =
        u"Trade show – Schweißtechnik und Umformung, Düsseldorf, Halle 7 / Stand 7A-34, mit Kunden"_qs;
    show.start = kDay.addDays(1).startOfDay();
    // The end is exclusive: from the start of the 13th to the start of the 15th is two whole days,
    // exported as DTEND 2024-03-15.
    show.end = kDay.addDays(3).startOfDay();
    show.allDay = true;
    show.category = 7;
    show.alarmSet = true;
    show.alarmAdvance = 2;
    show.alarmUnit = AlarmUnit::Days;
    PlannerEvent summer;  // after the change to summer time
    summer.description = u"Plant visit"_qs;
    // 14:00 CDT is 19:00 UTC, the value the export test expects.
    summer.start = at(QDate(2024, 7, 2), 14);
    summer.end = at(QDate(2024, 7, 2), 16, 15);
    summer.alarmSet = true;
    summer.alarmAdvance = 1;
    summer.alarmUnit = AlarmUnit::Hours;
    for (PlannerEvent* e : {&call, &show, &summer}) p.saveEvent(*e);
    PlannerTask open;
    open.description = u"Acme: Jo Li - 555-0101"_qs;
    open.details = u"Lathe, $1,000.00\nMill, $2,500.00"_qs;
    open.createdOn = at(kDay, 8, 15);
    // A due time that is not midnight is exported as a UTC date-time, while the done task's
    // midnight due date is exported as a bare date.
    open.dueDate = at(kDay.addDays(3), 8, 15);
    open.priority = kTaskHigh;
    PlannerTask done;
    done.description = u"Send the inspection report"_qs;
    // 8 March is before the change to summer time, so this creation time is UTC-6, not UTC-5.
    done.createdOn = at(kDay.addDays(-4), 16);
    done.dueDate = kDay.startOfDay();
    done.complete = true;
    // completedOn matters only because complete is set; sameTask ignores it for open tasks.
    done.completedOn = at(kDay.addDays(-1), 11, 5);
    done.priority = kTaskLow;
    done.category = 4;
    for (PlannerTask* t : {&open, &done}) p.saveTask(*t);
}

// Compares the fields that must survive an export and import. recordId and uid are left out, since
// a copy in another calendar gets its own. Alarm advance and unit count only when the alarm is on.
bool sameEvent(const PlannerEvent& a, const PlannerEvent& b) {
    return a.start == b.start && a.end == b.end && a.description == b.description &&
           a.location == b.location && a.notes == b.notes && a.category == b.category &&
           a.allDay == b.allDay && a.alarmSet == b.alarmSet &&
           (!a.alarmSet || (a.alarmAdvance == b.alarmAdvance && a.alarmUnit == b.alarmUnit));
}
// Compares tasks the same way: the completion time counts only for completed tasks, and the record
// id is not compared.
bool sameTask(const PlannerTask& a, const PlannerTask& b) {
    return a.description == b.description && a.details == b.details && a.createdOn == b.createdOn &&
           a.dueDate == b.dueDate && a.complete == b.complete &&
           (!a.complete || a.completedOn == b.completedOn) && a.priority == b.priority &&
           a.category == b.category;
}

// Switches the store to the given schedule and reloads before reading, because the store serves
// one resource at a time. The ten-year window covers every date these tests use.
QList<PlannerEvent> allEvents(PlannerStore& p, int resource) {
    p.setResourceId(resource);
    p.refresh();
    return p.events(QDate(2020, 1, 1), QDate(2030, 1, 1));
}

// Formats a local time the way the reading script prints UTC times. For example, 8:15 CDT on 15
// March 2024 gives "2024-03-15T13:15:00+00:00".
QString utcIso(const QDateTime& local) {
    return local.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss"_qs) + u"+00:00"_qs;
}

QByteArray calendar(const QByteArray& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// Opens without QIODevice::Text, so CRLF line ends in the test data reach the importer exactly as
// given.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(data);
    return path;
}

}  // namespace

class TestCalendarFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Refers to kZone so the variable counts as used; its initializer set TZ during static
    // initialization, before this slot runs.
    void initTestCase() { Q_UNUSED(kZone); }

    void escaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("comma and semicolon") << u"Smith, Jones; Co"_qs << u"Smith\\, Jones\\; Co"_qs;
        QTest::newRow("backslash") << u"C:\\Docs"_qs << u"C:\\\\Docs"_qs;
        // A bare LF and a CRLF both become one \n escape, so unescaping gives LF only.
        QTest::newRow("line breaks") << u"one\ntwo\r\nthree"_qs << u"one\\ntwo\\nthree"_qs;
        // Colons and double quotes are legal in TEXT values and pass through unchanged.
        QTest::newRow("colon and quote stay") << u"Re: \"big\" press"_qs << u"Re: \"big\" press"_qs;
    }
    void escaping() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(ICalWriter::escape(text), escaped);
        // The round trip loses only the CR of a CRLF, so the expected text has CRLF replaced by
        // LF.
        QCOMPARE(unescapeICalText(escaped), QString(text).replace(u"\r\n"_qs, u"\n"_qs));
    }

    void folding_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("short") << u"Lathe"_qs;
        // "SUMMARY:" is 8 octets, so 67 x's make a line of exactly 75 octets, the longest that
        // needs no fold; the next row's 68 need one fold.
        QTest::newRow("exactly one line") << QString(75 - 8, u'x');
        QTest::newRow("one octet over") << QString(75 - 7, u'x');
        QTest::newRow("long ascii") << QString(400, u'a');
        // U+00FC is two octets in UTF-8, so 200 of them are 400 octets, and a fold at a fixed
        // octet count could split one.
        QTest::newRow("two-octet letters") << QString(200, QChar(0x00FC));
        // Each sign is four octets in UTF-8 and two UTF-16 units, 360 octets in all, the hardest
        // case for a split.
        QTest::newRow("four-octet signs") << QString::fromUcs4(std::u32string(90, U'\U0001F69C').c_str());
    }
    void folding() {
        QFETCH(QString, value);
        // fold takes the whole line without a break and must end it with CRLF itself.
        const QByteArray folded = ICalWriter::fold((u"SUMMARY:"_qs + value).toUtf8());
        QVERIFY(folded.endsWith("\r\n"));
        // Dropping the final CRLF and splitting on LF leaves a CR on every line but the last,
        // which is chopped below.
        const QList<QByteArray> lines = folded.chopped(2).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray l = lines[i];
            if (l.endsWith('\r')) l.chop(1);
            // The 75-octet limit of RFC 5545 excludes the line break.
            QVERIFY2(l.size() <= 75, l.constData());
            // Each continuation starts with exactly one space, which the reader strips when
            // unfolding.
            if (i > 0) QVERIFY(l.startsWith(' '));
            // No character is split across lines.
            QVERIFY(QString::fromUtf8(i > 0 ? l.mid(1) : l).toUtf8() == (i > 0 ? l.mid(1) : l));
        }
        QString error;
        // Reading the folded line back must give the exact value, so the fold adds nothing but the
        // break and the space.
        const auto cals = parseICalendar("BEGIN:VCALENDAR\r\n" + folded + "END:VCALENDAR\r\n", &error);
        QVERIFY2(cals, qPrintable(error));
        QCOMPARE(cals->first().property(u"SUMMARY"_qs)->text(), value);
    }

    void values_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<bool>("isDate");
        QTest::newRow("utc") << u"DTSTART:20240312T150000Z"_qs << at(kDay, 10)
                             << false;  // Chicago is UTC-5 then
        QTest::newRow("utc in summer")
            << u"DTSTART:20240702T150000Z"_qs << at(QDate(2024, 7, 2), 10) << false;
        QTest::newRow("floating") << u"DTSTART:20240312T093000"_qs << at(kDay, 9, 30) << false;
        // 11:00 in New York, UTC-4 on this day, is 15:00 UTC, which is 10:00 in Chicago.
        QTest::newRow("named zone") << u"DTSTART;TZID=America/New_York:20240312T110000"_qs << at(kDay, 10)
                                    << false;
        // A quoted zone name that is not an IANA id still resolves to the eastern zone and gives
        // the same 10:00.
        QTest::newRow("windows zone name")
            << u"DTSTART;TZID=\"Eastern Standard Time\":20240312T110000"_qs << at(kDay, 10) << false;
        // A zone that cannot be resolved is read as local time, so 11:00 stays 11:00.
        QTest::newRow("unknown zone: as written")
            << u"DTSTART;TZID=Nowhere/Land:20240312T110000"_qs << at(kDay, 11) << false;
        QTest::newRow("date") << u"DTSTART;VALUE=DATE:20240312"_qs << kDay.startOfDay() << true;
        // The dashed form is not iCalendar syntax and gives an invalid time, so isDate is not
        // checked for it.
        QTest::newRow("not a date") << u"DTSTART:2024-03-12"_qs << QDateTime() << false;
        // 30 February fits the date pattern but is no real day.
        QTest::newRow("no such day") << u"DTSTART:20240230"_qs << QDateTime() << true;
    }
    void values() {
        QFETCH(QString, line);
        QFETCH(QDateTime, expected);
        QFETCH(bool, isDate);
        QString error;
        const auto cals =
            parseICalendar(("BEGIN:VCALENDAR\r\n" + line + "\r\nEND:VCALENDAR\r\n").toUtf8(), &error);
        QVERIFY2(cals, qPrintable(error));
        bool date = false;
        // The flag reports whether the value was a bare date; it is compared only when the result
        // is valid.
        const QDateTime got = icalDateTime(*cals->first().property(u"DTSTART"_qs), &date);
        QCOMPARE(got, expected);
        if (expected.isValid()) QCOMPARE(date, isDate);
    }

    void durations() {
        // Durations come back as signed seconds: -PT15M is -900, P1DT2H is 86400 + 7200 = 93600,
        // and P2W is 14 × 86400 = 1209600.
        QCOMPARE(icalDuration(u"-PT15M"_qs), std::optional<qint64>(-900));
        QCOMPARE(icalDuration(u"P1DT2H"_qs), std::optional<qint64>(93600));
        QCOMPARE(icalDuration(u"+P2W"_qs), std::optional<qint64>(1209600));
        QCOMPARE(icalDuration(u"PT0S"_qs), std::optional<qint64>(0));
        // A P with nothing after it and a T with no time part are rejected, and so is a duration
        // without its leading P.
        QCOMPARE(icalDuration(u"P"_qs), std::nullopt);
        QCOMPARE(icalDuration(u"PT"_qs), std::nullopt);
        QCOMPARE(icalDuration(u"15M"_qs), std::nullopt);
    }

    void brokenFiles_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error");
        QTest::newRow("comma-separated text")
            << QByteArray("CustID,Company\r\n1,Acme\r\n") << u"it does not start with BEGIN:VCALENDAR"_qs;
        QTest::newRow("empty") << QByteArray() << u"it does not start with BEGIN:VCALENDAR"_qs;
        QTest::newRow("wrong end") << calendar("BEGIN:VEVENT\r\nEND:VTODO\r\n")
                                   << u"line 5: END:VTODO where END:VEVENT was expected"_qs;
        QTest::newRow("cut short") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\n")
                                   << u"line 3: the file ends inside VEVENT begun at line 2"_qs;
        QTest::newRow("not a content line") << calendar("BEGIN:VEVENT\r\nhello there\r\nEND:VEVENT\r\n")
                                            << u"line 5: \"hello there\" is not an iCalendar line"_qs;
        // Errors about a whole event point at its BEGIN line, 4 here, and quote the summary
        // unescaped.
        QTest::newRow("ends before it starts")
            << calendar(
                   "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Visit\\, Acme\r\nDTSTART:20240312T100000\r\n"
                   "DTEND:20240312T090000\r\nEND:VEVENT\r\n")
            << u"line 4: the event \"Visit, Acme\" ends before it starts"_qs;
        QTest::newRow("no start") << calendar("BEGIN:VEVENT\r\nSUMMARY:Visit\r\nEND:VEVENT\r\n")
                                  << u"line 4: the event \"Visit\" has no start (DTSTART)"_qs;
        // Errors about one value point at that property's line: BEGIN:VTODO is 4, SUMMARY 5 and
        // DUE 6.
        QTest::newRow("bad due date")
            << calendar("BEGIN:VTODO\r\nSUMMARY:Call\r\nDUE:tomorrow\r\nEND:VTODO\r\n")
            << u"line 6: \"tomorrow\" is not a date or time"_qs;
    }
    void brokenFiles() {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        QString why;
        // read gives only the bare reason; run adds the file name and "Nothing was imported." when
        // it reports to the user, as badImportsLeaveNothing shows.
        QVERIFY(!CalendarImport::read(data, &why));
        QCOMPARE(why, error);
    }

    void exportReadByICalendarLibrary() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        Fixture f(tdb);
        QVERIFY(f.dm);
        fillSchedule(f.planner());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ann.ics"_qs);
        CalendarExport ex(*f.dm);
        CalendarExportOptions o;
        o.resourceId = 4;
        // A fixed stamp lets DTSTAMP be compared exactly.
        o.stamp = at(kDay, 12);
        QVERIFY(ex.writeFile(o, path));
        // The counts cover only resource 4's entries: the three events and two tasks of
        // fillSchedule.
        QCOMPARE(ex.events(), 3);
        QCOMPARE(ex.tasks(), 2);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        QVERIFY(raw.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
        for (const QByteArray& l : raw.split('\n')) {
            QVERIFY2(l.isEmpty() || l.endsWith('\r'), l.constData());
            // 76 rather than 75, because splitting on LF keeps the CR: up to 75 octets of content
            // plus the CR.
            QVERIFY2(l.size() <= 76, l.constData());
        }

        // The file is checked by an independent reader, a Python script from the test data that
        // prints the parsed calendar as JSON with a name and an items array.
        QProcess py;
        py.start(u"/usr/bin/python3"_qs,
                 {QStringLiteral(TRELVAX_TEST_DATA) + u"/schedule/read_ics.py"_qs, path});
        // The script gets up to 30 seconds; a non-zero exit fails the test and shows the script's
        // error output.
        QVERIFY(py.waitForFinished(30000));
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        const QJsonObject cal = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
        QCOMPARE(cal.value(u"name"_qs).toString(), u"Ann Baker"_qs);
        const QJsonArray items = cal.value(u"items"_qs).toArray();
        // Items come in the order written: three events, then two to-dos.
        QCOMPARE(items.size(), 5);
        const QJsonObject call = items[0].toObject(), show = items[1].toObject(),
                          summer = items[2].toObject();
        QCOMPARE(call.value(u"summary"_qs).toString(), u"Call back Smith, Jones; and \"Sons\" \\ Co."_qs);
        QCOMPARE(call.value(u"location"_qs).toString(), u"Office, line 2"_qs);
        QCOMPARE(call.value(u"description"_qs).toString(),
                 u"Asked about the 1998 lathe.\nWants photos; price, too.\nCall after lunch."_qs);
        // 9:30 CDT is 14:30 UTC; the end at 10:00 is 15:00 UTC.
        QCOMPARE(call.value(u"dtstart"_qs).toString(), u"2024-03-12T14:30:00+00:00"_qs);
        QCOMPARE(call.value(u"dtend"_qs).toString(), u"2024-03-12T15:00:00+00:00"_qs);
        // Event category 1 is exported under the name "Call back".
        QCOMPARE(call.value(u"categories"_qs).toString(), u"Call back"_qs);
        QCOMPARE(call.value(u"alarms"_qs).toArray().first().toString(), u"-PT15M"_qs);
        QCOMPARE(call.value(u"dtstamp"_qs).toString(), utcIso(at(kDay, 12)));
        // Only the prefix of the UID is fixed; the rest is not checked.
        QVERIFY(call.value(u"uid"_qs).toString().startsWith(u"trelvax-event-1-"_qs));
        QCOMPARE(
            show.value(u"summary"_qs).toString(),
            u"Trade show – Schweißtechnik und Umformung, Düsseldorf, Halle 7 / Stand 7A-34, mit Kunden"_qs);
        // All-day values are bare dates, and the end date is exclusive.
        QCOMPARE(show.value(u"dtstart"_qs).toString(), u"2024-03-13"_qs);
        QCOMPARE(show.value(u"dtend"_qs).toString(), u"2024-03-15"_qs);
        // The alarm keeps its unit: 2 days becomes -P2D and 1 hour becomes -PT1H.
        QCOMPARE(show.value(u"alarms"_qs).toArray().first().toString(), u"-P2D"_qs);
        QCOMPARE(summer.value(u"dtstart"_qs).toString(), u"2024-07-02T19:00:00+00:00"_qs);
        QCOMPARE(summer.value(u"alarms"_qs).toArray().first().toString(), u"-PT1H"_qs);
        const QJsonObject open = items[3].toObject(), done = items[4].toObject();
        QCOMPARE(open.value(u"kind"_qs).toString(), u"VTODO"_qs);
        QCOMPARE(open.value(u"description"_qs).toString(), u"Lathe, $1,000.00\nMill, $2,500.00"_qs);
        QCOMPARE(open.value(u"due"_qs).toString(), utcIso(at(kDay.addDays(3), 8, 15)));
        QCOMPARE(open.value(u"created"_qs).toString(), utcIso(at(kDay, 8, 15)));
        QCOMPARE(open.value(u"status"_qs).toString(), u"NEEDS-ACTION"_qs);
        // High priority maps to 1 and low to 9, the two ends of the iCalendar 1-to-9 scale.
        QCOMPARE(open.value(u"priority"_qs).toString(), u"1"_qs);
        QVERIFY(!open.contains(u"completed"_qs));
        // A due time at midnight is written as a date only.
        QCOMPARE(done.value(u"due"_qs).toString(), u"2024-03-12"_qs);
        QCOMPARE(done.value(u"status"_qs).toString(), u"COMPLETED"_qs);
        QCOMPARE(done.value(u"completed"_qs).toString(), utcIso(at(kDay.addDays(-1), 11, 5)));
        QCOMPARE(done.value(u"priority"_qs).toString(), u"9"_qs);
        QCOMPARE(done.value(u"categories"_qs).toString(), u"Inspection"_qs);

        // A resource that is no sales person's is refused, and no file is left behind.
        o.resourceId = 5;
        QVERIFY(!ex.writeFile(o, dir.filePath(u"none.ics"_qs)));
        QVERIFY(!QFile::exists(dir.filePath(u"none.ics"_qs)));
        // The refusal is reported through the UI, and writeFile returns false.
        QCOMPARE(f.ui.texts().last(), u"There is no sales person with the schedule number 5."_qs);
    }

    void roundTrip_data() { addBackendColumn(); }
    // Runs once for each backend row supplied by addBackendColumn.
    void roundTrip() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        PlannerStore& p = f.planner();
        fillSchedule(p);
        // These snapshots, taken before the export, are compared with the calendar after each
        // import.
        const QList<PlannerEvent> before = allEvents(p, 4);
        const QList<PlannerTask> tasksBefore = p.tasks();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ann.ics"_qs);
        CalendarExportOptions o;
        o.resourceId = 4;
        QVERIFY(CalendarExport(*f.dm).writeFile(o, path));

        // Back into the same calendar: every entry finds its row.
        CalendarImport imp(*f.dm);
        // Importing into the same resource matches every entry to its row by the UID written on
        // export, so nothing is added.
        CalendarImportResult r = imp.run(path, 4);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.message,
                 u"Imported from ann.ics: 0 new and 3 updated events, 0 new and 2 updated to-dos."_qs);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Events"_qs).toInt(), 3);
        const QList<PlannerEvent> after = allEvents(p, 4);
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QVERIFY2(sameEvent(before[i], after[i]), qPrintable(before[i].description));
            // Matched rows keep their record ids. The app's own UIDs are not stored as foreign
            // ones, so uid stays empty.
            QCOMPARE(after[i].recordId, before[i].recordId);
            QVERIFY(after[i].uid.isEmpty());
        }

        // Into another calendar: copies, nothing lost; a second time: no doubles.
        for (int round = 0; round < 2; ++round) {
            // The first round adds 3 events and 2 to-dos to resource 9. The second finds all 5 by
            // UID and only updates them.
            r = imp.run(path, 9);
            QVERIFY2(r.ok, qPrintable(r.message));
            QCOMPARE(r.eventsAdded, round == 0 ? 3 : 0);
            QCOMPARE(r.tasksAdded, round == 0 ? 2 : 0);
            QCOMPARE(r.eventsUpdated + r.tasksUpdated, round == 0 ? 0 : 5);
        }
        // 3 original events plus 3 copies, and 2 original tasks plus 2 copies.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Events"_qs).toInt(), 6);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Tasks"_qs).toInt(), 4);
        const QList<PlannerEvent> copies = allEvents(p, 9);
        QCOMPARE(copies.size(), 3);
        for (qsizetype i = 0; i < before.size(); ++i)
            QVERIFY2(sameEvent(before[i], copies[i]), qPrintable(before[i].description));
        // The store is still on resource 9 after allEvents(p, 9), so these are the copied tasks.
        const QList<PlannerTask> taskCopies = p.tasks();
        QCOMPARE(taskCopies.size(), 2);
        for (qsizetype i = 0; i < tasksBefore.size(); ++i)
            QVERIFY2(sameTask(tasksBefore[i], taskCopies[i]), qPrintable(tasksBefore[i].description));
        // The copies' own export carries the same identities, so a phone sees one entry each.
        QByteArray a, b;
        {
            QBuffer ba(&a), bb(&b);
            ba.open(QIODevice::WriteOnly);
            bb.open(QIODevice::WriteOnly);
            // Both exports share this stamp, so DTSTAMP cannot differ between them.
            o.stamp = at(kDay, 12);
            QVERIFY(CalendarExport(*f.dm).write(o, ba));
            o.resourceId = 9;
            QVERIFY(CalendarExport(*f.dm).write(o, bb));
        }
        // Once the calendar name is swapped, the two exports are byte for byte equal. So the
        // copies carry the originals' UIDs, and a device subscribed to both sees each entry once.
        QCOMPARE(b.replace("Carl Diaz", "Ann Baker"), a);
    }

    void otherProgramsCalendar() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QTemporaryDir dir;
        // The VTIMEZONE block gives only a -0500 standard offset. The first UID is folded onto a
        // continuation line, and the other entries cover a weekly rule, a moved occurrence, a
        // cancelled event, a duplicated UID and a finished to-do.
        const QString path = writeFile(
            dir, u"outlook.ics"_qs,
            calendar(
                "BEGIN:VTIMEZONE\r\nTZID:Eastern Standard "
                "Time\r\nBEGIN:STANDARD\r\nDTSTART:16011104T020000\r\n"
                "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                "BEGIN:VEVENT\r\nUID:040000008200E00074C5B7101A82E0080000000080\r\n SAMPLE-FOLDED-PART\r\n"
                "SUMMARY:Visit Dayton plant\r\nDTSTART;TZID=\"Eastern Standard Time\":20240312T110000\r\n"
                "DURATION:PT1H30M\r\nLOCATION:Dayton\\, OH\r\nCATEGORIES:Business,Customer visit\r\n"
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;RELATED=START:-PT30M\r\nEND:VALARM\r\nEND:"
                "VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:weekly-1\r\nSUMMARY:Sales meeting\r\nDTSTART:20240311T080000\r\n"
                "DTEND:20240311T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:weekly-1\r\nRECURRENCE-ID:20240318T080000\r\nSUMMARY:Sales meeting "
                "(moved)\r\n"
                "DTSTART:20240319T080000\r\nDTEND:20240319T090000\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:gone\r\nSTATUS:CANCELLED\r\nSUMMARY:Lunch\r\nDTSTART:"
                "20240313T120000\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:twice\r\nSUMMARY:First "
                "version\r\nDTSTART;VALUE=DATE:20240315\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:twice\r\nSUMMARY:Second "
                "version\r\nDTSTART;VALUE=DATE:20240315\r\nEND:VEVENT\r\n"
                "BEGIN:VTODO\r\nUID:todo-1\r\nSUMMARY:Order "
                "crates\r\nDUE;VALUE=DATE:20240320\r\nPRIORITY:2\r\n"
                "PERCENT-COMPLETE:100\r\nEND:VTODO\r\n"));
        const CalendarImportResult r = CalendarImport(*f.dm).run(path, 9);
        QVERIFY2(r.ok, qPrintable(r.message));
        // The 3 new events are the visit, the weekly meeting's first date, and one entry for the
        // UID "twice". The moved occurrence and the cancelled lunch are the 2 left out.
        QCOMPARE(r.message,
                 u"Imported from outlook.ics: 3 new and 0 updated events, 1 new and 0 updated to-dos.\n"
                 "1 repeating events were imported for their first date only.\n"
                 "2 cancelled entries or changed dates of repeating events were left out."_qs);
        const QList<PlannerEvent> events = allEvents(f.planner(), 9);
        QCOMPARE(events.size(), 3);
        // All-day events come first.
        const PlannerEvent visit = events[2];
        QCOMPARE(visit.description, u"Visit Dayton plant"_qs);
        // The continuation line is joined without its leading space.
        QCOMPARE(visit.uid, u"040000008200E00074C5B7101A82E0080000000080SAMPLE-FOLDED-PART"_qs);
        // 11:00 under that zone name comes out as 10:00 here. The name is resolved with its summer
        // offset of -0400; the block's -0500 offset alone would give 11:00.
        QCOMPARE(visit.start, at(kDay, 10));
        // There is no DTEND, so the end is the start plus DURATION PT1H30M: 11:30.
        QCOMPARE(visit.end, at(kDay, 11, 30));
        QCOMPARE(visit.location, u"Dayton, OH"_qs);
        // Of the two listed categories, the event gets the index of "Customer visit".
        QCOMPARE(visit.category, eventCategoryIndex(u"Customer visit"_qs));
        QVERIFY(visit.alarmSet);
        // A trigger of -PT30M becomes an advance of 30.
        QCOMPARE(visit.alarmAdvance, 30);
        // Of the two entries with the same UID, the later one is the one kept.
        QCOMPARE(events[0].description, u"Second version"_qs);
        QVERIFY(events[0].allDay);
        // A bare-date start with no end lasts one day and ends at the next midnight.
        QCOMPARE(events[0].end, QDate(2024, 3, 16).startOfDay());
        QCOMPARE(events[1].description, u"Sales meeting"_qs);
        const PlannerTask task = f.planner().tasks().first();
        // PERCENT-COMPLETE of 100 marks the task complete even without a STATUS.
        QVERIFY(task.complete);
        // iCalendar priority 2 lands on high.
        QCOMPARE(task.priority, kTaskHigh);
        QCOMPARE(task.dueDate, QDate(2024, 3, 20).startOfDay());
    }

    void badImportsLeaveNothing_data() { addBackendColumn(); }
    void badImportsLeaveNothing() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QTemporaryDir dir;
        CalendarImport imp(*f.dm);

        // A comma-separated file is refused as soon as its first line is read, and the user sees
        // the reason together with the file name.
        const QString csv = writeFile(dir, u"contacts.csv"_qs, "CustID,Company\r\n1,Acme\r\n");
        CalendarImportResult r = imp.run(csv, 4);
        QVERIFY(!r.ok);
        QCOMPARE(f.ui.texts().last(),
                 u"contacts.csv is not a calendar file: it does not start with BEGIN:VCALENDAR. "
                 "Nothing was imported."_qs);
        // This path was never written, so the file cannot be opened.
        r = imp.run(dir.filePath(u"missing.ics"_qs), 4);
        QVERIFY(!r.ok);
        QVERIFY(f.ui.texts().last().contains(u"could not be read"_qs));

        // Ten thousand sound events and one that ends before it starts, last: nothing goes in.
        QByteArray body;
        // 20 events a day from 1 January 2024, with hours cycling from 10 to 17, span 500 days.
        // Each event takes six lines.
        for (int i = 0; i < 10000; ++i) {
            const QByteArray day = QDate(2024, 1, 1).addDays(i / 20).toString(u"yyyyMMdd"_qs).toLatin1();
            const QByteArray hour = QByteArray::number(10 + i % 8);
            body += "BEGIN:VEVENT\r\nUID:bulk-" + QByteArray::number(i) + "\r\nSUMMARY:Call " +
                    QByteArray::number(i) + "\r\nDTSTART:" + day + "T" + hour + "0000\r\nDTEND:" + day + "T" +
                    hour + "3000\r\nEND:VEVENT\r\n";
        }
        // The bad event comes after all the sound ones, so the import must check the whole file
        // before writing anything.
        const QByteArray bad =
            "BEGIN:VEVENT\r\nUID:bad\r\nSUMMARY:Backwards\r\nDTSTART:20240601T100000\r\n"
            "DTEND:20240601T090000\r\nEND:VEVENT\r\n";
        const QString badPath = writeFile(dir, u"bulk-bad.ics"_qs, calendar(body + bad));
        r = imp.run(badPath, 4);
        QVERIFY(!r.ok);
        QCOMPARE(f.ui.texts().last(),
                 u"bulk-bad.ics, line 60004: the event \"Backwards\" ends before it starts. "
                 "Nothing was imported."_qs);
        // None of the 10000 sound events was stored.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Events"_qs).toInt(), 0);

        // The same ten thousand without it: all in, in one go, with progress; a second time, updated.
        const QString goodPath = writeFile(dir, u"bulk.ics"_qs, calendar(body));
        // Cleared so the progress checks below start from this run.
        f.ui.clear();
        r = imp.run(goodPath, 4);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.eventsAdded, 10000);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Events"_qs).toInt(), 10000);
        // Record ids are handed out from 1 to 10000 with no gap, and the RecordIDS counter ends at
        // the last one.
        QCOMPARE(tdb.scalar(u"SELECT MAX(RecordID) FROM Events"_qs).toInt(), 10000);
        QCOMPARE(tdb.scalar(u"SELECT EventID FROM RecordIDS"_qs).toInt(), 10000);
        // A single progress range of 10000 steps is set once, and the busy state is left balanced
        // at depth 0.
        QCOMPARE(f.ui.progressMax(), 10000);
        QCOMPARE(f.ui.progressResets(), 1);
        QCOMPARE(f.ui.busyDepth(), 0);
        // The second run matches every event by its UID, bulk-0 to bulk-9999, so it updates them
        // and adds no rows.
        r = imp.run(goodPath, 4);
        QCOMPARE(r.eventsUpdated, 10000);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM Events"_qs).toInt(), 10000);
    }
};

// Creates a QCoreApplication only, since these tests show no widgets.
QTEST_GUILESS_MAIN(TestCalendarFiles)
#include "tst_calendarfiles.moc"
