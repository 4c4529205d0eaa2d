/*
 * Holds the contact screens' rules that act on the data module's views, together with
 * NewContactGuard. Each free function works alone: it copies business address parts into empty
 * shipping fields, lower-cases edited e-mail and website text, puts the equipment view on a stock
 * number, switches the current sales person, or moves selected contacts to a company.
 * NewContactGuard follows the contact view's signals. stateChanged notices an inserted row being
 * saved, the next reset or move records that row's CustID, and a later move schedules check. check
 * offers to delete the contact when isBlank finds it empty and unreferenced.
 */
#include "contactrules.h"

#include "contactreferences.h"

#include <QSqlQuery>
#include <QTimer>

#include "dataview.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
// shippingSource compares the left names case-insensitively, so "homecity" finds "City".
const std::pair<const char*, const char*> kShipping[] = {{"HomeAddr1", "Address1"}, {"HomeAddr2", "Address2"},
                                                         {"HomeCity", "City"},      {"HomeState", "State"},
                                                         {"HomeZip", "Zip"},        {"HomePhone", "Phone"}};

// Only a field changed during the current edit is touched. A value that is already lower case is
// not written again, so the field is not set a second time.
void lowerCase(DataView& v, const QString& field) {
    if (!v.isEditing() || !v.isModified(field)) return;
    const QString text = v.asString(field);
    if (text != text.toLower()) v.setValue(field, text.toLower());
}
}  // namespace

