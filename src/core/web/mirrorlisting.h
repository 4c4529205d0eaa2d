#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "listingrow.h"
#include "listingsettings.h"

namespace trelvax {

class ListingHost;
class TTrelvaxDM;
class Ui;

// The mirror listing: one page, mirror/{name}.htm, listing the whole web inventory by category,
// one linked ad line per machine, for the dealer to place on another site.
class MirrorListing {
public:
    MirrorListing(TTrelvaxDM& dm, Ui& ui, ListingHost& host) : m_dm(dm), m_ui(ui), m_host(host) {}

    // Asks for the name unless given; false when cancelled, refused or not written.
    bool run(std::optional<QString> name = {});
    // The written file of the last run.
    const QString& path() const { return m_path; }

    // The page for rows in list order, their "Dir" already filled in; includeDir is where
    // "mirrorscript.txt" is looked for.
    static QByteArray build(const ListingSettings& s, const QList<ListingRow>& rows,
                            const QString& includeDir);

private:
    TTrelvaxDM& m_dm;
    Ui& m_ui;
    ListingHost& m_host;
    QString m_path;
};

}  // namespace trelvax
