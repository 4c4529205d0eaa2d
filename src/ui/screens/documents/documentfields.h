#pragma once

#include "fieldspec.h"

namespace trelvax {

class TTrelvaxDM;

// The field tables of the Invoices and Purchase Orders pages and of the shipping request dialog.

// The contacts by company and name, with "&New Contact" and "&Edit Contact".
LookupSpec documentContactLookup(TTrelvaxDM& dm, const QString& caption);

// "Bill To:" / "&Purchase From:": the contact look-up and the editable copies.
FormSpec billToFields(TTrelvaxDM& dm);
// "Invoice Info:" / "Purchase &Order Info:".
FormSpec documentInfoFields(TTrelvaxDM& dm, bool invoice);
// "Ship To Info:" and "Freight Info:" of the Shipping tab.
FormSpec shipToFields(TTrelvaxDM& dm);
FormSpec freightFields(TTrelvaxDM& dm, bool invoice);
// The current equipment line.
FormSpec equipmentLineFields(TTrelvaxDM& dm, bool invoice);
// The expense grid's cells.
FormSpec expenseLineSpecs(TTrelvaxDM& dm);

}  // namespace trelvax
