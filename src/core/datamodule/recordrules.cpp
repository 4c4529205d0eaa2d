/*
 * Installs the data module's record rules as event handlers on its views. The rules cover defaults
 * for new rows, copying from the previous record, drawn numbers, cascade deletes, cleanup of
 * files, moves between inventory and history, and line and document amounts. Several handlers pass
 * state to a later handler through members: the drawn counters, the previous record, the next line
 * number and the deleted names. Each such pair relies on the view firing its before handler ahead
 * of its after handler. Each handler is assigned outright, so it replaces whatever the same event
 * held before.
 */
#include "recordrules.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "counters.h"
#include "equipmentrules.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
QDate today() {
    return QDate::currentDate();
}

// A value from the database used as one file-name part: no way out of its folder.
bool plainName(const QString& name) {
    // Empty names, "." and ".." are refused as well as path separators, so a stored value cannot
    // name the folder itself or its parent.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}
}  // namespace

RecordRules::RecordRules(TTrelvaxDM& dm) : m_dm(dm) {}

// Anything that chains onto these handlers, as the match watch does, must be set up after this
// call, or the assignments here would overwrite it.
void RecordRules::attach() {
    attachContacts();
    attachCorrespondence();
    attachEquipment();
    attachForSale();
    attachNumbering();
    attachDocuments();
    attachCodeLists();
}

// Runs one parameterised statement on the data module's connection; the delete chains below stop
// at the first false.
bool RecordRules::execDelete(const QString& sql, const QVariantList& values) {
    QSqlQuery q(m_dm.database().sql());
    return m_dm.database().exec(q, sql, values);
}

// ---------------------------------------------------------------- contacts and correspondence

void RecordRules::attachContacts() {
    DataView& cust = m_dm.CustTB();
    // The row that is current before the insert is remembered so that afterInsert can offer to
    // copy it.
    cust.events().beforeInsert = [this](DataView& v) {
        m_prevContact.empty = v.isEmpty();
        m_prevContact.custId = v.asInt(u"CustID"_qs);
        m_prevContact.company = v.asString(u"CompanyName"_qs);
        return true;
    };
    cust.events().afterInsert = [this](DataView& v) {
        // Nothing is asked during bulk inserts or when there was no previous contact. The copy is
        // read from the database by the remembered CustID, because the view now shows the new row.
        if (!m_dm.bulkInsert() && !m_prevContact.empty &&
            m_dm.ui().ask(u"Copy info from "_qs + m_prevContact.company + u" to new record?"_qs,
                          MsgIcon::Question, MsgButtons::YesNo) == MsgButton::Yes) {
            static const char* const fields[] = {
                "CompanyName", "Division", "Address1",     "Address2",         "Address3",
                "City",        "State",    "Zip",          "Country",          "Phone",
                "Fax",         "CompID",   "CustomerSICs", "CustomerMachUsed", "CustomerMfgUsed",
                "Products"};
            QStringList cols;
            for (const char* f : fields) cols << QString::fromLatin1(f);
            QSqlQuery q(m_dm.database().sql());
            if (m_dm.database().exec(
                    q, u"SELECT "_qs + cols.join(u", "_qs) + u" FROM Customer WHERE CustID = ?"_qs,
                    {m_prevContact.custId}) &&
                q.next()) {
                for (int i = 0; i < cols.size(); ++i) v.setValue(cols[i], q.value(i));
            }
            // The query is finished before the view posts, so it holds no result set while the
            // view writes.
            q.finish();
            if (v.post()) Q_EMIT m_dm.showDetailTab(u"Contacts"_qs, u"CompanyName"_qs);
        }
        // Each new contact gets the current sales person as ListedBy, whether or not the copy was
        // taken.
        v.setValue(u"ListedBy"_qs, m_dm.currentSalesPerson().id);
        v.post();
    };
    // This rule asks before a contact is deleted: nobody asks before it.
    cust.setProperty("confirmsDelete", true);
    cust.events().beforeDelete = [this](DataView& v) {
        if (m_dm.ui().appMessage(u"Are you absolutely sure you want to delete this contact?"_qs,
                                 MsgKind::OkCancel) != MsgButton::Ok)
            return false;
        const QVariant id = v.value(u"CustID"_qs);
        // Child rows go first, in this order, and the first delete that fails returns false, so
        // the contact itself stays. Only open wanteds are removed; fulfilled ones remain.
        return execDelete(u"DELETE FROM Quotes WHERE CustID = ?"_qs, {id}) &&
               execDelete(u"DELETE FROM CustSics WHERE CustID = ?"_qs, {id}) &&
               execDelete(u"DELETE FROM CustMUsed WHERE CustID = ?"_qs, {id}) &&
               execDelete(u"DELETE FROM Wanted WHERE CustID = ? AND Fulfilled = 'N'"_qs, {id});
    };
}

