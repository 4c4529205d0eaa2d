/*
 * Describes every code-list dialog in one static table and builds any of them from its entry. Each
 * entry gives a grid per listed view, laid out in rows of the entry's column count, and one record
 * navigator that follows whichever grid is entered; OK and Cancel post or cancel the grids'
 * pending rows. lists builds the table on its first call, find looks an entry up by dialog class,
 * and the constructor copies the entry it finds. Entering a grid first saves edits pending in the
 * other grids, and only then does the navigator move to it.
 */
#include "tcodelistdlg.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "tcodecombodelegate.h"
#include "tdatagrid.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"

namespace trelvax {

const QList<CodeListInfo>& TCodeListDlg::lists() {
    using G = CodeListInfo::Grid;
    // The lambda runs once, as the initializer of a function-local static, so every call returns
    // the same list and pointers handed out by find stay valid for the program's run.
    static const QList<CodeListInfo> all = [] {
        QList<CodeListInfo> l;
        // Fields follow the struct's order: class, caption, menu caption, grids, postOrCancel,
        // grids per row. Categories come before subcategories, and reject relies on that order.
        l.append({u"TCatsDLG"_qs,
                  u"Equipment Categories"_qs,
                  u"&Equipment Categories"_qs,
                  {G{u"CatsTB"_qs,
                     {u"Category"_qs, u"Dir"_qs},
                     {u"Description"_qs, u"Directory"_qs},
                     u"Categories:"_qs},
                   G{u"SubCatsTB"_qs,
                     {u"SubCategory"_qs, u"MCode"_qs},
                     {u"Description"_qs, u"Code"_qs},
                     u"Subcategories:"_qs}},
                  true,
                  1});
        l.append({u"TMCodeDlg"_qs,
                  u"Equipment Codes"_qs,
                  u"Equipment Codes"_qs,
                  {G{u"MCodeTB"_qs, {u"MCode"_qs, u"Description"_qs}, {u"Code"_qs, u"Description"_qs}, {}}},
                  true,
                  1});
        l.append(
            {u"TSICsDLG"_qs,
             u"Equipment Use (SIC) Codes"_qs,
             u"Equipment &Use (SIC) Codes"_qs,
             {G{u"SICTB"_qs, {u"SICCode"_qs, u"SICDescription"_qs}, {u"Code"_qs, u"Description"_qs}, {}}},
             true,
             1});
        // postOrCancel is false here and on the other entries marked false, so OK and Cancel only
        // close the window and neither post nor cancel the rows.
        l.append(
            {u"TMusedDlg"_qs,
             u"Equipment Used"_qs,
             u"Equipment Used Co&des"_qs,
             {G{u"MusedTB"_qs, {u"MUCode"_qs, u"MUDescription"_qs}, {u"Code"_qs, u"Description"_qs}, {}}},
             false,
             1});
        l.append({u"TExpenseDlg"_qs,
                  u"Expense Codes"_qs,
                  u"&Expense Codes"_qs,
                  {G{u"ExpenseTB"_qs,
                     {u"ExpID"_qs, u"ExpDescrip"_qs},
                     {u"Code"_qs, u"Expense Description"_qs},
                     {}}},
                  false,
                  1});
        // Empty column and title lists show every field under its own name.
        l.append({u"TSalutationDlg"_qs,
                  u"Salutations"_qs,
                  u"Sal&utations"_qs,
                  {G{u"SalTB"_qs, {}, {}, {}}},
                  true,
                  1});
        l.append({u"TStatesDLG"_qs,
                  u"State Abbreviations"_qs,
                  u"&State Abbreviations"_qs,
                  {G{u"StatesTB"_qs, {u"State"_qs, u"State_Name"_qs}, {u"Abbr."_qs, u"Name"_qs}, {}}},
                  true,
                  1});
        l.append({u"TCountryDlg"_qs,
                  u"Country Names"_qs,
                  u"Countr&y"_qs,
                  {G{u"CCountryTB"_qs, {}, {}, {}}},
                  true,
                  1});
        l.append({u"TCCategoryDlg"_qs,
                  u"Contact Categories"_qs,
                  u"&Contact Categories"_qs,
                  {G{u"CCatTB"_qs, {u"CustomerCategory"_qs}, {u"Category"_qs}, {}}},
                  true,
                  1});
        l.append({u"TManfDlg"_qs,
                  u"Manufacturers"_qs,
                  u"Manu&facturers"_qs,
                  {G{u"ManfTB"_qs, {u"Manufacturer"_qs}, {u"Manufacturer"_qs}, {}}},
                  true,
                  1});
        l.append({u"TProductsDlg"_qs,
                  u"Products"_qs,
                  u"Products"_qs,
                  {G{u"ProductsTB"_qs, {u"Products"_qs}, {u"Products"_qs}, {}}},
                  true,
                  1});
        // Three grids with three columns per row sit side by side in a single row; the constructor
        // sizes this case at 720 wide.
        l.append({u"TSGDlg"_qs,
                  u"Sales Groups"_qs,
                  u"Sales Groups"_qs,
                  {G{u"SGNewTB"_qs, {u"SalesGroupNew"_qs}, {u"New"_qs}, {}},
                   G{u"SGUsedTB"_qs, {u"SalesGroupUsed"_qs}, {u"Used"_qs}, {}},
                   G{u"SGOtherTB"_qs, {u"SalesGroupOther"_qs}, {u"Other"_qs}, {}}},
                  true,
                  3});
        l.append(
            {u"TPubsDlg"_qs,
             u"Advertising Publications Used"_qs,
             u"&Advertisers"_qs,
             {G{u"PubsTB"_qs, {u"PubCode"_qs, u"PubDescription"_qs}, {u"Code"_qs, u"Description"_qs}, {}}},
             false,
             1});
        l.append({u"TCurrencyDlg"_qs,
                  u"Currency Conversion"_qs,
                  u"Currency E&xchange Rates"_qs,
                  {G{u"CurrencyTB"_qs,
                     {u"Currency"_qs, u"Exchange"_qs},
                     {u"Currency"_qs, u"Exchange Rate"_qs},
                     {}}},
                  false,
                  1});
        // The empty menu caption means this dialog is opened from elsewhere. Its ten grids,
        // CUser1TB to CUser10TB, are laid out five per row, which gives two rows.
        CodeListInfo users{u"TCUserDlg"_qs, u"Contact User Fields"_qs, {}, {}, true, 5};
        for (int i = 1; i <= 10; ++i)
            users.grids.append(G{u"CUser"_qs + QString::number(i) + u"TB"_qs,
                                 {u"User"_qs},
                                 {u"User"_qs},
                                 u"User "_qs + QString::number(i) + u" Values:"_qs});
        l.append(users);
        return l;
    }();
    return all;
}

const CodeListInfo* TCodeListDlg::find(const QString& dialogClass) {
    // A linear search where the first match wins; an unknown class gives nullptr.
    for (const CodeListInfo& i : lists())
        if (i.dialogClass == dialogClass) return &i;
    return nullptr;
}

TCodeListDlg::TCodeListDlg(TTrelvaxDM& dm, Ui& ui, const QString& dialogClass, QWidget* parent)
    : QDialog(parent), m_dm(dm) {
    // When no entry matches, m_info keeps its defaults: an empty caption and no grids, so only the
    // navigator and the buttons show.
    if (const CodeListInfo* i = find(dialogClass)) m_info = *i;
    setObjectName(dialogClass);
    setWindowTitle(m_info.caption);
    auto* lay = new QVBoxLayout(this);
    m_nav = new TRecordNavigator(ui, this);
    m_nav->setPaging(dialogClass == u"TSICsDLG");  // the long SIC list pages by ten
    lay->addWidget(m_nav);
    auto* grid = new QGridLayout;
    for (int n = 0; n < m_info.grids.size(); ++n) {
        const CodeListInfo::Grid& g = m_info.grids[n];
        // A view the data module does not have is skipped. Its cell in the layout stays empty,
        // because positions come from n and not from m_grids.
        DataView* v = m_dm.view(g.view);
        if (!v) continue;
        // The views are shared, so this opens one only if it is not open yet; the dialog never
        // closes them.
        if (!v->isOpen()) v->open();
        auto* cell = new QVBoxLayout;
        if (!g.label.isEmpty()) cell->addWidget(new QLabel(g.label, this));
        auto* dg = new TDataGrid(g.view + u"GD"_qs, this);
        dg->setAlternatingRowColors(false);
        dg->setEditTriggers(QAbstractItemView::AllEditTriggers);
        dg->setView(v, g.columns);
        if (!g.titles.isEmpty()) dg->setColumnTitles(g.titles);
        dg->horizontalHeader()->setStretchLastSection(true);
        // In the subcategories grid, the second column is edited through a combo delegate built on
        // MCodeTB's MCode and Description fields.
        if (g.view == u"SubCatsTB")
            dg->setItemDelegateForColumn(
                1, new TCodeComboDelegate(m_dm.MCodeTB(), u"MCode"_qs, u"Description"_qs, dg));
        cell->addWidget(dg, 1);
        // Placement is row by row: with five grids per row, grid n=7 goes to row 7/5=1, column
        // 7%5=2.
        grid->addLayout(cell, n / m_info.columns, n % m_info.columns);
        connect(dg, &TDataGrid::entered, this, &TCodeListDlg::gridEntered);
        m_grids << dg;
    }
    lay->addLayout(grid, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    lay->addWidget(box);
    // OK and Cancel act on the grid's pending row, so clicking them must not move the focus
    // (which would save the row first).
    for (QAbstractButton* b : box->buttons()) b->setFocusPolicy(Qt::NoFocus);
    connect(box, &QDialogButtonBox::accepted, this, &TCodeListDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TCodeListDlg::reject);
    // The navigator starts on the first grid's view; with no grids it is given no view.
    if (!m_grids.isEmpty()) m_nav->setView(m_grids.first()->view());
    const int many = int(m_grids.size());
    // Size depends on the grid count: ten or more (the user fields) gives 1000x560, exactly three
    // gives 720x460, and anything else gives 560x460.
    resize(many >= 10 ? 1000 : many == 3 ? 720 : 560, many >= 10 ? 560 : 460);
}

void TCodeListDlg::gridEntered(TDataGrid* grid) {
    // Entering the subcategories saves the category first (and likewise between the grids).
    for (TDataGrid* g : std::as_const(m_grids))
        if (g != grid && g->view() && g->view()->isEditing() && !g->view()->checkBrowseMode()) {
            // The row could not be saved (the reason was shown): stay on it.
            g->setFocus();
            // Returning here skips the navigator switch, so the navigator stays on the grid whose
            // row could not be saved.
            return;
        }
    // The navigator follows the entered grid only once no other grid is left editing.
    m_nav->setView(grid->view());
}

void TCodeListDlg::accept() {
    // Each grid's open cell editor is finished with true before posting, so the post below works
    // on the finished row.
    for (TDataGrid* g : std::as_const(m_grids)) g->finishEditing(true);
    // The first row that fails to post stops the loop and keeps the dialog open; grids handled
    // before it stay posted.
    if (m_info.postOrCancel)
        for (TDataGrid* g : std::as_const(m_grids))
            if (DataView* v = g->view(); v && v->isEditing() && !v->post()) return;
    QDialog::accept();
}

void TCodeListDlg::reject() {
    // Open cell editors are finished with false before the rows are cancelled.
    for (TDataGrid* g : std::as_const(m_grids)) g->finishEditing(false);
    // Details first: cancelling a master row would move its details and save their edits.
    if (m_info.postOrCancel)
        for (auto it = m_grids.crbegin(); it != m_grids.crend(); ++it)
            if (DataView* v = (*it)->view(); v && v->isEditing()) v->cancel();
    QDialog::reject();
}

}  // namespace trelvax
