/*
 * Holds the bookmark tables for the mail-merge documents and reads which bookmarks the user has
 * switched on. A BookmarkSwitches object binds one settings section, chosen by sectionOf from the
 * document kind, and isOn reads one flag per bookmark there. The static tables give, in filling
 * order, the bookmarks each merge fills and the warning for a template that lacks one. keys gives
 * the names the settings list per kind. Several tables start from kContactNames, so a change there
 * reaches quotes, letters and for-sale letters alike. keys derives the fax cover, letter and
 * for-sale names from their tables but spells out the quote and detail names separately, so adding
 * a bookmark to those two means editing both places.
 */
#include "bookmarkswitches.h"

namespace trelvax {

namespace {

// The warning is built from the name, so "City" warns "City bookmark is missing."
BookmarkDef plain(const QString& name) {
    return {name, name + u" bookmark is missing."_qs};
}

// Keeps the order of `names`, which is the filling order of the tables built from it.
QList<BookmarkDef> plainList(const QStringList& names) {
    QList<BookmarkDef> out;
    for (const QString& n : names) out << plain(n);
    return out;
}

// The 19 contact bookmarks, in filling order; quoteContact and letter each append their own names
// after them.
const QStringList kContactNames = {u"Date"_qs,
                                   u"Time"_qs,
                                   u"CompanyName"_qs,
                                   u"Division"_qs,
                                   u"DearName"_qs,
                                   u"Salutation"_qs,
                                   u"ContactFirstName"_qs,
                                   u"ContactLastName"_qs,
                                   u"Title"_qs,
                                   u"ContactName"_qs,
                                   u"AddressLine1"_qs,
                                   u"AddressLine2"_qs,
                                   u"City"_qs,
                                   u"State"_qs,
                                   u"Zip"_qs,
                                   u"Country"_qs,
                                   u"Phone"_qs,
                                   u"Fax"_qs,
                                   u"Email"_qs};

}  // namespace

// Only a reference to `ini` is kept, so the settings object must outlive this one. Quotes turn
// three bookmarks off by default, stored in lower case because isOn lowercases before looking them
// up.
BookmarkSwitches::BookmarkSwitches(const IniFile& ini, MergeKind kind)
    : m_ini(ini), m_section(sectionOf(kind)) {
    if (kind == MergeKind::Quote) m_offByDefault = {u"stocknumber2"_qs, u"machinetitle2"_qs, u"adline"_qs};
}

// The default passed to readFlag is used when the key is absent. For a quote, "AdLine" lowercases
// to "adline", found in the set, so an absent key means off; for a letter the set is empty and an
// absent key means on.
bool BookmarkSwitches::isOn(const QString& bookmark) const {
    return m_ini.readFlag(m_section, bookmark, !m_offByDefault.contains(bookmark.toLower()));
}

// Each kind maps to its own section; Format One and Format Two detail documents share one section.
QString BookmarkSwitches::sectionOf(MergeKind kind) {
    switch (kind) {
        case MergeKind::Quote:
            return u"Word Preferences"_qs;
        case MergeKind::FaxCover:
            return u"Fax Cover Preferences"_qs;
        case MergeKind::Letter:
            return u"Letter Preferences"_qs;
        case MergeKind::ForSale:
            return u"ForSale Preferences"_qs;
        case MergeKind::Detail:
            return u"Specifications Doc Preferences"_qs;
    }
    // Reached only for a value outside the enum, giving an empty section name.
    return {};
}

QStringList BookmarkSwitches::keys(MergeKind kind) {
    switch (kind) {
        case MergeKind::Quote:
            // All 54 names of quoteContact and quoteEquipment, each once, in the dialog's order
            // rather than filling order; for example Salutation comes before DearName here but
            // after it in the tables. Fax cover names have their own kind and are not listed here.
            return {u"Date"_qs,
                    u"Time"_qs,
                    u"CompanyName"_qs,
                    u"Division"_qs,
                    u"Salutation"_qs,
                    u"DearName"_qs,
                    u"ContactName"_qs,
                    u"ContactFirstName"_qs,
                    u"ContactLastName"_qs,
                    u"Title"_qs,
                    u"AddressLine1"_qs,
                    u"AddressLine2"_qs,
                    u"City"_qs,
                    u"State"_qs,
                    u"Zip"_qs,
                    u"Country"_qs,
                    u"Phone"_qs,
                    u"Fax"_qs,
                    u"Email"_qs,
                    u"StockNumber"_qs,
                    u"StockNumber2"_qs,
                    u"Category"_qs,
                    u"Subcategory"_qs,
                    u"SubcatSort"_qs,
                    u"MachineTitle"_qs,
                    u"MachineTitle2"_qs,
                    u"IndepthDescription"_qs,
                    u"EquippedWith"_qs,
                    u"Manufacturer"_qs,
                    u"Model"_qs,
                    u"SerialNumber"_qs,
                    u"Condition"_qs,
                    u"Age"_qs,
                    u"Location"_qs,
                    u"Price"_qs,
                    u"Specifications"_qs,
                    u"SalesPerson"_qs,
                    u"SalesPersonEmail"_qs,
                    u"QuoteNote"_qs,
                    u"Photo"_qs,
                    u"Link"_qs,
                    u"YouTubeURL"_qs,
                    u"BrochureURL"_qs,
                    u"CUser1"_qs,
                    u"CUser2"_qs,
                    u"CUser3"_qs,
                    u"CUser4"_qs,
                    u"MUser1"_qs,
                    u"MUser2"_qs,
                    u"MUser3"_qs,
                    u"MUser4"_qs,
                    u"DocumentName"_qs,
                    u"AdLine"_qs,
                    u"Warranty"_qs};
        // Fax cover, letter and for-sale names are taken from their tables, so these lists cannot
        // drift apart from what is filled.
        case MergeKind::FaxCover: {
            QStringList out;
            for (const BookmarkDef& b : faxCover()) out << b.name;
            return out;
        }
        case MergeKind::Letter: {
            QStringList out;
            for (const BookmarkDef& b : letter()) out << b.name;
            return out;
        }
        case MergeKind::ForSale: {
            QStringList out;
            // Contact names come first, then the six equipment names; no name appears in both,
            // giving 27 keys.
            for (const BookmarkDef& b : forSaleContact() + forSaleEquipment()) out << b.name;
            return out;
        }
        case MergeKind::Detail:
            // The same 50 names as detail(false), in the dialog's order, with Notes and the seller
            // fields placed near the end. Both formats use this one list since they share the
            // section.
            return {u"MachID"_qs,
                    u"StockNumber"_qs,
                    u"Category"_qs,
                    u"SubCategory"_qs,
                    u"SubCategorySort"_qs,
                    u"MachineTitle"_qs,
                    u"IndepthDescription"_qs,
                    u"EquippedWith"_qs,
                    u"Specifications"_qs,
                    u"JobCosts"_qs,
                    u"JobCostsTotal"_qs,
                    u"Manufacturer"_qs,
                    u"Model"_qs,
                    u"Condition"_qs,
                    u"SerialNo"_qs,
                    u"Status"_qs,
                    u"Age"_qs,
                    u"AskingPrice"_qs,
                    u"PurchasePrice"_qs,
                    u"PurchasedFrom"_qs,
                    u"PurchaseDate"_qs,
                    u"JointVentureWith"_qs,
                    u"JointVenturePercent"_qs,
                    u"Location"_qs,
                    u"DeliveryCost"_qs,
                    u"SoldPrice"_qs,
                    u"SoldTo"_qs,
                    u"SoldDate"_qs,
                    u"SoldBy"_qs,
                    u"NetProfit"_qs,
                    u"PurchasePriceOurs"_qs,
                    u"DeliveryCostsOurs"_qs,
                    u"JobCostsOurs"_qs,
                    u"SoldPriceOurs"_qs,
                    u"NetProfitOurs"_qs,
                    u"Photo"_qs,
                    u"DateListed"_qs,
                    u"Notes"_qs,
                    u"User1"_qs,
                    u"User2"_qs,
                    u"User3"_qs,
                    u"User4"_qs,
                    u"PFromFName"_qs,
                    u"PFromLName"_qs,
                    u"PFromAddress"_qs,
                    u"PFromCity"_qs,
                    u"PFromState"_qs,
                    u"PFromZip"_qs,
                    u"PFromPhone"_qs,
                    u"PFromEmail"_qs};
    }
    // Reached only for a value outside the enum.
    return {};
}

// 27 bookmarks: the 19 contact names, then the quote note, sales person, contact user fields and
// document name.
QList<BookmarkDef> BookmarkSwitches::quoteContact() {
    return plainList(kContactNames + QStringList{u"QuoteNote"_qs, u"SalesPerson"_qs, u"SalesPersonEmail"_qs,
                                                 u"CUser1"_qs, u"CUser2"_qs, u"CUser3"_qs, u"CUser4"_qs,
                                                 u"DocumentName"_qs});
}

// Sixteen fax cover bookmarks, all prefixed "FC". Their warnings are written out instead of built
// by plain(), so they can say "Fax Cover" and spell some names with spaces.
QList<BookmarkDef> BookmarkSwitches::faxCover() {
    return {
        {u"FCDate"_qs, u"Fax Cover Date bookmark is missing."_qs},
        {u"FCTime"_qs, u"Fax Cover Time bookmark is missing."_qs},
        {u"FCCompanyName"_qs, u"Fax Cover CompanyName bookmark is missing."_qs},
        {u"FCDivision"_qs, u"Fax Cover Division bookmark is missing."_qs},
        {u"FCContactName"_qs, u"Fax Cover ContactName bookmark is missing."_qs},
        {u"FCAddressLine1"_qs, u"Fax Cover Address Line 1 bookmark is missing."_qs},
        {u"FCAddressLine2"_qs, u"Fax Cover Address Line 2 bookmark is missing."_qs},
        {u"FCCity"_qs, u"Fax Cover City bookmark is missing."_qs},
        {u"FCState"_qs, u"Fax Cover State bookmark is missing."_qs},
        {u"FCZip"_qs, u"Fax Cover Zip bookmark is missing."_qs},
        {u"FCCountry"_qs, u"Fax Cover Country bookmark is missing."_qs},
        {u"FCPhone"_qs, u"Fax Cover Phone bookmark is missing."_qs},
        {u"FCFax"_qs, u"Fax Cover Fax bookmark is missing."_qs},
        {u"FCEmail"_qs, u"Fax Cover Email bookmark is missing."_qs},
        {u"FCSalesPerson"_qs, u"Fax Cover Sales Person bookmark is missing."_qs},
        {u"FCSalesPersonEmail"_qs, u"Fax Cover Sales Person Email bookmark is missing."_qs},
    };
}

// The order here is the filling order of one piece of equipment on a quote.
QList<BookmarkDef> BookmarkSwitches::quoteEquipment() {
    QList<BookmarkDef> out =
        plainList({u"StockNumber"_qs, u"StockNumber2"_qs, u"Category"_qs, u"Subcategory"_qs, u"SubcatSort"_qs,
                   u"MachineTitle"_qs, u"MachineTitle2"_qs});
    // AdLine is added by hand because its warning spells "Adline", which plain("AdLine") would not
    // produce; it sits after MachineTitle2 to keep the filling order.
    out << BookmarkDef{u"AdLine"_qs, u"Adline bookmark is missing."_qs};
    out << plainList({u"IndepthDescription"_qs, u"EquippedWith"_qs, u"Manufacturer"_qs, u"Model"_qs,
                      u"Condition"_qs, u"SerialNumber"_qs, u"Age"_qs, u"Location"_qs, u"Price"_qs,
                      u"Specifications"_qs, u"Link"_qs, u"Warranty"_qs, u"YouTubeURL"_qs, u"BrochureURL"_qs,
                      u"Photo"_qs, u"MUser1"_qs, u"MUser2"_qs, u"MUser3"_qs, u"MUser4"_qs});
    return out;
}

QList<BookmarkDef> BookmarkSwitches::letter() {
    // 21 bookmarks: the 19 contact names plus the sales person's name and email.
    return plainList(kContactNames + QStringList{u"SalesPerson"_qs, u"SalesPersonEmail"_qs});
}

QList<BookmarkDef> BookmarkSwitches::forSaleContact() {
    // The for-sale letter fills exactly the letter's contact bookmarks.
    return letter();
}

QList<BookmarkDef> BookmarkSwitches::forSaleEquipment() {
    // The six per-machine bookmarks of a for-sale letter.
    return plainList(
        {u"StockNumber"_qs, u"MachineTitle"_qs, u"MUser1"_qs, u"MUser2"_qs, u"MUser3"_qs, u"MUser4"_qs});
}

QList<BookmarkDef> BookmarkSwitches::detail(bool formatTwo) {
    // The ten bookmarks that only Format One fills; the set is static, so it is built on the first
    // call only.
    static const QSet<QString> oneOnly = {
        u"Notes"_qs,      u"PFromFName"_qs, u"PFromLName"_qs, u"PFromAddress"_qs, u"PFromCity"_qs,
        u"PFromState"_qs, u"PFromZip"_qs,   u"PFromPhone"_qs, u"PFromEmail"_qs,   u"DateListed"_qs};
    const QStringList order = {u"MachID"_qs,
                               u"StockNumber"_qs,
                               u"Category"_qs,
                               u"SubCategory"_qs,
                               u"SubCategorySort"_qs,
                               u"MachineTitle"_qs,
                               u"IndepthDescription"_qs,
                               u"EquippedWith"_qs,
                               u"Notes"_qs,
                               u"Specifications"_qs,
                               u"JobCosts"_qs,
                               u"JobCostsTotal"_qs,
                               u"Manufacturer"_qs,
                               u"Model"_qs,
                               u"Condition"_qs,
                               u"SerialNo"_qs,
                               u"Status"_qs,
                               u"Age"_qs,
                               u"AskingPrice"_qs,
                               u"PurchasePrice"_qs,
                               u"PurchasedFrom"_qs,
                               u"PFromFName"_qs,
                               u"PFromLName"_qs,
                               u"PFromAddress"_qs,
                               u"PFromCity"_qs,
                               u"PFromState"_qs,
                               u"PFromZip"_qs,
                               u"PFromPhone"_qs,
                               u"PFromEmail"_qs,
                               u"DateListed"_qs,
                               u"PurchaseDate"_qs,
                               u"JointVentureWith"_qs,
                               u"JointVenturePercent"_qs,
                               u"Location"_qs,
                               u"DeliveryCost"_qs,
                               u"SoldPrice"_qs,
                               u"SoldTo"_qs,
                               u"SoldDate"_qs,
                               u"SoldBy"_qs,
                               u"NetProfit"_qs,
                               u"PurchasePriceOurs"_qs,
                               u"DeliveryCostsOurs"_qs,
                               u"JobCostsOurs"_qs,
                               u"SoldPriceOurs"_qs,
                               u"NetProfitOurs"_qs,
                               u"Photo"_qs,
                               u"User1"_qs,
                               u"User2"_qs,
                               u"User3"_qs,
                               u"User4"_qs};
    QList<BookmarkDef> out;
    for (const QString& n : order)
        if (!formatTwo || !oneOnly.contains(n)) out << plain(n);
    return out;
}

}  // namespace trelvax
