#pragma once

#include <QStringList>

namespace trelvax {

// The contact listing's columns in their designed order (the Quotations page by contact and the
// Contacts page).
inline QStringList contactListingColumns() {
    return {u"CompanyName"_qs,      u"Division"_qs,         u"Salutation"_qs,        u"Fname"_qs,
            u"Lname"_qs,            u"ListedBy"_qs,         u"Title"_qs,             u"Address1"_qs,
            u"Address2"_qs,         u"Address3"_qs,         u"City"_qs,              u"State"_qs,
            u"Zip"_qs,              u"Country"_qs,          u"Phone"_qs,             u"Fax"_qs,
            u"Email"_qs,            u"LastContact"_qs,      u"NextContact"_qs,       u"MailingList"_qs,
            u"NoFax"_qs,            u"NoEmail"_qs,          u"Notes"_qs,             u"CustomerCategory"_qs,
            u"AltPhone"_qs,         u"MobilePhone"_qs,      u"Pager"_qs,             u"HomeAddr1"_qs,
            u"HomeAddr2"_qs,        u"HomeCity"_qs,         u"HomeState"_qs,         u"HomeZip"_qs,
            u"HomePhone"_qs,        u"AssistantName"_qs,    u"AssistantTitle"_qs,    u"AssistantPhone"_qs,
            u"A2ndContactName"_qs,  u"A2ndContactTitle"_qs, u"A2ndContactPhone"_qs,  u"WebsiteURL"_qs,
            u"User1"_qs,            u"User2"_qs,            u"User3"_qs,             u"User4"_qs,
            u"User5"_qs,            u"User6"_qs,            u"User7"_qs,             u"User8"_qs,
            u"User9"_qs,            u"User10"_qs,           u"SalesGroupNew"_qs,     u"SalesGroupUsed"_qs,
            u"SalesGroupConsumables"_qs, u"A2ndContactEmail"_qs, u"AssistantEmail"_qs};
}

}  // namespace trelvax
