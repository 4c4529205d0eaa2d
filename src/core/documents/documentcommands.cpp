/*
 * Runs the main window's document commands against the data module's current rows and gives each
 * one a fresh merge context. letter is the only command here that writes to the database. It
 * stores the new letter's name in the communication row inside a transaction and keeps the letter
 * file only once both the file and the transaction have committed. The other commands read a
 * document name or build a request from the current rows and hand it to StoredDocuments or to a
 * merge class.
 */
#include "documentcommands.h"

#include "database.h"
#include "forsaledocumentmerge.h"
#include "letterdocumentmerge.h"
#include "mergerecords.h"
#include "storeddocuments.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

MergeContext DocumentCommands::context() const {
    // Documents are stamped with the fixed m_now once setNow has been called, otherwise with the
    // clock at the moment of each call.
    return MergeContext{m_dm.home(), m_ui, m_now.value_or(QDateTime::currentDateTime())};
}

bool DocumentCommands::letter() {
    DataView& comm = m_dm.CommTB();
    if (!comm.isOpen() || m_dm.CustTB().isEmpty()) return false;
    const MergeContext ctx = context();
    const QString existing = comm.asString(u"DocFileName"_qs);
    // A row that already names a document only ever opens that document; no new letter is written
    // over it.
    if (!existing.isEmpty()) {
        if (StoredDocuments::openLetter(ctx, existing)) return true;
        // Left unsaved: the row needs a document name, and the next letter gives it one.
        comm.setValue(u"DocFileName"_qs, QVariant());
        return false;
    }
    Database& db = m_dm.database();
    // A stored row whose letter went missing may have its name again.
    const std::optional<qint64> ownRow =
        comm.isInserting() || comm.isEmpty() ? std::nullopt : std::optional<qint64>(comm.currentKey());
    // prepare writes the letter without committing it. ownRow is empty for an inserting or empty
    // view, so only a stored row's own key is excused from the taken-name check.
    const LetterResult r = LetterDocumentMerge::prepare(ctx, MergeRecords::letterRequest(m_dm),
                                                        MergeRecords::documentNameTaken(db, ownRow));
    if (!r.ok) return false;
    // The row first, the letter once the row is sure to be stored: a refused row leaves no letter.
    TransactionGuard tx(db, true);
    // If the name cannot be set or the row is refused, the transaction is rolled back and the
    // field is cleared again.
    if (!tx.active() || !comm.setValue(u"DocFileName"_qs, r.documentName) ||
        !comm.post()) {  // the view reports
        tx.rollback();
        comm.setValue(u"DocFileName"_qs, QVariant());
        return false;
    }
    QString error;
    // The file is committed before the transaction, so a failed file commit still rolls the row
    // back. When the file commits but the database does not, error stays empty and the message
    // falls back to the database error.
    if (!r.document->commit(&error) || !tx.commit()) {
        m_ui.appMessage(
            error.isEmpty() ? u"The letter could not be recorded: "_qs + db.lastError().message : error,
            MsgKind::Error);
        r.document->discard();
        tx.rollback();
        // The view is reloaded so it no longer shows the name that was rolled back.
        comm.refresh();
        return false;
    }
    r.document->keep();
    m_ui.openDocument(r.path);
    return true;
}

QString DocumentCommands::forSaleLetter() {
    if (m_dm.CustTB().isEmpty()) return {};
    return ForSaleDocumentMerge::run(context(), MergeRecords::forSaleRequest(m_dm), m_dm.privateDir());
}

bool DocumentCommands::openActivity() {
    const DataView& list = m_dm.QuotesSQL();
    // An unopened or empty activity list passes an empty name on to StoredDocuments.
    return openActivity(list.isOpen() && !list.isEmpty() ? list.asString(u"DocFileName"_qs) : QString());
}

bool DocumentCommands::openActivity(const QString& docFileName) {
    return StoredDocuments::openActivity(context(), docFileName);
}

bool DocumentCommands::viewQuote() {
    // detailView may be null; then, as with a closed or empty list, an empty name is passed.
    const DataView* list = m_dm.detailView();
    const QString name =
        list && list->isOpen() && !list->isEmpty() ? list->asString(u"DocFileName"_qs) : QString();
    return StoredDocuments::viewQuote(context(), name);
}

DetailDocumentMerge::Result DocumentCommands::detailDocument(bool formatTwo) {
    DetailDocumentMerge::Result r;
    // The merge runs only when checkBrowseMode succeeds; otherwise r keeps its Failed default.
    if (m_dm.MachTB().checkBrowseMode())
        r = DetailDocumentMerge::run(context(), MergeRecords::detailRequest(m_dm, formatTwo),
                                     m_dm.privateDir());
    Q_EMIT m_dm.showPage(u"Equipment"_qs);
    return r;
}

}  // namespace trelvax
