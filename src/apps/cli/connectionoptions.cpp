/*
 * Fills the connection settings from the home's settings file and, only when --postgres is given,
 * overrides them with the server options, each defaulting to the value already there.
 */
#include "connectionoptions.h"

namespace trelvax {

bool takeConnectionOptions(CliContext& ctx, ConnectionSettings* s) {
    *s = ConnectionSettings::forHome(ctx.home());
    if (!ctx.flag(u"--postgres"_qs)) return false;
    s->kind = DbKind::PostgreSQL;
    s->host = ctx.option(u"--host"_qs, s->host);
    s->port = ctx.option(u"--port"_qs, QString::number(s->port)).toInt();
    // An empty stored database name falls back to trelvax.
    s->database = ctx.option(u"--database"_qs, s->database.isEmpty() ? u"trelvax"_qs : s->database);
    s->user = ctx.option(u"--user"_qs, s->user);
    s->options = ctx.option(u"--pg-options"_qs, s->options);
    return true;
}

}  // namespace trelvax
