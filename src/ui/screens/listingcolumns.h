/*
 * Supplies the fixed column lists of the listings as inline functions, each returning a newly
 * built QStringList: the contact listing's field names, and the equipment listing's field names
 * with a matching list of titles. The two equipment lists pair by position, so the title at index
 * i belongs to the field at index i, and both hold 44 entries. The contact list holds 51 names and
 * has no title list here; its labels come from the view that shows it.
 */
#pragma once

#include <QStringList>

namespace trelvax {

// The contact listing's columns in their designed order (the Quotations page by contact and the
// Contacts page).
inline QStringList contactListingColumns() {
    // recordviews.cpp walks this list in order for the contact record view, so a name added here
    // appears there too. Its label is taken from the view's column of that name, or is the bare
    // name when the view has no such column.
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

// The equipment listing's columns in their designed order, and their titles.
inline QStringList equipmentListingColumns() {
    // The titles in equipmentListingTitles line up with these names by position, 44 each. Adding,
    // removing or moving a name here needs the same change there, or every title after that point
    // sits over the wrong field: dropping "MCode" at index 2 alone would put "Code" over
    // "Category".
    return {u"StockNo"_qs,       u"MachDescrip"_qs,   u"MCode"_qs,         u"Category"_qs,
            u"SubCategory"_qs,   u"IndepthDescrip"_qs, u"EquipedWith"_qs,  u"Manufacturer"_qs,
            u"Model"_qs,         u"SerialNo"_qs,      u"Status"_qs,        u"Condition"_qs,
            u"Age"_qs,           u"AskingPrice"_qs,   u"PurchasePrice"_qs, u"PurchasedFrom"_qs,
            u"PurchaseDate"_qs,  u"JointVentureWith"_qs, u"JointVenturePercent"_qs, u"Location"_qs,
            u"DeliveryCost"_qs,  u"SoldPrice"_qs,     u"SoldTo"_qs,        u"SoldDate"_qs,
            u"SoldBy"_qs,        u"SubCatSort"_qs,    u"WebGen"_qs,        u"Net"_qs,
            u"PPriceOurs"_qs,    u"DelCostsOurs"_qs,  u"JobCosts"_qs,      u"JobCostsOurs"_qs,
            u"SoldPriceOurs"_qs, u"NetOurs"_qs,       u"DateListed"_qs,    u"DateModified"_qs,
            u"User1"_qs,         u"User2"_qs,         u"User3"_qs,         u"User4"_qs,
            u"Warranty"_qs,      u"Param_x"_qs,       u"Param_y"_qs,       u"Param_z"_qs};
}
// Mostly the field name spelled out, but not always: "MachDescrip" is "Equipment Title", "WebGen"
// is "Web" and "Param_x" to "Param_z" are just "X" to "Z".
inline QStringList equipmentListingTitles() {
    return {u"Stock Number"_qs,   u"Equipment Title"_qs, u"Code"_qs,            u"Category"_qs,
            u"Subcategory"_qs,    u"Indepth Description"_qs, u"Equipped With"_qs, u"Manufacturer"_qs,
            u"Model"_qs,          u"Serial Number"_qs,   u"Status"_qs,          u"Condition"_qs,
            u"Age"_qs,            u"Asking Price"_qs,    u"Purchase Price"_qs,  u"Purchased From"_qs,
            u"Purchase Date"_qs,  u"Joint Venture With"_qs, u"Joint Venture Percent"_qs, u"Location"_qs,
            u"Delivery Cost"_qs,  u"Sold Price"_qs,      u"Sold To"_qs,         u"Sold Date"_qs,
            u"Sold By"_qs,        u"Subcategory Sort"_qs, u"Web"_qs,            u"Net"_qs,
            u"P Price Ours"_qs,   u"Del Costs Ours"_qs,  u"Job Costs"_qs,       u"Job Costs Ours"_qs,
            u"Sold Price Ours"_qs, u"Net Ours"_qs,       u"Listed"_qs,          u"Modified"_qs,
            u"User Field 1"_qs,   u"User Field 2"_qs,    u"User Field 3"_qs,    u"User Field 4"_qs,
            u"Warranty"_qs,       u"X"_qs,               u"Y"_qs,               u"Z"_qs};
}

}  // namespace trelvax
