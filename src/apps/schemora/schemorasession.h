#pragma once

#include <QSqlDatabase>
#include <QString>

#include "connection.h"
#include "dialect.h"
#include "home.h"

namespace trelvax {

// The update tool's hold on the database of a home, for its window and its command line alike.
class SchemoraSession {
public:
    explicit SchemoraSession(Home home);
    ~SchemoraSession();
    SchemoraSession(const SchemoraSession&) = delete;
    SchemoraSession& operator=(const SchemoraSession&) = delete;

    // Connects to the home's database and reads the sales-person tables. False, with the reason,
    // when there is no database or it cannot be read.
    bool open(QString* error);
    bool isOpen() const;
    // Lets go of the database (before a salvage puts another file in its place).
    void close();
    // The last open failed because the database file is damaged.
    bool damaged() const { return m_damaged; }

    const Home& home() const { return m_home; }
    const ConnectionSettings& settings() const { return m_settings; }
    Dialect dialect() const { return Dialect(m_settings.kind); }
    QSqlDatabase db() const;

    // Resources is empty and Staff is not.
    bool copyNeeded(QString* error = nullptr) const;
    bool resourcesHaveRows() const;

private:
    Home m_home;
    ConnectionSettings m_settings;
    QString m_connection;
    bool m_damaged = false;
};

}  // namespace trelvax
