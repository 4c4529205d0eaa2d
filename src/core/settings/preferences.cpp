/*
 * Describes every control of the preferences dialog as one PrefItem table, built once, and moves
 * values between that table and two IniFiles: the shared file for P::File items and the per-user
 * file for P::User items. load reads each item by its kind into m_values, keyed by control name,
 * or into m_checks for check lists, then applies the rules that tie fields together. The dialog
 * changes those maps through setChecked and the setters. confirm checks the photo size, writes
 * every item back, and flushes both files. Because items() drives both directions, a new control
 * needs one entry in buildItems and, for an unusual kind, a case in load and confirm.
 */
#include "preferences.h"

#include <QSet>

#include "inifile.h"
#include "viewprefs.h"

namespace trelvax {

namespace {
using P = PrefItem;

// The page each item belongs to. Where a '/' appears, the part before it is one of the names
// pages() returns; a doubled ampersand shows as one in Qt captions.
const char* const kWeb = "Website/Website";
const char* const kLayout = "Website/Layout and Style";
const char* const kTooling = "Tooling and Accessories";
const char* const kBroadcast = "Broadcast Email";
const char* const kQuote = "Word Templates/Quotation";
const char* const kFax = "Word Templates/Fax Cover";
const char* const kLetter = "Word Templates/Letter";
const char* const kDetail = "Word Templates/Equipment Detail";
const char* const kForSale = "Word Templates/For Sale";
const char* const kInvoice = "Invoice && P.O.";
const char* const kMisc = "Miscellaneous";
const char* const kViewing = "Viewing";

// The eight address lines the page check boxes switch, with their key names and captions.
struct AddressKey {
    const char* key;
    const char* label;
};
// Order matters: the page-set and broadcast loops pair the i-th entry here with the i-th control
// name of their own arrays.
const AddressKey kAddressKeys[] = {{"Company", "Company:"}, {"Street", "Street Address:"},
                                   {"City", "City:"},       {"State", "State:"},
                                   {"Zip", "Zip:"},         {"Phone", "Phone Number:"},
                                   {"Fax", "Fax Number:"},  {"Email", "Email Address:"}};

// Adds items in a fixed order, and load and confirm walk them in that order. The lambdas fix each
// item's kind, and colour and number also fix section or page.
std::vector<PrefItem> buildItems() {
    std::vector<PrefItem> v;
    auto add = [&v](PrefItem item) { v.push_back(item); };
    // When writeKey is given, load still reads key but confirm writes under writeKey.
    // editMainPage, for example, reads "Home" and writes "home".
    auto text = [&](const char* control, const char* section, const char* key, const char* def,
                    const char* page, const char* group, const char* label, const char* writeKey = nullptr) {
        add({control, P::File, section, key, writeKey, P::String, def, page, group, label});
    };
    // Every colour item lives in the "Color" section, on the layout page's Colors group.
    auto colour = [&](const char* control, const char* key, const char* def, const char* label) {
        add({control, P::File, "Color", key, nullptr, P::Colour, def, kLayout, "Colors", label});
    };
    auto yesNo = [&](const char* control, const char* section, const char* key, const char* def,
                     const char* page, const char* group, const char* label, const char* writeKey = nullptr) {
        add({control, P::File, section, key, writeKey, P::YesNo, def, page, group, label});
    };
    auto flag = [&](const char* control, P::Store store, const char* section, const char* key,
                    const char* def, const char* page, const char* group, const char* label,
                    const char* writeKey = nullptr) {
        add({control, store, section, key, writeKey, P::Flag, def, page, group, label});
    };
    // The value is an Integer read with readInteger; options lists the choices' captions separated
    // by '|'.
    auto radio = [&](const char* control, P::Store store, const char* section, const char* key,
                     const char* def, const char* page, const char* group, const char* label,
                     const char* options) {
        PrefItem i{control, store, section, key, nullptr, P::Integer, def, page, group, label};
        i.options = options;
        add(i);
    };
    // Stored as text but kept as an int; load clamps it to min..max.
    auto spin = [&](const char* control, P::Store store, const char* section, const char* key,
                    const char* def, const char* page, const char* group, const char* label, int min, int max,
                    const char* writeKey = nullptr) {
        PrefItem i{control, store, section, key, writeKey, P::IntegerText, def, page, group, label};
        i.min = min;
        i.max = max;
        add(i);
    };
    // Always on the Invoice && P.O. page, limited to 0..100 with the given step.
    auto number = [&](const char* control, const char* section, const char* key, const char* def,
                      const char* group, const char* label, double step) {
        PrefItem i{control, P::File, section, key, nullptr, P::NumberText, def, kInvoice, group, label};
        i.min = 0;
        i.max = 100;
        i.step = step;
        add(i);
    };
    // Key stays empty because each caption from checkListCaptions becomes its own key. checkList
    // stores per user; bookmarks below differ only in using the shared file.
    auto checkList = [&](const char* control, const char* section, const char* page, const char* label) {
        add({control, P::User, section, "", nullptr, P::CheckList, "", page, nullptr, label});
    };
    auto bookmarks = [&](const char* control, const char* section, const char* page, const char* label) {
        add({control, P::File, section, "", nullptr, P::CheckList, "", page, nullptr, label});
    };

    // Address and site identity.
    add({"editEmail", P::File, "Email", "Address", nullptr, P::String, "sales@example.com", kWeb, "Address",
         "Email Address:"});
    text("editComp", "Address", "Company", "company name", kWeb, "Address", "Company:");
    text("editStreet", "Address", "Street", "street name", kWeb, "Address", "Street:");
    text("editCity", "Address", "City", "city name", kWeb, "Address", "City:");
    text("editState", "Address", "State", "state name", kWeb, "Address", "State:");
    text("editZip", "Address", "Zip", "zip code", kWeb, "Address", "Zip:");
    text("editPhone", "Address", "Phone", "phone number", kWeb, "Address", "Phone:");
    text("editFax", "Address", "Fax", "fax number", kWeb, "Address", "Fax:");
    text("EditURL", "Website", "URL", "http://www.example.com", kWeb, "Site", "Website URL:");
    text("editMainPage", "Main Page", "Home", "index.htm", kWeb, "Site", "Home Page:", "home");
    text("editTitle", "HTML", "title", "machines", kWeb, "Site", "HTML Title:");
    text("editContent", "HTML", "content", "used machinery, used equipment", kWeb, "Site", "Keywords:");
    text("editMisc", "HTML", "miscpage", "misc.htm", kWeb, "Site", "Misc. Page:");
    text("editDNS", "Broadcast", "DNS", "", kBroadcast, "Mail Server", "DNS:");
    colour("PnlTextColor", "Txtcolor", "0", "Text:");
    colour("pnlLinksColor", "Lcolor", "8388608", "Links:");
    colour("pnlVLinksColor", "VLcolor", "5263440", "Visited Links:");
    colour("pnlBackgroundColor", "Bgcolor", "16777215", "Specifications  Background:");
    colour("pnlPageBackgroundColor", "Pbgcolor", "16777215", "Page Background:");
    colour("pnlHeaderColor", "Hcolor", "13018772", "Specifications  Header:");
    add({"WebFont", P::File, "HTML", "font", nullptr, P::Font, "Arial", kLayout, "Font", "Style:"});

    // Yes/No switches of the generated pages.
    const char* const show = "Show On Pages";
    yesNo("cbLastUp", "HTML", "Lastup", "Yes", kLayout, show, "Last Updated On Index:");
    yesNo("CBLastUpCat", "HTML", "LastupCat", "Yes", kLayout, show, "Last Updated On Categories:");
    yesNo("cbShowModel", "HTML", "ShowModel", "Yes", kLayout, show, "Manufacturer and Model:");
    yesNo("cbShowIndepth", "HTML", "ShowIndepth", "Yes", kLayout, show, "Indepth Description:");
    yesNo("cbShowEquipped", "HTML", "ShowEquipped", "Yes", kLayout, show, "Equipped With:");
    yesNo("cbShowSpecs", "HTML", "ShowSpecs", "Yes", kLayout, show, "Specifications:");
    yesNo("cbShowSort", "HTML", "ShowSort", "Yes", kLayout, show, "Subcategory Sort:");
    yesNo("cbShowCamera", "HTML", "ShowCamera", "Yes", kLayout, show, "Camera Icon:");
    yesNo("cbShowPrice", "HTML", "ShowPrice", "Yes", kLayout, show, "Price:");
    yesNo("cbShowCondition", "HTML", "ShowCond", "Yes", kLayout, show, "Condition:");
    yesNo("cbShowSN", "HTML", "ShowSN", "Yes", kLayout, show, "Serial Number:");
    yesNo("cbShowAge", "HTML", "ShowAge", "Yes", kLayout, show, "Age:");
    // Each set gives eight address switches from kAddressKeys plus a ninth that is either a misc
    // button or a last-update switch.
    struct PageSet {
        const char* section;
        const char* names[9];
        const char* page;
        const char* group;
        const char* last;  // ninth key: "MiscBut" or "Lastup"
        const char* lastDefault;
    };
    const PageSet sets[] = {
        {"Index Prefs",
         {"cbCompI", "cbStrAddrI", "cbCAddrI", "cbStaAddrI", "cbZipI", "cbPnumI", "cbFnumI", "cbEaddrI",
          "cbMiscI"},
         kWeb,
         "Index",
         "MiscBut",
         "No"},
        {"Cat Prefs",
         {"cbCompC", "cbStrAddrC", "cbCAddrC", "cbStaAddrC", "cbZipC", "cbPnumC", "cbFnumC", "cbEaddrC",
          "cbMiscC"},
         kWeb,
         "Category",
         "MiscBut",
         "No"},
        {"Mach Prefs",
         {"cbCompM", "cbStrAddrM", "cbCAddrM", "cbStaAddrM", "cbZipM", "cbPnumM", "cbFnumM", "cbEaddrM",
          "cbMiscM"},
         kWeb,
         "Detail",
         "MiscBut",
         "No"},
        {"Heading Prefs",
         {"cbCompH", "cbStrAddrH", "cbCAddrH", "cbStaAddrH", "cbZipH", "cbPnumH", "cbFnumH", "cbEaddrH",
          "cbLastUpH"},
         kTooling,
         "Heading",
         "Lastup",
         "Yes"},
        {"Tooling Prefs",
         {"cbCompT", "cbStrAddrT", "cbCAddrT", "cbStaAddrT", "cbZipT", "cbPnumT", "cbFnumT", "cbEAddrT",
          "cbLastUpT"},
         kTooling,
         "Tooling",
         "Lastup",
         "Yes"},
    };
    // Controls 0 to 7 take the eight address keys with a "Yes" default; control 8 takes the set's
    // own key and default.
    for (const PageSet& s : sets) {
        for (int i = 0; i < 8; ++i)
            yesNo(s.names[i], s.section, kAddressKeys[i].key, "Yes", s.page, s.group, kAddressKeys[i].label);
        // Compares the bytes of the ninth key. The misc sets read "MiscBut" and write "Miscbut";
        // the last-update sets read and write the same key.
        const bool misc = QByteArrayView(s.last) == "MiscBut";
        yesNo(s.names[8], s.section, s.last, s.lastDefault, s.page, s.group,
              misc ? "Misc. Button:" : "Show \"Last Update\" on Index:", misc ? "Miscbut" : nullptr);
    }
    // Paired by index with kAddressKeys, so cbEmailE switches the Email key.
    const char* const emailAddress[] = {"cbCompE", "cbStreetE", "cbCityE", "cbStateE",
                                        "cbZipE",  "cbPhoneE",  "cbFaxE",  "cbEmailE"};
    for (int i = 0; i < 8; ++i)
        yesNo(emailAddress[i], "Broadcast Email Prefs", kAddressKeys[i].key, "Yes", kBroadcast, "Address",
              kAddressKeys[i].label);
    const AddressKey details[] = {{"Model", "Manufacturer and Model:"},
                                  {"Age", "Age:"},
                                  {"SN", "Serial Number:"},
                                  {"Indepth", "Indepth Description:"},
                                  {"Equipped", "Equipped With:"},
                                  {"Specs", "Specifications:"},
                                  {"Photo", "Photo:"},
                                  {"Price", "Price:"}};
    const char* const emailDetails[] = {"cbModelE",    "cbAgeE",   "cbSNE",    "cbIndepthE",
                                        "cbEquippedE", "cbSpecsE", "cbPhotoE", "cbPriceE"};
    // Paired by index with details, so cbPhotoE switches the Photo key.
    for (int i = 0; i < 8; ++i)
        yesNo(emailDetails[i], "Broadcast Email Prefs", details[i].key, "Yes", kBroadcast,
              "Equipment Details", details[i].label);
    // Stored as an integer index in the same section as the email switches.
    radio("EmailRadio", P::File, "Broadcast Email Prefs", "Style", "0", kBroadcast, "Email Style",
          "Email Style:", "Detail|List");

    // Column lists of the listings.
    checkList("CustCheckList", "Cust Fields", kViewing, "Contact Listing");
    checkList("MachCheckList", "Mach Fields", kViewing, "Equipment Listing");
    checkList("ByCustCheckList", "ByCust Fields", kViewing, "Quotes By Contact");
    checkList("ByMachCheckList", "ByMach Fields", kViewing, "Quotes By Equipment");

    // User captions.
    text("CUTab", "User Captions", "CUTab", "", kViewing, "Contact User Fields", "Tab:");
    static const char* const cu[] = {"CU1Caption", "CU2Caption", "CU3Caption", "CU4Caption", "CU5Caption",
                                     "CU6Caption", "CU7Caption", "CU8Caption", "CU9Caption", "CU10Caption"};
    static const char* const cuKeys[] = {"CU1", "CU2", "CU3", "CU4", "CU5",
                                         "CU6", "CU7", "CU8", "CU9", "CU10"};
    static const char* const cuLabels[] = {"User 1:", "User 2:", "User 3:", "User 4:", "User 5:",
                                           "User 6:", "User 7:", "User 8:", "User 9:", "User 10:"};
    for (int i = 0; i < 10; ++i)
        text(cu[i], "User Captions", cuKeys[i], "", kViewing, "Contact User Fields", cuLabels[i]);
    static const char* const mu[] = {"MU1Caption", "MU2Caption", "MU3Caption", "MU4Caption"};
    static const char* const muKeys[] = {"MU1", "MU2", "MU3", "MU4"};
    for (int i = 0; i < 4; ++i)
        text(mu[i], "User Captions", muKeys[i], "", kViewing, "Equipment User Fields", cuLabels[i]);

    // Word bookmarks.
    bookmarks("WordPrefs", "Word Preferences", kQuote, "&Quote Bookmarks");
    bookmarks("FaxCoverPrefs", "Fax Cover Preferences", kFax, "&Fax Cover Bookmarks");
    bookmarks("CommPrefs", "Letter Preferences", kLetter, "&Letter Bookmarks");
    bookmarks("SpecsPrefs", "Specifications Doc Preferences", kDetail, "&Equipment Detail Bookmarks");
    bookmarks("ForSalePrefs", "ForSale Preferences", kForSale, "&For Sale Bookmarks");
    radio("QSpacesRB", P::File, "Word Preferences", "Spaces", "No", kQuote, "&Specifications Seperated:", "",
          "Spaces|Tab");
    // Turns the radio just added into a YesNo item, keeping its options, so it is stored as Yes/No
    // and its "No" default reads as false.
    v.back().kind = P::YesNo;
    radio("DSpacesRB", P::File, "Specifications Doc Preferences", "Spaces", "No", kDetail,
          "&Specifications seperated by:", "", "Spaces|Tab");
    // Same change for the specifications document's spacing choice.
    v.back().kind = P::YesNo;
    yesNo("DRReuseCB", "Specifications Doc Preferences", "Reuse", "Yes", kDetail, "Document",
          "Reuse initial report", "reuse");

    // Display and behaviour.
    const char* const display = "Display";
    flag("OutLookCB", P::User, "Outlook Bar", "Display", "0", kMisc, display, "Show Outlook Bar:");
    flag("XYZParamsCB", P::User, "XYZParams", "Display", "0", kMisc, display, "Show XYZ:");
    flag("SalesGroupCB", P::User, "Sales Groups", "Display", "0", kMisc, display, "Show SG:");
    flag("AutoEditCB", P::User, "Auto Edit", "Enabled", "1", kMisc, display, "Enable Auto Editing:");
    radio("TabStyleRG", P::User, "Tabs", "Style", "0", kMisc, display, "Tab Style:", "Tabs|Buttons");
    flag("HighlightInvCB", P::File, "Highlight Inventory", "Enabled", "0", kMisc, "Highlight Inventory",
         "Highlight:");
    add({"NonInvColorCombo", P::File, "Highlight Inventory", "Color", nullptr, P::Colour, "", kMisc,
         "Highlight Inventory", "Non-Inventory:"});
    add({"PendingColorCombo", P::File, "Pending Sale", "Color", nullptr, P::Colour, "255", kMisc,
         "Highlight Inventory", "Pending:"});
    radio("AdlineRG", P::File, "Adline", "Display", "0", kMisc, "Adline",
          "Adline Layout:", "Vorla Format|SCS + Vorla Format|Other");
    flag("PDBcb", P::File, "PDB", "Show", "0", kMisc, "HanDBase", "Show Menu:");
    // A Constant item is never loaded. confirm always writes its default under Company/Overview,
    // whatever the dialog holds.
    add({"CompanyOverview", P::File, "Company", "Overview", nullptr, P::Constant, "0", "", nullptr, ""});

    // Website generation switches.
    const char* const inquiries = "Inquiries";
    flag("EquippedWithCRCB", P::File, "HTML", "EquippedWithCR", "0", kLayout, "Line Breaks",
         "Equipped With:");
    flag("IndepthCRCB", P::File, "HTML", "IndepthCR", "0", kLayout, "Line Breaks", "Indepth Description:");
    flag("UseFormMailCB", P::File, "HTML", "FormMail", "0", kLayout, inquiries, "Use Form Mail:");
    text("FormMailURLEdit", "HTML", "FormMailURL", "http://www.example.com", kLayout, inquiries,
         "Form Mail URL:");
    flag("UseShoppingCartCB", P::File, "HTML", "ShoppingCart", "0", kLayout, inquiries, "Use Quote Cart:");
    flag("UseAdLineCB", P::File, "HTML", "UseAdLine", "0", kLayout, "Category Pages",
         "Use Ad Line On Indexes:");
    flag("PhotoLinkCB", P::File, "HTML", "PhotoLink", "1", kLayout, "Category Pages",
         "Activate Photo Hyperlink:");
    flag("ReduceCB", P::File, "HTML", "ReducePhotos", "0", kLayout, "Photos", "Reduce Photos:");
    flag("WarrantyCB", P::File, "HTML", "WarrantyCB", "0", kLayout, "Warranty", "Show Warranty Icons:");
    text("WarrantyURLEdit", "HTML", "WarrantyURL", "http://www.example.com", kLayout, "Warranty",
         "Warranty URL:");
    flag("GenCatsCB", P::File, "HTML", "gencategories", "1", kLayout, "Category Pages", "Generate:");
    // Reads "Lightbox" and writes "lightbox".
    flag("LightboxCB", P::File, "HTML", "Lightbox", "1", kLayout, "Photos", "Use Lightbox:", "lightbox");
    flag("YouTubeLinkCB", P::File, "HTML", "YouTubeLink", "1", kLayout, "Videos", "Video Link:");
    flag("YouTubeEmbedCB", P::File, "HTML", "YouTubeEmbed", "1", kLayout, "Videos", "Embed Video:");
    flag("BrochureLinkCB", P::File, "HTML", "BrochureLink", "1", kLayout, "Videos", "Brochure Link:");
    // WholeText items keep the user's text; confirm rejects non-integers before anything is
    // written.
    add({"PWidth", P::File, "HTML", "PhotoWidth", nullptr, P::WholeText, "400", kLayout, "Photos", "W:"});
    add({"Pheight", P::File, "HTML", "PhotoHeight", nullptr, P::WholeText, "300", kLayout, "Photos", "H:"});
    radio("SortOrderRG", P::File, "HTML", "SortOrder", "0", kLayout, "Sort Order", "",
          "Subcategory Sort|Equipment Title|Manufacturer, Age");
    radio("CatIndexRG", P::File, "HTML", "CategoryIndex", "0", kLayout, "Category Index", "", "List|Detail");
    spin("PhotoQtyEdit", P::File, "HTML", "Photos", "10", kMisc, "Photos", "Number of Photos Per Machine:", 1,
         99);
    spin("WebPhotosEdit", P::File, "HTML", "WebPhotos", "1", kLayout, "Photos", "Number to show:", 1, 99);
    spin("QuotePhotosEdit", P::File, "HTML", "QuotePhotos", "1", kQuote, "Photos", "Number to show:", 1, 99);
    // Reads "videoextention" and writes "VideoExtention".
    add({"VideoExtEdit", P::File, "HTML", "videoextention", "VideoExtention", P::String, "mpg", kLayout,
         "Videos", "Ext:", 0, 3});
    flag("cbWebDrive", P::File, "WebDrive", "Use", "0", kMisc, "Web Drive", "Use Web Drive:", nullptr);
    // Cleared by load whenever cbWebDrive is off.
    add({"WebDirEdit", P::File, "WebDrive", "Drive", nullptr, P::Folder, "", kMisc, "Web Drive", "Drive:"});
    flag("StockNoAutoCB", P::File, "StockNo", "Auto", "0", kMisc, "Stock Numbers",
         "Automatically  Increment:");
    add({"FilterDirEdit", P::User, "Filters", "Location", nullptr, P::Folder, "", kMisc,
         "&Saved Filters:", "Location:"});
    text("PhotosWebPathEdit", "Web Photos", "Path", "", kMisc, "Listing Export", "Photos Web Path:", "path");
    text("OutlookDirEdit", "Outlook", "Location", "", kMisc, "Outlook Folder", "Name:");
    // An IndexName item is read as a string. confirm writes it only when non-empty, so a blanked
    // value keeps the stored sort.
    PrefItem contSort{"ContDefKey", P::User,   "DefaultSort", "contacts",     nullptr,
                      P::IndexName, "CNameSI", kMisc,         "Default Sort", "Contact Listing:"};
    contSort.options = "Customer";
    add(contSort);
    PrefItem machSort{"MachDefKey", P::User,      "DefaultSort", "machines",     nullptr,
                      P::IndexName, "CategorySI", kMisc,         "Default Sort", "Equipment Listing:"};
    machSort.options = "Machine";
    add(machSort);
    add({"HistoryColorCombo", P::User, "History", "Color", nullptr, P::Colour, "", kMisc, "History",
         "Color:"});
    // Read as text and clamped, so a stored 500 loads as 365 and a non-number loads as 14.
    spin("EditCallInc", P::User, "Callback", "Increment", "14", kMisc, "Callback", "Default Increment:", 0,
         365);
    flag("AutoUpdateCB", P::User, "Callback", "Update", "1", kMisc, "Callback", "Auto Update:");
    spin("CMRowEdit", P::User, "RowHeight", "CMGrid", "1", kMisc, "Row Heights", "Contacts && Equipment:", 1,
         4);
    spin("QuotesRowEdit", P::User, "RowHeight", "QuotationsGrid", "1", kMisc, "Row Heights", "Quotations:", 1,
         4);
    spin("RequestsRowEdit", P::User, "RowHeight", "RequestsGrid", "2", kMisc, "Row Heights", "Wanteds:", 1,
         4);
    spin("ActivitiesRowEdit", P::User, "RowHeight", "ActivitiesGrid", "1", kMisc, "Row Heights",
         "Activities:", 1, 4);
    // Read with readNumber and written back as text by confirm.
    number("InvTaxPercentEdit", "Invoice", "Percent", "5.5", "Invoice", "Tax Percentage:", 0.1);
    flag("InvoiceOLHCB", P::File, "Invoice", "Letterhead", "0", kInvoice, "Invoice",
         "Print Invoice On Letterhead:");
    text("InvoiceCaptionEdit", "Invoice", "Caption", "Invoice", kInvoice, "Invoice", "Caption:");
    number("POTaxPercentEdit", "PO", "Percent", "5.5", "Purchase Order", "Tax Percentage:", 0.1);
    flag("POOLHCB", P::File, "PO", "Letterhead", "0", kInvoice, "Purchase Order", "Print PO On Letterhead:");
    flag("SROLHCB", P::File, "SR", "Letterhead", "0", kInvoice, "Shipping Request",
         "Print SR On Letterhead:");
    number("TopMarginEdit", "Margins", "Top", ".5", "Top Margin", "On Invoice, PO and SR:", 0.01);
    flag("BURemCB", P::User, "Backup", "Reminder", "0", kMisc, "Backup", "Backup Reminder on Exit:");
    flag("PFEditCB", P::File, "Mach Prefs", "PurchaseFromEdit", "0", kMisc,
         "&Purchase From:", "Allow manual edit:");
    flag("ListedByEditCB", P::File, "Mach Prefs", "ListedByEdit", "0", kMisc,
         "&Listed By:", "Allow manual edit:");
    add({"WarrantyMemo", P::File, "Quote", "WarrantyInfo", nullptr, P::Multiline,
         "Write warranty information here...", kQuote, "Warranty", "Warranty Information:"});
    radio("LDRadio", P::User, "Tab", "Default", "0", kMisc, "Default Tabs",
          "Default Contact/Equipment Tab:", "Listing|Detail");
    radio("SQRadio", P::User, "SQTab", "Default", "0", kMisc, "Default Tabs",
          "Default Activities Tab:", "Schedule|Quotes && Correspondense");
    radio("TasksRadio", P::User, "Quote", "ToTask", "0", kQuote, "Tasks",
          "Add Quote Followup to Tasks:", "Never|Always|Prompt");
    return v;
}

QStringList viewCaptions(const std::vector<ViewPrefKey>& keys) {
    QStringList out;
    for (const ViewPrefKey& k : keys) out << QString::fromLatin1(k.key);
    return out;
}

// Splits a Latin-1 comma list; an empty string yields one empty caption.
QStringList split(const char* s) {
    return QString::fromLatin1(s).split(u',');
}

// What the dialog shows for an unset key of a check list.
bool checkListDefault(const QString& control, int index, int count) {
    // Contact and equipment lists start with everything on except the first entry and the last
    // four. With 20 captions, indices 1 to 15 are on.
    if (control == u"CustCheckList" || control == u"MachCheckList") return index != 0 && index < count - 4;
    // Quote lists start with every entry on except the first.
    if (control == u"ByCustCheckList" || control == u"ByMachCheckList") return index != 0;
    // Bookmark lists start all on, except fax cover bookmarks, which start all off.
    return control != u"FaxCoverPrefs";
}

// A null pointer gives a null string, which confirm uses to fall back from writeKey to key.
QString str(const char* s) {
    return s ? QString::fromLatin1(s) : QString();
}
}  // namespace

// Built on first call and kept for the program's life, so pointers returned by item stay valid.
const std::vector<PrefItem>& PrefsModel::items() {
    static const std::vector<PrefItem> all = buildItems();
    return all;
}

// Linear search by control name; returns the first match, or null when none matches.
const PrefItem* PrefsModel::item(const QString& control) {
    for (const PrefItem& i : items())
        if (control == QLatin1String(i.control)) return &i;
    return nullptr;
}

QStringList PrefsModel::pages() {
    return {u"Website"_qs,         u"Tooling and Accessories"_qs, u"Broadcast Email"_qs, u"Word Templates"_qs,
            u"Invoice && P.O."_qs, u"Miscellaneous"_qs,           u"Viewing"_qs};
}

// Each caption is also the ini key its check flag is stored under. An unknown control gets an
// empty list, so nothing is read or written for it.
QStringList PrefsModel::checkListCaptions(const QString& control) {
    if (control == u"CustCheckList") return viewCaptions(custFieldKeys());
    if (control == u"MachCheckList") return viewCaptions(machFieldKeys());
    if (control == u"ByCustCheckList") return viewCaptions(byCustFieldKeys());
    if (control == u"ByMachCheckList") return viewCaptions(byMachFieldKeys());
    if (control == u"WordPrefs")
        return split(
            "Date,Time,CompanyName,Division,Salutation,DearName,ContactName,ContactFirstName,ContactLastName,"
            "Title,"
            "AddressLine1,AddressLine2,City,State,Zip,Country,Phone,Fax,Email,StockNumber,StockNumber2,"
            "Category,"
            "Subcategory,SubcatSort,MachineTitle,MachineTitle2,IndepthDescription,EquippedWith,Manufacturer,"
            "Model,"
            "SerialNumber,Condition,Age,Location,Price,Specifications,SalesPerson,SalesPersonEmail,QuoteNote,"
            "Photo,"
            "Link,YouTubeURL,BrochureURL,CUser1,CUser2,CUser3,CUser4,MUser1,MUser2,MUser3,MUser4,"
            "DocumentName,"
            "AdLine,Warranty");
    if (control == u"FaxCoverPrefs")
        return split(
            "FCDate,FCTime,FCCompanyName,FCDivision,FCContactName,FCAddressLine1,FCAddressLine2,FCCity,"
            "FCState,"
            "FCZip,FCCountry,FCPhone,FCFax,FCEmail,FCSalesPerson,FCSalesPersonEmail");
    if (control == u"CommPrefs")
        return split(
            "Date,Time,CompanyName,Division,DearName,Salutation,ContactName,ContactFirstName,ContactLastName,"
            "Title,"
            "AddressLine1,AddressLine2,City,State,Zip,Country,Phone,Fax,Email,SalesPerson,SalesPersonEmail");
    if (control == u"SpecsPrefs")
        return split(
            "MachID,StockNumber,Category,SubCategory,SubCategorySort,MachineTitle,IndepthDescription,"
            "EquippedWith,"
            "Specifications,JobCosts,JobCostsTotal,Manufacturer,Model,Condition,SerialNo,Status,Age,"
            "AskingPrice,"
            "PurchasePrice,PurchasedFrom,PurchaseDate,JointVentureWith,JointVenturePercent,Location,"
            "DeliveryCost,"
            "SoldPrice,SoldTo,SoldDate,SoldBy,NetProfit,PurchasePriceOurs,DeliveryCostsOurs,JobCostsOurs,"
            "SoldPriceOurs,NetProfitOurs,Photo,DateListed,Notes,User1,User2,User3,User4,PFromFName,"
            "PFromLName,"
            "PFromAddress,PFromCity,PFromState,PFromZip,PFromPhone,PFromEmail");
    if (control == u"ForSalePrefs")
        return split(
            "Date,Time,CompanyName,Division,DearName,Salutation,ContactName,ContactFirstName,ContactLastName,"
            "Title,"
            "AddressLine1,AddressLine2,City,State,Zip,Country,Phone,Fax,Email,SalesPerson,SalesPersonEmail,"
            "StockNumber,MachineTitle,MUser1,MUser2,MUser3,MUser4");
    return {};
}

// Replaces both maps. Every item is read, then the linked-field rules below may override values
// just read.
void PrefsModel::load(const IniFile& file, const IniFile& user, const PrefsContext& context) {
    m_values.clear();
    m_checks.clear();
    for (const PrefItem& i : items()) {
        // Only File items read the shared file; everything else reads the per-user file.
        const IniFile& store = i.store == PrefItem::File ? file : user;
        const QString control = str(i.control), section = str(i.section), key = str(i.key), def = str(i.def);
        switch (i.kind) {
            case PrefItem::String:
            case PrefItem::Multiline:
            case PrefItem::Folder:
            case PrefItem::Font:
            case PrefItem::WholeText:
            case PrefItem::IndexName:
                // Multiline reads through readMultiline; the other text kinds are plain strings.
                m_values.insert(control, i.kind == PrefItem::Multiline
                                             ? store.readMultiline(section, key, def)
                                             : store.readString(section, key, def));
                break;
            case PrefItem::YesNo:
                // The default is true only when def is exactly "Yes".
                m_values.insert(control, store.readYesNo(section, key, def == u"Yes"));
                break;
            case PrefItem::Flag:
                // The default is true only when def is exactly "1".
                m_values.insert(control, store.readFlag(section, key, def == u"1"));
                break;
            case PrefItem::Integer:
                m_values.insert(control, store.readInteger(section, key, def.toInt()));
                break;
            case PrefItem::IntegerText: {
                bool ok = false;
                // A stored value that does not parse falls back to the default before clamping.
                // "abc" becomes the default and "0" under min 1 becomes 1.
                const int n = store.readString(section, key, def).trimmed().toInt(&ok);
                m_values.insert(control, std::clamp(ok ? n : def.toInt(), i.min, i.max));
                break;
            }
            case PrefItem::NumberText:
                m_values.insert(control, store.readNumber(section, key, def.toDouble()));
                break;
            case PrefItem::Colour: {
                int d = def.toInt();
                // An empty default takes a context colour: History uses infoTip, every other empty
                // colour uses light3d.
                if (def.isEmpty())
                    d = control == u"HistoryColorCombo" ? context.colours.infoTip : context.colours.light3d;
                m_values.insert(control, store.readColour(section, key, d));
                break;
            }
            case PrefItem::CheckList: {
                const QStringList captions = checkListCaptions(control);
                // Creates the list's set even when it has no captions, so every check list has an
                // entry.
                QSet<QString>& on = m_checks[control];
                for (int n = 0; n < captions.size(); ++n) {
                    const bool d = checkListDefault(control, n, int(captions.size()));
                    if (store.readFlag(section, captions[n], d)) on.insert(captions[n]);
                }
                break;
            }
            case PrefItem::Constant:
                break;
        }
    }
    // Inquiries: form mail wins over the quote cart; the URL field shows the placeholder unless
    // form mail is on.
    const bool formMail = m_values.value(u"UseFormMailCB"_qs).toBool();
    if (formMail) {
        m_values.insert(u"UseShoppingCartCB"_qs, false);
    } else {
        m_values.insert(u"FormMailURLEdit"_qs, placeholderUrl());
    }
    if (!m_values.value(u"WarrantyCB"_qs).toBool()) m_values.insert(u"WarrantyURLEdit"_qs, placeholderUrl());
    if (!m_values.value(u"cbWebDrive"_qs).toBool()) m_values.insert(u"WebDirEdit"_qs, QString());
    // With a broadcast selection shown, the contact sort is blanked; confirm then leaves the
    // stored value alone.
    if (context.broadcastSelection) m_values.insert(u"ContDefKey"_qs, QString());
}

// A list with no entry reads as an empty set, so every caption is unchecked.
bool PrefsModel::checked(const QString& list, const QString& caption) const {
    return m_checks.value(list).contains(caption);
}

void PrefsModel::setChecked(const QString& list, const QString& caption, bool on) {
    if (on)
        m_checks[list].insert(caption);
    else
        m_checks[list].remove(caption);
}

bool PrefsModel::formMailUrlEnabled() const {
    return m_values.value(u"UseFormMailCB"_qs).toBool();
}
bool PrefsModel::warrantyUrlEnabled() const {
    return m_values.value(u"WarrantyCB"_qs).toBool();
}
bool PrefsModel::webDriveEnabled() const {
    return m_values.value(u"cbWebDrive"_qs).toBool();
}

// Turning form mail on clears the quote cart; turning it off leaves the cart unchanged.
void PrefsModel::setFormMail(bool on) {
    m_values.insert(u"UseFormMailCB"_qs, on);
    if (on) m_values.insert(u"UseShoppingCartCB"_qs, false);
}

// The mirror of setFormMail: turning the cart on clears form mail.
void PrefsModel::setShoppingCart(bool on) {
    m_values.insert(u"UseShoppingCartCB"_qs, on);
    if (on) m_values.insert(u"UseFormMailCB"_qs, false);
}

// Returns an empty string on success, otherwise the message to show. Auto-flush is turned off so
// all writes go out in the two flushes at the end.
QString PrefsModel::confirm(IniFile& file, IniFile& user) const {
    // The photo size must be whole numbers; checked first so that nothing is half written.
    for (const char* c : {"PWidth", "Pheight"}) {
        // The two photo sizes are the only WholeText items, and this loop checks both.
        const QString text = m_values.value(QString::fromLatin1(c)).toString();
        bool ok = false;
        text.trimmed().toInt(&ok);
        if (!ok) return u"'"_qs + text + u"' is not a valid integer value"_qs;
    }
    file.setAutoFlush(false);
    user.setAutoFlush(false);
    for (const PrefItem& i : items()) {
        IniFile& store = i.store == PrefItem::File ? file : user;
        const QString control = str(i.control), section = str(i.section);
        // writeKey wins when set, so some items read one key and write another.
        const QString key = i.writeKey ? str(i.writeKey) : str(i.key);
        const QVariant v = m_values.value(control);
        switch (i.kind) {
            case PrefItem::IndexName:
                // The contact sort list is empty while a selection is shown; the stored order stays.
                if (!v.toString().isEmpty()) store.writeString(section, key, v.toString());
                break;
            case PrefItem::String:
            case PrefItem::Folder:
            case PrefItem::Font:
                store.writeString(section, key, v.toString());
                break;
            case PrefItem::Multiline:
                store.writeMultiline(section, key, v.toString());
                break;
            case PrefItem::WholeText:
                // Safe to convert only because the loop above already rejected non-integers.
                store.writeInteger(section, key, v.toString().trimmed().toInt());
                break;
            case PrefItem::YesNo:
                store.writeYesNo(section, key, v.toBool());
                break;
            case PrefItem::Flag:
                store.writeFlag(section, key, v.toBool());
                break;
            case PrefItem::Integer:
            case PrefItem::Colour:
                // Colours and radio indexes are both written as plain integers.
                store.writeInteger(section, key, v.toInt());
                break;
            case PrefItem::IntegerText:
                // Writes the clamped int as text, the same form load parses.
                store.writeString(section, key, QString::number(v.toInt()));
                break;
            case PrefItem::NumberText:
                // Up to ten significant digits, so 5.5 is written as "5.5" rather than with
                // trailing zeros.
                store.writeString(section, key, QString::number(v.toDouble(), 'g', 10));
                break;
            case PrefItem::CheckList:
                // Every caption is written, on or off, so an unchecked caption is stored as off
                // instead of falling back to its default.
                for (const QString& caption : checkListCaptions(control))
                    store.writeFlag(section, caption, checked(control, caption));
                break;
            case PrefItem::Constant:
                store.writeString(section, key, str(i.def));
                break;
        }
    }
    // The shared file is flushed first. If that fails, the user file is not flushed and the
    // message names the shared file's path.
    if (!file.flush()) return u"Unable to write to "_qs + file.path();
    if (!user.flush()) return u"Unable to write to "_qs + user.path();
    return {};
}

}  // namespace trelvax
