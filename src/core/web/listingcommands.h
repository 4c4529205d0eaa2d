#pragma once

#include <QString>
#include <optional>

#include "advertiserchooser.h"

namespace trelvax {

class ListingHost;
class TTrelvaxDM;
class Ui;

// The menu commands of the listings and feeds, one call each, for the main window's menus and
// the command line. Each returns true when its file was written.

// Website, Generate, "&Mirror Listing": mirror/{name}.htm of the web inventory.
bool generateMirrorListing(TTrelvaxDM& dm, Ui& ui, ListingHost& host, std::optional<QString> name = {});
// The equipment screen's eBay button: ebay/{STOCK}.htm of the current equipment.
bool writeEbayListing(TTrelvaxDM& dm, Ui& ui, ListingHost& host);
// File, Export, Equipment, "XML (.xml)": XML/Equipment_Export.xml.
bool exportEquipmentXml(TTrelvaxDM& dm, Ui& ui);
// Website, Generate, "XML Export": XML/inventory.xml.
bool exportInventoryXml(TTrelvaxDM& dm, Ui& ui);
// Reports, Ad Listing, Export, "Select": XML/listings.xml of one advertiser; the advertiser
// chosen (its description is kept for the reports) goes to *chosen when given.
bool exportListingFeed(TTrelvaxDM& dm, Ui& ui, AdvertiserChooser& chooser,
                       std::optional<Advertiser>* chosen = nullptr);
// Reports, Ad Listing, Export, "All (Web Inventory)": XML/listings.xml of the web inventory.
bool exportListingFeedAll(TTrelvaxDM& dm, Ui& ui);
// File, Export, Specifications, "XML (.xml)": data/{name} of the current equipment's specs.
bool exportSpecificationsXml(TTrelvaxDM& dm, Ui& ui, std::optional<QString> name = {});
// File, Export, "One Click &HanDBase Export": the PDB folder's CSV files.
bool exportHandbase(TTrelvaxDM& dm, Ui& ui);
// The ad-line refresh button: builds the current equipment's ad line (the row stays in edit
// mode for the user to post).
bool refreshAdLine(TTrelvaxDM& dm, Ui& ui);

}  // namespace trelvax
