/*
 * Passes the listing host's selection-mode, browser-page and code-page hooks on to callbacks given
 * at construction, after the base class has done its own part of each. Each callback is optional
 * and is skipped when empty, so a host built without one behaves like the base for that hook.
 */
#pragma once

#include <functional>

#include "listinghost.h"

namespace trelvax {

// The main window's side of the listing generators and the broadcast e-mail: the equipment
// listing's multi-select and the browser page.
class TBrowserListingHost : public ListingHost {
public:
    // showEbay defaults to an empty function, so showEbayCode does only the base work unless a
    // callback is passed.
    TBrowserListingHost(TTrelvaxDM& dm, std::function<void(bool)> selectionMode,
                        std::function<void(const QString&)> show,
                        std::function<void(const QString&)> showEbay = {})
        : ListingHost(dm),
          m_selectionMode(std::move(selectionMode)),
          m_show(std::move(show)),
          m_showEbay(std::move(showEbay)) {}

    // The base runs first, then the callback gets true; endSelectionMode mirrors this with false,
    // so the callback sees a plain on/off switch.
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

    void showEbayCode(const QString& path) override {
        ListingHost::showEbayCode(path);
        if (m_showEbay) m_showEbay(path);
    }

private:
    std::function<void(bool)> m_selectionMode;
    std::function<void(const QString&)> m_show;
    std::function<void(const QString&)> m_showEbay;
};

}  // namespace trelvax
