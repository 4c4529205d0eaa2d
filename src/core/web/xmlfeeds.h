#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "advertiserchooser.h"
#include "listingrow.h"
#include "websitesource.h"

namespace trelvax {

class AnsiTextWriter;
class TTrelvaxDM;
class Ui;

// The XML feeds for outside sites, written into the XML folder of the home:
//   Equipment_Export.xml  the equipment list as shown (its filter and order)
//   inventory.xml         the same rows with every field a site may want
//   listings.xml          one advertiser's listing query, or the whole web inventory
// Values are written in the Windows code page, declared as ISO-8859-1. Characters XML does not
// allow are dropped and values are escaped, so the files are always well-formed.
class XmlFeeds {
public:
    XmlFeeds(TTrelvaxDM& dm, Ui& ui) : m_dm(dm), m_ui(ui) {}

    bool equipmentExport();
    bool inventoryFeed();
    // "Select": the advertiser comes from the chooser; nothing is written when it is cancelled.
    bool listingFeed(AdvertiserChooser& chooser);
    // "All (Web Inventory)".
    bool listingFeedAll();

    // The advertiser of the last "Select" feed (its description is kept for the reports).
    const std::optional<Advertiser>& advertiser() const { return m_advertiser; }
    // The file written last.
    const QString& path() const { return m_path; }

    // What every feed record needs besides its row.
    struct Context {
        QString url;         // "Website" "URL" as read at start-up
        QString photosPath;  // "Web Photos" "Path"
        bool reducePhotos = false;
        bool showPrice = true;
        QHash<QString, QString> dirs;  // category -> "Cats" Dir
        std::function<QList<WebSpec>(qint64 machId)> specs;
    };
    enum class Listing { Select, All };

    static QByteArray equipmentXml(const Context& c, const QList<ListingRow>& rows);
    static QByteArray inventoryXml(const Context& c, const QList<ListingRow>& rows);
    static QByteArray listingsXml(const Context& c, const QList<ListingRow>& rows, Listing variant);
    // The ten image source lines of a record, inside their image and images elements.
    static void writeImages(AnsiTextWriter& out, const Context& c, const QString& stockNo);

private:
    Context context();
    bool save(const QString& fileName, const QByteArray& bytes);

    TTrelvaxDM& m_dm;
    Ui& m_ui;
    std::optional<Advertiser> m_advertiser;
    QString m_path;
};

}  // namespace trelvax
