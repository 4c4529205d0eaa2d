/*
 * Builds the Equipment page: a search bar above two named tabs, Listing and Detail. The Listing
 * tab puts the equipment grid on MachTB above a box of matching wanteds on MatchMachSQL, and the
 * Detail tab holds the machine detail. The search bar and the listing share MachTB, so each order
 * change in setMultiSelect or setBroadcastSelection is followed by refreshIndexes on the search
 * bar. The grid's model asks rowColour for each row's background. setHighlight stores the switch
 * and the two colours and repaints; pageShown picks the starting tab and opens the matching query.
 */
#include "tequipmentpage.h"
#include "storedcolour.h"

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "equipmentrules.h"
#include "listingcolumns.h"
#include "popupmenu.h"
#include "recordviews.h"
#include "stores.h"
#include "tdatagrid.h"
#include "tequipmentdetail.h"
#include "tmachphotostab.h"
#include "tmatchoptionbar.h"
#include "tnamedtabs.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"
#include "windowsettings.h"

namespace trelvax {

TEquipmentPage::TEquipmentPage(PageHost& host, QWidget* parent) : TPage(MainPage::Equipment, host, parent) {
    setObjectName(u"MachTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_search = new TSearchBar(this);
    m_search->setObjectName(u"EquipmentSearchBar"_qs);
    lay->addWidget(m_search);
    m_tabs = new TNamedTabs(u"EquipmentTabs"_qs, this);

    auto* listing = new QWidget(m_tabs);
    auto* ll = new QVBoxLayout(listing);
    ll->setContentsMargins(2, 2, 2, 2);
    m_selectionPanel = new QWidget(listing);
    auto* sl = new QHBoxLayout(m_selectionPanel);
    sl->setContentsMargins(4, 0, 4, 0);
    sl->addWidget(
        new QLabel(u"CTRL-click or SHIFT-click rows to select multiple items..."_qs, m_selectionPanel));
    sl->addStretch(1);
    m_selectAll = new QCheckBox(u"Select All:"_qs, m_selectionPanel);
    m_selectAll->setObjectName(u"MListSelectAllCB"_qs);
    // Right-to-left puts the box after its caption "Select All:".
    m_selectAll->setLayoutDirection(Qt::RightToLeft);
    sl->addWidget(m_selectAll);
    // Stays hidden until setMultiSelect turns multi-selection on.
    m_selectionPanel->hide();
    ll->addWidget(m_selectionPanel);
    auto* split = new QSplitter(Qt::Vertical, listing);
    m_grid = new TDataGrid(u"BrowserMListGD"_qs, split);
    // The search bar is bound to this same MachTB further down, so both work on one view.
    m_grid->setView(&dm().MachTB(), equipmentListingColumns());
    m_grid->setColumnTitles(equipmentListingTitles());
    m_grid->setFormContext(formContext());
    m_grid->setRowHeightKey(u"CMGrid"_qs);
    // A stock number typed into the listing is checked like one typed into the detail.
    m_grid->setColumnSpecs(
        {FieldSpec::check(u"Warranty"_qs), FieldSpec::check(u"WebGen"_qs),
         FieldSpec::text(u"StockNo"_qs).leaving([this](DataView& v) { checkStockNumber(dm(), v); })});
    // The corner button fires the page's Quote action. Whether it is enabled is read from the host
    // once, here, and does not follow the command afterwards.
    m_grid->setCornerButton(u"Q"_qs, u"Quote"_qs, [this] { action(act::QuoteBtn)->trigger(); })
        ->setEnabled(host.commandBuilt(act::QuoteBtn));
    // An invalid colour from rowColour gives an empty QVariant, so the grid keeps its own
    // background for that row.
    m_grid->dataModel()->setRowBackground([this](int row) -> QVariant {
        const QColor c = rowColour(row);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    });
    m_matchingBox = new QGroupBox(u"Matching Wanteds:"_qs, split);
    auto* ml = new QVBoxLayout(m_matchingBox);
    ml->setContentsMargins(2, 2, 2, 2);
    // Four option buttons to a row.
    m_options = new TMatchOptionBar(dm(), wantedMatchOptions(), 4, m_matchingBox);
    m_options->setObjectName(u"MatchMachOptions"_qs);
    ml->addWidget(m_options);
    m_matching = new TDataGrid(u"MatchingMachGD"_qs, m_matchingBox);
    m_matching->setProperty("noTint", true);
    // The matching grid is read-only and selects whole rows.
    m_matching->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matching->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_matching->setView(&dm().MatchMachSQL(), {u"DATE"_qs, u"Requester"_qs, u"MCODE"_qs, u"CATEGORY"_qs,
                                               u"SUBCATEGORY"_qs, u"DESCRIPTION"_qs, u"MANUFACTURER"_qs,
                                               u"MODEL"_qs, u"CALLRECORD"_qs, u"SALESPERSON"_qs});
    m_matching->setColumnTitles({u"Date"_qs, u"Company"_qs, u"Code"_qs, u"Category"_qs, u"Subcategory"_qs,
                                 u"Description"_qs, u"Manufacturer"_qs, u"Model"_qs, u"Call Record"_qs,
                                 u"Sales Person"_qs});
    ml->addWidget(m_matching);
    // When the splitter resizes, the listing takes four shares of the space for the matching box's
    // one.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    ll->addWidget(split, 1);
    m_tabs->addNamedTab(listing, u"Listing"_qs, u"Listing"_qs);
    m_detail = new TEquipmentDetail(dm(), formContext(), m_tabs);
    m_tabs->addNamedTab(m_detail, u"Detail"_qs, u"Detail"_qs);
    // The host is captured by reference, so it must outlive the page for photo addresses to reach
    // its browser.
    connect(m_detail->photos(), &TMachPhotosTab::openAddressRequested, this,
            [&host](const QString& address) { host.showInBrowser(address); });
    // Each tab switch passes the tab's name to subPageChanged.
    connect(m_tabs, &TNamedTabs::tabChanged, this, &TEquipmentPage::subPageChanged);
    lay->addWidget(m_tabs, 1);
    m_search->setView(&dm().MachTB());
    // Checking or unchecking Select All selects or clears every listing row through selectAllRows.
    connect(m_selectAll, &QCheckBox::toggled, m_grid, &TDataGrid::selectAllRows);
    // Every move of MachTB's current record drops the selection in the matching grid.
    connect(&dm().MachTB(), &DataView::currentChanged, m_matching, [this] { m_matching->clearSelection(); });
    using namespace popup;
    // The listing's pop-up menu has the usual edit entries first, then the page's own commands,
    // each tied to an action.
    attachPopupMenu(
        m_grid, host,
        editEntries() + QList<PopupEntry>{
                            item(u"Quote"_qs, act::QuoteBtn),
                            item(u"Swap Current && History"_qs, act::VSwapHistory),
                            submenu(u"Equipment Templates"_qs,
                                    {item(u"Add New Machine From Template"_qs, act::EditTemplates),
                                     item(u"Add Current Machine To Template"_qs, act::AddMachineToTemplate)}),
                            item(u"View Details"_qs, act::VDetails), filterMenu(), locateMenu(),
                            item(u"Print Machines List"_qs, act::CurrentReport),
                            item(u"Print Screen"_qs, act::PrintScreen)});
}

// Only the box is hidden; the matching query itself is opened by pageShown either way.
void TEquipmentPage::setShowMatching(bool on) {
    m_matchingBox->setVisible(on);
}

void TEquipmentPage::subPageChanged(const QString& name) {
    // The Listing needs nothing opened, only the focus.
    if (name == u"Listing") {
        m_grid->setFocus();
        return;
    }
    // The value lists of the detail's drop-downs.
    for (DataView* v : {&dm().SCSortSQL(), &dm().ConditionSQL(), &dm().LocationSQL(), &dm().BurlSQL()})
        if (!v->isOpen()) v->open();
}

// Switches to the Detail tab first, so that the stock number field can take the focus.
void TEquipmentPage::showStockNumber() {
    m_tabs->setCurrentTab(u"Detail"_qs);
    m_detail->focusStockNumber();
}

void TEquipmentPage::setMultiSelect(bool on) {
    m_grid->setMultiSelect(on);
    // While multi-selecting, the search is fixed on StockNo; an empty string releases it again.
    m_search->setFixedField(on ? u"StockNo"_qs : QString());
    // Turning it off leaves the order as it is; setBroadcastSelection puts the saved sort back.
    if (on) dm().MachTB().setOrder(u"CategorySI"_qs);
    // The search bar re-reads its indexes after the order may have changed.
    m_search->refreshIndexes();
    {
        // The blocker keeps the unchecking from reaching selectAllRows, so the grid's selection is
        // not cleared by it.
        const QSignalBlocker block(m_selectAll);
        m_selectAll->setChecked(false);
    }
    m_selectionPanel->setVisible(on);
    // Rows are chosen in the listing, so turning multi-select on brings that tab forward.
    if (on) m_tabs->setCurrentTab(u"Listing"_qs);
}

void TEquipmentPage::setBroadcastSelection(bool on) {
    // Multi-select is on only for a broadcast whose style is not 0. For example, on with style 0
    // calls setMultiSelect(false).
    setMultiSelect(on && host().settings().broadcastStyle != 0);
    // Ending a broadcast restores the user's equipment sort, which setMultiSelect(false) alone
    // does not do.
    if (!on) {
        dm().MachTB().setOrder(host().settings().equipmentSort);
        m_search->refreshIndexes();
    }
}

void TEquipmentPage::pageShown() {
    // The Detail tab opens only when defaultTab is 1 and no broadcast selection is running; in
    // every other case the Listing opens.
    m_tabs->setCurrentTab(!host().broadcastSelection() && host().settings().defaultTab == 1 ? u"Detail"_qs
                                                                                            : u"Listing"_qs);
    // MachTB goes through its browse-mode check before it is re-read.
    dm().MachTB().checkBrowseMode();
    dm().MachTB().refresh();
    // Opened whatever "Show Matching" says; its panel follows the switch.
    if (!dm().MatchMachSQL().isOpen()) dm().MatchMachSQL().open();
}

bool TEquipmentPage::showDetails() {
    // A cell still being edited in the listing is finished before the details open on MachTB's
    // current record.
    m_grid->finishEditing(true);
    return showEquipmentDetails(dm().MachTB(), formContext(), this);
}

void TEquipmentPage::applySettings(const WindowSettings& s) {
    m_detail->applySettings(s);
    // The stored colours are converted with fromStored before they go to setHighlight.
    setHighlight(s.highlightInventory, fromStored(s.highlightColour), fromStored(s.pendingColour));
}

void TEquipmentPage::setHighlight(bool on, const QColor& highlight, const QColor& pending) {
    m_highlight = on;
    m_highlightColour = highlight;
    m_pendingColour = pending;
    // Only a repaint is needed, because rowColour reads these fields each time a row is painted.
    m_grid->viewport()->update();
}

QColor TEquipmentPage::rowColour(int row) const {
    // With highlighting off, every row gets an invalid colour and so keeps the grid's own
    // background.
    if (!m_highlight) return {};
    const QString status = dm().MachTB().valueAt(row, u"Status"_qs).toString();
    // Status "I" keeps the normal colour and "P" takes the pending colour. Any other value, an
    // empty one included, takes the highlight colour: "S" gives m_highlightColour.
    if (status == u"I") return {};
    return status == u"P" ? m_pendingColour : m_highlightColour;
}

}  // namespace trelvax
