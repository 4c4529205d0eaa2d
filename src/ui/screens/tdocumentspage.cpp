#include "tdocumentspage.h"

#include <QCheckBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "tdatagrid.h"
#include "tplaceholder.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {

TDocumentsPage::TDocumentsPage(TTrelvaxDM& dm, Kind kind, QWidget* parent) : QWidget(parent), m_dm(dm), m_kind(kind) {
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
    m_lines = new QTabWidget(split);
    m_lines->setObjectName(u"LineTabs"_qs);
    m_lines->setTabPosition(QTabWidget::South);
    m_equipment = new TDataGrid(inv ? u"InvMachItemGD"_qs : u"POMachItemGD"_qs, m_lines);
    m_equipment->setView(inv ? &m_dm.InvMachItemTB() : &m_dm.POMachItemTB(),
                         {u"LineItem"_qs, u"MachID"_qs, u"StockNo"_qs, u"SerialNo"_qs, u"MachDescrip"_qs,
                          u"EquipedWith"_qs, u"Price"_qs});
    m_equipment->setColumnTitles({u"Line"_qs, u"Equipment ID"_qs, u"Stock Number"_qs, u"Serial Number"_qs,
                                  u"Description"_qs, u"Equipped With"_qs, u"Price"_qs});
    m_expenses = new TDataGrid(inv ? u"InvExpItemGD"_qs : u"POExpItemGD"_qs, m_lines);
    m_expenses->setView(inv ? &m_dm.InvExpItemTB() : &m_dm.POExpItemTB(),
                        {u"ExpID"_qs, u"ExpDescrip"_qs, u"ItemPrice"_qs, u"ItemQty"_qs, u"ItemTotal"_qs,
                         u"ItemTaxed"_qs, u"ItemTax"_qs, u"LineTotal"_qs});
    m_expenses->setColumnTitles({u"Expense Code"_qs, u"Description"_qs, u"Price"_qs, u"Quantity"_qs,
                                 u"Amount"_qs, u"Taxed"_qs, u"Tax"_qs, u"Line Total"_qs});
    m_lines->addTab(m_equipment, u"Equipment"_qs);
    m_lines->addTab(m_expenses, u"Expenses"_qs);
    m_lines->addTab(new TPlaceholder(u"Shipping: ship-to and freight information"_qs, m_lines), u"Shipping"_qs);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    m_search->setView(&header());
    connect(m_showVoids, &QCheckBox::toggled, this, &TDocumentsPage::setShowVoids);
}

DataView& TDocumentsPage::header() const { return m_kind == Invoices ? m_dm.InvoiceTB() : m_dm.POTB(); }

void TDocumentsPage::setShowVoids(bool on) {
    DataView& h = header();
    h.checkBrowseMode();
    if (on)
        h.setCriteria({});
    else
        h.setCriteria({{u"Void"_qs, Criterion::IsNotTrue, {}}});
}

}  // namespace trelvax
