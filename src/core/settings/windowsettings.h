#pragma once

#include <QDate>
#include <QString>

#include "home.h"

namespace trelvax {

class IniFile;

// Colours the settings name by the desktop's palette; the window fills them in from its palette
// (stored colours are 0x00BBGGRR).
struct SystemColours {
    int light3d = 0xE3E3E3;  // the light 3-D face colour
    int infoTip = 0xE1FFFF;  // tooltip background
};

// What the main window takes from the settings file and the per-user store when it becomes
// active and when the preferences dialog closes.
struct WindowSettings {
    // settings file
    bool autoStockNumbers = false;
    bool purchaseFromEdit = false;
    bool listedByEdit = false;
    double invoiceTax = 5.5;
    double poTax = 5.5;
    QString contactTabCaption;  // empty: the contacts' user-defined tab is hidden
    QString contactUserCaptions[10];
    QString equipmentUserCaptions[4];
    bool eBayEnabled = false;
    QString outlookLocation;
    bool companyOverview = false;
    bool pdbShow = false;
    int broadcastStyle = 0;
    bool highlightInventory = false;
    int highlightColour = 0;
    int pendingColour = 255;
    int adlineDisplay = 0;
    int photos = 10, webPhotos = 1, quotePhotos = 1;
    bool reducePhotos = false;
    int photoWidth = 400, photoHeight = 300;
    // per-user store
    QString contactsSort = u"CNameSI"_qs;
    QString equipmentSort = u"CategorySI"_qs;
    int historyColour = 0;
    QString filterLocation;
    bool outlookBar = false;
    bool xyzParams = false;
    bool salesGroups = false;
    bool autoEdit = true;
    int tabStyle = 0;  // 0 tabs, 1 buttons; other stored values leave the pages as they are
    int defaultTab = 0;
    int defaultActivitiesTab = 0;
    int quoteToTask = 0;
    bool updateCallback = true;
    bool backupReminder = false;
};

// Reads both stores. The filter folder defaults to "C:" at start-up and to "C:\" after the
// preferences dialog, as the two readers always did.
WindowSettings readWindowSettings(const IniFile& file, const IniFile& user, const SystemColours& colours,
                                  bool afterPreferences = false);
WindowSettings readWindowSettings(const Home& home, const SystemColours& colours,
                                  bool afterPreferences = false);

// An index name of the default sorts: "PrimaryKey" selects the primary index.
QString sortIndexName(const QString& stored);

// The activities list's date range when the window becomes active: the last 14 days.
struct DateRange {
    QDate from, to;
};
DateRange activitiesRange(const QDate& today);

}  // namespace trelvax
