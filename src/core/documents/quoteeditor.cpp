/*
 * Assembles one quote over the data module's views: the pending Quotes row in Mny2MnySQL, the
 * scratch lines in MQTB, and three private views for choosing contacts, equipment and their
 * specifications. Each entry point calls prepare, which reopens the quote row for a contact and
 * machine, empties the lines and appends a fresh row that the dialog then edits. produceDocument
 * either opens the document the row already names or builds one through
 * QuoteDocumentMerge::prepare. storeRows then writes one Quotes row per written line inside a
 * transaction and only afterwards commits the file. save and keepProduced post whatever row is
 * left pending, and the destructor cancels it.
 */
#include "quoteeditor.h"

#include <QSqlQuery>

#include "database.h"
#include "followuptask.h"
#include "mergerecords.h"
#include "storeddocuments.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
// Only the entry points reached from wanted matching show this message; openNew refuses history
// mode silently.
const QString kHistoryRefusal = u"You cannot quote while in viewing history mode"_qs;

// An absent price ("Please Call") becomes a null variant, so QuoteAmount is left empty rather than
// stored as zero.
QVariant moneyOrNull(const std::optional<Money>& m) {
    return m ? QVariant::fromValue(*m) : QVariant();
}
}  // namespace

// The private views are only built here; contacts() and equipment() open them on first use.
QuoteEditor::QuoteEditor(TTrelvaxDM& dm, Ui& ui) : m_dm(dm), m_ui(ui) {
    Database& db = dm.database();
    m_contacts = std::make_unique<DataView>(db, u"QCustTB"_qs);
    m_contacts->setTable(u"Customer"_qs);

    m_equipment = std::make_unique<DataView>(db, u"QMachTB"_qs);
    m_equipment->setTable(u"Machine"_qs);
    // The summary of the selection: our share is the joint-venture percentage of each amount.
    auto share = [](const RecordRef& r, const QString& field) {
        return QVariant::fromValue(r.money(field).percent(r.number(u"JointVenturePercent"_qs)));
    };
    // Net subtracts all three costs from the sold price: sold 10000, job costs 500, delivery 300
    // and purchase 6000 give 3200.
    auto net = [](const RecordRef& r) {
        return r.money(u"SoldPrice"_qs) -
               (r.money(u"JobCosts"_qs) + r.money(u"DeliveryCost"_qs) + r.money(u"PurchasePrice"_qs));
    };
    // The job costs come from SQL as the sum of the machine's Costs rows; JobCostsOurs and Net
    // below read this column by its name.
    m_equipment->addCalculatedSql(u"JobCosts"_qs, FieldType::Currency,
                                  u"(SELECT SUM(jc.Amount) FROM Costs jc WHERE jc.MachID = t.MachID)"_qs,
                                  u"Job Costs"_qs);
    // Each pair maps a summary column to the field it shows our share of. f is captured by value,
    // so each lambda keeps its own field name after the loop ends.
    for (const auto& [name, field] : {std::pair{"PPriceOurs", "PurchasePrice"},
                                      {"DelCostsOurs", "DeliveryCost"},
                                      {"JobCostsOurs", "JobCosts"},
                                      {"SoldPriceOurs", "SoldPrice"}}) {
        const QString f = QString::fromLatin1(field);
        m_equipment->addCalculated(QString::fromLatin1(name), FieldType::Currency,
                                   [share, f](const RecordRef& r) { return share(r, f); });
    }
    m_equipment->addCalculated(u"Net"_qs, FieldType::Currency,
                               [net](const RecordRef& r) { return QVariant::fromValue(net(r)); });
    m_equipment->addCalculated(u"NetOurs"_qs, FieldType::Currency, [net](const RecordRef& r) {
        return QVariant::fromValue(net(r).percent(r.number(u"JointVenturePercent"_qs)));
    });

    m_specs = std::make_unique<DataView>(db, u"QSpecsTB"_qs);
    m_specs->setTable(u"Specs"_qs);
    m_specs->setOrder(u"PrimaryKey"_qs);
    // The specs follow equipment()'s current row by MachID, which is why equipment() opens both
    // views together.
    m_specs->setMaster(m_equipment.get(), {{u"MachID"_qs, u"MachID"_qs}});
}

// Mny2MnySQL belongs to the data module, so it is closed here; the next editor's prepare reopens
// it with its own parameters.
QuoteEditor::~QuoteEditor() {
    cancel();
    m_dm.Mny2MnySQL().close();
}

