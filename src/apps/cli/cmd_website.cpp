/*
 * The website command opens the database, wraps it as a DataModuleWebsiteSource, and runs
 * WebsiteGenerator into the home's output folder, with the console Ui for messages. A failed open
 * or run gives exit code 1. Otherwise one line on standard output counts the pages, thumbnails and
 * reduced copies made.
 */
#include <QTextStream>

#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "datamodulewebsitesource.h"
#include "websitegenerator.h"

namespace trelvax {
namespace {

int runWebsite(CliContext& ctx) {
    if (!ctx.noUnknownOptions()) return 2;
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    DataModuleWebsiteSource source(*dm);
    const WebsiteRunResult r = WebsiteGenerator(ctx.home(), source, ctx.ui()).run();
    if (!r.ok) return 1;
    QTextStream(stdout) << r.categoryPages << " category pages and " << r.equipmentPages
                        << " equipment pages in " << r.outputDir << " (" << r.thumbnails << " thumbnails and "
                        << r.reducedCopies << " reduced copies made)" << Qt::endl;
    return 0;
}

[[maybe_unused]] const bool registered =
    registerCliCommand({u"website"_qs, QString(),
                        u"Generate the website of the web inventory into the output folder."_qs, runWebsite});

}  // namespace
}  // namespace trelvax
