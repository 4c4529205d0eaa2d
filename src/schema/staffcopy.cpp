#include "staffcopy.h"

#include <QSqlError>
#include <QSqlQuery>

#include "catalogue.h"
#include "passwordhash.h"
#include "schemabuilder.h"
#include "schemainspector.h"

namespace trelvax {

namespace {
// Longer values are cut to the field's size, as every assignment to a text field is.
QVariant fitted(const QVariant& v, const char* field) {
    if (v.isNull()) return v;
    const FieldDef* f = findTable(u"Resources")->field(QString::fromLatin1(field));
    return v.toString().left(f->size);
}
}  // namespace

StaffCopy::StaffCopy(QSqlDatabase db, Dialect dialect) : m_db(std::move(db)), m_dialect(dialect) {}

bool StaffCopy::needed(QString* error) const {
    const SchemaBuilder b(m_db, m_dialect);
    if (!b.tableExists(u"Staff"_qs) || !b.tableExists(u"Resources"_qs)) return false;
    QSqlQuery q(m_db);
    if (!q.exec(u"SELECT (SELECT COUNT(*) FROM Resources), (SELECT COUNT(*) FROM Staff)"_qs) || !q.next()) {
        if (error) *error = q.lastError().text();
        return false;
    }
    return q.value(0).toLongLong() == 0 && q.value(1).toLongLong() > 0;
}

StaffCopyResult StaffCopy::run(MaintenanceProgress* progress) {
    StaffCopyResult res;
    // Staff has no index: its order is the order the rows were entered, which the row key keeps
    // (a table made by an older program on the server may have none).
    StoredTable stored;
    SchemaInspector(m_db, m_dialect).table(u"Staff"_qs, &stored, nullptr);
    const bool keyed = m_dialect.implicitRowKey() || stored.column(m_dialect.rowKey());
    QSqlQuery staff(m_db);
    if (!staff.exec(u"SELECT SPID, SalesPerson, Password, SalesPersonEmail FROM Staff"_qs +
                    (keyed ? u" ORDER BY "_qs + m_dialect.rowKey() : QString()))) {
        res.error = staff.lastError().text();
        return res;
    }
    struct Row {
        QVariant spid, name, password, email;
    };
    QList<Row> rows;
    while (staff.next()) rows.append({staff.value(0), staff.value(1), staff.value(2), staff.value(3)});
    staff.finish();

    if (progress) progress->overall(0, int(rows.size()));
    int counter = 0;
    QSqlQuery ins(m_db);
    ins.prepare(
        u"INSERT INTO Resources (ResourceID, Description, SalesPerson, SPID, ResourceActive, Password, "
        "SalesPersonEmail) VALUES (?, ?, ?, ?, ?, ?, ?)"_qs);
    for (const Row& r : rows) {
        ++counter;
        QVariant password = r.password;
        const QString plain = r.password.toString();
        if (!plain.isEmpty() && !isPasswordHash(plain)) {
            password = hashPassword(plain);
            if (password.toString().isEmpty()) {
                res.rowErrors << r.spid.toString() +
                                     u": the password hashing library could not be started."_qs;
                continue;
            }
        }
        ins.bindValue(0, counter);
        ins.bindValue(1, fitted(r.name, "Description"));
        ins.bindValue(2, fitted(r.name, "SalesPerson"));
        ins.bindValue(3, fitted(r.spid, "SPID"));
        ins.bindValue(4, true);
        ins.bindValue(5, password);
        ins.bindValue(6, fitted(r.email, "SalesPersonEmail"));
        if (ins.exec()) {
            ++res.copied;
            // The old table kept passwords in clear; once the hash is stored they are not kept.
            if (!plain.isEmpty()) {
                QSqlQuery wipe(m_db);
                wipe.prepare(u"UPDATE Staff SET Password = NULL WHERE SPID = ? AND Password = ?"_qs);
                wipe.addBindValue(r.spid);
                wipe.addBindValue(r.password);
                wipe.exec();
            }
        } else {
            res.rowErrors << r.spid.toString() + u": "_qs + ins.lastError().text();
        }
        if (progress) progress->overall(counter, int(rows.size()));
    }

    // Recorded whatever happened above, so the store never hands out a number already used.
    res.lastResourceId = counter;
    QSqlQuery q(m_db);
    q.prepare(u"UPDATE RecordIDS SET ResourceID = ?"_qs);
    q.addBindValue(counter);
    if (!q.exec()) {
        res.error = q.lastError().text();
        return res;
    }
    if (q.numRowsAffected() == 0) {
        q.prepare(u"INSERT INTO RecordIDS (ResourceID, EventID, TaskID, ContactID) VALUES (?, 0, 0, 0)"_qs);
        q.addBindValue(counter);
        if (!q.exec()) res.error = q.lastError().text();
    }
    return res;
}

}  // namespace trelvax
