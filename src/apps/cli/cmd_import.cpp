#include <QFileInfo>
#include <QSqlDatabase>

#include "catalogue.h"
#include "clicommand.h"
#include "connection.h"
#include "consoleui.h"
#include "csvimporter.h"

namespace trelvax {
namespace {

int runImport(CliContext& ctx) {
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList args = ctx.positional();
    static const QList<std::pair<QString, QString>> kinds = {
        {u"contacts"_qs, u"Customer"_qs}, {u"equipment"_qs, u"Machine"_qs}, {u"companies"_qs, u"Company"_qs}};
    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const auto& k) { return !args.isEmpty() && k.first == args[0]; });
    if (kind == kinds.end() || args.size() < 2) {
        ctx.ui().appMessage(u"Usage: trelvax-cli import contacts|equipment|companies FILE..."_qs,
                            MsgKind::Error);
        return 2;
    }
    const ConnectionSettings conn = ConnectionSettings::forHome(ctx.home());
    if (conn.fileMissing()) {
        ctx.ui().appMessage(
            u"There is no database in "_qs + ctx.home().dataDir() + u"; create one with trelvax-cli init."_qs,
            MsgKind::Error);
        return 1;
    }
    int rc = 0;
    const QString connection = u"import"_qs;
    {
        OpenedDatabase o = openDatabase(conn, connection);
        if (!o.ok()) {
            ctx.ui().appMessage(u"Could not open the database: "_qs + o.error, MsgKind::Error);
            rc = 1;
        } else {
            CsvImporter importer(o.db, Dialect(conn.kind), *findTable(kind->second));
            const QStringList files = args.mid(1);
            for (qsizetype i = 0; i < files.size(); ++i) {
                const QString& file = files[i];
                const ImportResult r = importer.run(file, ctx.ui());
                // The menu command only ever gets an existing file; here the user typed it.
                if (r.outcome == ImportResult::FileMissing)
                    ctx.ui().appMessage(u"No such file: "_qs + QFileInfo(file).absoluteFilePath(),
                                        MsgKind::Error);
                else if (r.outcome == ImportResult::NoKnownField)
                    ctx.ui().appMessage(QFileInfo(file).absoluteFilePath() +
                                            u": the first line names no field of table "_qs + kind->second +
                                            u"; nothing was imported."_qs,
                                        MsgKind::Error);
                if (r.outcome != ImportResult::Imported || !r.error.isEmpty()) rc = 1;
                if (CsvImporter::stopAfter(r, files.mid(i + 1), ctx.ui())) break;
            }
        }
        o.db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rc;
}

[[maybe_unused]] const bool registered = registerCliCommand(
    {u"import"_qs, u"contacts|equipment|companies FILE..."_qs,
     u"Append one record per line of comma-separated files to the contacts, equipment or companies."_qs,
     runImport});

}  // namespace
}  // namespace trelvax
