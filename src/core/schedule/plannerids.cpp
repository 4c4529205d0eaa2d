/*
 * Hands out new record numbers and the store's name, both kept in the first row of RecordIDS.
 * drawPlannerIds maps a kind to its counter column, data table and key. It locks the row inside a
 * write transaction and starts after the larger of the counter and the table's highest key. It
 * then writes the counter moved on by count, or inserts the row when there is none. plannerStoreId
 * reads StoreID without a lock first, and only when it is empty takes the same locked path to
 * write a new UUID.
 */
#include "plannerids.h"

#include <QSqlQuery>
#include <QUuid>

#include "database.h"

namespace trelvax {

namespace {
// One kind's names: its counter column in RecordIDS, its data table and that table's key column.
struct KindColumns {
    const char* counter;
    const char* table;
    const char* key;
};

// Resources is keyed by ResourceID, the other tables by RecordID; the return after the switch is
// reached only for a value outside the enum and treats it as an event.
KindColumns columnsOf(PlannerKind kind) {
    switch (kind) {
        case PlannerKind::Resource:
            return {"ResourceID", "Resources", "ResourceID"};
        case PlannerKind::Event:
            return {"EventID", "Events", "RecordID"};
        case PlannerKind::Task:
            return {"TaskID", "Tasks", "RecordID"};
        case PlannerKind::Contact:
            return {"ContactID", "Contacts", "RecordID"};
    }
    return {"EventID", "Events", "RecordID"};
}

// Matches the column name case-insensitively against the list the database reports for the table.
bool hasColumn(Database& db, const QString& table, const QString& column) {
    const QStringList& cols = db.tableColumns(table);
    return std::any_of(cols.begin(), cols.end(),
                       [&](const QString& c) { return c.compare(column, Qt::CaseInsensitive) == 0; });
}
}  // namespace

std::optional<int> drawPlannerIds(Database& db, PlannerKind kind, int count) {
    // A count of zero or below draws one number.
    if (count < 1) count = 1;
    const KindColumns k = columnsOf(kind);
    const QString counter = QString::fromLatin1(k.counter);
    // The locked read, the MAX read and the write all happen in this one transaction; when it
    // cannot start, nothing is read.
    TransactionGuard tx(db, true);
    if (!tx.active()) return std::nullopt;
    QSqlQuery q(db.sql());
    const QString rk = db.dialect().rowKey();
    // Ordering by the row key picks the first row, and the dialect's lock suffix makes another
    // workstation's draw wait until this one commits.
    if (!db.exec(q, QStringLiteral("SELECT %1, %2 FROM RecordIDS ORDER BY %2 LIMIT 1").arg(counter, rk) +
                        db.dialect().lockRowsSuffix()))
        return std::nullopt;
    const bool haveRow = q.next();
    // With no row the counter counts as 0.
    const int last = haveRow ? q.value(0).toInt() : 0;
    const qint64 row = haveRow ? q.value(1).toLongLong() : 0;
    q.finish();
    bool ok = false;
    // On an empty table MAX is NULL and toInt gives 0.
    const int highest = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                                      .arg(QString::fromLatin1(k.key), QString::fromLatin1(k.table)),
                                  {}, &ok)
                            .toInt();
    if (!ok) return std::nullopt;
    // Example: counter 40, highest key 42, count 3: first is 43, issued is 45, and 45 is written
    // back as the counter.
    const int first = std::max(last, highest) + 1;
    const int issued = first + count - 1;
    bool written;
    if (haveRow) {
        written = db.exec(q, QStringLiteral("UPDATE RecordIDS SET %1 = ? WHERE %2 = ?").arg(counter, rk),
                          {issued, row});
    } else {
        // The four positions follow the enum order Resource, Event, Task, Contact, so int(kind)
        // picks this kind's column; the other counters start at 0.
        QVariantList values = {0, 0, 0, 0};
        values[int(kind)] = issued;
        written = db.exec(
            q, u"INSERT INTO RecordIDS (ResourceID, EventID, TaskID, ContactID) VALUES (?, ?, ?, ?)"_qs,
            values);
    }
    // On a failed write or commit nothing is returned and the uncommitted transaction is left to
    // the guard.
    if (!written || !tx.commit()) return std::nullopt;
    return first;
}

QString plannerStoreId(Database& db) {
    // Without a StoreID column the store has no name and the result is empty.
    if (!hasColumn(db, u"RecordIDS"_qs, u"StoreID"_qs)) return {};
    const QString rk = db.dialect().rowKey();
    const QString stored =
        db.scalar(QStringLiteral("SELECT StoreID FROM RecordIDS ORDER BY %1 LIMIT 1").arg(rk)).toString();
    if (!stored.isEmpty()) return stored;
    // Two workstations may get here at once: the first to write wins and both read its name.
    TransactionGuard tx(db, true);
    if (!tx.active()) return {};
    QSqlQuery q(db.sql());
    // Read again under the row lock, since another workstation may have written a name after the
    // first read.
    if (!db.exec(q, QStringLiteral("SELECT StoreID, %1 FROM RecordIDS ORDER BY %1 LIMIT 1").arg(rk) +
                        db.dialect().lockRowsSuffix()))
        return {};
    const bool haveRow = q.next();
    QString id = haveRow ? q.value(0).toString() : QString();
    const qint64 row = haveRow ? q.value(1).toLongLong() : 0;
    q.finish();
    if (!id.isEmpty()) return id;
    id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Fills the existing row, or creates the row with every counter at 0.
    const bool written =
        haveRow
            ? db.exec(q, QStringLiteral("UPDATE RecordIDS SET StoreID = ? WHERE %1 = ?").arg(rk), {id, row})
            : db.exec(q,
                      u"INSERT INTO RecordIDS (ResourceID, EventID, TaskID, ContactID, StoreID) "
                      "VALUES (0, 0, 0, 0, ?)"_qs,
                      {id});
    if (!written || !tx.commit()) return {};
    return id;
}

}  // namespace trelvax
