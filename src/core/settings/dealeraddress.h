#pragma once

#include "inifile.h"

namespace trelvax {

// The dealer's name, address and numbers from the settings file's "Address" section, into any
// settings record that has those members; a key that is not there keeps the record's default.
template <typename T>
void readDealerAddress(const IniFile& ini, T& s) {
    const QString a = QStringLiteral("Address");
    s.company = ini.readString(a, QStringLiteral("Company"), s.company);
    s.street = ini.readString(a, QStringLiteral("Street"), s.street);
    s.city = ini.readString(a, QStringLiteral("City"), s.city);
    s.state = ini.readString(a, QStringLiteral("State"), s.state);
    s.zip = ini.readString(a, QStringLiteral("Zip"), s.zip);
    s.phone = ini.readString(a, QStringLiteral("Phone"), s.phone);
    s.fax = ini.readString(a, QStringLiteral("Fax"), s.fax);
}

}  // namespace trelvax
