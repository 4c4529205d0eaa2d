/*
 * Builds the Quotations page: a search bar above a vertical splitter holding a master grid and a
 * read-only grid of quotes. rebind ties both grids to the data module's master and detail views
 * and titles the boxes by the mode, contacts or equipment. It resets a grid's view only when that
 * view has changed, and pageShown runs it first. Layout sections are named per mode, so each mode
 * keeps its own grid layouts. gridEntered turns the quote commands on only in the detail grid
 * outside history, and quoteMaster forces Quote on for the master's row.
 */
#include "tquotationspage.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "listingcolumns.h"
#include "popupmenu.h"
#include "recordviews.h"
#include "tdatagrid.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {

TQuotationsPage::TQuotationsPage(PageHost& host, QWidget* parent)
    : TPage(MainPage::Quotations, host, parent) {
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
    // Quotes are not edited in the grid.
    m_detail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dl->addWidget(m_detail);
    // When resized, the master takes three shares of the space and the quotes two.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    // The grids get their views here, before their row heights are set.
    rebind();
    m_master->setRowHeightKey(u"CMGrid"_qs);
    m_detail->setRowHeightKey(u"QuotationsGrid"_qs);
    using namespace popup;
    // The master's "Quote" runs quoteMaster rather than the plain action, and is tied to history
    // not being shown.
    attachPopupMenu(
        m_master, host,
        editEntries() + QList<PopupEntry>{item(
                                              u"Quote"_qs, [this] { quoteMaster(); },
                                              [this] { return !dm().historyShown(); }),
                                          item(u"Swap Contacts && Machines"_qs, act::VSwapMode),
                                          item(u"Swap Current && History"_qs, act::VSwapHistory),
                                          item(u"View Details"_qs, act::VDetails), filterMenu(), locateMenu(),
                                          item(u"Print Quotes List"_qs, act::CurrentReport),
                                          item(u"Print Screen"_qs, act::PrintScreen)});
    attachPopupMenu(m_detail, host,
                    editEntries() + QList<PopupEntry>{item(u"Create New Quote"_qs, act::NewQuoteBtn),
                                                      item(u"View Current Quote"_qs, act::ViewCurrentQuote),
                                                      item(u"Export Quoted"_qs, act::FileExportQuoted)});
    // "Create a new quote" goes with the toolbar's Quote button.
    QAction* newQuote = action(act::NewQuoteBtn);
    // The corner button fires the same NewQuoteBtn action as the detail menu's "Create New Quote".
    QToolButton* create =
        m_detail->setCornerButton(u"Q"_qs, u"Create a new quote"_qs, [newQuote] { newQuote->trigger(); });
    // The button starts in the action's current state and follows every later change to it.
    create->setEnabled(newQuote->isEnabled());
    connect(newQuote, &QAction::changed, create,
            [newQuote, create] { create->setEnabled(newQuote->isEnabled()); });
    // Entering either grid re-decides which commands are enabled.
    connect(m_master, &TDataGrid::entered, this, &TQuotationsPage::gridEntered);
    // A double-click on a quote opens its document.
    connect(m_detail, &QAbstractItemView::doubleClicked, action(act::ViewCurrentQuote), &QAction::trigger);
    connect(m_detail, &TDataGrid::entered, this, &TQuotationsPage::gridEntered);
}

QString TQuotationsPage::masterSection() const {
    // For example, contacts mode gives CMasterGrid and equipment mode gives MMasterGrid.
    return dm().MasterIsContacts() ? u"CMasterGrid"_qs : u"MMasterGrid"_qs;
}
QString TQuotationsPage::detailSection() const {
    return dm().MasterIsContacts() ? u"CDetailGrid"_qs : u"MDetailGrid"_qs;
}

QString TQuotationsPage::layoutSection(const TDataGrid* grid) const {
    // Grids other than these two fall back to TPage's section.
    if (grid == m_master) return masterSection();
    if (grid == m_detail) return detailSection();
    return TPage::layoutSection(grid);
}

void TQuotationsPage::rebind() {
    const bool contacts = dm().MasterIsContacts();
    // The ampersands mark the boxes' keyboard mnemonics.
    m_masterBox->setTitle(contacts ? u"&Contacts"_qs : u"&Equipment"_qs);
    m_detailBox->setTitle(contacts ? u"&Equipment Quoted"_qs : u"&Contacts Quoted"_qs);
    // The views are compared by pointer, so the master is rebound only when the master view itself
    // changed. Contacts get the contact listing columns; equipment passes an empty column list.
    if (m_master->view() != &dm().masterView()) {
        m_master->setView(&dm().masterView(), contacts ? contactListingColumns() : QStringList());
        // The search bar follows the master, never the quotes.
        m_search->setView(&dm().masterView());
    }
    // The detail view is set as it comes, even a null one; pageShown checks for null before using
    // it.
    if (m_detail->view() != dm().detailView()) m_detail->setView(dm().detailView());
}

DataView* TQuotationsPage::navigatorView() const {
    return &dm().masterView();
}

void TQuotationsPage::pageShown() {
    rebind();
    // Quotes written on other pages show: the detail is run again.
    if (dm().showMatching() && dm().detailView()) {
        if (dm().detailView()->isOpen())
            dm().detailView()->refresh();
        else
            dm().detailView()->open();
    }
    // The search field takes the focus each time the page is shown.
    m_search->searchEdit()->setFocus();
}

void TQuotationsPage::setShowMatching(bool on) {
    // Showing matching here means showing the quotes box.
    m_detailBox->setVisible(on);
}

void TQuotationsPage::gridEntered(TDataGrid* grid) {
    // The quote buttons go with the detail grid, outside history; the record view with the master.
    const bool detail = grid == m_detail;
    // Trace: entering the detail with history shown turns both quote actions off and the two
    // detail actions off. Entering the master turns the quote actions off and the detail actions
    // on.
    const bool quotes = detail && !dm().historyShown();
    action(act::QuoteBtn)->setEnabled(quotes);
    action(act::NewQuoteBtn)->setEnabled(quotes);
    action(act::VDetails)->setEnabled(!detail);
    action(act::DetailsBtn)->setEnabled(!detail);
}

void TQuotationsPage::quoteMaster() {
    // The master's own command: its row is quoted whatever the detail's buttons show.
    QAction* quote = action(act::QuoteBtn);
    // The action is enabled first because entering the master has just disabled it, and a disabled
    // QAction ignores trigger.
    quote->setEnabled(true);
    quote->trigger();
}

bool TQuotationsPage::showDetails() {
    m_master->finishEditing(true);
    // In contacts mode the contact detail opens on CustTB at the grid's current column; otherwise
    // the equipment detail opens on MachTB.
    if (dm().MasterIsContacts())
        return showContactDetails(dm().CustTB(), m_master->currentColumnName(), formContext(), this);
    return showEquipmentDetails(dm().MachTB(), formContext(), this);
}

}  // namespace trelvax
