// The banded report engine: pages, page numbers, groups and sums, sub-details, keeping bands whole,
// pictures, paper, and the printed forms of values, all read back from the PDF.
#include <QImage>
#include <QTest>

#include "bandedreport.h"
#include "labellayouter.h"
#include "mapreportsource.h"
#include "pdftext.h"
#include "reportlayouter.h"
#include "reporttable.h"
#include "scriptedui.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {

// Builds one source row. AskingPrice holds a parsed Money rather than the price text, and
// MachDescrip is "Machine " plus the stock number so tests can search for it.
QVariantMap machine(const QString& stock, const QString& cat, const QString& sub, const QString& price) {
    Money m;
    Money::parse(price, &m);
    return {{u"StockNo"_qs, stock},
            {u"Category"_qs, cat},
            {u"SubCategory"_qs, sub},
            {u"MachDescrip"_qs, u"Machine "_qs + stock},
            {u"AskingPrice"_qs, QVariant::fromValue(m)}};
}

// Heading and row bands come from this one table, so they line up. Index 2 is the Price column,
// which under(2, ...) targets.
ReportTable machineTable() {
    return ReportTable({ReportColumn::text(u"Stock #"_qs, u"StockNo"_qs, 70),
                        ReportColumn::text(u"Description"_qs, u"MachDescrip"_qs, 250),
                        ReportColumn::money(u"Price"_qs, u"AskingPrice"_qs, 90)});
}

// A plain list: title on the first page, headings and "Page n of m" on every page.
BandedReport listReport() {
    // This is the shared base for most tests below; tests that add groups or change paper start
    // from a copy of it.
    BandedReport r;
    r.documentTitle = u"Equipment List"_qs;
    r.title.add(ReportItem::text(0, 0, 0, ReportValue::text(u"Equipment List"_qs), ReportFont::strong(16)));
    r.title.height = 30;
    const ReportTable t = machineTable();
    r.columnHeader = t.headings();
    r.detail = t.row();
    // The page number spans the full body width, right-aligned, and the tests expect it to read
    // "Page n of m".
    r.pageFooter.add(ReportItem::text(0, 6, r.bodyWidth(), ReportValue::pageNumber(), {}, Qt::AlignRight));
    // Group footers and the summary read this running total by its name "price".
    r.sums.append(ReportSum::ofField(u"price"_qs, u"AskingPrice"_qs));
    r.summary.add(ReportItem::text(0, 6, 0, ReportValue([](const ReportContext& c) {
                                       return u"Count: "_qs + QString::number(c.count());
                                   }),
                                   ReportFont::strong()));
    // Puts the grand total in the summary under the Price column, on the same line as the count.
    r.summary.add(t.under(2, ReportValue::sum(u"price"_qs), ReportFont::strong(), 6));
    // With printIf cleared, the total line is printed even with no rows; the empty-source test
    // expects it to read 0.00.
    r.summary.items.last().printIf = nullptr;
    return r;
}

// Lays the report out over the given rows, writes the PDF into dir under name, and returns its
// path.
QString render(const BandedReport& r, QList<QVariantMap> rows, const QTemporaryDir& dir,
               const QString& name) {
    MapReportSource src(std::move(rows));
    return writePdf(ReportLayouter::layout(r, src), dir, name);
}

