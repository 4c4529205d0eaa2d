#include "tequipmentpage.h"

#include <QBrush>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "tdatagrid.h"
#include "tplaceholder.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {

TEquipmentPage::TEquipmentPage(TTrelvaxDM& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(u"MachTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_search = new TSearchBar(this);
    m_search->setObjectName(u"EquipmentSearchBar"_qs);
    lay->addWidget(m_search);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"EquipmentTabs"_qs);

    auto* listing = new QWidget(m_tabs);
    auto* ll = new QVBoxLayout(listing);
    ll->setContentsMargins(2, 2, 2, 2);
    m_selectionPanel = new QWidget(listing);
    auto* sl = new QHBoxLayout(m_selectionPanel);
    sl->setContentsMargins(4, 0, 4, 0);
    sl->addWidget(new QLabel(u"CTRL-click or SHIFT-click rows to select multiple items..."_qs, m_selectionPanel));
    sl->addStretch(1);
    m_selectAll = new QCheckBox(u"Select All:"_qs, m_selectionPanel);
    m_selectAll->setObjectName(u"MListSelectAllCB"_qs);
    m_selectAll->setLayoutDirection(Qt::RightToLeft);
    sl->addWidget(m_selectAll);
    m_selectionPanel->hide();
    ll->addWidget(m_selectionPanel);
    auto* split = new QSplitter(Qt::Vertical, listing);
    m_grid = new TDataGrid(u"BrowserMListGD"_qs, split);
    m_grid->setView(&m_dm.MachTB());
    m_grid->dataModel()->setRowBackground([this](int row) -> QVariant {
        const QColor c = rowColour(row);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    });
    m_matchingBox = new QGroupBox(u"Matching Wanteds:"_qs, split);
    auto* ml = new QVBoxLayout(m_matchingBox);
    ml->setContentsMargins(2, 2, 2, 2);
    m_matching = new TDataGrid(u"MatchingMachGD"_qs, m_matchingBox);
    m_matching->setProperty("noTint", true);
    m_matching->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matching->setView(&m_dm.MatchMachSQL(),
                        {u"DATE"_qs, u"Requester"_qs, u"MCODE"_qs, u"CATEGORY"_qs, u"SUBCATEGORY"_qs,
                         u"DESCRIPTION"_qs, u"MANUFACTURER"_qs, u"MODEL"_qs, u"CALLRECORD"_qs, u"SALESPERSON"_qs});
    ml->addWidget(m_matching);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    ll->addWidget(split, 1);
    m_tabs->addTab(listing, u"Listing"_qs);
    m_tabs->addTab(new TPlaceholder(u"Equipment detail: Description, Buy/Sell Information, Job Costs, "
                                    "Photos & Videos, Advertising"_qs,
                                    m_tabs),
                   u"Detail"_qs);
    lay->addWidget(m_tabs, 1);
    m_search->setView(&m_dm.MachTB());
    connect(m_selectAll, &QCheckBox::toggled, m_grid, &TDataGrid::selectAllRows);
    connect(&m_dm.MachTB(), &DataView::currentChanged, m_matching, [this] { m_matching->clearSelection(); });
}

void TEquipmentPage::setShowMatching(bool on) { m_matchingBox->setVisible(on); }

void TEquipmentPage::setMultiSelect(bool on) {
    m_grid->setMultiSelect(on);
    m_search->setFixedField(on ? u"StockNo"_qs : QString());
    if (on) m_dm.MachTB().setOrder(u"CategorySI"_qs);
    m_search->refreshIndexes();
    {
        const QSignalBlocker block(m_selectAll);
        m_selectAll->setChecked(false);
    }
    m_selectionPanel->setVisible(on);
    if (on) m_tabs->setCurrentIndex(0);
}

void TEquipmentPage::setHighlight(bool on, const QColor& highlight, const QColor& pending) {
    m_highlight = on;
    m_highlightColour = highlight;
    m_pendingColour = pending;
    m_grid->viewport()->update();
}

QColor TEquipmentPage::rowColour(int row) const {
    if (!m_highlight) return {};
    const QString status = m_dm.MachTB().valueAt(row, u"Status"_qs).toString();
    if (status == u"I") return {};
    return status == u"P" ? m_pendingColour : m_highlightColour;
}

}  // namespace trelvax
