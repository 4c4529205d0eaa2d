/*
 * Merges one contact, the removed one, into another, the kept one, inside a single transaction.
 * prepare reads both Customer rows into a ContactMergePlan. run re-reads them under a row lock and
 * refuses if either changed, then joins rows that would clash once moved and repoints each contact
 * reference to the survivor. It then carries company ids and company-name text over, writes the
 * plan's merged values into the survivor and deletes the removed row last. m_moved and m_joined
 * gather counts for the summary and are cleared when run fails. mergeContacts is the user's path:
 * confirm, save pending edits, run, refresh the views and report.
 */
#include "contactmerge.h"

#include <QSqlQuery>

#include "catalogue.h"
#include "contactreferences.h"
#include "database.h"
#include "sqlvalue.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
bool hasColumn(Database& db, const QString& table, const QString& field) {
    // Checked against the database's real columns, case-insensitively, so catalogue fields or
    // references the database lacks are skipped rather than failing the SQL.
    return db.tableColumns(table).contains(field, Qt::CaseInsensitive);
}

// The fields of a table the database really has, in record order.
QList<const FieldDef*> storedFields(Database& db, const QString& table) {
    QList<const FieldDef*> out;
    // An unknown table gives an empty list.
    if (const TableDef* t = findTable(table))
        for (const FieldDef& f : t->fields)
            if (hasColumn(db, table, f.name)) out << &f;
    return out;
}

bool emptyValue(const QVariant& v) {
    // Null and blank or whitespace-only text count as empty; zero numbers and false do not.
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

QString lineBreakOf(const QString& text) {
    // The memo join keeps the line-break style already in the survivor's text.
    return text.contains(u"\r\n") ? u"\r\n"_qs : u"\n"_qs;
}

QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks << u"?"_qs;
    // For n = 3 this gives "?, ?, ?", so IN lists are always bound values.
    return marks.join(u", "_qs);
}
}  // namespace

QString ContactMerge::failure() const {
    return u"The contacts could not be merged; nothing was changed. "_qs + m_db.lastError().message;
}

bool ContactMerge::exec(const QString& sql, const QVariantList& values, int* rows) {
    QSqlQuery q(m_db.sql());
    if (!m_db.exec(q, sql, values)) return false;
    // rows is optional; when given it receives the affected-row count.
    if (rows) *rows = q.numRowsAffected();
    return true;
}

std::optional<QVariantMap> ContactMerge::readContact(int id, bool lock) {
    const QList<const FieldDef*> fields = storedFields(m_db, u"Customer"_qs);
    QStringList cols;
    for (const FieldDef* f : fields) cols << m_db.dialect().ident(f->name);
    QSqlQuery q(m_db.sql());
    // With lock set, the dialect's row-locking suffix is appended; run uses this inside its
    // transaction. No row and a failed query both give nullopt, and callers tell them apart by
    // lastError().code.
    if (!m_db.exec(q,
                   u"SELECT "_qs + cols.join(u", "_qs) + u" FROM Customer WHERE CustID = ?"_qs +
                       (lock ? m_db.dialect().lockRowsSuffix() : QString()),
                   {id}) ||
        !q.next())
        return std::nullopt;
    QVariantMap row;
    for (int i = 0; i < fields.size(); ++i)
        row.insert(fields[i]->name, fromStore(fields[i]->type, q.value(i)));
    return row;
}

std::optional<ContactMergePlan> ContactMerge::prepare(int keepId, int removeId, QString* error) {
    if (keepId == removeId) {
        *error = u"A contact cannot be merged with itself."_qs;
        return std::nullopt;
    }
    std::optional<QVariantMap> rows[2];
    const int ids[2] = {keepId, removeId};
    for (int i = 0; i < 2; ++i) {
        rows[i] = readContact(ids[i], false);
        // error is written without a null check, so callers must pass one. A missing row with no
        // recorded error is reported as "no such contact".
        if (!rows[i]) {
            *error = m_db.lastError().code == StoreError::None
                         ? QStringLiteral("There is no contact %1.").arg(ids[i])
                         : m_db.lastError().message;
            return std::nullopt;
        }
    }
    QStringList fields;
    for (const FieldDef* f : storedFields(m_db, u"Customer"_qs)) fields << f->name;
    return ContactMergePlan(keepId, *rows[0], removeId, *rows[1], fields);
}

