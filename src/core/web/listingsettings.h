#pragma once

#include "home.h"
#include "websitesettings.h"

namespace trelvax {

// The switches of the broadcast e-mail ("Broadcast Email Prefs"): which parts of a detail block
// are written, and the layout (0 detail, otherwise list).
struct EmailPrefs {
    bool model = true, serial = true, age = true, price = true;
    bool photo = true, indepth = true, equipped = true, specs = true;
    int style = 0;
    bool listStyle() const { return style != 0; }
};

// What the listings, feeds and the broadcast e-mail read from the settings file, each time they
// run: the website keys plus their own.
struct ListingSettings {
    WebsiteSettings web;
    QString photosWebPath;  // "Web Photos" "Path"
    int adLineLayout = 0;   // "Adline" "Display"
    EmailPrefs email;

    static ListingSettings read(const Home& home);
};

}  // namespace trelvax
