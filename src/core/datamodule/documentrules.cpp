/*
 * Fills document rows from contact, machine and expense rows, sets a document memo from the
 * database, and marks an invoice's machines as pending sale. shipAddressOf picks the home or
 * business address and feeds both copyShipTo and copyShippingParty. updateInventory asks first and
 * saves pending edits. It then edits each line's machine through report guards, and closes the
 * machine view again if it opened it.
 */
#include "documentrules.h"

#include <QDate>

#include "dataview.h"
#include "money.h"
#include "reportviewguard.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
QString text(const DataView& v, const char* field) {
    return v.asString(QString::fromLatin1(field));
}

// Discards the result of setValue, so copies made through this helper report no failure.
void set(DataView& v, const char* field, const QVariant& value) {
    v.setValue(QString::fromLatin1(field), value);
}

// First name, a space, then last name; with both empty the result is a single space.
QString contactName(const DataView& contact) {
    return text(contact, "Fname") + u' ' + text(contact, "Lname");
}
}  // namespace

// Example: Springfield, IL, 62701 gives "Springfield, IL  62701", with two spaces before the zip.
QString cityLine(const QString& city, const QString& state, const QString& zip) {
    return city + u", "_qs + state + u"  "_qs + zip;
}

void copyBillTo(DataView& header, const DataView& contact) {
    set(header, "BCompanyName", text(contact, "CompanyName"));
    set(header, "BContactName", contactName(contact));
    set(header, "BAddressLine1", text(contact, "Address1"));
    set(header, "BAddressLine2", text(contact, "Address2"));
    set(header, "BCSZ", cityLine(text(contact, "City"), text(contact, "State"), text(contact, "Zip")));
}

ShipAddress shipAddressOf(const DataView& contact) {
    ShipAddress a;
    a.country = text(contact, "Country");
    // Any non-empty HomeAddr1 makes the whole address the home one, phone included; Country is
    // taken in both cases.
    a.home = !text(contact, "HomeAddr1").isEmpty();
    if (a.home) {
        a.address1 = text(contact, "HomeAddr1");
        a.cityLine =
            cityLine(text(contact, "HomeCity"), text(contact, "HomeState"), text(contact, "HomeZip"));
        a.phone = text(contact, "HomePhone");
    } else {
        a.address1 = text(contact, "Address1");
        a.cityLine = cityLine(text(contact, "City"), text(contact, "State"), text(contact, "Zip"));
        a.phone = text(contact, "Phone");
    }
    return a;
}

void copyShipTo(DataView& header, const DataView& contact) {
    const ShipAddress a = shipAddressOf(contact);
    set(header, "SCompanyName", text(contact, "CompanyName"));
    set(header, "SAddressLine1", a.address1);
    set(header, "SCSZ", a.cityLine);
    set(header, "SCountry", a.country);
    set(header, "SPhone", a.phone);
}

// An invoice line takes the machine's asking price and other documents the purchase price; the
// four descriptive fields are copied as raw values.
void copyEquipmentLine(DataView& line, const DataView& machine, bool invoice) {
    for (const char* f : {"MachDescrip", "StockNo", "SerialNo", "EquipedWith"})
        set(line, f, machine.value(QString::fromLatin1(f)));
    set(line, "Price",
        QVariant::fromValue(machine.asMoney(invoice ? u"AskingPrice"_qs : u"PurchasePrice"_qs)));
}

void copyExpenseType(DataView& line, const DataView& expense) {
    set(line, "ExpDescrip", text(expense, "ExpDescrip"));
}

void copyShippingParty(DataView& requests, ShippingParty party, const DataView& contact) {
    // A broker gets company, contact, phone and fax only, with no address.
    if (party == ShippingParty::Broker) {
        set(requests, "BCompanyName", text(contact, "CompanyName"));
        set(requests, "BContact", contactName(contact));
        set(requests, "BPhone", text(contact, "Phone"));
        set(requests, "BFax", text(contact, "Fax"));
        return;
    }
    const ShipAddress a = shipAddressOf(contact);
    // Pickup fields take prefix P and any other non-broker party takes prefix S, so Pickup writes
    // PCompanyName, PContact and so on.
    const QString p = party == ShippingParty::Pickup ? u"P"_qs : u"S"_qs;
    requests.setValue(p + u"CompanyName"_qs, text(contact, "CompanyName"));
    requests.setValue(p + u"Contact"_qs, contactName(contact));
    requests.setValue(p + u"AddressLine1"_qs, a.address1);
    requests.setValue(p + u"CSZ"_qs, a.cityLine);
    requests.setValue(p + u"Phone"_qs, a.phone);
    requests.setValue(p + u"Fax"_qs, text(contact, "Fax"));
}

