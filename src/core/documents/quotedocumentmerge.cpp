/*
 * Builds a quote or fax quote from the QUOTE.DOT or FAX.DOT template: contact and fax-cover
 * bookmarks are filled once, then the Body section is repeated for each quoted equipment line and
 * filled from its equipment row. prepare claims the document name in Docs before the template is
 * opened, so the name can be printed in the document, and ends with the bytes written but not
 * committed; run then commits, keeps and opens it. Failures show one information message and
 * return a result whose ok is false.
 */
#include "quotedocumentmerge.h"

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

const QString kEngineFailure = u"Error loading MS Word!"_qs;

// The result is empty; in prepare the local pending document then goes out of scope unkept and its
// claimed name is removed.
QuoteResult failed(const MergeContext& ctx, const QString& why) {
    ctx.ui.appMessage(kEngineFailure + u'\n' + why, MsgKind::Information);
    return {};
}

QString text(const QVariantMap& m, const QString& field) {
    return MergeText::fieldText(m.value(field));
}

}  // namespace

QString QuoteDocumentMerge::summaryLine(const QVariantMap& machine, const QString& price) {
    // Example: stock 1043, description "Lathe" and price "$1,000.00" give "#1043 - Lathe
    // $1,000.00" and a line break.
    return u'#' + text(machine, u"StockNo"_qs) + u" - "_qs + text(machine, u"MachDescrip"_qs) + u"  "_qs +
           price + u'\n';
}

QuoteResult QuoteDocumentMerge::run(const MergeContext& ctx, const QuoteRequest& req) {
    QuoteResult r = prepare(ctx, req);
    if (!r.ok) return r;
    QString error;
    // A failed commit returns an empty result, which drops the last reference to the document and
    // removes the claim.
    if (!r.document->commit(&error)) return failed(ctx, error);
    // Without keep() the document would be deleted when the result is released.
    r.document->keep();
    ctx.ui.openDocument(r.path);
    return r;
}

