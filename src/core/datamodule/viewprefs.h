#pragma once

#include <QString>
#include <vector>

namespace trelvax {

// Which columns the contact and equipment listings and their quote grids show. Each entry is a
// key of the per-user store (the caption the preferences dialog lists, in its order), the column
// it governs, and the value the data module assumes when the key is missing.
struct ViewPrefKey {
    const char* key;
    const char* column;
    bool defaultOn;
};

const std::vector<ViewPrefKey>& custFieldKeys();    // section "Cust Fields"
const std::vector<ViewPrefKey>& machFieldKeys();    // section "Mach Fields"
const std::vector<ViewPrefKey>& byCustFieldKeys();  // section "ByCust Fields"
const std::vector<ViewPrefKey>& byMachFieldKeys();  // section "ByMach Fields"

}  // namespace trelvax
