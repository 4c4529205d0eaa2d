/*
 * Builds or reopens the equipment detail document of one machine row. run picks the folder for the
 * format, names the file after the stock number, and opens a file already stored under that name
 * without building anything. Otherwise it creates a document from the machine template and fills
 * each bookmark the format defines through MergeWriter with text, money, specification lines, job
 * cost lines or the photo. It then saves the document to the stored path or to the scratch folder.
 * Every failure ends in one warning and an empty Result whose outcome is Failed.
 */
#include "detaildocumentmerge.h"

#include <QDir>
#include <QFileInfo>

#include "bookmarkswitches.h"
#include "documentfiles.h"
#include "docxdocument.h"
#include "inifile.h"
#include "mergetext.h"
#include "mergewriter.h"
#include "templatelocator.h"
#include "ui.h"

namespace trelvax {

DetailDocumentMerge::Result DetailDocumentMerge::run(const MergeContext& ctx, const DetailRequest& req,
                                                     const QString& scratchDir) {
    // Every failure warning starts with the missing-bookmark line, whatever the cause, and is
    // followed by the specific reason.
    auto fail = [&ctx](const QString& why) {
        ctx.ui.appMessage(u"A bookmark was missing.\n"_qs + why, MsgKind::Warning);
        return Result{};
    };
    const QVariantMap& m = req.machine;
    // Both helpers look a field up in the machine row by its Latin-1 name; for a field the row
    // lacks they pass on an invalid QVariant, and MergeText decides how that renders.
    auto text = [&m](const char* field) { return MergeText::fieldText(m.value(QString::fromLatin1(field))); };
    auto money = [&m, &ctx](const char* field) {
        return MergeText::fieldMoney(m.value(QString::fromLatin1(field)), ctx.currency);
    };

    QString error;
    // folderPath maps both EquipmentDocs and MachineDocs to "MachDocs", so this choice changes
    // only which creation message ensureFolder shows.
    const auto folder =
        req.formatTwo ? DocumentFiles::Folder::MachineDocs : DocumentFiles::Folder::EquipmentDocs;
    if (!DocumentFiles::ensureFolder(ctx.dataDir(), folder, ctx.ui, &error)) return fail(error);
    const QString name = DocumentFiles::detailName(text("StockNo"), &error);
    if (name.isEmpty()) return fail(error);
    const QString stored = QDir(DocumentFiles::folderPath(ctx.dataDir(), folder)).filePath(name);
    // A stored document is opened as it is and the row is not reread, so later changes to the
    // machine reach it only once the file is gone.
    if (QFileInfo(stored).isFile()) {
        ctx.ui.openDocument(stored);
        return {Outcome::Reopened, stored};
    }

    const IniFile ini(ctx.settingsPath());
    BusyCursor busy(ctx.ui);
    // Format Two uses machineA.dot only when the data folder holds it; otherwise both formats use
    // machine.dot.
    const QString tmplName = req.formatTwo && TemplateLocator::present(ctx.dataDir(), u"machineA.dot"_qs)
                                 ? u"machineA.dot"_qs
                                 : u"machine.dot"_qs;
    const auto tmpl = TemplateLocator::find(ctx.dataDir(), tmplName);
    if (!tmpl.ok()) return fail(tmpl.error);
    DocxDocument doc;
    if (!doc.createFromTemplate(tmpl.path)) return fail(doc.errorString());
    doc.unprotect();

    MergeWriter writer(doc, ctx.ui);
    const BookmarkSwitches switches(ini, MergeKind::Detail);
    // Both flags come from the same settings for the chosen format, and the last argument selects
    // which spacing option is read; specifications use only inLine, job costs use both.
    const bool inLine = MergeLines::detailUsesSpaces(ini, req.formatTwo, false);
    const bool around = MergeLines::detailUsesSpaces(ini, req.formatTwo, true);
    // This table maps bookmark names that differ from their row field. DeliveryCost stays plain
    // text, while every entry of moneyFields is formatted in ctx.currency.
    static const QHash<QString, QString> textFields = {
        {u"MachID"_qs, u"MachID"_qs},
        {u"StockNumber"_qs, u"StockNo"_qs},
        {u"Category"_qs, u"Category"_qs},
        {u"SubCategory"_qs, u"SubCategory"_qs},
        {u"SubCategorySort"_qs, u"SubCatSort"_qs},
        {u"MachineTitle"_qs, u"MachDescrip"_qs},
        {u"IndepthDescription"_qs, u"IndepthDescrip"_qs},
        {u"EquippedWith"_qs, u"EquipedWith"_qs},
        {u"DeliveryCost"_qs, u"DeliveryCost"_qs},  // plain text, unlike the other amounts
    };
    static const QHash<QString, QString> moneyFields = {
        {u"JobCostsTotal"_qs, u"JobCosts"_qs},
        {u"AskingPrice"_qs, u"AskingPrice"_qs},
        {u"PurchasePrice"_qs, u"PurchasePrice"_qs},
        {u"SoldPrice"_qs, u"SoldPrice"_qs},
        {u"NetProfit"_qs, u"Net"_qs},
        {u"PurchasePriceOurs"_qs, u"PPriceOurs"_qs},
        {u"DeliveryCostsOurs"_qs, u"DelCostsOurs"_qs},
        {u"JobCostsOurs"_qs, u"JobCostsOurs"_qs},
        {u"SoldPriceOurs"_qs, u"SoldPriceOurs"_qs},
        {u"NetProfitOurs"_qs, u"NetOurs"_qs},
    };
    // Each bookmark is matched in a fixed order: first the three special names, then the money
    // table, then the text table. Any other bookmark reads the row field that shares its name.
    for (const BookmarkDef& b : BookmarkSwitches::detail(req.formatTwo)) {
        if (b.name == u"Specifications") {
            writer.fill(b, switches, MergeLines::specifications(req.specs, inLine));
        } else if (b.name == u"JobCosts") {
            // A missing total is passed as a default Money, which counts as zero.
            writer.fill(b, switches,
                        MergeLines::jobCosts(req.costs, req.totalCosts.value_or(Money()), inLine, around,
                                             ctx.currency));
        } else if (b.name == u"Photo") {
            // The photo is "{stock}.jpg" in the photo folder; when that file is missing, the
            // bookmark gets a single space.
            const QString photo = QDir(ctx.photoDir()).filePath(text("StockNo") + u".jpg"_qs);
            writer.fill(b, switches,
                        QFileInfo(photo).isFile() ? DocPieces{DocPiece::picture(photo)}
                                                  : DocPieces{DocPiece::text(u" "_qs)});
        } else if (auto f = moneyFields.constFind(b.name); f != moneyFields.constEnd()) {
            writer.fill(b, switches, money(qPrintable(*f)));
        } else if (auto t = textFields.constFind(b.name); t != textFields.constEnd()) {
            writer.fill(b, switches, text(qPrintable(*t)));
        } else {
            writer.fill(b, switches, text(qPrintable(b.name)));  // bookmark named after its field
        }
    }
    // Fields are updated only after every bookmark is filled, so they see the merged content.
    doc.updateFields();

    // Reuse defaults to "Yes" when unset. Any other value sends the document to scratchDir, so the
    // next run finds nothing stored and builds it again.
    const bool reuse = ini.readString(u"Specifications Doc Preferences"_qs, u"Reuse"_qs, u"Yes"_qs) == u"Yes";
    QString path = stored;
    if (!reuse) {
        // The result of mkpath is not checked; a folder that cannot be made surfaces as a saveAs
        // failure.
        QDir().mkpath(scratchDir);
        path = QDir(scratchDir).filePath(name);
    }
    if (!doc.saveAs(path)) return fail(doc.errorString());
    ctx.ui.openDocument(path);
    return {Outcome::Built, path};
}

}  // namespace trelvax
