/*
 * Opens the "View Details" record dialogs for contacts, equipment and activities. Each public
 * function builds a list of field and label pairs and passes it to the shared show helper. That
 * helper returns false, with no dialog, for a closed or empty view or one that cannot return to
 * browse mode. Otherwise it runs a modal TRecordViewDlg focused on the given column and returns
 * true once it closes. Contact fields follow contactListingColumns with the view's own labels; the
 * equipment and activity fields are fixed lists here.
 */
#include "recordviews.h"

#include "dataview.h"
#include "listingcolumns.h"
#include "trecordviewdlg.h"
#include "trelvaxdm.h"

namespace trelvax {

namespace {

// True only means the dialog ran, whatever the user then did in it. The overrides are field specs
// handed to the dialog, empty unless the caller gives some.
bool show(DataView& view, const QString& caption, const QList<LookupColumn>& fields, const QString& column,
          const FormContext& context, QWidget* parent, const FormSpec& overrides = {}) {
    if (!view.isOpen() || view.isEmpty()) return false;
    // The record view works on the row as the grid left it.
    if (!view.checkBrowseMode()) return false;
    TRecordViewDlg dlg(view, caption, fields, context, parent, overrides);
    // Set before exec, so the dialog opens on the field of the grid's current column rather than
    // its first field.
    dlg.focusField(column);
    dlg.exec();
    return true;
}

}  // namespace

bool showContactDetails(DataView& contacts, const QString& column, const FormContext& context,
                        QWidget* parent) {
    QList<LookupColumn> fields;
    // A name the view lacks still gets a field, labelled with the name itself: with no "Division"
    // column, the label is "Division".
    for (const QString& f : contactListingColumns()) {
        const ViewColumn* c = contacts.column(f);
        fields << LookupColumn{f, c ? c->displayLabel() : f};
    }
    // MailingList is shown as yes/no, and Notes as a memo titled "Customer Notes" with
    // MemoStamp::OnTop. The other fields take the dialog's defaults.
    return show(contacts, u"Contact Details"_qs, fields, column, context, parent,
                {FieldSpec::yesNo(u"MailingList"_qs),
                 FieldSpec::memo(u"Notes"_qs, {}, u"Customer Notes"_qs, MemoStamp::OnTop)});
}

bool showEquipmentDetails(DataView& equipment, const FormContext& context, QWidget* parent) {
    // This list does not follow equipmentListingColumns: it starts with MachID, which the listing
    // lacks, and uses other labels, such as "Machine Title" where the listing says "Equipment
    // Title".
    const QList<LookupColumn> fields = {
        {u"MachID"_qs, u"Machine ID"_qs},
        {u"StockNo"_qs, u"Stock Number"_qs},
        {u"MachDescrip"_qs, u"Machine Title"_qs},
        {u"MCode"_qs, u"Code"_qs},
        {u"Category"_qs, u"Category"_qs},
        {u"SubCategory"_qs, u"Subcategory"_qs},
        {u"Manufacturer"_qs, u"Manufacturer"_qs},
        {u"SerialNo"_qs, u"Serial Number"_qs},
        {u"Age"_qs, u"Age"_qs},
        {u"Status"_qs, u"Status"_qs},
        {u"IndepthDescrip"_qs, u"Indepth Description"_qs},
        {u"EquipedWith"_qs, u"Equiped With"_qs},
        {u"AskingPrice"_qs, u"Asking Price"_qs},
        {u"PurchasePrice"_qs, u"Purchase Price"_qs},
        {u"Net"_qs, u"Net"_qs},
        {u"PurchasedFrom"_qs, u"Purchased From"_qs},
        {u"PurchaseDate"_qs, u"Purchase Date"_qs},
        {u"JointVentureWith"_qs, u"Joint Venture With"_qs},
        {u"JointVenturePercent"_qs, u"Percent"_qs},
        {u"Location"_qs, u"Location"_qs},
        {u"DeliveryCost"_qs, u"Delivery Cost"_qs},
        {u"SoldPrice"_qs, u"Sold Price"_qs},
        {u"SoldTo"_qs, u"Sold To"_qs},
        {u"SoldDate"_qs, u"Sold Date"_qs},
        {u"SoldBy"_qs, u"Sold By"_qs},
        {u"User1"_qs, u"User1"_qs},
        {u"User2"_qs, u"User2"_qs},
        {u"User3"_qs, u"User3"_qs},
        {u"User4"_qs, u"User4"_qs},
    };
    // An empty column is passed here, so this view does not open on the grid's current column.
    return show(equipment, u"Equipment Details"_qs, fields, {}, context, parent);
}

bool showActivityDetails(DataView& activities, const QString& column, const FormContext& context,
                         QWidget* parent) {
    const QList<LookupColumn> fields = {
        {u"QuoteDate"_qs, u"Quote Date"_qs},
        {u"CallBack"_qs, u"Call Back"_qs},
        {u"MachDescrip"_qs, u"Machine"_qs},
        {u"CustName"_qs, u"Contact"_qs},
        {u"Phone"_qs, u"Phone"_qs},
        {u"Email"_qs, u"Email"_qs},
        {u"CompanyName"_qs, u"Company"_qs},
        {u"StockNo"_qs, u"Stock Number"_qs},
        {u"QuoteAmount"_qs, u"Quote Amount"_qs},
        {u"SalesPerson"_qs, u"Sales Person"_qs},
        {u"DocFileName"_qs, u"Document"_qs},
        {u"Note"_qs, u"Note"_qs},
        {u"Category"_qs, u"Category"_qs},
        {u"Subcategory"_qs, u"Subcategory"_qs},
        {u"Done"_qs, u"Done"_qs},
    };
    // Unlike the equipment view, this one passes the caller's column, so it opens on the field the
    // grid was in.
    return show(activities, u"Activity Details"_qs, fields, column, context, parent);
}

}  // namespace trelvax
