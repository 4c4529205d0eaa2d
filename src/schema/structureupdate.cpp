/*
 * Brings each stored table to the catalogue's layout on either the embedded store or the server,
 * keeping every row. planTable compares the stored columns, as the inspector reports them, with a
 * table's definition and returns a Plan: whether to rebuild, the CREATE statement under a
 * temporary name and paired column lists for the copy. updateTable carries out that plan inside
 * one Transaction: make the new table, copy in key slices, check the row count, drop the old
 * table, rename, carry numbering on, remake the dealer's own indexes and triggers, then match
 * indexes against wantedIndexes. run applies updateTable table by table, then makes missing
 * tables, hashes plain passwords, clears copied Staff passwords and records the layout version, in
 * that order.
 */
#include "structureupdate.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "ddl.h"
#include "passwordhash.h"
#include "schemabuilder.h"
#include "schemainspector.h"

namespace trelvax {

namespace {

// What updateTable needs to judge a stored index: the embedded store compares sql text, the server
// compares unique and keyColumns; unique is set only for the primary index.
struct WantedIndex {
    QString name;
    QString sql;
    bool unique = false;
    int keyColumns = 0;
};

// How one table gets from its stored layout to the catalogue's.
struct Plan {
    // Decided differently per store: on the embedded store by comparing the whole CREATE text, on
    // the server by column types, flags, order and the presence of the row key.
    bool rebuild = false;
    QString createSql;  // under the temporary name
    // targetColumns and sourceColumns pair up place by place in the copy's INSERT ... SELECT: each
    // entry names the same column in the new table and in the stored one.
    QStringList targetColumns;
    QStringList sourceColumns;
    QStringList identityColumns;  // server: columns numbered by a sequence, to carry on after a copy
    // These three lists go unchanged into the TableUpdate report.
    QStringList added, changed, kept;
};

// Rolls back unless committed, so a failed step never leaves half a table behind.
class Transaction {
public:
    // Holds its own handle to the connection; a failed commit leaves m_open set, so the destructor
    // still rolls back.
    explicit Transaction(QSqlDatabase db) : m_db(std::move(db)) {}
    ~Transaction() {
        if (m_open) m_db.rollback();
    }
    bool begin(QString* error) {
        m_open = m_db.transaction();
        if (!m_open && error) *error = m_db.lastError().text();
        return m_open;
    }
    bool commit(QString* error) {
        if (m_db.commit()) {
            m_open = false;
            return true;
        }
        if (error) *error = m_db.lastError().text();
        return false;
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// A fresh query per statement, for statements whose results are never read.
bool execSql(QSqlDatabase db, const QString& sql, QString* error, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    return runStatement(q, sql, error, binds);
}

// A default as both stores give it back, without casts, brackets or letter case.
QString normalDefault(QString s) {
    // A trailing cast such as ::text or ::character varying(20). The loop strips casts and outer
    // brackets in turn until nothing changes: "('abc'::text)" keeps its cast at first because it
    // ends in a bracket, loses the brackets, then the cast, giving 'abc'.
    static const QRegularExpression cast(u"::[a-z ]+(\\(\\d+\\))?$"_qs);
    s = s.trimmed();
    for (;;) {
        const QString before = s;
        s.remove(cast);
        if (s.startsWith(u'(') && s.endsWith(u')')) s = s.mid(1, s.size() - 2).trimmed();
        if (s == before) break;
    }
    return s.toLower();
}

QString wantedDefault(const FieldDef& f, const Dialect& d) {
    // Drops the nine characters of " DEFAULT ", leaving the expression normalDefault compares; an
    // empty clause stays empty.
    return d.defaultClause(f).mid(9);  // after " DEFAULT "
}

// Type names as the server reports stored columns, so planTable compares them as text; a String of
// size 0 is unbounded text, and AutoInc is a plain integer whose numbering is judged by the
// identity flag.
QString serverType(const FieldDef& f) {
    switch (f.type) {
        case FieldType::String:
            return f.size > 0 ? QStringLiteral("character varying(%1)").arg(f.size) : u"text"_qs;
        case FieldType::Memo:
            return u"text"_qs;
        case FieldType::Integer:
        case FieldType::AutoInc:
            return u"integer"_qs;
        case FieldType::Boolean:
            return u"boolean"_qs;
        case FieldType::Float:
            return u"double precision"_qs;
        case FieldType::Currency:
            return u"bigint"_qs;
        case FieldType::Date:
            return u"date"_qs;
        case FieldType::DateTime:
            return u"timestamp without time zone"_qs;
    }
    // Reached only for a type value outside the switch.
    return u"text"_qs;
}

// The part of a CREATE TABLE after the table name: the column definitions.
QString tableBody(const QString& createSql) {
    // Starting at the first bracket lets a CREATE under the temporary name match the stored one
    // despite the different names; no bracket gives an empty result.
    const qsizetype open = createSql.indexOf(u'(');
    return open < 0 ? QString() : createSql.mid(open);
}

// Adds the kept columns as the last definitions, inserting them just before the last bracket that
// opens a line; with no extras the text is returned as it is.
QString withExtraColumns(QString createSql, const QStringList& extras) {
    if (extras.isEmpty()) return createSql;
    const qsizetype close = createSql.lastIndexOf(u"\n)"_qs);
    createSql.insert(close, u",\n  "_qs + extras.join(u",\n  "_qs));
    return createSql;
}

// The primary index is left out when the AutoInc field is the store's row key, since that column
// already keys the rows; every other index is wanted under its physical name.
std::vector<WantedIndex> wantedIndexes(const TableDef& table, const Dialect& d) {
    std::vector<WantedIndex> out;
    for (const IndexDef& ix : table.indexes) {
        if (ix.isPrimary() && ddl::autoIncIsRowKey(table, d)) continue;
        out.push_back({d.physicalIndexName(table.name, ix.name), ddl::createIndex(table, ix, d),
                       ix.isPrimary(), int(ix.fields.size())});
    }
    return out;
}

// An AutoInc field that is the row key never counts as changed; otherwise type (ignoring case),
// required flag and normalised default must all match, so a stored default of (0) and a wanted 0
// agree.
bool sqliteColumnDiffers(const FieldDef& f, const StoredColumn& c, const TableDef& table, const Dialect& d) {
    if (f.type == FieldType::AutoInc && ddl::autoIncIsRowKey(table, d)) return false;
    return c.type.compare(d.columnType(f), Qt::CaseInsensitive) != 0 || c.notNull != f.required ||
           normalDefault(c.defaultExpr) != normalDefault(wantedDefault(f, d));
}

Plan planTable(const TableDef& table, const StoredTable& st, const Dialect& d, const QString& tempName) {
    Plan plan;
    TableDef target = table;
    QStringList extras;
    for (const StoredColumn& c : st.columns) {
        // The server's row key column belongs to the store, not the layout, so it is neither kept
        // nor compared.
        if (d.isPostgres() && c.name.compare(d.rowKey(), Qt::CaseInsensitive) == 0) continue;
        // Layout fields are handled by the next loop.
        if (table.field(c.name)) continue;
        // A field of the dealer's own: keep it, its default and its values at the end of the record.
        // The embedded store gives the default back without its brackets, so brackets keep a second
        // run from seeing a change.
        plan.kept << c.name;
        extras << quotedName(c.name) + (c.type.isEmpty() ? QString() : u' ' + c.type) +
                      (c.defaultExpr.isEmpty() ? QString() : u" DEFAULT ("_qs + c.defaultExpr + u')') +
                      (c.notNull ? u" NOT NULL"_qs : QString());
    }

    // current stays true only while every field exists, matches type, flags and default, and sits
    // at its layout position; position counts layout fields, added ones included.
    bool current = true;
    int position = 0;
    for (FieldDef& f : target.fields) {
        const StoredColumn* c = st.column(f.name);
        if (!c) {
            plan.added << f.name;
            current = false;
            ++position;
            continue;
        }
        if (d.isPostgres()) {
            // Never narrow: a field stored wider than the layout keeps its width.
            static const QRegularExpression varchar(u"^character varying\\((\\d+)\\)$"_qs);
            // Example: a stored character varying(60) against a layout size of 40 makes the target
            // 60, so serverType then matches and the field is not changed; a stored 30 against 40
            // stays 40, differs, and is reported as changed (widened).
            if (f.type == FieldType::String) {
                const auto m = varchar.match(c->type);
                if (m.hasMatch() && m.captured(1).toInt() > f.size)
                    f.size = m.captured(1).toInt();
                else if (c->type == u"text")
                    f.size = 0;
            }
            // An AutoInc column must be stored as an identity and NOT NULL; its default is not
            // compared because the sequence supplies values.
            const bool autoInc = f.type == FieldType::AutoInc;
            const bool same =
                c->type == serverType(f) && c->notNull == (f.required || autoInc) && c->identity == autoInc &&
                (autoInc || normalDefault(c->defaultExpr) == normalDefault(wantedDefault(f, d)));
            if (!same) {
                plan.changed << f.name;
                current = false;
            }
            // Fields in layout order come first; anything else means a rebuild.
            qsizetype storedPos = -1;
            // Counts stored columns without the row key, the dealer's own included, so a dealer's
            // column between two layout fields shifts the later ones and forces a rebuild that
            // moves it to the end.
            int seen = 0;
            for (const StoredColumn& sc : st.columns) {
                if (sc.name.compare(d.rowKey(), Qt::CaseInsensitive) == 0) continue;
                if (sc.name.compare(f.name, Qt::CaseInsensitive) == 0) storedPos = seen;
                ++seen;
            }
            if (storedPos != position) current = false;
        } else if (sqliteColumnDiffers(f, *c, table, d)) {
            plan.changed << f.name;
        }
        ++position;
    }

    // The target carries the widened sizes found above; only the first statement of createTable is
    // used here, the rest run after the rename.
    plan.createSql = withExtraColumns(ddl::createTable(target, d, d.ident(tempName)).first(), extras);
    if (d.isSqlite()) {
        // Any difference in the column definitions, kept columns included, rebuilds; after a
        // rebuild the stored text equals what is built here, so a second run finds nothing to do.
        plan.rebuild = tableBody(plan.createSql) != tableBody(st.sql);
    } else {
        // A stored table without the row key column is rebuilt as well.
        plan.rebuild = !current || !st.column(d.rowKey());
    }

    // Only fields the store already has are copied; added fields take their defaults in the new
    // table.
    for (const FieldDef& f : target.fields) {
        if (const StoredColumn* c = st.column(f.name)) {
            plan.targetColumns << d.ident(f.name);
            plan.sourceColumns << quotedName(c->name);
        }
        // Lower case, the form in which these columns are looked up for their sequences after the
        // copy.
        if (d.isPostgres() && f.type == FieldType::AutoInc) plan.identityColumns << f.name.toLower();
    }
    // Kept columns go across under their stored names on both sides.
    for (const QString& k : plan.kept) {
        plan.targetColumns << quotedName(k);
        plan.sourceColumns << quotedName(k);
    }
    // Rows keep their identity: the store's row number goes across with them.
    if (d.isSqlite() && !ddl::autoIncIsRowKey(table, d)) {
        plan.targetColumns << u"rowid"_qs;
        plan.sourceColumns << u"rowid"_qs;
    }
    // The row key is copied when present and always numbered last, so lastNumbers in updateTable
    // lines up with identityColumns.
    if (d.isPostgres()) {
        if (st.column(d.rowKey())) {
            plan.targetColumns << d.rowKey();
            plan.sourceColumns << d.rowKey();
        }
        plan.identityColumns << d.rowKey();
    }
    return plan;
}

// Indexes and triggers the program makes are named after their table ("customer_zipsi",
// "quotes_quoteid_auto"); any other is the dealer's own and is kept.
bool programMade(const TableDef& table, const QString& name) {
    // Case is ignored: any name starting with the table's name and an underscore counts as the
    // program's.
    return name.startsWith(table.name + u'_', Qt::CaseInsensitive);
}

QString joined(const QString& what, const QStringList& items) {
    // Empty for an empty list, so describe adds only parts with entries: ("added", {Fax, Mobile})
    // gives "; added: Fax, Mobile".
    return items.isEmpty() ? QString() : u"; "_qs + what + u": "_qs + items.join(u", "_qs);
}

}  // namespace

QString TableUpdate::describe() const {
    // Current and Created return at once; the other two actions add each non-empty list, e.g.
    // "rebuilt, 120 rows kept; added: Fax".
    QString s;
    switch (action) {
        case Current:
            return u"up to date"_qs;
        case Created:
            return u"created"_qs;
        case Rebuilt:
            s = QStringLiteral("rebuilt, %1 rows kept").arg(rows);
            break;
        case IndexesChanged:
            s = u"indexes brought up to date"_qs;
            break;
    }
    return s + joined(u"added"_qs, addedFields) + joined(u"changed"_qs, changedFields) +
           joined(u"kept"_qs, keptFields) + joined(u"indexes created"_qs, createdIndexes) +
           joined(u"indexes dropped"_qs, droppedIndexes) + joined(u"own indexes kept"_qs, keptIndexes) +
           joined(u"own triggers kept"_qs, keptTriggers);
}

bool StructureUpdateResult::nothingToDo() const {
    // Password work counts as something done even when every table was current.
    if (!ok || passwordsHashed > 0 || staffPasswordsCleared > 0) return false;
    for (const TableUpdate& t : tables)
        if (t.action != TableUpdate::Current) return false;
    return true;
}

StructureUpdate::StructureUpdate(QSqlDatabase db, Dialect dialect)
    : m_db(std::move(db)), m_dialect(dialect) {}

bool StructureUpdate::updateTable(const TableDef& table, TableUpdate* report, QString* error,
                                  MaintenanceProgress* progress) {
    const Dialect& d = m_dialect;
    // Does nothing when no progress display was given.
    auto percent = [&](int v) {
        if (progress) progress->tablePercent(v);
    };
    TableUpdate r;
    r.table = table.name;
    percent(0);

    const SchemaInspector inspect(m_db, d);
    StoredTable st;
    if (!inspect.table(table.name, &st, error)) return false;
    // A missing table is made by the builder before any transaction is opened; there are no rows
    // to carry.
    if (!st.exists()) {
        SchemaBuilder builder(m_db, d);
        if (!builder.createTable(table, error)) return false;
        r.action = TableUpdate::Created;
        percent(100);
        if (report) *report = r;
        return true;
    }

    // A table of this name left by a failed run is dropped before the new one is made.
    const QString tempName = table.name + u"_rebuild"_qs;
    const Plan plan = planTable(table, st, d, tempName);
    // The dealer's own indexes and triggers go with the old table; they are made again on the new one.
    std::vector<StoredIndex> ownIndexes;
    std::vector<StoredTrigger> ownTriggers;
    // Read before anything changes and only on a rebuild, since dropping the old table takes these
    // with it; entries without SQL text cannot be made again and are left out, as are those
    // programMade claims.
    if (plan.rebuild) {
        if (!inspect.indexes(st.name, &ownIndexes, error) || !inspect.triggers(st.name, &ownTriggers, error))
            return false;
        std::erase_if(ownIndexes,
                      [&](const StoredIndex& i) { return programMade(table, i.name) || i.sql.isEmpty(); });
        std::erase_if(ownTriggers, [&](const StoredTrigger& t) { return programMade(table, t.name); });
    }
    // From here to commit any early return rolls back through the destructor, the temporary table
    // and the drop included, so the stored table stays as it was.
    Transaction tx(m_db);
    if (!tx.begin(error)) return false;

    // The stored spelling, quoted; after the rename it switches to the layout's name.
    QString tableName = quotedName(st.name);
    if (plan.rebuild) {
        r.action = TableUpdate::Rebuilt;
        r.addedFields = plan.added;
        r.changedFields = plan.changed;
        r.keptFields = plan.kept;
        const QString temp = d.ident(tempName);
        const QString finalName = d.ident(table.name);
        if (!execSql(m_db, u"DROP TABLE IF EXISTS "_qs + temp, error) ||
            !execSql(m_db, plan.createSql, error))
            return false;
        percent(5);

        // Numbers drawn before must never be drawn again, even those of rows deleted since.
        QList<qint64> lastNumbers;
        QSqlQuery q(m_db);
        // sqlite_sequence holds the AUTOINCREMENT counters and exists only once such a table has
        // been made, hence the check; without an AutoInc row key lastNumbers holds a single 0.
        if (d.isSqlite()) {
            qint64 seq = 0;
            if (ddl::autoIncIsRowKey(table, d)) {
                if (!runStatement(q, u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"_qs,
                                  error))
                    return false;
                if (q.next() && q.value(0).toInt() > 0) {
                    if (!runStatement(q, u"SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"_qs,
                                      error, {st.name}))
                        return false;
                    if (q.next()) seq = q.value(0).toLongLong();
                }
            }
            lastNumbers << seq;
        } else {
            // One number per identity column in the order of plan.identityColumns, 0 for a column
            // the old table lacks or whose sequence gives no value.
            for (const QString& col : plan.identityColumns) {
                // Identity and serial columns alike draw from a sequence of their own.
                const StoredColumn* c = st.column(col);
                qint64 last = 0;
                if (c) {
                    if (!runStatement(
                            q, u"SELECT pg_sequence_last_value(pg_get_serial_sequence(?, ?)::regclass)"_qs,
                            error, {tableName, c->name}))
                        return false;
                    if (q.next()) last = q.value(0).toLongLong();
                }
                lastNumbers << last;
            }
        }

        // Copy in slices of the row key so the bar moves on a large table.
        const QString key = d.isSqlite() ? u"rowid"_qs : (st.column(d.rowKey()) ? d.rowKey() : QString());
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                .arg(temp, plan.targetColumns.join(u", "_qs), plan.sourceColumns.join(u", "_qs), tableName);
        // high starts below low so an empty table or missing key leaves no range.
        qint64 rows = 0, low = 0, high = -1;
        if (!runStatement(
                q,
                key.isEmpty()
                    ? u"SELECT COUNT(*) FROM "_qs + tableName
                    : QStringLiteral("SELECT COUNT(*), MIN(%1), MAX(%1) FROM %2").arg(key, tableName),
                error) ||
            !q.next())
            return false;
        rows = q.value(0).toLongLong();
        if (!key.isEmpty() && rows > 0) {
            low = q.value(1).toLongLong();
            high = q.value(2).toLongLong();
        }
        q.finish();
        constexpr int kSlices = 20;
        // Under 2000 rows the copy is one statement. Example: keys 1 to 5000 give span 4999/20+1 =
        // 250, slices [1,251), [251,501) up to [4751,5001), and the bar steps 9, 13 ... 85; gaps
        // in the keys only make some slices smaller.
        if (key.isEmpty() || rows < 2000) {
            if (!runStatement(q, insert, error)) return false;
        } else {
            const qint64 span = (high - low) / kSlices + 1;
            for (int i = 0; i < kSlices; ++i) {
                const qint64 from = low + span * i;
                if (from > high) break;
                if (!runStatement(q, insert + QStringLiteral(" WHERE %1 >= ? AND %1 < ?").arg(key), error,
                                  {from, from + span}))
                    return false;
                percent(5 + 80 * (i + 1) / kSlices);
            }
        }
        // The new table must hold every row; a shortfall returns here and the rollback leaves the
        // old table untouched.
        if (!runStatement(q, u"SELECT COUNT(*) FROM "_qs + temp, error) || !q.next()) return false;
        if (q.value(0).toLongLong() != rows) {
            if (error)
                *error = QStringLiteral("%1: %2 of %3 rows could be copied; the table was left unchanged.")
                             .arg(table.name)
                             .arg(q.value(0).toLongLong())
                             .arg(rows);
            return false;
        }
        q.finish();
        r.rows = rows;
        percent(85);

        // The old table goes, with its indexes and triggers; the temporary one takes the layout's
        // name.
        if (!execSql(m_db, u"DROP TABLE "_qs + tableName, error) ||
            !execSql(m_db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temp, finalName), error))
            return false;
        tableName = finalName;
        // The first statement made the table under the temporary name; the rest run now that the
        // final name exists.
        const QStringList creation = ddl::createTable(table, d);
        for (qsizetype i = 1; i < creation.size(); ++i)  // numbering triggers
            if (!execSql(m_db, creation[i], error)) return false;

        if (d.isSqlite()) {
            // Only a number above 0 is carried on. Example: rows once numbered up to 500, the last
            // since deleted, while the highest copied row is 300; MAX(seq, 500) keeps 500, so the
            // next row gets 501, not 301. With no counter row for the table, one is inserted.
            if (ddl::autoIncIsRowKey(table, d) && lastNumbers.first() > 0) {
                if (!runStatement(q, u"UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"_qs, error,
                                  {lastNumbers.first(), table.name}))
                    return false;
                if (q.numRowsAffected() == 0 &&
                    !runStatement(q, u"INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"_qs, error,
                                  {table.name, lastNumbers.first()}))
                    return false;
            }
        } else {
            // The table name as the server folds it, used for the sequence and key names a table
            // made under its final name would have.
            const QString lower = table.name.toLower();
            for (qsizetype i = 0; i < plan.identityColumns.size(); ++i) {
                const QString& col = plan.identityColumns[i];
                // Sets the sequence to the larger of the highest copied value and the last number
                // drawn before; WHERE v >= 1 skips setval when both are 0, as for an empty table
                // never numbered.
                if (!runStatement(
                        q,
                        QStringLiteral(
                            "SELECT setval(pg_get_serial_sequence(?, ?), v) FROM "
                            "(SELECT GREATEST(COALESCE(MAX(%1), 0), ?) AS v FROM %2) s WHERE v >= 1")
                            .arg(col, finalName),
                        error, {finalName, col, lastNumbers[i]}))
                    return false;
                // Give the sequence the name the table would have had from the start.
                if (!runStatement(q,
                                  u"SELECT s.relname, to_regclass(?) IS NULL FROM pg_class s "
                                  "WHERE s.oid = pg_get_serial_sequence(?, ?)::regclass"_qs,
                                  error, {quotedName(lower + u'_' + col + u"_seq"_qs), finalName, col}))
                    return false;
                // Renamed only when no relation of the wanted name exists, which to_regclass
                // reports as NULL.
                if (q.next() && q.value(1).toBool() &&
                    !execSql(m_db,
                             QStringLiteral("ALTER SEQUENCE %1 RENAME TO %2")
                                 .arg(quotedName(q.value(0).toString()),
                                      quotedName(lower + u'_' + col + u"_seq"_qs)),
                             error))
                    return false;
            }
            // The primary key constraint gets lower_pkey the same way, again only when that name
            // is free.
            if (!runStatement(q,
                              u"SELECT conname, to_regclass(?) IS NULL FROM pg_constraint "
                              "WHERE conrelid = to_regclass(?) AND contype = 'p'"_qs,
                              error, {quotedName(lower + u"_pkey"_qs), finalName}))
                return false;
            if (q.next() && q.value(1).toBool() &&
                !execSql(
                    m_db,
                    QStringLiteral("ALTER TABLE %1 RENAME CONSTRAINT %2 TO %3")
                        .arg(finalName, quotedName(q.value(0).toString()), quotedName(lower + u"_pkey"_qs)),
                    error))
                return false;
        }
        // Made from the SQL read before the drop; any failure rolls back the whole rebuild.
        for (const StoredIndex& i : ownIndexes) {
            if (!execSql(m_db, i.sql, error)) return false;
            r.keptIndexes << i.name;
        }
        for (const StoredTrigger& t : ownTriggers) {
            if (!execSql(m_db, t.sql, error)) return false;
            r.keptTriggers << t.name;
        }
        percent(90);
    }

