#pragma once

#include "home.h"
#include "inifile.h"

namespace trelvax {

// The installation-wide settings file "trelvaxall.ini" in the home.
inline IniFile settingsFile(const Home& home) {
    return IniFile(home.settingsPath());
}

// The current user's store "trelvaxone"; its folder is created so that writes can succeed.
IniFile userStore();

}  // namespace trelvax
