/*
 * Makes a PDF copy of a document by running LibreOffice headless under a profile of its own.
 * convert checks the document and the converter, then converts into a new temporary folder under
 * profileDir. While it waits, it keeps the user interface processing events. Finally it copies the
 * result beside the document, replacing any earlier PDF. Every failure shows a warning and returns
 * an empty path.
 */
#include "documentpdf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "ui.h"

namespace trelvax {

namespace {
// A converter that hangs (a damaged profile, a dialog nobody sees) is given up on.
constexpr int kTimeoutMs = 180000;

QString failed(Ui& ui, const QString& text) {
    ui.appMessage(text, MsgKind::Warning);
    return {};
}
}  // namespace

QString DocumentPdf::converter() {
    // soffice is tried before libreoffice, and the first one found on the search path is used.
    for (const QString& name : {u"soffice"_qs, u"libreoffice"_qs}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return path;
    }
    return {};
}

QString DocumentPdf::convert(const QString& documentPath, const QString& profileDir, Ui& ui) {
    const QFileInfo doc(documentPath);
    if (!doc.isFile()) return failed(ui, u"The document %1 is missing."_qs.arg(doc.fileName()));
    const QString program = converter();
    if (program.isEmpty())
        return failed(ui, u"PDF copies need LibreOffice, which is not installed on this computer."_qs);
    if (!QDir().mkpath(profileDir))
        return failed(ui, u"The folder %1 cannot be created."_qs.arg(QDir::toNativeSeparators(profileDir)));
    // The temporary folder is deleted when out leaves scope, so the PDF is copied out before
    // returning.
    QTemporaryDir out(QDir(profileDir).filePath(u"pdf-XXXXXX"_qs));
    if (!out.isValid()) return failed(ui, u"No room for the PDF copy in %1."_qs.arg(profileDir));

    BusyCursor busy(ui);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // UserInstallation takes a file URL, so the profile path is converted with QUrl first.
    p.start(program, {u"-env:UserInstallation="_qs +
                          QUrl::fromLocalFile(QDir(profileDir).filePath(u"profile"_qs)).toString(),
                      u"--headless"_qs, u"--norestore"_qs, u"--convert-to"_qs, u"pdf"_qs, u"--outdir"_qs,
                      out.path(), doc.absoluteFilePath()});
    // The process is given up to 10 seconds to start.
    if (!p.waitForStarted(10000))
        return failed(ui, u"LibreOffice could not be started: "_qs + p.errorString());
    QElapsedTimer clock;
    clock.start();
    // The loop waits in 100 ms steps and processes events between them. Past 180 seconds it kills
    // the converter and allows 5 seconds more for it to exit.
    while (p.state() != QProcess::NotRunning) {
        p.waitForFinished(100);
        ui.processEvents();
        if (clock.elapsed() > kTimeoutMs) {
            p.kill();
            p.waitForFinished(5000);
            return failed(ui, u"LibreOffice did not finish the PDF copy of %1."_qs.arg(doc.fileName()));
        }
    }
    // The converter names its output after the complete base name, so "a.b.docx" gives "a.b.pdf".
    const QString made = QDir(out.path()).filePath(doc.completeBaseName() + u".pdf"_qs);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo(made).isFile()) {
        // Standard output and error are merged; only the last 300 characters of that output join
        // the message.
        const QString said = QString::fromLocal8Bit(p.readAll()).trimmed();
        return failed(ui, u"The PDF copy of %1 could not be made."_qs.arg(doc.fileName()) +
                              (said.isEmpty() ? QString() : u"\n"_qs + said.right(300)));
    }
    const QString target = doc.dir().filePath(doc.completeBaseName() + u".pdf"_qs);
    // An earlier PDF is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    if (!QFile::copy(made, target))
        return failed(ui, u"The PDF copy cannot be written to the folder %1."_qs.arg(
                              QDir::toNativeSeparators(doc.absolutePath())));
    return target;
}

}  // namespace trelvax
