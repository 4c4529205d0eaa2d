/*
 * Narrows the shared subcategory view to one category while a pick is made, and afterwards puts
 * its master link and filter back. begin() stores the view's master, links and filter, detaches
 * the master and sets the filter inside one update, then opens and refreshes the view. end()
 * restores the filter and then the master, also inside one update. The two copy functions move the
 * picked row's fields into the record being edited.
 */
#include "codepicks.h"

#include "dataview.h"

namespace trelvax {

void SubcategoryRange::begin(DataView& subcats, const QString& category) {
    // A second begin() restores the first view before taking the new one, so the saved state
    // always belongs to the view now held.
    if (m_view) end();
    m_view = &subcats;
    m_master = subcats.master();
    m_links = subcats.masterLinks();
    m_filter = subcats.filter();
    subcats.checkBrowseMode();
    subcats.beginUpdate();
    // The master is detached before filtering, so the list holds only the category's rows, without
    // the master's link.
    subcats.setMaster(nullptr, {});
    // A record without a category is offered the subcategories without one.
    if (category.isEmpty())
        subcats.setFilter(u"(Category IS NULL OR Category = '')"_qs);
    else
        subcats.setFilter(u"Category = :cat"_qs, {{u"cat"_qs, category}});
    subcats.endUpdate();
    if (!subcats.isOpen()) subcats.open();
    subcats.refresh();
}

void SubcategoryRange::end() {
    if (!m_view) return;
    DataView& v = *m_view;
    v.beginUpdate();
    v.setFilter(m_filter, m_filterParams);
    v.setMaster(m_master, m_links);
    v.endUpdate();
    if (v.isOpen()) v.refresh();
    // Clearing the pointers makes a second end() do nothing.
    m_view = nullptr;
    m_master = nullptr;
    m_links.clear();
}

void copySubcategoryPick(DataView& target, const DataView& subcat) {
    target.setValue(u"MCode"_qs, subcat.value(u"MCode"_qs));
    target.setValue(u"Category"_qs, subcat.value(u"Category"_qs));
}

void copyCodePick(DataView& target, const DataView& subcat) {
    target.setValue(u"Category"_qs, subcat.value(u"Category"_qs));
    target.setValue(u"SubCategory"_qs, subcat.value(u"SubCategory"_qs));
}

}  // namespace trelvax
