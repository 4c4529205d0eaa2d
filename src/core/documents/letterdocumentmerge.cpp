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

LetterResult LetterDocumentMerge::run(const MergeContext& ctx, const LetterRequest& req) {
    auto fail = [&ctx](const QString& why) {
        ctx.ui.appMessage(u"Error loading MS Word!\n"_qs + why, MsgKind::Information);
        return LetterResult{};
    };
    QString error;
    if (!DocumentFiles::ensureFolder(ctx.dataDir(), DocumentFiles::Folder::Docs, ctx.ui, &error))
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
        writer.fill(b, switches,
                    ContactBookmarks::value(b.name, req.contact, ctx.now, req.salesPerson, req.salesPersonEmail)
                        .value_or(QString()));
    }
    doc.updateFields();

    LetterResult r;
    r.documentName = DocumentFiles::letterName(req.contact.value(u"CustID"_qs).toInt(), ctx.now);
    r.path =
        QDir(DocumentFiles::folderPath(ctx.dataDir(), DocumentFiles::Folder::Docs)).filePath(r.documentName);
    if (!doc.saveAs(r.path)) return fail(doc.errorString());
    ctx.ui.openDocument(r.path);
    r.ok = true;
    return r;
}

}  // namespace trelvax
