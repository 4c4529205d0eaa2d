#include <QTextStream>

#include "clicommand.h"
#include "connectionoptions.h"
#include "consoleui.h"
#include "databaseinit.h"
#include "defaulttemplates.h"
#include "demodatabase.h"
#include "stores.h"

namespace trelvax {
namespace {

// The shipped Word templates, for those the data folder lacks, with the dealer's letterhead.
bool installTemplates(CliContext& ctx) {
    QString error;
    DefaultTemplates::installMissing(ctx.home().dataDir(), DealerLetterhead::read(settingsFile(ctx.home())),
                                     &error);
    if (error.isEmpty()) return true;
    ctx.ui().appMessage(error, MsgKind::Error);
    return false;
}

int runInit(CliContext& ctx) {
    ConnectionSettings conn;
    const bool server = takeConnectionOptions(ctx, &conn);
    if (!ctx.noUnknownOptions()) return 2;
    QString error;
    if (!ctx.home().ensureDirectories(&error) || !initializeDatabase(conn, &error)) {
        ctx.ui().appMessage(u"Could not create the database: "_qs + error, MsgKind::Error);
        return 1;
    }
    if (server && !conn.saveTo(ctx.home().settingsPath())) {
        ctx.ui().appMessage(u"Unable to write to "_qs + ctx.home().settingsPath(), MsgKind::Error);
        return 1;
    }
    if (!installTemplates(ctx)) return 1;
    QTextStream(stdout) << "Database ready: " << conn.describe() << Qt::endl;
    return 0;
}

int runDemo(CliContext& ctx) {
    ConnectionSettings conn;
    const bool server = takeConnectionOptions(ctx, &conn);
    DemoOptions o;
    o.contacts = ctx.option(u"--contacts"_qs, QString::number(o.contacts)).toInt();
    o.companies = ctx.option(u"--companies"_qs, QString::number(std::max(1, o.contacts / 4))).toInt();
    o.equipment = ctx.option(u"--equipment"_qs, QString::number(o.equipment)).toInt();
    if (ctx.flag(u"--no-photos"_qs)) o.photoEvery = 0;
    if (!ctx.noUnknownOptions()) return 2;
    if (o.contacts < 1 || o.companies < 1 || o.equipment < 1) {
        ctx.ui().appMessage(u"The demo needs at least one contact, company and piece of equipment."_qs,
                            MsgKind::Error);
        return 2;
    }
    // The server's keys go into the new home's settings, so the home is made first.
    QString error;
    if (server && !ctx.home().ensureDirectories(&error)) {
        ctx.ui().appMessage(u"Could not create the home: "_qs + error, MsgKind::Error);
        return 1;
    }
    if (server && !conn.saveTo(ctx.home().settingsPath())) {
        ctx.ui().appMessage(u"Unable to write to "_qs + ctx.home().settingsPath(), MsgKind::Error);
        return 1;
    }
    const DemoResult r = createDemoHome(
        ctx.home(), conn, o, [&](const QString& step) { ctx.ui().status(u"Creating "_qs + step); });
    if (!r.ok) {
        ctx.ui().appMessage(u"Could not create the demo database: "_qs + r.error, MsgKind::Error);
        return 1;
    }
    if (!installTemplates(ctx)) return 1;
    QTextStream out(stdout);
    out << "Demo home: " << ctx.home().dir() << "\n"
        << "Database: " << conn.describe() << "\n"
        << o.contacts << " contacts, " << o.equipment << " pieces of equipment, " << r.photos << " photos\n"
        << "Sales persons (ID / password):\n";
    for (const auto& l : r.logins) out << "  " << l.id << " / " << l.password << "   (" << l.name << ")\n";
    out.flush();
    return 0;
}

[[maybe_unused]] const bool registered =
    registerCliCommand(
        {u"init"_qs, u"[--postgres --host H --port P --database D --user U]"_qs,
         u"Create the home and an empty database with every table (or complete a database)."_qs, runInit}) &&
    registerCliCommand({u"demo"_qs,
                        u"[--contacts N] [--companies N] [--equipment N] [--no-photos] [--postgres ...]"_qs,
                        u"Create a home with a demo dealer database, photos and settings."_qs, runDemo});

}  // namespace
}  // namespace trelvax
