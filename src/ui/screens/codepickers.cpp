/*
 * Describes the three equipment code pickers as PickerSpec values over the data module's category,
 * subcategory and code tables, each with its shown columns and the field the choice supplies. All
 * three turn off append, typing and post. The subcategory picker narrows its source to the
 * target's category between its prepare and finish hooks. It and the code picker copy the chosen
 * row through the helpers in codepicks.
 */
#include "codepickers.h"

#include <memory>

#include "codepicks.h"
#include "trelvaxdm.h"

namespace trelvax {

PickerSpec categoryPicker(TTrelvaxDM& dm) {
    PickerSpec p;
    p.caption = u"Equipment Categories"_qs;
    p.source = &dm.CatsTB();
    p.valueField = u"Category"_qs;
    p.columns = {{u"Category"_qs, u"Category"_qs}};
    p.append = false;
    p.typing = false;
    p.post = false;
    return p;
}

PickerSpec subcategoryPicker(TTrelvaxDM& dm) {
    PickerSpec p;
    p.caption = u"Subcategories"_qs;
    p.source = &dm.SubCatsTB();
    p.valueField = u"SubCategory"_qs;
    p.columns = {
        {u"SubCategory"_qs, u"Subcategory"_qs}, {u"MCode"_qs, u"Code"_qs}, {u"Category"_qs, u"Category"_qs}};
    p.append = false;
    p.typing = false;
    p.post = false;
    // The shared pointer lets prepare and finish, and every copy of the spec, act on one range
    // object, so begin and end pair up.
    auto range = std::make_shared<SubcategoryRange>();
    p.prepare = [range](DataView& target, DataView& source) {
        // The range is started on the source with the target record's Category value.
        range->begin(source, target.asString(u"Category"_qs));
    };
    p.copy = [](DataView& target, DataView& source) { copySubcategoryPick(target, source); };
    p.finish = [range](DataView&) { range->end(); };
    return p;
}

PickerSpec codePicker(TTrelvaxDM& dm) {
    PickerSpec p;
    p.caption = u"Equipment Codes"_qs;
    p.source = &dm.SCMCodeTB();
    p.valueField = u"MCode"_qs;
    p.columns = {
        {u"MCode"_qs, u"Code"_qs}, {u"Category"_qs, u"Category"_qs}, {u"SubCategory"_qs, u"Subcategory"_qs}};
    p.append = false;
    p.typing = false;
    p.post = false;
    p.copy = [](DataView& target, DataView& source) { copyCodePick(target, source); };
    return p;
}

}  // namespace trelvax
