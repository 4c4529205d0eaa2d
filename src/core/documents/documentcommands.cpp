#include "documentcommands.h"

#include "forsaledocumentmerge.h"
#include "letterdocumentmerge.h"
#include "mergerecords.h"
#include "storeddocuments.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

MergeContext DocumentCommands::context() const {
    return MergeContext{m_dm.home(), m_ui, m_now.value_or(QDateTime::currentDateTime())};
}

bool DocumentCommands::letter() {
    DataView& comm = m_dm.CommTB();
    if (!comm.isOpen() || m_dm.CustTB().isEmpty()) return false;
    const MergeContext ctx = context();
    const QString existing = comm.asString(u"DocFileName"_qs);
    if (!existing.isEmpty()) {
        if (StoredDocuments::openLetter(ctx, existing)) return true;
        // Left unsaved: the row needs a document name, and the next letter gives it one.
        comm.setValue(u"DocFileName"_qs, QVariant());
        return false;
    }
    const LetterResult r = LetterDocumentMerge::run(ctx, MergeRecords::letterRequest(m_dm));
    if (!r.ok) return false;
    if (!comm.setValue(u"DocFileName"_qs, r.documentName)) {
        m_ui.appMessage(u"The letter "_qs + r.documentName +
                            u" was written, but it could not be recorded with the correspondence."_qs,
                        MsgKind::Warning);
        return false;
    }
    return comm.post();  // the view reports a refusal itself
}

QString DocumentCommands::forSaleLetter() {
    if (m_dm.CustTB().isEmpty()) return {};
    return ForSaleDocumentMerge::run(context(), MergeRecords::forSaleRequest(m_dm), m_dm.privateDir());
}

bool DocumentCommands::openActivity() {
    const DataView& list = m_dm.QuotesSQL();
    return openActivity(list.isOpen() && !list.isEmpty() ? list.asString(u"DocFileName"_qs) : QString());
}

bool DocumentCommands::openActivity(const QString& docFileName) {
    return StoredDocuments::openActivity(context(), docFileName);
}

bool DocumentCommands::viewQuote() {
    const DataView* list = m_dm.detailView();
    const QString name =
        list && list->isOpen() && !list->isEmpty() ? list->asString(u"DocFileName"_qs) : QString();
    return StoredDocuments::viewQuote(context(), name);
}

DetailDocumentMerge::Result DocumentCommands::detailDocument(bool formatTwo) {
    DetailDocumentMerge::Result r;
    if (m_dm.MachTB().checkBrowseMode())
        r = DetailDocumentMerge::run(context(), MergeRecords::detailRequest(m_dm, formatTwo),
                                     m_dm.privateDir());
    Q_EMIT m_dm.showPage(u"Equipment"_qs);
    return r;
}

}  // namespace trelvax