MergeContext QuoteEditor::context() const {
    // setNow fixes the stamp; without it, every call takes the current time afresh.
    return MergeContext{m_dm.home(), m_ui, m_now.value_or(QDateTime::currentDateTime())};
}

DataView& QuoteEditor::quoteRow() {
    return m_dm.Mny2MnySQL();
}
DataView& QuoteEditor::lines() {
    return m_dm.MQTB();
}

DataView& QuoteEditor::contacts() {
    if (!m_contacts->isOpen()) {
        // The contacts view first tries the main contact list's order; when setOrder refuses that
        // order, it falls back to no order. The order is set only at the first open.
        if (!m_contacts->setOrder(m_dm.CustTB().order())) m_contacts->setOrder(QString());
        m_contacts->open();
    }
    return *m_contacts;
}

DataView& QuoteEditor::equipment() {
    if (!m_equipment->isOpen()) {
        m_equipment->open();
        m_specs->open();
    }
    return *m_equipment;
}

DataView& QuoteEditor::equipmentSpecs() {
    // Called for its side effect: equipment() opens m_specs together with the equipment view.
    equipment();
    return *m_specs;
}

// ---------------------------------------------------------------- opening

bool QuoteEditor::openNew() {
    if (m_dm.historyShown()) return false;
    // Both main lists must leave edit mode before a quote starts; if either fails, no quote is
    // prepared.
    if (!m_dm.CustTB().checkBrowseMode() || !m_dm.MachTB().checkBrowseMode()) return false;
    // By contact, every line goes in and the contact is fixed, with no lines yet. By equipment,
    // only the one line goes in and the contact is left to choose.
    if (m_dm.MasterIsContacts()) {
        if (m_dm.CustTB().isEmpty()) return false;
        return prepare(true, true, m_dm.CustTB().asInt(u"CustID"_qs), 0);
    }
    if (m_dm.MachTB().isEmpty()) return false;
    const QVariantMap machine = MergeRecords::currentRow(m_dm.MachTB());
    // The line is appended only after prepare, because prepare empties the lines.
    return prepare(false, false, 0, machine.value(u"MachID"_qs).toInt()) && appendLine(machine);
}

bool QuoteEditor::openForMatchingEquipment(int custId, const QList<int>& machIds) {
    if (m_dm.historyShown()) {
        m_ui.appMessage(kHistoryRefusal, MsgKind::Information);
        return false;
    }
    // The contact is found before prepare, so an unknown contact stops things before the pending
    // row is touched.
    if (!showContactInList(custId)) return false;
    if (!prepare(true, true, custId, 0)) return false;
    DataView& e = equipment();
    for (int id : machIds)
        if (e.locate(u"MachID"_qs, id)) appendLine(MergeRecords::currentRow(e));
    return true;
}

bool QuoteEditor::openForWanted(int custId) {
    if (m_dm.historyShown()) {
        m_ui.appMessage(kHistoryRefusal, MsgKind::Information);
        return false;
    }
    if (!m_dm.MachTB().checkBrowseMode() || m_dm.MachTB().isEmpty() || !showContactInList(custId))
        return false;
    const QVariantMap machine = MergeRecords::currentRow(m_dm.MachTB());
    if (!prepare(true, true, custId, machine.value(u"MachID"_qs).toInt())) return false;
    // prepare set m_canChoose from allLines (true); it is turned off here because the one machine
    // is given.
    m_canChoose = false;
    return appendLine(machine);
}

bool QuoteEditor::showContactInList(int custId) {
    DataView& cust = m_dm.CustTB();
    if (!cust.checkBrowseMode()) return false;
    cust.beginUpdate();
    cust.setFiltered(false);
    cust.setOrder(u"PrimaryKey"_qs);
    cust.endUpdate();
    // With custId 0 the main list is still unfiltered and reordered, but the result is false.
    return custId != 0 && cust.locate(u"CustID"_qs, custId);
}

