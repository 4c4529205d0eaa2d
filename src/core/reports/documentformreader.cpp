/*
 * Copies one printed document's data out of data views into plain structs. The header view's
 * current-row fields are read by name. Each line view is read row by row, by index, up to its
 * display count. The document's kind selects the invoice or purchase order field names for the
 * number and date. Shipping papers take every field from one view, most of them as text through a
 * small helper.
 */
#include "documentformreader.h"

#include "dataview.h"

namespace trelvax {

FormDocument DocumentFormReader::document(FormDocument::Kind kind, const DataView& h,
                                          const DataView& equipment, const DataView& expenses) {
    // Any kind other than `Invoice` reads the purchase order fields: `PONo` and `PODate` instead
    // of `InvoiceNo` and `InvoiceDate`.
    const bool invoice = kind == FormDocument::Kind::Invoice;
    FormDocument d;
    d.kind = kind;
    d.number = h.asInt(invoice ? u"InvoiceNo"_qs : u"PONo"_qs);
    d.date = h.asDate(invoice ? u"InvoiceDate"_qs : u"PODate"_qs);
    d.bCompanyName = h.asString(u"BCompanyName"_qs);
    d.bContactName = h.asString(u"BContactName"_qs);
    d.bAddressLine1 = h.asString(u"BAddressLine1"_qs);
    d.bAddressLine2 = h.asString(u"BAddressLine2"_qs);
    d.bCSZ = h.asString(u"BCSZ"_qs);
    d.sCompanyName = h.asString(u"SCompanyName"_qs);
    d.sAddressLine1 = h.asString(u"SAddressLine1"_qs);
    d.sCSZ = h.asString(u"SCSZ"_qs);
    d.sCountry = h.asString(u"SCountry"_qs);
    d.sPhone = h.asString(u"SPhone"_qs);
    // The purchase order's own PONo is its number, not a buyer's order number.
    if (invoice) d.poNo = h.asString(u"PONo"_qs);
    d.sTerms = h.asString(u"STerms"_qs);
    d.sDate = h.asDate(u"SDate"_qs);
    d.sFob = h.asString(u"SFOB"_qs);
    d.sMethod = h.asString(u"SMethod"_qs);
    d.memo = h.asString(u"Memo"_qs);
    d.isVoid = h.asBool(u"Void"_qs);
    // Rows are taken by index up to `displayCount()`, so the lines follow the view's current
    // filter and order.
    for (int r = 0; r < equipment.displayCount(); ++r) {
        FormEquipmentLine l;
        l.stockNo = equipment.valueAt(r, u"StockNo"_qs).toString();
        l.serialNo = equipment.valueAt(r, u"SerialNo"_qs).toString();
        l.machDescrip = equipment.valueAt(r, u"MachDescrip"_qs).toString();
        l.equipedWith = equipment.valueAt(r, u"EquipedWith"_qs).toString();
        // A value that is not a `Money` converts to a default-constructed `Money`, as
        // `QVariant::value` does.
        l.price = equipment.valueAt(r, u"Price"_qs).value<Money>();
        d.equipment.append(l);
    }
    for (int r = 0; r < expenses.displayCount(); ++r) {
        FormExpenseLine l;
        l.expId = expenses.valueAt(r, u"ExpID"_qs).toString();
        l.expDescrip = expenses.valueAt(r, u"ExpDescrip"_qs).toString();
        // An empty or non-numeric quantity reads as 0.
        l.itemQty = expenses.valueAt(r, u"ItemQty"_qs).toDouble();
        l.itemPrice = expenses.valueAt(r, u"ItemPrice"_qs).value<Money>();
        l.itemTaxed = expenses.valueAt(r, u"ItemTaxed"_qs).toBool();
        l.itemTotal = expenses.valueAt(r, u"ItemTotal"_qs).value<Money>();
        l.itemTax = expenses.valueAt(r, u"ItemTax"_qs).value<Money>();
        d.expenses.append(l);
    }
    return d;
}

FormShipping DocumentFormReader::shipping(const DataView& v) {
    FormShipping s;
    // Turns a null-terminated UTF-16 field name into a `QString` for the text fields; numbers and
    // dates use the typed getters.
    auto t = [&](const char16_t* f) { return v.asString(QString::fromUtf16(f)); };
    s.srNo = v.asInt(u"SRNo"_qs);
    s.srDate = v.asDate(u"SRDate"_qs);
    s.bCompanyName = t(u"BCompanyName");
    s.bContact = t(u"BContact");
    s.bPhone = t(u"BPhone");
    s.bFax = t(u"BFax");
    s.bRefNo = t(u"BRefNo");
    s.pCompanyName = t(u"PCompanyName");
    s.pContact = t(u"PContact");
    s.pAddressLine1 = t(u"PAddressLine1");
    s.pCSZ = t(u"PCSZ");
    s.pPhone = t(u"PPhone");
    s.pFax = t(u"PFax");
    s.sCompanyName = t(u"SCompanyName");
    s.sContact = t(u"SContact");
    s.sAddressLine1 = t(u"SAddressLine1");
    s.sCSZ = t(u"SCSZ");
    s.sCountry = t(u"SCountry");
    s.sPhone = t(u"SPhone");
    s.sFax = t(u"SFax");
    s.chargesTo = t(u"ChargesTo");
    s.equipment = t(u"Equipment");
    s.instructions = t(u"Instructions");
    s.schedFor = v.asDate(u"SchedFor"_qs);
    s.salesPerson = t(u"SalesPerson");
    return s;
}

}  // namespace trelvax