QList<QPair<QString, int>> ContactMerge::pointingAt(int contactId) {
    QList<QPair<QString, int>> out;
    for (const ContactReference& ref : contactReferences()) {
        // Only references whose table has the contact column are counted, and only non-zero counts
        // are listed.
        if (!hasColumn(m_db, ref.table, ref.contactField)) continue;
        const int rows =
            m_db.scalar(
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(ref.table, ref.contactField),
                    {contactId})
                .toInt();
        if (rows > 0) out.append({ref.what, rows});
    }
    return out;
}

bool ContactMerge::joinCodes(const QString& table, const QString& codeField, const ContactMergePlan& plan) {
    int rows = 0;
    // Deletes the removed contact's codes that the survivor already has: if both have SIC 1234 and
    // the removed one also has 5678, only its 1234 row goes, and 5678 is left for the repointing.
    if (!exec(QStringLiteral("DELETE FROM %1 WHERE CustID = ? AND %2 IN (SELECT %2 FROM %1 WHERE CustID = ?)")
                  .arg(table, codeField),
              {plan.removeId(), plan.keepId()}, &rows))
        return false;
    // Each deleted duplicate counts as a joined row in the summary.
    m_joined += rows;
    return true;
}

bool ContactMerge::joinTwins(const QString& table, const QStringList& keyFields,
                             const ContactMergePlan& plan) {
    // Rows the unique key would refuse once moved: the survivor keeps its row, fills its empty
    // fields from the twin and adds the twin's memo text.
    const QString rk = m_db.dialect().rowKey();
    QStringList same;
    for (const QString& k : keyFields) same << QStringLiteral("k.%1 = r.%1").arg(m_db.dialect().ident(k));
    QSqlQuery q(m_db.sql());
    // Pairs each removed-contact row with the survivor row equal to it on every key field, by the
    // dialect's row key.
    if (!m_db.exec(
            q,
            QStringLiteral("SELECT r.%1, k.%1 FROM %2 r JOIN %2 k ON k.CustID = ? AND %3 WHERE r.CustID = ?")
                .arg(rk, table, same.join(u" AND "_qs)),
            {plan.keepId(), plan.removeId()}))
        return false;
    QList<QPair<qint64, qint64>> twins;
    while (q.next()) twins.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    // The pairs are collected first and the query finished before more statements run on the same
    // connection.
    q.finish();

    QList<const FieldDef*> fields;
    for (const FieldDef* f : storedFields(m_db, table))
        if (f->name != u"CustID" && !keyFields.contains(f->name)) fields << f;
    QStringList cols;
    for (const FieldDef* f : fields) cols << m_db.dialect().ident(f->name);
    const QString select =
        u"SELECT "_qs + cols.join(u", "_qs) + u" FROM "_qs + table + u" WHERE "_qs + rk + u" = ?"_qs;
    for (const auto& [removeKey, keepKey] : std::as_const(twins)) {
        QSqlQuery r(m_db.sql()), k(m_db.sql());
        if (!m_db.exec(r, select, {removeKey}) || !r.next() || !m_db.exec(k, select, {keepKey}) || !k.next())
            return false;
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < fields.size(); ++i) {
            const FieldDef& f = *fields[i];
            const QVariant kv = fromStore(f.type, k.value(i)), rv = fromStore(f.type, r.value(i));
            QVariant v;
            // The survivor's empty field takes the twin's value, and two different non-empty memos
            // are joined, such as "A\r\nB" and "C" giving "A\r\nB\r\nC". Otherwise the survivor's
            // value stays.
            if (emptyValue(kv) && !emptyValue(rv))
                v = rv;
            else if (f.type == FieldType::Memo && !emptyValue(kv) && !emptyValue(rv) && kv != rv)
                v = kv.toString() + lineBreakOf(kv.toString()) + rv.toString();
            if (v.isNull()) continue;
            sets << m_db.dialect().ident(f.name) + u" = ?"_qs;
            values << toStore(f.type, v, m_db.dialect());
        }
        r.finish();
        k.finish();
        // The update runs only when something was filled; the twin row is deleted and counted
        // either way.
        if (!sets.isEmpty() &&
            !exec(u"UPDATE "_qs + table + u" SET "_qs + sets.join(u", "_qs) + u" WHERE "_qs + rk + u" = ?"_qs,
                  values << keepKey))
            return false;
        if (!exec(u"DELETE FROM "_qs + table + u" WHERE "_qs + rk + u" = ?"_qs, {removeKey})) return false;
        ++m_joined;
    }
    return true;
}

