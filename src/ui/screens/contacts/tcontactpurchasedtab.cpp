/*
 * Shows the contact's purchased equipment from CSoldToTB in a grid that cannot be edited in place.
 * The grid shows thirteen fields, and the view is handed to rereadOnShow.
 */
#include "tcontactpurchasedtab.h"

#include <QVBoxLayout>

#include "tdatagrid.h"
#include "trelvaxdm.h"

namespace trelvax {

TContactPurchasedTab::TContactPurchasedTab(TTrelvaxDM& dm, QWidget* parent) : TContactGridTab(parent) {
    setObjectName(u"PurchasedTab"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_grid = new TDataGrid(u"CustPurchasedGD"_qs, this);
    m_grid->setView(&dm.CSoldToTB(),
                    {u"StockNo"_qs, u"MachDescrip"_qs, u"IndepthDescrip"_qs, u"EquipedWith"_qs,
                     u"Manufacturer"_qs, u"Model"_qs, u"SerialNo"_qs, u"Condition"_qs, u"Age"_qs,
                     u"SoldPrice"_qs, u"SoldTo"_qs, u"SoldDate"_qs, u"SoldBy"_qs});
    // Titles pair with the fields given to setView by position, so both lists must keep the same
    // length and order.
    m_grid->setColumnTitles({u"Stock Number"_qs, u"Equipment Title"_qs, u"Indepth Description"_qs,
                             u"Equipped With"_qs, u"Manufacturer"_qs, u"Model"_qs, u"SerialNo"_qs,
                             u"Condition"_qs, u"Age"_qs, u"Sold Price"_qs, u"Sold To"_qs, u"Sold Date"_qs,
                             u"Sold By"_qs});
    // What was sold is history: it is changed on the Equipment page's history.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(m_grid, 1);
    rereadOnShow(&dm.CSoldToTB());
}

}  // namespace trelvax