// Every per-quote setting is reset, so nothing from an earlier quote carries over.
bool QuoteEditor::prepare(bool allLines, bool contactFixed, int custId, int machId) {
    m_allLines = allLines;
    m_canChoose = allLines;
    m_contactFixed = contactFixed;
    m_fax = false;
    m_currency = {};
    m_documentName.clear();
    m_summary.clear();

    DataView& q = quoteRow();
    // An unposted row left from an earlier quote is cancelled, not posted.
    if (q.isEditing()) q.cancel();
    q.close();
    // The parameters select this contact's quotes of this machine; 0 stands for none given.
    q.setParam(u"CUSTID"_qs, custId);
    q.setParam(u"MACHID"_qs, machId);
    if (!q.open()) {
        m_ui.appMessage(q.lastError().message, MsgKind::Error);
        return false;
    }
    clearLines();
    if (!q.append()) return false;  // the record rules give the row its defaults
    // With no contact, the contact is left to choose. Otherwise m_contacts is moved onto it, so
    // contactName and companyName find it without a search.
    if (custId != 0) {
        q.setValue(u"CustID"_qs, custId);
        locateContact(custId);
    }
    if (machId != 0) q.setValue(u"MachID"_qs, machId);
    return true;
}

// ---------------------------------------------------------------- contact

bool QuoteEditor::locateContact(int custId) {
    DataView& c = contacts();
    // If the view is already on the contact, the search is skipped.
    if (!c.isEmpty() && c.asInt(u"CustID"_qs) == custId) return true;
    return c.locate(u"CustID"_qs, custId);
}

bool QuoteEditor::setContact(int custId) {
    if (!locateContact(custId)) return false;
    // The contact is located first, so an ID missing from the contacts view is never written into
    // the row.
    return quoteRow().setValue(u"CustID"_qs, custId);
}

int QuoteEditor::contactId() const {
    return m_dm.Mny2MnySQL().asInt(u"CustID"_qs);
}

QString QuoteEditor::contactName() const {
    const int id = contactId();
    // Locating moves m_contacts' current row, hence the const_cast. An ID of 0, or one not found,
    // gives an empty name.
    if (id == 0 || !const_cast<QuoteEditor*>(this)->locateContact(id)) return {};
    return m_contacts->asString(u"Fname"_qs) + u' ' + m_contacts->asString(u"Lname"_qs);
}

QString QuoteEditor::companyName() const {
    const int id = contactId();
    if (id == 0 || !const_cast<QuoteEditor*>(this)->locateContact(id)) return {};
    return m_contacts->asString(u"CompanyName"_qs);
}

// ---------------------------------------------------------------- lines

void QuoteEditor::clearLines() {
    DataView& l = lines();
    if (l.isEditing()) l.cancel();
    // The whole scratch table is cleared in SQL, not row by row through the view; the view is then
    // refreshed, or opened on first use, so it shows the empty table.
    QSqlQuery q(m_dm.database().sql());
    m_dm.database().exec(q, u"DELETE FROM mqtb"_qs);
    q.finish();
    if (l.isOpen())
        l.refresh();
    else
        l.open();
}

bool QuoteEditor::appendLine(const QVariantMap& m) {
    DataView& l = lines();
    if (!l.append()) return false;
    // The five fields are copied by name from the machine's row map; a key missing from the map
    // gives a null value.
    for (const char* f : {"MachID", "StockNo", "MachDescrip", "AskingPrice", "PurchasePrice"})
        l.setValue(QString::fromLatin1(f), m.value(QString::fromLatin1(f)));
    // The quoted price starts at the asking price; setQuoteAmount changes it later.
    l.setValue(u"QuoteAmount"_qs, m.value(u"AskingPrice"_qs));
    return postRow(l);
}

void QuoteEditor::startEquipmentSelection() {
    clearLines();
    // This uses the same order fallback as contacts().
    if (!m_equipment->setOrder(m_dm.MachTB().order())) m_equipment->setOrder(QString());
    equipment();
}

bool QuoteEditor::selectEquipment(int machId) {
    DataView& l = lines();
    // Duplicates are rejected by scanning the lines, before the equipment view is moved.
    for (int r = 0; r < l.recordCount(); ++r)
        if (l.valueAt(r, u"MachID"_qs).toInt() == machId) return false;
    DataView& e = equipment();
    if (!e.locate(u"MachID"_qs, machId)) return false;
    // A zero CustMachID never asks. The question only comes up when the seller is the quote's own
    // contact, and anything but Ok adds no line.
    const int seller = e.asInt(u"CustMachID"_qs);
    if (seller != 0 && seller == contactId() &&
        m_ui.appMessage(u"Quoting the seller, continue anyway?"_qs, MsgKind::OkCancel) != MsgButton::Ok)
        return false;
    return appendLine(MergeRecords::currentRow(e));
}

