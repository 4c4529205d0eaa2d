#include "twantedspage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include "tdatagrid.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {

TWantedsPage::TWantedsPage(TTrelvaxDM& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(u"WantedTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_search = new TSearchBar(this);
    m_search->setObjectName(u"WantedsSearchBar"_qs);
    m_showDone = new QCheckBox(u"Show done wanteds:"_qs, m_search);
    m_showDone->setObjectName(u"ShowDoneWantedsCB"_qs);
    m_showDone->setLayoutDirection(Qt::RightToLeft);
    m_search->extraLayout()->addSpacing(16);
    m_search->extraLayout()->addWidget(m_showDone);
    lay->addWidget(m_search);
    auto* split = new QSplitter(Qt::Horizontal, this);
    m_grid = new TDataGrid(u"BrowserWantedsGD"_qs, split);
    m_grid->setView(&m_dm.WantedTB(),
                    {u"CustID"_qs, u"Requester"_qs, u"Date"_qs, u"MCode"_qs, u"Category"_qs, u"SubCategory"_qs,
                     u"Description"_qs, u"Manufacturer"_qs, u"Model"_qs, u"CallRecord"_qs, u"Fulfilled"_qs,
                     u"SalesPerson"_qs, u"Priority"_qs});
    m_grid->setRowLines(2);
    m_matchingBox = new QGroupBox(u"Matching Equipment:"_qs, split);
    auto* ml = new QVBoxLayout(m_matchingBox);
    ml->setContentsMargins(2, 2, 2, 2);
    m_matching = new TDataGrid(u"MatchingWantedGD"_qs, m_matchingBox);
    m_matching->setProperty("noTint", true);
    m_matching->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matching->setView(&m_dm.MatchWantedSQL(),
                        {u"Selected"_qs, u"STOCKNO"_qs, u"CATEGORY"_qs, u"SUBCATEGORY"_qs, u"MACHDESCRIP"_qs,
                         u"MANUFACTURER"_qs, u"MODEL"_qs, u"CONDITION"_qs, u"AGE"_qs, u"ASKINGPRICE"_qs,
                         u"PURCHASEPRICE"_qs, u"LOCATION"_qs});
    ml->addWidget(m_matching);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    m_search->setView(&m_dm.WantedTB());
    connect(m_showDone, &QCheckBox::toggled, this, &TWantedsPage::setShowDone);
}

void TWantedsPage::setShowMatching(bool on) { m_matchingBox->setVisible(on); }

void TWantedsPage::setShowDone(bool on) {
    DataView& w = m_dm.WantedTB();
    w.checkBrowseMode();
    w.setFilter(on ? QString() : u"Fulfilled = 'N'"_qs);
}

}  // namespace trelvax