void RecordRules::attachCorrespondence() {
    DataView& comm = m_dm.CommTB();
    // Each new quote takes the current sales person, today as its date and a callback
    // CallbackIncrement days ahead; an increment of 7 gives a callback a week out.
    auto stampQuote = [this](DataView& v) {
        v.setValue(u"SalesPerson"_qs, m_dm.currentSalesPerson().name);
        v.setValue(u"QuoteDate"_qs, today());
        v.setValue(u"CallBack"_qs, today().addDays(m_dm.CallbackIncrement()));
    };
    comm.events().onNewRecord = stampQuote;
    comm.events().beforeInsert = [this](DataView&) {
        // Writing to a contact counts as contacting them.
        if (m_dm.updateCallback() && !m_dm.CustTB().isEmpty()) {
            DataView& cust = m_dm.CustTB();
            cust.setValue(u"LastContact"_qs, today());
            cust.setValue(u"NextContact"_qs, today().addDays(m_dm.CallbackIncrement()));
            cust.post();
        }
        return true;
    };
    comm.events().beforeDelete = [this](DataView& v) {
        // The file name is read now because the row is gone by afterDelete.
        m_deletedDoc = v.asString(u"DocFileName"_qs);
        return true;
    };
    comm.events().afterDelete = [this](DataView&) {
        // An empty name or one with a path part is skipped, so only a file directly inside
        // data/Docs is removed.
        if (!plainName(m_deletedDoc)) return;
        const QString path = m_dm.home().path(u"data/Docs/"_qs + m_deletedDoc);
        if (QFile::exists(path)) QFile::remove(path);
    };

    DataView& rows = m_dm.Mny2MnySQL();
    rows.events().onNewRecord = [this](DataView& v) {
        // The new row is tied to whichever record is master: the current contact or the current
        // machine.
        if (m_dm.MasterIsContacts())
            v.setValue(u"CustID"_qs, m_dm.CustTB().value(u"CustID"_qs));
        else
            v.setValue(u"MachID"_qs, m_dm.MachTB().value(u"MachID"_qs));
        v.setValue(u"SalesPerson"_qs, m_dm.currentSalesPerson().name);
        v.setValue(u"QuoteDate"_qs, today());
        v.setValue(u"CallBack"_qs, today().addDays(m_dm.CallbackIncrement()));
    };
    // The signal is emitted only when machines are master.
    auto clearContact = [this](DataView&) {
        if (!m_dm.MasterIsContacts()) Q_EMIT m_dm.quoteContactCleared();
    };
    rows.events().afterInsert = clearContact;
    rows.events().afterDelete = clearContact;

    m_dm.QuotesSQL().events().afterInsert = [this](DataView& v) {
        // Rows cannot be added to this query: the just-inserted row is cancelled and the user is
        // told.
        v.cancel();
        m_dm.ui().appMessage(u"You cannot insert activities."_qs, MsgKind::Information);
    };
}

// ---------------------------------------------------------------- equipment

