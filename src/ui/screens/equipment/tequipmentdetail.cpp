/*
 * Builds the Equipment page's Detail sub-page: a header form bound to the machine view sits above
 * five tabs, and all of them share the same data module and form context. The stock number is
 * checked when its editor is left, after the value has been committed. applySettings passes window
 * preferences down to the tabs that use them. focusStockNumber moves the focus into the header's
 * stock number editor.
 */
#include "tequipmentdetail.h"

#include <QVBoxLayout>

#include "equipmentrules.h"
#include "tboundform.h"
#include "tmachadvertisingtab.h"
#include "tmachbuyselltab.h"
#include "tmachdescriptiontab.h"
#include "tmachjobcoststab.h"
#include "tmachphotostab.h"
#include "tnamedtabs.h"
#include "trelvaxdm.h"
#include "windowsettings.h"

namespace trelvax {

TEquipmentDetail::TEquipmentDetail(TTrelvaxDM& dm, const FormContext& context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"EquipmentDetail"_qs);
    // The leaving handler captures dm by reference, so the data module must outlive this widget.
    // The header is laid out over 4 columns.
    m_header = new TBoundForm(dm.MachTB(),
                              {FieldSpec::text(u"StockNo"_qs, u"Stock No:"_qs)
                                   .named(u"StockEdit"_qs)
                                   .committingOnLeave()
                                   .leaving([&dm](DataView& v) { checkStockNumber(dm, v); }),
                               FieldSpec::text(u"MachDescrip"_qs, u"Title:"_qs).spanning(2),
                               FieldSpec::check(u"WebGen"_qs, u"Web:"_qs)},
                              context, 4, this);
    // Column 3 takes four times the spare width that column 1 takes. Columns 5 and 7 keep their
    // natural width.
    m_header->grid()->setColumnStretch(1, 1);
    m_header->grid()->setColumnStretch(3, 4);
    m_header->grid()->setColumnStretch(5, 0);
    m_header->grid()->setColumnStretch(7, 0);
    m_tabs = new TNamedTabs(u"EquipmentDetailTabs"_qs, this);
    m_description = new TMachDescriptionTab(dm, context, m_tabs);
    m_buySell = new TMachBuySellTab(dm, context, m_tabs);
    m_jobCosts = new TMachJobCostsTab(dm, context, m_tabs);
    m_photos = new TMachPhotosTab(dm, context, m_tabs);
    m_advertising = new TMachAdvertisingTab(dm, context, m_tabs);
    m_tabs->addNamedTab(m_description, u"Description"_qs, u"Description"_qs);
    m_tabs->addNamedTab(m_buySell, u"BuySell"_qs, u"Buy/Sell Information"_qs);
    m_tabs->addNamedTab(m_jobCosts, u"JobCosts"_qs, u"Job Costs"_qs);
    // A lone "&" marks a mnemonic in Qt, so "&&" shows one ampersand on the tab.
    m_tabs->addNamedTab(m_photos, u"Photos"_qs, u"Photos && Videos"_qs);
    m_tabs->addNamedTab(m_advertising, u"Advertising"_qs, u"Advertising"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(m_header);
    // The stretch factor 1 gives all spare height to the tabs, not to the header.
    lay->addWidget(m_tabs, 1);
}

void TEquipmentDetail::applySettings(const WindowSettings& s) {
    // refreshPhotoTabs reads the photo count again, so a changed count option reshapes the photo
    // tab bar.
    m_description->setXyzShown(s.xyzParams);
    m_buySell->applySettings(s);
    m_photos->refreshPhotoTabs();
}

void TEquipmentDetail::focusStockNumber() {
    // If the form has no StockNo editor, nothing takes the focus.
    if (QWidget* e = m_header->editor(u"StockNo"_qs)) e->setFocus();
}

}  // namespace trelvax
