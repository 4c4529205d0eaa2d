#pragma once

#include "fieldspec.h"

namespace trelvax {

class TTrelvaxDM;

// The category, subcategory and code pickers that equipment, wanteds (the list and a contact's),
// equipment bought from a contact and the templates share, with their copy rules.

PickerSpec categoryPicker(TTrelvaxDM& dm);
// The subcategories of the record's category; a choice fills code and category.
PickerSpec subcategoryPicker(TTrelvaxDM& dm);
// Subcategories by code; a choice fills category and subcategory.
PickerSpec codePicker(TTrelvaxDM& dm);

}  // namespace trelvax
