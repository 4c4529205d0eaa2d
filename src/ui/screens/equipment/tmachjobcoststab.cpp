/*
 * Builds the Job Costs tab: a single grid over the costs view with five columns. Only the date,
 * expense code and amount columns get their own editors; the other columns use the grid's
 * defaults. The last column, Description, stretches to fill the remaining width.
 */
#include "tmachjobcoststab.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "tdatagrid.h"
#include "trelvaxdm.h"

namespace trelvax {

TMachJobCostsTab::TMachJobCostsTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent)
    : TTab(parent) {
    setObjectName(u"JobCostsTab"_qs);
    m_grid = new TDataGrid(u"CostsGD"_qs, this);
    m_grid->setView(&dm.CostsTB(),
                    {u"ExpDate"_qs, u"ExpID"_qs, u"ExpDescrip"_qs, u"Amount"_qs, u"CostDescrip"_qs});
    m_grid->setColumnTitles({u"Date"_qs, u"Code"_qs, u"Expense Type"_qs, u"Amount"_qs, u"Description"_qs});
    m_grid->setFormContext(context);
    // The code is chosen by its expense description; only the code is stored.
    m_grid->setColumnSpecs(
        {FieldSpec::date(u"ExpDate"_qs),
         FieldSpec::dropDown(u"ExpID"_qs, {}, &dm.ExpenseTB(), u"ExpDescrip"_qs, u"ExpID"_qs),
         FieldSpec::money(u"Amount"_qs)});
    // The Description column takes the spare width.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(m_grid);
}

}  // namespace trelvax
