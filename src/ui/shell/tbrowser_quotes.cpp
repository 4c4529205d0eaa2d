#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include "quoteeditor.h"
#include "storedcolour.h"
#include "taddquotedlg.h"
#include "tbrowser.h"
#include "tcontactspage.h"
#include "tdatagrid.h"
#include "tequipmentpage.h"
#include "tquotationspage.h"
#include "trelvaxdm.h"
#include "twantedspage.h"
#include "widgetui.h"

// Every way into the quote editor: the Quote buttons and menu items of the quote lists, the
// contact and equipment listings, and the two matching panels.

namespace trelvax {

namespace {
const QString kHistoryRefusal = u"You cannot quote while in viewing history mode"_qs;

// The rows of a matching list to quote: the selected ones in list order, or else the current one.
QList<int> chosenEquipment(const DataView& v) {
    QList<int> ids;
    for (int r = 0; r < v.recordCount(); ++r)
        if (v.isSelected(v.keyAt(r))) ids << v.valueAt(r, u"MachID"_qs).toInt();
    if (ids.isEmpty() && !v.isEmpty()) ids << v.value(u"MachID"_qs).toInt();
    return ids;
}
}  // namespace

void TBrowser::QuoteClick() {
    switch (currentPage()) {
        case MainPage::Contacts:
            quoteFromListing(true);
            break;
        case MainPage::Equipment:
            quoteFromListing(false);
            break;
        default:
            quoteFromQuoteLists();
            break;
    }
}

void TBrowser::quoteFromQuoteLists(QWidget* backTo) {
    QPointer<QWidget> back = backTo ? backTo : QApplication::focusWidget();
    // Nothing is quoted from the history.
    if (m_dm->historyShown()) return;
    QuoteEditor editor(*m_dm, *m_ui);
    bool opened = false;
    {
        BusyCursor busy(*m_ui);
        opened = editor.openNew();
    }
    if (opened) runQuoteEditor(editor);
    // The lists show the new quotes.
    setUpQuoteMode();
    if (back) back->setFocus();
}

void TBrowser::quoteFromListing(bool contacts) {
    if (m_dm->historyShown()) return;
    if (contacts) {
        // The listing may show the broadcast selection's list: its current contact is the one quoted.
        DataView* shown = contactsPage()->listing()->view();
        DataView& cust = m_dm->CustTB();
        if (shown && shown != &cust && !shown->isEmpty() && cust.checkBrowseMode())
            cust.locate(u"CustID"_qs, shown->value(u"CustID"_qs));
    }
    setQuoteMode(contacts);
    showPage(MainPage::Quotations);
    action(act::QuoteBtn)->setEnabled(true);
    action(act::NewQuoteBtn)->setEnabled(true);
    // Afterwards the quote lists show the new quotes.
    quoteFromQuoteLists(quotationsPage()->detailGrid());
}

void TBrowser::setQuoteMode(bool contacts) {
    if (m_dm->MasterIsContacts() != contacts) swapContactsAndEquipment();
}

void TBrowser::quoteMatchingEquipment() {
    TDataGrid* grid = wantedsPage()->matchingGrid();
    if (m_dm->historyShown()) {
        m_ui->appMessage(kHistoryRefusal, MsgKind::Information);
        return;
    }
    DataView& wanted = m_dm->WantedTB();
    if (!wanted.checkBrowseMode() || wanted.isEmpty() || !grid->view()) return;
    const QList<int> machIds = chosenEquipment(*grid->view());
    if (machIds.isEmpty()) return;
    const int custId = wanted.asInt(u"CustID"_qs);
    if (custId == 0) {
        m_ui->appMessage(u"This wanted has no contact to quote. Choose its contact in \"Cont ID\" first."_qs,
                         MsgKind::Information);
        return;
    }
    setQuoteMode(true);
    QuoteEditor editor(*m_dm, *m_ui);
    if (editor.openForMatchingEquipment(custId, machIds)) runQuoteEditor(editor);
    setUpQuoteMode();
    grid->setFocus();
}

void TBrowser::quoteToMatchingWanted() {
    TDataGrid* grid = equipmentPage()->matchingGrid();
    if (m_dm->historyShown()) {
        m_ui->appMessage(kHistoryRefusal, MsgKind::Information);
        return;
    }
    if (!m_dm->MachTB().checkBrowseMode() || !grid->view() || grid->view()->isEmpty()) return;
    const int custId = grid->view()->value(u"CUSTID"_qs).toInt();
    if (custId == 0) return;
    setQuoteMode(true);
    QuoteEditor editor(*m_dm, *m_ui);
    if (editor.openForWanted(custId)) runQuoteEditor(editor);
    setUpQuoteMode();
    grid->setFocus();
}

void TBrowser::runQuoteEditor(QuoteEditor& editor) {
    EquipmentHighlight highlight;
    highlight.on = m_settings.highlightInventory;
    highlight.other = fromStored(m_settings.highlightColour);
    highlight.pending = fromStored(m_settings.pendingColour);
    TAddQuoteDLG dlg(editor, *m_dm, highlight, this);
    dlg.exec();
}

void TBrowser::buildMatchingQuoteButtons() {
    // "Matching Equipment:" quotes the equipment selected in it to the current wanted's contact.
    TDataGrid* equipment = wantedsPage()->matchingGrid();
    QToolButton* quote =
        equipment->setCornerButton(u"Q"_qs, u"Quote the selected equipment to this wanted's contact"_qs,
                                   [this] { quoteMatchingEquipment(); });
    auto update = [equipment, quote] {
        const DataView* v = equipment->view();
        quote->setEnabled(v && v->isOpen() && !v->isEmpty() &&
                          (!v->selection().isEmpty() || !equipment->multiSelect()));
    };
    DataView& matches = m_dm->MatchWantedSQL();
    connect(&matches, &DataView::selectionChanged, quote, update);
    connect(&matches, &DataView::reset, quote, update);
    connect(&matches, &DataView::currentChanged, quote, update);
    // Another wanted has other matches: what was selected goes.
    connect(&m_dm->WantedTB(), &DataView::currentChanged, equipment, [equipment, update] {
        equipment->clearSelection();
        if (DataView* v = equipment->view()) v->clearSelection();
        update();
    });
    update();

    // "Matching Wanteds:" quotes the current equipment to the selected wanted's contact, while the
    // list has the focus.
    TDataGrid* wanteds = equipmentPage()->matchingGrid();
    QToolButton* quoteWanted =
        wanteds->setCornerButton(u"Q"_qs, u"Quote this equipment to the selected wanted's contact"_qs,
                                 [this] { quoteToMatchingWanted(); });
    quoteWanted->setEnabled(false);
    connect(qApp, &QApplication::focusChanged, quoteWanted, [wanteds, quoteWanted](QWidget*, QWidget* now) {
        quoteWanted->setEnabled(now && (now == wanteds || wanteds->isAncestorOf(now)) && wanteds->view() &&
                                !wanteds->view()->isEmpty());
    });
}

}  // namespace trelvax
