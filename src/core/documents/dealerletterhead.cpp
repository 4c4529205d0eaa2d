#include "dealerletterhead.h"

namespace trelvax {

DealerLetterhead DealerLetterhead::read(const IniFile& ini) {
    DealerLetterhead d;
    const QString a = u"Address"_qs;
    d.company = ini.readString(a, u"Company"_qs, d.company);
    d.street = ini.readString(a, u"Street"_qs, d.street);
    d.city = ini.readString(a, u"City"_qs, d.city);
    d.state = ini.readString(a, u"State"_qs, d.state);
    d.zip = ini.readString(a, u"Zip"_qs, d.zip);
    d.phone = ini.readString(a, u"Phone"_qs, d.phone);
    d.fax = ini.readString(a, u"Fax"_qs, d.fax);
    d.website = ini.readString(u"Website"_qs, u"URL"_qs, d.website);
    d.email = ini.readString(u"Email"_qs, u"Address"_qs, d.email);
    return d;
}

QString DealerLetterhead::addressLine() const {
    return street + u", "_qs + city + u", "_qs + state + u' ' + zip;
}

}  // namespace trelvax
