/*
 * Builds the For Sale tab over the equipment listed in CForSaleTB for the contact. Its button
 * writes the for-sale letter. A double-click in any of the ten columns opens the row's stock
 * number in the inventory. MCode and SubCategory are edited through pickers, the other columns as
 * text, and the view is reread whenever the tab is shown.
 */
#include "tcontactforsaletab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "codepickers.h"
#include "tcontactcommands.h"
#include "tdatagrid.h"
#include "trelvaxdm.h"

namespace trelvax {

TContactForSaleTab::TContactForSaleTab(TTrelvaxDM& dm, const FormContext& context, TContactCommands& commands,
                                       QWidget* parent)
    : TContactGridTab(parent) {
    setObjectName(u"ForSaleTab"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    auto* letter = new QPushButton(u"Write the for-sale letter"_qs, this);
    letter->setObjectName(u"CustForSaleGDIButton"_qs);
    letter->setAutoDefault(false);
    connect(letter, &QPushButton::clicked, &commands, [&commands] { commands.forSaleLetter(); });
    bar->addWidget(letter);
    bar->addStretch(1);
    lay->addLayout(bar);
    const QStringList columns{u"StockNo"_qs,     u"MCode"_qs,        u"Category"_qs, u"SubCategory"_qs,
                              u"MachDescrip"_qs, u"Manufacturer"_qs, u"Model"_qs,    u"SerialNo"_qs,
                              u"Age"_qs,         u"Condition"_qs};
    m_grid = new TDataGrid(u"CustForSaleGD"_qs, this);
    m_grid->setView(&dm.CForSaleTB(), columns);
    m_grid->setFormContext(context);
    m_grid->setToolTip(u"Double click row to locate equipment in inventory"_qs);
    // A double-click anywhere leads to the equipment; typing edits the cell.
    QList<FieldSpec> specs;
    // The stock number is read from the row at the time of the double-click, not when the grid is
    // built.
    auto showInInventory = [&commands](DataView& v) { commands.showInInventory(v.asString(u"StockNo"_qs)); };
    for (const QString& c : columns) {
        // MCode gets the code picker, SubCategory the subcategory picker, and every other column a
        // plain text editor.
        FieldSpec spec = c == u"MCode"         ? FieldSpec::pickerOf(c, {}, codePicker(dm))
                         : c == u"SubCategory" ? FieldSpec::pickerOf(c, {}, subcategoryPicker(dm))
                                               : FieldSpec::text(c);
        specs << spec.doubleClick(showInInventory);
    }
    m_grid->setColumnSpecs(specs);
    lay->addWidget(m_grid, 1);
    rereadOnShow(&dm.CForSaleTB());
}

}  // namespace trelvax
