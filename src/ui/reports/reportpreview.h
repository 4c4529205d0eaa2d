#pragma once

#include <QString>

class QWidget;

namespace trelvax {

class ReportDocument;

// The modal print preview of a laid-out report, from which the user prints it or, when allowed,
// saves it as a PDF file.
class ReportPreview {
public:
    struct Options {
        bool allowPdf = true;
        QString pdfDirectory;  // where the PDF chooser starts
    };

    static void show(const ReportDocument& doc, QWidget* parent, const Options& options);
    static void show(const ReportDocument& doc, QWidget* parent) { show(doc, parent, Options()); }
};

}  // namespace trelvax
