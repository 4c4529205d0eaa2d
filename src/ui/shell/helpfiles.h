#pragma once

#include <QString>

namespace trelvax {

// The user guide's pages, installed beside the program ("help" next to it, or
// "share/trelvax/help" of the installation). Empty when they cannot be found.
QString userGuideDir();
QString userGuideIndex();
QString termsOfUsePage();

}  // namespace trelvax
