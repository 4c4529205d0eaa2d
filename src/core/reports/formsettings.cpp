#include "formsettings.h"

#include <algorithm>

#include "dealeraddress.h"
#include "home.h"
#include "inifile.h"

namespace trelvax {

QString FormSettings::cityLine() const {
    return city + u", "_qs + state + u"  "_qs + zip;
}

FormSettings FormSettings::read(const IniFile& ini, Kind kind, const QString& logoPath) {
    FormSettings s;
    const QString section = kind == Kind::Invoice         ? u"Invoice"_qs
                            : kind == Kind::PurchaseOrder ? u"PO"_qs
                                                          : u"SR"_qs;
    if (kind == Kind::Invoice) {
        s.caption = ini.readString(u"Invoice"_qs, u"Caption"_qs, s.caption);
        // A blank caption would leave the paper without a title.
        if (s.caption.trimmed().isEmpty()) s.caption = u"Invoice"_qs;
    }
    s.letterhead = ini.readFlag(section, u"Letterhead"_qs, false);
    // A margin that pushes the document off the paper is no margin a printer can use.
    s.topMargin = std::clamp(ini.readNumber(u"Margins"_qs, u"Top"_qs, 0.5), 0.0, 3.0);
    readDealerAddress(ini, s);
    s.logoPath = logoPath;
    return s;
}

FormSettings FormSettings::read(const Home& home, Kind kind) {
    return read(IniFile(home.settingsPath()), kind, home.path(u"logo.bmp"_qs));
}

}  // namespace trelvax
