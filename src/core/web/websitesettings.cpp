/*
 * Reads the website settings from the settings file into a WebsiteSettings value, section by
 * section, and resolves the folder a run writes to. Every key has a default. String reads pass the
 * member's initializer, while flag and number reads repeat the struct's literal defaults, so a
 * default must be changed in both places. The three page kinds share one key set read from three
 * sections.
 */
#include "websitesettings.h"

#include <QDir>
#include <algorithm>

#include "dealeraddress.h"

namespace trelvax {
namespace {

// Every address line defaults to shown and the Miscellaneous button to hidden, matching the
// PageAddressPrefs initializers.
PageAddressPrefs readPrefs(const IniFile& ini, const QString& section) {
    PageAddressPrefs p;
    p.company = ini.readYesNo(section, u"Company"_qs, true);
    p.street = ini.readYesNo(section, u"Street"_qs, true);
    p.city = ini.readYesNo(section, u"City"_qs, true);
    p.state = ini.readYesNo(section, u"State"_qs, true);
    p.zip = ini.readYesNo(section, u"Zip"_qs, true);
    p.phone = ini.readYesNo(section, u"Phone"_qs, true);
    p.fax = ini.readYesNo(section, u"Fax"_qs, true);
    p.email = ini.readYesNo(section, u"Email"_qs, true);
    p.miscButton = ini.readYesNo(section, u"MiscBut"_qs, false);
    return p;
}

}  // namespace

WebsiteSettings WebsiteSettings::read(const IniFile& ini) {
    WebsiteSettings s;
    const QString html = u"HTML"_qs;
    s.email = ini.readString(u"Email"_qs, u"Address"_qs, s.email);
    s.url = ini.readString(u"Website"_qs, u"URL"_qs, s.url);
    readDealerAddress(ini, s);
    s.homePage = ini.readString(u"Main Page"_qs, u"Home"_qs, s.homePage);

    s.title = ini.readString(html, u"title"_qs, s.title);
    s.content = ini.readString(html, u"content"_qs, s.content);
    s.font = ini.readString(html, u"font"_qs, s.font);
    s.miscPage = ini.readString(html, u"miscpage"_qs, s.miscPage);
    s.videoExtension = ini.readString(html, u"videoextention"_qs, s.videoExtension);

    s.lastUpdated = ini.readYesNo(html, u"Lastup"_qs, true);
    s.lastUpdatedCategory = ini.readYesNo(html, u"LastupCat"_qs, true);
    s.showIndepth = ini.readYesNo(html, u"ShowIndepth"_qs, true);
    s.showEquipped = ini.readYesNo(html, u"ShowEquipped"_qs, true);
    s.showSpecs = ini.readYesNo(html, u"ShowSpecs"_qs, true);
    s.showSort = ini.readYesNo(html, u"ShowSort"_qs, true);
    s.showModel = ini.readYesNo(html, u"ShowModel"_qs, true);
    s.showAge = ini.readYesNo(html, u"ShowAge"_qs, true);
    s.showSerial = ini.readYesNo(html, u"ShowSN"_qs, true);
    s.showCamera = ini.readYesNo(html, u"ShowCamera"_qs, true);
    s.showCondition = ini.readYesNo(html, u"ShowCond"_qs, true);
    s.showPrice = ini.readYesNo(html, u"ShowPrice"_qs, true);
    s.creditLink = ini.readYesNo(html, u"link"_qs, true);

    s.youTubeLink = ini.readFlag(html, u"YouTubeLink"_qs, true);
    s.youTubeEmbed = ini.readFlag(html, u"YouTubeEmbed"_qs, true);
    s.brochureLink = ini.readFlag(html, u"BrochureLink"_qs, true);
    s.warranty = ini.readFlag(html, u"WarrantyCB"_qs, false);
    // This must come after the URL read above, because the warranty link defaults to the dealer's
    // site as read from the file, not to the initializer.
    s.warrantyUrl = ini.readString(html, u"WarrantyURL"_qs, s.url);
    s.reducePhotos = ini.readFlag(html, u"ReducePhotos"_qs, false);
    // Width and height are not range-checked here; a run uses them as the bounding box of each
    // reduced copy.
    s.photoWidth = ini.readInteger(html, u"PhotoWidth"_qs, 400);
    s.photoHeight = ini.readInteger(html, u"PhotoHeight"_qs, 300);
    s.equippedWithCR = ini.readFlag(html, u"EquippedWithCR"_qs, false);
    s.indepthCR = ini.readFlag(html, u"IndepthCR"_qs, false);
    s.useAdLine = ini.readFlag(html, u"UseAdLine"_qs, false);
    s.sortOrder = ini.readInteger(html, u"SortOrder"_qs, 0);
    s.categoryIndex = ini.readInteger(html, u"CategoryIndex"_qs, 0);
    s.genCategories = ini.readFlag(html, u"gencategories"_qs, true);
    s.lightbox = ini.readFlag(html, u"Lightbox"_qs, true);
    s.photoLink = ini.readFlag(html, u"PhotoLink"_qs, true);
    s.formMail = ini.readFlag(html, u"FormMail"_qs, false);
    s.shoppingCart = ini.readFlag(html, u"ShoppingCart"_qs, false);
    s.formMailUrl = ini.readString(html, u"FormMailURL"_qs, QString());
    // Both photo counts are forced into 1..99: a stored 0 becomes 1 and 150 becomes 99. webPhotos
    // bounds the photo loop of every equipment page.
    s.webPhotos = std::clamp(ini.readInteger(html, u"WebPhotos"_qs, 1), 1, 99);
    s.photosPerMachine = std::clamp(ini.readInteger(html, u"Photos"_qs, 10), 1, 99);

    s.indexPrefs = readPrefs(ini, u"Index Prefs"_qs);
    s.categoryPrefs = readPrefs(ini, u"Cat Prefs"_qs);
    s.machinePrefs = readPrefs(ini, u"Mach Prefs"_qs);

    const QString color = u"Color"_qs;
    // The defaults are 0x00BBGGRR integers written in decimal; 16777215 is 0xFFFFFF, all three
    // channels at 255.
    s.textColour = ini.readColour(color, u"Txtcolor"_qs, 0);
    s.linkColour = ini.readColour(color, u"Lcolor"_qs, 8388608);
    s.visitedColour = ini.readColour(color, u"VLcolor"_qs, 5263440);
    s.specsBackground = ini.readColour(color, u"Bgcolor"_qs, 16777215);
    s.pageBackground = ini.readColour(color, u"Pbgcolor"_qs, 16777215);
    s.headerColour = ini.readColour(color, u"Hcolor"_qs, 9005056);

    // Both WebDrive keys feed outputDir, and the drive is used only when Use is set.
    s.useWebDrive = ini.readFlag(u"WebDrive"_qs, u"Use"_qs, false);
    s.webDrive = ini.readString(u"WebDrive"_qs, u"Drive"_qs, QString());
    return s;
}

QString WebsiteSettings::outputDir(const Home& home) const {
    // The stored default names the program's own html folder of a Windows install; here that is
    // the home's html folder. A relative folder is taken from the home.
    if (!useWebDrive || webDrive.trimmed().isEmpty()) return home.htmlDir();
    // A blank or unused WebDrive falls back above. Otherwise the trimmed value is resolved against
    // the home and cleaned, so home /h with " site/../out " gives /h/out, and an absolute value is
    // kept apart from cleaning.
    return QDir::cleanPath(QDir(home.dir()).absoluteFilePath(webDrive.trimmed()));
}

}  // namespace trelvax
