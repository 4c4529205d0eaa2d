#pragma once

#include <QString>

namespace trelvax {

// The eight pages of the main window, in tab order.
enum class MainPage {
    Quotations,
    Activities,
    Contacts,
    Equipment,
    Wanteds,
    Invoices,
    PurchaseOrders,
    Browser
};
inline constexpr int kMainPageCount = 8;

// What a page switch sets up: the data view the navigator and the Locate dialog follow, the
// Locate caption and its preset field, the saved-filter file, the current report item, the print
// hint and the menu captions that name the page's records.
struct PageSetup {
    QString navigatorView;     // data module view name; empty: navigator disabled
    bool focusSearch = false;  // the page's quick-search box takes the focus
    QString locateCaption;
    QString locateField;
    QString filterFile;  // empty: filters disabled
    QString filterItem;  // Filter menu's first item
    QString clearFilters, saveFilters, loadFilters;
    QString reportItem;  // empty: the current report item is hidden
    QString printHint;
    QString countItem;    // View menu count item; empty: hidden
    QString detailsItem;  // View menu details item; empty: hidden
    bool swapEnabled = false;
    bool quotesFilterEnabled = false;
};

// The set-up of a page. The Quotations page depends on its mode (contacts or equipment as
// master), the Activities page on its sub-tab (the schedule or the list).
PageSetup pageSetup(MainPage page, bool contactsMaster, bool scheduleShown);

// Caption of the tab of a page.
QString pageCaption(MainPage page);

// "There are n contact records" and the like, for the current page.
QString recordCountMessage(MainPage page, bool contactsMaster, int count);

}  // namespace trelvax
