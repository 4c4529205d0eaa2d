/*
 * Provides the quote, letter and detail-doc commands. Each consumes its options, rejects bad usage
 * with exit code 2, opens the data module and then moves the contact or equipment table to the
 * named row, because QuoteEditor and DocumentCommands work from the tables' current rows. Any
 * failure after the database is open gives exit code 1; where a called object reports its own
 * error, nothing more is printed here.
 */
#include <QDir>
#include <QTextStream>

#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "documentcommands.h"
#include "documentfiles.h"
#include "documentpdf.h"
#include "quoteeditor.h"

namespace trelvax {
namespace {

int usageError(const QString& text) {
    QTextStream(stderr) << text << Qt::endl;
    return 2;
}

bool locateContact(TTrelvaxDM& dm, CliContext& ctx, int custId) {
    if (dm.CustTB().locate(u"CustID"_qs, custId)) return true;
    ctx.ui().appMessage(u"There is no contact with the ID %1."_qs.arg(custId), MsgKind::Error);
    return false;
}

// The option is consumed whether or not it parses; a missing, non-numeric or non-positive value
// gives nullopt, which callers treat as a usage error.
std::optional<int> contactOption(CliContext& ctx) {
    const auto text = ctx.option(u"--contact"_qs);
    bool ok = false;
    const int id = text ? text->toInt(&ok) : 0;
    if (!ok || id <= 0) return std::nullopt;
    return id;
}

int runQuote(CliContext& ctx) {
    const auto custId = contactOption(ctx);
    const QString stockList = ctx.option(u"--stock"_qs, QString());
    const bool fax = ctx.flag(u"--fax"_qs);
    const bool single = ctx.flag(u"--single"_qs);
    const bool pdf = ctx.flag(u"--pdf"_qs);
    const QString currency = ctx.option(u"--currency"_qs, QString());
    if (!ctx.noUnknownOptions()) return 2;
    if (!custId) return usageError(u"Which contact? Give its ID with --contact ID."_qs);
    QStringList stocks;
    // Stock numbers are split at commas, empty pieces dropped, each trimmed and kept once: "A1,
    // A1,,B2" gives A1 and B2.
    for (const QString& s : stockList.split(u',', Qt::SkipEmptyParts))
        if (!stocks.contains(s.trimmed())) stocks << s.trimmed();
    if (stocks.isEmpty())
        return usageError(u"Which equipment? Give the stock numbers with --stock S1,S2."_qs);
    // The count is taken after duplicates are removed, so "--stock A1,A1 --single" is accepted.
    if (single && stocks.size() != 1)
        return usageError(u"--single quotes exactly one piece of equipment."_qs);

    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    if (!locateContact(*dm, ctx, *custId)) return 1;
    QList<int> machIds;
    // All stock numbers are resolved before the editor opens, so one unknown number aborts with no
    // quote started; only current inventory is searched here.
    for (const QString& s : stocks) {
        if (!dm->MachTB().locate(u"StockNo"_qs, s)) {
            ctx.ui().appMessage(u"There is no equipment with the stock number %1 in the inventory."_qs.arg(s),
                                MsgKind::Error);
            return 1;
        }
        machIds << dm->MachTB().asInt(u"MachID"_qs);
    }

    QuoteEditor editor(*dm, ctx.ui());
    if (single) {
        // Quoting by equipment: the equipment is the line, the contact is chosen.
        dm->SetEquipmentMaster();
        if (!dm->MachTB().locate(u"MachID"_qs, machIds.first()) || !editor.openNew() ||
            !editor.setContact(*custId))
            return 1;
    } else {
        // Each machine is offered to the editor's equipment selection in turn; if none becomes a
        // quote line the command stops with exit code 1.
        if (!editor.openNew()) return 1;
        editor.startEquipmentSelection();
        for (int id : machIds) editor.selectEquipment(id);
        if (editor.quoteLines().isEmpty()) {
            ctx.ui().appMessage(u"Nothing to quote."_qs, MsgKind::Error);
            return 1;
        }
    }
    // An empty --currency is passed on unchanged for the editor to handle.
    if (!editor.setCurrency(currency)) return 1;  // the editor said why
    editor.setFax(fax);
    // The checks run in order: a document must be produced and named before save is called, and a
    // failure at any step gives exit code 1.
    if (!editor.produceDocument() || editor.documentName().isEmpty() || !editor.save()) return 1;
    if (pdf) {
        // The PDF is made from the saved document in the Docs folder; an empty path from the
        // converter means failure, otherwise the new file's path is printed.
        const QString docs = DocumentFiles::folderPath(dm->home().dataDir(), DocumentFiles::Folder::Docs);
        const QString made = DocumentPdf::convert(QDir(docs).filePath(editor.documentName()),
                                                  QDir(dm->privateDir()).filePath(u"office"_qs), ctx.ui());
        if (made.isEmpty()) return 1;
        QTextStream(stdout) << made << Qt::endl;
    }
    return 0;
}

int runLetter(CliContext& ctx) {
    const auto custId = contactOption(ctx);
    if (!ctx.noUnknownOptions()) return 2;
    if (!custId) return usageError(u"Which contact? Give its ID with --contact ID."_qs);
    auto dm = openDataModule(ctx);
    if (!dm || !locateContact(*dm, ctx, *custId)) return 1;
    // A new correspondence row holds the letter.
    if (!dm->CommTB().append()) return 1;
    if (DocumentCommands(*dm, ctx.ui()).letter()) return 0;
    dm->CommTB().cancel();
    return 1;
}

int runDetailDoc(CliContext& ctx) {
    // Defaults to "one"; lowercasing makes "TWO" valid too.
    const QString format = ctx.option(u"--format"_qs, u"one"_qs).toLower();
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList args = ctx.positional();
    if (args.size() != 1) return usageError(u"Which equipment? Give its stock number."_qs);
    if (format != u"one" && format != u"two") return usageError(u"--format is one or two."_qs);
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    DataView& mach = dm->MachTB();
    if (!mach.locate(u"StockNo"_qs, args[0])) {
        // Only after a miss in current inventory is history shown and the search repeated, so
        // stock that is still listed is found without it.
        dm->setHistoryShown(true);  // sold equipment has its documents too
        if (!mach.locate(u"StockNo"_qs, args[0])) {
            ctx.ui().appMessage(u"There is no equipment with the stock number %1."_qs.arg(args[0]),
                                MsgKind::Error);
            return 1;
        }
    }
    const auto r = DocumentCommands(*dm, ctx.ui()).detailDocument(format == u"two");
    // Only the Failed outcome gives exit code 1; every other outcome exits 0.
    return r.outcome == DetailDocumentMerge::Outcome::Failed ? 1 : 0;
}

[[maybe_unused]] const bool registered =
    registerCliCommand(
        {u"quote"_qs, u"--contact ID --stock S1,S2 [--fax] [--currency CODE] [--single] [--pdf]"_qs,
         u"Write a quote document for a contact and record one quote per piece of equipment; --pdf "
         "also saves it as PDF."_qs,
         runQuote}) &&
    registerCliCommand({u"letter"_qs, u"--contact ID"_qs,
                        u"Write a letter to a contact and record it with the contact's correspondence."_qs,
                        runLetter}) &&
    registerCliCommand({u"detail-doc"_qs, u"STOCK [--format one|two]"_qs,
                        u"Open the stored detail document of a piece of equipment, or write it."_qs,
                        runDetailDoc});

}  // namespace
}  // namespace trelvax
