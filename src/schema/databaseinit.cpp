/*
 * Opens the configured database under a one-off connection name, has the schema builder add any
 * missing tables, then closes and unregisters that connection so none of it stays registered.
 */
#include "databaseinit.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include "schemabuilder.h"

namespace trelvax {

bool initializeDatabase(const ConnectionSettings& settings, QString* error) {
    if (settings.kind == DbKind::SQLite && !QDir().mkpath(QFileInfo(settings.sqlitePath).absolutePath())) {
        if (error) *error = QStringLiteral("Cannot create ") + QFileInfo(settings.sqlitePath).absolutePath();
        return false;
    }
    const QString name = u"init-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        OpenedDatabase opened = openDatabase(settings, name);
        if (!opened.ok()) {
            if (error) *error = opened.error;
        } else {
            SchemaBuilder builder(opened.db, Dialect(settings.kind));
            ok = builder.createMissingTables(error);
        }
        opened.db.close();
    }
    // This runs only after the block has ended, because removeDatabase needs every handle of that
    // connection released first.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace trelvax
