#pragma once

#include <QString>

class QIODevice;
class QPagedPaintDevice;

namespace trelvax {

class ReportDocument;
class Ui;

// Paints laid-out reports: on a printer or the print preview's printer, or into a PDF file.
class ReportPainter {
public:
    // Paints pages first..last (0-based, -1 = to the end) on the device, which gets the document's
    // page layout. Returns false with a message when the device cannot be painted on.
    static bool paint(const ReportDocument& doc, QPagedPaintDevice* device, QString* error = nullptr,
                      int first = 0, int last = -1, Ui* ui = nullptr);
    // Writes the whole document as a PDF. The file is replaced only when the writing succeeded.
    static bool writePdf(const ReportDocument& doc, const QString& path, QString* error = nullptr,
                         Ui* ui = nullptr);
    static bool writePdf(const ReportDocument& doc, QIODevice* device, QString* error = nullptr,
                         Ui* ui = nullptr);
};

}  // namespace trelvax
