#pragma once

#include <QString>
#include <vector>

namespace trelvax {

// A field of another table that holds a contact's number (Customer.CustID), with the field that
// holds that contact's company (Customer.CompID) on the same row, if any.
struct ContactReference {
    QString table;
    QString contactField;
    QString companyField;  // empty: the row names no company
    QString what;          // "correspondence", for messages and counts
};

// Every place that points at a contact. A merge moves each of them to the surviving contact.
const std::vector<ContactReference>& contactReferences();

}  // namespace trelvax
