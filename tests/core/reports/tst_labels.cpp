// Mailing labels: the five-line rule and the placement on a 30-up Letter sheet of 2 5/8" x 1"
// labels, read back from the PDF.
#include <QTest>

#include "labellayouter.h"
#include "mailingaddress.h"
#include "mapreportsource.h"
#include "pdftext.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {
// Every field a label line draws on is filled in. Only the company and Address2 vary, so each case
// differs from the others in the line under test alone.
QVariantMap contact(const QString& company, const QString& address2) {
    return {{u"CompanyName"_qs, company},    {u"Salutation"_qs, u"Mr."_qs},     {u"Fname"_qs, u"John"_qs},
            {u"Lname"_qs, u"Smith"_qs},      {u"Address1"_qs, u"1 Main St"_qs}, {u"Address2"_qs, address2},
            {u"City"_qs, u"Springfield"_qs}, {u"State"_qs, u"IL"_qs},           {u"Country"_qs, u"USA"_qs},
            {u"Zip"_qs, u"62701"_qs}};
}

// The same adapter turns one row into label lines here and is also handed to LabelLayouter::layout
// as the line source for each row it places.
QStringList labelLinesOf(const ReportRow& r) {
    return MailingAddress::fromRow(r).labelLines();
}
}  // namespace

class TestLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fiveLines_data() {
        QTest::addColumn<QString>("address2");
        QTest::addColumn<QString>("salutation");
        QTest::addColumn<QStringList>("lines");
        // The expected city line keeps two spaces between city-state, country and zip, so the
        // comparison is exact and not squeezed.
        const QString city = u"Springfield, IL  USA  62701"_qs;
        QTest::newRow("with second street line")
            << u"Suite 5"_qs << u"Mr."_qs
            << QStringList{u"Acme Tool"_qs, u"Attn. Mr. John Smith"_qs, u"1 Main St"_qs, u"Suite 5"_qs, city};
        QTest::newRow("without: city moves up, fifth blank")
            << QString() << u"Mr."_qs
            << QStringList{u"Acme Tool"_qs, u"Attn. Mr. John Smith"_qs, u"1 Main St"_qs, city, QString()};
        // Address2 made of spaces only must give the same four lines and blank fifth line as an
        // empty Address2.
        QTest::newRow("blanks only count as none")
            << u"   "_qs << u"Mr."_qs
            << QStringList{u"Acme Tool"_qs, u"Attn. Mr. John Smith"_qs, u"1 Main St"_qs, city, QString()};
        // With no salutation, "Attn." is followed by its own space plus the one before the first
        // name, hence two spaces in the expected line.
        QTest::newRow("no salutation")
            << QString() << QString()
            << QStringList{u"Acme Tool"_qs, u"Attn.  John Smith"_qs, u"1 Main St"_qs, city, QString()};
    }
    void fiveLines() {
        QFETCH(QString, address2);
        QFETCH(QString, salutation);
        QFETCH(QStringList, lines);
        QVariantMap row = contact(u"Acme Tool"_qs, address2);
        // The salutation is set after contact() because contact() always puts "Mr." in the row.
        row[u"Salutation"_qs] = salutation;
        MapReportSource src({row});
        // Moves the one-row source onto its row before labelLinesOf reads it, and checks that the
        // row is there.
        QVERIFY(src.next());
        QCOMPARE(labelLinesOf(src), lines);
    }

    // 31 rows are one more than the 30 labels on a sheet, so the last label must start a second
    // page. Row 2 gets an Address2 and row 5 a name too long for the label.
    void printsThreeAcrossThirtyToASheet() {
        QList<QVariantMap> rows;
        // Row i is named "Company<i>", so each label's company word can be found by its exact text
        // later on.
        for (int i = 1; i <= 31; ++i)
            rows.append(contact(u"Company%1"_qs.arg(i), i == 2 ? u"Suite 5"_qs : QString()));
        rows[4][u"CompanyName"_qs] =
            u"Very Long Company Name Incorporated International Machinery Dealers"_qs;
        MapReportSource src(rows);
        const LabelSheet sheet;
        const ReportDocument doc = LabelLayouter::layout(src, labelLinesOf, sheet);
        QTemporaryDir dir;
        const QString pdf = writePdf(doc, dir, u"labels.pdf"_qs);
        QCOMPARE(pdfPageSize(pdf), u"612 x 792"_qs);
        const QList<PdfWord> words = pdfWords(pdf);
        // The 31st label lands on page 2, so the last word read from the PDF is on that page.
        QCOMPARE(words.last().page, 2);

        // Each label's words lie inside its own label, across then down.
        QHash<QString, QRectF> company;
        for (const PdfWord& w : words)
            if (w.text.startsWith(u"Company")) company.insert(w.text, w.box);
        for (int i = 1; i <= 31; ++i) {
            // Row 5's company was replaced by the long name, which does not start with "Company",
            // so no word in the hash belongs to it.
            if (i == 5) continue;
            const QRectF box = company.value(u"Company%1"_qs.arg(i));
            QVERIFY2(!box.isNull(), qPrintable(QString::number(i)));
            // (i - 1) % 30 gives the slot on the sheet. For example, row 31 goes to slot 0 on page
            // 2, and the check only needs the rectangle, not the page.
            const QRectF label = sheet.labelRect((i - 1) % 30);
            QVERIFY2(label.contains(box), qPrintable(u"label %1"_qs.arg(i)));
        }
        // Fixed positions: the 1/2" top margin, the 3/16" side margin, the 2 3/4" column pitch.
        QCOMPARE(sheet.labelRect(0), QRectF(13.5, 36, 189, 72));
        // Slot 2 starts two 2 3/4" (198 pt) pitches over: 13.5 + 2 * 198 + 189 = 598.5, which is
        // 612 - 13.5.
        QCOMPARE(sheet.labelRect(2).right(), 612 - 13.5);
        // Slot 29 is the last of ten rows. Its bottom at 36 + 10 * 72 = 756 means rows follow each
        // other with no vertical gap.
        QCOMPARE(sheet.labelRect(29).bottom(), 792 - 36);

        // Every word on the page stays inside some label; the long name shrinks or is cut.
        for (const PdfWord& w : words) {
            bool inside = false;
            for (int k = 0; k < 30 && !inside; ++k)
                inside = sheet.labelRect(k).adjusted(0, 0, 0.5, 0).contains(w.box);
            QVERIFY2(inside, qPrintable(w.text));
        }

        // The city line of a contact without Address2 sits on the fourth line, with it on the fifth.
        auto cityOffset = [&](int label) {
            double companyTop = -1, cityTop = -1;
            const QRectF rect = sheet.labelRect(label);
            for (const PdfWord& w : words) {
                // Only page 1 words are looked at, and a word belongs to the label that holds the
                // centre of its box.
                if (w.page != 1 || !rect.contains(w.box.center())) continue;
                if (w.text.startsWith(u"Company")) companyTop = w.box.top();
                if (w.text == u"Springfield,") cityTop = w.box.top();
            }
            // The result is the vertical distance from the company line to the city line, or a
            // meaningless value if either word was not found.
            return cityTop - companyTop;
        };
        // Slot 0 holds Company1 with no Address2, so its city line is three line steps below the
        // company. Slot 1 holds Company2 with Suite 5, so its city line is four steps below.
        const double withoutSuite = cityOffset(0);
        const double withSuite = cityOffset(1);
        QVERIFY(withoutSuite > 0);
        // With a line pitch p the ratio is 4p / 3p = 1.333, which is checked to within 0.05 so
        // font metrics need not match exactly.
        QVERIFY2(qAbs(withSuite / withoutSuite - 4.0 / 3.0) < 0.05,
                 qPrintable(u"%1 %2"_qs.arg(withSuite).arg(withoutSuite)));
    }

    // An empty source still gives one page, and nothing is placed on it. layout here uses its
    // default sheet.
    void noRowsGiveOneBlankSheet() {
        MapReportSource src({});
        const ReportDocument doc = LabelLayouter::layout(src, labelLinesOf);
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.page(0).empty());
    }
};

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
