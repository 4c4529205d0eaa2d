#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "listingrow.h"
#include "websitesettings.h"
#include "websitesource.h"

namespace trelvax {

class Home;
class ListingHost;
class PhotoStore;
class TTrelvaxDM;
class Ui;

// The eBay listing of the equipment shown on the equipment screen: ebay/{STOCK}.htm, an HTML
// description the dealer pastes into a marketplace listing, shown afterwards in the "eBay Code"
// dialog.
class EbayListing {
public:
    EbayListing(TTrelvaxDM& dm, Ui& ui, ListingHost& host) : m_dm(dm), m_ui(ui), m_host(host) {}

    // For the current equipment row; false when nothing was written.
    bool run();
    const QString& path() const { return m_path; }

    // The page; policy holds the lines of "policy.txt" when there is one.
    static QByteArray build(const WebsiteSettings& s, const ListingRow& m, const QList<WebSpec>& specs,
                            const PhotoStore& photos, const QList<QByteArray>* policy);
    // What the dialog shows for a stock number: the file's text, or nullopt when there is none.
    static std::optional<QString> codeText(const Home& home, const QString& stockNo);

private:
    TTrelvaxDM& m_dm;
    Ui& m_ui;
    ListingHost& m_host;
    QString m_path;
};

}  // namespace trelvax