bool RecordRules::equipmentBeforeInsert(DataView& v) {
    // Inserts are refused while history is shown. With automatic stock numbers, a counter value is
    // drawn before the row exists, and a failed draw refuses the insert. m_stockDraw stays true
    // until afterInsert, so onFieldChange does not ask about a stock number the rule sets itself.
    if (m_dm.historyShown()) {
        m_dm.ui().appMessage(u"You cannot insert equipment into history."_qs, MsgKind::Warning);
        return false;
    }
    m_stockDraw = true;
    m_drawnStock.reset();
    if (m_dm.autoStockNumbers()) {
        m_drawnStock = drawCounter(m_dm.database(), m_dm.ui(), Counter::StockNo);
        if (!m_drawnStock) {
            m_stockDraw = false;
            return false;
        }
    }
    // The current machine is remembered for the copy offer made in afterInsert.
    m_prevEquipment.empty = v.isEmpty();
    m_prevEquipment.machId = v.asInt(u"MachID"_qs);
    m_prevEquipment.stockNo = v.asString(u"StockNo"_qs);
    return true;
}

void RecordRules::copyEquipmentInfo(DataView& v) {
    static const char* const fields[] = {"MachDescrip", "MCode",        "Category",
                                         "SubCategory", "SubCatSort",   "IndepthDescrip",
                                         "EquipedWith", "Manufacturer", "Model"};
    QStringList cols;
    for (const char* f : fields) cols << QString::fromLatin1(f);
    QSqlQuery q(m_dm.database().sql());
    if (m_dm.database().exec(q, u"SELECT "_qs + cols.join(u", "_qs) + u" FROM Machine WHERE MachID = ?"_qs,
                             {m_prevEquipment.machId}) &&
        q.next())
        for (int i = 0; i < cols.size(); ++i) v.setValue(cols[i], q.value(i));
    q.finish();
    // When the new machine cannot be posted, no specs are copied.
    if (!v.post()) return;
    // The new machine gets the same specification lines, numbered afresh.
    QList<QPair<QVariant, QVariant>> specs;
    if (m_dm.database().exec(
            q, u"SELECT Specification, Description FROM Specs WHERE MachID = ? ORDER BY Spec_No"_qs,
            {m_prevEquipment.machId}))
        while (q.next()) specs.append({q.value(0), q.value(1)});
    q.finish();
    DataView& sp = m_dm.SpecsTB();
    // Each append takes its Spec_No from the spec numbering rule. A failed append or post stops
    // the copy, and bulk mode is ended either way.
    m_dm.beginBulkInsert();
    for (const auto& [spec, descr] : specs) {
        if (!sp.append()) break;
        sp.setValue(u"Specification"_qs, spec);
        sp.setValue(u"Description"_qs, descr);
        if (!sp.post()) break;
    }
    m_dm.endBulkInsert();
    Q_EMIT m_dm.showDetailTab(u"Equipment"_qs, u"StockNo"_qs);
}

void RecordRules::deleteEquipmentFiles(const QString& stock, const QString& category, bool askPhotos) {
    const Home& home = m_dm.home();
    // The web page is removed only when both the category and the stock number are plain names.
    if (plainName(category) && plainName(stock)) {
        const QString page = home.path(u"html/"_qs + category + u'/' + stock + u".htm"_qs);
        if (QFile::exists(page)) QFile::remove(page);
    }
    // Photos are offered for deletion only when the caller asks for it, the stock number is a
    // plain name and the main photo exists, and only after the user confirms.
    if (!askPhotos || !plainName(stock) || !QFile::exists(home.path(u"html/photos/"_qs + stock + u".jpg"_qs)))
        return;
    if (m_dm.ui().appMessage(u"Do you want to delete all the photos?"_qs, MsgKind::OkCancel) != MsgButton::Ok)
        return;
    QStringList files = {u"html/photos/"_qs + stock + u".jpg"_qs,
                         u"html/photos_th/th_"_qs + stock + u".jpg"_qs,
                         u"html/photos/bg_"_qs + stock + u".jpg"_qs};
    // Numbered photos 1 to 99 are listed in each of the three forms, and each listed path is
    // removed whether or not it exists.
    for (int n = 99; n >= 1; --n) {
        const QString s = stock + u'_' + QString::number(n) + u".jpg"_qs;
        files << u"html/photos/"_qs + s << u"html/photos/bg_"_qs + s << u"html/photos_th/th_"_qs + s;
    }
    for (const QString& f : files) QFile::remove(home.path(f));
}

