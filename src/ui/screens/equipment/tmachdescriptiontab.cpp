/*
 * Builds the Description tab. A two-column form holds the machine's main fields, and an X/Y/Z form
 * sits in a flat group box. Beside them is the specification grid with move buttons and a corner
 * button for copying. Two memo fields run below. The forms bind to the machine view and the grid
 * to the specs view. The X/Y/Z box starts hidden and changes only through setXyzShown. copySpecs
 * lets the user pick another machine from the duplicate machine view and copies that machine's
 * specification lines to the current one.
 */
#include "tmachdescriptiontab.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "equipmentfields.h"
#include "equipmentrules.h"
#include "taskingdlg.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "tlookupdlg.h"
#include "trelvaxdm.h"

namespace trelvax {

TMachDescriptionTab::TMachDescriptionTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent)
    : TTab(parent), m_dm(dm), m_context(context) {
    setObjectName(u"DescriptionTab"_qs);
    DataView& mach = dm.MachTB();
    FieldSpec category = FieldSpec::pickerOf(u"Category"_qs, u"Category:"_qs, categoryPicker(dm));
    m_form = new TBoundForm(
        mach,
        {FieldSpec::dropDown(u"Manufacturer"_qs, u"Manufacturer:"_qs, &dm.ManfTB(), u"Manufacturer"_qs),
         FieldSpec::text(u"SerialNo"_qs, u"Serial No:"_qs), FieldSpec::text(u"Age"_qs, u"Age:"_qs),
         FieldSpec::text(u"Model"_qs, u"Model:"_qs),
         FieldSpec::money(u"AskingPrice"_qs, u"Price:"_qs)
             .button(u"\u2026"_qs, [this](DataView&) { projectAskingPrice(); }),
         FieldSpec::choices(u"Status"_qs, u"Status:"_qs, statusTexts(), statusCodes()), category,
         FieldSpec::pickerOf(u"SubCategory"_qs, u"Subcategory:"_qs, subcategoryPicker(dm)),
         FieldSpec::dropDown(u"SubCatSort"_qs, u"Sort:"_qs, &dm.SCSortSQL(), u"SubCatSort"_qs),
         FieldSpec::dropDown(u"Condition"_qs, u"Condition:"_qs, &dm.ConditionSQL(), u"Condition"_qs),
         FieldSpec::pickerOf(u"MCode"_qs, u"Code:"_qs, codePicker(dm))},
        context, 2, this);
    // The button is found by object name. If the form names it differently, the tooltip is
    // silently skipped.
    if (QWidget* b = m_form->findChild<QWidget*>(u"AskingPriceBtn"_qs))
        b->setToolTip(u"Project Asking Price"_qs);

    m_xyzBox = new QGroupBox(this);
    auto* xl = new QVBoxLayout(m_xyzBox);
    xl->setContentsMargins(0, 0, 0, 0);
    m_xyz =
        new TBoundForm(mach,
                       {FieldSpec::text(u"Param_x"_qs, u"X:"_qs), FieldSpec::text(u"Param_y"_qs, u"Y:"_qs),
                        FieldSpec::text(u"Param_z"_qs, u"Z:"_qs)},
                       context, 3, m_xyzBox);
    xl->addWidget(m_xyz);
    m_xyzBox->setFlat(true);

    auto* specsBox = new QWidget(this);
    auto* sl = new QVBoxLayout(specsBox);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new QLabel(u"Specifications:"_qs, specsBox));
    m_specs = new TDataGrid(u"SpecsGD"_qs, specsBox);
    m_specs->setView(&dm.SpecsTB(), {u"Specification"_qs, u"Description"_qs});
    m_specs->setColumnTitles({u"Specification"_qs, u"Value"_qs});
    m_specs->setFormContext(context);
    // The Value column takes all spare width.
    m_specs->horizontalHeader()->setStretchLastSection(true);
    m_specs->setCornerButton(u"+"_qs, u"Copy Specs From Another Machine"_qs, [this] { copySpecs(); });
    sl->addWidget(m_specs, 1);
    auto* moves = new QHBoxLayout;
    m_up = new QPushButton(u"Move Spec Up"_qs, specsBox);
    m_up->setObjectName(u"MoveSpecUpBtn"_qs);
    m_down = new QPushButton(u"Move Spec Down"_qs, specsBox);
    m_down->setObjectName(u"MoveSpecDownBtn"_qs);
    moves->addWidget(m_up);
    moves->addWidget(m_down);
    moves->addStretch(1);
    sl->addLayout(moves);
    attachSpecMoveButtons(dm, m_specs, m_up, m_down);

    auto* memos =
        new TBoundForm(mach,
                       {FieldSpec::memo(u"IndepthDescrip"_qs, u"In Depth:"_qs, u"Indepth Description"_qs),
                        FieldSpec::memo(u"EquipedWith"_qs, u"Equipped With:"_qs, u"Equipped With"_qs)},
                       context, 2, this);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(m_form);
    left->addWidget(m_xyzBox);
    left->addStretch(1);
    // The top area splits 3:2 between the fields and the specifications. Vertically, the top and
    // the memos split 3:2 as well.
    top->addLayout(left, 3);
    top->addWidget(specsBox, 2);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addLayout(top, 3);
    lay->addWidget(memos, 2);
    // The box starts hidden and is shown only when applySettings passes the preference on.
    setXyzShown(false);
}

void TMachDescriptionTab::setXyzShown(bool on) {
    m_xyzBox->setVisible(on);
}

void TMachDescriptionTab::projectAskingPrice() {
    TAskingDlg::run(m_dm, window());
}

void TMachDescriptionTab::copySpecs() {
    DataView& mach = m_dm.MachTB();
    // The method leaves when there is no current machine to copy into, or when checkBrowseMode
    // returns false.
    if (mach.isEmpty() || !mach.checkBrowseMode()) return;
    DataView& list = m_dm.MachDupTB();
    TLookupDlg dlg(list, u"Copy Specifications"_qs,
                   {{u"StockNo"_qs, u"Stock No"_qs},
                    {u"Category"_qs, u"Category"_qs},
                    {u"SubCategory"_qs, u"Subcategory"_qs},
                    {u"MachDescrip"_qs, u"Description"_qs}},
                   window());
    // The duplicate view is refreshed before the dialog runs, so the list shows the machines as
    // they are now.
    list.refresh();
    if (dlg.exec() != QDialog::Accepted) return;
    // The source machine is the duplicate view's current row after acceptance. The focus then
    // moves to the grid, where the copied lines appear.
    copySpecsFrom(m_dm, list.value(u"MachID"_qs));
    m_specs->setFocus();
}

}  // namespace trelvax