bool ContactMerge::followCompany(const ContactMergePlan& plan) {
    // Rows that carried either contact's company carry the survivor's.
    const int company = plan.value(u"CompID"_qs).toInt();
    // Zero means the survivor has no company, and nothing is rewritten.
    if (company == 0) return true;
    QVariantList old;
    for (const QVariantMap* row : {&plan.keepRow(), &plan.removeRow()}) {
        const int c = row->value(u"CompID"_qs).toInt();
        // Collects each other company id of the two contacts once: with keep 7 and removed 9 and
        // the plan choosing 7, old is [9].
        if (c != 0 && c != company && !old.contains(c)) old << c;
    }
    if (old.isEmpty()) return true;
    for (const ContactReference& ref : contactReferences()) {
        if (ref.companyField.isEmpty() || !hasColumn(m_db, ref.table, ref.companyField) ||
            !hasColumn(m_db, ref.table, ref.contactField))
            continue;
        // run calls this after the references were repointed, so "contact = keepId" also covers
        // the rows that came from the removed contact.
        if (!exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %2 IN (%4)")
                      .arg(ref.table, ref.companyField, ref.contactField, placeholders(old.size())),
                  QVariantList{company, plan.keepId()} + old))
            return false;
    }
    return true;
}

bool ContactMerge::followCompanyNames(const ContactMergePlan& plan) {
    // Equipment keeps the company name of the contact it was bought from, sold to or shared with
    // as text; where that text is a name the contacts no longer carry, it takes the survivor's.
    const QString name = plan.value(u"CompanyName"_qs).toString().trimmed();
    // An empty surviving name leaves the text fields as they are.
    if (name.isEmpty()) return true;
    QVariantList old;
    for (const QVariantMap* row : {&plan.keepRow(), &plan.removeRow()}) {
        const QString n = row->value(u"CompanyName"_qs).toString().trimmed();
        // Names are kept lower-case and trimmed to match the lower(trim()) comparison in the SQL.
        if (!n.isEmpty() && n != name && !old.contains(n.toLower())) old << n.toLower();
    }
    if (old.isEmpty()) return true;
    const TableDef* machine = findTable(u"Machine");
    for (const QString& table : {u"Machine"_qs, u"MachSold"_qs}) {
        const struct {
            const char* text;
            const char* contact;
        } copies[] = {{"PurchasedFrom", "CustMachID"}, {"SoldTo", "CustSoldID"}};
        for (const auto& c : copies) {
            const QString text = QString::fromLatin1(c.text), contact = QString::fromLatin1(c.contact);
            if (!hasColumn(m_db, table, text) || !hasColumn(m_db, table, contact)) continue;
            // The name is cut to the size the catalogue gives the Machine field, and that length
            // is used for MachSold too. Only rows tied to the survivor through the matching
            // contact column change.
            if (!exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND lower(trim(%2)) IN (%4)")
                          .arg(table, text, contact, placeholders(old.size())),
                      QVariantList{name.left(machine->field(text)->size), plan.keepId()} + old))
                return false;
        }
    }
    // JointVentureWith is not tied to a contact, so it is renamed in every row, but only when no
    // third contact still uses the old name.
    for (const QVariant& n : std::as_const(old)) {
        bool ok = false;
        const int others = m_db.scalar(
                                   u"SELECT COUNT(*) FROM Customer WHERE CustID NOT IN (?, ?) AND "
                                   "lower(trim(CompanyName)) = ?"_qs,
                                   {plan.keepId(), plan.removeId(), n}, &ok)
                               .toInt();
        // A failed count aborts the merge rather than being read as zero.
        if (!ok) return false;
        if (others > 0) continue;  // another contact still trades under that name
        for (const QString& table : {u"Machine"_qs, u"MachSold"_qs}) {
            if (!hasColumn(m_db, table, u"JointVentureWith"_qs)) continue;
            if (!exec(u"UPDATE "_qs + table +
                          u" SET JointVentureWith = ? WHERE lower(trim(JointVentureWith)) = ?"_qs,
                      {name.left(machine->field(u"JointVentureWith")->size), n}))
                return false;
        }
    }
    return true;
}