QuoteResult QuoteDocumentMerge::prepare(const MergeContext& ctx, const QuoteRequest& req,
                                        const PendingDocument::NameTaken& taken) {
    const IniFile ini(ctx.settingsPath());
    BusyCursor busy(ctx.ui);
    QuoteResult result;
    // A missing CustID becomes 0 in the document name.
    const int custId = req.contact.value(u"CustID"_qs).toInt();

    QString error;
    if (!DocumentFiles::ensureFolder(ctx.dataDir(), DocumentFiles::Folder::Docs, ctx.ui, &error))
        return failed(ctx, error);
    auto pending = std::make_shared<PendingDocument>();
    // The name is built from the customer, the first line's MachID (0 with no lines) and the merge
    // time; taken lets existing rows rule a name out.
    if (!pending->reserve(
            DocumentFiles::folderPath(ctx.dataDir(), DocumentFiles::Folder::Docs),
            DocumentFiles::quoteName(custId, req.lines.isEmpty() ? 0 : req.lines.first().machId, ctx.now),
            taken, &error))
        return failed(ctx, error);
    result.documentName = pending->name();
    const auto tmpl = TemplateLocator::find(ctx.dataDir(), req.fax ? u"FAX.DOT"_qs : u"QUOTE.DOT"_qs);
    if (!tmpl.ok()) return failed(ctx, tmpl.error);
    DocxDocument doc;
    if (!doc.createFromTemplate(tmpl.path)) return failed(ctx, doc.errorString());
    doc.unprotect();

    MergeWriter writer(doc, ctx.ui);
    // The quote's own bookmarks and the fax-cover bookmarks are switched on and off separately in
    // the settings.
    const BookmarkSwitches quoteSwitches(ini, MergeKind::Quote);
    const BookmarkSwitches faxSwitches(ini, MergeKind::FaxCover);

    for (const BookmarkDef& b : BookmarkSwitches::quoteContact()) {
        QString v;
        if (auto c =
                ContactBookmarks::value(b.name, req.contact, ctx.now, req.salesPerson, req.salesPersonEmail))
            v = *c;
        else if (b.name == u"QuoteNote")
            v = req.note;
        else if (b.name == u"DocumentName")
            v = result.documentName;
        writer.fill(b, quoteSwitches, v);
    }
    for (const BookmarkDef& b : BookmarkSwitches::faxCover()) {
        const QString name = b.name.mid(2);  // "FCCity" -> "City"
        QString v;
        // The fax date has no blank after its comma; the sales person fields come from the
        // request, not from the contact.
        if (name == u"Date")
            v = MergeText::faxDate(ctx.now.date());
        else if (name == u"SalesPerson")
            v = req.salesPerson;
        else if (name == u"SalesPersonEmail")
            v = req.salesPersonEmail;
        else
            v = ContactBookmarks::value(name, req.contact, ctx.now).value_or(QString());
        writer.fill(b, faxSwitches, v);
    }
    // Body is copied before any equipment bookmark is filled, so each paste at End brings back an
    // unfilled section; without Body the warning is shown and nothing is copied.
    if (writer.goTo(u"Body"_qs)) doc.copy();

    const bool spaces = MergeLines::quoteUsesSpaces(ini);
    const QString warrantyInfo = ini.readString(u"Quote"_qs, u"WarrantyInfo"_qs);
    const QString url = ini.readString(u"Website"_qs, u"URL"_qs, u"http://www.example.com"_qs);
    const bool reduced = ini.readFlag(u"HTML"_qs, u"ReducePhotos"_qs, false);
    const int photos = ini.readInteger(u"HTML"_qs, u"QuotePhotos"_qs, 1);

    // Lines whose equipment is gone are reported and left out before the sections are laid out,
    // so that no empty copy of the section is left behind for them.
    QList<std::pair<QuoteLine, QuoteEquipment>> found;
    // Without allLines only the first line is quoted.
    const QList<QuoteLine> lines = req.allLines ? req.lines : req.lines.mid(0, 1);
    for (const QuoteLine& line : lines) {
        // Without an equipment lookup in the request, every line is reported missing.
        auto eq = req.equipment ? req.equipment(line.machId) : std::nullopt;
        if (!eq) {
            ctx.ui.appMessage(u"Equipment ID "_qs + QString::number(line.machId) + u" is missing."_qs,
                              MsgKind::Warning);
            continue;
        }
        found.append({line, *eq});
    }

    result.summary = u"Quoted: \n\n"_qs;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QuoteLine& line = found[i].first;
        const QuoteEquipment& eq = found[i].second;
        const QVariantMap& m = eq.machine;
        const QString price = MergeText::quotePrice(line.quoteAmount, req.currency, ctx.currency);
        // written and the summary hold only lines whose equipment was found, in request order.
        result.written << line;
        result.summary += summaryLine(m, price);

        const QString stock = text(m, u"StockNo"_qs);
        for (const BookmarkDef& b : BookmarkSwitches::quoteEquipment()) {
            // Bookmark names neither listed here nor handled below are left as they are in the
            // template, not even blanked.
            static const QHash<QString, QString> plainFields = {
                {u"StockNumber"_qs, u"StockNo"_qs},
                {u"StockNumber2"_qs, u"StockNo"_qs},
                {u"Category"_qs, u"Category"_qs},
                {u"Subcategory"_qs, u"SubCategory"_qs},
                {u"SubcatSort"_qs, u"SubCatSort"_qs},
                {u"MachineTitle"_qs, u"MachDescrip"_qs},
                {u"MachineTitle2"_qs, u"MachDescrip"_qs},
                {u"AdLine"_qs, u"AdLine"_qs},
                {u"IndepthDescription"_qs, u"IndepthDescrip"_qs},
                {u"EquippedWith"_qs, u"EquipedWith"_qs},
                {u"Manufacturer"_qs, u"Manufacturer"_qs},
                {u"Model"_qs, u"Model"_qs},
                {u"Condition"_qs, u"Condition"_qs},
                {u"SerialNumber"_qs, u"SerialNo"_qs},
                {u"Age"_qs, u"Age"_qs},
                {u"Location"_qs, u"Location"_qs},
                {u"MUser1"_qs, u"User1"_qs},
                {u"MUser2"_qs, u"User2"_qs},
                {u"MUser3"_qs, u"User3"_qs},
                {u"MUser4"_qs, u"User4"_qs},
            };
            if (auto f = plainFields.constFind(b.name); f != plainFields.constEnd()) {
                writer.fill(b, quoteSwitches, text(m, *f));
            } else if (b.name == u"Price") {
                writer.fill(b, quoteSwitches, price);
            } else if (b.name == u"Specifications") {
                DocPieces p = MergeLines::specifications(eq.specs, spaces);
                // With several lines an empty specification list still writes a blank; with one
                // line nothing is written at the bookmark.
                if (p.isEmpty() && req.allLines) p << DocPiece::text(u" "_qs);
                writer.fill(b, quoteSwitches, p);
            } else if (b.name == u"Link") {
                writer.fill(b, quoteSwitches, MergeLines::equipmentLink(url, eq.categoryDir, stock));
            } else if (b.name == u"Warranty") {
                // The settings' warranty text appears only when the equipment's Warranty flag is
                // set; otherwise the bookmark gets a blank.
                writer.fill(b, quoteSwitches, m.value(u"Warranty"_qs).toBool() ? warrantyInfo : QString());
            } else if (b.name == u"YouTubeURL") {
                writer.fill(b, quoteSwitches, MergeLines::videoLines(text(m, u"YouTubeURL"_qs)));
            } else if (b.name == u"BrochureURL") {
                writer.fill(b, quoteSwitches, MergeLines::brochureLines(text(m, u"BrochureURL"_qs)));
            } else if (b.name == u"Photo") {
                writer.fill(b, quoteSwitches,
                            MergeLines::quotePhotos(ctx.photoDir(), stock, reduced, photos));
            }
        }
        // Fields of this section are updated before the next copy is pasted.
        doc.updateFields();
        // A missing End bookmark is warned about and no copy is pasted or blank written for this
        // line.
        if (!writer.goTo(u"End"_qs)) continue;
        // After the last line a blank goes at End instead of another copy, so no unfilled section
        // remains.
        if (i + 1 == found.size())
            doc.insertText(u" "_qs);
        else
            doc.paste();
    }

    doc.updateFields();
    const QByteArray bytes = doc.toBytes();
    // An empty byte array means the document could not be turned into bytes.
    if (bytes.isEmpty()) return failed(ctx, doc.errorString());
    // On failure the pending document, unkept, removes its claim when released.
    if (!pending->write(bytes, &error)) return failed(ctx, error);
    result.path = pending->path();
    result.document = pending;
    // ok is set only here, with the bytes written beside the claim; storing the rows and
    // committing are left to the caller.
    result.ok = true;
    return result;
}

}  // namespace trelvax
