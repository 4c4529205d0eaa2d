#pragma once

#include "fieldspec.h"

class QWidget;

namespace trelvax {

class DataView;
class TTrelvaxDM;

// The field tables of the contact screens that more than one place uses or the tests check.

// The contact's company look-up ("Lookup"): choosing a company copies its name and address into
// the contact and sets CompID; "&New Company" and "&Edit Company" open the company record.
LookupSpec companyLookup(TTrelvaxDM& dm);
// The company record dialog, "New Company" on a row it inserts or "Edit Company"; OK saves,
// Cancel drops the pending company edit. True when saved.
bool editCompanyRecord(TTrelvaxDM& dm, DataView& companies, bool isNew, QWidget* parent);
// The company's fields with their captions, as the Companies window and its record dialog show them.
QList<LookupColumn> companyFields();

// The code lists of "Used": each picker appends " " + the chosen code, up to 250 characters.
FormSpec usedCodeFields(TTrelvaxDM& dm);

}  // namespace trelvax