bool ContactMerge::writeSurvivor(const ContactMergePlan& plan, const QDate& today) {
    const TableDef& customer = *findTable(u"Customer");
    QStringList sets;
    QVariantList values;
    for (const QString& name : plan.fields()) {
        // Notes come from survivingNotes(today); each other value is the plan's choice, coerced to
        // the field.
        const FieldDef& f = *customer.field(name);
        const QVariant v =
            coerce(f, name == u"Notes" ? QVariant(plan.survivingNotes(today)) : plan.value(name));
        // Only values that differ from the survivor's row as read are written.
        if (sameValue(v, plan.keepRow().value(name))) continue;
        sets << m_db.dialect().ident(f.name) + u" = ?"_qs;
        values << toStore(f.type, v, m_db.dialect());
    }
    // Nothing differs, so success comes without any UPDATE.
    if (sets.isEmpty()) return true;
    int rows = 0;
    // Exactly one row must change; any other count fails the merge.
    return exec(u"UPDATE Customer SET "_qs + sets.join(u", "_qs) + u" WHERE CustID = ?"_qs,
                values << plan.keepId(), &rows) &&
           rows == 1;
}

bool ContactMerge::run(const ContactMergePlan& plan, const QDate& today, QString* error) {
    // The counts are reset so that a second run on the same object reports only its own merge.
    m_moved.clear();
    m_joined = 0;
    TransactionGuard tx(m_db, true);
    if (!tx.active()) {
        *error = failure();
        return false;
    }
    // Nobody may have changed either contact since the plan was read.
    for (const auto& [id, seen] :
         {qMakePair(plan.keepId(), &plan.keepRow()), qMakePair(plan.removeId(), &plan.removeRow())}) {
        const std::optional<QVariantMap> now = readContact(id, true);
        if (!now) {
            *error = m_db.lastError().code == StoreError::None
                         ? QStringLiteral("Contact %1 no longer exists; nothing was merged.").arg(id)
                         : failure();
            return false;
        }
        for (auto it = seen->cbegin(); it != seen->cend(); ++it)
            if (!sameValue(now->value(it.key()), it.value())) {
                *error = QStringLiteral(
                             "Contact %1 was changed on another workstation while the merge was being "
                             "prepared; nothing was merged. Open the merge again.")
                             .arg(id);
                return false;
            }
    }
    // The joins run before the repointing, because once moved the twin rows would collide on their
    // unique keys.
    bool ok = joinCodes(u"CustSics"_qs, u"SICCode"_qs, plan) &&
              joinCodes(u"CustMUsed"_qs, u"MUCode"_qs, plan) &&
              joinTwins(u"Quotes"_qs, {u"MachID"_qs, u"DocFileName"_qs}, plan) &&
              joinTwins(u"Wanted"_qs, {u"Date"_qs, u"Description"_qs}, plan);
    // Stops at the first failed update; references with rows moved are listed for the summary.
    for (const ContactReference& ref : contactReferences()) {
        if (!ok) break;
        if (!hasColumn(m_db, ref.table, ref.contactField)) continue;
        int rows = 0;
        ok = exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(ref.table, ref.contactField),
                  {plan.keepId(), plan.removeId()}, &rows);
        if (ok && rows > 0) m_moved.append({ref.what, rows});
    }
    // Company ids and names follow only after every reference points at the survivor, and the
    // survivor's row is written before the removed row is deleted.
    ok = ok && followCompany(plan) && followCompanyNames(plan) && writeSurvivor(plan, today);
    // The removed contact's row goes last, when nothing points at it any more.
    int removed = 0;
    // The delete must remove exactly one row.
    ok = ok && exec(u"DELETE FROM Customer WHERE CustID = ?"_qs, {plan.removeId()}, &removed) && removed == 1;
    // On any failure the transaction is not committed, and the counts are cleared so moved() and
    // joined() report nothing.
    if (!ok || !tx.commit()) {
        *error = failure();
        m_moved.clear();
        m_joined = 0;
        return false;
    }
    return true;
}

