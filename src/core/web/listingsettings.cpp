/*
 * Opens the settings file under Home and gathers the website keys, the web photos path, the
 * ad-line layout and the broadcast e-mail switches into one ListingSettings.
 */
#include "listingsettings.h"

#include "inifile.h"

namespace trelvax {

ListingSettings ListingSettings::read(const Home& home) {
    const IniFile ini(home.settingsPath());
    ListingSettings s;
    s.web = WebsiteSettings::read(ini);
    s.photosWebPath = ini.readString(u"Web Photos"_qs, u"Path"_qs);
    s.adLineLayout = ini.readInteger(u"Adline"_qs, u"Display"_qs, 0);
    const QString e = u"Broadcast Email Prefs"_qs;
    // Each e-mail switch is on when its key is absent, and Style defaults to 0, the detail layout.
    s.email.model = ini.readYesNo(e, u"Model"_qs, true);
    s.email.serial = ini.readYesNo(e, u"SN"_qs, true);
    s.email.age = ini.readYesNo(e, u"Age"_qs, true);
    s.email.price = ini.readYesNo(e, u"Price"_qs, true);
    s.email.photo = ini.readYesNo(e, u"Photo"_qs, true);
    s.email.indepth = ini.readYesNo(e, u"Indepth"_qs, true);
    s.email.equipped = ini.readYesNo(e, u"Equipped"_qs, true);
    s.email.specs = ini.readYesNo(e, u"Specs"_qs, true);
    s.email.style = ini.readInteger(e, u"Style"_qs, 0);
    return s;
}

}  // namespace trelvax
