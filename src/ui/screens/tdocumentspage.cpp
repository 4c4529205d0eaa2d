/*
 * Builds either the Invoices page or the Purchase Orders page from one class. The Kind picks which
 * tables header(), equipmentLines() and expenseLines() return, along with the names, captions and
 * report actions. A search bar sits on top with the voids box and the print and PDF buttons. Below
 * it, a splitter places the document grid beside forms bound to header(), while the equipment form
 * is bound to equipmentLines(). focusMoved watches application focus and posts the header or the
 * line tables whenever focus crosses between them. The page's commands pass the data module and
 * the host UI to helpers.
 */
#include "tdocumentspage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documentfields.h"
#include "documentpdffiles.h"
#include "documentrules.h"
#include "popupmenu.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "tnamedtabs.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"
#include "widgetui.h"

namespace trelvax {

namespace {
QGroupBox* group(const QString& caption, const QString& name, QWidget* content, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(6, 4, 6, 4);
    l->addWidget(content);
    l->addStretch(1);
    return box;
}
}  // namespace

// buildHeader must run before the popup loop further down, because it creates m_equipment and
// m_expenses. Until then both pointers are null.
TDocumentsPage::TDocumentsPage(PageHost& host, Kind kind, QWidget* parent)
    : TPage(kind == Invoices ? MainPage::Invoices : MainPage::PurchaseOrders, host, parent), m_kind(kind) {
    const bool inv = isInvoices();
    setObjectName(inv ? u"InvoiceTabSheet"_qs : u"POTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_search = new TSearchBar(this);
    m_search->setObjectName(inv ? u"InvoiceSearchBar"_qs : u"POSearchBar"_qs);
    // The voids box and the three buttons are parented to the search bar and added to its extra
    // layout.
    m_showVoids = new QCheckBox(u"Show voids:"_qs, m_search);
    m_showVoids->setObjectName(u"ShowVoidsCB"_qs);
    m_showVoids->setLayoutDirection(Qt::RightToLeft);
    m_print = new QPushButton(u"Print"_qs, m_search);
    m_print->setObjectName(u"PrintBtn"_qs);
    m_print->setToolTip(inv ? u"Preview invoice"_qs : u"Preview Purchase Order"_qs);
    m_search->extraLayout()->addSpacing(16);
    m_search->extraLayout()->addWidget(m_showVoids);
    m_search->extraLayout()->addSpacing(16);
    m_search->extraLayout()->addWidget(m_print);
    m_savePdf = new QPushButton(u"Save as PDF"_qs, m_search);
    m_savePdf->setObjectName(u"SavePdfBtn"_qs);
    m_savePdf->setToolTip(u"Save this document as a PDF file in the data folder"_qs);
    m_emailPdf = new QPushButton(u"E-mail as PDF"_qs, m_search);
    m_emailPdf->setObjectName(u"EmailPdfBtn"_qs);
    m_emailPdf->setToolTip(u"Start an e-mail with this document attached as a PDF file"_qs);
    m_search->extraLayout()->addWidget(m_savePdf);
    m_search->extraLayout()->addWidget(m_emailPdf);
    lay->addWidget(m_search);

    // The documents on the left, the current one on the right.
    auto* split = new QSplitter(Qt::Horizontal, this);
    m_header = new TDataGrid(inv ? u"BrowserInvoiceGD"_qs : u"BrowserPOGD"_qs, split);
    // The column lists differ only in field names. They keep the same order so that one title list
    // serves both kinds.
    if (inv)
        m_header->setView(&header(), {u"InvoiceNo"_qs, u"InvoiceDate"_qs, u"BCompanyName"_qs,
                                      u"InvoiceTotal"_qs, u"InvoicePrinted"_qs, u"PaidDate"_qs, u"Void"_qs});
    else
        m_header->setView(&header(), {u"PONo"_qs, u"PODate"_qs, u"BCompanyName"_qs, u"POTotal"_qs,
                                      u"POPrinted"_qs, u"PaidDate"_qs, u"Void"_qs});
    m_header->setColumnTitles({u"Number"_qs, u"Date"_qs, inv ? u"Bill To"_qs : u"Purchase From"_qs,
                               u"Total"_qs, u"Printed"_qs, u"Paid"_qs, u"Void"_qs});
    m_header->setFormContext(formContext());
    m_header->setColumnSpecs(
        {FieldSpec::check(inv ? u"InvoicePrinted"_qs : u"POPrinted"_qs), FieldSpec::check(u"Void"_qs)});
    split->addWidget(m_header);
    split->addWidget(buildHeader());
    // The right-hand pane takes any extra width. 330 and 1000 are only the starting proportions.
    split->setStretchFactor(1, 1);
    split->setSizes({330, 1000});
    lay->addWidget(split, 1);
    m_search->setView(&header());
    const QString party = inv ? u"Bill To"_qs : u"Purchase From"_qs;
    // Maps the header table's index names to the captions offered by the search bar.
    m_search->setIndexCaptions({{u"PrimaryKey"_qs, u"Number"_qs},
                                {inv ? u"InvoiceNoDesc"_qs : u"PONoDesc"_qs, u"Number - Desc"_qs},
                                {u"BCompanyNameSI"_qs, party},
                                {u"SCompanyNameSI"_qs, u"Ship To"_qs},
                                {inv ? u"InvoiceDateSI"_qs : u"PODateSI"_qs, u"Date"_qs},
                                {u"ShippingDateSI"_qs, u"Ship Date"_qs}});

    using namespace popup;
    QList<PopupEntry> entries = editEntries();
    entries << filterMenu() << locateMenu()
            << item(inv ? u"Print Invoice"_qs : u"Print Purchase Order"_qs, [this] { printDocument(); })
            << item(u"Save as PDF"_qs, [this] { savePdf(); })
            << item(u"E-mail as PDF"_qs, [this] { emailPdf(); })
            << item(inv ? u"Print Invoice List"_qs : u"Print Purchase Order List"_qs, act::CurrentReport);
    // Update Inventory appears only for invoices, in this menu and in the line menu.
    if (inv) entries << item(u"Update Inventory"_qs, [this] { updateInventory(); });
    entries << item(u"Print Screen"_qs, act::PrintScreen);
    attachPopupMenu(m_header, host, entries);
    QList<PopupEntry> lineEntries = editEntries();
    if (inv) lineEntries << item(u"Update Inventory"_qs, [this] { updateInventory(); });
    // Both line grids share one menu. They already exist here because buildHeader ran inside
    // split->addWidget.
    for (TDataGrid* g : {m_equipment, m_expenses}) attachPopupMenu(g, host, lineEntries);
    connect(m_showVoids, &QCheckBox::toggled, this, &TDocumentsPage::setShowVoids);
    connect(m_print, &QPushButton::clicked, this, &TDocumentsPage::printDocument);
    connect(m_savePdf, &QPushButton::clicked, this, &TDocumentsPage::savePdf);
    connect(m_emailPdf, &QPushButton::clicked, this, &TDocumentsPage::emailPdf);
    // Focus changes are watched application-wide. The connection ends when the page is destroyed,
    // since the page is the receiver.
    connect(qApp, &QApplication::focusChanged, this, &TDocumentsPage::focusMoved);
}

// Every form here except the line grids is bound to header(), so the party, info, memo and total
// fields follow the header grid's current row.
QWidget* TDocumentsPage::buildHeader() {
    const bool inv = isInvoices();
    TTrelvaxDM& d = dm();
    auto* w = new QWidget(this);
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(4, 0, 0, 0);

    auto* top = new QHBoxLayout;
    m_party = new TBoundForm(header(), billToFields(d), formContext(), 1);
    // The party and info boxes share the row in a 3 to 2 ratio.
    top->addWidget(group(inv ? u"Bill To:"_qs : u"&Purchase From:"_qs, u"BillToBox"_qs, m_party, w), 3);
    m_info = new TBoundForm(header(), documentInfoFields(d, inv), formContext(), 1);
    top->addWidget(group(inv ? u"Invoice Info:"_qs : u"Purchase &Order Info:"_qs, u"InfoBox"_qs, m_info, w),
                   2);
    lay->addLayout(top);

    m_lines = new TNamedTabs(u"LineTabs"_qs, w);
    m_lines->setTabPosition(QTabWidget::South);
    m_lines->addNamedTab(buildEquipmentTab(), u"Equipment"_qs, u"Equipment"_qs);

    auto* expenseTab = new QWidget(m_lines);
    auto* el = new QVBoxLayout(expenseTab);
    el->setContentsMargins(4, 4, 4, 4);
    auto* expenseBox = new QGroupBox(u"Expense Items:"_qs, expenseTab);
    auto* ebl = new QVBoxLayout(expenseBox);
    m_expenses = new TDataGrid(inv ? u"InvExpItemGD"_qs : u"POExpItemGD"_qs, expenseBox);
    m_expenses->setView(&expenseLines(), {u"ExpID"_qs, u"ExpDescrip"_qs, u"ItemPrice"_qs, u"ItemQty"_qs,
                                          u"ItemTotal"_qs, u"ItemTaxed"_qs, u"ItemTax"_qs, u"LineTotal"_qs});
    m_expenses->setColumnTitles({u"ID"_qs, u"Expense Description"_qs, u"Price"_qs, u"Qty"_qs,
                                 u"Item Total"_qs, u"Tax"_qs, u"Tax"_qs, u"Line Total"_qs});
    m_expenses->setFormContext(formContext());
    m_expenses->setColumnSpecs(expenseLineSpecs(d));
    m_expenses->setColumnWidth(0, 64);  // room for the code beside the look-up button
    ebl->addWidget(m_expenses);
    el->addWidget(expenseBox);
    m_lines->addNamedTab(expenseTab, u"Expenses"_qs, u"Expenses"_qs);
    m_lines->addNamedTab(buildShippingTab(), u"Shipping"_qs, u"Shipping"_qs);
    lay->addWidget(m_lines, 1);
    // The freight lists open lazily the first time the Shipping tab shows. Index 2 depends on
    // Shipping being added third.
    connect(m_lines, &QTabWidget::currentChanged, this, [this, inv] {
        // The freight lists are read afresh when their tab shows.
        if (m_lines->currentWidget() != m_lines->widget(2)) return;
        for (DataView* v :
             {inv ? &dm().ISMethodSQL() : &dm().PSMethodSQL(), inv ? &dm().IFOBSQL() : &dm().PFOBSQL()})
            if (!v->isOpen()) v->open();
    });

    auto* bottom = new QHBoxLayout;
    auto* memoBtn = new QPushButton(u"Memo:"_qs, w);
    memoBtn->setObjectName(u"MemoBtn"_qs);
    memoBtn->setToolTip(u"Put the standard memo into this document"_qs);
    connect(memoBtn, &QPushButton::clicked, this, &TDocumentsPage::applyStandardMemo);
    bottom->addWidget(memoBtn, 0, Qt::AlignTop);
    // The memo is bound to header() with a single-space caption. The Memo button beside it fills
    // it from the standard memo.
    m_memo = new TBoundForm(header(),
                            {FieldSpec::memo(u"Memo"_qs, u" "_qs, inv ? u"Invoice Memo"_qs : u"PO Memo"_qs)},
                            formContext(), 1);
    m_memo->setMaximumHeight(72);
    bottom->addWidget(m_memo, 1);
    m_total =
        new TBoundForm(header(), {FieldSpec::display(inv ? u"InvoiceTotal"_qs : u"POTotal"_qs, u"Total:"_qs)},
                       formContext(), 1);
    bottom->addWidget(m_total, 0, Qt::AlignTop);
    lay->addLayout(bottom);
    return w;
}

QWidget* TDocumentsPage::buildEquipmentTab() {
    const bool inv = isInvoices();
    // The tab is kept in m_equipmentTab so inLines can test focus against the whole tab, grid and
    // form alike.
    m_equipmentTab = new QWidget(this);
    auto* lay = new QHBoxLayout(m_equipmentTab);
    lay->setContentsMargins(4, 4, 4, 4);
    m_equipment = new TDataGrid(inv ? u"InvMachItemGD"_qs : u"POMachItemGD"_qs, m_equipmentTab);
    m_equipment->setView(&equipmentLines(), {u"LineItem"_qs, u"StockNo"_qs, u"MachDescrip"_qs, u"Price"_qs});
    m_equipment->setColumnTitles({u"Line"_qs, u"Stock Number"_qs, u"Equipment Title"_qs, u"Price"_qs});
    lay->addWidget(m_equipment, 2);
    auto* right = new QVBoxLayout;
    m_equipmentForm = new TBoundForm(equipmentLines(), equipmentLineFields(dm(), inv), formContext(), 2);
    right->addWidget(m_equipmentForm);
    // For purchase orders m_update stays null, and updateInventoryButton() then returns null.
    if (inv) {
        m_update = new QPushButton(u"Update inventory"_qs, m_equipmentTab);
        m_update->setObjectName(u"UpdateInventoryBtn"_qs);
        m_update->setToolTip(u"Mark this invoice's equipment as pending sale"_qs);
        connect(m_update, &QPushButton::clicked, this, &TDocumentsPage::updateInventory);
        right->addWidget(m_update, 0, Qt::AlignRight);
    }
    right->addStretch(1);
    lay->addLayout(right, 5);
    return m_equipmentTab;
}

QWidget* TDocumentsPage::buildShippingTab() {
    auto* w = new QWidget(this);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(4, 4, 4, 4);
    m_shipTo = new TBoundForm(header(), shipToFields(dm()), formContext(), 2);
    lay->addWidget(group(u"Ship To Info:"_qs, u"ShipToBox"_qs, m_shipTo, w), 3);
    m_freight = new TBoundForm(header(), freightFields(dm(), isInvoices()), formContext(), 1);
    lay->addWidget(group(u"Freight Info:"_qs, u"FreightBox"_qs, m_freight, w), 2);
    return w;
}

void TDocumentsPage::pageShown() {
    // Each showing starts on the Equipment tab. Any pending header edit is posted and the header
    // refreshed before the lookup lists open.
    m_lines->setCurrentTab(u"Equipment"_qs);
    header().checkBrowseMode();
    header().refresh();
    DataView& terms = isInvoices() ? dm().ISTermsSQL() : dm().PSTermsSQL();
    // The terms list for this kind and the expense table are opened only if they are closed.
    if (!terms.isOpen()) terms.open();
    for (DataView* v : {&dm().ExpenseTB()})
        if (!v->isOpen()) v->open();
    m_search->searchEdit()->setFocus();
}

DataView& TDocumentsPage::header() const {
    return isInvoices() ? dm().InvoiceTB() : dm().POTB();
}
DataView& TDocumentsPage::equipmentLines() const {
    return isInvoices() ? dm().InvMachItemTB() : dm().POMachItemTB();
}
DataView& TDocumentsPage::expenseLines() const {
    return isInvoices() ? dm().InvExpItemTB() : dm().POExpItemTB();
}

void TDocumentsPage::setShowVoids(bool on) {
    DataView& h = header();
    // The pending header edit is posted before the filter changes. When on, the criteria are
    // cleared; when off, only rows whose Void is not true are kept.
    h.checkBrowseMode();
    if (on)
        h.setCriteria({});
    else
        h.setCriteria({{u"Void"_qs, Criterion::IsNotTrue, {}}});
}

// Returns true when w is the equipment tab, the expense grid, or any widget inside either. A null
// widget is never in the lines.
bool TDocumentsPage::inLines(QWidget* w) const {
    for (QWidget* area : {m_equipmentTab, static_cast<QWidget*>(m_expenses)})
        if (w && (w == area || area->isAncestorOf(w))) return true;
    return false;
}

void TDocumentsPage::focusMoved(QWidget* from, QWidget* to) {
    // Focus changes elsewhere are ignored while this page is hidden.
    if (!isVisible()) return;
    const bool wasIn = inLines(from), isIn = inLines(to);
    // The lines belong to a saved header; a line is saved before the header is worked on again.
    if (isIn && !wasIn) header().checkBrowseMode();
    if (wasIn && !isIn) {
        equipmentLines().checkBrowseMode();
        expenseLines().checkBrowseMode();
    }
}

void TDocumentsPage::printDocument() {
    // Printing triggers the report action for this kind rather than calling a report directly.
    action(isInvoices() ? act::ReportTIReport : act::ReportTPOReport)->trigger();
}

QString TDocumentsPage::savePdf() {
    // Returns whatever path DocumentPdfFiles::save reports.
    return DocumentPdfFiles::save(dm(), host().ui(), pdfKind());
}

void TDocumentsPage::emailPdf() {
    DocumentPdfFiles::email(dm(), host().ui(), pdfKind());
}

DocumentPdfFiles::Kind TDocumentsPage::pdfKind() const {
    return isInvoices() ? DocumentPdfFiles::Kind::Invoice : DocumentPdfFiles::Kind::PurchaseOrder;
}

void TDocumentsPage::applyStandardMemo() {
    // The header edit is posted before the standard memo is applied.
    header().checkBrowseMode();
    trelvax::applyStandardMemo(dm(), isInvoices());
}

void TDocumentsPage::updateInventory() {
    // For purchase orders this does nothing, even when called from a menu.
    if (!isInvoices()) return;
    trelvax::updateInventory(dm(), host().ui());
}

}  // namespace trelvax
