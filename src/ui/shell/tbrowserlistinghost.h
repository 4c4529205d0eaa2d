#pragma once

#include <functional>

#include "listinghost.h"

namespace trelvax {

// The main window's side of the listing generators and the broadcast e-mail: the equipment
// listing's multi-select and the browser page.
class TBrowserListingHost : public ListingHost {
public:
    TBrowserListingHost(TTrelvaxDM& dm, std::function<void(bool)> selectionMode, std::function<void(const QString&)> show)
        : ListingHost(dm), m_selectionMode(std::move(selectionMode)), m_show(std::move(show)) {}

    void beginSelectionMode(bool sortByCategory) override {
        ListingHost::beginSelectionMode(sortByCategory);
        if (m_selectionMode) m_selectionMode(true);
    }
    void endSelectionMode() override {
        ListingHost::endSelectionMode();
        if (m_selectionMode) m_selectionMode(false);
    }
    void showInBrowser(const QString& path) override {
        ListingHost::showInBrowser(path);
        if (m_show) m_show(path);
    }

private:
    std::function<void(bool)> m_selectionMode;
    std::function<void(const QString&)> m_show;
};

}  // namespace trelvax
