#pragma once

#include <QList>
#include <QSqlQuery>

#include "websitesource.h"

namespace trelvax {

class Database;

// The "Specs" rows of one machine after another, in the table's order (specification number),
// through one prepared statement. Reads without touching the views' cursors.
class SpecsReader {
public:
    explicit SpecsReader(Database& db);
    QList<WebSpec> specs(qint64 machId);

private:
    Database& m_db;
    QSqlQuery m_query;
    bool m_prepared = false;
};

}  // namespace trelvax
