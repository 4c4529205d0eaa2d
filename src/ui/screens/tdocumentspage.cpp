#include "tdocumentspage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "popupmenu.h"
#include "tdatagrid.h"
#include "tnamedtabs.h"
#include "tplaceholder.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {

TDocumentsPage::TDocumentsPage(PageHost& host, Kind kind, QWidget* parent)
    : TPage(kind == Invoices ? MainPage::Invoices : MainPage::PurchaseOrders, host, parent), m_kind(kind) {
    const bool inv = kind == Invoices;
    setObjectName(inv ? u"InvoiceTabSheet"_qs : u"POTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_search = new TSearchBar(this);
    m_search->setObjectName(inv ? u"InvoiceSearchBar"_qs : u"POSearchBar"_qs);
    m_showVoids = new QCheckBox(u"Show voids:"_qs, m_search);
    m_showVoids->setObjectName(u"ShowVoidsCB"_qs);
    m_showVoids->setLayoutDirection(Qt::RightToLeft);
    m_search->extraLayout()->addSpacing(16);
    m_search->extraLayout()->addWidget(m_showVoids);
    lay->addWidget(m_search);

    auto* split = new QSplitter(Qt::Vertical, this);
    m_header = new TDataGrid(inv ? u"BrowserInvoiceGD"_qs : u"BrowserPOGD"_qs, split);
    if (inv)
        m_header->setView(&header(), {u"InvoiceNo"_qs, u"InvoiceDate"_qs, u"BCompanyName"_qs, u"BContactName"_qs,
                                      u"BAddressLine1"_qs, u"BCSZ"_qs, u"PONo"_qs, u"STerms"_qs, u"InvoiceTotal"_qs,
                                      u"InvoicePrinted"_qs, u"PaidDate"_qs, u"Void"_qs});
    else
        m_header->setView(&header(), {u"PONo"_qs, u"PODate"_qs, u"BCompanyName"_qs, u"BContactName"_qs,
                                      u"BAddressLine1"_qs, u"BCSZ"_qs, u"STerms"_qs, u"POTotal"_qs, u"POPrinted"_qs,
                                      u"PaidDate"_qs, u"Void"_qs});
    // Titles for the fields the tables leave unlabelled (empty: the view's own label).
    if (inv)
        m_header->setColumnTitles({{}, {}, {}, {}, {}, {}, u"PO Number"_qs, {}, {}, u"Printed"_qs, u"Paid Date"_qs});
    else
        m_header->setColumnTitles({{}, {}, {}, {}, {}, {}, u"Shipping Terms"_qs, {}, u"Printed"_qs, u"Paid Date"_qs});
    m_lines = new TNamedTabs(u"LineTabs"_qs, split);
    m_lines->setTabPosition(QTabWidget::South);
    m_equipment = new TDataGrid(inv ? u"InvMachItemGD"_qs : u"POMachItemGD"_qs, m_lines);
    m_equipment->setView(inv ? &dm().InvMachItemTB() : &dm().POMachItemTB(),
                         {u"LineItem"_qs, u"MachID"_qs, u"StockNo"_qs, u"SerialNo"_qs, u"MachDescrip"_qs,
                          u"EquipedWith"_qs, u"Price"_qs});
    m_equipment->setColumnTitles({u"Line"_qs, u"Equipment ID"_qs, u"Stock Number"_qs, u"Serial Number"_qs,
                                  u"Equipment Title"_qs, u"Equipped With"_qs, u"Price"_qs});
    m_equipment->setFormContext(formContext());
    m_equipment->setColumnSpecs({FieldSpec::memo(u"EquipedWith"_qs, {}, u"Equipped With"_qs)});
    m_expenses = new TDataGrid(inv ? u"InvExpItemGD"_qs : u"POExpItemGD"_qs, m_lines);
    m_expenses->setView(inv ? &dm().InvExpItemTB() : &dm().POExpItemTB(),
                        {u"ExpID"_qs, u"ExpDescrip"_qs, u"ItemPrice"_qs, u"ItemQty"_qs, u"ItemTotal"_qs,
                         u"ItemTaxed"_qs, u"ItemTax"_qs, u"LineTotal"_qs});
    m_expenses->setColumnTitles({u"ID"_qs, u"Expense Description"_qs, u"Price"_qs, u"Qty"_qs, u"Item Total"_qs,
                                 u"Tax"_qs, u"Tax"_qs, u"Line Total"_qs});
    m_expenses->setFormContext(formContext());
    m_expenses->setColumnSpecs({FieldSpec::number(u"ItemQty"_qs, {}, 0, 1000, 0.01),
                                FieldSpec::check(u"ItemTaxed"_qs)});
    m_lines->addNamedTab(m_equipment, u"Equipment"_qs, u"Equipment"_qs);
    m_lines->addNamedTab(m_expenses, u"Expenses"_qs, u"Expenses"_qs);
    m_lines->addNamedTab(new TPlaceholder(u"Shipping: ship-to and freight information"_qs, m_lines), u"Shipping"_qs,
                         u"Shipping"_qs);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    m_search->setView(&header());
    using namespace popup;
    const QList<PopupEntry> common = {filterMenu(), locateMenu(),
                                      item(inv ? u"Print Invoice List"_qs : u"Print Purchase Order List"_qs,
                                           act::CurrentReport),
                                      item(u"Print Screen"_qs, act::PrintScreen)};
    attachPopupMenu(m_header, host, editEntries() + common);
    for (TDataGrid* g : {m_equipment, m_expenses}) attachPopupMenu(g, host, editEntries());
    connect(m_showVoids, &QCheckBox::toggled, this, &TDocumentsPage::setShowVoids);
}

void TDocumentsPage::pageShown() {
    m_lines->setCurrentTab(u"Equipment"_qs);
    header().checkBrowseMode();
    header().refresh();
    DataView& terms = m_kind == Invoices ? dm().ISTermsSQL() : dm().PSTermsSQL();
    if (!terms.isOpen()) terms.open();
    m_search->searchEdit()->setFocus();
}

DataView& TDocumentsPage::header() const { return m_kind == Invoices ? dm().InvoiceTB() : dm().POTB(); }

void TDocumentsPage::setShowVoids(bool on) {
    DataView& h = header();
    h.checkBrowseMode();
    if (on)
        h.setCriteria({});
    else
        h.setCriteria({{u"Void"_qs, Criterion::IsNotTrue, {}}});
}

}  // namespace trelvax
