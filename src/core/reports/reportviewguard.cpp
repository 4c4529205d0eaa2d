/*
 * Records a data view's order, filter, current key and position on construction. The destructor
 * undoes whatever setOrder, restrictTo and setFilter marked as changed, inside one
 * beginUpdate/endUpdate pair. It then refreshes the view if asked and returns the cursor to the
 * saved row, by key or else by position clamped to the last row.
 */
#include "reportviewguard.h"

#include <algorithm>

#include "dataview.h"

namespace trelvax {

ReportViewGuard::ReportViewGuard(DataView& view)
    : m_view(view),
      m_order(view.order()),
      m_filter(view.filter()),
      m_key(view.currentKey()),
      m_pos(view.position()) {}

ReportViewGuard::~ReportViewGuard() {
    // When nothing was changed, the update pair is skipped entirely.
    const bool changed = m_orderChanged || m_ranged || m_filterChanged || !m_orderAfter.isNull();
    if (changed) {
        m_view.beginUpdate();
        if (m_ranged) m_view.cancelRange();
        if (m_filterChanged) m_view.setFilter(m_filter);
        if (!m_orderAfter.isNull())
            m_view.setOrder(m_orderAfter);
        else if (m_orderChanged)
            m_view.setOrder(m_order);
        m_view.endUpdate();
    }
    if (m_refresh && m_view.isOpen()) m_view.refresh();
    if (m_view.isOpen() && m_view.currentKey() != m_key) {
        // A saved key of 0, or one no longer found, falls back to the saved position: position 40
        // with 30 rows moves to row 29.
        if (m_key == 0 || !m_view.gotoKey(m_key))
            if (m_pos >= 0) m_view.moveTo(std::min(m_pos, m_view.recordCount() - 1));
    }
}

bool ReportViewGuard::setOrder(const QString& index) {
    if (!m_view.setOrder(index)) return false;
    m_orderChanged = true;
    return true;
}

void ReportViewGuard::restrictTo(const QVariant& value) {
    m_view.setRange({value}, {value});
    m_ranged = true;
}

void ReportViewGuard::setFilter(const QString& sqlCondition, const QVariantMap& params) {
    m_view.setFilter(sqlCondition, params);
    m_filterChanged = true;
}

}  // namespace trelvax