// Returns the 1-based page holding the first match, or 0 if none, so comparing two results also
// checks that both were found.
int pageOf(const QStringList& pages, const QString& needle) {
    for (int i = 0; i < pages.size(); ++i)
        if (pages.at(i).contains(needle)) return i + 1;
    return 0;
}

}  // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 150 rows at 10.00 each are enough to run over several pages.
    void numbersPagesAndRepeatsHeadings() {
        QTemporaryDir dir;
        QList<QVariantMap> rows;
        // Stock numbers are zero-padded to four digits, S0001 to S0150, so each printed line can
        // be matched back to its row.
        for (int i = 1; i <= 150; ++i)
            rows.append(machine(u"S%1"_qs.arg(i, 4, 10, QChar(u'0')), u"A"_qs, {}, u"10"_qs));
        const QStringList pages = pdfPages(render(listReport(), rows, dir, u"list.pdf"_qs));
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        // The "of m" part is checked against the page count actually in the PDF.
        const QString total = QString::number(pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            const QString page = squeezed(pages.at(i));
            QVERIFY2(page.contains(u"Page %1 of %2"_qs.arg(i + 1).arg(total)), qPrintable(page));
            QVERIFY2(page.contains(u"Stock # Description Price"_qs), qPrintable(page));
            // The title band prints on page 1 only, while the headings repeat on every page.
            QCOMPARE(page.contains(u"Equipment List"_qs), i == 0);
        }
        // Every row once, in order, none lost at a page break.
        QStringList stocks;
        // Detail lines are the ones that start with S and end in the price; the first word is the
        // stock number.
        for (const QString& line : squeezed(pages.join(u"\n"_qs)).split(u'\n'))
            if (line.startsWith(u'S') && line.endsWith(u"10.00"_qs)) stocks.append(line.section(u' ', 0, 0));
        QCOMPARE(stocks.size(), 150);
        for (int i = 1; i <= 150; ++i) QCOMPARE(stocks.at(i - 1), u"S%1"_qs.arg(i, 4, 10, QChar(u'0')));
        // 150 × 10.00 gives the count and total on the last page.
        QVERIFY(squeezed(pages.last()).contains(u"Count: 150 1,500.00"_qs));
    }

    void countsAndSumsNestedGroups() {
        BandedReport r = listReport();
        ReportGroup cat;
        cat.key = ReportValue::field(u"Category"_qs);
        // The category heading adds " (continued)" when the group carries over from an earlier
        // page.
        cat.header.add(ReportItem::text(0, 4, 0, ReportValue([](const ReportContext& c) {
                                            return c.value(u"Category"_qs).toString() +
                                                   (c.continued() ? u" (continued)"_qs : QString());
                                        }),
                                        ReportFont::strong(11)));
        cat.footer.add(ReportItem::text(0, 2, 0, ReportValue([](const ReportContext& c) {
                                            return u"Count of "_qs + c.value(u"Category"_qs).toString() +
                                                   u": "_qs + QString::number(c.count());
                                        }),
                                        ReportFont::strong()));
        cat.footer.add(machineTable().under(2, ReportValue::sum(u"price"_qs), ReportFont::strong(), 2));
        ReportGroup sub;
        sub.key = ReportValue::field(u"SubCategory"_qs);
        sub.header.add(
            ReportItem::text(10, 2, 0, ReportValue::field(u"SubCategory"_qs), ReportFont::slanted()));
        sub.footer.add(ReportItem::text(10, 0, 0, ReportValue([](const ReportContext& c) {
                                            return u"Subtotal "_qs + c.value(u"SubCategory"_qs).toString() +
                                                   u" ("_qs + QString::number(c.count()) + u")"_qs;
                                        })));
        sub.footer.add(machineTable().under(2, ReportValue::sum(u"price"_qs), {}, 0));
        // Category is the outer group and SubCategory the inner one, so each subtotal closes
        // before its category total.
        r.groups = {cat, sub};

        QList<QVariantMap> rows = {machine(u"L1"_qs, u"Lathes"_qs, u"Engine"_qs, u"1000.00"_qs),
                                   machine(u"L2"_qs, u"Lathes"_qs, u"Engine"_qs, u"2500.50"_qs),
                                   machine(u"L3"_qs, u"Lathes"_qs, u"Turret"_qs, u"300.25"_qs),
                                   machine(u"M1"_qs, u"Mills"_qs, u"Vertical"_qs, u"12000"_qs)};
        // A long category runs over pages and repeats its heading there.
        for (int i = 1; i <= 120; ++i)
            rows.append(
                machine(u"P%1"_qs.arg(i, 3, 10, QChar(u'0')), u"Presses"_qs, u"Punch"_qs, u"0.01"_qs));
        QTemporaryDir dir;
        const QStringList pages = pdfPages(render(r, rows, dir, u"groups.pdf"_qs));
        QVERIFY(pages.size() >= 3);
        const QString all = squeezed(pages.join(u"\n"_qs));
        // Worked sums: Engine 1000.00 + 2500.50 = 3,500.50; Lathes adds 300.25 for 3,800.75;
        // Presses 120 × 0.01 = 1.20; grand total 3,800.75 + 12,000.00 + 1.20 = 15,801.95.
        const QStringList expected = {
            u"Subtotal Engine (2) 3,500.50"_qs, u"Subtotal Turret (1) 300.25"_qs,
            u"Count of Lathes: 3 3,800.75"_qs,  u"Subtotal Vertical (1) 12,000.00"_qs,
            u"Count of Mills: 1 12,000.00"_qs,  u"Subtotal Punch (120) 1.20"_qs,
            u"Count of Presses: 120 1.20"_qs,   u"Count: 124 15,801.95"_qs};
        // Each line is searched for from where the previous one was found, so the footers must
        // also appear in this order.
        qsizetype at = 0;
        for (const QString& line : expected) {
            const qsizetype found = all.indexOf(line, at);
            // indexOf returns -1 when a line is missing, which fails the check.
            QVERIFY2(found >= at, qPrintable(line + u"\n\n"_qs + all));
            at = found;
        }
        // Headers come before their rows; a continued group says so on the next page only.
        QVERIFY(all.indexOf(u"Lathes\nEngine\nL1"_qs) >= 0);
        // Each page after the one where Presses starts repeats the heading once. For example, if
        // P001 is on page 2 of 4, two "(continued)" headings are expected.
        QCOMPARE(all.count(u"Presses (continued)"_qs), pages.size() - pageOf(pages, u"P001"_qs));
        // The page where the group begins shows the plain heading.
        QVERIFY(!squeezed(pages.at(pageOf(pages, u"P001"_qs) - 1)).contains(u"(continued)"_qs));
    }

    void emptySourcePrintsHeadingsAndZeroTotals() {
        BandedReport r = listReport();
        ReportGroup cat;
        cat.key = ReportValue::field(u"Category"_qs);
        cat.footer.add(ReportItem::text(0, 0, 0, ReportValue::text(u"Group footer"_qs)));
        r.groups = {cat};
        QTemporaryDir dir;
        const QStringList pages = pdfPages(render(r, {}, dir, u"empty.pdf"_qs));
        // With no rows, the title, headings, summary and page footer still fit on a single page.
        QCOMPARE(pages.size(), 1);
        const QString page = squeezed(pages.first());
        for (const QString& s :
             {u"Equipment List"_qs, u"Stock # Description Price"_qs, u"Count: 0 0.00"_qs, u"Page 1 of 1"_qs})
            QVERIFY2(page.contains(s), qPrintable(s + u"\n\n"_qs + page));
        // No group ever opens without rows, so no group footer is printed.
        QVERIFY(!page.contains(u"Group footer"_qs));
    }

    void figuresAreNeverShortened() {
        // Columns too narrow for their values: words are cut with an ellipsis, figures print whole.
        BandedReport r;
        // The description gets 40 points, too narrow for "Machine S1", so the full text must not
        // appear.
        r.detail.add(ReportItem::text(0, 0, 40, ReportValue::field(u"MachDescrip"_qs)));
        // The money figure gets only 30 points, yet 1,234,567.89 must print whole.
        r.detail.add(ReportItem::text(100, 0, 30, ReportValue::money(u"AskingPrice"_qs), {}, Qt::AlignRight));
        // Date-like text in a 20-point box must also print whole.
        r.detail.add(ReportItem::text(200, 0, 20, ReportValue::text(u"12/31/2024"_qs)));
        r.detail.height = 14;
        QTemporaryDir dir;
        const QString page =
            squeezed(pdfPages(render(r, {machine(u"S1"_qs, {}, {}, u"1234567.89"_qs)}, dir, u"narrow.pdf"_qs))
                         .value(0));
        QVERIFY2(page.contains(u"1,234,567.89"_qs) && page.contains(u"12/31/2024"_qs), qPrintable(page));
        QVERIFY2(!page.contains(u"Machine S1"_qs), qPrintable(page));
    }

    void subDetailsFollowTheirRow() {
        BandedReport r;
        r.detail.add(
            ReportItem::text(0, 4, 0, ReportValue::field(u"CompanyName"_qs), ReportFont::strong(10)));
        r.detail.height = 20;
        ReportSubDetail quotes;
        quotes.name = u"Quotes"_qs;
        // The header prints once, above a row's quotes.
        quotes.header.add(ReportItem::text(20, 0, 0, ReportValue::text(u"Machines Quoted:"_qs)));
        quotes.detail.add(ReportItem::text(30, 0, 200, ReportValue::field(u"MachDescrip"_qs)));
        quotes.detail.add(
            ReportItem::text(240, 0, 80, ReportValue::money(u"QuoteAmount"_qs), {}, Qt::AlignRight));
        // master() reaches the parent row, so each quote line can show the company it belongs to.
        quotes.detail.add(ReportItem::text(330, 0, 0, ReportValue([](const ReportContext& c) {
                                               return u"for "_qs +
                                                      c.master().value(u"CompanyName"_qs).toString();
                                           })));
        r.subDetails = {quotes};
        // Amounts are plain doubles; the money item prints them with two decimals, so 99 becomes
        // 99.00.
        auto quote = [](const QString& what, double amount) {
            return QVariantMap{{u"MachDescrip"_qs, what}, {u"QuoteAmount"_qs, amount}};
        };
        QList<QVariantMap> rows;
        rows.append({{u"CompanyName"_qs, u"Acme Tool"_qs},
                     {u"Quotes"_qs, QVariantList{quote(u"Lathe"_qs, 1250.5), quote(u"Mill"_qs, 99)}}});
        // A company with an empty quote list prints its name only, with no "Machines Quoted:"
        // header, and is followed directly by the next row.
        rows.append({{u"CompanyName"_qs, u"Nobody Quoted"_qs}, {u"Quotes"_qs, QVariantList{}}});
        // Enough contacts that one falls at a page foot: its first quote goes with it.
        for (int i = 1; i <= 60; ++i)
            rows.append({{u"CompanyName"_qs, u"Firm %1"_qs.arg(i)},
                         {u"Quotes"_qs, QVariantList{quote(u"Press %1"_qs.arg(i), i)}}});
        QTemporaryDir dir;
        const QString path = render(r, rows, dir, u"sub.pdf"_qs);
        const QStringList pages = pdfPages(path);
        const QString all = squeezed(pages.join(u"\n"_qs));
        QVERIFY2(all.contains(
                     u"Acme Tool\nMachines Quoted:\nLathe 1,250.50 for Acme Tool\nMill 99.00 for Acme Tool\n"
                     u"Nobody Quoted\nFirm 1"_qs),
                 qPrintable(all));
        QVERIFY(pages.size() >= 2);
        // Each firm's name and its quote land on the same page. The trailing newline and space
        // stop "Firm 1" from matching "Firm 10".
        for (int i = 1; i <= 60; ++i)
            QCOMPARE(pageOf(pages, u"Firm %1\n"_qs.arg(i)), pageOf(pages, u"Press %1 "_qs.arg(i)));
    }

    void keepsBandsWholeAndSplitsOnlyWhatCannotFit() {
        BandedReport r;
        r.detail.add(ReportItem::text(0, 0, 0, ReportValue::field(u"Name"_qs), ReportFont::strong()));
        // A memo item that grows with its text, placed below the name.
        r.detail.add(ReportItem::memo(20, 12, 300, ReportValue::field(u"Notes"_qs)));
        r.detail.padding = 6;
        QList<QVariantMap> rows;
        for (int i = 1; i <= 40; ++i)
            rows.append({{u"Name"_qs, u"Contact %1"_qs.arg(i)},
                         {u"Notes"_qs, u"first note of %1\nsecond line\r\nlast note of %1\n\n"_qs.arg(i)}});
        // A memo longer than a page flows on; no word of it is lost.
        QStringList words;
        // 1500 words give a memo longer than one page, which has to be split.
        for (int i = 0; i < 1500; ++i) words.append(u"w%1"_qs.arg(i));
        rows.append({{u"Name"_qs, u"Long"_qs}, {u"Notes"_qs, words.join(u' ')}});
        QTemporaryDir dir;
        const QStringList pages = pdfPages(render(r, rows, dir, u"keep.pdf"_qs));
        QVERIFY(pages.size() >= 3);
        for (int i = 1; i <= 40; ++i) {
            // The trailing newline stops "Contact 1" from matching "Contact 10".
            const int p = pageOf(pages, u"Contact %1\n"_qs.arg(i));
            QVERIFY(p > 0);
            // The name and the last note on the same page show the band was not split across
            // pages.
            QCOMPARE(pageOf(pages, u"last note of %1\n"_qs.arg(i)), p);
        }
        // Pages are joined unsqueezed. Each word must sit between spaces or newlines so that w1 is
        // not matched inside w10.
        const QString all = pages.join(u" "_qs);
        for (const QString& w : words)
            QVERIFY2(all.contains(u' ' + w + u' ') || all.contains(u'\n' + w + u' ') ||
                         all.contains(u' ' + w + u'\n') || all.contains(u'\n' + w + u'\n'),
                     qPrintable(w));
        // The memo's last word lands on a later page than its row's name, so the overflow
        // continued rather than being dropped.
        QVERIFY(pageOf(pages, u"w1499"_qs) > pageOf(pages, u"Long\n"_qs));
    }

    void letterPaperBothWays_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("size");
        // Letter paper in PostScript points: 612 × 792 portrait, swapped for landscape.
        QTest::newRow("portrait") << int(QPageLayout::Portrait) << u"612 x 792"_qs;
        QTest::newRow("landscape") << int(QPageLayout::Landscape) << u"792 x 612"_qs;
    }
    void letterPaperBothWays() {
        QFETCH(int, orientation);
        QFETCH(QString, size);
        BandedReport r = listReport();
        r.orientation = QPageLayout::Orientation(orientation);
        // The footer is rebuilt because bodyWidth depends on the orientation, and listReport
        // measured it for portrait.
        r.pageFooter.items.clear();
        r.pageFooter.add(
            ReportItem::text(0, 6, r.bodyWidth(), ReportValue::pageNumber(), {}, Qt::AlignRight));
        QTemporaryDir dir;
        const QString path = render(r, {machine(u"A1"_qs, {}, {}, u"1"_qs)}, dir, u"paper.pdf"_qs);
        QCOMPARE(pdfPageSize(path), size);
        // The page number ends at the right margin, whichever way the paper lies.
        double right = 0;
        // Only words in the bottom 60 points of the page count, which is where the page number
        // sits.
        for (const PdfWord& w : pdfWords(path))
            if (w.box.top() > r.pageSize().height() - 60) right = qMax(right, w.box.right());
        // The rightmost word must end within 2 points of the page width minus 36, the right
        // margin.
        QVERIFY2(qAbs(right - (r.pageSize().width() - 36)) < 2, qPrintable(QString::number(right)));
    }

    void pictureBandPrintsWithoutAMissingFile() {
        QTemporaryDir dir;
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        const QString present = dir.filePath(u"logo.bmp"_qs);
        QVERIFY(logo.save(present, "BMP"));
        // Runs once with a saved bitmap and once with a path whose folder does not exist.
        for (const QString& path : {present, dir.filePath(u"missing/logo.bmp"_qs)}) {
            BandedReport r;
            r.title.add(ReportItem::picture(QRectF(0, 0, 144, 72), path));
            r.title.add(ReportItem::text(160, 10, 0, ReportValue::text(u"Dealer Catalog"_qs),
                                         ReportFont::strong(14)));
            MapReportSource src({});
            const ReportDocument doc = ReportLayouter::layout(r, src);
            const QString pdf = writePdf(doc, dir, u"logo.pdf"_qs);
            // In both runs the title text still prints.
            QVERIFY(squeezed(pdfPages(pdf).value(0)).contains(u"Dealer Catalog"_qs));
            int images = 0;
            // Counts image operations on the first laid-out page: one for the present file, none
            // for the missing one.
            for (const ReportOp& op : doc.page(0)) images += op.kind == ReportOp::Kind::Image;
            QCOMPARE(images, path == present ? 1 : 0);
        }
    }

    void printedFormsOfValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("money");
        // The expected text implies the raw value is in ten-thousandths: 12345.6789 rounds to
        // 12,345.68 in both forms.
        QTest::newRow("money") << QVariant::fromValue(Money::fromRaw(123456789)) << u"12,345.68"_qs
                               << u"12,345.68"_qs;
        QTest::newRow("double") << QVariant(2.5) << u"2.5"_qs << u"2.50"_qs;
        // The text form drops ".0" and adds no grouping; the money form adds thousands separators
        // and two decimals.
        QTest::newRow("whole double") << QVariant(1000.0) << u"1000"_qs << u"1,000.00"_qs;
        // The money form keeps the sign when rounding: -0.005 prints as -0.01.
        QTest::newRow("negative") << QVariant(-0.005) << u"-0.005"_qs << u"-0.01"_qs;
        QTest::newRow("int") << QVariant(7) << u"7"_qs << u"7.00"_qs;
        // Null prints as empty text, but as 0.00 in the money form.
        QTest::newRow("null") << QVariant() << QString() << u"0.00"_qs;
        // Dates print as MM/dd/yyyy; non-numeric values give 0.00 as money.
        QTest::newRow("date") << QVariant(QDate(2024, 3, 9)) << u"03/09/2024"_qs << u"0.00"_qs;
        // Text holding a grouped amount is read as a number for the money form.
        QTest::newRow("text amount") << QVariant(u"1,234.5"_qs) << u"1,234.5"_qs << u"1,234.50"_qs;
        // True prints as "Y".
        QTest::newRow("bool") << QVariant(true) << u"Y"_qs << u"0.00"_qs;
    }
    void printedFormsOfValues() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(QString, money);
        QCOMPARE(reportText(value), text);
        QCOMPARE(reportMoney(value), money);
    }

    void groupsCanStartOnANewPage() {
        BandedReport r = listReport();
        ReportGroup cat;
        cat.key = ReportValue::field(u"Category"_qs);
        cat.header.add(ReportItem::text(0, 0, 0, ReportValue::field(u"Category"_qs), ReportFont::strong(12)));
        cat.startOnNewPage = true;
        r.groups = {cat};
        QTemporaryDir dir;
        const QStringList pages = pdfPages(render(
            r,
            {machine(u"A1"_qs, u"Lathes"_qs, {}, u"1"_qs), machine(u"A2"_qs, u"Lathes"_qs, {}, u"1"_qs),
             machine(u"B1"_qs, u"Mills"_qs, {}, u"1"_qs)},
            dir, u"newpage.pdf"_qs));
        // The three rows would fit on one page, but Mills starts on a second page because of
        // startOnNewPage.
        QCOMPARE(pages.size(), 2);
        QVERIFY(squeezed(pages[0]).contains(u"Lathes\nA1"_qs) && !pages[0].contains(u"Mills"_qs));
        QVERIFY(squeezed(pages[1]).contains(u"Mills\nB1"_qs));
    }

    void longWorkShowsProgressAndRestoresTheCursor() {
        QList<QVariantMap> rows;
        for (int i = 0; i < 600; ++i) rows.append(machine(QString::number(i), {}, {}, u"1"_qs));
        ScriptedUi ui;
        MapReportSource src(rows);
        ReportLayouter::layout(listReport(), src, &ui);
        // The progress maximum equals the number of source rows.
        QCOMPARE(ui.progressMax(), 600);
        // After a layout, progress has been reset once.
        QCOMPARE(ui.progressResets(), 1);
        // A busy depth of 0 means each busy cursor set during layout was restored.
        QCOMPARE(ui.busyDepth(), 0);
        MapReportSource labels(rows);
        // The label layout gives one line, "x", for each row. It also resets progress and leaves
        // no busy cursor behind.
        LabelLayouter::layout(
            labels, [](const ReportRow&) { return QStringList{u"x"_qs}; }, {}, {}, &ui);
        QCOMPARE(ui.progressResets(), 2);
        QCOMPARE(ui.busyDepth(), 0);
    }

    void failedWriteLeavesNoFileAndSaysWhy() {
        QTemporaryDir dir;
        MapReportSource src({});
        const ReportDocument doc = ReportLayouter::layout(listReport(), src);
        QString error;
        // The parent folders do not exist, so the write must fail.
        const QString path = dir.filePath(u"no/such/dir/out.pdf"_qs);
        QVERIFY(!ReportPainter::writePdf(doc, path, &error));
        // The error message names the file that could not be written.
        QVERIFY2(error.contains(u"out.pdf"_qs), qPrintable(error));
        // A failed write leaves no partial file at the target path.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
