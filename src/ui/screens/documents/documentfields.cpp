/*
 * Builds the field tables for the invoice and purchase-order screens and the shipping dialog. Each
 * lookup names a source view, the field matched in it, the columns listed, and a copy callback.
 * The copy callback fills the current document or line row from the picked row through a rule
 * function. The invoice flag chooses between invoice and purchase-order field names and between
 * their SQL choice lists.
 */
#include "documentfields.h"

#include "documentrules.h"
#include "trelvaxdm.h"

namespace trelvax {

// Contacts are listed from CustAllTB and matched by CustID, while the control shows the matched
// row's CompanyName rather than the ID.
LookupSpec documentContactLookup(TTrelvaxDM& dm, const QString& caption) {
    LookupSpec l;
    l.caption = caption;
    l.source = &dm.CustAllTB();
    l.match = u"CustID"_qs;
    l.columns = {{u"CompanyName"_qs, u"Company Name"_qs},
                 {u"Lname"_qs, u"Last Name"_qs},
                 {u"Fname"_qs, u"First Name"_qs}};
    l.contactButtons = true;
    l.shownSourceField = u"CompanyName"_qs;
    return l;
}

FormSpec billToFields(TTrelvaxDM& dm) {
    LookupSpec party = documentContactLookup(dm, u"Lookup Bill To:"_qs);
    // Picking a contact runs copyBillTo; the B fields after the lookup stay editable text, so the
    // copied values can still be changed per document.
    party.copy = [](DataView& doc, DataView& contact) { copyBillTo(doc, contact); };
    return {
        FieldSpec::lookupOf(u"CustID"_qs, u"Contact:"_qs, party).named(u"BillToLookup"_qs),
        FieldSpec::text(u"BCompanyName"_qs, u"Company:"_qs),
        FieldSpec::text(u"BContactName"_qs, u"Attention:"_qs),
        FieldSpec::text(u"BAddressLine1"_qs, u"Address:"_qs),
        FieldSpec::text(u"BAddressLine2"_qs, u" "_qs),
        FieldSpec::text(u"BCSZ"_qs, u"City, State, Zip:"_qs),
    };
}

// With invoice true the table is InvoiceNo, InvoiceDate, InvoicePrinted, PaidDate, Void, PONo and
// STerms from ISTermsSQL, seven fields. With false it is PONo, PODate, POPrinted, PaidDate, Void
// and STerms from PSTermsSQL, six fields. PONo is thus the read-only number on a purchase order
// but editable text on an invoice.
FormSpec documentInfoFields(TTrelvaxDM& dm, bool invoice) {
    FormSpec f = {
        FieldSpec::display(invoice ? u"InvoiceNo"_qs : u"PONo"_qs, u"Number:"_qs),
        FieldSpec::date(invoice ? u"InvoiceDate"_qs : u"PODate"_qs, u"Date:"_qs),
        FieldSpec::check(invoice ? u"InvoicePrinted"_qs : u"POPrinted"_qs, u"Printed:"_qs),
        FieldSpec::date(u"PaidDate"_qs, u"Paid:"_qs),
        FieldSpec::check(u"Void"_qs, u"Void:"_qs),
    };
    // Appended before terms, so on invoices the purchase order comes right after Void.
    if (invoice) f << FieldSpec::text(u"PONo"_qs, u"Purchase Order:"_qs);
    f << FieldSpec::dropDown(u"STerms"_qs, u"Terms:"_qs, invoice ? &dm.ISTermsSQL() : &dm.PSTermsSQL(),
                             u"STerms"_qs);
    return f;
}

FormSpec shipToFields(TTrelvaxDM& dm) {
    LookupSpec to = documentContactLookup(dm, u"Lookup Ship To:"_qs);
    // The same contact lookup, but stored in SCustID and copied with copyShipTo.
    to.copy = [](DataView& doc, DataView& contact) { copyShipTo(doc, contact); };
    return {
        FieldSpec::lookupOf(u"SCustID"_qs, u"Contact:"_qs, to).named(u"ShipToLookup"_qs),
        FieldSpec::text(u"SCompanyName"_qs, u"Company:"_qs),
        FieldSpec::text(u"SAddressLine1"_qs, u"Address:"_qs),
        FieldSpec::text(u"SCSZ"_qs, u"City, State, Zip:"_qs),
        FieldSpec::text(u"SCountry"_qs, u"Country:"_qs),
        FieldSpec::text(u"SPhone"_qs, u"Phone:"_qs),
    };
}

// Ship method and FOB location take their choices from the invoice or purchase-order SQL views by
// the flag.
FormSpec freightFields(TTrelvaxDM& dm, bool invoice) {
    return {
        FieldSpec::date(u"SDate"_qs, u"Ship Date:"_qs),
        FieldSpec::dropDown(u"SMethod"_qs, u"Ship Method:"_qs,
                            invoice ? &dm.ISMethodSQL() : &dm.PSMethodSQL(), u"SMethod"_qs),
        FieldSpec::dropDown(u"SFOB"_qs, u"Location:"_qs, invoice ? &dm.IFOBSQL() : &dm.PFOBSQL(), u"SFOB"_qs),
    };
}

// Equipment is picked from MachTB by MachID; the copy callback captures the invoice flag and
// passes it on to copyEquipmentLine.
FormSpec equipmentLineFields(TTrelvaxDM& dm, bool invoice) {
    LookupSpec machine;
    machine.caption = u"Lookup Equipment"_qs;
    machine.source = &dm.MachTB();
    machine.match = u"MachID"_qs;
    machine.columns = {{u"MachID"_qs, u"Machine ID"_qs},
                       {u"Category"_qs, u"Category"_qs},
                       {u"StockNo"_qs, u"Stock Number"_qs},
                       {u"MachDescrip"_qs, u"Machine Title"_qs},
                       {u"Manufacturer"_qs, u"Manufacturer"_qs},
                       {u"Age"_qs, u"Age"_qs},
                       {u"Status"_qs, u"Status"_qs}};
    machine.copy = [invoice](DataView& line, DataView& m) { copyEquipmentLine(line, m, invoice); };
    return {
        FieldSpec::lookupOf(u"MachID"_qs, u"Equipment ID:"_qs, machine).named(u"EquipmentLookup"_qs),
        FieldSpec::text(u"StockNo"_qs, u"Stock Number:"_qs),
        FieldSpec::text(u"SerialNo"_qs, u"Serial Number:"_qs),
        FieldSpec::money(u"Price"_qs, u"Price:"_qs),
        FieldSpec::text(u"MachDescrip"_qs, u"Equipment Title:"_qs).spanning(2),
        FieldSpec::memo(u"EquipedWith"_qs, u"Equipped With:"_qs, u"Equipped With"_qs).spanning(2),
    };
}

// Cell specs for the expense grid, with empty labels. ItemQty accepts 0 to 1000, and ItemTotal,
// ItemTax and LineTotal are display-only.
FormSpec expenseLineSpecs(TTrelvaxDM& dm) {
    LookupSpec type;
    type.caption = u"Lookup Expense Type"_qs;
    type.source = &dm.ExpenseTB();
    type.match = u"ExpID"_qs;
    type.columns = {{u"ExpID"_qs, u"ID"_qs}, {u"ExpDescrip"_qs, u"Description"_qs}};
    type.copy = [](DataView& line, DataView& expense) { copyExpenseType(line, expense); };
    return {
        FieldSpec::lookupOf(u"ExpID"_qs, {}, type),
        FieldSpec::money(u"ItemPrice"_qs),
        FieldSpec::number(u"ItemQty"_qs, {}, 0, 1000, 0.01),
        FieldSpec::display(u"ItemTotal"_qs),
        FieldSpec::check(u"ItemTaxed"_qs),
        FieldSpec::display(u"ItemTax"_qs),
        FieldSpec::display(u"LineTotal"_qs),
    };
}

}  // namespace trelvax
