#pragma once

#include <QByteArray>
#include <QList>

#include "webpagecontext.h"
#include "websitesource.h"

namespace trelvax {

// The page of one piece of equipment, OUT/{Dir}/{stock}.htm: facts, descriptions, photos,
// video and brochure links, the inquiry, specifications and the dealer's address. Thumbnails and
// reduced copies must have been made before; the page only links them.
class EquipmentPage {
public:
    // Empty with error set when the HTML writer was misused.
    static QByteArray build(const WebPageContext& context, const WebEquipment& machine,
                            const QList<WebSpec>& specs, QString* error = nullptr);
    // The page's public address: URL/Dir/stock.htm.
    static QString publicAddress(const WebsiteSettings& settings, const QString& dir, const QString& stockNo);
    // The embedded player's address for a video link: the part after its first "=".
    static QString embedAddress(const QString& videoUrl);
    // The specifications table, one line per row (shared with the broadcast e-mail).
    static QStringList specsTable(const WebsiteSettings& settings, const QList<WebSpec>& specs);
};

}  // namespace trelvax
