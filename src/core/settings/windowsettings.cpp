/*
 * Builds the main window's settings from two INI stores: the installation-wide file supplies
 * stock, tax, caption, photo and highlight values, and the per-user store supplies sorts, colours,
 * tab and display choices. Each field is read with a fallback default, and two colour defaults
 * come from the caller's desktop palette. The Home overload opens both stores itself and forwards
 * to the reader. Small helpers map a stored sort name to an index name and give the activities
 * list's starting date range.
 */
#include "windowsettings.h"

#include "inifile.h"
#include "stores.h"

namespace trelvax {

namespace {
// "Photos" and the like are integers kept as text; anything else reads as the default.
int integerText(const IniFile& ini, const QString& section, const QString& key, int def) {
    // Trims before parsing so padded text like " 12 " reads as 12; empty or non-numeric text such
    // as "12a" fails toInt and yields the default.
    bool ok = false;
    const int v = ini.readString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}
}  // namespace

WindowSettings readWindowSettings(const IniFile& file, const IniFile& user, const SystemColours& colours,
                                  bool afterPreferences) {
    WindowSettings s;
    s.autoStockNumbers = file.readFlag(u"StockNo"_qs, u"Auto"_qs, false);
    s.purchaseFromEdit = file.readFlag(u"Mach Prefs"_qs, u"PurchaseFromEdit"_qs, false);
    s.listedByEdit = file.readFlag(u"Mach Prefs"_qs, u"ListedByEdit"_qs, false);
    s.invoiceTax = file.readNumber(u"Invoice"_qs, u"Percent"_qs, 5.5);
    s.poTax = file.readNumber(u"PO"_qs, u"Percent"_qs, 5.5);
    const QString captions = u"User Captions"_qs;
    s.contactTabCaption = file.readString(captions, u"CUTab"_qs);
    // Keys are numbered from 1, so slots 0 to 9 hold CU1 to CU10, and the equipment loop below
    // reads MU1 to MU4.
    for (int i = 0; i < 10; ++i)
        s.contactUserCaptions[i] = file.readString(captions, u"CU"_qs + QString::number(i + 1));
    for (int i = 0; i < 4; ++i)
        s.equipmentUserCaptions[i] = file.readString(captions, u"MU"_qs + QString::number(i + 1));
    s.eBayEnabled = file.readFlag(u"eBay"_qs, u"Enabled"_qs, false);
    s.outlookLocation = file.readString(u"Outlook"_qs, u"Location"_qs);
    s.companyOverview = file.readFlag(u"Company"_qs, u"Overview"_qs, false);
    s.pdbShow = file.readFlag(u"PDB"_qs, u"Show"_qs, false);
    s.broadcastStyle = file.readInteger(u"Broadcast Email Prefs"_qs, u"Style"_qs, 0);
    s.highlightInventory = file.readFlag(u"Highlight Inventory"_qs, u"Enabled"_qs, false);
    // When the key is absent, the highlight colour falls back to the palette's light face colour
    // passed in by the caller.
    s.highlightColour = file.readColour(u"Highlight Inventory"_qs, u"Color"_qs, colours.light3d);
    s.pendingColour = file.readColour(u"Pending Sale"_qs, u"Color"_qs, 255);
    s.adlineDisplay = file.readInteger(u"Adline"_qs, u"Display"_qs, 0);
    s.photos = integerText(file, u"HTML"_qs, u"Photos"_qs, 10);
    s.webPhotos = integerText(file, u"HTML"_qs, u"WebPhotos"_qs, 1);
    s.quotePhotos = integerText(file, u"HTML"_qs, u"QuotePhotos"_qs, 1);
    s.reducePhotos = file.readFlag(u"HTML"_qs, u"ReducePhotos"_qs, false);
    s.photoWidth = file.readInteger(u"HTML"_qs, u"PhotoWidth"_qs, 400);
    s.photoHeight = file.readInteger(u"HTML"_qs, u"PhotoHeight"_qs, 300);

    // Sort names come back exactly as stored; sortIndexName turns "PrimaryKey" into the primary
    // index.
    s.contactsSort = user.readString(u"DefaultSort"_qs, u"contacts"_qs, u"CNameSI"_qs);
    s.equipmentSort = user.readString(u"DefaultSort"_qs, u"Machines"_qs, u"CategorySI"_qs);
    s.historyColour = user.readColour(u"History"_qs, u"Color"_qs, colours.infoTip);
    s.filterLocation =
        user.readString(u"Filters"_qs, u"Location"_qs, afterPreferences ? u"C:\\"_qs : u"C:"_qs);
    s.outlookBar = user.readFlag(u"OutLook Bar"_qs, u"Display"_qs, false);
    s.xyzParams = user.readFlag(u"XYZParams"_qs, u"Display"_qs, false);
    s.salesGroups = user.readFlag(u"Sales Groups"_qs, u"Display"_qs, false);
    s.autoEdit = user.readFlag(u"Auto Edit"_qs, u"Enabled"_qs, true);
    s.tabStyle = user.readInteger(u"Tabs"_qs, u"Style"_qs, 0);
    s.defaultTab = user.readInteger(u"Tab"_qs, u"Default"_qs, 0);
    s.defaultActivitiesTab = user.readInteger(u"SQTab"_qs, u"Default"_qs, 0);
    s.quoteToTask = user.readInteger(u"Quote"_qs, u"ToTask"_qs, 0);
    s.updateCallback = user.readFlag(u"Callback"_qs, u"Update"_qs, true);
    s.backupReminder = user.readFlag(u"Backup"_qs, u"Reminder"_qs, false);
    return s;
}

// Opens both stores on each call; userStore also creates the user folder before returning.
WindowSettings readWindowSettings(const Home& home, const SystemColours& colours, bool afterPreferences) {
    return readWindowSettings(settingsFile(home), userStore(), colours, afterPreferences);
}

// Compared without letter case, so "primarykey" also gives an empty name; any other name passes
// through unchanged.
QString sortIndexName(const QString& stored) {
    return stored.compare(u"PrimaryKey"_qs, Qt::CaseInsensitive) == 0 ? QString() : stored;
}

DateRange activitiesRange(const QDate& today) {
    return {today.addDays(-14), today};
}

}  // namespace trelvax