void QuoteEditor::deselectEquipment(int machId) {
    DataView& l = lines();
    // An ID that is not among the lines is ignored.
    if (l.locate(u"MachID"_qs, machId)) l.deleteRecord();
}

bool QuoteEditor::setQuoteAmount(int machId, std::optional<Money> amount) {
    DataView& l = lines();
    // The calls short-circuit: the amount is set only on a located line and posted only after it
    // was set. A null amount reads back from quoteLines as nullopt through MergeText::toMoney.
    return l.locate(u"MachID"_qs, machId) && l.setValue(u"QuoteAmount"_qs, moneyOrNull(amount)) && postRow(l);
}

QList<QuoteLine> QuoteEditor::quoteLines() const {
    // The lines are read by index in the view's order, which gives the order of the document's
    // lines.
    const DataView& l = m_dm.MQTB();
    QList<QuoteLine> out;
    for (int r = 0; r < l.recordCount(); ++r)
        out.append({l.valueAt(r, u"MachID"_qs).toInt(), MergeText::toMoney(l.valueAt(r, u"QuoteAmount"_qs))});
    return out;
}

// ---------------------------------------------------------------- other choices

QStringList QuoteEditor::currencyCodes() const {
    const DataView& c = m_dm.CurrencyTB();
    QStringList out;
    for (int r = 0; r < c.recordCount(); ++r) out << c.valueAt(r, u"Currency"_qs).toString();
    return out;
}

bool QuoteEditor::setCurrency(const QString& code) {
    // A blank or all-whitespace code selects the default currency and always succeeds.
    if (code.trimmed().isEmpty()) {
        m_currency = {};
        return true;
    }
    const DataView& c = m_dm.CurrencyTB();
    for (int r = 0; r < c.recordCount(); ++r) {
        const QString stored = c.valueAt(r, u"Currency"_qs).toString();
        // The trimmed code is matched without regard to case, and the stored spelling is kept:
        // "usd " matches "USD", and m_currency gets "USD".
        if (stored.compare(code.trimmed(), Qt::CaseInsensitive) != 0) continue;
        // Without a rate every price would print as zero.
        const double rate = c.valueAt(r, u"Exchange"_qs).toDouble();
        // Written as !(rate > 0), this also rejects NaN, as well as zero and negative rates.
        if (!(rate > 0)) {
            m_ui.appMessage(
                u"The currency %1 has no exchange rate. Enter its rate in the currency list, or leave "
                "the currency blank to quote in the default currency."_qs.arg(stored),
                MsgKind::Information);
            return false;
        }
        m_currency = {stored, rate};
        return true;
    }
    m_ui.appMessage(u"The currency %1 is not in the currency list."_qs.arg(code.trimmed()),
                    MsgKind::Information);
    return false;
}

void QuoteEditor::setNote(const QString& note) {
    quoteRow().setValue(u"Note"_qs, note);
}

void QuoteEditor::setQuoteDateToday() {
    quoteRow().setValue(u"QuoteDate"_qs, QDate::currentDate());
}

bool QuoteEditor::setCallbackFromQuoteDate() {
    DataView& q = quoteRow();
    const QDate date = q.asDate(u"QuoteDate"_qs);
    if (!date.isValid()) {
        m_ui.appMessage(u"You did not specify the quote date!"_qs, MsgKind::Information);
        return false;
    }
    // The call-back lands CallbackIncrement days after the quote date; an increment of 14 gives
    // two weeks later.
    return q.setValue(u"CallBack"_qs, date.addDays(m_dm.CallbackIncrement()));
}

bool QuoteEditor::setSalesPerson(const QString& name) {
    // If chooseSalesPerson refuses, the row keeps its old sales person.
    return m_dm.chooseSalesPerson(name) && quoteRow().setValue(u"SalesPerson"_qs, name);
}

// ---------------------------------------------------------------- commands

bool QuoteEditor::postRow(DataView& view) {
    // When the view has no handler of its own, CommTBPostError decides each failure, and Retry
    // posts again until the post succeeds or another action ends the loop.
    if (view.events().onPostError) return view.post();  // the view reports its own failures
    for (;;) {
        if (view.post()) return true;
        if (m_dm.CommTBPostError(view, view.lastError()) != PostErrorAction::Retry) return false;
    }
}

