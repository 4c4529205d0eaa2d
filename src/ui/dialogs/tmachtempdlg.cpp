/*
 * Edits equipment templates and their specification lines in two grids bound to the data module's
 * MachTempTB and SpecsTempTB views. The constructor opens whichever views are still closed. One
 * record navigator follows the grid entered last. Entering a grid first tries to post a pending
 * edit in the other grid, and stays there if that fails. OK finishes both grids' edits and posts
 * both views. "Create New Equipment Record" finishes the edits, then closes only when
 * createEquipmentFromTemplate succeeds.
 */
#include "tmachtempdlg.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "equipmentfields.h"
#include "equipmenttemplates.h"
#include "tdatagrid.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {

TMachTempDlg::TMachTempDlg(TTrelvaxDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(u"TMachTempDlg"_qs);
    setWindowTitle(u"Equipment Templates"_qs);
    setSizeGripEnabled(true);
    DataView& temps = dm.MachTempTB();
    DataView& lines = dm.SpecsTempTB();
    // Only views not yet open are opened; a view that is already open keeps its current state.
    for (DataView* v : {&temps, &lines})
        if (!v->isOpen()) v->open();
    // The same form context is given to both grids.
    const FormContext context{&dm.ui(), &dm};

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_nav = new TRecordNavigator(dm.ui(), this);
    m_nav->setPaging(true);
    top->addWidget(m_nav);
    m_search = new TSearchBar(this);
    m_search->setObjectName(u"TemplateSearchBar"_qs);
    // The search bar lists these index names under readable captions. CategorySI is set as the
    // order before the bar gets the view, so the templates start sorted by category.
    m_search->setIndexCaptions({{u"CategorySI"_qs, u"Category"_qs},
                                {u"DescripSI"_qs, u"Description"_qs},
                                {u"ManufactSI"_qs, u"Manufacturer"_qs},
                                {u"SubcategorySI"_qs, u"Subcategory"_qs},
                                {u"MCodeSI"_qs, u"Code"_qs},
                                {u"ModelSI"_qs, u"Model"_qs}});
    temps.setOrder(u"CategorySI"_qs);
    m_search->setView(&temps);
    top->addWidget(m_search, 1);
    lay->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical, this);
    m_templates = new TDataGrid(u"MachTempGD"_qs, split);
    m_templates->setView(&temps, {u"MachDescrip"_qs, u"MCode"_qs, u"Category"_qs, u"SubCategory"_qs,
                                  u"Manufacturer"_qs, u"Model"_qs, u"IndepthDescrip"_qs, u"EquipedWith"_qs});
    m_templates->setColumnTitles({u"Description"_qs, u"Code"_qs, u"Category"_qs, u"Subcategory"_qs,
                                  u"Manufacturer"_qs, u"Model"_qs, u"Indepth Description"_qs,
                                  u"Equipped With"_qs});
    m_templates->setFormContext(context);
    // Category, subcategory and code are edited with pickers built from the data module, and
    // manufacturer with a drop-down filled from ManfTB. The two long text columns get memo
    // editors.
    m_templates->setColumnSpecs(
        {FieldSpec::pickerOf(u"Category"_qs, {}, categoryPicker(dm)),
         FieldSpec::dropDown(u"Manufacturer"_qs, {}, &dm.ManfTB(), u"Manufacturer"_qs),
         FieldSpec::pickerOf(u"SubCategory"_qs, {}, subcategoryPicker(dm)),
         FieldSpec::pickerOf(u"MCode"_qs, {}, codePicker(dm)),
         FieldSpec::memo(u"IndepthDescrip"_qs, {}, u"Indepth Description"_qs),
         FieldSpec::memo(u"EquipedWith"_qs, {}, u"Equipped With"_qs)});
    m_templates->setRowLines(2);
    // Room for the code beside its button.
    m_templates->setColumnWidth(1, m_templates->fontMetrics().horizontalAdvance(u"MMMMMM"_qs) + 30);
    m_templates->setEditTriggers(QAbstractItemView::AllEditTriggers);

    auto* linesBox = new QWidget(split);
    auto* ll = new QVBoxLayout(linesBox);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new QLabel(u"Specifications:"_qs, linesBox));
    m_lines = new TDataGrid(u"SpecsTempGD"_qs, linesBox);
    m_lines->setView(&lines, {u"Specification"_qs, u"Description"_qs});
    m_lines->setColumnTitles({u"Specification"_qs, u"Value"_qs});
    m_lines->setFormContext(context);
    m_lines->horizontalHeader()->setStretchLastSection(true);
    m_lines->setEditTriggers(QAbstractItemView::AllEditTriggers);
    ll->addWidget(m_lines, 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    auto* up = new QPushButton(u"Move Spec Up"_qs, this);
    up->setObjectName(u"MoveSpecUpBtn"_qs);
    auto* down = new QPushButton(u"Move Spec Down"_qs, this);
    down->setObjectName(u"MoveSpecDownBtn"_qs);
    // attachSpecMoveButtons connects the two buttons to the specification grid, so they act on its
    // lines.
    attachSpecMoveButtons(dm, m_lines, up, down);
    m_create = new QPushButton(u"Create New Equipment Record"_qs, this);
    m_create->setObjectName(u"CreateEquipmentBtn"_qs);
    // NoFocus keeps the grid's pending edit where it is on click; createEquipment finishes the
    // grid edits itself.
    m_create->setFocusPolicy(Qt::NoFocus);
    connect(m_create, &QPushButton::clicked, this, &TMachTempDlg::createEquipment);
    bottom->addWidget(up);
    bottom->addWidget(down);
    bottom->addSpacing(16);
    bottom->addWidget(m_create);
    bottom->addStretch(1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK acts on the grid's pending row: clicking it must not move the focus first.
    for (QAbstractButton* b : box->buttons()) b->setFocusPolicy(Qt::NoFocus);
    connect(box, &QDialogButtonBox::accepted, this, &TMachTempDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(box);
    lay->addLayout(bottom);

    // A machine is made from a template that exists.
    auto canCreate = [this] { m_create->setEnabled(!m_dm.MachTempTB().isEmpty()); };
    // Both a reset and a state change re-run the check, so the button follows a reload or the
    // deletion of the last template.
    connect(&temps, &DataView::reset, this, canCreate);
    connect(&temps, &DataView::stateChanged, this, canCreate);
    canCreate();
    // Both grids report entering to gridEntered, which receives the grid that was entered.
    connect(m_templates, &TDataGrid::entered, this, &TMachTempDlg::gridEntered);
    connect(m_lines, &TDataGrid::entered, this, &TMachTempDlg::gridEntered);
    // The navigator starts on the templates view.
    m_nav->setView(&temps);
    resize(1000, 600);
    m_templates->setFocus();
}

void TMachTempDlg::gridEntered(TDataGrid* grid) {
    // Entering one grid saves what was typed in the other first.
    TDataGrid* other = grid == m_lines ? m_templates : m_lines;
    // If the other grid's view is still editing and checkBrowseMode returns false, focus goes back
    // to that grid and the navigator is not switched. The user is returned to the row that could
    // not be saved.
    if (DataView* v = other->view(); v && v->isEditing() && !v->checkBrowseMode()) {
        other->setFocus();
        return;
    }
    // The navigator now moves through the view of the grid just entered.
    m_nav->setView(grid->view());
}

void TMachTempDlg::accept() {
    // Grid edits are pushed into their rows first, then each view still editing is posted,
    // templates before lines. The first failed post leaves the dialog open.
    for (TDataGrid* g : {m_templates, m_lines}) g->finishEditing(true);
    for (DataView* v : {&m_dm.MachTempTB(), &m_dm.SpecsTempTB()})
        if (v->isEditing() && !v->post()) return;
    QDialog::accept();
}

void TMachTempDlg::createEquipment() {
    for (TDataGrid* g : {m_templates, m_lines}) g->finishEditing(true);
    // Without any template there is nothing to create from. The button is disabled in that case,
    // but this method is public and can be called directly.
    if (m_dm.MachTempTB().isEmpty()) return;
    if (!createEquipmentFromTemplate(m_dm)) return;
    // Closes through QDialog::accept, not this class's accept, so the views are not posted again
    // here.
    m_created = true;
    QDialog::accept();
}

}  // namespace trelvax
