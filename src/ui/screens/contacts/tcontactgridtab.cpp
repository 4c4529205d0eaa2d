/*
 * Rereads each registered view on show, skipping closed views and unpostable edits.
 */
#include "tcontactgridtab.h"

#include "dataview.h"

namespace trelvax {

void TContactGridTab::tabShown() {
    for (DataView* v : std::as_const(m_views))
        if (v->isOpen() && v->checkBrowseMode()) v->refresh();
}

}  // namespace trelvax
