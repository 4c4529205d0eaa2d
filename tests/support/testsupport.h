#pragma once

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include "connection.h"
#include "dialect.h"
#include "home.h"

namespace trelvax::test {

// The PostgreSQL suites run when the test script has started its private server
// (TRELVAX_TEST_PG_HOST/PORT/USER). With TRELVAX_REQUIRE_PG set, a missing server fails the test
// instead of skipping it, so CI cannot quietly lose the server half of a suite.
bool postgresConfigured();
bool postgresRequired();

// Adds the column "backend" with a row per store: "sqlite" and "postgres".
void addBackendColumn();

// A throw-away home directory.
class TempHome {
public:
    TempHome();
    Home home() const { return Home(m_dir.path()); }
    QString path(const QString& relative) const { return m_dir.path() + u'/' + relative; }

private:
    QTemporaryDir m_dir;
};

// A new, empty database for one test on the given backend, dropped afterwards. With
// createSchema it holds every table of the catalogue.
class TestDatabase {
public:
    TestDatabase(const QString& backend, bool createSchema = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    bool skipped() const { return m_skipped; }
    const QString& error() const { return m_error; }
    const ConnectionSettings& settings() const { return m_settings; }
    Dialect dialect() const { return Dialect(m_settings.kind); }
    // A home that uses this database: its own folder for the embedded store, a new folder with
    // the server named in its settings file otherwise.
    Home home() const;
    // The test's own open connection.
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection); }
    // Another open connection to the same database (a second workstation).
    QSqlDatabase openAnother(const QString& name);
    // Runs one statement; fails the test's QVERIFY on error through the return value.
    bool exec(const QString& sql, QString* error = nullptr) const;
    QVariant scalar(const QString& sql) const;

private:
    ConnectionSettings m_settings;
    QString m_connection;
    QString m_pgName;
    QTemporaryDir m_dir;
    QString m_error;
    bool m_skipped = false;
    QStringList m_others;
    QTemporaryDir m_homeDir;
};

// Writes zeros over one leaf page of an embedded database's table or index, as a failing disk
// leaves it; the connection is closed meanwhile and opened again.
bool zeroLeafPage(QSqlDatabase db, const QString& object);

}  // namespace trelvax::test

// Opens a TestDatabase named `var` for `backend`, skipping or failing the test as configured.
#define TRELVAX_TEST_DB(var, backend, ...)                                 \
    trelvax::test::TestDatabase var(backend __VA_OPT__(, ) __VA_ARGS__);   \
    do {                                                                   \
        if (var.skipped()) QSKIP("PostgreSQL test server not configured"); \
        QVERIFY2(var.ok(), qPrintable(var.error()));                       \
    } while (0)