void RecordRules::attachEquipment() {
    DataView& mach = m_dm.MachTB();
    // The for-sale view shares this insert rule.
    mach.events().beforeInsert = [this](DataView& v) { return equipmentBeforeInsert(v); };
    mach.events().onNewRecord = [](DataView& v) { v.setValue(u"DateListed"_qs, today()); };
    mach.events().afterInsert = [this](DataView& v) {
        // When edits are not interactive, the rule only clears the draw flag: no prompt, no stock
        // number and no ListedBy.
        if (!m_dm.InteractiveEdits()) {
            m_stockDraw = false;
            return;
        }
        if (!m_dm.bulkInsert() && !m_prevEquipment.empty &&
            m_dm.ui().ask(u"Copy info from "_qs + m_prevEquipment.stockNo + u" to new record?"_qs,
                          MsgIcon::Question, MsgButtons::YesNo) == MsgButton::Yes)
            copyEquipmentInfo(v);
        // The drawn number replaces any stock number that the copy brought in.
        if (m_dm.autoStockNumbers() && m_drawnStock) {
            v.setValue(u"StockNo"_qs, QString::number(*m_drawnStock));
            v.post();
        }
        m_stockDraw = false;
        v.setValue(u"ListedBy"_qs, m_dm.currentSalesPerson().id);
        v.post();
    };
    mach.events().onFieldChange = [this](DataView& v, const QString& field) {
        // No stamping and no prompts while a move is in progress.
        if (m_moving) return;
        stampDateModified(v, field, m_dm.updateCallback());
        if (field == u"StockNo") {
            // The user is asked only when editing an existing row whose old stock number was
            // non-empty and differs from the new one; Cancel writes the old number back.
            if (m_stockDraw || v.state() != ViewState::Edit) return;
            const QVariant old = v.oldValue(u"StockNo"_qs);
            if (old.isNull() || old.toString().isEmpty() || old.toString() == v.asString(u"StockNo"_qs))
                return;
            if (m_dm.ui().appMessage(u"Do you want to keep the changes to the Stock Number?"_qs,
                                     MsgKind::OkCancel) != MsgButton::Ok)
                v.setValue(u"StockNo"_qs, old);
        } else if (field == u"Status") {
            const QString status = v.asString(u"Status"_qs);
            // In inventory, S or R offers a move to history. In history, any status other than S
            // offers a move back, so R also returns the machine to inventory.
            if (!m_dm.historyShown() && (status == u"S" || status == u"R"))
                moveToHistory();
            else if (m_dm.historyShown() && status != u"S")
                moveToInventory();
        }
    };
    mach.events().beforeDelete = [this](DataView& v) {
        // Child rows are deleted only when edits are interactive; the move deletes the row with
        // them off, so its quotes, specs and costs remain.
        if (m_dm.InteractiveEdits()) {
            const QVariant id = v.value(u"MachID"_qs);
            if (!execDelete(u"DELETE FROM Quotes WHERE MachID = ?"_qs, {id}) ||
                !execDelete(u"DELETE FROM Specs WHERE MachID = ?"_qs, {id}) ||
                !execDelete(u"DELETE FROM Costs WHERE MachID = ?"_qs, {id}))
                return false;
        }
        // Kept for afterDelete, when the row is gone.
        m_deletedStock = v.asString(u"StockNo"_qs);
        m_deletedCategory = v.asString(u"Category"_qs);
        return true;
    };
    mach.events().afterDelete = [this](DataView&) {
        // A delete that is not interactive offers no photo deletion, but the web page is still
        // removed.
        deleteEquipmentFiles(m_deletedStock, m_deletedCategory, m_dm.InteractiveEdits());
    };

    // The equipment view's totals follow its job costs.
    auto refreshEquipment = [this](DataView&) {
        DataView& m = m_dm.MachTB();
        // Skipped while the machine is being edited, so the pending edit is left alone.
        if (m.isEditing()) return;
        m.disableDisplays();
        m.refresh();
        m.enableDisplays();
    };
    m_dm.CostsTB().events().afterPost = refreshEquipment;
    m_dm.CostsTB().events().afterDelete = refreshEquipment;
}

