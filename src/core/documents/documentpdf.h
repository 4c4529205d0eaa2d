#pragma once

#include <QString>

namespace trelvax {

class Ui;

// PDF copies of the documents the program writes, made by the office suite's converter
// (LibreOffice, run without a window) where it is installed, so that a quote can be mailed as a PDF.
class DocumentPdf {
public:
    // The converter program, or empty when none is installed.
    static QString converter();
    static bool available() { return !converter().isEmpty(); }

    // Writes "{name}.pdf" beside the document and returns its path; empty after a message saying
    // why. The converter keeps its settings in profileDir, so that an office program the user has
    // open is neither used nor disturbed.
    static QString convert(const QString& documentPath, const QString& profileDir, Ui& ui);
};

}  // namespace trelvax
