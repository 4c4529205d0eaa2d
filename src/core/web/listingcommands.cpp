/*
 * Gives each menu command one function that builds a fresh generator or exporter on the data
 * module and Ui, runs it and returns its result, so no state carries over between calls.
 */
#include "listingcommands.h"

#include "adline.h"
#include "ebaylisting.h"
#include "handbaseexport.h"
#include "mirrorlisting.h"
#include "specsxmlexport.h"
#include "trelvaxdm.h"
#include "xmlfeeds.h"

namespace trelvax {

bool generateMirrorListing(TTrelvaxDM& dm, Ui& ui, ListingHost& host, std::optional<QString> name) {
    return MirrorListing(dm, ui, host).run(std::move(name));
}

bool writeEbayListing(TTrelvaxDM& dm, Ui& ui, ListingHost& host) {
    return EbayListing(dm, ui, host).run();
}

bool exportEquipmentXml(TTrelvaxDM& dm, Ui& ui) {
    return XmlFeeds(dm, ui).equipmentExport();
}

bool exportInventoryXml(TTrelvaxDM& dm, Ui& ui) {
    return XmlFeeds(dm, ui).inventoryFeed();
}

bool exportListingFeed(TTrelvaxDM& dm, Ui& ui, AdvertiserChooser& chooser,
                       std::optional<Advertiser>* chosen) {
    XmlFeeds feeds(dm, ui);
    const bool ok = feeds.listingFeed(chooser);
    // *chosen is set whenever an advertiser was picked, even when the feed then failed; otherwise
    // it is left as it was.
    if (chosen && feeds.advertiser()) *chosen = feeds.advertiser();
    return ok;
}

bool exportListingFeedAll(TTrelvaxDM& dm, Ui& ui) {
    return XmlFeeds(dm, ui).listingFeedAll();
}

bool exportSpecificationsXml(TTrelvaxDM& dm, Ui& ui, std::optional<QString> name) {
    return SpecsXmlExport(dm, ui).run(std::move(name));
}

bool exportHandbase(TTrelvaxDM& dm, Ui& ui) {
    return HandbaseExport(dm, ui).run();
}

bool refreshAdLine(TTrelvaxDM& dm, Ui& ui) {
    Q_UNUSED(ui);
    // The result is AdLine::refresh's on the equipment view, with the layout taken from the home
    // settings.
    return AdLine::refresh(dm.MachTB(), AdLine::layout(dm.home()));
}

}  // namespace trelvax
