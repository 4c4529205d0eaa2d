/*
 * Gives tests a throwaway database on SQLite or PostgreSQL, with helpers around it. Before any
 * test runs, a static object points XDG_CONFIG_HOME at a private temporary folder. TestDatabase
 * makes a SQLite file in its temporary folder, or creates a uniquely named PostgreSQL database
 * through an admin connection, optionally initializes the schema, and opens a uniquely named
 * connection. Its destructor closes every connection it handed out and drops the server database.
 * zeroLeafPage overwrites one page of a SQLite file on disk to simulate damage.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <optional>

#include "databaseinit.h"

namespace trelvax::test {

namespace {
QString env(const char* name) {
    return qEnvironmentVariable(name);
}

struct TestModeInit {
    // Keep the per-user store of tests away from the real user's, and away from the other test
    // programs that run at the same time. Programs a test starts inherit the same folder.
    std::optional<QTemporaryDir> config;
    TestModeInit() {
        // A folder inherited from a parent test program is reused, so programs started by a test
        // share its per-user store.
        if (qEnvironmentVariable("XDG_CONFIG_HOME").contains(u"/trelvax-test-config-"_qs)) return;
        config.emplace(QDir::tempPath() + QStringLiteral("/trelvax-test-config-XXXXXX"));
        if (config->isValid())
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
        else
            QStandardPaths::setTestModeEnabled(true);
    }
};
// As a namespace-scope constant it is built before main, so before any test reads the config path.
const TestModeInit testModeInit;

ConnectionSettings serverSettings(const QString& database) {
    ConnectionSettings s;
    s.kind = DbKind::PostgreSQL;
    s.host = env("TRELVAX_TEST_PG_HOST");
    s.port = env("TRELVAX_TEST_PG_PORT").toInt();
    s.user = env("TRELVAX_TEST_PG_USER");
    s.database = database;
    return s;
}

bool runOnServer(const QString& sql, QString* error) {
    // A fresh name per call keeps this admin connection apart from the connections tests hold.
    const QString name = u"admin-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        OpenedDatabase o = openDatabase(serverSettings(u"postgres"_qs), name);
        if (!o.ok()) {
            *error = o.error;
        } else {
            QSqlQuery q(o.db);
            ok = q.exec(sql);
            if (!ok) *error = q.lastError().text();
        }
        o.db.close();
    }
    // The inner scope ends every handle to the connection first, since removeDatabase warns while
    // one is still alive.
    QSqlDatabase::removeDatabase(name);
    return ok;
}
}  // namespace

bool postgresConfigured() {
    return !env("TRELVAX_TEST_PG_HOST").isEmpty() && !env("TRELVAX_TEST_PG_PORT").isEmpty();
}
bool postgresRequired() {
    return !env("TRELVAX_REQUIRE_PG").isEmpty();
}

void addBackendColumn() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << u"sqlite"_qs;
    QTest::newRow("postgres") << u"postgres"_qs;
}

TempHome::TempHome() {
    m_dir.setAutoRemove(true);
}

TestDatabase::TestDatabase(const QString& backend, bool createSchema) {
    m_connection = u"test-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (backend == u"postgres") {
        if (!postgresConfigured()) {
            // With no server configured, postgres rows are skipped unless TRELVAX_REQUIRE_PG is
            // set, which turns the absence into an error.
            if (postgresRequired())
                m_error = u"TRELVAX_REQUIRE_PG is set but no PostgreSQL test server is configured"_qs;
            else
                m_skipped = true;
            return;
        }
        // Id128 gives 32 hex digits without braces or dashes; the first 16 make a database name
        // that needs no quoting.
        m_pgName = u"trelvax_t_"_qs + QUuid::createUuid().toString(QUuid::Id128).left(16);
        if (!runOnServer(u"CREATE DATABASE "_qs + m_pgName, &m_error)) return;
        m_settings = serverSettings(m_pgName);
    } else {
        m_settings = ConnectionSettings::sqlite(m_dir.path() + u"/data/trelvax.db"_qs);
    }
    if (createSchema && !initializeDatabase(m_settings, &m_error)) return;
    // initializeDatabase is skipped here, so the data folder is made for the SQLite file to be
    // opened in.
    if (!createSchema && m_settings.kind == DbKind::SQLite) QDir().mkpath(m_dir.path() + u"/data"_qs);
    OpenedDatabase o = openDatabase(m_settings, m_connection);
    if (!o.ok()) m_error = o.error;
}

TestDatabase::~TestDatabase() {
    // Each connection is closed inside a nested scope and removed only after its handle is gone.
    for (const QString& c : m_others + QStringList{m_connection}) {
        {
            QSqlDatabase d = QSqlDatabase::database(c, false);
            if (d.isValid()) d.close();
        }
        QSqlDatabase::removeDatabase(c);
    }
    if (!m_pgName.isEmpty()) {
        QString ignored;
        // WITH (FORCE) ends sessions still connected, so the drop goes through even if a
        // connection lingers; its error is ignored.
        runOnServer(u"DROP DATABASE IF EXISTS "_qs + m_pgName + u" WITH (FORCE)"_qs, &ignored);
    }
}

Home TestDatabase::home() const {
    if (m_settings.kind == DbKind::SQLite) return Home(m_dir.path());
    const Home h(m_homeDir.path());
    // A PostgreSQL home has no database file, so the connection settings are written once into its
    // settings file.
    if (!QFile::exists(h.settingsPath())) m_settings.saveTo(h.settingsPath());
    return h;
}

QSqlDatabase TestDatabase::openAnother(const QString& name) {
    const QString c = m_connection + u'-' + name;
    OpenedDatabase o = openDatabase(m_settings, c);
    m_others << c;
    return o.db;
}

bool TestDatabase::exec(const QString& sql, QString* error) const {
    QSqlQuery q(db());
    if (q.exec(sql)) return true;
    if (error)
        *error = q.lastError().text();
    else
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

QVariant TestDatabase::scalar(const QString& sql) const {
    QSqlQuery q(db());
    // An empty result also returns an invalid QVariant, with a warning.
    if (!q.exec(sql) || !q.next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }
    return q.value(0);
}

bool zeroLeafPage(QSqlDatabase db, const QString& object) {
    QSqlQuery q(db);
    // The truncating checkpoint moves WAL content into the main file, so the page overwritten
    // below is the one the database reads.
    if (!q.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_qs) || !q.exec(u"PRAGMA page_size"_qs) || !q.next())
        return false;
    const qint64 size = q.value(0).toLongLong();
    q.prepare(u"SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"_qs);
    q.addBindValue(object);
    if (!q.exec()) return false;
    QList<qint64> pages;
    while (q.next()) pages << q.value(0).toLongLong();
    q.finish();
    // With at least three leaf pages, the chosen middle page is never the first or last; seven
    // pages pick index 3.
    if (pages.size() < 3) return false;
    const QString path = db.databaseName();
    // Closing first keeps the connection from writing cached pages over the zeroed one, and the
    // reopen reads it from disk.
    db.close();
    QFile f(path);
    // Page numbers count from 1, so page p starts at (p-1)*size bytes; page 5 of 4096-byte pages
    // starts at 16384.
    if (!f.open(QIODevice::ReadWrite) || !f.seek((pages[pages.size() / 2] - 1) * size)) return false;
    f.write(QByteArray(int(size), '\0'));
    f.close();
    return db.open();
}

}  // namespace trelvax::test
