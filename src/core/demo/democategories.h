#pragma once

#include <utility>
#include <vector>

namespace trelvax::demo {

// A machine category of the demo dealer: its subcategories with their codes, makers and the
// specification lines its machines typically carry.
struct Category {
    const char* name;
    const char* dir;
    std::vector<std::pair<const char*, const char*>> subcats;  // subcategory, code
    std::vector<const char*> makers;
    std::vector<std::pair<const char*, const char*>> specs;  // specification, typical value
};

// The demo dealer's categories, always in the same order.
const std::vector<Category>& categories();

}  // namespace trelvax::demo
