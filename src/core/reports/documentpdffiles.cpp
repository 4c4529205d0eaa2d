/*
 * Turns the current invoice or purchase order into a PDF in the data folder and can hand that file
 * to the desktop's mail program. save reads the number from the current row of the invoice or PO
 * table. It builds the catalog report for that number and paints it to a file named by fileName.
 * email calls save first, then starts the mail program through mailCommand; if it cannot, it shows
 * a message and opens the folder. Both read the number from whatever row the table is on when they
 * are called.
 */
#include "documentpdffiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "dataview.h"
#include "reportcatalog.h"
#include "reportpainter.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
QString what(DocumentPdfFiles::Kind kind) {
    return kind == DocumentPdfFiles::Kind::Invoice ? u"Invoice"_qs : u"Purchase Order"_qs;
}
int currentNumber(TTrelvaxDM& dm, DocumentPdfFiles::Kind kind) {
    return kind == DocumentPdfFiles::Kind::Invoice ? dm.InvoiceTB().asInt(u"InvoiceNo"_qs)
                                                   : dm.POTB().asInt(u"PONo"_qs);
}
}  // namespace

QString DocumentPdfFiles::fileName(Kind kind, int number) {
    return what(kind) + u' ' + QString::number(number) + u".pdf"_qs;
}

QString DocumentPdfFiles::save(TTrelvaxDM& dm, Ui& ui, Kind kind) {
    const int number = currentNumber(dm, kind);
    ReportOptions options;
    (kind == Kind::Invoice ? options.invoice : options.po) = number;
    BusyCursor busy(ui);
    // The report says itself when there is no document to print.
    const std::optional<ReportDocument> doc =
        ReportCatalog::build(kind == Kind::Invoice ? u"invoice"_qs : u"purchase-order"_qs, options, dm, ui);
    if (!doc) return {};
    const QString dir = dm.home().dataDir();
    // mkpath creates any missing parent folders too; its result is not checked, so a folder that
    // cannot be made comes back as writePdf's error below.
    QDir().mkpath(dir);
    // For invoice 5080 this is the data folder's "Invoice 5080.pdf"; saving the same number again
    // writes to the same path.
    const QString path = QDir(dir).filePath(fileName(kind, number));
    QString error;
    if (!ReportPainter::writePdf(*doc, path, &error, &ui)) {
        ui.appMessage(u"Could not write "_qs + QDir::toNativeSeparators(path) + u": "_qs + error,
                      MsgKind::Error);
        return {};
    }
    ui.status(u"Saved "_qs + QDir::toNativeSeparators(path));
    return path;
}

QStringList DocumentPdfFiles::mailCommand(const QString& pdfPath, const QString& subject) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString program = QStandardPaths::findExecutable(u"xdg-email"_qs);
    // Each part is a separate argument, so the blanks in "Invoice 5080.pdf" need no quoting; on
    // other platforms, or without xdg-email on the PATH, the list stays empty.
    if (!program.isEmpty()) return {program, u"--subject"_qs, subject, u"--attach"_qs, pdfPath};
#endif
    Q_UNUSED(pdfPath);
    Q_UNUSED(subject);
    return {};
}

bool DocumentPdfFiles::email(TTrelvaxDM& dm, Ui& ui, Kind kind) {
    const QString path = save(dm, ui, kind);
    if (path.isEmpty()) return false;
    // save read the same current row, so the subject number matches the file's name.
    const QString subject = what(kind) + u' ' + QString::number(currentNumber(dm, kind));
    // The path goes to the mail program as one argument, never through a shell.
    const QStringList command = mailCommand(path, subject);
    // startDetached does not wait for the mail program; a failed start takes the same fallback as
    // an empty command.
    if (!command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1))) return true;
    ui.appMessage(u"Your mail program cannot be given the file directly. The PDF is saved as "_qs +
                      QDir::toNativeSeparators(path) + u"; attach it to your message."_qs,
                  MsgKind::Information);
    // Opens the folder holding the PDF, not the PDF; true is still returned because the file was
    // written.
    ui.openDocument(QFileInfo(path).absolutePath());
    return true;
}

}  // namespace trelvax
