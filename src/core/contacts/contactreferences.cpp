/*
 * Lists each column of another table that holds a contact number, with the company column on that
 * same row where there is one. Machine, MachSold, Invoice, Po and Shipping appear more than once
 * because they have several contact columns. NewContactGuard::isBlank goes through this list to
 * count the rows that still point at a contact.
 */
#include "contactreferences.h"

namespace trelvax {

const std::vector<ContactReference>& contactReferences() {
    // Built once on the first call. The order of entries is the order in which callers walk them.
    static const std::vector<ContactReference> refs = {
        {u"Quotes"_qs, u"CustID"_qs, u"CompID"_qs, u"correspondence"_qs},
        {u"Wanted"_qs, u"CustID"_qs, u"CompID"_qs, u"wanteds"_qs},
        {u"CustSics"_qs, u"CustID"_qs, {}, u"SIC codes"_qs},
        {u"CustMUsed"_qs, u"CustID"_qs, {}, u"equipment-used codes"_qs},
        {u"Machine"_qs, u"CustMachID"_qs, u"CompMachID"_qs, u"equipment bought from the contact"_qs},
        {u"Machine"_qs, u"CustSoldID"_qs, u"CompSoldID"_qs, u"equipment sold to the contact"_qs},
        {u"MachSold"_qs, u"CustMachID"_qs, u"CompMachID"_qs, u"history bought from the contact"_qs},
        {u"MachSold"_qs, u"CustSoldID"_qs, u"CompSoldID"_qs, u"history sold to the contact"_qs},
        {u"Invoice"_qs, u"CustID"_qs, {}, u"invoices billed to the contact"_qs},
        {u"Invoice"_qs, u"SCustID"_qs, {}, u"invoices shipped to the contact"_qs},
        {u"Po"_qs, u"CustID"_qs, {}, u"purchase orders"_qs},
        {u"Po"_qs, u"SCustID"_qs, {}, u"purchase orders shipped to the contact"_qs},
        {u"Shipping"_qs, u"BCustID"_qs, {}, u"shipping requests (broker)"_qs},
        {u"Shipping"_qs, u"PCustID"_qs, {}, u"shipping requests (pickup)"_qs},
        {u"Shipping"_qs, u"SCustID"_qs, {}, u"shipping requests (ship to)"_qs},
    };
    return refs;
}

}  // namespace trelvax
