/*
 * Either exports a sales person's events and to-dos as an iCalendar file or imports such a file
 * into that schedule. --resource is always required, and exactly one of an output file or --import
 * must be given; the data module is opened only after these usage checks pass.
 */
#include <QTextStream>

#include "calendarexport.h"
#include "calendarimport.h"
#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "plannerstore.h"

namespace trelvax {
namespace {

int runCalendar(CliContext& ctx) {
    const auto resource = ctx.option(u"--resource"_qs);
    // -o wins: --output is read only when -o is absent, so if both are given --output is never
    // consumed and noUnknownOptions rejects it.
    auto output = ctx.option(u"-o"_qs);
    if (!output) output = ctx.option(u"--output"_qs);
    const auto input = ctx.option(u"--import"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    // Comparing the two has_value() results rejects both giving an output and an import file and
    // giving neither.
    if (!resource || output.has_value() == input.has_value() || !ctx.positional().isEmpty()) {
        QTextStream(stderr) << "Usage: trelvax-cli calendar --resource ID -o FILE.ics\n"
                               "       trelvax-cli calendar --resource ID --import FILE.ics"
                            << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    // The lookup accepts either the sales person's ID or a schedule number, and the owner's own id
    // is what the import and export use.
    const auto owner = dm->planner().findOwner(*resource);
    if (!owner) {
        ctx.ui().appMessage(u"There is no sales person with the ID or schedule number "_qs + *resource + u'.',
                            MsgKind::Error);
        return 1;
    }
    // For an import the exit code follows only the result's ok flag; nothing is printed here on
    // success.
    if (input) return CalendarImport(*dm).run(*input, owner->id).ok ? 0 : 1;
    CalendarExport ex(*dm);
    CalendarExportOptions o;
    o.resourceId = owner->id;
    if (!ex.writeFile(o, *output)) return 1;
    QTextStream(stdout) << ex.events() << " events and " << ex.tasks() << " to-dos of " << owner->name
                        << " in " << *output << Qt::endl;
    return 0;
}

[[maybe_unused]] const bool registered = registerCliCommand(
    {u"calendar"_qs, u"--resource ID (-o FILE.ics | --import FILE.ics)"_qs,
     u"Write a sales person's events and to-dos as an iCalendar file (ID: the sales person's ID or schedule "
     "number), or read an iCalendar file into that schedule."_qs,
     runCalendar});

}  // namespace
}  // namespace trelvax
