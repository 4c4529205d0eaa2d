#include "tquotationspage.h"

#include <QGroupBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "listingcolumns.h"
#include "tdatagrid.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {


TQuotationsPage::TQuotationsPage(TTrelvaxDM& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(u"QuoteTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_search = new TSearchBar(this);
    m_search->setObjectName(u"QuoteSearchBar"_qs);
    lay->addWidget(m_search);
    auto* split = new QSplitter(Qt::Vertical, this);
    m_masterBox = new QGroupBox(split);
    auto* ml = new QVBoxLayout(m_masterBox);
    ml->setContentsMargins(2, 2, 2, 2);
    m_master = new TDataGrid(u"BrowserMasterGD"_qs, m_masterBox);
    ml->addWidget(m_master);
    m_detailBox = new QGroupBox(split);
    auto* dl = new QVBoxLayout(m_detailBox);
    dl->setContentsMargins(2, 2, 2, 2);
    m_detail = new TDataGrid(u"BrowserDetailGD"_qs, m_detailBox);
    m_detail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dl->addWidget(m_detail);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    rebind();
}

QList<TDataGrid*> TQuotationsPage::grids() const { return {m_master, m_detail}; }

QString TQuotationsPage::masterSection() const {
    return m_dm.MasterIsContacts() ? u"CMasterGrid"_qs : u"MMasterGrid"_qs;
}
QString TQuotationsPage::detailSection() const {
    return m_dm.MasterIsContacts() ? u"CDetailGrid"_qs : u"MDetailGrid"_qs;
}

void TQuotationsPage::rebind() {
    const bool contacts = m_dm.MasterIsContacts();
    m_masterBox->setTitle(contacts ? u"&Contacts"_qs : u"&Equipment"_qs);
    m_detailBox->setTitle(contacts ? u"&Equipment Quoted"_qs : u"&Contacts Quoted"_qs);
    if (m_master->view() != &m_dm.masterView()) {
        m_master->setView(&m_dm.masterView(), contacts ? contactListingColumns() : QStringList());
        m_search->setView(&m_dm.masterView());
    }
    if (m_detail->view() != m_dm.detailView()) m_detail->setView(m_dm.detailView());
}

void TQuotationsPage::setShowMatching(bool on) { m_detailBox->setVisible(on); }

}  // namespace trelvax
