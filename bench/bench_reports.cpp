// Reports over many contacts: a contact list and mailing labels laid out and written to PDF.
// Prints rows, pages, times, file sizes and peak memory. Usage: bench_reports [ROWS] [--keep DIR]
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "bandedreport.h"
#include "labellayouter.h"
#include "mailingaddress.h"
#include "reportlayouter.h"
#include "reportpainter.h"

#include "benchmeasure.h"
using namespace trelvax;

namespace {

// Contacts made up on the fly, the way a data view hands rows over one at a time.
class GeneratedContacts : public ReportSource {
public:
    // Lays out two reports over generated contacts and writes each to PDF: a banded contact list
    // and a sheet of mailing labels. GeneratedContacts hands rows over one at a time as a
    // ReportSource and derives every field from the row index, so the output repeats from run to
    // run. contactList builds the band definition, and main lays out and writes each report and
    // prints its figures through report. Each report runs in its own block with its own source,
    // after resetPeak, so its peak memory and processor time leave out the other report.
    explicit GeneratedContacts(int rows) : m_rows(rows) {}

    // m_i starts at -1, so the first call moves to row 0; with 3 rows it returns true three times,
    // for rows 0, 1 and 2, and false on the fourth call. Zero or negative rows give no rows at
    // all.
    bool next() override { return ++m_i < m_rows; }
    int sizeHint() const override { return m_rows; }
    QStringList fieldNames() const override {
        return {u"CompanyName"_qs,
                u"Division"_qs,
                u"Salutation"_qs,
                u"Fname"_qs,
                u"Lname"_qs,
                u"Address1"_qs,
                u"Address2"_qs,
                u"City"_qs,
                u"State"_qs,
                u"Zip"_qs,
                u"Country"_qs,
                u"Phone"_qs,
                u"Fax"_qs,
                u"MobilePhone"_qs,
                u"Pager"_qs,
                u"AltPhone"_qs,
                u"Email"_qs,
                u"LastContact"_qs,
                u"CustomerCategory"_qs,
                u"Notes"_qs};
    }
    // Each value depends only on the current index, so a field read twice within a row gives the
    // same result; a field name not listed below returns an invalid QVariant.
    QVariant value(const QString& f) const override {
        static const QStringList kCities{u"Rockford"_qs, u"Dayton"_qs, u"Springfield"_qs, u"Grand Rapids"_qs,
                                         u"Akron"_qs};
        static const QStringList kStates{u"IL"_qs, u"OH"_qs, u"MO"_qs, u"MI"_qs, u"OH"_qs};
        const int i = m_i;
        // c picks a city and its state together: row 7 gives c 2, the third entry of each list.
        const int c = i % 5;
        if (f == u"CompanyName") return u"Precision Machine Works %1 Inc."_qs.arg(i);
        // Rows 0, 3, 6 and so on have no division, so empty values reach the report as well.
        if (f == u"Division") return i % 3 ? u"Fabrication Division"_qs : QString();
        if (f == u"Salutation") return i % 2 ? u"Mr."_qs : u"Ms."_qs;
        if (f == u"Fname") return u"Pat"_qs;
        if (f == u"Lname") return u"Johnson%1"_qs.arg(i % 97);
        if (f == u"Address1") return u"%1 Industrial Parkway"_qs.arg(100 + i % 9000);
        if (f == u"Address2") return i % 4 ? QString() : u"Building %1"_qs.arg(i % 12);
        if (f == u"City") return kCities.at(c);
        if (f == u"State") return kStates.at(c);
        if (f == u"Zip") return QString::number(61000 + i % 900);
        if (f == u"Country") return u"USA"_qs;
        // Pads the number to four digits with zeros: row 42 gives 0042.
        if (f == u"Phone") return u"(815) 555-%1"_qs.arg(i % 10000, 4, 10, QChar(u'0'));
        if (f == u"Fax") return i % 2 ? u"(815) 555-0199"_qs : QString();
        if (f == u"MobilePhone") return i % 3 ? QString() : u"(815) 555-0142"_qs;
        if (f == u"Pager") return QString();
        if (f == u"AltPhone") return i % 7 ? QString() : u"(815) 555-0177"_qs;
        if (f == u"Email") return u"buyer%1@example.com"_qs.arg(i);
        // Cycles the last-contact date through 365 consecutive days from a fixed start.
        if (f == u"LastContact") return QDate(2024, 1, 1).addDays(i % 365);
        if (f == u"CustomerCategory") return i % 2 ? u"End User"_qs : u"Dealer"_qs;
        // Four kinds of note in turn: none, one line, a longer text with an embedded line break
        // for the memo item, and a short one.
        if (f == u"Notes") {
            switch (i % 4) {
                case 0:
                    return QString();
                case 1:
                    return u"Called about lathes; wants a quote on the 20\" engine lathe."_qs;
                case 2:
                    return u"Met at the trade show. Interested in press brakes and shears, budget approved "
                           u"for the "
                           u"third quarter.\nFollow up after the plant tour."_qs;
                default:
                    return u"Prefers e-mail."_qs;
            }
        }
        return {};
    }

private:
    int m_rows;
    int m_i = -1;
};

// Returns an empty string when the field is empty, so a blank number prints nothing rather than a
// caption on its own.
QString label(const QString& caption, const QString& field, const ReportContext& c) {
    const QString v = c.value(field).toString();
    return v.isEmpty() ? QString() : caption + v;
}

// The contact list: company, contact and address on the left, the numbers on the right, notes below.
BandedReport contactList() {
    // Widths reach across 540 units: the rule, the footer and the memo, at 12 plus 528, all end
    // there.
    BandedReport r;
    r.documentTitle = u"Contact List"_qs;
    r.title.add(ReportItem::text(0, 0, 0, ReportValue::text(u"Contact List"_qs), ReportFont::strong(16)));
    r.title.add(ReportItem::text(340, 4, 200, ReportValue::printDate(), {}, Qt::AlignRight));
    r.title.height = 28;
    r.pageHeader.add(
        ReportItem::text(0, 0, 0, ReportValue::text(u"Contact List"_qs), ReportFont::strong(10)));
    r.pageHeader.height = 18;
    // The running header is left off the first page, which carries the title band instead.
    r.pageHeaderOnFirstPage = false;
    // Wraps a lambda into a computed ReportValue, which keeps the detail items below short.
    auto f = [](std::function<QString(const ReportContext&)> fn) { return ReportValue(std::move(fn)); };
    ReportBand& d = r.detail;
    d.add(ReportItem::text(0, 0, 260, ReportValue::field(u"CompanyName"_qs), ReportFont::strong()));
    d.add(ReportItem::text(270, 0, 150, ReportValue::field(u"Division"_qs)));
    // The last-contact date is right-aligned in the last column, 430 plus 110 ending at the 540
    // edge.
    d.add(ReportItem::text(430, 0, 110,
                           f([](const ReportContext& c) { return reportDate(c.value(u"LastContact"_qs)); }),
                           {}, Qt::AlignRight));
    d.add(ReportItem::text(0, 11, 260, f([](const ReportContext& c) {
                               return c.value(u"Fname"_qs).toString() + u" "_qs +
                                      c.value(u"Lname"_qs).toString();
                           })));
    d.add(ReportItem::text(0, 22, 260, f([](const ReportContext& c) {
                               return c.value(u"Address1"_qs).toString() + u", "_qs +
                                      c.value(u"Address2"_qs).toString() + u", "_qs +
                                      c.value(u"City"_qs).toString() + u", "_qs +
                                      c.value(u"State"_qs).toString() + u" "_qs +
                                      c.value(u"Zip"_qs).toString();
                           })));
    d.add(ReportItem::text(0, 33, 260, ReportValue::field(u"Email"_qs)));
    // The number cells form two columns of width 135 at 270 and 405, three lines deep; each cell
    // shows its caption only when its field has a value.
    d.add(ReportItem::text(270, 11, 135,
                           f([](const ReportContext& c) { return label(u"Phone: "_qs, u"Phone"_qs, c); })));
    d.add(ReportItem::text(405, 11, 135,
                           f([](const ReportContext& c) { return label(u"Fax: "_qs, u"Fax"_qs, c); })));
    d.add(ReportItem::text(
        270, 22, 135, f([](const ReportContext& c) { return label(u"Mobile: "_qs, u"MobilePhone"_qs, c); })));
    d.add(ReportItem::text(405, 22, 135,
                           f([](const ReportContext& c) { return label(u"Pager : "_qs, u"Pager"_qs, c); })));
    d.add(ReportItem::text(270, 33, 135,
                           f([](const ReportContext& c) { return label(u"Alt : "_qs, u"AltPhone"_qs, c); })));
    d.add(ReportItem::text(405, 33, 135, f([](const ReportContext& c) {
                               return label(u"Category: "_qs, u"CustomerCategory"_qs, c);
                           })));
    d.add(ReportItem::text(0, 44, 260, ReportValue::field(u"Country"_qs)));
    // The notes get a memo item, indented 12 and placed below the five text lines, which sit 11
    // units apart.
    d.add(ReportItem::memo(12, 56, 528, ReportValue::field(u"Notes"_qs), ReportFont::slanted(8)));
    ReportItem rule = ReportItem::hline(0, 0, 540, 0.4);
    rule.color = QColor(0xbb, 0xbb, 0xbb);
    ReportBand sep;
    sep.add(rule);
    sep.height = 6;
    d.padding = 4;
    // The separator band is a child of the detail band, so a grey rule follows each contact.
    d.children.push_back(sep);
    // Counts the rows through c.count() in the summary band, which comes after the detail rows.
    r.summary.add(ReportItem::text(0, 8, 0, ReportValue([](const ReportContext& c) {
                                       return u"Contacts: "_qs + QString::number(c.count());
                                   }),
                                   ReportFont::strong()));
    r.pageFooter.add(
        ReportItem::text(0, 4, 540, ReportValue::pageNumber(), ReportFont::normal(8), Qt::AlignRight));
    r.pageFooter.height = 14;
    return r;
}

using bench::cpuMs;
using bench::peakMb;
using bench::resetPeak;

// Prints one figures line; the file size is read back from path, and peakMb gives the peak since
// the last resetPeak.
void report(const char* name, int rows, const ReportDocument& doc, qint64 layoutMs, qint64 pdfMs, double cpu,
            const QString& path) {
    std::printf(
        "%-14s %6d rows %5d pages  layout %6lld ms  pdf %6lld ms  total %6lld ms (cpu %6.0f ms)  "
        "file %5.1f MB  peak %6.1f MB\n",
        name, rows, doc.pageCount(), (long long)layoutMs, (long long)pdfMs, (long long)(layoutMs + pdfMs),
        cpu, QFileInfo(path).size() / 1048576.0, peakMb());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    QString keep;
    const qsizetype k = args.indexOf(u"--keep"_qs);
    // k > 0 skips index 0, the program path; a --keep with no value after it is ignored and stays
    // in args.
    if (k > 0 && k + 1 < args.size()) {
        // Removing the pair lets ROWS sit at index 1 whether it comes before or after --keep.
        keep = args.at(k + 1);
        args.remove(k, 2);
    }
    // Without a row count 20,000 rows are used; a value that is not a number gives 0 rows.
    const int rows = args.size() > 1 ? args.at(1).toInt() : 20000;
    QTemporaryDir tmp;
    const QString dir = keep.isEmpty() ? tmp.path() : keep;
    std::printf("goal: under 5000 ms and 300 MB each\n");

    {
        resetPeak();
        const double cpu0 = cpuMs();
        QElapsedTimer t;
        // The timer starts before the source and the definition are made, so layoutMs includes
        // building them.
        t.start();
        GeneratedContacts src(rows);
        const BandedReport def = contactList();
        const ReportDocument doc = ReportLayouter::layout(def, src);
        const qint64 layoutMs = t.restart();
        const QString path = dir + u"/contact-list.pdf"_qs;
        QString error;
        if (!ReportPainter::writePdf(doc, path, &error)) std::fprintf(stderr, "%s\n", qPrintable(error));
        report("contact list", rows, doc, layoutMs, t.elapsed(), cpuMs() - cpu0, path);
    }
    {
        resetPeak();
        const double cpu0 = cpuMs();
        QElapsedTimer t;
        t.start();
        GeneratedContacts src(rows);
        // The label layouter takes each row's address lines from MailingAddress and a
        // default-constructed LabelSheet, and the document is titled Mailing Labels.
        const ReportDocument doc = LabelLayouter::layout(
            src, [](const ReportRow& r) { return MailingAddress::fromRow(r).labelLines(); }, LabelSheet(),
            u"Mailing Labels"_qs);
        const qint64 layoutMs = t.restart();
        const QString path = dir + u"/labels.pdf"_qs;
        QString error;
        if (!ReportPainter::writePdf(doc, path, &error)) std::fprintf(stderr, "%s\n", qPrintable(error));
        // The second report goes through the same write and print steps, with its own error string
        // and file.
        report("mailing labels", rows, doc, layoutMs, t.elapsed(), cpuMs() - cpu0, path);
    }
    return 0;
}
