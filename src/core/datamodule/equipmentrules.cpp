/*
 * Implements the equipment-screen rules on the data module's views and the database: a
 * case-insensitive stock-number lookup that warns, stamping DateModified when a listed field
 * changes, swapping two specification lines through a parking number inside one transaction,
 * copying another machine's specification lines before the current one, and the asking-price row's
 * begin, accept and cancel steps. The views come from TTrelvaxDM (MachTB, SpecsTB, AskingTB).
 * acceptAskingPrice and cancelAskingPrice act only while the asking view is editing, which
 * beginAskingPrice sets up for a new row.
 */
#include "equipmentrules.h"

#include <QSqlQuery>

#include "database.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

bool stockNumberTaken(Database& db, const QString& stockNo, const QVariant& machId) {
    // A blank number returns before any query, so blank stock numbers never count as duplicates of
    // each other.
    if (stockNo.trimmed().isEmpty()) return false;
    // The stock-number index ignores letter case; so does the check.
    QSqlQuery q(db.sql());
    QString sql = u"SELECT MachID FROM Machine WHERE UPPER(StockNo) = UPPER(?)"_qs;
    QVariantList values = {stockNo};
    // A record not saved yet has no number of its own: every other record counts.
    if (!machId.isNull()) {
        sql += u" AND MachID <> ?"_qs;
        values << machId;
    }
    // A statement that fails to run reports the number as free; finish() releases the result set
    // before returning.
    const bool found = db.exec(q, sql, values) && q.next();
    q.finish();
    return found;
}

bool checkStockNumber(TTrelvaxDM& dm, DataView& machines) {
    // Outside editing nothing is being typed, so there is no check and no warning.
    if (!machines.isEditing()) return false;
    if (!stockNumberTaken(dm.database(), machines.asString(u"StockNo"_qs), machines.value(u"MachID"_qs)))
        return false;
    dm.ui().appMessage(QString::fromUtf16(kDuplicateStockMessage), MsgKind::Warning);
    return true;
}

const QStringList& dateModifiedFields() {
    static const QStringList fields = {u"StockNo"_qs,
                                       u"MachDescrip"_qs,
                                       u"WebGen"_qs,
                                       u"JointVenturePercent"_qs,
                                       u"SoldBy"_qs,
                                       u"User1"_qs,
                                       u"User2"_qs,
                                       u"User3"_qs,
                                       u"User4"_qs,
                                       u"PurchaseDate"_qs,
                                       u"SoldDate"_qs,
                                       u"PurchasePrice"_qs,
                                       u"DeliveryCost"_qs,
                                       u"SoldPrice"_qs,
                                       u"JointVentureWith"_qs,
                                       u"PurchasedFrom"_qs,
                                       u"SoldTo"_qs,
                                       u"DateListed"_qs,
                                       u"Location"_qs,
                                       u"Warranty"_qs};
    return fields;
}

bool stampDateModified(DataView& machines, const QString& field, bool autoUpdate, const QDate& today) {
    // Each guard returns false so the caller knows nothing was written; an unmodified record gets
    // no stamp even when the field is in the list.
    if (!autoUpdate || !machines.isEditing() || !machines.modified()) return false;
    // Field names match ignoring case, so "stockno" counts like "StockNo".
    if (!dateModifiedFields().contains(field, Qt::CaseInsensitive)) return false;
    // Already stamped today: the value is left alone and false is returned.
    if (machines.asDate(u"DateModified"_qs) == today) return false;
    return machines.setValue(u"DateModified"_qs, today);
}

// ---------------------------------------------------------------- specification lines

int specParkingNumber(Database& db, const QString& table, const QVariant& machId) {
    // A list that already reaches 2000 parks above its highest number.
    const int highest =
        db.scalar(u"SELECT MAX(Spec_No) FROM "_qs + table + u" WHERE MachID = ?"_qs, {machId}).toInt();
    // Example: a highest number of 12 gives 2000; a highest of 2000 gives 2001, so the parked line
    // never shares a number with a real one.
    return std::max(2000, highest + 1);
}

