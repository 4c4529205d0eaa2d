/*
 * Holds one named Qt SQL connection to a home's database, under an alias made unique per session
 * by a fresh UUID. open refuses a missing file, rebuilds the connection from scratch and records
 * whether a failure came from a damaged file. It also rejects a database when the staff-copy check
 * reports a reason. close must run before another file takes the database's place; the destructor
 * calls it too.
 */
#include "schemorasession.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "schemabuilder.h"
#include "staffcopy.h"

namespace trelvax {

SchemoraSession::SchemoraSession(Home home)
    : m_home(std::move(home)),
      m_settings(ConnectionSettings::forHome(m_home)),
      // The alias the tool has always opened its tables under.
      m_connection(u"StaffDB-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

SchemoraSession::~SchemoraSession() {
    close();
}

void SchemoraSession::close() {
    {
        // The handle lives in its own block so it is gone before removeDatabase; Qt warns about a
        // connection still in use otherwise.
        QSqlDatabase d = QSqlDatabase::database(m_connection, false);
        if (d.isValid()) d.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase SchemoraSession::db() const {
    return QSqlDatabase::database(m_connection, false);
}

bool SchemoraSession::isOpen() const {
    return db().isOpen();
}

bool SchemoraSession::open(QString* error) {
    // Updating a database that is not there would only make a new, empty one in the wrong place.
    if (m_settings.fileMissing()) {
        if (error)
            *error = u"There is no database at "_qs + QDir::toNativeSeparators(m_settings.sqlitePath) + u'.';
        return false;
    }
    // Reopening drops any earlier connection first, so the alias is always registered afresh.
    close();
    m_damaged = false;
    OpenedDatabase o = openDatabase(m_settings, m_connection);
    if (!o.ok()) {
        m_damaged = o.damaged;
        if (error) *error = o.error;
        return false;
    }
    QString reason;
    // The returned yes/no is ignored: only a reason written by the check fails the open, so a
    // database that merely still needs its copy opens normally.
    copyNeeded(&reason);
    if (!reason.isEmpty()) {
        if (error) *error = reason;
        o.db.close();
        return false;
    }
    return true;
}

bool SchemoraSession::copyNeeded(QString* error) const {
    return StaffCopy(db(), dialect()).needed(error);
}

bool SchemoraSession::resourcesHaveRows() const {
    // Without the table the COUNT query would fail; an older database without Resources simply has
    // no rows.
    if (!SchemaBuilder(db(), dialect()).tableExists(u"Resources"_qs)) return false;
    QSqlQuery q(db());
    // A failed query, no result row or a count of zero all give false.
    return q.exec(u"SELECT COUNT(*) FROM Resources"_qs) && q.next() && q.value(0).toLongLong() > 0;
}

}  // namespace trelvax
