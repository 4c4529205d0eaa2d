#pragma once

#include <QString>

#include "home.h"
#include "inifile.h"

namespace trelvax {

// The address lines and the Miscellaneous button one kind of page shows ("Index Prefs",
// "Cat Prefs", "Mach Prefs").
struct PageAddressPrefs {
    bool company = true, street = true, city = true, state = true, zip = true;
    bool phone = true, fax = true, email = true;
    bool miscButton = false;
    bool cityLine() const { return city && state && zip; }
};

// Everything a website run reads from the settings file, read once at its start.
struct WebsiteSettings {
    // Dealer identity.
    QString email = u"sales@example.com"_qs;
    QString url = u"https://www.example.com"_qs;
    QString company = u"company name"_qs, street = u"street name"_qs, city = u"city name"_qs;
    QString state = u"state name"_qs, zip = u"zip code"_qs, phone = u"phone number"_qs,
            fax = u"fax number"_qs;
    QString homePage = u"index.htm"_qs;

    // "HTML" texts.
    QString title = u"machines"_qs;
    QString content = u"machines"_qs;
    QString font = u"Arial"_qs;
    QString miscPage = u"misc. page"_qs;
    QString videoExtension = u"mpg"_qs;

    // "HTML" Yes/No keys.
    bool lastUpdated = true, lastUpdatedCategory = true;
    bool showIndepth = true, showEquipped = true, showSpecs = true, showSort = true, showModel = true;
    bool showAge = true, showSerial = true, showCamera = true, showCondition = true, showPrice = true;
    bool creditLink = true;

    // "HTML" flags and numbers.
    bool youTubeLink = true, youTubeEmbed = true, brochureLink = true;
    bool warranty = false;
    QString warrantyUrl;  // defaults to url
    bool reducePhotos = false;
    int photoWidth = 400, photoHeight = 300;
    bool equippedWithCR = false, indepthCR = false;
    bool useAdLine = false;
    int sortOrder = 0;      // 0 subcategory sort, 1 title, 2 manufacturer and age
    int categoryIndex = 0;  // 0 list style, 1 detail style
    bool genCategories = true, lightbox = true, photoLink = true;
    bool formMail = false, shoppingCart = false;
    QString formMailUrl;
    int webPhotos = 1;          // photos per equipment page, 1 to 99
    int photosPerMachine = 10;  // photos kept per equipment, 1 to 99

    PageAddressPrefs indexPrefs, categoryPrefs, machinePrefs;

    // Colours as stored, 0x00BBGGRR.
    int textColour = 0, linkColour = 8388608, visitedColour = 5263440;
    int specsBackground = 16777215, pageBackground = 16777215, headerColour = 9005056;

    bool useWebDrive = false;
    QString webDrive;  // empty: the program's html directory

    // The keywords text every page carries.
    QString keywords() const { return u"trelvax, "_qs + content; }
    // Where the site is written.
    QString outputDir(const Home& home) const;

    static WebsiteSettings read(const IniFile& ini);
};

}  // namespace trelvax
