// trelvax-cli mirror, ebay, xml, handbase and email-doc: the listings, feeds and the broadcast
// e-mail document without the window.
#include <QDir>
#include <QTextStream>

#include "broadcastemaildocument.h"
#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "fixedadvertiser.h"
#include "listingcommands.h"
#include "listinghost.h"
#include "trelvaxdm.h"

namespace trelvax {
namespace {

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

void printPath(const QString& path) {
    QTextStream(stdout) << QDir::toNativeSeparators(path) << Qt::endl;
}

std::optional<QString> nameArgument(const QStringList& args, qsizetype index) {
    return args.size() > index ? std::optional<QString>(args[index]) : std::nullopt;
}

// Makes the equipment row with this stock number the current one.
bool gotoStock(TTrelvaxDM& dm, const QString& stock) {
    DataView& m = dm.MachTB();
    if (!m.isOpen()) m.open();
    if (m.locate(u"StockNo"_qs, stock, {true, false})) return true;
    err() << "No equipment with the stock number " << stock << Qt::endl;
    return false;
}

int runMirror(CliContext& ctx) {
    if (!ctx.noUnknownOptions()) return 2;
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    ListingHost host(*dm);
    if (!generateMirrorListing(*dm, ctx.ui(), host, nameArgument(ctx.positional(), 0))) return 1;
    printPath(host.lastShown());
    return 0;
}

int runEbay(CliContext& ctx) {
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList args = ctx.positional();
    if (args.size() != 1) {
        err() << "Give the stock number of the equipment." << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    if (!gotoStock(*dm, args[0])) return 1;
    ListingHost host(*dm);
    if (!writeEbayListing(*dm, ctx.ui(), host)) return 1;
    printPath(host.lastShown());
    return 0;
}

int runXml(CliContext& ctx) {
    const std::optional<QString> pub = ctx.option(u"--pub"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList args = ctx.positional();
    const QString what = args.value(0).toLower();
    if (what.isEmpty()) {
        err() << "Which file? equipment, inventory, listings [--pub CODE] or specs STOCK [NAME]" << Qt::endl;
        return 2;
    }
    if (what == u"specs" && args.size() < 2) {
        err() << "Give the stock number of the equipment whose specifications are exported." << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    Ui& ui = ctx.ui();
    bool ok;
    if (what == u"equipment")
        ok = exportEquipmentXml(*dm, ui);
    else if (what == u"inventory")
        ok = exportInventoryXml(*dm, ui);
    else if (what == u"listings" && pub) {
        FixedAdvertiser chooser(*pub);
        ok = exportListingFeed(*dm, ui, chooser);
    } else if (what == u"listings")
        ok = exportListingFeedAll(*dm, ui);
    else if (what == u"specs")
        ok = gotoStock(*dm, args[1]) && exportSpecificationsXml(*dm, ui, nameArgument(args, 2));
    else {
        err() << "Unknown file: " << args[0] << Qt::endl;
        return 2;
    }
    return ok ? 0 : 1;
}

int runHandbase(CliContext& ctx) {
    if (!ctx.noUnknownOptions()) return 2;
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    return exportHandbase(*dm, ctx.ui()) ? 0 : 1;
}

int runEmailDoc(CliContext& ctx) {
    const std::optional<QString> style = ctx.option(u"--style"_qs);
    const std::optional<QString> stocks = ctx.option(u"--stock"_qs);
    const bool allWeb = ctx.flag(u"--all-web"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    if (style && *style != u"list" && *style != u"detail") {
        err() << "--style is list or detail" << Qt::endl;
        return 2;
    }
    if (!stocks && !allWeb) {
        err() << "Choose the equipment with --stock S1,S2,... or --all-web" << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    ListingHost host(*dm);
    BroadcastEmailDocument doc(*dm, ctx.ui(), host);
    if (style) doc.setStyle(*style == u"list" ? 1 : 0);
    DataView& machines = dm->MachTB();
    if (!machines.isOpen()) machines.open();
    if (allWeb) BroadcastEmailDocument::selectWebInventory(machines);
    if (stocks) {
        const QStringList missing =
            BroadcastEmailDocument::selectStockNumbers(machines, stocks->split(u',', Qt::SkipEmptyParts));
        if (!missing.isEmpty()) {
            err() << "No equipment with the stock number(s): " << missing.join(u", "_qs) << Qt::endl;
            return 1;
        }
    }
    if (!doc.run(nameArgument(ctx.positional(), 0))) return 1;
    printPath(doc.path());
    return 0;
}

[[maybe_unused]] const bool registeredMirror = registerCliCommand(
    {u"mirror"_qs, u"[NAME]"_qs, u"Write the mirror listing of the web inventory into the mirror folder."_qs,
     runMirror});
[[maybe_unused]] const bool registeredEbay = registerCliCommand(
    {u"ebay"_qs, u"STOCK"_qs, u"Write the eBay listing of one piece of equipment into the ebay folder."_qs,
     runEbay});
[[maybe_unused]] const bool registeredXml = registerCliCommand(
    {u"xml"_qs, u"equipment|inventory|listings [--pub CODE]|specs STOCK [NAME]"_qs,
     u"Write an XML feed into the XML folder, or the specifications of one piece of equipment into the data folder."_qs,
     runXml});
[[maybe_unused]] const bool registeredHandbase = registerCliCommand(
    {u"handbase"_qs, QString(), u"Write the HanDBase import files into the PDB folder."_qs, runHandbase});
[[maybe_unused]] const bool registeredEmailDoc = registerCliCommand(
    {u"email-doc"_qs, u"[NAME] [--style list|detail] (--stock S1,S2,... | --all-web)"_qs,
     u"Write the broadcast e-mail document of the chosen equipment into the email folder."_qs, runEmailDoc});

}  // namespace
}  // namespace trelvax