QString shippingSource(const QString& shippingField) {
    for (const auto& [ship, business] : kShipping)
        if (shippingField.compare(QLatin1String(ship), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(business);
    return {};
}

bool copyShippingDefault(DataView& contacts, const QString& shippingField) {
    const QString source = shippingSource(shippingField);
    // Nothing changes when the field has no business source, the view has no row, or the shipping
    // field already holds text. An empty business value copies nothing either.
    if (source.isEmpty() || contacts.isEmpty() || !contacts.asString(shippingField).isEmpty()) return false;
    const QVariant value = contacts.value(source);
    if (value.toString().isEmpty()) return false;
    // post runs only after setValue succeeds.
    return contacts.setValue(shippingField, value) && contacts.post();
}

void lowerCaseEmails(DataView& contacts) {
    for (const QString& f : {u"Email"_qs, u"AssistantEmail"_qs, u"A2ndContactEmail"_qs})
        lowerCase(contacts, f);
}

void lowerCaseWebsite(DataView& contacts) {
    lowerCase(contacts, u"WebsiteURL"_qs);
}

bool showEquipmentInInventory(TTrelvaxDM& dm, const QString& stockNo) {
    DataView& mach = dm.MachTB();
    // When a pending edit cannot be saved, checkBrowseMode fails and the view keeps its filter and
    // order.
    if (stockNo.isEmpty() || !mach.checkBrowseMode()) return false;
    mach.beginUpdate();
    mach.setFiltered(false);
    mach.setOrder(u"StockNoSI"_qs);
    mach.endUpdate();
    // The page is asked to show even when locate then finds no such stock number.
    Q_EMIT dm.showPage(u"Equipment"_qs);
    return mach.locate(u"StockNo"_qs, stockNo);
}

bool makeCurrentSalesPerson(TTrelvaxDM& dm, const QString& name) {
    if (name.isEmpty()) return false;
    // Choosing the person who is already current returns true without a query.
    if (name == dm.currentSalesPerson().name) return true;
    // If several staff rows share the name, the first row the query returns is used.
    QSqlQuery q(dm.database().sql());
    if (!dm.database().exec(
            q, u"SELECT SPID, SalesPersonEmail, ResourceID FROM Resources WHERE SalesPerson = ?"_qs,
            {name}) ||
        !q.next())
        return false;
    SalesPerson sp;
    sp.id = q.value(0).toString();
    sp.name = name;
    sp.email = q.value(1).toString();
    sp.resourceId = q.value(2).toInt();
    q.finish();
    dm.setCurrentSalesPerson(sp);
    return true;
}

// The count includes contacts that were already in the company. For example, with three selected,
// one already there and two saved, the result is 3.
int assignContactsToCompany(DataView& contacts, int compId) {
    if (!contacts.checkBrowseMode()) return 0;
    const QSet<qint64> keys = contacts.selection();
    const qint64 current = contacts.currentKey();
    int saved = 0;
    for (qint64 key : keys) {
        // A key the view no longer finds is skipped and not counted.
        if (!contacts.gotoKey(key)) continue;
        // asInt reads a null CompID as 0, so the isNull test stops compId 0 from matching a
        // contact with no company.
        if (contacts.asInt(u"CompID"_qs) == compId && !contacts.isNull(u"CompID"_qs)) {
            ++saved;
            continue;
        }
        // The failed row is cancelled and the loop stops, so the selected contacts that come after
        // it keep their company.
        if (!contacts.setValue(u"CompID"_qs, compId) || !contacts.post()) {
            contacts.cancel();
            break;  // the view has reported why
        }
        ++saved;
    }
    // The view returns to the row that was current before, even after a failure.
    contacts.gotoKey(current);
    return saved;
}

// ---------------------------------------------------------------------------- new contacts

NewContactGuard::NewContactGuard(TTrelvaxDM& dm, Ui& ui, QObject* parent)
    : QObject(parent), m_dm(dm), m_ui(ui) {
    DataView& cust = dm.CustTB();
    connect(&cust, &DataView::stateChanged, this, &NewContactGuard::stateChanged);
    // The view is on the new row once it has been read again after the save.
    connect(&cust, &DataView::reset, this, [this] {
        if (m_capture) capture();
    });
    // A move either finishes a pending capture or, once a contact is watched, schedules check.
    connect(&cust, &DataView::currentChanged, this, [this] {
        if (m_capture) {
            capture();
            return;
        }
        // After the move has finished: the grid and the forms are done with the row first.
        if (m_custId) QTimer::singleShot(0, this, [this] { check(); });
    });
}

QString NewContactGuard::question() {
    return u"The new contact is empty: nothing was typed into it. Discard it?"_qs;
}

void NewContactGuard::stateChanged() {
    DataView& cust = m_dm.CustTB();
    // A contact just inserted and saved by its record rule (a bulk insert is not the user's "+").
    if (m_wasInserting && !cust.isEditing() && !m_dm.bulkInsert()) m_capture = true;
    m_wasInserting = cust.isInserting();
}

// The flag is cleared first, and the view's current row at that moment becomes the watched
// contact.
void NewContactGuard::capture() {
    m_capture = false;
    m_custId = m_dm.CustTB().asInt(u"CustID"_qs);
}

// A capture still pending is settled first, so the value is the one check would use.
int NewContactGuard::watched() {
    if (m_capture) capture();
    return m_custId;
}

// Any query that fails returns false, so a database error never leads to the offer to delete.
bool NewContactGuard::isBlank(TTrelvaxDM& dm, int custId) {
    // Fields a user types; the ones the program fills on a new record (dates, flags, sales
    // person) do not count.
    static const char* const typed[] = {"CompanyName",
                                        "Division",
                                        "Salutation",
                                        "Fname",
                                        "Lname",
                                        "Address1",
                                        "Address2",
                                        "Address3",
                                        "City",
                                        "State",
                                        "Zip",
                                        "Phone",
                                        "Fax",
                                        "Email",
                                        "Notes",
                                        "AltPhone",
                                        "MobilePhone",
                                        "Pager",
                                        "HomeAddr1",
                                        "HomeAddr2",
                                        "HomeCity",
                                        "HomeState",
                                        "HomeZip",
                                        "HomePhone",
                                        "AssistantName",
                                        "AssistantPhone",
                                        "A2ndContactName",
                                        "A2ndContactPhone",
                                        "WebsiteURL",
                                        "User1",
                                        "User2",
                                        "User3",
                                        "User4",
                                        "User5",
                                        "User6",
                                        "User7",
                                        "User8",
                                        "User9",
                                        "User10",
                                        "Title",
                                        "CustomerSICs",
                                        "CustomerMachUsed",
                                        "CustomerMfgUsed",
                                        "Products",
                                        "AssistantEmail",
                                        "A2ndContactEmail"};
    const Dialect& d = dm.database().dialect();
    QStringList any;
    // COALESCE treats NULL and '' alike, so the count is 1 as soon as any typed field holds text,
    // even a single space.
    for (const char* f : typed) any << u"COALESCE("_qs + d.ident(QString::fromLatin1(f)) + u", '') <> ''"_qs;
    bool ok = false;
    const QVariant filled = dm.database().scalar(
        u"SELECT COUNT(*) FROM Customer WHERE CustID = ? AND ("_qs + any.join(u" OR "_qs) + u')', {custId},
        &ok);
    if (!ok || filled.toInt() != 0) return false;
    const QVariant exists =
        dm.database().scalar(u"SELECT COUNT(*) FROM Customer WHERE CustID = ?"_qs, {custId}, &ok);
    // A CustID that is no longer stored is not blank, so nothing is asked about a contact that is
    // already gone.
    if (!ok || exists.toInt() == 0) return false;
    // Nothing else may point at it either (codes, correspondence, equipment, invoices).
    for (const ContactReference& r : contactReferences()) {
        const QVariant linked = dm.database().scalar(u"SELECT COUNT(*) FROM "_qs + d.ident(r.table) +
                                                         u" WHERE "_qs + d.ident(r.contactField) + u" = ?"_qs,
                                                     {custId}, &ok);
        if (!ok || linked.toInt() != 0) return false;
    }
    return true;
}

bool NewContactGuard::check(bool leaving) {
    DataView& cust = m_dm.CustTB();
    if (m_capture) capture();
    // m_asking stops a second question while the dialog is open, for example when a move happens
    // during the dialog and calls check again.
    if (!m_custId || m_asking) return false;
    const bool stillThere = !cust.isEmpty() && cust.asInt(u"CustID"_qs) == m_custId;
    // While the view is still on the watched contact and the caller does not say it is leaving,
    // the watch continues unchanged.
    if (stillThere && !leaving) return false;
    // Whatever the answer, the question is asked once.
    const int id = m_custId;
    m_custId = 0;
    // Pending edits on the contact have to save first. If they cannot, the watch has already been
    // dropped and nothing is asked.
    if (stillThere && cust.isEditing() && !cust.checkBrowseMode()) return false;
    // Anything typed, or any row pointing at the contact, also ends the watch without a question.
    if (!isBlank(m_dm, id)) return false;
    m_asking = true;
    const bool discard = m_ui.ask(question(), MsgIcon::Question, MsgButtons::YesNo) == MsgButton::Yes;
    m_asking = false;
    if (!discard) return false;
    QSqlQuery q(m_dm.database().sql());
    // The reason for a failed delete is shown and the row stays.
    if (!m_dm.database().exec(q, u"DELETE FROM Customer WHERE CustID = ?"_qs, {id})) {
        m_ui.appMessage(m_dm.database().lastError().message, MsgKind::Error);
        return false;
    }
    q.finish();
    // The view is read again so that the deleted row leaves the grid.
    cust.refresh();
    return true;
}

}  // namespace trelvax
