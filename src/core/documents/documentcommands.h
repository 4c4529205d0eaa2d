#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "detaildocumentmerge.h"
#include "mergecontext.h"

namespace trelvax {

class TTrelvaxDM;
class Ui;

// The document commands of the main window over the data module's current rows: the letter of a
// communication, the for-sale letter, an activity's or a quote's stored document, and the
// equipment detail documents. The main window and the command line call them alike.
class DocumentCommands {
public:
    DocumentCommands(TTrelvaxDM& dm, Ui& ui) : m_dm(dm), m_ui(ui) {}

    // The letter of the current communication row (CommTB) to the current contact: the letter it
    // already has is opened; otherwise one is written and its name stored in the row. A stored
    // letter whose file is gone is reported and its name cleared, for the user to write it again.
    bool letter();
    // The for-sale letter of the current contact over its equipment for sale (CForSaleTB). It is
    // not kept with any record: it goes to the session's private folder. The path, or empty.
    QString forSaleLetter();
    // The document of the selected activity (QuotesSQL), or of the given document name.
    bool openActivity();
    bool openActivity(const QString& docFileName);
    // The document of the quote selected in the current quote list.
    bool viewQuote();
    // The detail document of the current equipment of MachTB in Format One or Two: the stored
    // one, or a new one. Whatever happens, the main window then shows its Equipment page.
    DetailDocumentMerge::Result detailDocument(bool formatTwo);

    // The moment documents are stamped with; now unless set.
    void setNow(const QDateTime& now) { m_now = now; }

private:
    MergeContext context() const;

    TTrelvaxDM& m_dm;
    Ui& m_ui;
    std::optional<QDateTime> m_now;
};

}  // namespace trelvax
