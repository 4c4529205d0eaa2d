/*
 * Builds the for-sale letter from the forsale template and shows it. Contact bookmarks are filled
 * first; the Body section is then copied once, and for each equipment item its bookmarks are
 * filled, fields are updated, and at End either a fresh copy of Body is pasted for the next item
 * or, after the last one, a space is inserted. The result is written under a new name in the
 * output folder and opened, and every failure shows one message and returns an empty path.
 */
#include "forsaledocumentmerge.h"

#include <QDir>

#include "bookmarkswitches.h"
#include "contactbookmarks.h"
#include "docxdocument.h"
#include "inifile.h"
#include "mergetext.h"
#include "mergewriter.h"
#include "pendingdocument.h"
#include "templatelocator.h"
#include "ui.h"

namespace trelvax {

QString ForSaleDocumentMerge::run(const MergeContext& ctx, const ForSaleRequest& req,
                                  const QString& outputDir) {
    // Every failure is shown under the same heading and ends the merge with an empty path.
    auto fail = [&ctx](const QString& why) {
        ctx.ui.appMessage(u"Error loading MS Word!\n"_qs + why, MsgKind::Information);
        return QString();
    };
    const IniFile ini(ctx.settingsPath());
    BusyCursor busy(ctx.ui);
    const auto tmpl = TemplateLocator::find(ctx.dataDir(), u"forsale.dot"_qs);
    if (!tmpl.ok()) return fail(tmpl.error);
    DocxDocument doc;
    if (!doc.createFromTemplate(tmpl.path)) return fail(doc.errorString());
    doc.unprotect();

    MergeWriter writer(doc, ctx.ui);
    const BookmarkSwitches switches(ini, MergeKind::ForSale);
    for (const BookmarkDef& b : BookmarkSwitches::forSaleContact()) {
        writer.fill(
            b, switches,
            ContactBookmarks::value(b.name, req.contact, ctx.now, req.salesPerson, req.salesPersonEmail)
                .value_or(QString()));
    }
    // The copy is taken before any equipment bookmark is filled, so each paste brings Body back
    // with its bookmarks still empty for the next item.
    if (writer.goTo(u"Body"_qs)) doc.copy();
    for (qsizetype i = 0; i < req.equipment.size(); ++i) {
        const QVariantMap& m = req.equipment[i];
        for (const BookmarkDef& b : BookmarkSwitches::forSaleEquipment()) {
            // StockNumber and MachineTitle have fields of their own; any other bookmark reads
            // "User" plus its last character, so a bookmark name ending in 4 reads User4.
            const QString field = b.name == u"StockNumber"    ? u"StockNo"_qs
                                  : b.name == u"MachineTitle" ? u"MachDescrip"_qs
                                                              : u"User"_qs + b.name.right(1);
            writer.fill(b, switches, MergeText::fieldText(m.value(field)));
        }
        doc.updateFields();
        if (!writer.goTo(u"End"_qs)) continue;
        // After the last item nothing is pasted, so the letter holds exactly one Body per item;
        // with no equipment the loop does not run and Body stays unfilled.
        if (i + 1 == req.equipment.size())
            doc.insertText(u" "_qs);
        else
            doc.paste();
    }
    doc.updateFields();

    QDir().mkpath(outputDir);
    const QByteArray bytes = doc.toBytes();
    if (bytes.isEmpty()) return fail(doc.errorString());
    // Two letters of one second get names of their own; one still open is never written over.
    PendingDocument out;
    QString error;
    if (!out.save(outputDir,
                  u"ForSale_"_qs + req.contact.value(u"CustID"_qs).toString() + u'_' +
                      ctx.now.toString(u"yyyyMMdd_HHmmss"_qs) + u".docx"_qs,
                  bytes, &error))
        return fail(error);
    ctx.ui.openDocument(out.path());
    return out.path();
}

}  // namespace trelvax
