#include "tcontactspage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "listingcolumns.h"
#include "tcontactuserfields.h"
#include "tdatagrid.h"
#include "tplaceholder.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {

TContactsPage::TContactsPage(TTrelvaxDM& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(u"CustTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"ContactsTabs"_qs);

    auto* listing = new QWidget(m_tabs);
    auto* ll = new QVBoxLayout(listing);
    ll->setContentsMargins(2, 2, 2, 2);
    m_search = new TSearchBar(listing);
    m_search->setObjectName(u"ContactsSearchBar"_qs);
    ll->addWidget(m_search);
    m_selectionPanel = new QWidget(listing);
    auto* sl = new QHBoxLayout(m_selectionPanel);
    sl->setContentsMargins(4, 0, 4, 0);
    auto* hint = new QLabel(u"CTRL-click or SHIFT-click rows to select multiple contacts..."_qs, m_selectionPanel);
    m_selectAll = new QCheckBox(u"Select All:"_qs, m_selectionPanel);
    m_selectAll->setObjectName(u"CListSelectAllCB"_qs);
    m_selectAll->setLayoutDirection(Qt::RightToLeft);
    sl->addWidget(hint);
    sl->addStretch(1);
    sl->addWidget(m_selectAll);
    m_selectionPanel->hide();
    ll->addWidget(m_selectionPanel);
    m_grid = new TDataGrid(u"BrowserCListGD"_qs, listing);
    m_grid->setView(&m_dm.CustTB(), contactListingColumns());
    m_search->setView(&m_dm.CustTB());
    ll->addWidget(m_grid, 1);
    m_tabs->addTab(listing, u"Listing"_qs);
    m_detailTabs = new QTabWidget(m_tabs);
    m_detailTabs->setObjectName(u"ContactDetailTabs"_qs);
    for (const QString& t : {u"Primary"_qs, u"Secondary"_qs, u"Communications"_qs, u"Used && Wanted"_qs,
                             u"For Sale"_qs, u"Purchased"_qs})
        m_detailTabs->addTab(new TPlaceholder(u"Contact detail: "_qs + QString(t).replace(u"&&"_qs, u"&"_qs), m_detailTabs), t);
    m_userFields = new TContactUserFields(m_dm.CustTB(), m_detailTabs);
    m_detailTabs->addTab(m_userFields, QString());
    setUserTabCaption({});
    m_tabs->addTab(m_detailTabs, u"Detail"_qs);
    lay->addWidget(m_tabs);
    connect(m_selectAll, &QCheckBox::toggled, m_grid, &TDataGrid::selectAllRows);
}

void TContactsPage::setBroadcastSelection(bool on) {
    if (m_broadcast == on) return;
    m_broadcast = on;
    m_dm.CustTB().checkBrowseMode();
    DataView& v = on ? m_dm.CustSQL() : m_dm.CustTB();
    if (on && !v.isOpen()) v.open();
    m_grid->setMultiSelect(false);
    m_grid->setView(&v, contactListingColumns());
    m_grid->setMultiSelect(on);
    m_grid->setToolTip(on ? u"Click to select, CTRL-Click or Shift-Click to multiselect"_qs : QString());
    m_search->setView(&v);
    m_search->setFixedField(on ? u"CompanyName"_qs : QString());
    {
        const QSignalBlocker block(m_selectAll);
        m_selectAll->setChecked(false);
    }
    m_selectionPanel->setVisible(on);
    if (on) m_tabs->setCurrentIndex(0);
}

void TContactsPage::setUserTabCaption(const QString& caption) {
    const int i = m_detailTabs->indexOf(m_userFields);
    m_detailTabs->setTabText(i, caption);
    m_detailTabs->setTabVisible(i, !caption.isEmpty());
}

}  // namespace trelvax
