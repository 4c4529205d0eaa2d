// The Filter and Prospect commands: each page names its filter dialog and saved-filter file; the
// dialogs and the rules are in TFilterCommands and the core library.
#include <QCheckBox>
#include <QHash>

#include "savedfilters.h"
#include "tbrowser.h"
#include "tcontactspage.h"
#include "tfiltercommands.h"
#include "trelvaxdm.h"
#include "widgetui.h"

namespace trelvax {

void TBrowser::FilterClick(const QString& which) {
    TPage* p = page(currentPage());
    const PageSetup s = p->setup();
    const std::optional<FilterKind> kind = p->filterKind();
    if (!kind || s.filterFile.isEmpty()) return;
    const bool contacts = m_dm->MasterIsContacts();
    // The folder is the user's setting as read when the window last became active.
    const QString file = filterFolder(m_settings.filterLocation, m_home) + u'/' + s.filterFile;
    if (which == u"Define") {
        m_filters->define(*kind);
    } else if (which == u"Quotes") {
        if (s.quotesFilterEnabled) m_filters->define(quotesFilter(contacts));
    } else if (which == u"Clear") {
        if (m_filters->clear(p->pageId(), contacts, m_showMatching->isChecked()) && m_broadcast)
            setBroadcastSelection(false);
    } else if (which == u"Save") {
        m_filters->save(*kind, file);
    } else if (which == u"Load") {
        m_filters->load(*kind, file);
    }
}

void TBrowser::ProspectClick(const QString& which) {
    static const QHash<QString, ProspectKind> kinds = {{u"SIC"_qs, ProspectKind::SicCode},
                                                       {u"Used"_qs, ProspectKind::MachineryUsedCode},
                                                       {u"Quoted"_qs, ProspectKind::TypesQuoted},
                                                       {u"Purchased"_qs, ProspectKind::TypesPurchased},
                                                       {u"Wanted"_qs, ProspectKind::Wanted}};
    const auto kind = kinds.constFind(which);
    if (kind == kinds.constEnd()) return;
    m_dm->CustTB().checkBrowseMode();
    if (!m_filters->prospect(*kind)) {
        // Cancel ends broadcast selection mode.
        if (m_broadcast) setBroadcastSelection(false);
        return;
    }
    // The contacts listing shows the prospects, ready to be selected for a mailing.
    setBroadcastSelection(true);
    showPage(MainPage::Contacts);
    contactsPage()->showTab(u"Listing"_qs);
}

}  // namespace trelvax
