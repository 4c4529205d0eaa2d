#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <memory>

#include "connection.h"
#include "dialect.h"
#include "storeerror.h"

struct sqlite3_stmt;

namespace trelvax {

// One open connection to the dealer's database with its dialect. Owns nothing else; views,
// rules and generators borrow it.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection; nullptr with the store's message when it cannot.
    static std::unique_ptr<Database> open(const ConnectionSettings& settings, QString* error);

    QSqlDatabase& sql() { return m_db; }
    const Dialect& dialect() const { return m_dialect; }
    const ConnectionSettings& settings() const { return m_settings; }
    QString connectionName() const { return m_name; }
    bool onNetworkFileSystem() const { return m_networkFs; }

    // Prepared query with positional values bound in order.
    bool exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {}, bool* ok = nullptr);
    // Reads a single integer column (row keys) as fast as the store allows.
    bool readKeys(const QString& sql, const QVariantList& values, std::vector<qint64>& out);
    // Reads every row's first `columns` columns as text, as fast as the store allows; `row` gets
    // them in order (an empty value as a null string).
    bool readText(const QString& sql, const QVariantList& values, int columns,
                  const std::function<void(const QString* row)>& row);
    StoreError lastError() const { return m_lastError; }

    // Transactions nest: the outermost is a real transaction, inner ones are savepoints.
    bool begin(bool immediateWrite = false);
    bool commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Column names a table really has (older databases may lack newer fields).
    const QStringList& tableColumns(const QString& table);

    // Raises the store's number generator of an AutoInc field past the largest stored value,
    // after rows were written with their own numbers.
    bool syncAutoIncrement(const QString& table, const QString& field);

private:
    Database() = default;
    bool readSqlite(const QString& sql, const QVariantList& values,
                    const std::function<void(sqlite3_stmt*)>& row);
    bool run(const QString& sql);

    QSqlDatabase m_db;
    QString m_name;
    Dialect m_dialect;
    ConnectionSettings m_settings;
    bool m_networkFs = false;
    int m_depth = 0;
    StoreError m_lastError;
    QHash<QString, QStringList> m_columns;
};

// Rolls back unless committed.
class TransactionGuard {
public:
    explicit TransactionGuard(Database& db, bool immediateWrite = false) : m_db(db) {
        m_active = m_db.begin(immediateWrite);
    }
    ~TransactionGuard() {
        if (m_active) m_db.rollback();
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool active() const { return m_active; }
    bool commit() {
        if (!m_active) return false;
        m_active = false;
        return m_db.commit();
    }
    // Rolls back now rather than at the end of the scope.
    void rollback() {
        if (!m_active) return;
        m_active = false;
        m_db.rollback();
    }

private:
    Database& m_db;
    bool m_active = false;
};

}  // namespace trelvax
