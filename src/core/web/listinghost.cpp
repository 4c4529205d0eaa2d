/*
 * Keeps the selection mode's state on the equipment view: the order saved on entry and whether
 * this mode changed it, so endSelectionMode can put the order back.
 */
#include "listinghost.h"

#include "trelvaxdm.h"

namespace trelvax {

void ListingHost::beginSelectionMode(bool sortByCategory) {
    DataView& m = m_dm.MachTB();
    if (!m_active) {
        m_active = true;
        // Repeated calls while the mode is active keep the order saved by the first call.
        m_savedOrder = m.order();
        m_orderChanged = false;
    }
    if (sortByCategory && m.order().compare(u"CategorySI"_qs, Qt::CaseInsensitive) != 0) {
        m.checkBrowseMode();
        // The OR keeps a change made by an earlier call in the same mode.
        m_orderChanged = m.setOrder(u"CategorySI"_qs) || m_orderChanged;
    }
}

void ListingHost::endSelectionMode() {
    DataView& m = m_dm.MachTB();
    if (m_active && m_orderChanged) m.setOrder(m_savedOrder);
    m_active = false;
    m_orderChanged = false;
    // The selection is cleared even when the mode was not active.
    m.clearSelection();
}

}  // namespace trelvax
