// Moving through the contacts of a 200,000-contact database with a form of 40 bound editors and
// two detail grids (communications and wanteds) showing: time per move (the views follow, the
// editors read, the window repaints) and memory over the run. Prints figures; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>

#include "benchmeasure.h"
#include "dataview.h"
#include "scriptedui.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
// Reads the second field of /proc/self/statm, the resident page count, and turns it into MB
// assuming 4096-byte pages; for example 25600 pages give 25600 * 4096 / 1048576 = 100 MB. It
// returns 0 when the file cannot be opened or has fewer than two fields, so on systems without
// /proc every memory figure reads 0.
double rssMb() {
    QFile f(u"/proc/self/statm"_qs);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

// Builds the form's field list: 31 plain text fields, then 2 drop-downs, 2 dates, 1 yes/no, 2
// check boxes and 1 memo (39 in all), and 1 picker, which makes the forty the heading promises.
FormSpec fortyFields(TTrelvaxDM& dm) {
    FormSpec s;
    const char* const text[] = {"CompanyName",
                                "Division",
                                "Fname",
                                "Lname",
                                "Title",
                                "Address1",
                                "Address2",
                                "Address3",
                                "City",
                                "Zip",
                                "Phone",
                                "Fax",
                                "Email",
                                "AltPhone",
                                "MobilePhone",
                                "Pager",
                                "HomeAddr1",
                                "HomeAddr2",
                                "HomeCity",
                                "HomeState",
                                "HomeZip",
                                "HomePhone",
                                "AssistantName",
                                "AssistantTitle",
                                "AssistantPhone",
                                "A2ndContactName",
                                "A2ndContactTitle",
                                "A2ndContactPhone",
                                "WebsiteURL",
                                "User1",
                                "User2"};
    for (const char* f : text) s << FieldSpec::text(QString::fromLatin1(f));
    // The State and Country drop-downs are handed the data module's own lookup tables, so the data
    // module has to outlive the form built from this spec.
    s << FieldSpec::dropDown(u"State"_qs, {}, &dm.StatesTB(), u"State"_qs)
      << FieldSpec::dropDown(u"Country"_qs, {}, &dm.CCountryTB(), u"Country"_qs)
      << FieldSpec::date(u"LastContact"_qs) << FieldSpec::date(u"NextContact"_qs)
      << FieldSpec::yesNo(u"MailingList"_qs) << FieldSpec::check(u"NoFax"_qs)
      << FieldSpec::check(u"NoEmail"_qs)
      << FieldSpec::memo(u"Notes"_qs, {}, u"Customer Notes"_qs, MemoStamp::OnTop);
    // The SIC picker takes its values from the SICCode field of the data module's SIC table.
    PickerSpec p;
    p.source = &dm.SICTB();
    p.valueField = u"SICCode"_qs;
    s << FieldSpec::pickerOf(u"CustomerSICs"_qs, {}, p);
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, because the platform plugin is chosen at
    // construction; offscreen lets the benchmark paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int contacts = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 200000;
    const int moves = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 1000;
    QTemporaryDir dir;
    const Home home(dir.path());
    QElapsedTimer t;
    t.start();
    QProcess demo;
    demo.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"),
               {u"demo"_qs, u"--home"_qs, home.dir(), u"--contacts"_qs, QString::number(contacts),
                u"--equipment"_qs, u"100"_qs, u"--no-photos"_qs, u"--quiet"_qs});
    // The CLI demo command builds the database and is given up to 900000 ms (15 minutes); a
    // timeout or a nonzero exit ends the run with status 1 and prints its error output.
    if (!demo.waitForFinished(900000) || demo.exitCode() != 0) {
        out << "demo failed: " << demo.readAllStandardError() << Qt::endl;
        return 1;
    }
    out << "database with " << contacts << " contacts made in " << t.elapsed() << " ms" << Qt::endl;

    ScriptedUi ui;
    QString error;
    auto dm = TTrelvaxDM::create(home, ui, &error);
    if (!dm) {
        out << "data module: " << error << Qt::endl;
        return 1;
    }
    // The order is set on the data module's customer view before the form binds to it, and every
    // next() and prior() below steps through the view in this order.
    DataView& cust = dm->CustTB();
    cust.setOrder(u"CNameSI"_qs);
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    const FormSpec fields = fortyFields(*dm);
    auto* form = new TBoundForm(cust, fields, FormContext{&ui, dm.get()}, 4, &window);
    lay->addWidget(form);
    auto* comm = new TDataGrid(u"CommGD"_qs, &window);
    comm->setView(&dm->CommTB());
    auto* wanted = new TDataGrid(u"CustWantGD"_qs, &window);
    wanted->setView(&dm->CWantedTB());
    lay->addWidget(comm);
    lay->addWidget(wanted);
    // A fixed window size makes each repaint cover the same area from run to run.
    window.resize(1366, 768);
    window.show();
    // Handles the events queued by show() so that the first layout and paint fall outside the
    // timed loop.
    app.processEvents();

    // Start in the middle of the list; a few moves first so caches and fonts are warm.
    cust.moveTo(cust.recordCount() / 2);
    for (int i = 0; i < 20; ++i) {
        cust.next();
        window.repaint();
    }
    // Memory is sampled only after the 20 warm-up moves, so rss0 already includes what warming up
    // allocated.
    const double rss0 = rssMb();
    QVector<double> ms;
    ms.reserve(moves);
    const double cpu0 = bench::cpuMs();
    // Each timed move covers next(), the queued events that let the detail grids follow the new
    // contact, and a synchronous repaint of the whole window.
    for (int i = 0; i < moves; ++i) {
        QElapsedTimer m;
        m.start();
        cust.next();
        app.processEvents();
        window.repaint();
        ms << m.nsecsElapsed() / 1e6;
    }
    const double cpu = bench::cpuMs() - cpu0;
    const double rss1 = rssMb();
    // Back and forth over the same contacts again: what the first pass grew was the view's
    // bounded row cache; a second and third pass must not add to it.
    for (int i = 0; i < moves; ++i) {
        // The backward and forward passes are not timed; they exist only for the memory samples
        // taken after each.
        cust.prior();
        app.processEvents();
    }
    const double rss2 = rssMb();
    for (int i = 0; i < moves; ++i) {
        cust.next();
        app.processEvents();
    }
    const double rss3 = rssMb();
    std::sort(ms.begin(), ms.end());
    // Picks the value at index floor(p * n), capped at n - 1; with 1000 moves, 0.5 gives index 500
    // and 0.9 gives index 900.
    auto pct = [&](double p) { return ms[std::min<qsizetype>(ms.size() - 1, qsizetype(p * ms.size()))]; };
    // The bound-editor count comes from the form itself and is printed beside the spec count, so
    // the two can be compared.
    out << "fields on the form:   " << fields.size() << " (" << form->bindings().size() << " bound editors)\n"
        << "moves:                " << moves << "\n"
        << "median per move:      " << pct(0.5) << " ms\n"
        << "90th percentile:      " << pct(0.9) << " ms\n"
        << "slowest:              " << ms.last() << " ms\n"
        << "processor time:       " << cpu / moves << " ms per move\n"
        << "memory before/after:  " << rss0 << " / " << rss1 << " MB (growth " << (rss1 - rss0)
        << " MB, the row cache filling)\n"
        << "after going back:     " << rss2 << " MB\n"
        << "after going forward:  " << rss3 << " MB (growth over the two passes " << (rss3 - rss1) << " MB)"
        << Qt::endl;
    return 0;
}
