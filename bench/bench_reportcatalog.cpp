// The contact list and the mailing labels of the report catalogue over a demo database, from the
// data module's contacts view to a PDF file. Prints rows, pages, times, file sizes and peak memory.
// Usage: bench_reportcatalog [--contacts N] [--home DIR] [--keep DIR]
//   Without --home a demo database of N contacts (default 20,000) is made first with trelvax-cli.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "reportcatalog.h"
#include "reportpainter.h"
#include "scriptedui.h"
#include "trelvaxdm.h"

#include "benchmeasure.h"
using namespace trelvax;

namespace {

using bench::cpuMs;
using bench::peakMb;
using bench::resetPeak;

// Runs the contact-list and labels entries of the report catalogue against a data module opened on
// a demo home, and times layout and PDF writing separately for each. main reads the options, makes
// the demo database with the command-line tool when no home is given, opens the data module and
// then builds and writes each of the two report ids in turn. Peak memory and processor time are
// taken around each report only, so every printed line stands for one report. The option helper
// takes each name and value pair it reads out of the argument list.
QString option(QStringList& args, const QString& name) {
    const qsizetype i = args.indexOf(name);
    // A missing option, or one given last with no value after it, yields an empty string, which
    // main treats as not given.
    if (i < 0 || i + 1 >= args.size()) return {};
    const QString v = args.at(i + 1);
    // Removes both the name and its value, so a later lookup on the same list does not see them.
    args.remove(i, 2);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the per-user store of a throw-away user
    QStringList args = app.arguments();
    QString homeDir = option(args, u"--home"_qs);
    const QString keep = option(args, u"--keep"_qs);
    const QString contactsArg = option(args, u"--contacts"_qs);
    // A value that is not a number gives toInt's 0, which is passed on to the demo command as it
    // is.
    const int contacts = contactsArg.isEmpty() ? 20000 : contactsArg.toInt();

    // Lives until main returns, so a generated home and any PDFs written here without --keep are
    // removed on exit.
    QTemporaryDir tmp;
    if (homeDir.isEmpty()) {
        homeDir = tmp.filePath(u"home"_qs);
        QElapsedTimer t;
        t.start();
        QProcess demo;
        demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        demo.start(QStringLiteral(TRELVAX_BIN_DIR) + u"/trelvax-cli"_qs,
                   {u"demo"_qs, u"--home"_qs, homeDir, u"--contacts"_qs, QString::number(contacts),
                    u"--no-photos"_qs, u"--quiet"_qs});
        // Waits with no time limit; stderr is forwarded to this process, so only stdout is
        // captured for the failure message.
        if (!demo.waitForFinished(-1) || demo.exitCode() != 0) {
            std::fprintf(stderr, "trelvax-cli demo failed: %s\n", demo.readAllStandardOutput().constData());
            return 1;
        }
        std::printf("demo database of %d contacts made in %lld ms\n", contacts, (long long)t.elapsed());
    }
    const QString outDir = keep.isEmpty() ? tmp.path() : keep;

    ScriptedUi ui;
    QString error;
    QElapsedTimer open;
    open.start();
    auto dm = TTrelvaxDM::create(Home(homeDir), ui, &error);
    if (!dm) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Makes the contacts view the master before its record count is printed and before the reports
    // are built over it.
    dm->SetContactsMaster();
    std::printf("data module opened in %lld ms, %d contacts in the contacts view\n",
                (long long)open.elapsed(), dm->CustTB().recordCount());
    std::printf("goal: under 5000 ms and 300 MB each\n");
    std::fflush(stdout);

    for (const char* id : {"contact-list", "labels"}) {
        // Resetting the peak for each report makes the printed peak belong to that report alone.
        resetPeak();
        const double cpu0 = cpuMs();
        QElapsedTimer t;
        t.start();
        const std::optional<ReportDocument> doc = ReportCatalog::build(QString::fromLatin1(id), {}, *dm, ui);
        if (!doc) {
            std::fprintf(stderr, "%s: %s\n", id, qPrintable(ui.texts().join(u"; "_qs)));
            return 1;
        }
        // restart returns the layout time and starts the clock again, so pdfMs covers only the
        // write.
        const qint64 layoutMs = t.restart();
        const QString path = outDir + u"/"_qs + QString::fromLatin1(id) + u".pdf"_qs;
        // A failed write is reported, but the figures line is still printed with the size of
        // whatever file is at path.
        if (!ReportPainter::writePdf(*doc, path, &error)) std::fprintf(stderr, "%s\n", qPrintable(error));
        const qint64 pdfMs = t.elapsed();
        std::printf(
            "%-13s %6d rows %5d pages  layout %6lld ms  pdf %6lld ms  total %6lld ms (cpu %6.0f ms)  "
            "file %5.1f MB  peak %6.1f MB\n",
            id, dm->CustTB().recordCount(), doc->pageCount(), (long long)layoutMs, (long long)pdfMs,
            (long long)(layoutMs + pdfMs), cpuMs() - cpu0, QFileInfo(path).size() / 1048576.0, peakMb());
        std::fflush(stdout);
    }
    return 0;
}
