/*
 * Maps the SortOrder setting to the ORDER BY clause for one category's equipment; each clause
 * starts with Category, SubCategory, and any unknown value gives an empty string.
 */
#include "websitesource.h"

namespace trelvax {

QString categoryOrderBy(int sortOrder, bool useAdLine) {
    switch (sortOrder) {
        case 0:
            return u"ORDER BY Category, SubCategory, SubCatSort"_qs;
        case 1:
            return useAdLine ? u"ORDER BY Category, SubCategory, Adline"_qs
                             : u"ORDER BY Category, SubCategory, MachDescrip"_qs;
        case 2:
            return u"ORDER BY Category, SubCategory, Manufacturer, Age desc"_qs;
        default:
            return {};
    }
}

}  // namespace trelvax
