/*
 * Maps each main-window page to the view names, captions, filter file and flags the shell applies
 * when that page becomes current, and also gives the page's tab caption and record-count message.
 * pageSetup starts from a default-built PageSetup and fills only the fields a page uses, so
 * untouched fields stay empty or false, which the header treats as disabled or hidden. The
 * Quotations page branches on contactsMaster between contact and equipment wording, and Activities
 * branches on scheduleShown. The three functions are independent and share no state.
 */
#include "pagesetup.h"

namespace trelvax {

namespace {
// Filter menu captions for a page whose records are called `records`.
void filterCaptions(PageSetup& s, const QString& item, const QString& records, const QString& clearRecords) {
    // All four Filter menu captions come from the page's record words, but the clear caption has
    // its own wording, so Quotations in contacts mode gives "C&lear Contacts and Quotes Filters"
    // while save reads "&Save Contacts Filters".
    s.filterItem = item;
    // The ampersand marks the following letter as the menu mnemonic, as Qt menus expect.
    s.clearFilters = u"C&lear "_qs + clearRecords + u" Filters"_qs;
    s.saveFilters = u"&Save "_qs + records + u" Filters"_qs;
    s.loadFilters = u"&Load "_qs + records + u" Filters"_qs;
}
}  // namespace

// Each call builds a fresh PageSetup and returns it by value, so no page's settings leak into
// another. The Browser page keeps the all-default set-up: no navigator, filters, report item,
// count or details item.
PageSetup pageSetup(MainPage page, bool contactsMaster, bool scheduleShown) {
    PageSetup s;
    switch (page) {
        case MainPage::Quotations:
            // Only Quotations enables swap and the quotes filter; focusSearch is also set by
            // Wanteds, Invoices and PurchaseOrders.
            s.focusSearch = true;
            s.swapEnabled = true;
            s.quotesFilterEnabled = true;
            // With contacts as master, Quotations follows the contacts view but uses its own
            // filter file, distinct from the Contacts page's file. In equipment mode it uses the
            // same filter file as the Equipment page.
            if (contactsMaster) {
                s.navigatorView = u"CustTB"_qs;
                s.locateCaption = u"Locate Contact"_qs;
                s.locateField = u"CompanyName"_qs;
                s.filterFile = u"TrelvaxQCustFilters.txt"_qs;
                filterCaptions(s, u"&Contacts"_qs, u"Contacts"_qs, u"Contacts and Quotes"_qs);
                s.reportItem = u"&Quotes By Contact"_qs;
                s.printHint = u"Print Quotes By Contact"_qs;
                s.countItem = u"Contacts &Count"_qs;
                s.detailsItem = u"Contacts &Details"_qs;
            } else {
                s.navigatorView = u"MachTB"_qs;
                s.locateCaption = u"Locate Equipment"_qs;
                s.locateField = u"StockNo"_qs;
                s.filterFile = u"TrelvaxMachFilters.txt"_qs;
                filterCaptions(s, u"&Equipment"_qs, u"Equipment"_qs, u"Equipment and Quotes"_qs);
                s.reportItem = u"&Quotes By Equipment"_qs;
                s.printHint = u"Print Quotes By Equipment"_qs;
                s.countItem = u"Equipment &Count"_qs;
                s.detailsItem = u"Equipment &Details"_qs;
            }
            break;
        case MainPage::Activities:
            // While the schedule sub-tab is shown the view name is empty, which disables the
            // navigator; the list sub-tab follows QuotesSQL.
            s.navigatorView = scheduleShown ? QString() : u"QuotesSQL"_qs;
            s.locateCaption = u"Locate Activity"_qs;
            s.locateField = u"CompanyName"_qs;
            s.filterFile = u"TrelvaxQuotesFilters.txt"_qs;
            filterCaptions(s, u"&Activities"_qs, u"Activities"_qs, u"Activities"_qs);
            // A doubled ampersand shows as one literal ampersand in a Qt menu caption, so the list
            // item reads "Quotes & Correspondence List".
            s.reportItem = scheduleShown ? u"&Schedule"_qs : u"&Quotes && Correspondence List"_qs;
            s.printHint = u"Print Activities List"_qs;
            s.countItem = u"Activities &Count"_qs;
            s.detailsItem = u"Activity &Details"_qs;
            break;
        case MainPage::Contacts:
            s.navigatorView = u"CustTB"_qs;
            s.locateCaption = u"Locate Contact"_qs;
            s.locateField = u"CompanyName"_qs;
            s.filterFile = u"TrelvaxCustFilters.txt"_qs;
            filterCaptions(s, u"&Contacts"_qs, u"Contacts"_qs, u"Contacts"_qs);
            s.reportItem = u"&Contacts List"_qs;
            s.printHint = u"Print Contacts List"_qs;
            s.countItem = u"Contacts &Count"_qs;
            s.detailsItem = u"Contacts &Details"_qs;
            break;
        case MainPage::Equipment:
            s.navigatorView = u"MachTB"_qs;
            s.locateCaption = u"Locate Equipment"_qs;
            s.locateField = u"StockNo"_qs;
            s.filterFile = u"TrelvaxMachFilters.txt"_qs;
            filterCaptions(s, u"&Equipment"_qs, u"Equipment"_qs, u"Equipment"_qs);
            s.reportItem = u"&Equipment List"_qs;
            s.printHint = u"Print Equipment List"_qs;
            s.countItem = u"Equipment &Count"_qs;
            s.detailsItem = u"Equipment &Details"_qs;
            break;
        // Wanteds, Invoices and PurchaseOrders set no detailsItem, so the View menu's details item
        // stays hidden on these pages.
        case MainPage::Wanteds:
            s.navigatorView = u"WantedTB"_qs;
            s.focusSearch = true;
            s.locateCaption = u"Locate Wanteds"_qs;
            s.locateField = u"CompanyName"_qs;
            s.filterFile = u"TrelvaxWantFilters.txt"_qs;
            filterCaptions(s, u"&Wanteds"_qs, u"Wanteds"_qs, u"Wanteds"_qs);
            s.reportItem = u"&Wanted List"_qs;
            s.printHint = u"Print Wanted List"_qs;
            s.countItem = u"Wanted &Count"_qs;
            break;
        case MainPage::Invoices:
            s.navigatorView = u"InvoiceTB"_qs;
            s.focusSearch = true;
            s.locateCaption = u"Locate Invoices"_qs;
            s.locateField = u"InvoiceNo"_qs;
            s.filterFile = u"TrelvaxInvoiceFilters.txt"_qs;
            filterCaptions(s, u"&Invoices"_qs, u"Invoices"_qs, u"Invoices"_qs);
            s.reportItem = u"&Invoice List"_qs;
            s.printHint = u"Print Invoice List"_qs;
            s.countItem = u"Invoice &Count"_qs;
            break;
        case MainPage::PurchaseOrders:
            s.navigatorView = u"POTB"_qs;
            s.focusSearch = true;
            s.locateCaption = u"Locate Purchase Order"_qs;
            s.locateField = u"PONO"_qs;
            s.filterFile = u"TrelvaxPOFilters.txt"_qs;
            filterCaptions(s, u"&Purchase Orders"_qs, u"Purchase Orders"_qs, u"Purchase Orders"_qs);
            s.reportItem = u"&Purchase Order List"_qs;
            s.printHint = u"Print Purchase Order List"_qs;
            s.countItem = u"Purchase Order &Count"_qs;
            break;
        // Browser leaves every field at its default.
        case MainPage::Browser:
            break;
    }
    return s;
}

// The return after the switch is reached only for a value outside the enum and gives an empty
// caption.
QString pageCaption(MainPage page) {
    switch (page) {
        case MainPage::Quotations:
            return u"Quotations"_qs;
        case MainPage::Activities:
            return u"Activities"_qs;
        case MainPage::Contacts:
            return u"Contacts"_qs;
        case MainPage::Equipment:
            return u"Equipment"_qs;
        case MainPage::Wanteds:
            return u"Wanteds"_qs;
        case MainPage::Invoices:
            return u"Invoices"_qs;
        case MainPage::PurchaseOrders:
            return u"Purchase Orders"_qs;
        case MainPage::Browser:
            return u"Browser"_qs;
    }
    return {};
}

// Chooses the record word per page, using the same contactsMaster choice as pageSetup. For
// example, Invoices with a count of 12 gives "There are 12 invoice records", and Quotations in
// equipment mode with 3 gives "There are 3 equipment records".
QString recordCountMessage(MainPage page, bool contactsMaster, int count) {
    QString what;
    switch (page) {
        case MainPage::Quotations:
            what = contactsMaster ? u" contact records"_qs : u" equipment records"_qs;
            break;
        case MainPage::Activities:
            what = u" activity records"_qs;
            break;
        case MainPage::Contacts:
            what = u" contact records"_qs;
            break;
        case MainPage::Equipment:
            what = u" equipment records"_qs;
            break;
        case MainPage::Wanteds:
            what = u" wanted records"_qs;
            break;
        case MainPage::Invoices:
            what = u" invoice records"_qs;
            break;
        case MainPage::PurchaseOrders:
            what = u" purchase order records"_qs;
            break;
        case MainPage::Browser:
            // Browser has no records, so it gets an empty text instead of a count.
            return {};
    }
    // Each word starts with a space, so it joins the number directly.
    return u"There are "_qs + QString::number(count) + what;
}

}  // namespace trelvax
