#pragma once

#include <QString>

#include "inifile.h"

namespace trelvax {

// The dealer's name, address, phone, fax, website and e-mail as the shipped templates print them
// in their letterhead, read from the settings file with the defaults the main window uses when the
// file says nothing.
struct DealerLetterhead {
    QString company = u"XYZ Company"_qs;
    QString street = u"XYZ Street"_qs;
    QString city = u"XYZ City"_qs;
    QString state = u"XYZ State"_qs;
    QString zip = u"XYZ Zip"_qs;
    QString phone = u"(000) 000-0000"_qs;
    QString fax = u"(000) 000-0000"_qs;
    QString website = u"http://www.example.com"_qs;
    QString email;

    static DealerLetterhead read(const IniFile& ini);
    // "street, city, state zip"
    QString addressLine() const;
};

}  // namespace trelvax
