#pragma once

#include <QByteArray>
#include <QList>

#include "webpagecontext.h"
#include "websitesource.h"

namespace trelvax {

// The site's index page: a letter bar and one entry per category, linking the category pages.
class IndexPage {
public:
    static QByteArray build(const WebPageContext& context, const QList<WebCategory>& categories);
    // "machines.htm", or "delete_me.htm" when the category index is not wanted.
    static QString fileName(const WebsiteSettings& settings);
};

}  // namespace trelvax
