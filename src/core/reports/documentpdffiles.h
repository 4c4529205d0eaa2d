#pragma once

#include <QString>
#include <QStringList>

namespace trelvax {

class TTrelvaxDM;
class Ui;

// Invoices and purchase orders as PDF files in the data folder, named by their numbers, to keep
// or to send by e-mail.
class DocumentPdfFiles {
public:
    enum class Kind { Invoice, PurchaseOrder };

    // "Invoice 5080.pdf", "Purchase Order 1204.pdf".
    static QString fileName(Kind kind, int number);
    // Writes the current document of its page; the path, or empty after a message saying why.
    static QString save(TTrelvaxDM& dm, Ui& ui, Kind kind);
    // Writes the PDF, then starts a new message in the desktop's mail program with the file
    // attached where the desktop offers that; otherwise shows the file so it can be attached by
    // hand. False when nothing was written.
    static bool email(TTrelvaxDM& dm, Ui& ui, Kind kind);
    // The command that starts a message with an attachment on this desktop (program first), or
    // empty when there is none.
    static QStringList mailCommand(const QString& pdfPath, const QString& subject);
};

}  // namespace trelvax