    // Every index of the layout; of the others only those the program made are dropped.
    std::vector<StoredIndex> stored;
    // After a rebuild the table goes by the layout's name, otherwise by its stored spelling.
    if (!inspect.indexes(plan.rebuild ? table.name : st.name, &stored, error)) return false;
    const std::vector<WantedIndex> wanted = wantedIndexes(table, d);
    for (const WantedIndex& w : wanted) {
        const StoredIndex* have = nullptr;
        for (const StoredIndex& s : stored)
            if (s.name.compare(w.name, Qt::CaseInsensitive) == 0) have = &s;
        // The embedded store keeps each index's CREATE text, which must match exactly; on the
        // server a stored index passes when valid, equally unique and over as many key columns.
        const bool good = have && (d.isSqlite() ? have->sql == w.sql
                                                : have->valid && have->unique == w.unique &&
                                                      have->keyColumns == w.keyColumns);
        if (good) continue;
        // A wrong index of the wanted name is dropped before the wanted one is made.
        if (have && !execSql(m_db, u"DROP INDEX "_qs + quotedName(have->name), error)) return false;
        if (!execSql(m_db, w.sql, error)) return false;
        r.createdIndexes << w.name;
    }
    for (const StoredIndex& s : stored) {
        bool isWanted = false;
        for (const WantedIndex& w : wanted) isWanted |= s.name.compare(w.name, Qt::CaseInsensitive) == 0;
        // Stored indexes outside the layout are dropped only when programMade says so; the
        // dealer's own stay.
        if (isWanted || !programMade(table, s.name)) continue;
        if (!execSql(m_db, u"DROP INDEX "_qs + quotedName(s.name), error)) return false;
        r.droppedIndexes << s.name;
    }
    // A rebuilt table keeps its Rebuilt action even when indexes changed; only an otherwise
    // current table becomes IndexesChanged.
    if (r.action == TableUpdate::Current && (!r.createdIndexes.isEmpty() || !r.droppedIndexes.isEmpty()))
        r.action = TableUpdate::IndexesChanged;
    percent(95);
    if (!tx.commit(error)) return false;
    percent(100);
    if (report) *report = r;
    return true;
}

int StructureUpdate::clearCopiedStaffPasswords(QString* error) {
    // While Resources is empty the sales-person copy still needs them; it clears each one it copies.
    SchemaBuilder builder(m_db, m_dialect);
    // Returns 0 unless both tables exist and Resources has a row.
    if (!builder.tableExists(u"Staff"_qs) || !builder.tableExists(u"Resources"_qs)) return 0;
    QSqlQuery q(m_db);
    if (!runStatement(q, u"SELECT COUNT(*) FROM Resources"_qs, error) || !q.next()) return -1;
    if (q.value(0).toLongLong() == 0) return 0;
    // A hash left by an older copy is no secret; anything else is a password in clear. The old table
    // may have no row key: the rows are found by their value.
    QStringList plain;
    // Distinct values, so one UPDATE clears every row sharing a clear-text password.
    if (!runStatement(q,
                      u"SELECT DISTINCT Password FROM Staff WHERE Password IS NOT NULL AND Password <> ''"_qs,
                      error))
        return -1;
    while (q.next())
        if (!isPasswordHash(q.value(0).toString())) plain << q.value(0).toString();
    q.finish();
    int cleared = 0;
    for (const QString& pw : plain) {
        if (!runStatement(q, u"UPDATE Staff SET Password = NULL WHERE Password = ?"_qs, error, {pw}))
            return -1;
        // numRowsAffected may give -1 when unknown; that counts as 0.
        cleared += std::max(0, q.numRowsAffected());
    }
    return cleared;
}

int StructureUpdate::hashPlainPasswords(QString* error) {
    const QString key = m_dialect.rowKey();
    QSqlQuery q(m_db);
    // Rows are collected and the query finished first, because the same query then runs the
    // updates.
    if (!runStatement(q, QStringLiteral("SELECT %1, Password FROM Resources").arg(key), error)) return -1;
    QList<QPair<QVariant, QString>> plain;
    while (q.next()) {
        const QString pw = q.value(1).toString();
        if (!pw.isEmpty() && !isPasswordHash(pw)) plain.append({q.value(0), pw});
    }
    q.finish();
    // No transaction is opened when there is nothing to hash.
    if (plain.isEmpty()) return 0;
    Transaction tx(m_db);
    if (!tx.begin(error)) return -1;
    for (const auto& [rowKey, pw] : plain) {
        const QString hash = hashPassword(pw);
        // An empty hash ends with -1; the destructor undoes the rows already hashed.
        if (hash.isEmpty()) {
            if (error) *error = u"The password hashing library could not be started."_qs;
            return -1;
        }
        if (!runStatement(q, QStringLiteral("UPDATE Resources SET Password = ? WHERE %1 = ?").arg(key), error,
                          {hash, rowKey}))
            return -1;
    }
    if (!tx.commit(error)) return -1;
    // Counts rows, so two rows with the same password count twice.
    return int(plain.size());
}

QString StructureUpdate::newerDatabaseText(int version) {
    return QStringLiteral(
               "This database was made by a newer version of Trelvax (layout %1; this program knows layout "
               "%2 and older). It was left unchanged: update it with the newer version's Schemora.")
        .arg(version)
        .arg(kSchemaVersion);
}

StructureUpdateResult StructureUpdate::run(MaintenanceProgress* progress) {
    StructureUpdateResult res;
    // Never downgrade: a layout this program does not know would lose what it does not know.
    SchemaInspector inspect(m_db, m_dialect);
    // A negative version means the inspector failed and has set res.error.
    res.storedVersion = inspect.schemaVersion(&res.error);
    if (res.storedVersion < 0) return res;
    if (res.storedVersion > kSchemaVersion) {
        res.error = newerDatabaseText(res.storedVersion);
        return res;
    }
    const QStringList core = coreTableNames();
    const int count = int(core.size());
    if (progress) progress->overall(0, count);
    // Stops the run at the first failing table; tables reported before stay in res.tables, each
    // already committed by updateTable.
    auto step = [&](const TableDef& t) {
        TableUpdate r;
        QString error;
        if (progress) progress->tableLabel(t.fileName());
        if (!updateTable(t, &r, &error, progress)) {
            res.error = error;
            res.failedTable = t.name;
            return false;
        }
        res.tables.push_back(r);
        return true;
    };
    // The overall bar counts only the core tables, so it stays at count for the tables after them.
    for (int i = 0; i < count; ++i) {
        if (progress) progress->overall(i + 1, count);
        if (!step(*findTable(core[i]))) return res;
    }

    // Sales persons' passwords are hashed below; an older layout had no room for a hash.
    SchemaBuilder builder(m_db, m_dialect);
    // Resources is brought to the new layout before hashPlainPasswords writes hashes into it.
    if (builder.tableExists(u"Resources"_qs) && !step(*findTable(u"Resources"))) return res;
    // The planner's other tables have our own layouts, which grow like the core tables'.
    for (const char* planner : {"Events", "Tasks", "RecordIDS"}) {
        const QString name = QString::fromLatin1(planner);
        if (builder.tableExists(name) && !step(*findTable(name))) return res;
    }

    QString error;
    QString creating;
    // The callback records each table the builder names, with the Created action.
    const bool created = builder.createMissingTables(&error, [&](const QString& name) {
        creating = name;
        const TableDef* t = findTable(name);
        if (progress) progress->tableLabel(t ? t->fileName() : name);
        TableUpdate r;
        r.table = name;
        r.action = TableUpdate::Created;
        res.tables.push_back(r);
    });
    if (!created) {
        // If the last entry names the table the builder was on when it failed, it is taken back so
        // that table shows only as failedTable.
        if (!res.tables.empty() && res.tables.back().table == creating) res.tables.pop_back();
        res.error = error;
        res.failedTable = creating;
        return res;
    }

    // Runs after missing tables are made; a failure leaves the count at 0 and names Resources.
    res.passwordsHashed = hashPlainPasswords(&error);
    if (res.passwordsHashed < 0) {
        res.passwordsHashed = 0;
        res.error = error;
        res.failedTable = u"Resources"_qs;
        return res;
    }
    res.staffPasswordsCleared = clearCopiedStaffPasswords(&error);
    if (res.staffPasswordsCleared < 0) {
        res.staffPasswordsCleared = 0;
        res.error = error;
        res.failedTable = u"Staff"_qs;
        return res;
    }
    // The version is written last and only when it changed, so a run stopped earlier is repeated
    // in full next time.
    if (res.storedVersion != kSchemaVersion && !inspect.setSchemaVersion(kSchemaVersion, &error)) {
        res.error = error;
        return res;
    }
    if (progress) {
        progress->tableLabel(u"Restructure done."_qs);
        progress->overall(0, count);
        progress->tablePercent(0);
    }
    res.ok = true;
    return res;
}

}  // namespace trelvax
