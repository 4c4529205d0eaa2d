/*
 * Builds the "Used & Wanted" tab. At the top is a form over CustTB whose fields come from
 * usedCodeFields. Below it, the contact's wanted rows from CWantedTB fill a grid that takes all
 * the extra height. setColumnSpecs gives the grid its cell editors, one spec per field name.
 */
#include "tcontactusedtab.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "codepickers.h"
#include "contactfields.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "trelvaxdm.h"

namespace trelvax {

TContactUsedTab::TContactUsedTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent)
    : TContactGridTab(parent) {
    setObjectName(u"UsedTab"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    // The ampersand makes U the box's keyboard mnemonic.
    auto* used = new QGroupBox(u"&Used:"_qs, this);
    used->setObjectName(u"UsedBox"_qs);
    auto* ul = new QVBoxLayout(used);
    ul->setContentsMargins(2, 2, 2, 2);
    // The field list is built elsewhere from dm, so this tab only supplies the view, the context
    // and the layout argument.
    m_codes = new TBoundForm(dm.CustTB(), usedCodeFields(dm), context, 2, used);
    m_codes->setToolTip(u"The button beside a list adds a code to it"_qs);
    ul->addWidget(m_codes);
    lay->addWidget(used);

    auto* wanted = new QGroupBox(u"&Wanted"_qs, this);
    wanted->setObjectName(u"WantedBox"_qs);
    auto* wl = new QVBoxLayout(wanted);
    wl->setContentsMargins(2, 2, 2, 2);
    m_wanted = new TDataGrid(u"CustWantGD"_qs, wanted);
    m_wanted->setView(&dm.CWantedTB(), {u"Date"_qs, u"MCode"_qs, u"Category"_qs, u"SubCategory"_qs,
                                        u"Description"_qs, u"Manufacturer"_qs, u"Model"_qs, u"CallRecord"_qs,
                                        u"Fulfilled"_qs, u"SalesPerson"_qs, u"Priority"_qs});
    m_wanted->setColumnTitles({u"Date"_qs, u"Code"_qs, u"Category"_qs, u"Subcategory"_qs, u"Description"_qs,
                               u"Manufacturer"_qs, u"Model"_qs, u"Call Record"_qs, u"Fulfilled"_qs,
                               u"Sales Person"_qs, u"Priority"_qs});
    // The context gives the cell editors, such as the pickers and memo, access to the shared ui
    // and data module.
    m_wanted->setFormContext(context);
    m_wanted->setRowLines(2);
    m_wanted->setRowHeightKey(u"RequestsGrid"_qs);
    // Nine of the eleven shown fields get specs here; Description and Model have none. Priority
    // takes whole numbers from 1 to 5.
    m_wanted->setColumnSpecs({
        FieldSpec::date(u"Date"_qs),
        FieldSpec::pickerOf(u"MCode"_qs, {}, codePicker(dm)),
        FieldSpec::dropDown(u"Category"_qs, {}, &dm.CatsTB(), u"Category"_qs),
        FieldSpec::pickerOf(u"SubCategory"_qs, {}, subcategoryPicker(dm)),
        FieldSpec::dropDown(u"Manufacturer"_qs, {}, &dm.ManfTB(), u"Manufacturer"_qs),
        FieldSpec::memo(u"CallRecord"_qs, {}, u"Call Record"_qs, MemoStamp::OnTop),
        FieldSpec::yesNo(u"Fulfilled"_qs),
        FieldSpec::dropDown(u"SalesPerson"_qs, {}, &dm.StaffTB(), u"SalesPerson"_qs),
        FieldSpec::integer(u"Priority"_qs, {}, 1, 5),
    });
    wl->addWidget(m_wanted);
    lay->addWidget(wanted, 1);
    // The same view the grid shows is handed to rereadOnShow.
    rereadOnShow(&dm.CWantedTB());
}

}  // namespace trelvax