bool QuoteEditor::produceDocument() {
    DataView& q = quoteRow();
    // A closed quote row means no entry point has prepared a quote.
    if (!q.isOpen()) return false;
    const MergeContext ctx = context();
    const QString existing = q.asString(u"DocFileName"_qs);
    // A row that already names a document only reopens it. When the file is gone, the name is
    // cleared so the next call produces a new document, but this call returns false.
    if (!existing.isEmpty()) {
        if (StoredDocuments::openQuote(ctx, existing)) {
            m_documentName = existing;
            return true;
        }
        q.setValue(u"DocFileName"_qs, QVariant());
        m_documentName.clear();
        return false;
    }
    const int custId = contactId();
    if (custId == 0 || !locateContact(custId)) {
        m_ui.appMessage(u"Please choose the contact this quote is for."_qs, MsgKind::Information);
        return false;
    }
    // The lines must leave edit mode first, so an amount still being typed reaches quoteLines.
    if (!lines().checkBrowseMode()) return false;

    QuoteRequest req;
    req.contact = MergeRecords::currentRow(*m_contacts);
    req.salesPerson = q.asString(u"SalesPerson"_qs);
    req.salesPersonEmail = m_dm.currentSalesPerson().email;
    req.note = q.asString(u"Note"_qs);
    req.fax = m_fax;
    req.allLines = m_allLines;
    req.currency = m_currency;
    req.lines = quoteLines();
    Database& db = m_dm.database();
    // The lambda holds db by reference; req, and with it the lambda, lives only within this call.
    req.equipment = [&db](int machId) { return MergeRecords::quoteEquipment(db, machId); };
    // documentNameTaken lets prepare pick a name no stored document or quote already uses.
    const QuoteResult r = QuoteDocumentMerge::prepare(ctx, req, MergeRecords::documentNameTaken(db));
    if (!r.ok) return false;
    m_summary = r.summary;
    QString error;
    // A document without any equipment in it quotes nothing: no rows, no reminder.
    if (r.written.isEmpty()) {
        if (!r.document->commit(&error)) {
            m_ui.appMessage(error, MsgKind::Error);
            return false;
        }
        // m_documentName stays empty on this path, so keepProduced has no row to post for a
        // document without equipment.
        r.document->keep();
        m_ui.openDocument(r.path);
        return true;
    }
    // CompID is taken from the contact's row, not from the quote row.
    if (!storeRows(r, custId, req.contact.value(u"CompID"_qs))) return false;
    m_documentName = r.documentName;
    m_ui.openDocument(r.path);
    // The follow-up task is offered only once the rows and the file are both stored.
    FollowUpTask::offer(m_dm, req.contact, m_summary, ctx.now);
    return true;
}