bool moveSpec(Database& db, DataView& specs, bool up) {
    if (!specs.isOpen() || specs.isEmpty() || !specs.checkBrowseMode()) return !specs.isEditing();
    const int pos = specs.position();
    const int other = up ? pos - 1 : pos + 1;
    // Moving the first line up or the last line down changes nothing and reports success.
    if (other < 0 || other >= specs.recordCount()) return true;
    const int a = specs.asInt(u"Spec_No"_qs);
    const int b = specs.valueAt(other, u"Spec_No"_qs).toInt();
    const QVariant machId = specs.value(u"MachID"_qs);
    const QString table = specs.tableName();
    const int parking = specParkingNumber(db, table, machId);

    // Each step finds its line by MachID and Spec_No rather than by position; a failed locate, set
    // or post makes the step false.
    auto renumber = [&](int from, int to) {
        return specs.locate({u"MachID"_qs, u"Spec_No"_qs}, {machId, from}) &&
               specs.setValue(u"Spec_No"_qs, to) && specs.post();
    };
    bool ok = false;
    // Controls stop showing the view's changes until enableDisplays, which runs on both the
    // success and failure paths.
    specs.disableDisplays();
    {
        // The three saves happen together or not at all.
        TransactionGuard tx(db);
        // Trace with a = 3, b = 4, parking 2000: 3 becomes 2000, 4 becomes 3, 2000 becomes 4; the
        // detour keeps two lines from holding one number at once. The chain stops at the first
        // false step and skips the commit.
        ok = tx.active() && renumber(a, parking) && renumber(b, a) && renumber(parking, b) && tx.commit();
    }
    // After a failure an unposted edit is dropped and the view is reread from the store.
    if (!ok && specs.isEditing()) specs.cancel();
    if (!ok) specs.refresh();
    // After a swap the cursor follows the moved line to its new number b; after a failure it stays
    // on a.
    specs.locate({u"MachID"_qs, u"Spec_No"_qs}, {machId, ok ? b : a});
    specs.enableDisplays();
    return ok;
}

QList<StoredSpecLine> readSpecLines(Database& db, const QString& table, const QVariant& machId) {
    QList<StoredSpecLine> lines;
    QSqlQuery q(db.sql());
    // Only columns 2 and 3 (Specification, Description) are kept; a statement that fails yields an
    // empty list.
    if (db.exec(q,
                u"SELECT DISTINCT MachID, Spec_No, Specification, Description FROM "_qs + table +
                    u" WHERE (MachID = ?) ORDER BY MachID, Spec_No, Specification, Description"_qs,
                {machId}))
        while (q.next()) lines.append({q.value(2), q.value(3)});
    q.finish();
    return lines;
}

bool insertSpecLines(DataView& specs, const QList<StoredSpecLine>& lines) {
    // No lines counts as success, without requiring browse mode.
    if (lines.isEmpty()) return true;
    if (!specs.checkBrowseMode()) return false;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        // An empty list gets its first line at the end; afterwards each line goes before the last one saved.
        const bool ok = (specs.isEmpty() ? specs.append() : specs.insert()) &&
                        specs.setValue(u"Specification"_qs, it->specification) &&
                        specs.setValue(u"Description"_qs, it->description) && specs.post();
        if (!ok) {
            // A failing line cancels its own edit and stops; lines posted before it stay in the
            // list.
            if (specs.isEditing()) specs.cancel();
            return false;
        }
    }
    return true;
}

bool copySpecsFrom(TTrelvaxDM& dm, const QVariant& sourceMachId) {
    DataView& mach = dm.MachTB();
    // The current equipment must be in browse mode, its edits posted, before lines are added to
    // it.
    if (mach.isEmpty() || !mach.checkBrowseMode()) return false;
    const QList<StoredSpecLine> lines = readSpecLines(dm.database(), u"Specs"_qs, sourceMachId);
    DataView& specs = dm.SpecsTB();
    if (!specs.isOpen()) specs.open();
    specs.disableDisplays();
    // Displays are enabled again whether or not every line was saved.
    const bool ok = insertSpecLines(specs, lines);
    specs.enableDisplays();
    return ok;
}

// ---------------------------------------------------------------- projected asking price

bool beginAskingPrice(TTrelvaxDM& dm) {
    DataView& mach = dm.MachTB();
    if (mach.isEmpty() || !mach.checkBrowseMode()) return false;
    // A machine being inserted, or one with no MachID yet, has no saved record for an asking row
    // to belong to.
    if (mach.isInserting() || mach.value(u"MachID"_qs).isNull()) return false;
    DataView& asking = dm.AskingTB();
    if (!asking.isOpen() && !asking.open()) return false;
    // The asking view is reread before testing whether the machine already has a row.
    asking.refresh();
    // The first projection of a machine starts a row; Cancel drops it again.
    if (asking.isEmpty()) return asking.append();
    return true;
}

bool acceptAskingPrice(TTrelvaxDM& dm) {
    DataView& asking = dm.AskingTB();
    // Nothing in progress: accepting changes nothing and succeeds.
    if (!asking.isEditing()) return true;
    bool changed = false;
    // changed becomes true once any of the three fields reports a modification and stays true.
    for (const char* f : {"QuotedPrice", "CommissionPercent", "ProjectedAsking"})
        changed = changed || asking.isModified(QString::fromLatin1(f));
    // A new row nobody typed into is not kept.
    if (!changed) {
        asking.cancel();
        return true;
    }
    if (!asking.post()) return false;
    if (!changed) return true;
    DataView& mach = dm.MachTB();
    // The machine's AskingPrice takes the projected value just posted and is saved; false when
    // either step fails.
    return mach.setValue(u"AskingPrice"_qs, asking.value(u"ProjectedAsking"_qs)) && mach.post();
}

void cancelAskingPrice(TTrelvaxDM& dm) {
    DataView& asking = dm.AskingTB();
    if (asking.isEditing()) asking.cancel();
}

}  // namespace trelvax