void RecordRules::attachForSale() {
    DataView& fs = m_dm.CForSaleTB();
    // For-sale rows draw stock numbers the same way as equipment and are refused in history.
    fs.events().beforeInsert = [this](DataView& v) { return equipmentBeforeInsert(v); };
    fs.events().onNewRecord = [](DataView& v) { v.setValue(u"DateListed"_qs, today()); };
    fs.events().afterInsert = [this](DataView& v) {
        v.setValue(u"ListedBy"_qs, m_dm.currentSalesPerson().id);
        // PurchasedFrom takes the current contact's company, and Status is set to B.
        v.setValue(u"PurchasedFrom"_qs, m_dm.CustTB().value(u"CompanyName"_qs));
        v.setValue(u"Status"_qs, u"B"_qs);
        if (m_dm.autoStockNumbers() && m_drawnStock)
            v.setValue(u"StockNo"_qs, QString::number(*m_drawnStock));
        m_stockDraw = false;
        v.post();
    };
    fs.setProperty("confirmsDelete", true);
    // Always refused; confirmsDelete is set so that this warning is the only message.
    fs.events().beforeDelete = [this](DataView&) {
        m_dm.ui().appMessage(u"Please delete equipment from the equipment tab."_qs, MsgKind::Warning);
        return false;
    };
}

bool RecordRules::moveToHistory() {
    return move(true);
}
bool RecordRules::moveToInventory() {
    return move(false);
}

// Copies the current machine row into the sold or active table and deletes it from the machine
// view in one transaction. Interactive edits are off and m_moving is set during the move, so the
// equipment rules stay out of it. Both views' post error handlers are swapped for ones that just
// fail, so the final message is the only report. Everything is restored whether or not the move
// worked.
bool RecordRules::move(bool toHistory) {
    DataView& mach = m_dm.MachTB();
    Ui& ui = m_dm.ui();
    if (ui.appMessage(toHistory ? u"Copy to history?"_qs : u"Copy to active inventory?"_qs,
                      MsgKind::OkCancel) != MsgButton::Ok)
        return false;
    DataView& target = toHistory ? m_dm.MachSoldTB() : m_dm.MachineTB();
    m_dm.setInteractiveEdits(false);
    m_moving = true;
    // Errors of the move are reported once, by the move.
    auto saved = std::pair{mach.events().onPostError, target.events().onPostError};
    mach.events().onPostError =
        target.events().onPostError = [](DataView&, const StoreError&) { return PostErrorAction::Fail; };
    bool ok = false;
    {
        // The copy and the delete succeed together or not at all: the row is never in both tables
        // or in neither.
        TransactionGuard tx(m_dm.database());
        ok = tx.active() && target.open();
        if (ok) {
            // Own numbers are accepted only for this one append and are turned off again before
            // the delete.
            target.setAcceptOwnNumbers(true);
            ok = target.append();
            // Only stored columns that the target also has are copied; ok gates each step, so one
            // failure skips the rest.
            for (const ViewColumn& c : mach.columns())
                if (ok && c.kind == ViewColumn::Stored && target.hasColumn(c.name))
                    target.setValue(c.name, mach.value(c.name));
            ok = ok && target.post();
            // Cancelling after a failed append or post keeps the partly copied row from being
            // posted later.
            if (!ok && target.isEditing()) target.cancel();
            target.setAcceptOwnNumbers(false);
        }
        if (ok) {
            // Any pending edit of the machine, such as the status change, is dropped before the
            // delete.
            mach.cancel();
            ok = mach.deleteRecord();
        }
        // The commit runs only if both the copy and the delete worked.
        ok = ok && tx.commit();
    }
    mach.events().onPostError = saved.first;
    target.events().onPostError = saved.second;
    target.close();
    m_moving = false;
    m_dm.setInteractiveEdits(true);
    if (!ok) {
        // The view may hold the row that was removed and put back; read it again.
        if (mach.isEditing()) mach.cancel();
        mach.refresh();
        ui.appMessage(
            toHistory ? u"Unable to copy to history!"_qs : u"Unable to copy to active inventory!"_qs,
            MsgKind::Error);
    }
    return ok;
}