bool QuoteEditor::storeRows(const QuoteResult& r, int custId, const QVariant& compId) {
    // One row per line in the document; all share the document and, by contact, the note, the
    // dates and the sales person of the first. They are stored together, and only then is the
    // document put in place: a row the database refuses leaves neither rows nor document.
    DataView& q = quoteRow();
    // These values are read before the loop, because the first line overwrites the pending row and
    // the later lines append new rows that start from defaults.
    const QVariant note = q.value(u"Note"_qs), quoteDate = q.value(u"QuoteDate"_qs),
                   callBack = q.value(u"CallBack"_qs), salesPerson = q.value(u"SalesPerson"_qs),
                   firstMachId = q.value(u"MachID"_qs);
    Database& db = m_dm.database();
    TransactionGuard tx(db, true);
    // If the transaction did not start, the loop never runs and the failure path restores the
    // pending row.
    bool stored = tx.active();
    if (!stored)
        m_ui.appMessage(u"The quote could not be saved: "_qs + db.lastError().message, MsgKind::Error);
    for (qsizetype i = 0; stored && i < r.written.size(); ++i) {
        // The first line reuses the row from prepare, and each later line appends one: three
        // written lines mean the pending row plus two appends, and three posts.
        if (i > 0 && !q.append()) {
            stored = false;
            break;
        }
        const QuoteLine& line = r.written[i];
        q.setValue(u"CustID"_qs, custId);
        q.setValue(u"MachID"_qs, line.machId);
        q.setValue(u"DocFileName"_qs, r.documentName);
        q.setValue(u"QuoteAmount"_qs, moneyOrNull(line.quoteAmount));
        q.setValue(u"CompID"_qs, compId);
        // By contact, every row repeats the first row's note, dates and sales person; by
        // equipment, rows keep the values they already have.
        if (m_allLines) {
            q.setValue(u"Note"_qs, note);
            q.setValue(u"QuoteDate"_qs, quoteDate);
            q.setValue(u"CallBack"_qs, callBack);
            q.setValue(u"SalesPerson"_qs, salesPerson);
        }
        // A refused post ends the loop with stored false.
        stored = postRow(q);
    }
    QString error;
    // The file is committed only after every row has posted, and before the transaction commits.
    if (stored && !r.document->commit(&error)) {
        m_ui.appMessage(error, MsgKind::Error);
        stored = false;
    }
    if (stored && !tx.commit()) {
        m_ui.appMessage(u"The quote could not be saved: "_qs + db.lastError().message, MsgKind::Error);
        stored = false;
    }
    if (stored) {
        r.document->keep();
        // The view lists one contact's quotes of one machine; a posted row of another machine has
        // left it. It shows a stored row of the document again, so that asking again opens it.
        if (q.asString(u"DocFileName"_qs) != r.documentName) {
            q.close();
            q.setParam(u"CUSTID"_qs, custId);
            q.setParam(u"MACHID"_qs, r.written.first().machId);
            // The view is reopened on the first written machine, and its row of this document is
            // located.
            if (q.open()) q.locate(u"DocFileName"_qs, r.documentName);
        }
        return true;
    }
    // Everything goes back as it was before the document: no rows, no file, the row pending again.
    r.document->discard();
    // The transaction is rolled back, the view refreshed, and a new pending row is filled from the
    // saved values, so the user can produce the document again.
    tx.rollback();
    if (q.isEditing()) q.cancel();
    q.refresh();
    if (q.append()) {
        q.setValue(u"CustID"_qs, custId);
        if (!firstMachId.isNull()) q.setValue(u"MachID"_qs, firstMachId);
        q.setValue(u"Note"_qs, note);
        q.setValue(u"QuoteDate"_qs, quoteDate);
        q.setValue(u"CallBack"_qs, callBack);
        q.setValue(u"SalesPerson"_qs, salesPerson);
    }
    return false;
}

bool QuoteEditor::postPending() {
    DataView& q = quoteRow();
    if (q.isEditing()) {
        // The name of a produced document is stamped on the row still being edited, and only a
        // modified row is posted.
        if (!m_documentName.isEmpty()) q.setValue(u"DocFileName"_qs, m_documentName);
        if (q.modified() && !postRow(q)) return false;
    }
    // QuotesSQL is refreshed so the quote lists show the rows just stored.
    if (m_dm.QuotesSQL().isOpen()) m_dm.QuotesSQL().refresh();
    return true;
}

bool QuoteEditor::save() {
    const int custId = contactId();
    if (!postPending()) return false;
    // The contact's dates move only when updateCallback is set and the quote has a contact.
    if (m_dm.updateCallback() && custId != 0) moveContactDates(custId);
    return true;
}

bool QuoteEditor::keepProduced() {
    // Without a produced document there is nothing to keep, and the result is true.
    return m_documentName.isEmpty() || postPending();
}

void QuoteEditor::moveContactDates(int custId) {
    // Quoting counts as contacting the quoted contact.
    DataView& cust = m_dm.CustTB();
    DataView* v = nullptr;
    // The main contact list is used when it is already on the contact, so the change shows there
    // directly. Otherwise the private view is used, and the main list is refreshed after a
    // successful post unless it is being edited.
    if (!cust.isEmpty() && cust.asInt(u"CustID"_qs) == custId)
        v = &cust;
    else if (locateContact(custId))
        v = m_contacts.get();
    if (!v) return;
    const QDate today = QDate::currentDate();
    v->setValue(u"LastContact"_qs, today);
    // The next contact is set to today plus CallbackIncrement days; with 14, that is two weeks
    // from today.
    v->setValue(u"NextContact"_qs, today.addDays(m_dm.CallbackIncrement()));
    if (postRow(*v) && v != &cust && cust.isOpen() && !cust.isEditing()) cust.refresh();
}

void QuoteEditor::cancel() {
    DataView& q = quoteRow();
    if (q.isEditing()) q.cancel();
}

}  // namespace trelvax
