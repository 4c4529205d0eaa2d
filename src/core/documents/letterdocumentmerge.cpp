/*
 * Builds a letter for a contact from the Comm template in two steps. prepare makes sure the Docs
 * folder exists, reserves a free letter name there before any Word work, fills the letter
 * bookmarks from the contact, and writes the bytes to the reserved document. run calls prepare,
 * commits the document, keeps it and opens it. The reservation is held in a shared
 * PendingDocument, so a caller of prepare keeps it alive through the result and decides when to
 * commit.
 */
#include "letterdocumentmerge.h"

#include <QDir>

#include "bookmarkswitches.h"
#include "contactbookmarks.h"
#include "documentfiles.h"
#include "docxdocument.h"
#include "inifile.h"
#include "mergewriter.h"
#include "templatelocator.h"
#include "ui.h"

namespace trelvax {

namespace {
// Shows the reason under the common heading and returns a default-constructed result.
LetterResult failed(const MergeContext& ctx, const QString& why) {
    ctx.ui.appMessage(u"Error loading MS Word!\n"_qs + why, MsgKind::Information);
    return {};
}
}  // namespace

LetterResult LetterDocumentMerge::run(const MergeContext& ctx, const LetterRequest& req) {
    LetterResult r = prepare(ctx, req);
    // A failed prepare has already shown its message, so the result is passed back as it is.
    if (!r.ok) return r;
    QString error;
    if (!r.document->commit(&error)) return failed(ctx, error);
    r.document->keep();
    ctx.ui.openDocument(r.path);
    return r;
}

LetterResult LetterDocumentMerge::prepare(const MergeContext& ctx, const LetterRequest& req,
                                          const PendingDocument::NameTaken& taken) {
    auto fail = [&ctx](const QString& why) { return failed(ctx, why); };
    QString error;
    if (!DocumentFiles::ensureFolder(ctx.dataDir(), DocumentFiles::Folder::Docs, ctx.ui, &error))
        return fail(error);
    auto pending = std::make_shared<PendingDocument>();
    // The name is reserved before the template is opened, so a folder or name problem fails before
    // any merge work is done.
    if (!pending->reserve(DocumentFiles::folderPath(ctx.dataDir(), DocumentFiles::Folder::Docs),
                          DocumentFiles::letterName(req.contact.value(u"CustID"_qs).toInt(), ctx.now), taken,
                          &error))
        return fail(error);
    const IniFile ini(ctx.settingsPath());
    BusyCursor busy(ctx.ui);
    const auto tmpl = TemplateLocator::find(ctx.dataDir(), u"Comm.dot"_qs);
    if (!tmpl.ok()) return fail(tmpl.error);
    DocxDocument doc;
    if (!doc.createFromTemplate(tmpl.path)) return fail(doc.errorString());
    doc.unprotect();

    MergeWriter writer(doc, ctx.ui);
    const BookmarkSwitches switches(ini, MergeKind::Letter);
    for (const BookmarkDef& b : BookmarkSwitches::letter()) {
        writer.fill(
            b, switches,
            ContactBookmarks::value(b.name, req.contact, ctx.now, req.salesPerson, req.salesPersonEmail)
                .value_or(QString()));
    }
    doc.updateFields();

    const QByteArray bytes = doc.toBytes();
    if (bytes.isEmpty()) return fail(doc.errorString());
    if (!pending->write(bytes, &error)) return fail(error);
    // ok is set only once the bytes are written to the reserved document.
    LetterResult r;
    r.documentName = pending->name();
    r.path = pending->path();
    r.document = pending;
    r.ok = true;
    return r;
}

}  // namespace trelvax