bool applyStandardMemo(TTrelvaxDM& dm, bool invoice) {
    // Invoice mode uses InvoiceTB and the NextNums InvoiceMemo column; otherwise it uses POTB and
    // POMemo.
    DataView& header = invoice ? dm.InvoiceTB() : dm.POTB();
    if (header.isEmpty()) return false;
    bool ok = false;
    const QVariant memo = dm.database().scalar(
        invoice ? u"SELECT InvoiceMemo FROM NextNums"_qs : u"SELECT POMemo FROM NextNums"_qs, {}, &ok);
    // A failed query is reported through the header's post-error handler and leaves the memo
    // unchanged.
    if (!ok) {
        header.events().onPostError(header, dm.database().lastError());
        return false;
    }
    return header.setValue(u"Memo"_qs, memo.toString()) && header.post();
}

InventoryUpdate updateInventory(TTrelvaxDM& dm, Ui& ui) {
    InventoryUpdate result;
    DataView& invoice = dm.InvoiceTB();
    DataView& lines = dm.InvMachItemTB();
    if (invoice.isEmpty()) return result;
    // Returns with asked still false when the invoice is empty or the user cancels.
    if (ui.appMessage(QString::fromUtf16(kUpdateInventoryQuestion), MsgKind::OkCancel) != MsgButton::Ok)
        return result;
    result.asked = true;
    // What is on screen is saved first, so that nothing typed is lost or written over.
    if (!invoice.checkBrowseMode() || !lines.checkBrowseMode() || !dm.MachTB().checkBrowseMode()) {
        result.failed = true;
        return result;
    }
    DataView& contacts = dm.CustAllTB();
    DataView& machines = dm.MachineTB();
    // Remembered so that a view this call opens is closed again afterwards.
    const bool machinesWereOpen = machines.isOpen();
    if (!contacts.open() || !machines.open()) {
        result.failed = true;
        return result;
    }
    bool haveContact = false;
    {
        BusyCursor busy(ui);
        ProgressScope progress(ui, lines.recordCount());
        ReportViewGuard contactGuard(contacts);
        ReportViewGuard machineGuard(machines);
        contactGuard.setOrder(u"PrimaryKey"_qs);
        machineGuard.setOrder(u"PrimaryKey"_qs);
        // Contacts are narrowed to the invoice's CustID; haveContact needs both a non-null CustID
        // and a matching row.
        contactGuard.restrictTo(invoice.value(u"CustID"_qs));
        contactGuard.refreshAfter();
        machineGuard.refreshAfter();
        haveContact = !invoice.isNull(u"CustID"_qs) && !contacts.isEmpty();
        const SalesPerson& seller = dm.currentSalesPerson();
        for (bool more = lines.first(); more && !lines.isEmpty(); more = lines.next()) {
            ui.progressStep();
            if (lines.isNull(u"MachID"_qs)) continue;
            // Each line with a MachID narrows machines to that one machine; lines without a MachID
            // are passed over without being counted.
            machineGuard.restrictTo(lines.value(u"MachID"_qs));
            // With no contact every machine line is skipped and recorded by its stock number,
            // which may be empty.
            if (!haveContact || machines.isEmpty()) {
                result.skipped << lines.asString(u"StockNo"_qs);
                continue;
            }
            // The chain stops at the first false step; the edit is then cancelled and the loop
            // ends, while machines posted earlier stay posted.
            const bool ok =
                machines.edit() && machines.setValue(u"CompSoldID"_qs, contacts.value(u"CompID"_qs)) &&
                machines.setValue(u"CustSoldID"_qs, contacts.value(u"CustID"_qs)) &&
                machines.setValue(u"SoldTo"_qs, contacts.value(u"CompanyName"_qs)) &&
                machines.setValue(u"WebGen"_qs, false) &&
                machines.setValue(u"SoldPrice"_qs, QVariant::fromValue(lines.asMoney(u"Price"_qs))) &&
                machines.setValue(u"DateModified"_qs, QDate::currentDate()) &&
                machines.setValue(u"SoldDate"_qs, QDate::currentDate()) &&
                machines.setValue(u"SoldBy"_qs, seller.name) && machines.setValue(u"Status"_qs, u"P"_qs) &&
                machines.post();
            if (!ok) {
                machines.cancel();
                result.failed = true;
                break;
            }
            ++result.updated;
        }
        lines.first();
    }
    if (!machinesWereOpen) machines.close();
    // The equipment page shows the new status.
    if (dm.MachTB().isOpen()) dm.MachTB().refresh();
    if (result.failed) return result;
    if (!result.skipped.isEmpty()) {
        QStringList named;
        for (const QString& s : result.skipped) named << (s.isEmpty() ? u"(no stock number)"_qs : s);
        // A missing contact gives one general warning instead of a list of stock numbers.
        const QString why = !haveContact
                                ? u"The invoice has no Bill To contact, so its equipment was not changed."_qs
                                : u"Not in the inventory (sold, retired or deleted), left unchanged: "_qs +
                                      named.join(u", "_qs);
        ui.appMessage(why, MsgKind::Warning);
    }
    // Nothing set to pending sale is not announced as done.
    if (result.updated > 0 || result.skipped.isEmpty())
        ui.appMessage(QString::fromUtf16(kPendingSaleMessage), MsgKind::Information);
    return result;
}

}  // namespace trelvax
