/*
 * Builds the Sales Persons dialog, which edits the data module's StaffTB view in place through a
 * grid and a record navigator. OK finishes the grid's edit and posts a pending row, and it stays
 * open if the post fails. Cancel drops the grid's edit and cancels the pending row. Changes to the
 * view's current row or state give numberNewRow a chance to fill ResourceID on a row being
 * inserted.
 */
#include "tsalespersonsdlg.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "salespersonlogin.h"
#include "tchangepassworddlg.h"
#include "tdatagrid.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

TSalesPersonsDlg::TSalesPersonsDlg(TTrelvaxDM& dm, Ui& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_ui(ui) {
    setObjectName(u"TSalesPersonsDlg"_qs);
    setWindowTitle(u"Sales Persons"_qs);
    auto* lay = new QVBoxLayout(this);
    DataView& staff = m_dm.StaffTB();
    m_grid = new TDataGrid(u"SalesPersonsGD"_qs, this);
    m_grid->setView(&staff, {u"SPID"_qs, u"SalesPerson"_qs, u"SalesPersonEmail"_qs});
    const int w = m_grid->fontMetrics().horizontalAdvance(u'n');
    // Widths are multiples of the width of 'n' in the grid's font, and the ID column gets at least
    // 50 pixels.
    m_grid->setColumnWidth(0, std::max(50, 6 * w));
    m_grid->setColumnWidth(1, 30 * w);
    m_grid->setColumnWidth(2, 38 * w);
    m_nav = new TRecordNavigator(ui, this);
    m_nav->setView(&staff);
    for (const char* hidden : {"Edit", "Cancel", "Refresh"})
        m_nav->button(QString::fromLatin1(hidden))->hide();
    lay->addWidget(m_nav);
    lay->addWidget(m_grid, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* pw = box->addButton(u"Password"_qs, QDialogButtonBox::ActionRole);
    pw->setObjectName(u"PasswordBtn"_qs);
    lay->addWidget(box);
    // OK and Cancel act on the grid's pending row, so clicking them must not move the focus
    // (which would save the row first).
    for (QAbstractButton* b : box->buttons()) b->setFocusPolicy(Qt::NoFocus);
    connect(box, &QDialogButtonBox::accepted, this, &TSalesPersonsDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TSalesPersonsDlg::reject);
    connect(pw, &QPushButton::clicked, this, &TSalesPersonsDlg::changePassword);
    // A row just inserted gets the schedule store's next owner number.
    connect(&staff, &DataView::currentChanged, this, &TSalesPersonsDlg::numberNewRow);
    connect(&staff, &DataView::stateChanged, this, &TSalesPersonsDlg::numberNewRow);
    resize(620, 360);
}

void TSalesPersonsDlg::numberNewRow() {
    DataView& staff = m_dm.StaffTB();
    // Both signals can fire for the same row, so a row that is not being inserted, or that already
    // has a ResourceID, is left alone.
    if (!staff.isInserting() || !staff.isNull(u"ResourceID"_qs)) return;
    const int id = nextResourceId(m_dm.database());
    // A non-positive id from nextResourceId is not written, and ResourceID stays null.
    if (id > 0) staff.setValue(u"ResourceID"_qs, id);
}

void TSalesPersonsDlg::changePassword() {
    DataView& staff = m_dm.StaffTB();
    // With no staff rows there is no row whose password could be changed.
    if (staff.isEmpty()) return;
    TChangePasswordDlg dlg(staff, m_ui, this);
    dlg.exec();
}

void TSalesPersonsDlg::accept() {
    // The grid's editor is finished before the view's row is posted, with true here and false in
    // reject, where the row is cancelled.
    m_grid->finishEditing(true);
    DataView& staff = m_dm.StaffTB();
    // A failed post keeps the dialog open with the row still pending.
    if (staff.isEditing() && !staff.post()) return;
    QDialog::accept();
}

void TSalesPersonsDlg::reject() {
    m_grid->finishEditing(false);
    DataView& staff = m_dm.StaffTB();
    if (staff.isEditing()) staff.cancel();
    QDialog::reject();
}

}  // namespace trelvax
