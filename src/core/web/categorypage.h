#pragma once

#include <QByteArray>
#include <QList>

#include "webpagecontext.h"
#include "websitesource.h"

namespace trelvax {

// The page of one category, OUT/{Dir}/{Dir}.htm: its equipment grouped by subcategory, as a list
// ("CategoryIndex" 0) or as detail entries with thumbnails ("CategoryIndex" 1).
class CategoryPage {
public:
    static QByteArray build(const WebPageContext& context, const WebCategory& category,
                            const QList<WebEquipment>& rows);
};

// The quote cart's script block, shared with the equipment pages.
QStringList cartScriptLines();

}  // namespace trelvax
