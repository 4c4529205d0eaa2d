#pragma once

#include <QString>

#include "includefiles.h"
#include "photostore.h"
#include "websitesettings.h"

namespace trelvax {

// What every page of one website run is built from besides its rows.
struct WebPageContext {
    const WebsiteSettings& settings;
    IncludeFiles& includes;
    const PhotoStore& photos;
    QString lastUpdated;  // the run's date as shown in "Last Updated On"
};

// The document type line of every generated page.
inline QString htmlDoctype() {
    return u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"https://www.w3.org/TR/html4/loose.dtd\">"_qs;
}

// The generator meta element's content.
inline QString generatorName() {
    return u"Trelvax 7.9.2.8"_qs;
}

}  // namespace trelvax
