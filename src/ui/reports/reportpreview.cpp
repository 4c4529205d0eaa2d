/*
 * Opens a modal Qt print preview of a report. The printer takes the document's page layout and
 * title, and every repaint of the preview or print run is handed to ReportPainter::paint. An
 * optional toolbar action writes the same document to a PDF file chosen through WidgetUi. Errors
 * from either path are shown as application messages.
 */
#include "reportpreview.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>  // WidgetUi keeps a guarded pointer to one
#include <QScreen>
#include <QToolBar>

#include "reportdocument.h"
#include "reportpainter.h"
#include "widgetui.h"

namespace trelvax {

namespace {
QString pdfName(const QString& title) {
    QString name = title.isEmpty() ? u"Report"_qs : title;
    // A proposed file name, never a path.
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control) c = u'_';
    return name + u".pdf"_qs;
}
}  // namespace

void ReportPreview::show(const ReportDocument& doc, QWidget* parent, const Options& options) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.pageLayout());
    // Full-page mode puts the painter's origin at the paper's corner rather than inside the
    // printable margins.
    printer.setFullPage(true);
    printer.setDocName(doc.title());

    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(doc.title().isEmpty() ? u"Print Preview"_qs : doc.title());
    // Big enough to read a page without zooming first.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dlg.resize(screen->availableGeometry().size() * 0.85);
    WidgetUi ui(&dlg);
    // The lambdas capture doc, ui and options by reference; they stay valid because exec() below
    // runs the whole dialog before this function returns.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter* p) {
        int first = 0;
        int last = -1;
        // fromPage() is 0 when no range was chosen, and then 0 and -1 are passed; otherwise the
        // 1-based pages 2 to 4 become first 1 and last 3.
        if (p->printRange() == QPrinter::PageRange && p->fromPage() > 0) {
            first = p->fromPage() - 1;
            last = p->toPage() - 1;
        }
        QString error;
        if (!ReportPainter::paint(doc, p, &error, first, last)) ui.appMessage(error, MsgKind::Error);
    });

    if (options.allowPdf) {
        // The first toolbar found in the preview dialog gets the action; without one, no PDF
        // action is offered.
        if (QToolBar* bar = dlg.findChild<QToolBar*>()) {
            bar->addSeparator();
            QAction* save = bar->addAction(QIcon::fromTheme(u"document-save-as"_qs), u"Save as PDF"_qs);
            save->setToolTip(u"Save the report as a PDF file"_qs);
            QObject::connect(save, &QAction::triggered, &dlg, [&]() {
                FileRequest r;
                r.mode = FileRequest::Save;
                r.title = u"Save as PDF"_qs;
                r.directory = options.pdfDirectory.isEmpty() ? QDir::homePath() : options.pdfDirectory;
                r.fileName = pdfName(doc.title());
                r.filter = u"PDF files (*.pdf)"_qs;
                r.defaultSuffix = u"pdf"_qs;
                const QString path = ui.chooseFile(r);
                if (path.isEmpty()) return;
                QString error;
                BusyCursor busy(ui);
                if (!ReportPainter::writePdf(doc, path, &error, &ui)) ui.appMessage(error, MsgKind::Error);
            });
        }
    }
    dlg.exec();
}

}  // namespace trelvax
