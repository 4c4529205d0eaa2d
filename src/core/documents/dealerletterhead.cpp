/*
 * Builds the letterhead from the settings file. The shared address reader fills the address fields
 * first, then the Website and Email keys are read, falling back to the struct's defaults.
 */
#include "dealerletterhead.h"

#include "dealeraddress.h"

namespace trelvax {

DealerLetterhead DealerLetterhead::read(const IniFile& ini) {
    DealerLetterhead d;
    readDealerAddress(ini, d);
    d.website = ini.readString(u"Website"_qs, u"URL"_qs, d.website);
    d.email = ini.readString(u"Email"_qs, u"Address"_qs, d.email);
    return d;
}

QString DealerLetterhead::addressLine() const {
    // For example, "12 Main St, Springfield, IL 62701".
    return street + u", "_qs + city + u", "_qs + state + u' ' + zip;
}

}  // namespace trelvax
