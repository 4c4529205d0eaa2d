// Spreadsheet export, checked by opening the workbook with a real reader.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "memoryrowsource.h"
#include "money.h"
#include "scriptedui.h"
#include "spreadsheetwriter.h"

using namespace trelvax;

namespace {

// Every cell as [row, column, type, value, number format]; dates as ISO text.
const char* kReader = R"(
import json, sys, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
cells = []
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        v = c.value.isoformat() if isinstance(c.value, datetime.datetime) else c.value
        cells.append([c.row, c.column, c.data_type, v, c.number_format])
print(json.dumps({"title": ws.title, "cells": cells}))
)";

// Runs the reader script on the workbook with /usr/bin/python3 and waits up to 60 seconds for it.
// Anything on standard error is returned through error, so a missing openpyxl or an unreadable
// workbook shows up there. Output that is not a JSON object gives an empty object.
QJsonObject readWorkbook(const QString& path, QString* error) {
    QProcess p;
    p.start(u"/usr/bin/python3"_qs, {u"-c"_qs, QString::fromLatin1(kReader), path});
    p.waitForFinished(60000);
    *error = QString::fromUtf8(p.readAllStandardError());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QString cell(const QJsonArray& c) {
    QString value = c[3].isString() ? c[3].toString() : QString::number(c[3].toDouble());
    return QStringLiteral("%1%2 %3 %4 %5")
        .arg(QChar(u'A' + c[1].toInt() - 1))
        .arg(c[0].toInt())
        .arg(c[2].toString(), value, c[4].toString());
}

}  // namespace

class TestSpreadsheetWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensInReader() {
        // The fourth field marks whether a column is visible. CompID is hidden, so the remaining
        // six columns land in A to F in the order listed.
        const QList<ExportColumn> cols{
            {u"CompanyName"_qs, u"Company Name"_qs, FieldType::String, true},
            {u"CompID"_qs, u"CompID"_qs, FieldType::Integer, false},  // hidden: not written
            {u"Notes"_qs, u"Notes"_qs, FieldType::Memo, true},
            {u"AskingPrice"_qs, u"Asking Price"_qs, FieldType::Currency, true},
            {u"JointVenturePercent"_qs, u"Joint Venture Percent"_qs, FieldType::Float, true},
            {u"WebGen"_qs, u"Web"_qs, FieldType::Boolean, true},
            {u"LastContact"_qs, u"Last Contact"_qs, FieldType::Date, true},
        };
        // The second row gives an empty Money and null variants for the percent and the date. The
        // expected cells show an empty Money written as 0, while a null variant writes no cell, so
        // D3 and F3 are absent.
        const QList<QVariantList> rows{
            {u"Smith, Jones & Co"_qs, 7, u"=1+1"_qs, QVariant::fromValue(Money::fromRaw(12345000)), 50.5,
             true, QDate(2003, 7, 4)},
            {u"Caf\u00e9 <&> \x01"_qs, 8, u"two\nlines"_qs, QVariant::fromValue(Money()), QVariant(), false,
             QVariant()},
        };
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Contacts.xlsx"_qs);
        ScriptedUi ui;
        MemoryRowSource src(cols, rows);
        SpreadsheetWriter w;
        w.setSheetName(u"Contacts"_qs);
        QVERIFY2(w.writeFile(src, path, &ui), qPrintable(w.error()));
        // A depth of zero means every busy indication raised during the write was ended.
        QCOMPARE(ui.busyDepth(), 0);

        QString error;
        const QJsonObject book = readWorkbook(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(book[u"title"].toString(), u"Contacts"_qs);
        QStringList got;
        for (const QJsonValue& c : book[u"cells"].toArray()) got << cell(c.toArray());
        // Every cell is checked with its type letter and number format. Booleans become the text
        // True or False, money is numeric with a currency format, dates are real dates formatted
        // m/d/yyyy, and formula-like text stays a string. No cell of the hidden column appears.
        QCOMPARE(got, (QStringList{
                          u"A1 s Company Name General"_qs,
                          u"B1 s Notes General"_qs,
                          u"C1 s Asking Price General"_qs,
                          u"D1 s Joint Venture Percent General"_qs,
                          u"E1 s Web General"_qs,
                          u"F1 s Last Contact General"_qs,
                          u"A2 s Smith, Jones & Co General"_qs,
                          u"B2 s =1+1 General"_qs,  // text, never a formula
                          u"C2 n 1234.5 $#,##0.00"_qs,
                          u"D2 n 50.5 General"_qs,
                          u"E2 s True General"_qs,
                          u"F2 d 2003-07-04T00:00:00 m/d/yyyy"_qs,
                          // A control character stays valid XML in its escaped form, which this reader keeps.
                          u"A3 s Caf\u00e9 <&> _x0001_ General"_qs,
                          u"B3 s two\nlines General"_qs,
                          u"C3 n 0 $#,##0.00"_qs,  // zero is written as 0
                          u"E3 s False General"_qs,
                      }));
    }

    // The folder does not exist, so creating the file fails and writeFile must return false with
    // an error. No UI is passed here.
    void unwritableFolderFails() {
        MemoryRowSource src({{u"Lname"_qs, u"Last Name"_qs, FieldType::String, true}}, {{u"Smith"_qs}});
        SpreadsheetWriter w;
        QVERIFY(!w.writeFile(src, u"/nonexistent-folder/Contacts.xlsx"_qs));
        QVERIFY2(w.error().startsWith(u"Unable to create"_qs), qPrintable(w.error()));
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetWriter)
#include "tst_spreadsheetwriter.moc"
