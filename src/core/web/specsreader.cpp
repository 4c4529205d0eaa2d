/*
 * Reads one machine's specification rows through a query prepared once in the constructor and
 * bound again on each call. A failed prepare or exec gives an empty list; finish() releases the
 * results so the same prepared query can run for the next machine.
 */
#include "specsreader.h"

#include "database.h"

namespace trelvax {

SpecsReader::SpecsReader(Database& db) : m_db(db), m_query(db.sql()) {
    m_query.setForwardOnly(true);
    m_prepared =
        m_query.prepare(u"SELECT Specification, Description FROM Specs WHERE MachID = ? ORDER BY Spec_No"_qs);
}

QList<WebSpec> SpecsReader::specs(qint64 machId) {
    QList<WebSpec> out;
    if (!m_prepared) return out;
    m_query.bindValue(0, machId);
    if (!m_query.exec()) return out;
    while (m_query.next()) out.append({m_query.value(0).toString(), m_query.value(1).toString()});
    m_query.finish();
    return out;
}

}  // namespace trelvax