// ---------------------------------------------------------------- numbering and amounts

bool RecordRules::beforeSpecInsert(DataView& specs, DataView& owner, const QString& table) {
    Q_UNUSED(owner);
    // Sets m_nextNumber for afterInsert in one of three ways. An empty list starts at 1. Appending
    // takes the highest Spec_No loaded plus one, so 1, 2 and 5 give 6. Inserting before a spec
    // takes that spec's number and shifts it and each later one up.
    if (specs.isEmpty()) {
        m_nextNumber = 1;
        return true;
    }
    if (specs.appending()) {
        int last = 0;
        for (int r = 0; r < specs.recordCount(); ++r)
            last = std::max(last, specs.valueAt(r, u"Spec_No"_qs).toInt());
        m_nextNumber = last + 1;
        return true;
    }
    // Insert before the current spec: move it and every later one up by one, from the last down,
    // so that no two specs share a number at any moment.
    m_nextNumber = specs.asInt(u"Spec_No"_qs);
    // The shift runs in SQL over all rows of this machine, so rows not loaded in the view move
    // too; with specs 3, 4 and 5 and the cursor on 3, the updates go 5 to 6, 4 to 5, 3 to 4, and
    // the new row takes 3.
    const QVariant machId = specs.value(u"MachID"_qs);
    specs.disableDisplays();
    bool ok = true;
    {
        TransactionGuard tx(m_dm.database());
        QSqlQuery q(m_dm.database().sql());
        QList<int> numbers;
        ok = m_dm.database().exec(q,
                                  u"SELECT Spec_No FROM "_qs + m_dm.database().dialect().ident(table) +
                                      u" WHERE MachID = ? AND Spec_No >= ? ORDER BY Spec_No DESC"_qs,
                                  {machId, m_nextNumber});
        while (ok && q.next()) numbers << q.value(0).toInt();
        q.finish();
        for (int n : numbers) {
            if (!ok) break;
            ok = m_dm.database().exec(q,
                                      u"UPDATE "_qs + m_dm.database().dialect().ident(table) +
                                          u" SET Spec_No = ? WHERE MachID = ? AND Spec_No = ?"_qs,
                                      {n + 1, machId, n});
        }
        ok = ok && tx.commit();
    }
    // The view is read again whether or not the shift worked, so it shows the numbers as stored.
    specs.refresh();
    specs.enableDisplays();
    // A failure is reported through the view's own post error handler.
    if (!ok) specs.events().onPostError(specs, m_dm.database().lastError());
    return ok;
}

void RecordRules::beforeLineInsert(DataView& lines) {
    if (lines.isEmpty()) {
        m_nextNumber = 1;
        return;
    }
    // Lines always take the last row's LineItem plus one, whatever row is current, so a last line
    // of 4 gives 5; this also moves the view to its last row.
    lines.last();
    m_nextNumber = lines.asInt(u"LineItem"_qs) + 1;
}

// The total is price times quantity, and the tax is price times quantity times the percent, or
// zero when the line is not taxed. Price 10.00, quantity 3 and tax 8 give a total of 30.00 and a
// tax of 2.40, both kept to four decimals.
void RecordRules::lineAmounts(DataView& v, double taxPercent) {
    const Money price = v.asMoney(u"ItemPrice"_qs);
    const double qty = v.asDouble(u"ItemQty"_qs);
    const Money total = price.times(qty);
    v.setValue(
        u"ItemTax"_qs,
        QVariant::fromValue(v.asBool(u"ItemTaxed"_qs) ? price.times(qty * taxPercent / 100.0) : Money()));
    v.setValue(u"ItemTotal"_qs, QVariant::fromValue(total));
}

