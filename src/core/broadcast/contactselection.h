#pragma once

#include <QList>

#include "mailrecipient.h"

namespace trelvax {

class DataView;

// The contacts selected in a contact listing (its set of selected row keys), in the listing's
// order, as the mail sender takes them.
QList<SelectedContact> selectedContacts(const DataView& contacts);

}  // namespace trelvax
