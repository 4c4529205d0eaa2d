/*
 * The constructor saves the equipment view's criteria, filter flag and current row key, then
 * filters to WebGen true; the destructor restores all three, skipping a zero key.
 */
#include "webinventoryscope.h"

namespace trelvax {

WebInventoryScope::WebInventoryScope(DataView& machines)
    : m_view(machines), m_criteria(machines.criteria()), m_filtered(machines.filtered()) {
    m_view.checkBrowseMode();
    if (!m_view.isOpen()) m_view.open();
    m_key = m_view.currentKey();
    m_view.beginUpdate();
    m_view.setCriteria({{u"WebGen"_qs, Criterion::Equal, true, false}});
    m_view.setFiltered(true);
    m_view.endUpdate();
}

WebInventoryScope::~WebInventoryScope() {
    m_view.checkBrowseMode();
    m_view.beginUpdate();
    m_view.setCriteria(m_criteria);
    m_view.setFiltered(m_filtered);
    m_view.endUpdate();
    if (m_key) m_view.gotoKey(m_key);
}

}  // namespace trelvax