void RecordRules::documentTotals(bool invoice) {
    DataView& header = invoice ? m_dm.InvoiceTB() : m_dm.POTB();
    // Nothing is done when there is no header or when the header is still being inserted.
    if (header.isEmpty() || header.isInserting()) return;
    DataView& lineSums = invoice ? m_dm.InvLineTotSQL() : m_dm.POLineTotSQL();
    DataView& machSums = invoice ? m_dm.InvMachTotSQL() : m_dm.POMachTotSQL();
    // The sum queries are opened on first use and refreshed after that, so they include the line
    // just posted or deleted.
    for (DataView* q : {&lineSums, &machSums}) {
        if (q->isOpen())
            q->refresh();
        else
            q->open();
    }
    // Line tax plus line totals plus machine prices; the sum is rounded to cents only here.
    const Money sum =
        lineSums.asMoney(u"SumTax"_qs) + lineSums.asMoney(u"SumTotal"_qs) + machSums.asMoney(u"SumPrice"_qs);
    header.setValue(invoice ? u"InvoiceTotal"_qs : u"POTotal"_qs, QVariant::fromValue(sum.roundedToCents()));
    header.post();
}

void RecordRules::attachNumbering() {
    auto specRules = [this](DataView& specs, DataView& owner, const QString& table) {
        // table names the SQL table whose numbers beforeSpecInsert shifts.
        specs.events().beforeInsert = [this, &owner, table](DataView& v) {
            return beforeSpecInsert(v, owner, table);
        };
        // Writes the number chosen in beforeInsert; m_nextNumber is shared by all numbered views,
        // so one insert must finish before another begins.
        specs.events().afterInsert = [this](DataView& v) { v.setValue(u"Spec_No"_qs, m_nextNumber); };
    };
    specRules(m_dm.SpecsTB(), m_dm.MachTB(), u"Specs"_qs);
    specRules(m_dm.SpecsTempTB(), m_dm.MachTempTB(), u"SpecsTemp"_qs);

    for (DataView* lines :
         {&m_dm.InvExpItemTB(), &m_dm.InvMachItemTB(), &m_dm.POExpItemTB(), &m_dm.POMachItemTB()}) {
        // Line views write their number in onNewRecord rather than afterInsert.
        lines->events().beforeInsert = [this](DataView& v) {
            beforeLineInsert(v);
            return true;
        };
        lines->events().onNewRecord = [this](DataView& v) { v.setValue(u"LineItem"_qs, m_nextNumber); };
    }
    for (auto [lines, invoice] : {std::pair{&m_dm.InvExpItemTB(), true}, {&m_dm.POExpItemTB(), false}}) {
        // Only the two expense line views recompute amounts and check quantities, each with its
        // own document's tax percent.
        lines->events().onFieldChange = [this, invoice](DataView& v, const QString& field) {
            if (field == u"ItemPrice" || field == u"ItemQty" || field == u"ItemTaxed")
                lineAmounts(v, invoice ? m_dm.invoiceTaxPercent() : m_dm.poTaxPercent());
        };
        // The screens refuse these at typing; a value from elsewhere must not reach the total.
        lines->events().beforePost = [this](DataView& v) {
            const double qty = v.asDouble(u"ItemQty"_qs);
            // Both bounds pass: 0 and 1000 are accepted.
            if (qty >= 0 && qty <= 1000) return true;
            m_dm.ui().appMessage(u"The quantity must be between 0 and 1000."_qs, MsgKind::Error);
            return false;
        };
    }
    for (auto [lines, invoice] : {std::pair{&m_dm.InvExpItemTB(), true},
                                  {&m_dm.InvMachItemTB(), true},
                                  {&m_dm.POExpItemTB(), false},
                                  {&m_dm.POMachItemTB(), false}}) {
        // Each posted or deleted line of any of the four kinds updates its document's total.
        lines->events().afterPost = [this, invoice](DataView&) { documentTotals(invoice); };
        lines->events().afterDelete = [this, invoice](DataView&) { documentTotals(invoice); };
    }
}