bool savePendingEdits(TTrelvaxDM& dm) {
    for (DataView* v : dm.views())
        if (v->isEditing() && !v->checkBrowseMode()) return false;
    return true;
}

bool mergeContacts(TTrelvaxDM& dm, const ContactMergePlan& plan) {
    Ui& ui = dm.ui();
    // Both descriptions are taken from the plan's rows as read, before anything changes.
    const QString removed = ContactMergePlan::describe(plan.removeRow());
    const QString kept = ContactMergePlan::describe(plan.keepRow());
    // Anything but OK returns false with nothing changed.
    if (ui.appMessage(
            QStringLiteral("Merge contact %1 (%2) into contact %3 (%4)? Contact %1 is removed; this cannot "
                           "be undone.")
                .arg(plan.removeId())
                .arg(removed)
                .arg(plan.keepId())
                .arg(kept),
            MsgKind::OkCancel) != MsgButton::Ok)
        return false;
    // If a saved edit touched either contact, run then finds the row changed and refuses.
    if (!savePendingEdits(dm)) {
        ui.appMessage(u"The contacts were not merged: a change in progress could not be saved."_qs,
                      MsgKind::Warning);
        return false;
    }
    QString summary;
    {
        // The busy cursor and the merge object live only in this block, so the cursor is gone
        // before the summary message appears.
        BusyCursor busy(ui);
        ContactMerge merge(dm.database());
        QString error;
        if (!merge.run(plan, QDate::currentDate(), &error)) {
            ui.appMessage(error, MsgKind::Error);
            return false;
        }
        // Every open view is refreshed, so none still shows the removed contact, and the contact
        // table moves to the survivor.
        for (DataView* v : dm.views())
            if (v->isOpen()) v->refresh();
        dm.CustTB().locate(u"CustID"_qs, plan.keepId());
        QStringList moved;
        // Each entry reads as the row count, a blank, then the reference's what text.
        for (const auto& [what, rows] : merge.moved()) moved << QStringLiteral("%1 %2").arg(rows).arg(what);
        summary =
            QStringLiteral("Contact %1 was merged into contact %2.").arg(plan.removeId()).arg(plan.keepId());
        if (!moved.isEmpty()) summary += u" Moved: "_qs + moved.join(u", "_qs) + u'.';
        if (merge.joined() > 0)
            summary +=
                QStringLiteral(" %1 rows that both contacts had were joined into one.").arg(merge.joined());
    }
    ui.appMessage(summary, MsgKind::Information);
    return true;
}

}  // namespace trelvax
