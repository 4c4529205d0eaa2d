#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include "plannertypes.h"

namespace trelvax {

class Database;

// How events and tasks sit in their tables: the columns the planner reads and writes, in one
// order, and the conversion of a row to and from the planner's structs. A database of an older
// layout may lack the UID column; the planner then works without it.
class PlannerRows {
public:
    explicit PlannerRows(Database& db);

    bool hasUid() const { return m_hasUid; }
    // Column lists for SELECT and INSERT, RecordID first.
    const QStringList& eventColumns() const { return m_eventColumns; }
    const QStringList& taskColumns() const { return m_taskColumns; }
    QString eventSelect() const { return m_eventColumns.join(u", "_qs); }
    QString taskSelect() const { return m_taskColumns.join(u", "_qs); }

    PlannerEvent readEvent(const QSqlQuery& q) const;
    PlannerTask readTask(const QSqlQuery& q) const;
    // Values in column order, as the store takes them.
    QVariantList eventValues(const PlannerEvent& e) const;
    QVariantList taskValues(const PlannerTask& t) const;

    // INSERT and "UPDATE ... WHERE RecordID = ?" statements (values of the update: all columns but
    // RecordID, then RecordID).
    QString insertEvent() const { return insertSql(u"Events"_qs, m_eventColumns); }
    QString insertTask() const { return insertSql(u"Tasks"_qs, m_taskColumns); }
    QString updateEvent() const { return updateSql(u"Events"_qs, m_eventColumns); }
    QString updateTask() const { return updateSql(u"Tasks"_qs, m_taskColumns); }
    // Moves RecordID from the front of a value list to its end, for the update statements.
    static QVariantList forUpdate(QVariantList values);

    QVariant dateTime(const QDateTime& dt) const;
    QVariant boolean(bool b) const;

private:
    static QString insertSql(const QString& table, const QStringList& cols);
    static QString updateSql(const QString& table, const QStringList& cols);

    Database& m_db;
    bool m_hasUid = false;
    QStringList m_eventColumns;
    QStringList m_taskColumns;
};

}  // namespace trelvax