// ---------------------------------------------------------------- documents and lists

void RecordRules::attachDocuments() {
    auto numbered = [this](DataView& v, Counter counter, std::optional<int>& drawn, const char* keyField,
                           const char* dateField) {
        // Each document view draws its number before the insert, and the insert is refused when
        // nothing is drawn. afterInsert writes that number and today's date. drawn refers to the
        // member for that document, so invoice, PO and shipping numbers never mix.
        v.events().beforeInsert = [this, counter, &drawn](DataView&) {
            drawn = drawCounter(m_dm.database(), m_dm.ui(), counter);
            return drawn.has_value();
        };
        v.events().afterInsert = [&drawn, keyField, dateField](DataView& view) {
            view.setValue(QString::fromLatin1(keyField), *drawn);
            view.setValue(QString::fromLatin1(dateField), today());
        };
    };
    numbered(m_dm.InvoiceTB(), Counter::Invoice, m_drawnInvoice, "InvoiceNo", "InvoiceDate");
    numbered(m_dm.POTB(), Counter::PONumber, m_drawnPO, "PONo", "PODate");
    numbered(m_dm.ShippingTB(), Counter::SRNumber, m_drawnSR, "SRNo", "SRDate");
    // Machine lines and then expense lines are deleted first; a failed delete refuses the header
    // delete.
    m_dm.InvoiceTB().events().beforeDelete = [this](DataView& v) {
        const QVariant no = v.value(u"InvoiceNo"_qs);
        return execDelete(u"DELETE FROM InvMachItem WHERE InvoiceNo = ?"_qs, {no}) &&
               execDelete(u"DELETE FROM LineItem WHERE InvoiceNo = ?"_qs, {no});
    };
    m_dm.POTB().events().beforeDelete = [this](DataView& v) {
        const QVariant no = v.value(u"PONo"_qs);
        return execDelete(u"DELETE FROM POMachItem WHERE PONo = ?"_qs, {no}) &&
               execDelete(u"DELETE FROM POExpItem WHERE PONo = ?"_qs, {no});
    };
}

void RecordRules::attachCodeLists() {
    // Deleting a category first removes its subcategories.
    m_dm.CatsTB().events().beforeDelete = [this](DataView& v) {
        return execDelete(u"DELETE FROM Subcats WHERE Category = ?"_qs, {v.value(u"Category"_qs)});
    };
    // A new subcategory belongs to the current category.
    m_dm.SubCatsTB().events().afterInsert = [this](DataView& v) {
        v.setValue(u"Category"_qs, m_dm.CatsTB().value(u"Category"_qs));
    };
    // Deleting a template machine first removes its template specs.
    m_dm.MachTempTB().events().beforeDelete = [this](DataView& v) {
        return execDelete(u"DELETE FROM SpecsTemp WHERE MachID = ?"_qs, {v.value(u"MachID"_qs)});
    };
    for (DataView* w : {&m_dm.WantedTB(), &m_dm.CWantedTB()}) {
        w->events().onNewRecord = [this](DataView& v) {
            v.setValue(u"SalesPerson"_qs, m_dm.currentSalesPerson().name);
            v.setValue(u"Date"_qs, today());
            // An open wanted must stay in the lists that show open wanteds once it is saved.
            v.setValue(u"Fulfilled"_qs, u"N"_qs);
        };
    }
    DataView& staff = m_dm.StaffTB();
    // Each save copies SalesPerson into Description.
    staff.events().beforePost = [](DataView& v) {
        v.setValue(u"Description"_qs, v.value(u"SalesPerson"_qs));
        return true;
    };
    // Any posted or deleted staff row emits salesPersonsChanged.
    staff.events().afterPost = [this](DataView&) { Q_EMIT m_dm.salesPersonsChanged(); };
    staff.events().afterDelete = [this](DataView&) { Q_EMIT m_dm.salesPersonsChanged(); };
}

}  // namespace trelvax
