#include <QTextStream>

#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "exportcommands.h"

namespace trelvax {
namespace {

int runExport(CliContext& ctx) {
    const bool xlsx = ctx.flag(u"--xlsx"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList args = ctx.positional();
    if (args.isEmpty()) {
        QTextStream(stderr)
            << "Which list? contacts, equipment, categories, specs, costs, wanteds, quoted or companies"
            << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    ExportCommands ex(*dm);
    const auto format = xlsx ? ExportCommands::Format::Spreadsheet : ExportCommands::Format::Csv;
    const QString what = args[0].toLower();
    const std::optional<QString> name = args.size() > 1 ? std::optional<QString>(args[1]) : std::nullopt;
    bool ok;
    if (what == u"contacts")
        ok = ex.contacts(format, name);
    else if (what == u"equipment")
        ok = ex.equipment(format, name);
    else if (what == u"categories")
        ok = ex.categories();
    else if (what == u"specs")
        ok = ex.specifications(format, name);
    else if (what == u"costs")
        ok = ex.jobCosts(format, name);
    else if (what == u"wanteds")
        ok = ex.wanteds(format, name);
    else if (what == u"quoted")
        ok = ex.quoted();
    else if (what == u"companies")
        ok = ex.companies();
    else if (what == u"website")
        ok = ex.oneClickWebsite(name);
    else {
        QTextStream(stderr) << "Unknown list: " << args[0] << Qt::endl;
        return 2;
    }
    return ok ? 0 : 1;
}

[[maybe_unused]] const bool registered = registerCliCommand(
    {u"export"_qs,
     u"contacts|equipment|categories|specs|costs|wanteds|quoted|companies|website [--xlsx] [NAME]"_qs,
     u"Write a list into the data folder as a comma-separated file or (--xlsx) a spreadsheet."_qs,
     runExport});

}  // namespace
}  // namespace trelvax
